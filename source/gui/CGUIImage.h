// The image control.
#ifndef QEL_C_GUI_IMAGE_H_INCLUDED
#define QEL_C_GUI_IMAGE_H_INCLUDED

#include "gui/IGUIImage.h"

namespace qel
{
namespace gui
{

class CGUIImage : public IGUIImage
{
public:
	CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIImage() override;

	void draw() override;
	void setImage(video::ITexture* image) override;
	video::ITexture* getImage() const override { return Texture; }
	void setColor(video::SColor color) override { Color = color; }
	void setScaleImage(bool scale) override { ScaleImage = scale; }
	void setUseAlphaChannel(bool use) override { UseAlphaChannel = use; }
	video::SColor getColor() const override { return Color; }
	bool isImageScaled() const override { return ScaleImage; }
	bool isAlphaChannelUsed() const override { return UseAlphaChannel; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	video::ITexture* Texture;
	video::SColor Color;
	bool UseAlphaChannel;
	bool ScaleImage;
};

} // end namespace gui
} // end namespace qel

#endif
