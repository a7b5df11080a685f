// Fuzz harness of the driver's choice of image reader: the input, named by its first byte with
// one of the image extensions or an unknown one, goes through createImageFromFile, which tries
// the readers by extension and then by content; a decoded image has every pixel read once.
#include "imageLoaderFuzz.h"
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <cstddef>
#include <cstdint>

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static io::IFileSystem* fileSystem = io::createFileSystem();
	static video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2du(8, 8));
	static const c8* const names[] = {"fuzz.bmp", "fuzz.jpg", "fuzz.png", "fuzz.tga", "fuzz.pcx", "fuzz.ppm",
		"fuzz.pgm", "fuzz.psd", "fuzz.rgb", "fuzz.sgi", "fuzz.lmp", "fuzz.wal", "fuzz.dat"};
	const u8 choice = size ? data[0] : 0;
	io::IReadFile* file = fuzz::openInput(data, size, names[choice % (sizeof(names) / sizeof(names[0]))]);
	if (video::IImage* image = driver->createImageFromFile(file))
	{
		fuzz::touchPixels(image);
		image->drop();
	}
	file->drop();
	return 0;
}
