// Readers of WAL textures (indices into a built-in palette) and WAL2 textures (with their own
// palette at the end of the file); only the full-size level is read.
#include "io/pathFunctions.h"
#include "video/CFormatConverter.h"
#include "video/imageformats/CImageFileData.h"
#include "video/imageformats/qelImageFormats.h"

namespace qel
{
namespace video
{

namespace
{

// Opaque except entry 255, which is transparent.
const u32 WalPalette[256] = {
	0xFF000000u, 0xFF0F0F0Fu, 0xFF1F1F1Fu, 0xFF2F2F2Fu, 0xFF3F3F3Fu, 0xFF4B4B4Bu, 0xFF5B5B5Bu, 0xFF6B6B6Bu, 0xFF7B7B7Bu, 0xFF8B8B8Bu, 0xFF9B9B9Bu, 0xFFABABABu, 0xFFBBBBBBu, 0xFFCBCBCBu, 0xFFDBDBDBu, 0xFFEBEBEBu,
	0xFF634B23u, 0xFF5B431Fu, 0xFF533F1Fu, 0xFF4F3B1Bu, 0xFF47371Bu, 0xFF3F2F17u, 0xFF3B2B17u, 0xFF332713u, 0xFF2F2313u, 0xFF2B1F13u, 0xFF271B0Fu, 0xFF23170Fu, 0xFF1B130Bu, 0xFF170F0Bu, 0xFF130F07u, 0xFF0F0B07u,
	0xFF5F5F6Fu, 0xFF5B5B67u, 0xFF5B535Fu, 0xFF574F5Bu, 0xFF534B53u, 0xFF4F474Bu, 0xFF473F43u, 0xFF3F3B3Bu, 0xFF3B3737u, 0xFF332F2Fu, 0xFF2F2B2Bu, 0xFF272727u, 0xFF232323u, 0xFF1B1B1Bu, 0xFF171717u, 0xFF131313u,
	0xFF8F7753u, 0xFF7B6343u, 0xFF735B3Bu, 0xFF674F2Fu, 0xFFCF974Bu, 0xFFA77B3Bu, 0xFF8B672Fu, 0xFF6F5327u, 0xFFEB9F27u, 0xFFCB8B23u, 0xFFAF771Fu, 0xFF93631Bu, 0xFF774F17u, 0xFF5B3B0Fu, 0xFF3F270Bu, 0xFF231707u,
	0xFFA73B2Bu, 0xFF9F2F23u, 0xFF972B1Bu, 0xFF8B2713u, 0xFF7F1F0Fu, 0xFF73170Bu, 0xFF671707u, 0xFF571300u, 0xFF4B0F00u, 0xFF430F00u, 0xFF3B0F00u, 0xFF330B00u, 0xFF2B0B00u, 0xFF230B00u, 0xFF1B0700u, 0xFF130700u,
	0xFF7B5F4Bu, 0xFF735743u, 0xFF6B533Fu, 0xFF674F3Bu, 0xFF5F4737u, 0xFF574333u, 0xFF533F2Fu, 0xFF4B372Bu, 0xFF433327u, 0xFF3F2F23u, 0xFF37271Bu, 0xFF2F2317u, 0xFF271B13u, 0xFF1F170Fu, 0xFF170F0Bu, 0xFF0F0B07u,
	0xFF6F3B17u, 0xFF5F3717u, 0xFF532F17u, 0xFF432B17u, 0xFF372313u, 0xFF271B0Fu, 0xFF1B130Bu, 0xFF0F0B07u, 0xFFB35B4Fu, 0xFFBF7B6Fu, 0xFFCB9B93u, 0xFFD7BBB7u, 0xFFCBD7DFu, 0xFFB3C7D3u, 0xFF9FB7C3u, 0xFF87A7B7u,
	0xFF7397A7u, 0xFF5B879Bu, 0xFF47778Bu, 0xFF2F677Fu, 0xFF17536Fu, 0xFF134B67u, 0xFF0F435Bu, 0xFF0B3F53u, 0xFF07374Bu, 0xFF072F3Fu, 0xFF072733u, 0xFF001F2Bu, 0xFF00171Fu, 0xFF000F13u, 0xFF00070Bu, 0xFF000000u,
	0xFF8B5757u, 0xFF834F4Fu, 0xFF7B4747u, 0xFF734343u, 0xFF6B3B3Bu, 0xFF633333u, 0xFF5B2F2Fu, 0xFF572B2Bu, 0xFF4B2323u, 0xFF3F1F1Fu, 0xFF331B1Bu, 0xFF2B1313u, 0xFF1F0F0Fu, 0xFF130B0Bu, 0xFF0B0707u, 0xFF000000u,
	0xFF979F7Bu, 0xFF8F9773u, 0xFF878B6Bu, 0xFF7F8363u, 0xFF777B5Fu, 0xFF737357u, 0xFF6B6B4Fu, 0xFF636347u, 0xFF5B5B43u, 0xFF4F4F3Bu, 0xFF434333u, 0xFF37372Bu, 0xFF2F2F23u, 0xFF23231Bu, 0xFF171713u, 0xFF0F0F0Bu,
	0xFF9F4B3Fu, 0xFF934337u, 0xFF8B3B2Fu, 0xFF7F3727u, 0xFF772F23u, 0xFF6B2B1Bu, 0xFF632317u, 0xFF571F13u, 0xFF4F1B0Fu, 0xFF43170Bu, 0xFF37130Bu, 0xFF2B0F07u, 0xFF1F0B07u, 0xFF170700u, 0xFF0B0000u, 0xFF000000u,
	0xFF777BCFu, 0xFF6F73C3u, 0xFF676BB7u, 0xFF6363A7u, 0xFF5B5B9Bu, 0xFF53578Fu, 0xFF4B4F7Fu, 0xFF474773u, 0xFF3F3F67u, 0xFF373757u, 0xFF2F2F4Bu, 0xFF27273Fu, 0xFF231F2Fu, 0xFF1B1723u, 0xFF130F17u, 0xFF0B0707u,
	0xFF9BAB7Bu, 0xFF8F9F6Fu, 0xFF879763u, 0xFF7B8B57u, 0xFF73834Bu, 0xFF677743u, 0xFF5F6F3Bu, 0xFF576733u, 0xFF4B5B27u, 0xFF3F4F1Bu, 0xFF374313u, 0xFF2F3B0Bu, 0xFF232F07u, 0xFF1B2300u, 0xFF131700u, 0xFF0B0F00u,
	0xFF00FF00u, 0xFF23E70Fu, 0xFF3FD31Bu, 0xFF53BB27u, 0xFF5FA72Fu, 0xFF5F8F33u, 0xFF5F7B33u, 0xFFFFFFFFu, 0xFFFFFFD3u, 0xFFFFFFA7u, 0xFFFFFF7Fu, 0xFFFFFF53u, 0xFFFFFF27u, 0xFFFFEB1Fu, 0xFFFFD717u, 0xFFFFBF0Fu,
	0xFFFFAB07u, 0xFFFF9300u, 0xFFEF7F00u, 0xFFE36B00u, 0xFFD35700u, 0xFFC74700u, 0xFFB73B00u, 0xFFAB2B00u, 0xFF9B1F00u, 0xFF8F1700u, 0xFF7F0F00u, 0xFF730700u, 0xFF5F0000u, 0xFF470000u, 0xFF2F0000u, 0xFF1B0000u,
	0xFFEF0000u, 0xFF3737FFu, 0xFFFF0000u, 0xFF0000FFu, 0xFF2B2B23u, 0xFF1B1B17u, 0xFF13130Fu, 0xFFEB977Fu, 0xFFC37353u, 0xFF9F5733u, 0xFF7B3F1Bu, 0xFFEBD3C7u, 0xFFC7AB9Bu, 0xFFA78B77u, 0xFF876B57u, 0x009F5B53u,
};

// The full-size level's width x height indices at offset, or null with a log line.
const u8* levelIndices(const CImageFileData& f, io::IReadFile* file, u32 width, u32 height, u32 offset)
{
	// Checked before the data range, so a size that is not allowed is logged as such and not as a
	// truncated file.
	if (!isImageSizeAllowed(width, height))
	{
		logInvalidImageSize(file);
		return 0;
	}
	// The product is formed in 64 bits, since width and height are full 32-bit values from the
	// file. A 64 x 64 level at offset 100 needs a file of at least 4196 bytes.
	if (!f.has(offset, (u64)width * height))
	{
		logTruncatedImage(file);
		return 0;
	}
	// No copy is made: the pointer leads into the data held by f, so both loaders keep f alive
	// until the conversion is done.
	return f.data() + offset;
}

// Handles textures whose header has the width at byte 32, the height at 36 and the offset of the
// full-size level at 40. Colours come from the shared WalPalette, so nothing but header and
// indices is taken from the file.
class CImageLoaderWAL : public IImageLoader
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "wal"); }

	// Answers false without touching the file, so this loader can be chosen by extension only.
	bool matchesContent(io::IReadFile* file) const override { return false; }

	IImage* loadImage(io::IReadFile* file) const override
	{
		CImageFileData f;
		// The header fields are read at fixed offsets, so 100 bytes must be present first.
		if (!f.load(file) || !f.has(0, 100))
			return 0;
		const u32 width = f.le32(32), height = f.le32(36);
		const u8* indices = levelIndices(f, file, width, height, f.le32(40));
		if (!indices)
			return 0;
		// An alpha channel is needed because palette entry 255 has alpha 0; a 24-bit image would
		// lose its transparency.
		CImage* image = new CImage(A8R8G8B8, core::dimension2du(width, height));
		CFormatConverter::expand8BitTo32Bit(indices, (u32*)image->lock(), (s32)width, (s32)height, WalPalette);
		return image;
	}
};

// Works like the WAL loader but finds width, height and level offset at bytes 16, 20 and 24, and
// builds its palette from the end of the file. The pixel format depends on the file name: 32 bits
// with a see-through entry, or plain 24 bits.
class CImageLoaderWAL2 : public IImageLoader
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "wal2"); }

	// As with WAL, the content is never recognised, leaving the extension to decide.
	bool matchesContent(io::IReadFile* file) const override { return false; }

	IImage* loadImage(io::IReadFile* file) const override
	{
		CImageFileData f;
		// The palette is located by counting back 770 bytes from the end; in a smaller file that
		// position would lie before the start of the data.
		if (!f.load(file) || !f.has(0, 40) || f.size() < 770)
			return 0;
		const u32 width = f.le32(16), height = f.le32(20);
		const u8* indices = levelIndices(f, file, width, height, f.le32(24));
		if (!indices)
			return 0;
		u32 palette[256];
		// The 256 entries of three bytes take 768 bytes, and the last two bytes of the file are
		// not read. In a file of 10000 bytes the palette covers bytes 9230 to 9997.
		const u8* p = f.data() + f.size() - 770;
		// Entries are stored red, green, blue and made opaque: bytes 0x10 0x20 0x30 give
		// 0xFF102030.
		for (u32 i = 0; i < 256; ++i, p += 3)
			palette[i] = 0xFF000000u | (u32)p[0] << 16 | (u32)p[1] << 8 | p[2];
		// A '{' in the name marks textures whose last palette entry is see-through.
		const s32 w = (s32)width, h = (s32)height;
		// findFirst gives a position, so 0 counts as a match too and a name that begins with the
		// brace is included.
		if (file->getFileName().findFirst('{') >= 0)
		{
			// Clears only the alpha byte and keeps the colour, so 0xFF0000FF becomes 0x000000FF.
			// It has to happen before the conversion, which copies palette entries into the
			// pixels.
			palette[255] &= 0x00FFFFFFu;
			CImage* image = new CImage(A8R8G8B8, core::dimension2du(width, height));
			CFormatConverter::expand8BitTo32Bit(indices, (u32*)image->lock(), w, h, palette);
			return image;
		}
		// Every palette entry is opaque here, so dropping the alpha byte loses nothing and saves a
		// quarter of the memory.
		CImage* image = new CImage(R8G8B8, core::dimension2du(width, height));
		CFormatConverter::expand8BitTo24Bit(indices, (u8*)image->lock(), w, h, palette);
		return image;
	}
};

} // end anonymous namespace

// The loader class is local to the anonymous namespace, so other code obtains it through this
// function and sees just the IImageLoader interface.
IImageLoader* createImageLoaderWAL()
{
	return new CImageLoaderWAL();
}

// A separate loader object, because the two formats differ in extension, header offsets and
// palette source.
IImageLoader* createImageLoaderWAL2()
{
	return new CImageLoaderWAL2();
}

} // end namespace video
} // end namespace qel
