// The GUI environment: root of the element tree and owner of the skin, fonts, sprite banks and
// element factories.
#ifndef QEL_C_GUI_ENVIRONMENT_H_INCLUDED
#define QEL_C_GUI_ENVIRONMENT_H_INCLUDED

#include "gui/IGUIElement.h"
#include "gui/IGUIEnvironment.h"
#include "core/qelArray.h"
#include "io/SNamedPath.h"

namespace qel
{
namespace gui
{
// One object plays two roles here: it is the environment that callers ask for elements, fonts and
// skins, and it is itself an element, so the tree it manages can hang from it. The add calls hand
// back interface pointers, and their parent usually defaults to null. Focus and hover state sit in
// plain pointers beside the resource lists. Fonts and sprite banks are kept as pairs of path and
// pointer that sort and compare by path alone, so a path is enough to look one up.
class CGUIStaticText;

// A pointer to this class converts to either base, but the two results can hold different
// addresses. Let the compiler do the conversion; a reinterpreting cast from one base to the other
// would point at the wrong subobject.
class CGUIEnvironment : public IGUIEnvironment, public IGUIElement
{
public:
	CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);
	~CGUIEnvironment() override;

	void drawAll() override;
	bool setFocus(IGUIElement* element) override;
	IGUIElement* getFocus() const override;
	IGUIElement* getHovered() const override;
	bool removeFocus(IGUIElement* element) override;
	bool hasFocus(const IGUIElement* element) const override;
	video::IVideoDriver* getVideoDriver() const override;
	io::IFileSystem* getFileSystem() const override;
	IOSOperator* getOSOperator() const override;
	void clear() override;
	bool postEventFromUser(const SEvent& event) override;
	void setUserEventReceiver(IEventReceiver* receiver) override;
	IGUISkin* getSkin() const override;
	void setSkin(IGUISkin* skin) override;
	IGUISkin* createSkin(EGuiSkinType type) override;
	IGUIImageList* createImageList(video::ITexture* texture, core::dimension2di imageSize,
		bool useAlphaChannel) override;
	IGUIFont* getFont(const io::path& filename) override;
	IGUIFont* addFont(const io::path& name, IGUIFont* font) override;
	void removeFont(IGUIFont* font) override;
	IGUIFont* getBuiltInFont() const override;
	IGUISpriteBank* getSpriteBank(const io::path& filename) override;
	IGUISpriteBank* addEmptySpriteBank(const io::path& name) override;
	IGUIElement* getRootGUIElement() override;
	// Default arguments are chosen by the static type of the call, here and in the other add
	// methods. A call through IGUIEnvironment takes the defaults written there, so keep both
	// declarations in step or the same call will behave differently through each type.
	IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		const wchar_t* text = 0, const wchar_t* tooltiptext = 0) override;
	// The modal flag stands before the parent, unlike in addButton(). A parent pointer passed
	// second still compiles: it converts to modal = true and leaves parent null.
	IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = 0,
		IGUIElement* parent = 0, s32 id = -1) override;
	IGUIElement* addModalScreen(IGUIElement* parent) override;
	IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text = 0, bool modal = true, s32 flags = 1,
		IGUIElement* parent = 0, s32 id = -1, video::ITexture* image = 0) override;
	IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent = 0,
		s32 id = -1) override;
	IGUIImage* addImage(video::ITexture* image, core::position2di pos, bool useAlphaChannel = true,
		IGUIElement* parent = 0, s32 id = -1, const wchar_t* text = 0) override;
	// The alpha flag is last here but third in the overload that takes a texture. In
	// addImage(rect, parent, true) the flag would land in id as 1.
	IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		const wchar_t* text = 0, bool useAlphaChannel = true) override;
	IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		const wchar_t* text = 0) override;
	IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		bool drawBackground = false) override;
	IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		const wchar_t* text = 0) override;
	IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = 0, bool modal = true, IGUIElement* parent = 0,
		s32 id = -1, bool restoreCurrentDirectory = false, const c8* startDirectory = 0) override;
	IGUITreeView* addTreeView(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		bool drawBackground = false, bool scrollBarVertical = true, bool scrollBarHorizontal = false) override;
	// Two flags come before the parent, so a pointer passed third would become border = true and
	// not set the parent.
	IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
		bool wordWrap = true, IGUIElement* parent = 0, s32 id = -1, bool fillBackground = false) override;
	IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
		IGUIElement* parent = 0, s32 id = -1) override;
	IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
		IGUIElement* parent = 0, s32 id = -1) override;
	IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		bool drawBackground = false) override;
	IGUIElementFactory* getDefaultGUIElementFactory() const override;
	void registerGUIElementFactory(IGUIElementFactory* factoryToAdd) override;
	u32 getRegisteredGUIElementFactoryCount() const override;
	// Used with getRegisteredGUIElementFactoryCount() to walk the factories: with three
	// registered, the indices are 0 to 2.
	IGUIElementFactory* getGUIElementFactory(u32 index) const override;
	IGUIElement* addGUIElement(const c8* elementName, IGUIElement* parent = 0) override;
	bool saveGUI(const io::path& filename, IGUIElement* start = 0) override;
	bool saveGUI(io::IWriteFile* file, IGUIElement* start = 0) override;
	bool loadGUI(const io::path& filename, IGUIElement* parent = 0) override;
	bool loadGUI(io::IReadFile* file, IGUIElement* parent = 0) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	void writeGUIElement(io::IXMLWriter* writer, IGUIElement* node) override;
	void readGUIElement(io::IXMLReader* reader, IGUIElement* node) override;

	//! Events that climb to the root go to the user receiver (input events and the root's own excepted).
	bool OnEvent(const SEvent& event) override;

	//! Shows and hides the tool tip, then runs the children's post-render step.
	void OnPostRender(u32 time) override;

private:
	// No constructor sets Font, so a local SFont holds an indeterminate pointer until one is
	// assigned. That is harmless in a search key, because the comparisons below read only
	// NamedPath.
	struct SFont
	{
		io::SNamedPath NamedPath;
		IGUIFont* Font;
		bool operator<(const SFont& other) const { return NamedPath < other.NamedPath; }
		// Equality is built from the ordering: two entries match when neither sorts before the
		// other. This keeps it consistent with operator<, as a sorted search needs, and two
		// entries with one path but different fonts count as equal.
		bool operator==(const SFont& other) const
		{
			return !(NamedPath < other.NamedPath) && !(other.NamedPath < NamedPath);
		}
	};

	// Follows the same rule as SFont: the path is the identity and Bank is only the payload, so
	// storing two banks under one path would make them indistinguishable to a search.
	struct SSpriteBank
	{
		io::SNamedPath NamedPath;
		IGUISpriteBank* Bank;
		bool operator<(const SSpriteBank& other) const { return NamedPath < other.NamedPath; }
		bool operator==(const SSpriteBank& other) const
		{
			return !(NamedPath < other.NamedPath) && !(other.NamedPath < NamedPath);
		}
	};

	// The times are unsigned, so a difference between two of them stays right when the clock
	// wraps: 5 - 4294967290 gives 11. Compare differences, not the raw values.
	struct SToolTip
	{
		IGUIStaticText* Element;
		u32 LastTime;
		u32 EnterTime;
		u32 LaunchTime;
		u32 RelaunchTime;
	};

	void loadBuiltInFont();
	void updateHoveredElement(core::position2di mousePos);
	//! The tab stop the Tab key moves to.
	IGUIElement* findNextTabStop(bool reverse, bool group);
	void removeToolTip();
	void readElement(io::IXMLReader* reader, IGUIElement* node, u32 depth);
	void skipElement(io::IXMLReader* reader);

	// This list and the two below hold plain pointers. Erasing an entry or destroying the array
	// releases nothing it points to, so a reference held through them has to be dropped
	// explicitly.
	core::array<IGUIElementFactory*> GUIElementFactoryList;
	core::array<SFont> Fonts;
	core::array<SSpriteBank> Banks;
	video::IVideoDriver* Driver;
	IGUIElement* Hovered;
	IGUIElement* HoveredNoSubelement;
	// Kept apart from Hovered because the focused element and the one under the mouse can differ.
	IGUIElement* Focus;
	core::position2di LastHoveredMousePos;
	IGUISkin* CurrentSkin;
	io::IFileSystem* FileSystem;
	IEventReceiver* UserReceiver;
	IOSOperator* Operator;
	SToolTip ToolTip;
};

} // end namespace gui
} // end namespace qel

#endif
