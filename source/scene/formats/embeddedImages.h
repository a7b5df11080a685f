// Textures made from pixels stored inside a mesh file (lightmaps of level formats).
#ifndef QEL_SCENE_EMBEDDED_IMAGES_H_INCLUDED
#define QEL_SCENE_EMBEDDED_IMAGES_H_INCLUDED

#include "io/pathFunctions.h"
#include "video/SColor.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include <vector>

namespace qel
{
namespace scene
{

//! A texture named name from width x height pixels of 8-bit R, G, B (and A when rgba) bytes;
//! null without a driver. The caller checked that the bytes are there.
inline video::ITexture* addEmbeddedTexture(video::IVideoDriver* driver, const io::path& name, u32 width, u32 height,
	const u8* bytes, bool rgba)
{
	if (!driver || !width || !height)
		return 0;
	const u32 step = rgba ? 4 : 3;
	std::vector<u32> pixels(static_cast<size_t>(width) * height);
	for (size_t i = 0; i < pixels.size(); ++i)
	{
		const u8* p = bytes + i * step;
		pixels[i] = video::SColor(rgba ? p[3] : 255, p[0], p[1], p[2]).color;
	}
	video::IImage* image = driver->createImageFromData(video::A8R8G8B8, core::dimension2du(width, height),
		pixels.data(), false, false);
	if (!image)
		return 0;
	video::ITexture* texture = driver->addTextureFromImage(name, image);
	image->drop();
	return texture;
}

} // end namespace scene
} // end namespace qel

#endif
