// The message box: a window with a wrapped text, an optional icon and a row of buttons.
#ifndef QEL_C_GUI_MESSAGE_BOX_H_INCLUDED
#define QEL_C_GUI_MESSAGE_BOX_H_INCLUDED

#include "gui/CGUIWindow.h"
#include "gui/IGUISkin.h"

namespace qel
{
namespace video
{
class ITexture;
}
namespace gui
{
class IGUIStaticText;
class IGUIImage;

//! The buttons a message box shows.
enum EMESSAGE_BOX_FLAG : s32
{
	EMBF_OK = 0x1,
	EMBF_CANCEL = 0x2,
	EMBF_YES = 0x4,
	EMBF_NO = 0x8
};

class CGUIMessageBox : public CGUIWindow
{
public:
	CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
		IGUIElement* parent, s32 id, const core::rect<s32>& rectangle, video::ITexture* image = 0);
	~CGUIMessageBox() override;

	bool OnEvent(const SEvent& event) override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! The button of a flag, or null when the box has none.
	IGUIButton* getButton(EMESSAGE_BOX_FLAG flag) const;
	IGUIStaticText* getStaticText() const { return StaticText; }

private:
	//! Lays out the text, icon and buttons and centres the box in its parent.
	void refreshControls();
	//! Hides the box, clears the focus, tells the parent and removes the box.
	void finish(EGUIEventType kind);
	void setButton(IGUIButton*& button, bool wanted, const core::rect<s32>& r, EGuiDefaultText text,
		IGUIButton*& focusMe);

	IGUIButton* OkButton;
	IGUIButton* CancelButton;
	IGUIButton* YesButton;
	IGUIButton* NoButton;
	IGUIStaticText* StaticText;
	IGUIImage* Icon;
	video::ITexture* IconTexture;
	s32 Flags;
	core::stringw MessageText;
	bool Pressed;
};

} // end namespace gui
} // end namespace qel

#endif
