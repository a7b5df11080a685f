// The volume light: mesh rebuilding, drawing, attributes and clone.
#include "scene/CVolumeLightSceneNode.h"
#include "io/IAttributes.h"
#include "scene/IGeometryCreator.h"
#include "scene/IMesh.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

// Shows a light volume as one mesh derived from six stored values: the distance, two subdivisions,
// two colours and the dimensions. constructLight() turns them into a mesh, and the constructor,
// the setters, attribute reading and cloning call it after changing them. A rebuild replaces the
// mesh together with its material, so edits made through getMaterial() stay behind with the old
// one. The node holds one reference to the mesh, and drawing, bounds and material access each cope
// with a null mesh.
CVolumeLightSceneNode::CVolumeLightSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const u32 subdivU,
	const u32 subdivV, const video::SColor foot, const video::SColor tail, const core::vector3df& position,
	const core::vector3df& rotation, const core::vector3df& scale)
	: IVolumeLightSceneNode(parent, mgr, id, position, rotation, scale), Mesh(0), LPDistance(8.0f),
	  SubdivideU(subdivU), SubdivideV(subdivV), FootColor(foot), TailColor(tail), LightDimensions(1.0f, 1.2f, 1.0f)
{
	constructLight();
}

CVolumeLightSceneNode::~CVolumeLightSceneNode()
{
	if (Mesh)
		Mesh->drop();
}

void CVolumeLightSceneNode::constructLight()
{
	if (Mesh)
		Mesh->drop();
	// No grab follows: the reference that comes with the created mesh becomes the node's own,
	// released by the next rebuild or the destructor.
	Mesh = SceneManager->getGeometryCreator()->createVolumeLightMesh(SubdivideU, SubdivideV, FootColor, TailColor,
		LPDistance, LightDimensions);
}

void CVolumeLightSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
		SceneManager->registerNodeForRendering(this, PassTransparent);
	// Passes the call on to the children; the base checks visibility again, so a hidden node hides
	// its subtree.
	ISceneNode::OnRegisterSceneNode();
}

void CVolumeLightSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (!Mesh || !driver || !Mesh->getMeshBufferCount())
		return;
	driver->setTransform(video::TransformState::World, AbsoluteTransformation);
	driver->setMaterial(Mesh->getMeshBuffer(0)->getMaterial());
	driver->drawMeshBuffer(Mesh->getMeshBuffer(0));
}

const core::aabbox3df& CVolumeLightSceneNode::getBoundingBox() const
{
	// Static because a reference is returned and has to stay valid after the call.
	static const core::aabbox3df none(0, 0, 0, 0, 0, 0);
	return Mesh ? Mesh->getBoundingBox() : none;
}

video::SMaterial& CVolumeLightSceneNode::getMaterial(u32 i)
{
	// The fallback is the base class's shared material, so writing to it changes no part of this
	// light.
	if (!Mesh || i >= Mesh->getMeshBufferCount())
		return ISceneNode::getMaterial(i);
	return Mesh->getMeshBuffer(i)->getMaterial();
}

void CVolumeLightSceneNode::setSubDivideU(const u32 inU)
{
	// An unchanged value returns without the cost of a rebuild, and the current material is kept.
	if (inU != SubdivideU)
	{
		SubdivideU = inU;
		constructLight();
	}
}

void CVolumeLightSceneNode::setSubDivideV(const u32 inV)
{
	if (inV != SubdivideV)
	{
		SubdivideV = inV;
		constructLight();
	}
}

void CVolumeLightSceneNode::setFootColor(const video::SColor inColor)
{
	if (inColor != FootColor)
	{
		FootColor = inColor;
		constructLight();
	}
}

void CVolumeLightSceneNode::setTailColor(const video::SColor inColor)
{
	if (inColor != TailColor)
	{
		TailColor = inColor;
		constructLight();
	}
}

void CVolumeLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addFloat("lpDistance", LPDistance);
	out->addInt("subDivideU", (s32)SubdivideU);
	out->addInt("subDivideV", (s32)SubdivideV);
	out->addColor("footColor", FootColor);
	out->addColor("tailColor", TailColor);
	out->addVector3d("lightDimension", LightDimensions);
}

void CVolumeLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	// Acts as a lower limit: 3 is raised to 8, while 20 is kept.
	LPDistance = core::max_(in->getAttributeAsFloat("lpDistance"), 8.0f);
	// The limit applies to the signed number before the cast, so -5 becomes 1. Casting first would
	// turn it into a huge count.
	SubdivideU = (u32)core::max_(in->getAttributeAsInt("subDivideU"), 1);
	SubdivideV = (u32)core::max_(in->getAttributeAsInt("subDivideV"), 1);
	FootColor = in->getAttributeAsColor("footColor");
	TailColor = in->getAttributeAsColor("tailColor");
	LightDimensions = in->getAttributeAsVector3d("lightDimension");
	// The fields are assigned directly rather than through the setters, so six changes cost one
	// rebuild.
	constructLight();
	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CVolumeLightSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CVolumeLightSceneNode* nb = new CVolumeLightSceneNode(newParent, newManager, ID, SubdivideU, SubdivideV,
		FootColor, TailColor, RelativePosition);
	// Also brings over rotation and scale, which the constructor call above leaves at their
	// defaults.
	nb->cloneMembers(this, newManager);
	// The clone keeps the cone's shape too, not only its colours.
	nb->LPDistance = LPDistance;
	nb->LightDimensions = LightDimensions;
	// The constructor built its mesh with the default distance and dimensions, so the copied shape
	// needs a second build.
	nb->constructLight();
	// Must follow the rebuild, which would otherwise discard the copied material.
	if (Mesh && nb->Mesh && Mesh->getMeshBufferCount() && nb->Mesh->getMeshBufferCount())
		nb->Mesh->getMeshBuffer(0)->getMaterial() = Mesh->getMeshBuffer(0)->getMaterial();
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
