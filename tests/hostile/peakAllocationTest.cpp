// Lying headers and bombs: each reader allocates at most about 100 times the size of such a file
// (measured by the program's own operator new), while a file that truly holds a large image
// still loads. The reproducers live in the fuzz seed corpus, which CTest also replays.
#include "allocationCounter.h"

#include "device/qelServices.h"
#include "io/CMemoryFile.h"
#include "io/CZipReader.h"
#include "io/IFileSystem.h"
#include "io/zipCodecs.h"
#include "scene/IAnimatedMesh.h"
#include "scene/ISceneManager.h"
#include "scene/formats/CMD2MeshFileLoader.h"
#include "scene/formats/CMS3DMeshFileLoader.h"
#include "scene/formats/CPLYMeshFileLoader.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include "video/imageformats/qelImageFormats.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace qel;

namespace
{

const std::string Corpus = std::string(QEL_TEST_DATA) + "/../../fuzz/corpus/";

std::string readFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	EXPECT_TRUE(in) << path;
	return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a reader makes of bytes: true when it gives a result.
using Reader = std::function<bool(io::IReadFile*)>;

Reader imageReader(video::IImageLoader* (*factory)())
{
	return [factory](io::IReadFile* file) {
		video::IImageLoader* loader = factory();
		video::IImage* image = loader->loadImage(file);
		loader->drop();
		if (image)
			image->drop();
		return image != nullptr;
	};
}

bool zipEntries(io::IReadFile* file)
{
	io::CArchiveLoaderZIP loader(nullptr);
	io::IFileArchive* archive = loader.createFromFile(file, false, false);
	if (!archive)
		return false;
	bool opened = false;
	for (u32 i = 0; i < archive->getFileList()->getCount(); ++i)
		if (io::IReadFile* entry = archive->openFileAt(i))
		{
			opened = true;
			entry->drop();
		}
	archive->drop();
	return opened;
}

struct MeshWorld
{
	MeshWorld()
	{
		FileSystem = io::createFileSystem();
		Driver = video::createNullDriver(FileSystem, core::dimension2du(8, 8));
		SceneManager = scene::createSceneManager(Driver, FileSystem, 0, 0);
	}
	~MeshWorld()
	{
		SceneManager->drop();
		Driver->drop();
		FileSystem->drop();
	}

	Reader reader(scene::IMeshLoader* loader)
	{
		return [loader](io::IReadFile* file) {
			scene::IAnimatedMesh* mesh = loader->createMesh(file);
			loader->drop();
			if (mesh)
				mesh->drop();
			return mesh != nullptr;
		};
	}

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
};

// Peak bytes allocated while the reader reads the bytes, and whether it gave a result.
size_t peakWhileReading(const std::string& bytes, const char* name, const Reader& read, bool& result)
{
	io::IReadFile* file = io::makeMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), name);
	test::PeakAllocation peak;
	result = read(file);
	const size_t used = peak.bytes();
	file->drop();
	return used;
}

// A small real PNG whose header is made to declare 16384 x 4096 pixels, its checksum fixed.
std::string lyingPng()
{
	std::string png = readFile(std::string(QEL_TEST_DATA) + "/images/png_rgb.png");
	const auto put32 = [&png](size_t at, u32 v) {
		for (int i = 0; i < 4; ++i)
			png[at + i] = static_cast<char>(v >> (24 - 8 * i));
	};
	put32(16, 16384);
	put32(20, 4096);
	put32(29, io::zip::crc32(reinterpret_cast<const u8*>(png.data()) + 12, 17));
	return png;
}

} // end anonymous namespace

TEST(PeakAllocation, LyingHeadersAndBombsStayNearTheirFileSize)
{
	MeshWorld world;
	struct SCase
	{
		const char* Name;
		std::string Bytes;
		Reader Read;
		//! Bytes allowed per byte of file, and a fixed allowance on top.
		size_t PerByte, Fixed;
	};
	const SCase cases[] = {
		{"png declaring 16384 x 4096", lyingPng(), imageReader(video::createImageLoaderPNG), 100, 0},
		{"truncated jpeg of 8192 x 8192", readFile(Corpus + "imageJPG/jpg_8192x8192_trunc.jpg"),
			imageReader(video::createImageLoaderJPG), 100, 0},
		{"truncated progressive jpeg", readFile(Corpus + "imageJPG/jpg_progressive_8192x8192_trunc.jpg"),
			imageReader(video::createImageLoaderJPG), 100, 0},
		{"sgi rows past the end, 65535 x 1024", readFile(Corpus + "imageRGB/rgb_rle_65535x1024_z1_past_eof.rgb"),
			imageReader(video::createImageLoaderRGB), 100, 0},
		{"sgi rows past the end, 8192 x 8192 x 4", readFile(Corpus + "imageRGB/rgb_rle_8192x8192_z4_past_eof.rgb"),
			imageReader(video::createImageLoaderRGB), 100, 0},
		{"bzip2 entry of 1 GB", readFile(Corpus + "zip/zip_bzip2_bomb_1G_honest.zip"), zipEntries, 100, 0},
		{"lzma entry of 1 GB", readFile(Corpus + "zip/zip_lzma_bomb_1G_honest.zip"), zipEntries, 100, 0},
		{"ply of zero-byte vertices", readFile(Corpus + "ply/oom-ply-format-after-unknown-property-vertex.ply"),
			world.reader(new scene::CPLYMeshFileLoader(world.SceneManager)), 100, 64u << 10},  // its read window
		// These two were bounded before; the figure keeps them so.
		{"md2 frames times triangles", readFile(Corpus + "md2/md2_frames_x_triangles.md2"),
			world.reader(new scene::CMD2MeshFileLoader()), 1000, 2u << 20},
		{"ms3d claiming 65535 groups", readFile(Corpus + "ms3d/ms3d_claims_65535_groups.ms3d"),
			world.reader(new scene::CMS3DMeshFileLoader(world.SceneManager)), 1000, 2u << 20},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		ASSERT_FALSE(c.Bytes.empty());
		bool loaded = false;
		const size_t peak = peakWhileReading(c.Bytes, c.Name, c.Read, loaded);
		// the figures appear in the test's XML or JSON report
		RecordProperty(c.Name, std::to_string(peak) + " bytes for " + std::to_string(c.Bytes.size()));
		EXPECT_LE(peak, c.Bytes.size() * c.PerByte + c.Fixed) << "file of " << c.Bytes.size() << " bytes";
		if (c.PerByte == 100)
		{
			EXPECT_FALSE(loaded);
		}
	}
}

TEST(PeakAllocation, AnHonestLargeImageStillLoads)
{
	// 8 KB of deflate at its largest ratio: a one-bit 8192 x 8192 image, 192 MiB as R8G8B8.
	const std::string png = readFile(std::string(QEL_TEST_DATA) + "/hostile/png_8192x8192_1bit_honest.png");
	io::IReadFile* file = io::makeMemoryReadFile(png.data(), static_cast<long>(png.size()), "honest.png");
	video::IImageLoader* loader = video::createImageLoaderPNG();
	test::PeakAllocation peak;
	video::IImage* image = loader->loadImage(file);
	ASSERT_NE(nullptr, image);
	EXPECT_EQ(core::dimension2du(8192, 8192), image->getDimension());
	const size_t pixels = image->getImageDataSizeInBytes();
	EXPECT_LE(peak.bytes(), pixels + pixels / 8 + (1u << 20));
	RecordProperty("peak", std::to_string(peak.bytes()) + " bytes for " + std::to_string(pixels) + " bytes of pixels");
	image->drop();
	loader->drop();
	file->drop();
}
