// Textures of the simple software driver: an A1R5G5B5 copy of the source image, and the
// power-of-two image the triangle renderers sample (wrapping is a mask).
#ifndef QEL_VIDEO_SOFTWARE_C_SOFTWARE_TEXTURE_H_INCLUDED
#define QEL_VIDEO_SOFTWARE_C_SOFTWARE_TEXTURE_H_INCLUDED

#include "video/ITexture.h"
#include "video/CImage.h"

namespace qel
{
namespace video
{

class CSoftwareTexture : public ITexture
{
public:
	//! A texture from image (copied into A1R5G5B5 at its own size).
	CSoftwareTexture(IImage* image, const io::path& name, bool renderTarget = false);
	~CSoftwareTexture() override;

	//! The pixels of the source-sized image.
	void* lock(TextureLockMode mode = TextureLockMode::ReadWrite, u32 mipmapLevel = 0) override;
	//! Scales the source-sized image into the sampled one again when they differ (logs a warning).
	void unlock() override;
	//! Size of the source image.
	const core::dimension2du& getSourceSize() const override { return OriginalSize; }
	//! Size of the source-sized image.
	const core::dimension2du& getSize() const override { return Image->getDimension(); }
	EDriverType getDriverType() const override { return DRIVER_SOFTWARE; }
	ColorFormat getColorFormat() const override { return A1R5G5B5; }
	//! Bytes per row: width x 2.
	u32 getPitch() const override { return Image->getPitch(); }
	//! Nothing: the driver keeps no mip levels.
	void regenerateMipMaps(void* = 0) override {}
	bool isRenderTarget() const override { return RenderTarget; }

	//! The source-sized image (what lock returns and 2D drawing copies).
	CImage* getImage() const { return Image; }
	//! The power-of-two image the triangle renderers sample (the source-sized one when it is already).
	CImage* getTexture() const { return Texture; }
	//! Scales the source-sized image into the sampled one, when they differ.
	void updateTexture();

private:
	CImage* Image;
	CImage* Texture;
	core::dimension2du OriginalSize;
	bool RenderTarget;
};

} // end namespace video
} // end namespace qel

#endif
