// Reader of JPEG images through libjpeg: the file is decoded from memory to RGB bytes.
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "video/imageformats/CImageFileData.h"
#include "video/imageformats/qelImageFormats.h"
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

namespace qel
{
namespace video
{

namespace
{

// The standard error manager, with the jump back to the reader and the file name for messages.
struct JpegError
{
	jpeg_error_mgr Manager;
	std::jmp_buf Jump;
	const c8* FileName;
	//! Set once the header is read: from then on the end of the data only matters when a scan
	//! still needed bits (a missing end-of-image marker loses nothing).
	bool HeaderDone;
};

// Every codec message goes to the log; the text object is gone before any jump.
void outputJpegMessage(j_common_ptr cinfo)
{
	c8 text[JMSG_LENGTH_MAX];
	(*cinfo->err->format_message)(cinfo, text);
	core::stringc message("JPEG FATAL ERROR in ");
	message += reinterpret_cast<JpegError*>(cinfo->err)->FileName;
	os::log(message.c_str(), text, LOG_ERROR);
}

[[noreturn]] void exitJpegError(j_common_ptr cinfo)
{
	(*cinfo->err->output_message)(cinfo);
	std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->Jump, 1);
}

// The memory source warns when the data ends and then hands the codec an end-of-image marker,
// which would decode the rest of the image as grey. Data that ends inside the header, or while a
// scan still needs bits, is a truncated file and fails.
void emitJpegMessage(j_common_ptr cinfo, int level)
{
	JpegError* error = reinterpret_cast<JpegError*>(cinfo->err);
	const int code = error->Manager.msg_code;
	if (level < 0 && ((code == JWRN_JPEG_EOF && !error->HeaderDone) || code == JWRN_HIT_MARKER))
	{
		os::log("JPEG file is truncated", error->FileName, LOG_ERROR);
		std::longjmp(error->Jump, 1);
	}
	if (level < 0 && error->Manager.num_warnings++ == 0)
		(*cinfo->err->output_message)(cinfo);
}

// Fewest bits a Huffman-coded block takes (a DC code of at least one bit), so a file of n bytes
// holds at most 8n blocks; a header that declares more cannot be real.
bool blocksFit(const jpeg_decompress_struct& cinfo, u64 size)
{
	u64 blocks = 0;
	for (int c = 0; c < cinfo.num_components; ++c)
		blocks += (u64)cinfo.comp_info[c].width_in_blocks * cinfo.comp_info[c].height_in_blocks;
	return cinfo.arith_code || blocks <= size * 8;
}

// Decodes data into a new array of height rows of width x components bytes, or null. Only plain
// data lives in this frame across setjmp, so a jump back skips no destructor.
u8* decodeJpeg(const u8* data, u64 size, const c8* fileName, u32& width, u32& height, u32& components)
{
	jpeg_decompress_struct cinfo;
	JpegError error;
	u8* volatile output = 0;
	cinfo.err = jpeg_std_error(&error.Manager);
	error.Manager.error_exit = exitJpegError;
	error.Manager.output_message = outputJpegMessage;
	error.Manager.emit_message = emitJpegMessage;
	error.FileName = fileName;
	error.HeaderDone = false;
	if (setjmp(error.Jump))
	{
		jpeg_destroy_decompress(&cinfo);
		delete[] output;
		return 0;
	}
	jpeg_create_decompress(&cinfo);
	// Past the end of the block the codec is handed an end-of-image marker.
	jpeg_mem_src(&cinfo, data, (unsigned long)size);
	jpeg_read_header(&cinfo, TRUE);
	error.HeaderDone = true;
	const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
	cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
	cinfo.out_color_components = cmyk ? 4 : 3;
	cinfo.output_gamma = 2.2;
	cinfo.do_fancy_upsampling = FALSE;
	jpeg_calc_output_dimensions(&cinfo);
	if (!isImageSizeAllowed(cinfo.output_width, cinfo.output_height) ||
		(u64)cinfo.output_width * cinfo.output_height > size * MaxPixelsPerCompressedByte)
	{
		os::log("Invalid image dimensions", fileName, LOG_ERROR);
		jpeg_destroy_decompress(&cinfo);
		return 0;
	}
	if (!blocksFit(cinfo, size))
	{
		os::log("JPEG file is truncated", fileName, LOG_ERROR);
		jpeg_destroy_decompress(&cinfo);
		return 0;
	}
	// Arithmetic coding can describe a block in less than a bit, so its whole-image buffers (for
	// progressive files) are held to a budget instead.
	if (cinfo.arith_code)
		cinfo.mem->max_memory_to_use = (long)core::min_<u64>(size * 64 + (64u << 20), 1u << 30);
	jpeg_start_decompress(&cinfo);
	width = cinfo.output_width;
	height = cinfo.output_height;
	components = (u32)cinfo.output_components;
	const size_t rowBytes = (size_t)width * components;
	// The rows go into a buffer that grows as they are decoded, so rows the data does not hold
	// are never allocated.
	size_t capacity = core::min_<size_t>(height, core::max_<size_t>(16, (size_t)(size * 32 / rowBytes)));
	output = new u8[rowBytes * capacity];
	while (cinfo.output_scanline < cinfo.output_height)
	{
		const size_t needed = core::min_<size_t>(cinfo.output_scanline + 4, height);
		if (needed > capacity)
		{
			const size_t grown = core::min_<size_t>(height, core::max_<size_t>(needed, capacity * 2));
			u8* bigger = new u8[rowBytes * grown];
			std::memcpy(bigger, output, rowBytes * cinfo.output_scanline);
			delete[] output;
			output = bigger;
			capacity = grown;
		}
		JSAMPROW rows[4];
		for (u32 i = 0; i < 4; ++i)
			rows[i] = output + core::min_(cinfo.output_scanline + i, height - 1) * rowBytes;
		if (jpeg_read_scanlines(&cinfo, rows, 4) == 0)
		{
			os::log("JPEG file is truncated", fileName, LOG_ERROR);
			jpeg_destroy_decompress(&cinfo);
			delete[] output;
			return 0;
		}
	}
	jpeg_finish_decompress(&cinfo);
	jpeg_destroy_decompress(&cinfo);
	return output;
}

class CImageLoaderJPG : public IImageLoader
{
public:
	bool matchesExtension(const io::path& filename) const override
	{
		return core::hasExtension(filename, "jpg", "jpeg");
	}

	bool matchesContent(io::IReadFile* file) const override
	{
		u8 id[3];
		return file && file->seek(0) && file->read(id, 3) == 3 && id[0] == 0xFF && id[1] == 0xD8 && id[2] == 0xFF;
	}

	IImage* loadImage(io::IReadFile* file) const override
	{
		CImageFileData f;
		if (!f.load(file))
			return 0;
		u32 width = 0, height = 0, components = 0;
		u8* pixels = decodeJpeg(f.data(), f.size(), file->getFileName().c_str(), width, height, components);
		if (!pixels)
			return 0;
		const core::dimension2du size(width, height);
		if (components == 3)
			return new CImage(R8G8B8, size, pixels);

		// Inverted CMYK (as stored by the common encoders): each colour scaled by the black.
		CImage* image = new CImage(R8G8B8, size);
		u8* out = (u8*)image->lock();
		const u8* in = pixels;
		for (u64 i = 0, n = (u64)width * height; i < n; ++i, in += 4, out += 3)
		{
			const f32 k = in[3] / 255.f;
			out[0] = (u8)(k * in[0]);
			out[1] = (u8)(k * in[1]);
			out[2] = (u8)(k * in[2]);
		}
		delete[] pixels;
		return image;
	}
};

} // end anonymous namespace

IImageLoader* createImageLoaderJPG()
{
	return new CImageLoaderJPG();
}

} // end namespace video
} // end namespace qel
