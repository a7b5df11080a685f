// Shared by the image-file tests: fixture bytes, loading through the built-in readers from
// memory files, and pixels as A8R8G8B8 words.
#ifndef QEL_TESTS_VIDEO_IMAGE_TEST_SUPPORT_H_INCLUDED
#define QEL_TESTS_VIDEO_IMAGE_TEST_SUPPORT_H_INCLUDED

#include "io/CMemoryFile.h"
#include "video/imageformats/qelImageFormats.h"
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qel
{
namespace test
{

inline std::string imageFixturePath(const std::string& name)
{
	return std::string(QEL_TEST_DATA) + "/images/" + name;
}

inline std::vector<u8> readBytes(const std::string& file)
{
	std::ifstream in(file, std::ios::binary);
	return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

//! The built-in loaders and writers, released at the end of the scope.
struct ImageFormats
{
	core::array<video::IImageLoader*> loaders;
	core::array<video::IImageWriter*> writers;

	ImageFormats()
	{
		video::createBuiltInImageLoaders(loaders);
		video::createBuiltInImageWriters(writers);
	}
	~ImageFormats()
	{
		for (u32 i = 0; i < loaders.size(); ++i)
			loaders[i]->drop();
		for (u32 i = 0; i < writers.size(); ++i)
			writers[i]->drop();
	}

	//! The loader the driver would pick by name: the last registered whose extension matches.
	video::IImageLoader* loaderFor(const io::path& name) const
	{
		for (s32 i = (s32)loaders.size() - 1; i >= 0; --i)
			if (loaders[i]->matchesExtension(name))
				return loaders[i];
		return 0;
	}

	video::IImageWriter* writerFor(const io::path& name) const
	{
		for (s32 i = (s32)writers.size() - 1; i >= 0; --i)
			if (writers[i]->matchesExtension(name))
				return writers[i];
		return 0;
	}

	//! Loads bytes through the loader for name (or the given one); null when it refuses.
	video::IImage* load(const std::vector<u8>& bytes, const io::path& name, video::IImageLoader* loader = 0) const
	{
		if (!loader)
			loader = loaderFor(name);
		io::IReadFile* file = io::makeMemoryReadFile(bytes.data(), (long)bytes.size(), name);
		video::IImage* image = loader && file ? loader->loadImage(file) : 0;
		if (file)
			file->drop();
		return image;
	}

	//! Whether the loader for name recognises the bytes by content.
	bool matches(const std::vector<u8>& bytes, const io::path& name) const
	{
		io::IReadFile* file = io::makeMemoryReadFile(bytes.data(), (long)bytes.size(), name);
		const bool result = loaderFor(name)->matchesContent(file);
		file->drop();
		return result;
	}

	//! Writes the image with the writer for name; the bytes written, or nothing on failure.
	bool write(video::IImage* image, const io::path& name, std::vector<u8>& out, u32 param = 0, size_t room = 1 << 20) const
	{
		out.assign(room, 0);
		io::IWriteFile* file = io::makeMemoryWriteFile(out.data(), (long)out.size(), name);
		const bool ok = writerFor(name)->writeImage(file, image, param);
		out.resize(ok ? (size_t)file->getPos() : 0);
		file->drop();
		return ok;
	}
};

//! Every pixel as an A8R8G8B8 word, rows top to bottom.
inline std::vector<u32> pixelsOf(video::IImage* image)
{
	std::vector<u32> out;
	for (u32 y = 0; y < image->getDimension().Height; ++y)
		for (u32 x = 0; x < image->getDimension().Width; ++x)
			out.push_back(image->getPixel(x, y).color);
	return out;
}

} // end namespace test
} // end namespace qel

#endif
