// Flip-book: the elapsed time divided by the frame time selects the texture of layer 0.
#include "scene/CSceneNodeAnimatorTexture.h"
#include "io/IAttributeExchangingObject.h"
#include "io/IAttributes.h"
#include "scene/ISceneNode.h"
#include "video/ITexture.h"

namespace qel
{
namespace scene
{
CSceneNodeAnimatorTexture::CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures,
	s32 timePerFrame, bool loop, u32 now)
	: ISceneNodeAnimatorFinishing(0), TimePerFrame((u32)timePerFrame), StartTime(now), Loop(loop)
{
	for (video::ITexture* tex : textures)
	{
		if (tex)
			tex->grab();
		Textures.pushBack(tex);
	}
	FinishTime = now + TimePerFrame * Textures.size();
}

CSceneNodeAnimatorTexture::~CSceneNodeAnimatorTexture()
{
	clearTextures();
}

void CSceneNodeAnimatorTexture::clearTextures()
{
	for (video::ITexture* tex : Textures)
		if (tex)
			tex->drop();
	Textures.clear();
}

void CSceneNodeAnimatorTexture::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node || Textures.empty())
		return;
	const u32 count = Textures.size();
	u32 idx;
	// Frames that take no time: the flip-book is over at once and shows its last texture.
	if (TimePerFrame && (Loop || timeMs < FinishTime))
		idx = ((timeMs - StartTime) / TimePerFrame) % count;
	else
	{
		idx = count - 1;
		if (!Loop)
			HasFinished = true;
	}
	node->setMaterialTexture(0, Textures[idx]);
}

void CSceneNodeAnimatorTexture::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	out->addInt("TimePerFrame", (s32)TimePerFrame);
	out->addBool("Loop", Loop);
	u32 count = Textures.size();
	// An editor gets one empty slot to fill in.
	if (options && (options->Flags & io::ARWF_FOR_EDITOR))
		++count;
	for (u32 i = 0; i < count; ++i)
	{
		const core::stringc name = core::stringc("Texture") + core::stringc(i + 1);
		out->addTexture(name.c_str(), i < Textures.size() ? Textures[i] : nullptr);
	}
}

void CSceneNodeAnimatorTexture::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	TimePerFrame = (u32)in->getAttributeAsInt("TimePerFrame");
	Loop = in->getAttributeAsBool("Loop");
	clearTextures();
	for (u32 i = 1;; ++i)
	{
		const core::stringc name = core::stringc("Texture") + core::stringc(i);
		if (!in->existsAttribute(name.c_str()))
			break;
		video::ITexture* tex = in->getAttributeAsTexture(name.c_str());
		if (tex)
		{
			tex->grab();
			Textures.pushBack(tex);
		}
	}
	// The end follows the list read: an animator made empty and then read from a scene file
	// would otherwise be over before its first frame.
	FinishTime = StartTime + TimePerFrame * Textures.size();
}

ISceneNodeAnimator* CSceneNodeAnimatorTexture::createClone(ISceneNode*, ISceneManager*)
{
	CSceneNodeAnimatorTexture* copy = new CSceneNodeAnimatorTexture(Textures, (s32)TimePerFrame, Loop, StartTime);
	copy->FinishTime = FinishTime;
	return copy;
}

} // end namespace scene
} // end namespace qel
