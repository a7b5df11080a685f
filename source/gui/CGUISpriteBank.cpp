// Sprite banks and their drawing.
#include "gui/CGUISpriteBank.h"
#include "gui/IGUIEnvironment.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace gui
{

// Holds textures, source rectangles and sprites that refer to both by index, and draws the frame
// that is due at a given time. A sprite's frame names a texture slot and a rectangle, so the three
// lists have to stay in step, and clear empties them together. Each non-null texture in a slot is
// held by one reference, taken when it is put in and dropped when it is replaced or cleared. The
// driver is grabbed for the life of the bank, and without one the drawing methods return at once.
CGUISpriteBank::CGUISpriteBank(IGUIEnvironment* env)
	: Environment(env), Driver(env ? env->getVideoDriver() : 0)
{
	setDebugName("CGUISpriteBank");
	if (Driver)
		Driver->grab();
}

CGUISpriteBank::~CGUISpriteBank()
{
	clear();
	if (Driver)
		Driver->drop();
}

core::array<core::rect<s32> >& CGUISpriteBank::getRectangles()
{
	return Rectangles;
}

core::array<SGUISprite>& CGUISpriteBank::getSprites()
{
	return Sprites;
}

u32 CGUISpriteBank::getTextureCount() const
{
	return Textures.size();
}

video::ITexture* CGUISpriteBank::getTexture(u32 index) const
{
	return index < Textures.size() ? Textures[index] : 0;
}

void CGUISpriteBank::addTexture(video::ITexture* texture)
{
	if (texture)
		texture->grab();
	// A null texture still takes a slot, so the numbering follows the calls.
	Textures.pushBack(texture);
}

void CGUISpriteBank::setTexture(u32 index, video::ITexture* texture)
{
	// Slots up to the index are filled with null: setting index 3 in an empty bank makes four
	// slots.
	while (index >= Textures.size())
		Textures.pushBack(0);
	// Grabbed before the old one is dropped, so setting the same texture again can't release its
	// last reference in between.
	if (texture)
		texture->grab();
	if (Textures[index])
		Textures[index]->drop();
	Textures[index] = texture;
}

u32 CGUISpriteBank::addSpriteForTexture(video::ITexture* texture)
{
	// The all-ones index signals failure; drawing with it finds no sprite and does nothing.
	if (!texture)
		return 0xFFFFFFFF;
	addTexture(texture);
	const core::dimension2du& size = texture->getSourceSize();
	Rectangles.pushBack(core::rect<s32>(0, 0, (s32)size.Width, (s32)size.Height));
	SGUISprite sprite;
	// Both entries were just appended, so their indices are the sizes less one.
	sprite.Frames.pushBack(SGUISpriteFrame{Textures.size() - 1, Rectangles.size() - 1});
	Sprites.pushBack(sprite);
	return Sprites.size() - 1;
}

void CGUISpriteBank::clear()
{
	for (video::ITexture* texture : Textures)
		if (texture)
			texture->drop();
	Textures.clear();
	Sprites.clear();
	Rectangles.clear();
}

bool CGUISpriteBank::frameOf(u32 index, u32 starttime, u32 currenttime, bool loop, SGUISpriteFrame& frame) const
{
	if (index >= Sprites.size() || Sprites[index].Frames.empty())
		return false;
	const SGUISprite& sprite = Sprites[index];
	u32 f = 0;
	// A duration of zero means a still sprite and also keeps the division below from dividing by
	// zero.
	if (sprite.frameDuration)
	{
		// With start 1000, now 1350 and 100 per frame, k is 3; of three frames, looping shows
		// frame 0 and not looping holds frame 2. The unsigned difference stays right when the
		// clock wraps past zero.
		const u32 k = (currenttime - starttime) / sprite.frameDuration;
		f = loop ? k % sprite.Frames.size() : core::min_(k, sprite.Frames.size() - 1);
	}
	frame = sprite.Frames[f];
	return true;
}

void CGUISpriteBank::drawSprite(u32 index, const core::position2di& pos, const core::rect<s32>* clip,
	const video::SColor& color, u32 starttime, u32 currenttime, bool loop, bool center)
{
	SGUISpriteFrame frame;
	if (!Driver || !frameOf(index, starttime, currenttime, loop, frame))
		return;
	// A frame naming a texture slot past the list draws nothing, like an empty slot.
	video::ITexture* texture = getTexture(frame.textureIndex);
	if (!texture || frame.rectIndex >= Rectangles.size())
		return;
	const core::rect<s32>& source = Rectangles[frame.rectIndex];
	core::position2di target = pos;
	if (center)
		target -= core::position2di(source.getWidth() / 2, source.getHeight() / 2);
	Driver->draw2DImageColor(texture, target, source, clip, color, true);
}

void CGUISpriteBank::drawSpriteBatch(const core::array<u32>& indices, const core::array<core::position2di>& pos,
	const core::rect<s32>* clip, const video::SColor& color, u32 starttime, u32 currenttime, bool loop, bool center)
{
	// Surplus entries in the longer list are ignored.
	const u32 count = core::min_(indices.size(), pos.size());
	if (!Driver || Textures.empty())
		return;

	struct SDrawBatch
	{
		core::array<core::position2di> positions;
		core::array<core::rect<s32> > sourceRects;
	};
	// One batch per texture slot, so each texture needs a single driver call. Sprites are thus
	// drawn in slot order, not list order, which matters where sprites of different textures
	// overlap.
	core::array<SDrawBatch> batches;
	batches.setUsed(Textures.size());
	for (u32 i = 0; i < count; ++i)
	{
		SGUISpriteFrame frame;
		if (!frameOf(indices[i], starttime, currenttime, loop, frame))
			continue;
		if (frame.rectIndex >= Rectangles.size())
			return;
		// Frames of texture slots past the list are left out.
		if (frame.textureIndex >= Textures.size())
			continue;
		const core::rect<s32>& source = Rectangles[frame.rectIndex];
		core::position2di target = pos[i];
		if (center)
			target -= core::position2di(source.getWidth() / 2, source.getHeight() / 2);
		batches[frame.textureIndex].positions.pushBack(target);
		batches[frame.textureIndex].sourceRects.pushBack(source);
	}
	for (u32 t = 0; t < batches.size(); ++t)
		if (Textures[t] && !batches[t].positions.empty())
			Driver->draw2DImageBatch(Textures[t], batches[t].positions, batches[t].sourceRects, clip, color, true);
}

} // end namespace gui
} // end namespace qel
