// Textures, source rectangles and animated sprites drawn from them; fonts keep their glyphs in one
// and the skin draws its icons from one.
#ifndef QEL_I_GUI_SPRITE_BANK_H_INCLUDED
#define QEL_I_GUI_SPRITE_BANK_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/qelArray.h"
#include "core/rect.h"
#include "video/SColor.h"

namespace qel
{
namespace video
{
class ITexture;
}
namespace gui
{

//! One frame: a texture of the bank and a rectangle of the bank.
struct SGUISpriteFrame
{
	u32 textureIndex;
	u32 rectIndex;
};

//! A sprite: its frames and the milliseconds each shows (0: not animated).
struct SGUISprite
{
	SGUISprite() : frameDuration(0) {}

	core::array<SGUISpriteFrame> Frames;
	u32 frameDuration;
};

class IGUISpriteBank : public virtual IReferenceCounted
{
public:
	//! The source rectangles, in texture pixels; callers may append.
	virtual core::array<core::rect<s32> >& getRectangles() = 0;

	//! The sprites; callers may append.
	virtual core::array<SGUISprite>& getSprites() = 0;

	//! Number of texture slots (null slots included).
	virtual u32 getTextureCount() const = 0;

	//! The texture of a slot, or null.
	virtual video::ITexture* getTexture(u32 index) const = 0;

	//! Appends a texture slot (null allowed).
	virtual void addTexture(video::ITexture* texture) = 0;

	//! Sets a slot, appending null slots up to it.
	virtual void setTexture(u32 index, video::ITexture* texture) = 0;

	//! A one-frame sprite showing the whole texture; its index, or 0xFFFFFFFF for null.
	virtual u32 addSpriteForTexture(video::ITexture* texture) = 0;

	//! Releases every texture and forgets every sprite and rectangle.
	virtual void clear() = 0;

	//! Draws the frame of a sprite that is due at currentTime.
	virtual void drawSprite(u32 index, const core::position2di& pos, const core::rect<s32>* clip = 0,
		const video::SColor& color = video::SColor(255, 255, 255, 255), u32 starttime = 0, u32 currenttime = 0,
		bool loop = true, bool center = false) = 0;

	//! Draws many sprites, one driver batch per texture.
	virtual void drawSpriteBatch(const core::array<u32>& indices, const core::array<core::position2di>& pos,
		const core::rect<s32>* clip = 0, const video::SColor& color = video::SColor(255, 255, 255, 255),
		u32 starttime = 0, u32 currenttime = 0, bool loop = true, bool center = false) = 0;
};

} // end namespace gui
} // end namespace qel

#endif
