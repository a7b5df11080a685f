// Textures of the software rasteriser: up to eight A8R8G8B8 levels, power-of-two sized unless
// the driver allows other sizes, so that samplers wrap with a mask.
#ifndef QEL_VIDEO_C_SOFTWARE_TEXTURE2_H_INCLUDED
#define QEL_VIDEO_C_SOFTWARE_TEXTURE2_H_INCLUDED

#include "video/ITexture.h"
#include "video/CImage.h"

#include <memory>

namespace qel
{
namespace video
{

//! Most mip levels a texture keeps.
constexpr u32 TavrineMaxMipLevels = 8;

struct STavrineFlushLink;

class CSoftwareTexture2 : public ITexture
{
public:
	//! Creation flags.
	enum
	{
		GenerateMipMaps = 1,
		IsRenderTarget = 2,
		PowerOfTwoSizes = 4,
		SourceHadAlpha = 8
	};

	//! A texture from image (copied, reformatted when sizes must be powers of two).
	CSoftwareTexture2(IImage* image, const io::path& name, u32 flags, void* mipmapData = 0);
	~CSoftwareTexture2() override;

	//! Makes level the current one (when there are mip maps) and returns its pixels.
	void* lock(TextureLockMode mode = TextureLockMode::ReadWrite, u32 level = 0) override;
	void unlock() override {}
	//! Size of level 0 after any reformatting.
	const core::dimension2du& getSourceSize() const override { return OriginalSize; }
	//! Size of the current level.
	const core::dimension2du& getSize() const override { return Levels[CurrentLevel]->getDimension(); }
	EDriverType getDriverType() const override { return DRIVER_TAVRINE; }
	ColorFormat getColorFormat() const override { return A8R8G8B8; }
	//! Pitch of the current level.
	u32 getPitch() const override { return Levels[CurrentLevel]->getPitch(); }
	bool hasMipMaps() const override { return (Flags & GenerateMipMaps) != 0; }
	bool hasAlpha() const override { return (Flags & SourceHadAlpha) != 0; }
	bool isRenderTarget() const override { return (Flags & IsRenderTarget) != 0; }
	//! Rebuilds levels 1 to 7, from data when given, otherwise by box-filtering level 0.
	void regenerateMipMaps(void* mipmapData = 0) override;

	//! Level 0.
	CImage* getImage() const { return Levels[0]; }
	//! The current level.
	CImage* getTexture() const { return Levels[CurrentLevel]; }
	//! Level clamp(level, 0, last) without changing the current level.
	CImage* getLevel(s32 level) const
	{
		return Levels[level < 0 ? 0 : (u32)level >= LevelCount ? LevelCount - 1 : (u32)level];
	}
	//! Pending draws that may sample this texture are finished through link before its pixels
	//! are handed out or rebuilt.
	void setFlushLink(const std::shared_ptr<STavrineFlushLink>& link) { FlushLink = link; }

	//! Number of levels held.
	u32 getLevelCount() const { return LevelCount; }
	//! 0.3 x the texel count of level 0; scales the triangle's texture-to-screen area ratio.
	f32 getLODFactor() const { return LodFactor; }

private:
	CImage* Levels[TavrineMaxMipLevels];
	u32 LevelCount;
	u32 CurrentLevel;
	core::dimension2du OriginalSize;
	ColorFormat SourceFormat;
	u32 Flags;
	f32 LodFactor;
	std::shared_ptr<STavrineFlushLink> FlushLink;
};

} // end namespace video
} // end namespace qel

#endif
