// The sky dome: a textured part of a sphere drawn around the camera in the sky-box pass.
#ifndef QEL_C_SKY_DOME_SCENE_NODE_H_INCLUDED
#define QEL_C_SKY_DOME_SCENE_NODE_H_INCLUDED

#include "scene/CMeshBuffer.h"
#include "scene/ISceneNode.h"

namespace qel
{
namespace video
{
class ITexture;
}
namespace scene
{

class CSkyDomeSceneNode : public ISceneNode
{
public:
	CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f32 texturePercentage,
		f32 spherePercentage, f32 radius, ISceneNode* parent, ISceneManager* mgr, s32 id);
	~CSkyDomeSceneNode() override;

	//! Registers for the sky-box pass.
	void OnRegisterSceneNode() override;
	//! Draws the dome centred on the camera.
	void render() override;
	const core::aabbox3df& getBoundingBox() const override { return Buffer->getBoundingBox(); }
	video::SMaterial& getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return 1; }
	ESceneNodeType getType() const override { return SceneNodeSkyDome; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

private:
	//! Rebuilds the buffer from the resolutions, percentages and radius.
	void generateMesh();

	SMeshBuffer* Buffer;
	u32 HorizontalResolution;
	u32 VerticalResolution;
	f32 TexturePercentage;
	f32 SpherePercentage;
	f32 Radius;
};

} // end namespace scene
} // end namespace qel

#endif
