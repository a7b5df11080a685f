// The window control.
#include "gui/CGUIWindow.h"
#include "gui/CGUIButton.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"

namespace qel
{
namespace gui
{

// Implements a window with a title bar, three corner buttons, mouse dragging and an active state
// that follows the focus. The constructor builds the buttons before anything styles or measures
// them, since refreshSprites() dereferences all three. ClientRect depends on the skin, the size
// and the two drawing flags, so the methods here that change a flag or the position end in
// updateClientRect(). OnEvent() updates IsActive and Dragging, and draw() picks border and caption
// colours from IsActive. The colour kept in CurrentIconColor lets draw() notice when the button
// sprites are out of date.
CGUIWindow::CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUIWindow(environment, parent, id, rectangle), CloseButton(0), MinButton(0), RestoreButton(0),
	  ClientRect(0, 0, 0, 0), DragStart(0, 0), Dragging(false), IsDraggable(true), DrawBackground(true),
	  DrawTitlebar(true), IsActive(false)
{
	setDebugName("CGUIWindow");
	IGUISkin* skin = skinOf(environment);
	const s32 buttonw = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;
	// Places buttons from the right edge inwards: in a window 200 wide with 15 wide buttons, close
	// starts at 181, restore at 164 and minimize at 147.
	s32 posx = RelativeRect.getWidth() - buttonw - 4;
	IGUIButton** buttons[3] = {&CloseButton, &RestoreButton, &MinButton};
	const EGuiDefaultText tips[3] = {EGDT_WINDOW_CLOSE, EGDT_WINDOW_RESTORE, EGDT_WINDOW_MINIMIZE};
	for (int i = 0; i < 3; ++i)
	{
		IGUIButton* b = new CGUIButton(Environment, this, -1, core::rect<s32>(posx, 3, posx + buttonw, 3 + buttonw));
		b->setSubElement(true);
		b->setTabStop(false);
		// Both horizontal edges follow the window's right side, so the buttons keep their distance
		// from that corner when the window is resized.
		b->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
		// Only the close button starts visible; the other two exist hidden, so later code can use
		// them without null checks.
		b->setVisible(i == 0);
		if (skin)
			b->setToolTipText(skin->getDefaultText(tips[i]));
		*buttons[i] = b;
		posx -= buttonw + 2;
	}
	refreshSprites();
	setTabGroup(true);
	setTabStop(true);
	setTabOrder(-1);
	updateClientRect();
}

CGUIWindow::~CGUIWindow()
{
	// Gives up the references the constructor got from new and kept in these members.
	CloseButton->drop();
	MinButton->drop();
	RestoreButton->drop();
}

void CGUIWindow::refreshSprites()
{
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;
	// Remembered so that draw() can compare it with the colour the skin currently gives for the
	// enabled or disabled state.
	CurrentIconColor = skin->getColor(isEnabled() ? EGDC_WINDOW_SYMBOL : EGDC_GRAY_WINDOW_SYMBOL);
	IGUIButton* buttons[3] = {CloseButton, RestoreButton, MinButton};
	const EGuiDefaultIcon icons[3] = {EGDI_WINDOW_CLOSE, EGDI_WINDOW_RESTORE, EGDI_WINDOW_MINIMIZE};
	for (int i = 0; i < 3; ++i)
	{
		buttons[i]->setSpriteBank(skin->getSpriteBank());
		buttons[i]->setSprite(EGBS_BUTTON_UP, (s32)skin->getIcon(icons[i]), CurrentIconColor);
		buttons[i]->setSprite(EGBS_BUTTON_DOWN, (s32)skin->getIcon(icons[i]), CurrentIconColor);
	}
}

void CGUIWindow::updateClientRect()
{
	IGUISkin* skin = skinOf(Environment);
	if (!DrawBackground || !skin)
	{
		// Without a background or a skin there is no frame to subtract, so the client area is the
		// whole window, with its origin at 0, 0.
		ClientRect = core::rect<s32>(0, 0, AbsoluteRect.getWidth(), AbsoluteRect.getHeight());
		return;
	}
	skin->draw3DWindowBackground(this, DrawTitlebar, skin->getColor(IsActive ? EGDC_ACTIVE_BORDER : EGDC_INACTIVE_BORDER),
		AbsoluteRect, &AbsoluteClippingRect, &ClientRect);
	// Turns screen coordinates into window coordinates: with the window at 100, 50, a client
	// corner at 102, 70 becomes 2, 20.
	ClientRect -= AbsoluteRect.UpperLeftCorner;
}

void CGUIWindow::updateAbsolutePosition()
{
	IGUIWindow::updateAbsolutePosition();
	// CloseButton is null until the constructor has stored its first button; position updates
	// before that skip the client area, which the constructor computes at its end.
	if (CloseButton)
		updateClientRect();
}

void CGUIWindow::setDraggable(bool draggable)
{
	IsDraggable = draggable;
	// Ends a drag already in progress, so the window stops following the mouse at once.
	if (Dragging && !IsDraggable)
		Dragging = false;
}

void CGUIWindow::setDrawBackground(bool draw)
{
	DrawBackground = draw;
	updateClientRect();
}

void CGUIWindow::setDrawTitlebar(bool draw)
{
	DrawTitlebar = draw;
	updateClientRect();
}

bool CGUIWindow::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);

	switch (event.type)
	{
	case EVENT_GUI:
		if (event.gui.kind == GUI_FOCUS_LOST)
		{
			// from the window or one of its elements; a focus staying inside activates it again
			Dragging = false;
			IsActive = false;
		}
		else if (event.gui.kind == GUI_FOCUSED)
		{
			// Focus on a child counts as focus on the window; focus anywhere else makes it
			// inactive.
			if (Parent && (event.gui.caller == this || isMyChild(event.gui.caller)))
			{
				Parent->bringToFront(this);
				IsActive = true;
			}
			else
				IsActive = false;
		}
		else if (event.gui.kind == GUI_BUTTON_CLICKED && event.gui.caller == CloseButton)
		{
			// the parent may keep the window open by answering true
			if (!notifyParent(this, GUI_CLOSED))
				remove();
			// Returns at once because remove() may release the last reference to this window,
			// after which no member may be touched.
			return true;
		}
		break;
	case EVENT_MOUSE:
		if (dragWithMouse(this, event, DragStart, Dragging, IsDraggable))
			return true;
		break;
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

void CGUIWindow::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (skin)
	{
		// Enabling, disabling or recolouring does not call refreshSprites() from here, so the
		// change is picked up at the next draw.
		if (CurrentIconColor != skin->getColor(isEnabled() ? EGDC_WINDOW_SYMBOL : EGDC_GRAY_WINDOW_SYMBOL))
			refreshSprites();
		if (DrawBackground)
		{
			core::rect<s32> title = skin->draw3DWindowBackground(this, DrawTitlebar,
				skin->getColor(IsActive ? EGDC_ACTIVE_BORDER : EGDC_INACTIVE_BORDER), AbsoluteRect,
				&AbsoluteClippingRect);
			if (DrawTitlebar && Text.size())
			{
				title.UpperLeftCorner.X += skin->getSize(EGDS_TITLEBARTEXT_DISTANCE_X);
				title.UpperLeftCorner.Y += skin->getSize(EGDS_TITLEBARTEXT_DISTANCE_Y);
				// Shortens the caption area on the right by one button width plus 5, so 20 for a
				// 15 wide button.
				title.LowerRightCorner.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 5;
				if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
					font->draw(Text, title, skin->getColor(IsActive ? EGDC_ACTIVE_CAPTION : EGDC_INACTIVE_CAPTION),
						false, true, &AbsoluteClippingRect);
			}
		}
	}
	// Children come after the background so that they appear on top of it, and they are drawn even
	// when there is no skin.
	IGUIElement::draw();
}

void CGUIWindow::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIWindow::serializeAttributes(out, options);
	out->addBool("IsDraggable", IsDraggable);
	out->addBool("DrawBackground", DrawBackground);
	out->addBool("DrawTitlebar", DrawTitlebar);
	// Button visibility is stored under names that deserializeAttributes() reads back, so both
	// lists must stay in step.
	out->addBool("IsCloseVisible", CloseButton->isVisible());
	out->addBool("IsMinVisible", MinButton->isVisible());
	out->addBool("IsRestoreVisible", RestoreButton->isVisible());
}

void CGUIWindow::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIWindow::deserializeAttributes(in, options);
	// Drag and focus state are not saved, so a loaded window starts inactive and at rest.
	Dragging = false;
	IsActive = false;
	IsDraggable = in->getAttributeAsBool("IsDraggable");
	DrawBackground = in->getAttributeAsBool("DrawBackground");
	DrawTitlebar = in->getAttributeAsBool("DrawTitlebar");
	CloseButton->setVisible(in->getAttributeAsBool("IsCloseVisible"));
	MinButton->setVisible(in->getAttributeAsBool("IsMinVisible"));
	RestoreButton->setVisible(in->getAttributeAsBool("IsRestoreVisible"));
	// The flags above were assigned directly, bypassing their setters, so the client area has to
	// be recomputed here.
	updateClientRect();
}

} // end namespace gui
} // end namespace qel
