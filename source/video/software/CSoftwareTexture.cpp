// Textures of the simple software driver: the A1R5G5B5 copy and its power-of-two twin.
#include "video/software/CSoftwareTexture.h"
#include "os/qelLog.h"

namespace qel
{
namespace video
{

namespace
{
// Smallest power of two not below n (1 for 0; the largest 32-bit power for anything above it).
u32 powerOfTwoAbove(u32 n)
{
	u32 p = 1;
	while (p < n && p < 0x80000000u)
		p <<= 1;
	return p;
}
} // end namespace

CSoftwareTexture::CSoftwareTexture(IImage* image, const io::path& name, bool renderTarget)
	: ITexture(name), Image(0), Texture(0), OriginalSize(image ? image->getDimension() : core::dimension2du(0, 0)),
	  RenderTarget(renderTarget)
{
	Image = new CImage(A1R5G5B5, OriginalSize);
	Image->fill(0);
	if (image && OriginalSize.Width && OriginalSize.Height)
		image->copyToScalingEx(Image->lock(), OriginalSize.Width, OriginalSize.Height, A1R5G5B5, Image->getPitch());

	const core::dimension2du optimal(powerOfTwoAbove(OriginalSize.Width), powerOfTwoAbove(OriginalSize.Height));
	if (optimal == OriginalSize)
	{
		Texture = Image;
		Texture->grab();
	}
	else
	{
		Texture = new CImage(A1R5G5B5, optimal);
		Texture->fill(0);
		updateTexture();
	}
}

CSoftwareTexture::~CSoftwareTexture()
{
	Texture->drop();
	Image->drop();
}

void* CSoftwareTexture::lock(TextureLockMode, u32)
{
	return Image->lock();
}

void CSoftwareTexture::unlock()
{
	if (Texture == Image)
		return;
	os::log("Performance warning, slow unlock of non power of 2 texture.", LOG_WARNING);
	updateTexture();
}

void CSoftwareTexture::updateTexture()
{
	// An empty source leaves the sampled image as it is (black).
	if (Texture != Image && OriginalSize.Width && OriginalSize.Height)
		Image->copyToScaling(Texture);
}

} // end namespace video
} // end namespace qel
