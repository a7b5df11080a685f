// An image list: one texture cut into a grid of equal cells.
#ifndef QEL_C_GUI_IMAGE_LIST_H_INCLUDED
#define QEL_C_GUI_IMAGE_LIST_H_INCLUDED

#include "gui/IGUIImageList.h"

namespace qel
{
namespace video
{
class ITexture;
class IVideoDriver;
}
namespace gui
{

class CGUIImageList : public IGUIImageList
{
public:
	explicit CGUIImageList(video::IVideoDriver* driver);
	~CGUIImageList() override;

	//! Takes the texture and cuts it into cells of imageSize; false without a texture.
	bool createImageList(video::ITexture* texture, core::dimension2di imageSize, bool useAlphaChannel);

	void draw(s32 index, const core::position2di& destPos, const core::rect<s32>* clip = 0) override;
	s32 getImageCount() const override { return ImageCount; }
	core::dimension2di getImageSize() const override { return ImageSize; }

private:
	video::IVideoDriver* Driver;
	video::ITexture* Texture;
	s32 ImageCount;
	core::dimension2di ImageSize;
	s32 Columns;
	bool UseAlpha;
};

} // end namespace gui
} // end namespace qel

#endif
