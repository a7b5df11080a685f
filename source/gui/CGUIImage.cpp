// The image control.
#include "gui/CGUIImage.h"
#include "gui/guiControls.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace gui
{

CGUIImage::CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUIImage(environment, parent, id, rectangle), Texture(0), Color(255, 255, 255, 255), UseAlphaChannel(false),
	  ScaleImage(false)
{
	setDebugName("CGUIImage");
}

CGUIImage::~CGUIImage()
{
	hold(Texture, (video::ITexture*)0);
}

void CGUIImage::setImage(video::ITexture* image)
{
	hold(Texture, image);
}

void CGUIImage::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : 0;
	if (Texture && driver)
	{
		const core::dimension2du& size = Texture->getSourceSize();
		const core::rect<s32> source(0, 0, (s32)size.Width, (s32)size.Height);
		if (ScaleImage)
		{
			const video::SColor colors[4] = {Color, Color, Color, Color};
			driver->draw2DImageColors(Texture, AbsoluteRect, source, &AbsoluteClippingRect, colors, UseAlphaChannel);
		}
		else
			driver->draw2DImageColor(Texture, AbsoluteRect.UpperLeftCorner, source, &AbsoluteClippingRect, Color,
				UseAlphaChannel);
	}
	else if (skin)
		skin->draw2DRectangle(this, skin->getColor(EGDC_3D_DARK_SHADOW), AbsoluteRect, &AbsoluteClippingRect);
	IGUIElement::draw();
}

void CGUIImage::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIImage::serializeAttributes(out, options);
	out->addTexture("Texture", Texture);
	out->addBool("UseAlphaChannel", UseAlphaChannel);
	out->addColor("Color", Color);
	out->addBool("ScaleImage", ScaleImage);
}

void CGUIImage::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIImage::deserializeAttributes(in, options);
	setImage(in->getAttributeAsTexture("Texture"));
	setUseAlphaChannel(in->getAttributeAsBool("UseAlphaChannel"));
	setColor(in->getAttributeAsColor("Color"));
	setScaleImage(in->getAttributeAsBool("ScaleImage"));
}

} // end namespace gui
} // end namespace qel
