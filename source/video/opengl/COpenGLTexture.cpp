// Texture creation and upload, mip maps, locking through the engine-side copy, and the
// frame-buffer-object render targets with their depth buffers.
#include "video/opengl/COpenGLTexture.h"
#include "video/opengl/COpenGLDriver.h"
#include "video/CImage.h"
#include "os/qelLog.h"

#include <cstring>
#include <vector>

namespace qel
{
namespace video
{

// Rows are exchanged in pairs from the outside inwards through a one-row buffer, so the flip
// happens in place. With an odd height the middle row stays where it is: for 5 rows, 0 and 4
// change places, then 1 and 3, and row 2 is untouched. A height of 0 or 1 changes nothing. Pitch
// is in bytes and must be the full distance between rows, padding included.
void COpenGLTexture::flipRows(u8* pixels, u32 pitch, u32 height)
{
	std::vector<u8> row(pitch);
	for (u32 y = 0; y < height / 2; ++y)
	{
		u8* top = pixels + (size_t)y * pitch;
		u8* bottom = pixels + (size_t)(height - 1 - y) * pitch;
		std::memcpy(row.data(), top, pitch);
		std::memcpy(top, bottom, pitch);
		std::memcpy(bottom, row.data(), pitch);
	}
}

// ==== plain textures ====

COpenGLTexture::COpenGLTexture(IImage* image, const io::path& name, void* mipmapData, COpenGLDriver* driver)
	: ITexture(name), ColorFormat_(A8R8G8B8), Driver(driver), Image(0), MipImage(0), TextureName(0),
	  InternalFormat(GL_RGBA), PixelFormat(GL_BGRA), PixelType(GL_UNSIGNED_BYTE), MipLevelStored(0),
	  HasMipMaps(driver->getTextureCreationFlag(TextureCreationFlag::CreateMipMaps)), MipmapLegacyMode(true),
	  IsRenderTarget(false), AutomaticMipmapUpdate(false), ReadOnlyLock(false), KeepImage(true), Valid(false)
{
	setDebugName("COpenGLTexture");
	// Both early returns leave TextureName at 0 and Valid at false. The destructor then has
	// nothing to release, and lock() answers with null.
	if (!image)
	{
		os::log("No image for OpenGL texture.", LOG_ERROR);
		return;
	}
	const core::dimension2d<u32> source = image->getDimension();
	if (!source.Width || !source.Height)
	{
		os::log("Invalid size of image for OpenGL Texture.", LOG_ERROR);
		return;
	}
	ImageSize = source;
	const u32 maximum = driver->MaxTextureSize;
	if (ImageSize.Width > maximum || ImageSize.Height > maximum)
	{
		os::log("Texture larger than the maximal texture size, scaled down.", name, LOG_WARNING);
		// Keep the aspect ratio; neither side drops below one texel.
		const f64 ratio = (f64)ImageSize.Width / (f64)ImageSize.Height;
		// The longer side becomes the maximum and the other follows from the ratio. With a maximum
		// of 2048, 4096x1024 has ratio 4 and becomes 2048x512, while 1000x4000 has ratio 0.25 and
		// becomes 512x2048. An 8192x1 image would get height 0 by truncation, which the clamp
		// below lifts to 1. If the width is too large but the ratio is below 1, the height is
		// larger still, so the else branch fits that case too.
		if (ImageSize.Width > maximum && ratio >= 1.0)
		{
			ImageSize.Width = maximum;
			ImageSize.Height = (u32)(maximum / ratio);
		}
		else
		{
			ImageSize.Height = maximum;
			ImageSize.Width = (u32)(maximum * ratio);
		}
		ImageSize.Width = core::clamp<u32>(ImageSize.Width, 1, maximum);
		ImageSize.Height = core::clamp<u32>(ImageSize.Height, 1, maximum);
	}
	// ImageSize keeps the size after the limit was applied; TextureSize is what OpenGL really
	// allocates and may differ when the driver lacks the non-power-of-two feature.
	TextureSize = ImageSize;
	if (!driver->queryFeature(DriverFeature::TextureNonPowerOf2))
		TextureSize = ImageSize.getOptimalSize(true, false, true);
	ColorFormat_ = chooseColorFormat(image->getColorFormat());

	// The name must exist before uploadTexture(), which binds this texture through the driver.
	glGenTextures(1, &TextureName);
	Image = new CImage(ColorFormat_, TextureSize);
	// The comparison is with the source size, not ImageSize, so an image reduced to the maximum
	// and one adjusted to an optimal size both take the scaling copy.
	if (TextureSize == source)
		image->copyTo(Image);
	else
		image->copyToScaling(Image);
	uploadTexture(true, mipmapData);
	// uploadTexture() resets TextureName to 0 when the base level cannot be created, so the name
	// doubles as the success flag here.
	Valid = TextureName != 0;
}

// Used by the render target classes. It creates no OpenGL object and no engine-side image; the
// derived constructors fill in sizes, formats, IsRenderTarget and Valid.
COpenGLTexture::COpenGLTexture(const io::path& name, COpenGLDriver* driver)
	: ITexture(name), ColorFormat_(A8R8G8B8), Driver(driver), Image(0), MipImage(0), TextureName(0),
	  InternalFormat(GL_RGBA), PixelFormat(GL_BGRA), PixelType(GL_UNSIGNED_BYTE), MipLevelStored(0), HasMipMaps(false),
	  MipmapLegacyMode(true), IsRenderTarget(false), AutomaticMipmapUpdate(false), ReadOnlyLock(false),
	  KeepImage(true), Valid(false)
{
}

COpenGLTexture::~COpenGLTexture()
{
	if (TextureName)
		glDeleteTextures(1, &TextureName);
	if (Image)
		Image->drop();
	if (MipImage)
		MipImage->drop();
}

// The colour depth is chosen first and alpha is removed from that result afterwards. For example,
// R8G8B8 with OptimizedForSpeed gives A1R5G5B5, and NoAlphaChannel then turns it into R5G6B5.
// Formats outside the four cases, floating-point ones included, are stored as A8R8G8B8 before the
// alpha step.
ColorFormat COpenGLTexture::chooseColorFormat(ColorFormat format) const
{
	ColorFormat result = A8R8G8B8;
	switch (format)
	{
	case A1R5G5B5:
	case R5G6B5:
		result = Driver->getTextureCreationFlag(TextureCreationFlag::Always32Bit) ? A8R8G8B8 : A1R5G5B5;
		break;
	case R8G8B8:
	case A8R8G8B8:
		result = Driver->getTextureCreationFlag(TextureCreationFlag::Always16Bit)
				|| Driver->getTextureCreationFlag(TextureCreationFlag::OptimizedForSpeed)
			? A1R5G5B5
			: A8R8G8B8;
		break;
	default:
		break;
	}
	if (Driver->getTextureCreationFlag(TextureCreationFlag::NoAlphaChannel))
		result = result == A1R5G5B5 ? R5G6B5 : result == A8R8G8B8 ? R8G8B8 : result;
	return result;
}

// Returns the internal format and writes the matching transfer format, component type and filter
// to the references. Each path sets all of them, the unsupported one included, so callers may pass
// uninitialised variables.
GLint COpenGLTexture::formatToGL(ColorFormat format, bool srgb, u16 version, GLint& filtering, GLenum& pixelFormat,
	GLenum& type)
{
	filtering = GL_LINEAR;
	GLint internal = GL_RGBA;
	switch (format)
	{
	case A1R5G5B5:
		pixelFormat = GL_BGRA;
		type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
		break;
	case R5G6B5:
		internal = GL_RGB;
		pixelFormat = GL_RGB;
		type = GL_UNSIGNED_SHORT_5_6_5;
		break;
	case R8G8B8:
		internal = GL_RGB;
		pixelFormat = GL_RGB;
		type = GL_UNSIGNED_BYTE;
		break;
	case A8R8G8B8:
		pixelFormat = GL_BGRA;
		type = version > 101 ? GL_UNSIGNED_INT_8_8_8_8_REV : GL_UNSIGNED_BYTE;
		break;
	case R16F:
	case G16R16F:
	case A16B16G16R16F:
	case R32F:
	case G32R32F:
	case A32B32G32R32F:
	{
		// Both tables are indexed by the distance from R16F, so the six floating-point formats
		// must stay consecutive in the enumeration and in this order.
		static const GLint internals[] = {GL_R16F, GL_RG16F, GL_RGBA16F_ARB, GL_R32F, GL_RG32F, GL_RGBA32F_ARB};
		static const GLenum formats[] = {GL_RED, GL_RG, GL_RGBA, GL_RED, GL_RG, GL_RGBA};
		internal = internals[format - R16F];
		pixelFormat = formats[format - R16F];
		type = GL_FLOAT;
		filtering = GL_NEAREST;
		return internal;
	}
	default:
		os::log("Unsupported texture format", LOG_ERROR);
		internal = GL_RGBA8;
		pixelFormat = GL_RGBA;
		type = GL_UNSIGNED_BYTE;
		break;
	}
	// Only the generic RGB and RGBA formats have an sRGB counterpart here. The floating-point
	// formats have already returned, and the GL_RGBA8 fallback passes through unchanged.
	if (srgb)
		internal = internal == GL_RGBA ? GL_SRGB_ALPHA_EXT : internal == GL_RGB ? GL_SRGB_EXT : internal;
	return internal;
}

// Level 0 is read from Image, any other level from MipImage. A new texture gets its storage
// defined; otherwise the pixels are written into storage that must already exist with the same
// size.
void COpenGLTexture::uploadTexture(bool newTexture, void* mipmapData, u32 level)
{
	IImage* image = level ? MipImage : Image;
	if (!image)
	{
		os::log("No image for OpenGL texture to upload", LOG_ERROR);
		return;
	}
	GLint filtering;
	GLenum pixelFormat, pixelType;
	const GLint internal = formatToGL(image->getColorFormat(), Driver->handlesSRGB(), Driver->Version, filtering,
		pixelFormat, pixelType);
	// An update keeps the internal format the storage was created with, while the transfer format
	// and type follow the current image. They can differ: locking a floating-point render target
	// puts an A8R8G8B8 image in its place.
	if (!newTexture)
		InternalFormat = InternalFormat ? InternalFormat : internal;
	else
		InternalFormat = internal;
	PixelFormat = pixelFormat;
	PixelType = pixelType;

	Driver->setActiveTexture(0, this);
	if (Driver->testGLError("texture binding"))
		os::log("Could not bind Texture", LOG_ERROR);

	if (newTexture && !level)
	{
		// Supplied mip map data rules out automatic generation, which would replace those levels.
		if (HasMipMaps && !mipmapData && Driver->queryFeature(DriverFeature::MipMapAutoUpdate))
		{
			if (Driver->getTextureCreationFlag(TextureCreationFlag::OptimizedForSpeed))
				glHint(GL_GENERATE_MIPMAP_HINT, GL_FASTEST);
			else if (Driver->getTextureCreationFlag(TextureCreationFlag::OptimizedForQuality))
				glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
			else
				glHint(GL_GENERATE_MIPMAP_HINT, GL_DONT_CARE);
			AutomaticMipmapUpdate = true;
			// With frame buffer objects the levels are generated by an explicit call after each
			// upload. The legacy texture parameter instead makes OpenGL rebuild them whenever the
			// base level is written, so it has to be set before the upload below.
			if (Driver->queryFeature(DriverFeature::FramebufferObject) && Driver->hasFramebuffers())
				MipmapLegacyMode = false;
			else
			{
				glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
				MipmapLegacyMode = true;
			}
		}
		else
		{
			// Cleared before the call because regenerateMipMaps() returns at once while automatic
			// updates are on. The call also relies on the format members assigned above.
			AutomaticMipmapUpdate = false;
			regenerateMipMaps(mipmapData);
		}
		// OpenGL's default minification filter expects mip maps, and a texture without them would
		// count as incomplete, so a plain filter is set in that case.
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
			HasMipMaps ? (filtering == GL_LINEAR ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST) : filtering);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtering);
	}

	const core::dimension2d<u32>& size = image->getDimension();
	const void* source = image->lock();
	if (newTexture)
		glTexImage2D(GL_TEXTURE_2D, (GLint)level, InternalFormat, (GLsizei)size.Width, (GLsizei)size.Height, 0,
			PixelFormat, PixelType, source);
	else
		glTexSubImage2D(GL_TEXTURE_2D, (GLint)level, 0, 0, (GLsizei)size.Width, (GLsizei)size.Height, PixelFormat,
			PixelType, source);
	image->unlock();
	if (Driver->testGLError("texture upload"))
	{
		os::log("Could not glTexImage2D", getName().getPath(), LOG_ERROR);
		// Only a failed creation gives up the texture name. After a failed update the texture
		// object remains in place.
		if (newTexture && !level)
		{
			glDeleteTextures(1, &TextureName);
			TextureName = 0;
		}
		return;
	}

	// Runs after updates too, so the smaller levels follow a changed base level. A level written
	// by hand is not overwritten, since lock() switched automatic updates off for it.
	if (!MipmapLegacyMode && AutomaticMipmapUpdate)
	{
		glEnable(GL_TEXTURE_2D);
		Driver->extGenerateMipmap(GL_TEXTURE_2D);
	}
}

// Supplied data must hold the levels from 1 downwards, without gaps and in the colour format of
// Image. Without it, each level is scaled directly from the full image rather than from the level
// before, so scaling errors do not add up.
void COpenGLTexture::regenerateMipMaps(void* mipmapData)
{
	if (AutomaticMipmapUpdate || !HasMipMaps || !Image)
		return;
	if (Image->getDimension().Width == 1 && Image->getDimension().Height == 1)
		return;

	u32 width = Image->getDimension().Width;
	u32 height = Image->getDimension().Height;
	const u32 bytes = Image->getBytesPerPixel();
	const u8* supplied = static_cast<const u8*>(mipmapData);
	std::vector<u8> scratch;
	Driver->setActiveTexture(0, this);
	// A side that has reached 1 stays there while the other goes on halving. An 8x2 image gives
	// 4x1, 2x1 and 1x1; at 4 bytes per pixel, supplied data advances by 16, 8 and 4 bytes.
	for (GLint level = 1; width > 1 || height > 1; ++level)
	{
		width = width > 1 ? width >> 1 : 1;
		height = height > 1 ? height >> 1 : 1;
		const size_t levelSize = (size_t)width * height * bytes;
		const void* data;
		if (supplied)
		{
			data = supplied;
			supplied += levelSize;
		}
		else
		{
			scratch.resize(levelSize);
			Image->copyToScalingEx(scratch.data(), width, height, Image->getColorFormat(), width * bytes);
			data = scratch.data();
		}
		glTexImage2D(GL_TEXTURE_2D, level, InternalFormat, (GLsizei)width, (GLsizei)height, 0, PixelFormat,
			PixelType, data);
	}
	Driver->testGLError("mip map levels");
}

// Returns a pointer into an engine-side image, not into OpenGL memory. Changes reach the texture
// only in unlock(), which relies on the level and the read-only flag stored here.
void* COpenGLTexture::lock(TextureLockMode mode, u32 mipmapLevel)
{
	if (!TextureName && !IsRenderTarget)
		return 0;
	if (mode == TextureLockMode::ReadOnly)
		ReadOnlyLock = true;
	if (mipmapLevel && mode != TextureLockMode::ReadOnly && AutomaticMipmapUpdate)
	{
		// levels written by hand would be overwritten by automatic generation
		AutomaticMipmapUpdate = false;
		if (MipmapLegacyMode)
		{
			Driver->setActiveTexture(0, this);
			glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
		}
	}
	MipLevelStored = mipmapLevel;
	// A reference to the member pointer, so that an image created below is stored in Image or
	// MipImage itself.
	IImage*& image = mipmapLevel ? MipImage : Image;
	// Level 0 of a plain texture is served from the existing Image without asking OpenGL. Render
	// targets are drawn to by OpenGL, so their copy may be stale, and MipImage is dropped by each
	// unlock().
	if (!image || IsRenderTarget)
	{
		// the read-back fills the whole texture object
		core::dimension2d<u32> size = TextureSize;
		if (mipmapLevel)
		{
			size = TextureSize;
			// Halves once per level with a floor of 1: 256x64 at level 3 gives 32x8. After 32
			// halvings any 32-bit size has reached 1, so larger level numbers need no further
			// steps.
			for (u32 i = 0; i < mipmapLevel && i < 32; ++i)
				size.set(size.Width > 1 ? size.Width >> 1 : 1, size.Height > 1 ? size.Height >> 1 : 1);
			ColorFormat_ = A8R8G8B8;
		}
		if (!image || image->getDimension() != size || image->getColorFormat() != A8R8G8B8)
		{
			if (image)
				image->drop();
			image = new CImage(A8R8G8B8, size);
		}
		// A write-only lock skips the read-back, so the caller cannot rely on finding the
		// texture's current content.
		if (mode != TextureLockMode::WriteOnly)
		{
			// The texture is bound directly, without telling the driver, so the previous binding
			// has to be put back for the driver's own record to stay true.
			GLint previous = 0;
			glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
			glBindTexture(GL_TEXTURE_2D, TextureName);
			u8* pixels = static_cast<u8*>(image->lock());
			// OpenGL delivers the base level bottom-up while the engine-side copy is top-down. The
			// extension turns the rows during the read; otherwise flipRows() does it afterwards.
			// Mip levels are handed out as read.
			const bool invert = !mipmapLevel && Driver->hasExtension(COpenGLExtensionHandler::MESA_pack_invert);
			if (invert)
				glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
			glGetTexImage(GL_TEXTURE_2D, (GLint)mipmapLevel, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
			if (invert)
				glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
			else if (!mipmapLevel)
				flipRows(pixels, image->getPitch(), image->getDimension().Height);
			image->unlock();
			glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
			Driver->testGLError("texture read back");
		}
	}
	return image ? image->lock() : 0;
}

void COpenGLTexture::unlock()
{
	IImage* image = MipLevelStored ? MipImage : Image;
	if (!image)
		return;
	image->unlock();
	if (!ReadOnlyLock)
	{
		if (IsRenderTarget && !MipLevelStored)
		{
			// A render target keeps its rows bottom-up in OpenGL.
			u8* pixels = static_cast<u8*>(image->lock());
			// Flipped for the upload and flipped back afterwards, so the engine-side copy stays
			// top-down. The image is unlocked in between because uploadTexture() locks it itself.
			flipRows(pixels, image->getPitch(), image->getDimension().Height);
			image->unlock();
			uploadTexture(false, 0, 0);
			pixels = static_cast<u8*>(image->lock());
			flipRows(pixels, image->getPitch(), image->getDimension().Height);
			image->unlock();
		}
		else
			uploadTexture(false, 0, MipLevelStored);
	}
	ReadOnlyLock = false;
	// The mip level copy lives for one lock only; the next lock of a level reads it back afresh.
	if (MipImage)
		MipImage->drop();
	MipImage = 0;
	MipLevelStored = 0;
	// Undoes the change of ColorFormat_ that lock() makes for mip levels.
	if (Image)
		ColorFormat_ = Image->getColorFormat();
}

// Describes the level 0 copy. A render target has no such copy until its first level 0 lock, and
// the pitch is 0 until then.
u32 COpenGLTexture::getPitch() const
{
	return Image ? Image->getPitch() : 0;
}

void COpenGLTexture::unbindRenderTarget()
{
	// Plain render targets take the frame buffer's content.
	Driver->setActiveTexture(0, this);
	// Copies from the lower left corner of the current read buffer into storage that must already
	// exist, so it has to run while the rendered picture is still there.
	glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, (GLsizei)TextureSize.Width, (GLsizei)TextureSize.Height);
	Driver->testGLError("copy from frame buffer");
}

// ==== frame-buffer-object render targets ====

COpenGLFBOTexture::COpenGLFBOTexture(const core::dimension2d<u32>& size, const io::path& name, COpenGLDriver* driver,
	ColorFormat format)
	: COpenGLTexture(name, driver), DepthTexture(0), ColorFrameBuffer(0)
{
	setDebugName("COpenGLFBOTexture");
	ImageSize = size;
	TextureSize = size;
	if (!driver->queryFeature(DriverFeature::TextureNonPowerOf2))
		TextureSize = size.getOptimalSize(true, false, true);
	// Unknown stands for the default format, A8R8G8B8.
	ColorFormat_ = format == Unknown ? A8R8G8B8 : format;
	GLint filtering;
	InternalFormat = formatToGL(ColorFormat_, false, driver->Version, filtering, PixelFormat, PixelType);
	HasMipMaps = false;
	IsRenderTarget = true;

	driver->extGenFramebuffers(1, &ColorFrameBuffer);
	bindRenderTarget();
	glGenTextures(1, &TextureName);
	driver->setActiveTexture(0, this);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtering);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtering);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	// The null pointer allocates storage without content. This has to come before the texture is
	// attached, as an attachment without storage leaves the frame buffer incomplete.
	glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat, (GLsizei)TextureSize.Width, (GLsizei)TextureSize.Height, 0,
		PixelFormat, PixelType, 0);
	driver->extFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, TextureName, 0);
	unbindRenderTarget();
	Valid = !driver->testGLError("render target creation") && ColorFrameBuffer && TextureName;
}

// Only the depth texture recorded by attach() and the frame buffer are handled here; the base
// destructor deletes the colour texture afterwards.
COpenGLFBOTexture::~COpenGLFBOTexture()
{
	if (DepthTexture)
		Driver->releaseDepthTexture(DepthTexture);
	if (ColorFrameBuffer)
		Driver->extDeleteFramebuffers(1, &ColorFrameBuffer);
}

void COpenGLFBOTexture::bindRenderTarget()
{
	if (ColorFrameBuffer)
		Driver->extBindFramebuffer(GL_FRAMEBUFFER, ColorFrameBuffer);
	// The draw buffer is part of the bound frame buffer's state, so it is selected after the
	// binding.
	glDrawBuffer(GL_COLOR_ATTACHMENT0);
}

// Replaces the copying version of the base class: drawing went straight into the texture, so
// returning to the window's frame buffer is enough.
void COpenGLFBOTexture::unbindRenderTarget()
{
	Driver->extBindFramebuffer(GL_FRAMEBUFFER, 0);
}

COpenGLFBODepthTexture::COpenGLFBODepthTexture(const core::dimension2d<u32>& size, const io::path& name,
	COpenGLDriver* driver, bool useStencil)
	: COpenGLTexture(name, driver), DepthRenderBuffer(0), StencilRenderBuffer(0), UseStencil(useStencil)
{
	// TextureName stays 0 in this class. The OpenGL objects are kept in DepthRenderBuffer and
	// StencilRenderBuffer, which the base destructor does not know about.
	setDebugName("COpenGLFBODepthTexture");
	ImageSize = size;
	TextureSize = size;
	InternalFormat = GL_RGBA;
	PixelFormat = GL_RGBA;
	PixelType = GL_UNSIGNED_BYTE;
	HasMipMaps = false;
	IsRenderTarget = true;
	const GLsizei w = (GLsizei)size.Width, h = (GLsizei)size.Height;

	// With stencil, the two members hold texture names despite being called render buffers;
	// without it, DepthRenderBuffer is a real render buffer. The destructor and attach() branch on
	// the same flag, because the two kinds need different calls.
	if (useStencil)
	{
		auto makeTexture = [&](GLuint& texture, GLint internal, GLenum format, GLenum type) {
			glGenTextures(1, &texture);
			glBindTexture(GL_TEXTURE_2D, texture);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
			glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, 0);
		};
		if (driver->hasExtension(COpenGLExtensionHandler::EXT_packed_depth_stencil))
		{
			makeTexture(DepthRenderBuffer, GL_DEPTH24_STENCIL8_EXT, GL_DEPTH_STENCIL_EXT, GL_UNSIGNED_INT_24_8_EXT);
			// One packed texture serves both purposes. attach() binds it to both attachment
			// points, and the destructor compares the names to delete it once.
			StencilRenderBuffer = DepthRenderBuffer;
		}
		else
		{
			makeTexture(DepthRenderBuffer, driver->getDepthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
				GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE);
			makeTexture(StencilRenderBuffer, GL_STENCIL_INDEX8, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE);
		}
		// makeTexture() binds textures behind the driver's back, so the driver is asked to restore
		// its stage 0 binding.
		driver->restoreStageBinding(0);
	}
	else
	{
		driver->extGenRenderbuffers(1, &DepthRenderBuffer);
		driver->extBindRenderbuffer(GL_RENDERBUFFER, DepthRenderBuffer);
		const u32 bits = driver->getDepthBits();
		// Depths of 16, 24 and 32 bits ask for that exact size; for any other value OpenGL chooses
		// the precision.
		const GLenum format = bits == 16 ? GL_DEPTH_COMPONENT16
			: bits == 24                 ? GL_DEPTH_COMPONENT24
			: bits == 32                 ? GL_DEPTH_COMPONENT32
										 : GL_DEPTH_COMPONENT;
		driver->extRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
		driver->extBindRenderbuffer(GL_RENDERBUFFER, 0);
	}
	Valid = !driver->testGLError("depth buffer creation") && DepthRenderBuffer;
}

COpenGLFBODepthTexture::~COpenGLFBODepthTexture()
{
	if (UseStencil)
	{
		if (DepthRenderBuffer)
			glDeleteTextures(1, &DepthRenderBuffer);
		if (StencilRenderBuffer && StencilRenderBuffer != DepthRenderBuffer)
			glDeleteTextures(1, &StencilRenderBuffer);
	}
	else if (DepthRenderBuffer)
		Driver->extDeleteRenderbuffers(1, &DepthRenderBuffer);
}

// The argument must be a COpenGLFBOTexture, since the cast is not checked. Its colour texture is
// already attached by its constructor, so the completeness check covers the whole frame buffer.
// Both outcomes return to the window's frame buffer, and a failure leaves the target's
// DepthTexture as it was.
bool COpenGLFBODepthTexture::attach(ITexture* renderTarget)
{
	if (!renderTarget || !Valid)
		return false;
	COpenGLFBOTexture* target = static_cast<COpenGLFBOTexture*>(renderTarget);
	target->bindRenderTarget();
	if (UseStencil)
	{
		Driver->extFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, StencilRenderBuffer, 0);
		Driver->extFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, DepthRenderBuffer, 0);
	}
	else
		Driver->extFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, DepthRenderBuffer);
	const bool complete = Driver->checkFBOStatus();
	if (!complete)
	{
		os::log("FBO incomplete", LOG_INFORMATION);
		target->unbindRenderTarget();
		Driver->testGLError("render target attachment");
		return false;
	}
	// This reference belongs to the target, which keeps the pointer until its destructor passes it
	// to the driver's releaseDepthTexture().
	grab();
	target->DepthTexture = this;
	target->unbindRenderTarget();
	return true;
}

} // end namespace video
} // end namespace qel
