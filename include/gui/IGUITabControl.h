// A tab control: a row of tab buttons over a page area; each tab is a page element whose
// children show only while its tab is the active one.
#ifndef QEL_I_GUI_TAB_CONTROL_H_INCLUDED
#define QEL_I_GUI_TAB_CONTROL_H_INCLUDED

#include "gui/IGUITab.h"

namespace qel
{
namespace gui
{

class IGUITabControl : public IGUIElement
{
public:
	IGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_TAB_CONTROL, environment, parent, id, rectangle)
	{
	}

	//! A new tab at the end; the first tab becomes the active one. Owned by the control.
	virtual IGUITab* addTab(const wchar_t* caption, s32 id = -1) = 0;
	//! A new tab at index (0 to the tab count), or null for an index past the end.
	virtual IGUITab* insertTab(s32 idx, const wchar_t* caption, s32 id = -1) = 0;
	//! Removes the tab at index; out of range does nothing.
	virtual void removeTab(s32 idx) = 0;
	//! Removes every tab.
	virtual void clear() = 0;
	virtual s32 getTabCount() const = 0;
	//! The tab at index, or null.
	virtual IGUITab* getTab(s32 idx) const = 0;
	//! Shows the tab at index; false when there is none. A change is sent as GUI_TAB_CHANGED.
	virtual bool setActiveTab(s32 idx) = 0;
	//! Shows that tab; false when it is not one of this control's tabs.
	virtual bool setActiveTab(IGUITab* tab) = 0;
	//! The active tab's index, or -1.
	virtual s32 getActiveTab() const = 0;
	//! The index of the tab button at a screen point, or -1.
	virtual s32 getTabAt(s32 xpos, s32 ypos) const = 0;
	//! Height of the tab buttons in pixels (0 or more).
	virtual void setTabHeight(s32 height) = 0;
	virtual s32 getTabHeight() const = 0;
	//! Widest tab button in pixels; 0 is unlimited.
	virtual void setTabMaxWidth(s32 width) = 0;
	virtual s32 getTabMaxWidth() const = 0;
	//! Tab buttons on top (upper-left) or at the bottom (lower-right).
	virtual void setTabVerticalAlignment(EGUIAlignment alignment) = 0;
	virtual EGUIAlignment getTabVerticalAlignment() const = 0;
	//! Pixels added on each side of a tab button's text.
	virtual void setTabExtraWidth(s32 extraWidth) = 0;
	virtual s32 getTabExtraWidth() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
