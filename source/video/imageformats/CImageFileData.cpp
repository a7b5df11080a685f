// Whole-file reading and the shared messages of the image readers.
#include "video/imageformats/CImageFileData.h"
#include "os/qelLog.h"
#include <cstring>

namespace qel
{
namespace video
{

void logInvalidImageSize(io::IReadFile* file)
{
	os::log("Invalid image dimensions", file->getFileName(), LOG_ERROR);
}

void logTruncatedImage(io::IReadFile* file)
{
	os::log("Image data is truncated", file->getFileName(), LOG_ERROR);
}

CImage* createZeroedImage(ColorFormat format, u32 width, u32 height)
{
	CImage* image = new CImage(format, core::dimension2du(width, height));
	std::memset(image->lock(), 0, image->getImageDataSizeInBytes());
	return image;
}

bool CImageFileData::load(io::IReadFile* file, u64 limit)
{
	// Resetting both members first means a reused object that fails below keeps no stale bytes,
	// and has() refuses any non-empty range.
	delete[] Data;
	Data = 0;
	Size = 0;
	if (!file)
		return false;
	const long size = file->getSize();
	// The size cap also keeps the u32 cast in the read loop lossless; the rewind undoes any reads
	// made by a content check.
	if (size <= 0 || (u64)size > MaxImageFileSize || !file->seek(0))
		return false;
	const u64 wanted = core::min_<u64>((u64)size, limit);
	Data = new u8[(size_t)wanted];
	u64 got = 0;
	while (got < wanted)
	{
		const s32 n = file->read(Data + got, (u32)(wanted - got));
		if (n <= 0)
			break;
		got += (u64)n;
	}
	// Counts the bytes that arrived: if 100 were wanted and reading stops at 60, the load succeeds
	// with Size 60.
	Size = got;
	return Size > 0;
}

} // end namespace video
} // end namespace qel
