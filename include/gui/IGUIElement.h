// Base of every GUI element: the tree, the layout rules (relative rectangles, edge alignment,
// scaling, minimum and maximum size, clipping), visibility, enabled state, texts, tab order and
// the default forwarding of events to the parent.
#ifndef QEL_I_GUI_ELEMENT_H_INCLUDED
#define QEL_I_GUI_ELEMENT_H_INCLUDED

#include "IEventReceiver.h"
#include "core/qelList.h"
#include "core/qelString.h"
#include "core/rect.h"
#include "core/dimension2d.h"
#include "gui/EGUIAlignment.h"
#include "gui/EGUIElementTypes.h"
#include "io/IAttributeExchangingObject.h"

namespace qel
{
namespace gui
{
class IGUIEnvironment;

//! One element of the GUI tree. The parent holds one reference to each child.
class IGUIElement : virtual public io::IAttributeExchangingObject, public IEventReceiver
{
public:
	typedef core::list<IGUIElement*> ChildList;

	//! Creates the element; with a parent it attaches itself to it and lays itself out.
	IGUIElement(EGUIElementType type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);

	//! Detaches and releases every child.
	~IGUIElement() override;

	//! Handles an event; the base passes it to the parent.
	bool OnEvent(const SEvent& event) override;

	//! Lays this element out against its parent, then every child.
	virtual void updateAbsolutePosition();

	//! Whether a screen point lies in the visible part of the element.
	virtual bool isPointInside(const core::position2di& point) const;

	//! Makes child a child of this element (taken from its old parent), drawn on top.
	virtual void addChild(IGUIElement* child);

	//! Removes a child (it keeps living while others reference it).
	virtual void removeChild(IGUIElement* child);

	//! Removes the element from its parent.
	virtual void remove();

	//! Draws the element and its children; the base draws the visible children.
	virtual void draw();

	//! Runs after the whole tree has been drawn; the base passes it to the visible children.
	virtual void OnPostRender(u32 timeMs);

	//! Moves the element by an offset.
	virtual void move(core::position2di absoluteMovement);

	//! The element's own visibility flag.
	virtual bool isVisible() const { return IsVisible; }
	virtual void setVisible(bool visible) { IsVisible = visible; }

	//! A sub-element is part of another control: not saved, not a tool-tip target.
	virtual bool isSubElement() const { return IsSubElement; }
	virtual void setSubElement(bool subElement) { IsSubElement = subElement; }

	//! Enabled state; an enabled sub-element follows its parent.
	virtual bool isEnabled() const;
	virtual void setEnabled(bool enabled) { IsEnabled = enabled; }

	//! The caption.
	virtual void setText(const wchar_t* text) { Text = text; }
	virtual const wchar_t* getText() const { return Text.c_str(); }

	//! The tool-tip text.
	virtual void setToolTipText(const wchar_t* text) { ToolTipText = text; }
	virtual const core::stringw& getToolTipText() const { return ToolTipText; }

	//! The element's id.
	virtual s32 getID() const { return ID; }
	virtual void setID(s32 id) { ID = id; }

	//! Moves a child to the end of the list (drawn last); false if it is not a child.
	virtual bool bringToFront(IGUIElement* child);

	//! Moves a child to the front of the list (drawn first); false if it is not a child.
	virtual bool sendToBack(IGUIElement* child);

	//! The children in drawing order.
	virtual const ChildList& getChildList() const { return Children; }

	//! The first element below this one with that id, depth first when searchChildren is set.
	virtual IGUIElement* getElementFromId(s32 id, bool searchChildren = false) const;

	//! Whether the element is of that type.
	virtual bool hasType(EGUIElementType type) const { return type == Type; }

	//! The type's name as GUI files write it.
	virtual const c8* getTypeName() const { return GUIElementTypeNames[Type]; }

	//! The element's name.
	virtual const c8* getName() const { return Name.c_str(); }
	virtual void setName(const c8* name) { Name = name; }
	virtual void setName(const core::stringc& name) { Name = name; }

	//! Writes the base attributes: name, id, caption, rectangle, sizes, alignment, flags.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;

	//! Reads the base attributes back and lays the element out.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	// --- operations without a slot ---

	//! The parent, or null.
	IGUIElement* getParent() const { return Parent; }

	//! The rectangle in use, relative to the parent.
	core::rect<s32> getRelativePosition() const { return RelativeRect; }

	//! Asks for a rectangle relative to the parent.
	void setRelativePosition(const core::rect<s32>& r);

	//! Moves to a position relative to the parent, keeping the size.
	void setRelativePosition(const core::position2di& position);

	//! Asks for a rectangle as fractions of the parent's size.
	void setRelativePositionProportional(const core::rect<f32>& r);

	//! The rectangle on the screen.
	core::rect<s32> getAbsolutePosition() const { return AbsoluteRect; }

	//! The visible part of the element on the screen.
	core::rect<s32> getAbsoluteClippingRect() const { return AbsoluteClippingRect; }

	//! Clips against the root instead of the parent.
	void setNotClipped(bool noClip);
	bool isNotClipped() const { return NoClip; }

	//! Largest size (0 is unlimited) and smallest size (at least 1 each way).
	void setMaxSize(core::dimension2du size);
	void setMinSize(core::dimension2du size);

	//! How each edge follows the parent.
	void setAlignment(EGUIAlignment left, EGUIAlignment right, EGUIAlignment top, EGUIAlignment bottom);

	//! The topmost visible element at a screen point, or null.
	IGUIElement* getElementFromPoint(const core::position2di& point);

	//! Tab stops take the focus with the Tab key.
	void setTabStop(bool enable) { IsTabStop = enable; }
	bool isTabStop() const { return IsTabStop; }

	//! The position in the tab order; a negative value takes the next free number.
	void setTabOrder(s32 index);
	s32 getTabOrder() const { return TabOrder; }

	//! Tab groups are moved between with Ctrl+Tab.
	void setTabGroup(bool isGroup) { IsTabGroup = isGroup; }
	bool isTabGroup() const { return IsTabGroup; }

	//! This element or its nearest ancestor that is a tab group, or null.
	IGUIElement* getTabGroup();

	//! Whether child lies somewhere below this element.
	bool isMyChild(IGUIElement* child) const;

	//! Searches the subtree for the tab stop after (or, reversed, before) startOrder; first
	//! receives the stop to wrap around to, closest the nearest one in the search direction.
	bool getNextElement(s32 startOrder, bool reverse, bool group, IGUIElement*& first, IGUIElement*& closest,
		bool includeInvisible = false) const;

	//! The element's type code.
	EGUIElementType getType() const { return Type; }

protected:
	//! The layout step for this element alone.
	void recalculateAbsolutePosition(bool recursive);

	//! The scale rectangle's edges for the current desired rectangle and parent size.
	void updateScaleRect();

	ChildList Children;
	IGUIElement* Parent;
	core::rect<s32> RelativeRect;
	core::rect<s32> AbsoluteRect;
	core::rect<s32> AbsoluteClippingRect;
	core::rect<s32> DesiredRect;
	core::rect<s32> LastParentRect;
	core::rect<f32> ScaleRect;
	core::dimension2du MaxSize;
	core::dimension2du MinSize;
	bool IsVisible;
	bool IsEnabled;
	bool IsSubElement;
	bool NoClip;
	core::stringw Text;
	core::stringw ToolTipText;
	core::stringc Name;
	s32 ID;
	bool IsTabStop;
	s32 TabOrder;
	bool IsTabGroup;
	EGUIAlignment AlignLeft;
	EGUIAlignment AlignRight;
	EGUIAlignment AlignTop;
	EGUIAlignment AlignBottom;
	IGUIEnvironment* Environment;
	EGUIElementType Type;
};

} // end namespace gui
} // end namespace qel

#endif
