// Flip-book: shows a list of textures on a node one after another.
#ifndef QEL_C_SCENE_NODE_ANIMATOR_TEXTURE_H_INCLUDED
#define QEL_C_SCENE_NODE_ANIMATOR_TEXTURE_H_INCLUDED

#include "core/qelArray.h"
#include "scene/ISceneNodeAnimatorFinishing.h"

namespace qel
{
namespace video
{
class ITexture;
}
namespace scene
{

class CSceneNodeAnimatorTexture : public ISceneNodeAnimatorFinishing
{
public:
	//! Holds a reference to each non-null texture; null entries show no texture.
	CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures, s32 timePerFrame, bool loop,
		u32 now);
	~CSceneNodeAnimatorTexture() override;

	void animateNode(ISceneNode* node, u32 timeMs) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ESceneNodeAnimatorType getType() const override { return AnimatorTexture; }
	ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
	void clearTextures();

	core::array<video::ITexture*> Textures;
	u32 TimePerFrame;
	u32 StartTime;
	bool Loop;
};

} // end namespace scene
} // end namespace qel

#endif
