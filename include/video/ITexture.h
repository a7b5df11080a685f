// A texture owned by a video driver: pixels on the back end's side, found by name.
#ifndef QEL_VIDEO_I_TEXTURE_H_INCLUDED
#define QEL_VIDEO_I_TEXTURE_H_INCLUDED

#include "IReferenceCounted.h"
#include "EDriverTypes.h"
#include "io/SNamedPath.h"
#include "core/dimension2d.h"
#include "video/IImage.h"

namespace qel
{
namespace video
{

//! Bits of the driver's texture-creation flag set.
enum class TextureCreationFlag : u32
{
	//! The first four exclude each other.
	Always16Bit = 0x1,
	Always32Bit = 0x2,
	OptimizedForQuality = 0x4,
	OptimizedForSpeed = 0x8,
	CreateMipMaps = 0x10,
	NoAlphaChannel = 0x20,
	AllowNonPowerOf2 = 0x40
};

//! Access requested by ITexture::lock.
enum class TextureLockMode : s32
{
	ReadWrite = 0,
	ReadOnly = 1,
	WriteOnly = 2
};

//! A texture; its name is set at creation and changed only by the driver's renameTexture.
class ITexture : public virtual IReferenceCounted
{
public:
	//! Creates a texture named name.
	explicit ITexture(const io::path& name)
		: NamedPath(name)
	{
	}

	//! Pixels of the given mip level, or null.
	virtual void* lock(TextureLockMode mode = TextureLockMode::ReadWrite, u32 mipmapLevel = 0) = 0;
	//! Ends an access started with lock.
	virtual void unlock() = 0;
	//! Size of the image the texture was made from.
	virtual const core::dimension2d<u32>& getSourceSize() const = 0;
	//! Size of the texture itself (possibly enlarged to a power of two).
	virtual const core::dimension2d<u32>& getSize() const = 0;
	//! Driver type that made the texture.
	virtual EDriverType getDriverType() const = 0;
	//! Colour format of the pixels.
	virtual ColorFormat getColorFormat() const = 0;
	//! Bytes per row of level 0.
	virtual u32 getPitch() const = 0;
	//! True when the texture carries mip levels.
	virtual bool hasMipMaps() const
	{
		return false;
	}
	//! True for the formats with an alpha channel.
	virtual bool hasAlpha() const
	{
		return getColorFormat() == ColorFormat::A8R8G8B8 || getColorFormat() == ColorFormat::A1R5G5B5;
	}
	//! Rebuilds the mip levels, from mipmapData when given.
	virtual void regenerateMipMaps(void* mipmapData = 0) = 0;
	//! True for render-target textures.
	virtual bool isRenderTarget() const
	{
		return false;
	}

	//! The texture's name (as given and in lookup form).
	const io::SNamedPath& getName() const
	{
		return NamedPath;
	}

protected:
	//! Renaming is the driver's job (it keeps its registry sorted by name).
	friend class CNullDriver;

	io::SNamedPath NamedPath;
};

} // end namespace video
} // end namespace qel

#endif
