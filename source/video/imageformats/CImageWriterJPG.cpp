// Writer of baseline RGB JPEG images through libjpeg.
#include "io/pathFunctions.h"
#include "video/CFormatConverter.h"
#include "video/imageformats/qelImageFormats.h"
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace qel
{
namespace video
{

namespace
{

// Compresses an image to JPEG one RGB row at a time, while three callbacks reset, empty and finish
// the buffer that libjpeg fills. Library errors and short writes jump back into encodeJpeg, which
// cleans up and returns false. The writer class rejects missing or empty images before the encoder
// runs.
const u32 JpegBufferSize = 4096;

// The standard error manager with a jump back to the writer.
struct JpegWriteError
{
	// Must stay the first member: libjpeg holds only this address, and exitJpegWrite casts it back
	// to the whole struct to reach Jump.
	jpeg_error_mgr Manager;
	std::jmp_buf Jump;
};

[[noreturn]] void exitJpegWrite(j_common_ptr cinfo)
{
	(*cinfo->err->output_message)(cinfo);
	std::longjmp(reinterpret_cast<JpegWriteError*>(cinfo->err)->Jump, 1);
}

// Destination writing to the file through a fixed buffer; a short write is the codec's file
// write error.
struct JpegDestination
{
	// Must stay first, because the callbacks cast cinfo->dest back to the whole struct.
	jpeg_destination_mgr Manager;
	io::IWriteFile* File;
	JOCTET Buffer[JpegBufferSize];
};

void initDestination(j_compress_ptr cinfo)
{
	JpegDestination* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
	dest->Manager.next_output_byte = dest->Buffer;
	dest->Manager.free_in_buffer = JpegBufferSize;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
	JpegDestination* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
	// Writes the whole buffer and ignores free_in_buffer, as libjpeg requires of this callback.
	if (dest->File->write(dest->Buffer, JpegBufferSize) != (s32)JpegBufferSize)
		ERREXIT(cinfo, JERR_FILE_WRITE);
	initDestination(cinfo);
	return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
	JpegDestination* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
	// Only the filled part is written: with 4000 bytes still free, used is 4096 - 4000 = 96.
	const u32 used = JpegBufferSize - (u32)dest->Manager.free_in_buffer;
	if (used && dest->File->write(dest->Buffer, used) != (s32)used)
		ERREXIT(cinfo, JERR_FILE_WRITE);
}

// Only plain data and heap arrays live in this frame across setjmp.
bool encodeJpeg(io::IWriteFile* file, IImage* image, u32 quality)
{
	jpeg_compress_struct cinfo;
	JpegWriteError error;
	JpegDestination dest;
	// Assigned after setjmp, so it must be volatile; otherwise its value after the jump would be
	// indeterminate and the delete[] below could free a wrong address.
	u8* volatile row = 0;
	const u8* pixels = static_cast<const u8*>(image->lock());
	if (!pixels)
		return false;
	cinfo.err = jpeg_std_error(&error.Manager);
	error.Manager.error_exit = exitJpegWrite;
	// Set up before jpeg_create_compress, since that call can already fail through error_exit.
	if (setjmp(error.Jump))
	{
		jpeg_destroy_compress(&cinfo);
		delete[] row;
		image->unlock();
		return false;
	}
	jpeg_create_compress(&cinfo);
	dest.Manager.init_destination = initDestination;
	dest.Manager.empty_output_buffer = emptyOutputBuffer;
	dest.Manager.term_destination = termDestination;
	dest.File = file;
	cinfo.dest = &dest.Manager;

	const u32 width = image->getDimension().Width, height = image->getDimension().Height;
	cinfo.image_width = width;
	cinfo.image_height = height;
	cinfo.input_components = 3;
	cinfo.in_color_space = JCS_RGB;
	jpeg_set_defaults(&cinfo);
	// A quality of 0 selects 75; jpeg_set_quality itself limits other values to 1..100.
	jpeg_set_quality(&cinfo, quality ? (int)quality : 75, TRUE);
	jpeg_start_compress(&cinfo, TRUE);

	row = new u8[(size_t)width * 3];
	const ColorFormat format = image->getColorFormat();
	const u32 pitch = width * image->getBytesPerPixel();
	while (cinfo.next_scanline < cinfo.image_height)
	{
		// jpeg_write_scanlines advances next_scanline, which therefore serves as both loop counter
		// and source row index.
		CFormatConverter::convertViaFormat(pixels + (size_t)cinfo.next_scanline * pitch, format, (s32)width, row, R8G8B8);
		JSAMPROW rows[1] = {row};
		jpeg_write_scanlines(&cinfo, rows, 1);
	}
	image->unlock();
	jpeg_finish_compress(&cinfo);
	jpeg_destroy_compress(&cinfo);
	delete[] row;
	return true;
}

class CImageWriterJPG : public IImageWriter
{
public:
	bool matchesExtension(const io::path& filename) const override
	{
		return core::hasExtension(filename, "jpg", "jpeg");
	}

	bool writeImage(io::IWriteFile* file, IImage* image, u32 param) const override
	{
		if (!file || !image || isRenderTargetOnlyFormat(image->getColorFormat()) || !image->getDimension().Width ||
			!image->getDimension().Height)
			return false;
		return encodeJpeg(file, image, param);
	}
};

} // end anonymous namespace

IImageWriter* createImageWriterJPG()
{
	return new CImageWriterJPG();
}

} // end namespace video
} // end namespace qel
