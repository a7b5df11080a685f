// The tab control: tab buttons in a row above or below a page area, scroll arrows when the
// buttons do not fit, and one visible page at a time.
#ifndef QEL_C_GUI_TAB_CONTROL_H_INCLUDED
#define QEL_C_GUI_TAB_CONTROL_H_INCLUDED

#include "gui/IGUITabControl.h"
#include "core/qelArray.h"

namespace qel
{
namespace gui
{
class IGUIButton;

class CGUITabControl : public IGUITabControl
{
public:
	CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool fillBackground = true, bool border = true);
	~CGUITabControl() override;

	IGUITab* addTab(const wchar_t* caption, s32 id = -1) override;
	IGUITab* insertTab(s32 idx, const wchar_t* caption, s32 id = -1) override;
	void removeTab(s32 idx) override;
	void clear() override;
	s32 getTabCount() const override { return (s32)Tabs.size(); }
	IGUITab* getTab(s32 idx) const override;
	bool setActiveTab(s32 idx) override;
	bool setActiveTab(IGUITab* tab) override;
	s32 getActiveTab() const override { return ActiveTab; }
	s32 getTabAt(s32 xpos, s32 ypos) const override;
	void setTabHeight(s32 height) override;
	s32 getTabHeight() const override { return TabHeight; }
	void setTabMaxWidth(s32 width) override;
	s32 getTabMaxWidth() const override { return TabMaxWidth; }
	void setTabVerticalAlignment(EGUIAlignment alignment) override;
	EGUIAlignment getTabVerticalAlignment() const override { return VerticalAlignment; }
	void setTabExtraWidth(s32 extraWidth) override;
	s32 getTabExtraWidth() const override { return TabExtraWidth; }

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void updateAbsolutePosition() override;
	//! Tabs given to the control as children become its last tabs.
	void addChild(IGUIElement* child) override;
	//! A tab leaving the control leaves its tab list too.
	void removeChild(IGUIElement* child) override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	void setDrawBorder(bool border) { Border = border; }
	bool isDrawingBorder() const { return Border; }
	void setFillBackground(bool fill) { FillBackground = fill; }
	bool isFillingBackground() const { return FillBackground; }
	//! The index of the first tab button shown (after scrolling).
	s32 getFirstShownTab() const { return FirstShownTab; }
	IGUIButton* getScrollLeftButton() const { return LeftButton; }
	IGUIButton* getScrollRightButton() const { return RightButton; }
	//! Shows the active tab's page and hides the others.
	void showActive();

private:
	//! Where the tab buttons go on the screen; tabs not shown get an empty rectangle.
	struct Layout
	{
		core::array<core::rect<s32>> Buttons;
		core::rect<s32> Row; //!< the part of the row the buttons may use
		bool Scrolls;        //!< the buttons do not all fit
		s32 LastShown;       //!< the last tab whose button fits, -1 without tabs
	};
	Layout layout() const;
	s32 buttonWidth(s32 idx) const;
	//! The page rectangle relative to the control.
	core::rect<s32> pageRect() const;
	void registerTab(IGUITab* tab, s32 idx);
	void afterTabListChanged();
	void scrollToActive();
	void placeScrollButtons();
	void refreshScrollButtons();

	core::array<IGUITab*> Tabs;
	IGUIButton* LeftButton;
	IGUIButton* RightButton;
	s32 ActiveTab;
	//! ActiveTab read from a file before its tab was loaded.
	s32 PendingActiveTab;
	s32 FirstShownTab;
	s32 PressedTab;
	s32 TabHeight;
	s32 TabMaxWidth;
	s32 TabExtraWidth;
	EGUIAlignment VerticalAlignment;
	bool Border;
	bool FillBackground;
};

} // end namespace gui
} // end namespace qel

#endif
