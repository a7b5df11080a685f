// The cube primitive.
#include "scene/CCubeSceneNode.h"
#include "io/IAttributes.h"
#include "scene/IGeometryCreator.h"
#include "scene/IMesh.h"
#include "scene/ISceneManager.h"
#include "scene/sceneDrawing.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

// Keeps a box mesh of edge length Size and draws it under the node's transformation. The mesh
// comes from the scene manager's geometry creator, and the node holds one reference to it.
// Construction and a changed size read from attributes both go through setSize, which swaps the
// mesh; drawing, bounding box and material access then work on buffer 0 of whatever mesh is
// current.
CCubeSceneNode::CCubeSceneNode(f32 size, ISceneNode* parent, ISceneManager* mgr, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
	: CPrimitiveSceneNode(parent, mgr, id, position, rotation, scale), Size(size)
{
	setSize();
}

void CCubeSceneNode::setSize()
{
	if (Mesh)
		Mesh->drop();
	// References taken earlier from getMaterial or getBoundingBox belong to the old mesh and must
	// be fetched again after this.
	Mesh = SceneManager->getGeometryCreator()->createCubeMesh(core::vector3df(Size, Size, Size));
}

void CCubeSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (!Mesh || !driver || !Mesh->getMeshBufferCount())
		return;
	driver->setTransform(video::TransformState::World, AbsoluteTransformation);
	updateShadow();

	IMeshBuffer* mb = Mesh->getMeshBuffer(0);
	if (DebugDataVisible & DebugHalfTransparency)
	{
		// Working on a copy keeps the debug blending out of the buffer's own material.
		video::SMaterial mat = mb->getMaterial();
		mat.Type = video::MaterialType::TransparentAddColor;
		driver->setMaterial(mat);
	}
	else
		driver->setMaterial(mb->getMaterial());
	driver->drawMeshBuffer(mb);

	if (DebugDataVisible)
		drawMeshDebugData(SceneManager, Mesh, mb->getBoundingBox(), DebugDataVisible);
}

const core::aabbox3df& CCubeSceneNode::getBoundingBox() const
{
	return Mesh->getMeshBuffer(0)->getBoundingBox();
}

video::SMaterial& CCubeSceneNode::getMaterial(u32)
{
	return Mesh->getMeshBuffer(0)->getMaterial();
}

void CCubeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (out)
		out->addFloat("Size", Size);
}

void CCubeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	// The floor keeps the edge positive: 0 or -3 becomes 0.0001.
	const f32 newSize = core::max_(in->getAttributeAsFloat("Size"), 0.0001f);
	if (newSize != Size)
	{
		Size = newSize;
		setSize();
	}
	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CCubeSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CCubeSceneNode* nb = new CCubeSceneNode(Size, newParent, newManager, ID, RelativePosition);
	nb->cloneMembers(this, newManager);
	// The clone built its own mesh from Size, so the material has to be copied into that buffer.
	nb->getMaterial(0) = getMaterial(0);
	shareShadowWith(nb);
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
