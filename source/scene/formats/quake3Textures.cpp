// Texture lookup for names written in Quake 3 content.
#include "scene/formats/quake3Textures.h"
#include "io/IFileSystem.h"
#include "io/pathFunctions.h"
#include "video/IImage.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{
namespace
{

// Turns a texture name from Quake 3 content into a driver texture. loadQuake3Texture cuts the
// first word out of the text and sends a word starting with "$" to generatedTexture; other words
// are looked up as files under a fixed list of extensions. generatedTexture asks the driver for
// the name before it builds a 2 x 2 image, and adds the result under that same name so that later
// calls can share it.
video::ITexture* generatedTexture(const core::stringc& name, video::IVideoDriver* driver)
{
	if (video::ITexture* t = driver->findTexture(name))
		return t;
	video::SColor a(255, 255, 255, 255);
	video::SColor b = a;
	if (name == "$redimage")
		a = b = video::SColor(255, 255, 0, 0);
	else if (name == "$blueimage")
		a = b = video::SColor(255, 0, 0, 255);
	else if (name == "$checkerimage")
		b = video::SColor(255, 0, 0, 0);
	else if (name != "$whiteimage")
		return 0;
	video::IImage* image = driver->createImage(video::ColorFormat::A8R8G8B8, core::dimension2d<u32>(2, 2));
	if (!image)
		return 0;
	// Equal colours sit on the diagonals, so white a and black b give the checker, while a equal
	// to b gives a plain texture.
	image->setPixel(0, 0, a);
	image->setPixel(1, 1, a);
	image->setPixel(1, 0, b);
	image->setPixel(0, 1, b);
	video::ITexture* t = driver->addTextureFromImage(name, image);
	image->drop();
	return t;
}

} // namespace

video::ITexture* loadQuake3Texture(const core::stringc& text, io::IFileSystem* fs, video::IVideoDriver* driver)
{
	// A list of names separated by spaces stands for its first.
	s32 start = 0;
	while (start < static_cast<s32>(text.size()) && text[start] == ' ')
		++start;
	s32 stop = start;
	while (stop < static_cast<s32>(text.size()) && text[stop] != ' ')
		++stop;
	// For "  a.tga b.tga" start is 2 and stop is 7, which gives "a.tga"; text of spaces alone
	// gives an empty name.
	const core::stringc name = text.subString(start, stop - start);
	if (!driver || name.empty())
		return 0;
	if (name[0] == '$')
		return generatedTexture(name, driver);
	// Only names of files need the file system, so the generated textures work without one.
	if (!fs)
		return 0;
	static const c8* const extensions[] = {".jpg", ".jpeg", ".png", ".dds", ".tga", ".bmp", ".pcx"};
	const io::path base = core::stripExtension(io::path(name.c_str()));
	for (const c8* ext : extensions)
	{
		const io::path candidate = base + ext;
		// A file that exists but yields no texture does not end the search; the next extension is
		// tried.
		if (fs->fileExists(candidate))
			if (video::ITexture* t = driver->getTextureFromPath(candidate))
				return t;
	}
	return 0;
}

} // end namespace scene
} // end namespace qel
