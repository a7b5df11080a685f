// Shared body of the image-reader fuzz harnesses: the input as a memory file, through the
// content check and the reader; a decoded image has every pixel read once.
#ifndef QEL_FUZZ_IMAGE_LOADER_FUZZ_H_INCLUDED
#define QEL_FUZZ_IMAGE_LOADER_FUZZ_H_INCLUDED

#include "fuzzInput.h"
#include "io/CMemoryFile.h"
#include "video/imageformats/qelImageFormats.h"
#include <cstddef>
#include <cstdint>

namespace qel
{
namespace fuzz
{

//! Reads every pixel of a decoded image, so that what the reader wrote is checked to the end.
inline void touchPixels(video::IImage* image)
{
	u32 sum = 0;
	for (u32 y = 0; y < image->getDimension().Height; ++y)
		for (u32 x = 0; x < image->getDimension().Width; ++x)
			sum += image->getPixel(x, y).color;
	volatile u32 sink = sum;
	(void)sink;
}

inline int fuzzImageLoader(video::IImageLoader* (*factory)(), const c8* fileName, const std::uint8_t* data, std::size_t size)
{
	video::IImageLoader* loader = factory();
	io::IReadFile* file = fuzz::openInput(data, size, fileName);
	if (file)
	{
		loader->matchesContent(file);
		file->seek(0);
		if (video::IImage* image = loader->loadImage(file))
		{
			touchPixels(image);
			image->drop();
		}
		file->drop();
	}
	loader->drop();
	return 0;
}

} // end namespace fuzz
} // end namespace qel

#endif
