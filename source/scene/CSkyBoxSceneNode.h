// The sky box: six textured faces drawn around the camera in the sky-box pass.
#ifndef QEL_C_SKY_BOX_SCENE_NODE_H_INCLUDED
#define QEL_C_SKY_BOX_SCENE_NODE_H_INCLUDED

#include "scene/ISceneNode.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace qel
{
namespace video
{
class ITexture;
}
namespace scene
{

class CSkyBoxSceneNode : public ISceneNode
{
public:
	CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left, video::ITexture* right,
		video::ITexture* front, video::ITexture* back, ISceneNode* parent, ISceneManager* mgr, s32 id);

	//! Registers for the sky-box pass.
	void OnRegisterSceneNode() override;
	//! Draws the faces centred on the camera, or the face in view as a 2D image for an
	//! orthogonal camera.
	void render() override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	video::SMaterial& getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return 6; }
	ESceneNodeType getType() const override { return SceneNodeSkyBox; }
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

private:
	core::aabbox3df Box;
	u16 Indices[4];
	video::S3DVertex Vertices[4 * 6];
	video::SMaterial Material[6];
};

} // end namespace scene
} // end namespace qel

#endif
