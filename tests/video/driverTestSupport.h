// Shared pieces of the driver tests: a recording driver over a real file system, a texture over
// an image (so pixel edits can be checked), and a logger that keeps every line.
#ifndef QEL_TEST_DRIVER_TEST_SUPPORT_H_INCLUDED
#define QEL_TEST_DRIVER_TEST_SUPPORT_H_INCLUDED

#include "support/CRecordingDriver.h"
#include "io/CFileSystem.h"
#include "io/ioTestHelpers.h"
#include "video/CImage.h"

#include <gtest/gtest.h>

namespace qel
{
namespace video
{

//! A texture whose pixels live in an image; lock hands out the image's memory.
class CImageTexture : public ITexture
{
public:
	CImageTexture(const io::path& name, ColorFormat format, const core::dimension2d<u32>& size)
		: ITexture(name), Image(new CImage(format, size))
	{
	}
	~CImageTexture() override
	{
		Image->drop();
	}

	void* lock(TextureLockMode, u32) override
	{
		return Image->lock();
	}
	void unlock() override
	{
	}
	const core::dimension2d<u32>& getSourceSize() const override
	{
		return Image->getDimension();
	}
	const core::dimension2d<u32>& getSize() const override
	{
		return Image->getDimension();
	}
	EDriverType getDriverType() const override
	{
		return DRIVER_NULL;
	}
	ColorFormat getColorFormat() const override
	{
		return Image->getColorFormat();
	}
	u32 getPitch() const override
	{
		return Image->getPitch();
	}
	void regenerateMipMaps(void*) override
	{
		++MipMapRegenerations;
	}

	IImage* Image;
	u32 MipMapRegenerations = 0;
};

//! A recording driver over a real file system.
class DriverFixture : public ::testing::Test
{
protected:
	DriverFixture()
		: FileSystem(io::createFileSystem()), Recorder(createRecordingDriver(FileSystem)), Driver(Recorder)
	{
	}
	~DriverFixture() override
	{
		Recorder->drop();
		FileSystem->drop();
	}

	io::IFileSystem* FileSystem;
	//! The driver, for what it records.
	CRecordingDriver* Recorder;
	//! The same driver through its interface (whose calls carry the default arguments).
	IVideoDriver* Driver;
};

} // end namespace video
} // end namespace qel

#endif
