// Fuzz harness of the image writers. The input gives an image (width and height up to 64, one of
// the four formats, its pixels repeated from the rest of the input) and the capacity of the
// memory file it is written into; every writer writes it, and what a writer completes and a
// reader reads back must have the image's size.
#include "fuzzInput.h"
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IWriteFile.h"
#include "video/CImage.h"
#include "video/IImageWriter.h"
#include "video/IVideoDriver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static io::IFileSystem* fileSystem = io::createFileSystem();
	static video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2du(8, 8));
	if (size < 5)
		return 0;
	static const video::ColorFormat formats[] = {video::A1R5G5B5, video::R5G6B5, video::R8G8B8, video::A8R8G8B8};
	const core::dimension2du dimension(data[0] % 64 + 1, data[1] % 64 + 1);
	video::CImage* image = new video::CImage(formats[data[2] % 4], dimension);
	u8* pixels = static_cast<u8*>(image->lock());
	const size_t pixelBytes = image->getImageDataSizeInBytes();
	for (size_t i = 0; i < pixelBytes; ++i)
		pixels[i] = size > 5 ? data[5 + i % (size - 5)] : 0;
	image->unlock();
	// Small capacities make the writers meet a full file.
	const size_t capacity = (static_cast<size_t>(data[3]) << 8 | data[4]) * 8 + 1;
	std::vector<u8> out(capacity);
	for (u32 w = 0; w < driver->getImageWriterCount(); ++w)
	{
		video::IImageWriter* writer = driver->getImageWriter(w);
		io::IWriteFile* file = fileSystem->openMemoryWriteFile(out.data(), static_cast<long>(out.size()), "out");
		const bool written = writer->writeImage(file, image, data[2]);
		const long length = file->getPos();
		file->drop();
		if (!written || length <= 0)
			continue;
		// read back under the writer's own extension, so the matching reader is asked first
		const c8* name = "back";
		for (const c8* candidate : {"back.bmp", "back.tga", "back.pcx", "back.ppm", "back.png", "back.jpg"})
			if (writer->matchesExtension(candidate))
				name = candidate;
		io::IReadFile* back = fuzz::openInput(out.data(), static_cast<size_t>(length), name);
		if (video::IImage* read = driver->createImageFromFile(back))
		{
			if (read->getDimension() != dimension)
				std::abort();
			read->drop();
		}
		back->drop();
	}
	image->drop();
	return 0;
}
