// Readers given run-length files that declare far more pixels than they hold: each refuses the
// file, and the memory it allocates on the way stays within a small multiple of the file's size;
// a run-length file that really covers its image still loads.
#include "allocationCounter.h"
#include "video/imageTestSupport.h"
#include <gtest/gtest.h>

using namespace qel;

TEST(ImageAllocation, RunLengthStreamsThatEndEarly)
{
	test::ImageFormats formats;
	// An 8192 x 8192 8-bit run-length bitmap whose stream ends at once, as found by fuzzing.
	const std::vector<u8> bmp = test::readBytes(test::imageFixturePath("hostile/bmp8rle_8192x8192_eob.bmp"));
	ASSERT_EQ(16448u, bmp.size());
	// An 8192 x 8192 8-bit run-length TGA of 512 KiB, as found by fuzzing: packets of one pixel
	// each, covering 262144 pixels, yet enough bytes for the image at 128 pixels a packet.
	std::vector<u8> tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0x20, 8, 0x20};
	tga.resize(18 + 524288, 0);

	const struct
	{
		const std::vector<u8>& bytes;
		const char* name;
	} cases[] = {{bmp, "eob.bmp"}, {tga, "trunc.tga"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		test::PeakAllocation measure;
		video::IImage* image = formats.load(c.bytes, c.name);
		EXPECT_FALSE(image);
		if (image)
			image->drop();
		EXPECT_LE(measure.bytes(), 100 * c.bytes.size());
	}
}

TEST(ImageAllocation, CoveredRunLengthImagesStillLoad)
{
	// The same 8-bit TGA header at 1024 x 1024, each packet a run of 128 pixels: 16 KB that
	// really describe the whole image.
	test::ImageFormats formats;
	std::vector<u8> tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 8, 0x20};
	for (u32 i = 0; i < 1024 * 1024 / 128; ++i)
	{
		tga.push_back(0xFF);
		tga.push_back((u8)i);
	}
	video::IImage* image = formats.load(tga, "runs.tga");
	ASSERT_TRUE(image);
	EXPECT_EQ(1024u, image->getDimension().Height);
	image->drop();
}
