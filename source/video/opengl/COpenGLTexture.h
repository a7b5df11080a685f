// Textures of the OpenGL driver: an OpenGL texture object made from an image with an
// engine-side copy of level 0 for locking, frame-buffer-object render targets, and the depth
// (and stencil) buffers those share.
#ifndef QEL_VIDEO_C_OPENGL_TEXTURE_H_INCLUDED
#define QEL_VIDEO_C_OPENGL_TEXTURE_H_INCLUDED

#include "video/ITexture.h"
#include "video/opengl/qelGL.h"

namespace qel
{
namespace video
{
class COpenGLDriver;
class COpenGLFBODepthTexture;

class COpenGLTexture : public ITexture
{
public:
	//! A texture from an image; isValid tells whether OpenGL accepted it.
	COpenGLTexture(IImage* image, const io::path& name, void* mipmapData, COpenGLDriver* driver);
	~COpenGLTexture() override;

	void* lock(TextureLockMode mode = TextureLockMode::ReadWrite, u32 mipmapLevel = 0) override;
	void unlock() override;
	const core::dimension2d<u32>& getSourceSize() const override { return ImageSize; }
	const core::dimension2d<u32>& getSize() const override { return TextureSize; }
	EDriverType getDriverType() const override { return DRIVER_OPENGL; }
	ColorFormat getColorFormat() const override { return ColorFormat_; }
	u32 getPitch() const override;
	bool hasMipMaps() const override { return HasMipMaps; }
	void regenerateMipMaps(void* mipmapData = 0) override;
	bool isRenderTarget() const override { return IsRenderTarget; }

	GLuint getOpenGLTextureName() const { return TextureName; }
	//! False when the texture object could not be made or filled.
	bool isValid() const { return Valid; }
	void setIsRenderTarget(bool isTarget) { IsRenderTarget = isTarget; }

	virtual bool isFrameBufferObject() const { return false; }
	//! Makes the texture the target of drawing (frame buffer objects only).
	virtual void bindRenderTarget() {}
	//! Ends drawing into the texture: a plain texture copies the frame buffer into itself.
	virtual void unbindRenderTarget();

	//! OpenGL's internal format, pixel format, pixel type and filter of a colour format; 0 for
	//! internal when the format cannot be a texture.
	static GLint formatToGL(ColorFormat format, bool srgb, u16 version, GLint& filtering, GLenum& pixelFormat,
		GLenum& type);

	//! Reverses the order of the rows (OpenGL's images run bottom-up).
	static void flipRows(u8* pixels, u32 pitch, u32 height);

protected:
	//! The common part of render-target kinds: no image, no texture object yet.
	COpenGLTexture(const io::path& name, COpenGLDriver* driver);

	ColorFormat chooseColorFormat(ColorFormat imageFormat) const;
	void uploadTexture(bool newTexture, void* mipmapData = 0, u32 level = 0);

	core::dimension2d<u32> ImageSize;
	core::dimension2d<u32> TextureSize;
	ColorFormat ColorFormat_;
	COpenGLDriver* Driver;
	IImage* Image;
	IImage* MipImage;
	GLuint TextureName;
	GLint InternalFormat;
	GLenum PixelFormat;
	GLenum PixelType;
	u32 MipLevelStored;
	bool HasMipMaps;
	bool MipmapLegacyMode;
	bool IsRenderTarget;
	bool AutomaticMipmapUpdate;
	bool ReadOnlyLock;
	bool KeepImage;
	bool Valid;
};

//! A render-target texture drawn through a frame buffer object.
class COpenGLFBOTexture : public COpenGLTexture
{
public:
	COpenGLFBOTexture(const core::dimension2d<u32>& size, const io::path& name, COpenGLDriver* driver,
		ColorFormat format);
	~COpenGLFBOTexture() override;

	bool isFrameBufferObject() const override { return true; }
	void bindRenderTarget() override;
	void unbindRenderTarget() override;

	GLuint getFrameBuffer() const { return ColorFrameBuffer; }

	//! The depth buffer attached (one reference), or null.
	COpenGLFBODepthTexture* DepthTexture;

private:
	GLuint ColorFrameBuffer;
};

//! The depth (and stencil) buffer of frame-buffer render targets of one size.
class COpenGLFBODepthTexture : public COpenGLTexture
{
public:
	COpenGLFBODepthTexture(const core::dimension2d<u32>& size, const io::path& name, COpenGLDriver* driver,
		bool useStencil);
	~COpenGLFBODepthTexture() override;

	void bindRenderTarget() override {}
	void unbindRenderTarget() override {}

	//! Attaches the buffers to the target's frame buffer; false (after logging) when the frame
	//! buffer is not complete then.
	bool attach(ITexture* renderTarget);

private:
	GLuint DepthRenderBuffer;
	GLuint StencilRenderBuffer;
	bool UseStencil;
};

} // end namespace video
} // end namespace qel

#endif
