// Image decoding against the peers on the same files: PNG and JPEG against libpng and
// libjpeg-turbo called directly (same output layout and settings), TGA and BMP against stb_image.
// The files are made once at start-up by the engine's writers from a 1024 x 768 picture.
#include "io/CMemoryFile.h"
#include "video/CImage.h"
#include "video/imageformats/qelImageFormats.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <png.h>
#include <stb/stb_image.h>
#include <vector>

using namespace qel;
using namespace qel::video;

namespace
{

// These sizes also fix the peers' row strides and the byte counts below, so the encoded files must
// have exactly these dimensions.
const u32 Width = 1024, Height = 768;

// Smooth gradients with a little texture, so that the codecs see photographic-like data.
CImage* makePicture(ColorFormat format)
{
	// The caller owns the returned image and must drop it. The seed is fixed, so each call with
	// the same format gives the same picture.
	CImage* image = new CImage(format, core::dimension2du(Width, Height));
	u32 noise = 12345;
	for (u32 y = 0; y < Height; ++y)
		for (u32 x = 0; x < Width; ++x)
		{
			noise = noise * 1103515245u + 12345u;
			// Takes four bits from the upper half of the state, because the low bits of such a
			// generator repeat after a few steps. The result, 0 to 15, is added equally to red,
			// green and blue.
			const u32 n = (noise >> 16) & 15;
			image->setPixel(x, y, SColor(255 - (y >> 3), (x >> 2) + n, (y >> 2) + n, ((x + y) >> 3) + n));
		}
	return image;
}

std::vector<u8> encode(IImageWriter* (*factory)(), ColorFormat format, const c8* name, u32 param = 0)
{
	IImageWriter* writer = factory();
	CImage* image = makePicture(format);
	// The writer works straight into this storage, so it is given its full size first: 1024 * 768
	// * 5 + 4096 = 3,936,256 bytes. The file position then tells how much was used, and the vector
	// is cut to that.
	std::vector<u8> out(Width * Height * 5 + 4096);
	io::IWriteFile* file = io::makeMemoryWriteFile(out.data(), (long)out.size(), name);
	writer->writeImage(file, image, param);
	out.resize((size_t)file->getPos());
	file->drop();
	image->drop();
	writer->drop();
	return out;
}

// The raw 24-bit TGA re-encoded as type 10: run packets for two or more equal pixels, raw packets
// of up to 128 pixels otherwise, each row on its own as common writers do.
std::vector<u8> rleTga(const std::vector<u8>& raw)
{
	const size_t header = 18 + raw[0];
	std::vector<u8> out(raw.begin(), raw.begin() + (std::ptrdiff_t)header);
	out[2] = 10;
	const u8* px = raw.data() + header;
	for (u32 y = 0; y < Height; ++y, px += Width * 3)
	{
		u32 x = 0;
		while (x < Width)
		{
			u32 run = 1;
			while (x + run < Width && run < 128 && !std::memcmp(px + x * 3, px + (x + run) * 3, 3))
				++run;
			if (run >= 2)
			{
				out.push_back((u8)(127 + run));
				out.insert(out.end(), px + x * 3, px + x * 3 + 3);
				x += run;
				continue;
			}
			u32 n = 1;
			while (x + n < Width && n < 128 && std::memcmp(px + (x + n) * 3, px + (x + n - 1) * 3, 3))
				++n;
			out.push_back((u8)(n - 1));
			out.insert(out.end(), px + x * 3, px + (x + n) * 3);
			x += n;
		}
	}
	// The footer that names the file as a TGA.
	out.insert(out.end(), raw.end() - 26, raw.end());
	return out;
}

struct Files
{
	std::vector<u8> png = encode(createImageWriterPNG, A8R8G8B8, "b.png");
	std::vector<u8> jpg = encode(createImageWriterJPG, R8G8B8, "b.jpg", 90);
	std::vector<u8> tga = encode(createImageWriterTGA, R8G8B8, "b.tga");
	std::vector<u8> tgaRle = rleTga(tga);
	std::vector<u8> bmp = encode(createImageWriterBMP, R8G8B8, "b.bmp");
};

// The first call encodes the whole set. The benchmarks call it before their timing loops, so
// encoding is not measured.
const Files& files()
{
	static Files f;
	return f;
}

// The loader is made once and reused; opening the memory file, decoding and freeing the image are
// timed in each pass.
void engineDecode(benchmark::State& state, IImageLoader* (*factory)(), const std::vector<u8>& bytes, const c8* name)
{
	IImageLoader* loader = factory();
	for (auto _ : state)
	{
		io::IReadFile* file = io::makeMemoryReadFile(bytes.data(), (long)bytes.size(), name);
		IImage* image = loader->loadImage(file);
		benchmark::DoNotOptimize(image->lock());
		image->drop();
		file->drop();
	}
	loader->drop();
	// Four bytes per pixel are counted even for three-channel pictures. The peers count the same
	// way, so rates for the same file can be compared directly.
	state.SetBytesProcessed((s64)state.iterations() * Width * Height * 4);
}

// --- PNG -----------------------------------------------------------------------------------------

struct PngSource
{
	const u8* data;
	size_t size, pos;
};

void readMemory(png_structp png, png_bytep out, png_size_t length)
{
	PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
	// Since pos does not pass size, the subtraction cannot wrap. png_error does not return, so a
	// short source never reaches the copy.
	if (src->size - src->pos < length)
		png_error(png, "Read Error");
	std::memcpy(out, src->data + src->pos, length);
	src->pos += length;
}

// libpng on its own: the same expansions, BGRA output into a new buffer, one call for all rows.
void peerPng(benchmark::State& state)
{
	const std::vector<u8>& bytes = files().png;
	std::vector<png_bytep> rows(Height);
	for (auto _ : state)
	{
		std::unique_ptr<u8[]> pixels(new u8[Width * Height * 4]);
		for (u32 y = 0; y < Height; ++y)
			rows[y] = pixels.get() + y * Width * 4;
		// Reading starts at 8, behind the PNG signature. This must agree with the
		// png_set_sig_bytes call below, which tells libpng that those bytes are already consumed.
		PngSource src = {bytes.data(), bytes.size(), 8};
		png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, 0, 0, 0);
		png_infop info = png_create_info_struct(png);
		if (setjmp(png_jmpbuf(png)))
			state.SkipWithError("libpng failed");
		png_set_read_fn(png, &src, readMemory);
		png_set_sig_bytes(png, 8);
		png_read_info(png, info);
		// 2.2 * 0.45455 is about 1, so the gamma setting leaves the sample values practically
		// unchanged. It and the BGR swap must come before png_read_update_info, which fixes the
		// output row layout.
		png_set_gamma(png, 2.2, 0.45455);
		png_set_bgr(png);
		png_read_update_info(png, info);
		png_read_image(png, rows.data());
		png_read_end(png, 0);
		png_destroy_read_struct(&png, &info, 0);
		benchmark::DoNotOptimize(pixels.get());
	}
	state.SetBytesProcessed((s64)state.iterations() * Width * Height * 4);
}

// --- JPEG ----------------------------------------------------------------------------------------

// libjpeg-turbo on its own with the engine's settings: RGB output into a new buffer, no fancy
// upsampling, up to four rows per call.
void peerJpeg(benchmark::State& state)
{
	const std::vector<u8>& bytes = files().jpg;
	for (auto _ : state)
	{
		std::unique_ptr<u8[]> pixels(new u8[Width * Height * 3]);
		jpeg_decompress_struct cinfo;
		jpeg_error_mgr err;
		// The error handler has to be in place before jpeg_create_decompress, which may already
		// report through it.
		cinfo.err = jpeg_std_error(&err);
		jpeg_create_decompress(&cinfo);
		jpeg_mem_src(&cinfo, bytes.data(), (unsigned long)bytes.size());
		jpeg_read_header(&cinfo, TRUE);
		// jpeg_read_header fills in default output settings and jpeg_start_decompress acts on
		// them, so changes belong between the two.
		cinfo.out_color_space = JCS_RGB;
		cinfo.do_fancy_upsampling = FALSE;
		jpeg_start_decompress(&cinfo);
		while (cinfo.output_scanline < cinfo.output_height)
		{
			JSAMPROW rows[4];
			// Row pointers past the picture are clamped to the last row: at scanline 766 they are
			// 766, 767, 767, 767. A call may deliver fewer than four rows, so the loop follows
			// output_scanline, which the library advances.
			for (u32 i = 0; i < 4; ++i)
				rows[i] = pixels.get() + std::min(cinfo.output_scanline + i, Height - 1) * Width * 3;
			jpeg_read_scanlines(&cinfo, rows, 4);
		}
		jpeg_finish_decompress(&cinfo);
		jpeg_destroy_decompress(&cinfo);
		benchmark::DoNotOptimize(pixels.get());
	}
	state.SetBytesProcessed((s64)state.iterations() * Width * Height * 4);
}

// --- stb_image -----------------------------------------------------------------------------------

void peerStb(benchmark::State& state, const std::vector<u8>& bytes)
{
	for (auto _ : state)
	{
		int w, h, n;
		// The final 0 keeps the file's own channel count. stb allocates the pixels, so each pass
		// includes allocating and freeing them.
		stbi_uc* pixels = stbi_load_from_memory(bytes.data(), (int)bytes.size(), &w, &h, &n, 0);
		benchmark::DoNotOptimize(pixels);
		stbi_image_free(pixels);
	}
	state.SetBytesProcessed((s64)state.iterations() * Width * Height * 4);
}

void enginePng(benchmark::State& s) { engineDecode(s, createImageLoaderPNG, files().png, "b.png"); }
void engineJpeg(benchmark::State& s) { engineDecode(s, createImageLoaderJPG, files().jpg, "b.jpg"); }
void engineTga(benchmark::State& s) { engineDecode(s, createImageLoaderTGA, files().tga, "b.tga"); }
void engineBmp(benchmark::State& s) { engineDecode(s, createImageLoaderBMP, files().bmp, "b.bmp"); }
void stbTga(benchmark::State& s) { peerStb(s, files().tga); }
void engineTgaRle(benchmark::State& s) { engineDecode(s, createImageLoaderTGA, files().tgaRle, "r.tga"); }
void stbTgaRle(benchmark::State& s) { peerStb(s, files().tgaRle); }
void stbBmp(benchmark::State& s) { peerStb(s, files().bmp); }

} // end anonymous namespace

BENCHMARK(enginePng)->Unit(benchmark::kMillisecond);
BENCHMARK(peerPng)->Unit(benchmark::kMillisecond);
BENCHMARK(engineJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(peerJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(engineTga)->Unit(benchmark::kMillisecond);
BENCHMARK(stbTga)->Unit(benchmark::kMillisecond);
BENCHMARK(engineTgaRle)->Unit(benchmark::kMillisecond);
BENCHMARK(stbTgaRle)->Unit(benchmark::kMillisecond);
BENCHMARK(engineBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(stbBmp)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
