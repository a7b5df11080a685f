// The sphere primitive.
#include "scene/CSphereSceneNode.h"
#include "io/IAttributes.h"
#include "scene/IGeometryCreator.h"
#include "scene/IMesh.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

// Builds the mesh at once, so the scene manager passed in must be able to supply a geometry
// creator.
CSphereSceneNode::CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent,
	ISceneManager* mgr, s32 id, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
	: CPrimitiveSceneNode(parent, mgr, id, position, rotation, scale), Radius(radius),
	  PolyCountX(polyCountX), PolyCountY(polyCountY)
{
	rebuild();
}

// Gives up the node's reference to the old mesh and keeps the one to the new. Nothing is copied
// across, so settings made through getMaterial stay behind with the old mesh.
void CSphereSceneNode::rebuild()
{
	if (Mesh)
		Mesh->drop();
	Mesh = SceneManager->getGeometryCreator()->createSphereMesh(Radius, PolyCountX, PolyCountY);
}

void CSphereSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	// The mesh is tested before its buffers are counted, as this may run without a mesh.
	if (!Mesh || !driver || !Mesh->getMeshBufferCount())
		return;
	driver->setMaterial(Mesh->getMeshBuffer(0)->getMaterial());
	driver->setTransform(video::TransformState::World, AbsoluteTransformation);
	updateShadow();
	driver->drawMeshBuffer(Mesh->getMeshBuffer(0));
	if (DebugDataVisible & DebugBoundingBox)
	{
		video::SMaterial m;
		m.Lighting = false;
		driver->setMaterial(m);
		// The buffer's box is in the sphere's own space and relies on the world transformation set
		// above to land in place.
		driver->draw3DBox(Mesh->getMeshBuffer(0)->getBoundingBox(), video::SColor(255, 255, 255, 255));
	}
}

const core::aabbox3df& CSphereSceneNode::getBoundingBox() const
{
	// Box stands in while there is no mesh, so a reference can be returned in either case.
	return Mesh ? Mesh->getBoundingBox() : Box;
}

video::SMaterial& CSphereSceneNode::getMaterial(u32 i)
{
	if (i > 0 || !Mesh || !Mesh->getMeshBufferCount())
		return ISceneNode::getMaterial(i);
	// Refers into the current mesh, so it shouldn't be kept across a rebuild, which drops that
	// mesh.
	return Mesh->getMeshBuffer(0)->getMaterial();
}

void CSphereSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addFloat("Radius", Radius);
	out->addInt("PolyCountX", (s32)PolyCountX);
	out->addInt("PolyCountY", (s32)PolyCountY);
}

void CSphereSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	// Remembered so that the mesh is rebuilt only if the shape really changes; otherwise it keeps
	// its material settings.
	const f32 oldRadius = Radius;
	const u32 oldPolyCountX = PolyCountX;
	const u32 oldPolyCountY = PolyCountY;
	Radius = in->getAttributeAsFloat("Radius");
	PolyCountX = (u32)in->getAttributeAsInt("PolyCountX");
	PolyCountY = (u32)in->getAttributeAsInt("PolyCountY");
	// Files with one count for both directions.
	const u32 polyCount = (u32)in->getAttributeAsInt("PolyCount");
	// The single count is used only if both others are 0: 0 and 0 with a PolyCount of 16 give 16
	// and 16, but 8 and 0 stay as they are.
	if (PolyCountX == 0 && PolyCountY == 0)
		PolyCountX = PolyCountY = polyCount;

	// Zero and negative radii become 0.0001. This comes before the comparison, so the value
	// compared is the one the mesh would be built with.
	Radius = core::max_(Radius, 0.0001f);
	if (!core::equals(Radius, oldRadius) || PolyCountX != oldPolyCountX || PolyCountY != oldPolyCountY)
		rebuild();

	// Comes after the rebuild, so the base class works with the new mesh already in place.
	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CSphereSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CSphereSceneNode* nb = new CSphereSceneNode(Radius, PolyCountX, PolyCountY, newParent, newManager, ID,
		RelativePosition);
	nb->cloneMembers(this, newManager);
	// The clone's constructor created a mesh of its own, so the material is copied by value and
	// later changes to one sphere's material don't show on the other.
	nb->getMaterial(0) = getMaterial(0);
	shareShadowWith(nb);
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
