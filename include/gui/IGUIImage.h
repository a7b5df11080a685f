// An image: a texture drawn at the element's corner or stretched over it, tinted by a colour.
#ifndef QEL_I_GUI_IMAGE_H_INCLUDED
#define QEL_I_GUI_IMAGE_H_INCLUDED

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace qel
{
namespace video
{
class ITexture;
}
namespace gui
{

class IGUIImage : public IGUIElement
{
public:
	IGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_IMAGE, environment, parent, id, rectangle)
	{
	}

	//! The texture (held), or null to show an empty dark pane.
	virtual void setImage(video::ITexture* image) = 0;
	virtual video::ITexture* getImage() const = 0;
	//! The tint of the texture.
	virtual void setColor(video::SColor color) = 0;
	virtual void setScaleImage(bool scale) = 0;
	virtual void setUseAlphaChannel(bool use) = 0;
	virtual video::SColor getColor() const = 0;
	virtual bool isImageScaled() const = 0;
	virtual bool isAlphaChannelUsed() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
