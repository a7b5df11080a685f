// The frames of a sprite-bank cursor as plain images, for the devices to turn into cursors of
// their system.
#ifndef QEL_DEVICE_CURSOR_SPRITE_IMAGES_H_INCLUDED
#define QEL_DEVICE_CURSOR_SPRITE_IMAGES_H_INCLUDED

#include "gui/ICursorControl.h"
#include <vector>

namespace qel
{
namespace gui
{

//! One cursor frame: A8R8G8B8 pixels, each fully opaque or fully transparent, rows top-down.
struct SCursorImage
{
	core::dimension2du size;
	//! Inside the image.
	core::vector2di hotSpot;
	std::vector<u32> pixels;
};

//! The images of the sprite's frames (those whose texture and rectangle exist, in 32-bit or
//! 16-bit colour) and its milliseconds per frame; false for a sprite that does not exist.
bool cursorImagesFromSprite(const SCursorSprite& sprite, std::vector<SCursorImage>& images, u32& frameTime);

} // end namespace gui
} // end namespace qel

#endif
