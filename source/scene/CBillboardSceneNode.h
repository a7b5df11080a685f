// The billboard: a quad turned towards the active camera every frame.
#ifndef QEL_C_BILLBOARD_SCENE_NODE_H_INCLUDED
#define QEL_C_BILLBOARD_SCENE_NODE_H_INCLUDED

#include "scene/IBillboardSceneNode.h"
#include "video/S3DVertex.h"

namespace qel
{
namespace scene
{

// Holds the size, material and vertex data of a camera-facing quad whose top and bottom edges may
// differ in width. The setters only store size and colour; the corner positions follow from them
// in render(), so a new size shows at the next draw.
class CBillboardSceneNode : public IBillboardSceneNode
{
public:
	CBillboardSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
		const core::dimension2d<f32>& size, video::SColor colorTop = video::SColor(0xFFFFFFFF),
		video::SColor colorBottom = video::SColor(0xFFFFFFFF));

	void OnRegisterSceneNode() override;
	void render() override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	void setSize(const core::dimension2d<f32>& size) override;
	void setSize(f32 height, f32 bottomEdgeWidth, f32 topEdgeWidth) override;
	// Width here is the bottom edge; the top edge is available only through the three-value
	// overload.
	const core::dimension2d<f32>& getSize() const override { return Size; }
	void getSize(f32& height, f32& bottomEdgeWidth, f32& topEdgeWidth) const override;
	// The index is ignored, as there is a single material.
	video::SMaterial& getMaterial(u32) override { return Material; }
	u32 getMaterialCount() const override { return 1; }
	void setColor(const video::SColor& overallColor) override;
	void setColor(const video::SColor& topColor, const video::SColor& bottomColor) override;
	void getColor(video::SColor& topColor, video::SColor& bottomColor) const override;
	ESceneNodeType getType() const override { return SceneNodeBillboard; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

private:
	//! Box of half-size (height + larger width) / 6 around the origin.
	void updateBox(f32 width);

	// Width is the bottom edge. The setters turn a height of about zero into 1.
	core::dimension2d<f32> Size;
	f32 TopEdgeWidth;
	// Depends on the size alone, so it does not change as the quad turns.
	core::aabbox3df Box;
	video::SMaterial Material;
	// Positions and normals are overwritten by each render() that finds a camera and driver;
	// colours and texture coordinates persist.
	video::S3DVertex vertices[4];
	u16 indices[6];
};

} // end namespace scene
} // end namespace qel

#endif
