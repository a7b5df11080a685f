// Sprite-bank frames read from their textures as cursor images.
#include "device/cursorSpriteImages.h"
#include "core/qelMath.h"
#include "gui/IGUISpriteBank.h"
#include "video/ITexture.h"
#include "video/CFormatConverter.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{

namespace
{
// Copies the clipped rectangle texel by texel into the image's own pixels, so nothing refers to
// the texture afterwards. Every refusal comes before the image is written and leaves no lock
// behind.
bool imageFromTexture(video::ITexture* texture, const core::recti& rect, const core::vector2di& hotSpot,
	SCursorImage& image)
{
	const video::ColorFormat format = texture->getColorFormat();
	if (format != video::A8R8G8B8 && format != video::A1R5G5B5)
		return false;
	const core::dimension2du& size = texture->getSize();
	// Only the part of the rectangle inside the texture is read.
	core::recti area = rect;
	area.clipAgainst(core::recti(0, 0, (s32)size.Width, (s32)size.Height));
	// The clamps below need sides of at least one pixel, so a rectangle wholly outside the texture
	// ends here.
	if (area.getWidth() <= 0 || area.getHeight() <= 0)
		return false;
	const u8* pixels = static_cast<const u8*>(texture->lock(video::TextureLockMode::ReadOnly));
	if (!pixels)
		return false;
	image.size.set((u32)area.getWidth(), (u32)area.getHeight());
	// Keeps the hot spot inside what clipping left: X 10 in an image 8 wide becomes 7.
	image.hotSpot.set(core::clamp(hotSpot.X, 0, area.getWidth() - 1), core::clamp(hotSpot.Y, 0, area.getHeight() - 1));
	image.pixels.resize((size_t)image.size.Width * image.size.Height);
	const u32 pitch = texture->getPitch();
	for (s32 y = 0; y < area.getHeight(); ++y)
	{
		// The pitch counts bytes, so the row is found on the byte pointer before the cast to the
		// texel's type.
		const u8* row = pixels + (size_t)(area.UpperLeftCorner.Y + y) * pitch;
		for (s32 x = 0; x < area.getWidth(); ++x)
		{
			const s32 tx = area.UpperLeftCorner.X + x;
			// 16-bit texels are widened first, so one alpha test serves both formats: 0x01FF0000
			// is stored as 0xFFFF0000, 0x00FF0000 as 0.
			const video::SColor texel = format == video::A8R8G8B8
				? video::SColor(reinterpret_cast<const u32*>(row)[tx])
				: video::SColor(video::A1R5G5B5toA8R8G8B8(reinterpret_cast<const u16*>(row)[tx]));
			// Texels with any alpha are opaque in the cursor, the rest transparent.
			image.pixels[(size_t)y * image.size.Width + x] = texel.getAlpha() ? (0xFF000000u | (texel.color & 0x00FFFFFFu)) : 0u;
		}
	}
	texture->unlock();
	return true;
}
} // namespace

// Unusable frames are skipped, so an image's position can differ from its frame's, and true can
// come with an empty list. On false the list is empty and frameTime is left as it was.
bool cursorImagesFromSprite(const SCursorSprite& sprite, std::vector<SCursorImage>& images, u32& frameTime)
{
	images.clear();
	if (!sprite.spriteBank || sprite.spriteId < 0)
		return false;
	core::array<SGUISprite>& sprites = sprite.spriteBank->getSprites();
	if ((u32)sprite.spriteId >= sprites.size())
		return false;
	const SGUISprite& source = sprites[(u32)sprite.spriteId];
	frameTime = source.frameDuration;
	const core::array<core::rect<s32> >& rectangles = sprite.spriteBank->getRectangles();
	for (const SGUISpriteFrame& frame : source.Frames)
	{
		video::ITexture* texture = sprite.spriteBank->getTexture(frame.textureIndex);
		if (!texture || frame.rectIndex >= rectangles.size())
			continue;
		SCursorImage image;
		if (imageFromTexture(texture, rectangles[frame.rectIndex], sprite.hotSpot, image))
			images.push_back(image);
	}
	return true;
}

} // end namespace gui
} // end namespace qel
