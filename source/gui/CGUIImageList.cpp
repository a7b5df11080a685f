// Image lists.
#include "gui/CGUIImageList.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace gui
{

CGUIImageList::CGUIImageList(video::IVideoDriver* driver)
	: Driver(driver), Texture(0), ImageCount(0), ImageSize(0, 0), Columns(0), UseAlpha(false)
{
	setDebugName("CGUIImageList");
	if (Driver)
		Driver->grab();
}

CGUIImageList::~CGUIImageList()
{
	if (Texture)
		Texture->drop();
	if (Driver)
		Driver->drop();
}

bool CGUIImageList::createImageList(video::ITexture* texture, core::dimension2di imageSize, bool useAlphaChannel)
{
	if (!texture)
		return false;
	texture->grab();
	if (Texture)
		Texture->drop();
	Texture = texture;
	ImageSize = imageSize;
	const core::dimension2du& size = texture->getSize();
	// Cells without width or height cut nothing.
	if (imageSize.Width > 0 && imageSize.Height > 0)
	{
		Columns = (s32)(size.Width / (u32)imageSize.Width);
		ImageCount = Columns * (s32)(size.Height / (u32)imageSize.Height);
	}
	else
		Columns = ImageCount = 0;
	UseAlpha = useAlphaChannel;
	return true;
}

void CGUIImageList::draw(s32 index, const core::position2di& destPos, const core::rect<s32>* clip)
{
	if (!Driver || !Texture || index < 0 || index >= ImageCount)
		return;
	const s32 x = (index % Columns) * ImageSize.Width;
	const s32 y = (index / Columns) * ImageSize.Height;
	Driver->draw2DImageColor(Texture, destPos, core::rect<s32>(x, y, x + ImageSize.Width, y + ImageSize.Height), clip,
		video::SColor(255, 255, 255, 255), UseAlpha);
}

} // end namespace gui
} // end namespace qel
