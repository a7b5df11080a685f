// The GUI environment: the root of the element tree, focus and hover, the skin, fonts and sprite
// banks, the element factories, and saving and loading element trees.
#ifndef QEL_I_GUI_ENVIRONMENT_H_INCLUDED
#define QEL_I_GUI_ENVIRONMENT_H_INCLUDED

#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "core/dimension2d.h"
#include "core/rect.h"
#include "gui/IGUISkin.h"
#include "io/IAttributeExchangingObject.h"
#include "io/IXMLReader.h"
#include "io/IXMLWriter.h"
#include "core/qelString.h"

namespace qel
{
class IOSOperator;

namespace io
{
class IFileSystem;
class IReadFile;
class IWriteFile;
}
namespace video
{
class IVideoDriver;
class ITexture;
}

namespace gui
{
class IGUIElement;
class IGUIElementFactory;
class IGUIFont;
class IGUIImageList;
class IGUISpriteBank;
class IGUIStaticText;
class IGUIButton;
class IGUICheckBox;
class IGUIScrollBar;
class IGUIEditBox;
class IGUIListBox;
class IGUIWindow;
class IGUIImage;
class IGUISpinBox;
class IGUIMeshViewer;
class IGUIFileOpenDialog;
class IGUITreeView;
class IGUITable;

class IGUIEnvironment : public virtual IReferenceCounted
{
public:
	//! Lays out the tree when the screen size changed, then draws every visible element.
	virtual void drawAll() = 0;

	//! Gives an element the focus; false when it already has it or an element vetoed the change.
	virtual bool setFocus(IGUIElement* element) = 0;

	//! The element with the focus, or null.
	virtual IGUIElement* getFocus() const = 0;

	//! The element under the mouse, or null.
	virtual IGUIElement* getHovered() const = 0;

	//! Takes the focus from an element; false when it vetoed.
	virtual bool removeFocus(IGUIElement* element) = 0;

	//! Whether the element has the focus.
	virtual bool hasFocus(const IGUIElement* element) const = 0;

	virtual video::IVideoDriver* getVideoDriver() const = 0;
	virtual io::IFileSystem* getFileSystem() const = 0;
	virtual IOSOperator* getOSOperator() const = 0;

	//! Removes every element below the root.
	virtual void clear() = 0;

	//! Routes an input event into the element tree; true if an element absorbed it.
	virtual bool postEventFromUser(const SEvent& event) = 0;

	//! Receiver of the GUI's own events (not owned, may be null).
	virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;

	//! The current skin.
	virtual IGUISkin* getSkin() const = 0;
	virtual void setSkin(IGUISkin* skin) = 0;

	//! A new skin of that kind with the built-in font (the caller drops it).
	virtual IGUISkin* createSkin(EGuiSkinType type) = 0;

	//! A new image list over a texture, or null (the caller drops it).
	virtual IGUIImageList* createImageList(video::ITexture* texture, core::dimension2di imageSize,
		bool useAlphaChannel) = 0;

	//! The font of a file, loaded on first request (XML description or font image), or null.
	virtual IGUIFont* getFont(const io::path& filename) = 0;

	//! Keeps a font under a name; the font already kept under that name wins.
	virtual IGUIFont* addFont(const io::path& name, IGUIFont* font) = 0;

	//! Forgets a font.
	virtual void removeFont(IGUIFont* font) = 0;

	//! The built-in font.
	virtual IGUIFont* getBuiltInFont() const = 0;

	//! The sprite bank kept under a name, or null.
	virtual IGUISpriteBank* getSpriteBank(const io::path& filename) = 0;

	//! A new empty sprite bank kept under a name, or null when the name is taken.
	virtual IGUISpriteBank* addEmptySpriteBank(const io::path& name) = 0;

	//! The root element (the environment itself).
	virtual IGUIElement* getRootGUIElement() = 0;

	// --- controls: each add operation puts a new control under parent (the root when null) ---

	//! A button with a caption and a tool tip.
	virtual IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		const wchar_t* text = 0, const wchar_t* tooltiptext = 0) = 0;

	//! A window; a modal one stands on a modal screen of its own under parent.
	virtual IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = 0,
		IGUIElement* parent = 0, s32 id = -1) = 0;

	//! A screen that keeps the focus among its children (owned by its parent).
	virtual IGUIElement* addModalScreen(IGUIElement* parent) = 0;

	//! A message box centred in parent: caption, wrapped text, optional icon and the buttons of
	//! flags (1 OK, 2 cancel, 4 yes, 8 no); a modal one stands on a modal screen of its own.
	virtual IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text = 0, bool modal = true,
		s32 flags = 1, IGUIElement* parent = 0, s32 id = -1, video::ITexture* image = 0) = 0;

	//! A horizontal or vertical scroll bar.
	virtual IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent = 0,
		s32 id = -1) = 0;

	//! An image of a texture's size with its upper-left corner at pos.
	virtual IGUIImage* addImage(video::ITexture* image, core::position2di pos, bool useAlphaChannel = true,
		IGUIElement* parent = 0, s32 id = -1, const wchar_t* text = 0) = 0;

	//! An image element without a texture yet.
	virtual IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		const wchar_t* text = 0, bool useAlphaChannel = true) = 0;

	//! A check box with its caption.
	virtual IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = 0,
		s32 id = -1, const wchar_t* text = 0) = 0;

	//! A list of items.
	virtual IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		bool drawBackground = false) = 0;

	//! A tree of nodes; its icons are drawn with the built-in font.
	virtual IGUITreeView* addTreeView(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		bool drawBackground = false, bool scrollBarVertical = true, bool scrollBarHorizontal = false) = 0;

	//! A view of a mesh turning slowly.
	virtual IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		const wchar_t* text = 0) = 0;

	//! A dialog choosing a file or a directory of the file system, centred in its parent.
	//! restoreCurrentDirectory: the current directory comes back when the dialog goes;
	//! startDirectory (may be null): the directory listed first.
	virtual IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = 0, bool modal = true, IGUIElement* parent = 0,
		s32 id = -1, bool restoreCurrentDirectory = false, const c8* startDirectory = 0) = 0;

	//! A text label.
	virtual IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
		bool wordWrap = true, IGUIElement* parent = 0, s32 id = -1, bool fillBackground = false) = 0;

	//! A text field.
	virtual IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
		IGUIElement* parent = 0, s32 id = -1) = 0;

	//! A number field with up and down buttons.
	virtual IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
		IGUIElement* parent = 0, s32 id = -1) = 0;

	//! A table without columns or rows; cell texts are clipped to their cells.
	virtual IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		bool drawBackground = false) = 0;

	//! The factory the environment registered itself.
	virtual IGUIElementFactory* getDefaultGUIElementFactory() const = 0;

	//! Adds a factory; later factories are asked first.
	virtual void registerGUIElementFactory(IGUIElementFactory* factoryToAdd) = 0;

	virtual u32 getRegisteredGUIElementFactoryCount() const = 0;

	//! A registered factory, or null.
	virtual IGUIElementFactory* getGUIElementFactory(u32 index) const = 0;

	//! A new element of the named type under parent (the root when null), or null.
	virtual IGUIElement* addGUIElement(const c8* elementName, IGUIElement* parent = 0) = 0;

	//! Writes the tree below start (the root when null) as a GUI file.
	virtual bool saveGUI(const io::path& filename, IGUIElement* start = 0) = 0;
	virtual bool saveGUI(io::IWriteFile* file, IGUIElement* start = 0) = 0;

	//! Reads a GUI file and adds its elements under parent (the root when null).
	virtual bool loadGUI(const io::path& filename, IGUIElement* parent = 0) = 0;
	virtual bool loadGUI(io::IReadFile* file, IGUIElement* parent = 0) = 0;

	//! The environment's own attributes: the skin's kind and settings.
	virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const = 0;
	virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) = 0;

	//! Writes one element and its subtree.
	virtual void writeGUIElement(io::IXMLWriter* writer, IGUIElement* node) = 0;

	//! Reads the element the reader stands on, and its subtree, under node.
	virtual void readGUIElement(io::IXMLReader* reader, IGUIElement* node) = 0;
};

} // end namespace gui
} // end namespace qel

#endif
