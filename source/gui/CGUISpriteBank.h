// A sprite bank: textures, source rectangles and (animated) sprites over them.
#ifndef QEL_C_GUI_SPRITE_BANK_H_INCLUDED
#define QEL_C_GUI_SPRITE_BANK_H_INCLUDED

#include "gui/IGUISpriteBank.h"

namespace qel
{
namespace video
{
class IVideoDriver;
}
namespace gui
{
class IGUIEnvironment;

class CGUISpriteBank : public IGUISpriteBank
{
public:
	explicit CGUISpriteBank(IGUIEnvironment* env);
	~CGUISpriteBank() override;

	core::array<core::rect<s32> >& getRectangles() override;
	core::array<SGUISprite>& getSprites() override;
	u32 getTextureCount() const override;
	video::ITexture* getTexture(u32 index) const override;
	void addTexture(video::ITexture* texture) override;
	void setTexture(u32 index, video::ITexture* texture) override;
	u32 addSpriteForTexture(video::ITexture* texture) override;
	void clear() override;
	void drawSprite(u32 index, const core::position2di& pos, const core::rect<s32>* clip = 0,
		const video::SColor& color = video::SColor(255, 255, 255, 255), u32 starttime = 0, u32 currenttime = 0,
		bool loop = true, bool center = false) override;
	void drawSpriteBatch(const core::array<u32>& indices, const core::array<core::position2di>& pos,
		const core::rect<s32>* clip = 0, const video::SColor& color = video::SColor(255, 255, 255, 255),
		u32 starttime = 0, u32 currenttime = 0, bool loop = true, bool center = false) override;

private:
	//! The frame of a sprite due at the given times; false for a sprite without frames.
	bool frameOf(u32 index, u32 starttime, u32 currenttime, bool loop, SGUISpriteFrame& frame) const;

	core::array<SGUISprite> Sprites;
	core::array<core::rect<s32> > Rectangles;
	core::array<video::ITexture*> Textures;
	IGUIEnvironment* Environment;
	video::IVideoDriver* Driver;
};

} // end namespace gui
} // end namespace qel

#endif
