// The GUI environment.
//
// Sections:
//   1. Construction and destruction
//   2. Drawing and tool tips
//   3. Focus and hovering
//   4. Event routing and the Tab key
//   5. Skins, fonts, sprite banks and image lists
//   6. Element factories
//   7. GUI files: saving and loading
#include "gui/CGUIEnvironment.h"
#include "gui/CDefaultGUIElementFactory.h"
#include "gui/CGUIFont.h"
#include "gui/CGUIImageList.h"
#include "gui/CGUIModalScreen.h"
#include "gui/CGUISkin.h"
#include "gui/CGUISpriteBank.h"
#include "gui/CGUIStaticText.h"
#include "gui/CGUIButton.h"
#include "gui/CGUICheckBox.h"
#include "gui/CGUIScrollBar.h"
#include "gui/CGUIEditBox.h"
#include "gui/CGUIListBox.h"
#include "gui/CGUIWindow.h"
#include "gui/CGUIImage.h"
#include "gui/CGUIMessageBox.h"
#include "gui/CGUISpinBox.h"
#include "gui/CGUIMeshViewer.h"
#include "gui/CGUIFileOpenDialog.h"
#include "gui/CGUITable.h"
#include "gui/CGUITreeView.h"
#include "video/ITexture.h"
#include "gui/builtInFont.h"
#include "device/qelServices.h"
#include "IOSOperator.h"
#include "io/CAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "os/qelClock.h"
#include "os/qelLog.h"
#include "video/IVideoDriver.h"

#include <cwchar>

namespace qel
{
namespace gui
{
namespace
{

const wchar_t* const ElementGUI = L"qel_gui";
const wchar_t* const ElementElement = L"element";
const wchar_t* const ElementAttributes = L"attributes";
const c8* const BuiltInFontName = "#DefaultFont";

//! GUI files nest elements at most this deep; deeper subtrees are skipped.
const u32 MaxElementDepth = 256;

bool named(const io::IXMLReader* reader, const wchar_t* name)
{
	return std::wcscmp(reader->getNodeName(), name) == 0;
}

bool isElementTag(const io::IXMLReader* reader)
{
	return named(reader, ElementElement) || named(reader, ElementGUI);
}

core::rect<s32> screenRect(video::IVideoDriver* driver)
{
	if (!driver)
		return core::rect<s32>(0, 0, 0, 0);
	const core::dimension2du& size = driver->getScreenSize();
	return core::rect<s32>(0, 0, (s32)size.Width, (s32)size.Height);
}

SEvent guiEvent(EGUIEventType kind, IGUIElement* caller, IGUIElement* element)
{
	SEvent e;
	e.type = EVENT_GUI;
	e.gui.caller = caller;
	e.gui.element = element;
	e.gui.kind = kind;
	return e;
}

//! Delivers an event to an element that stays alive until its handler has returned, even when
//! the handler removes it from the tree or takes its focus.
bool deliver(IGUIElement* target, const SEvent& event)
{
	target->grab();
	const bool absorbed = target->OnEvent(event);
	target->drop();
	return absorbed;
}

} // end anonymous namespace

// --- 1. Construction and destruction -------------------------------------------------------

IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver, IOSOperator* op)
{
	return new CGUIEnvironment(fileSystem, driver, op);
}

CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
	: IGUIElement(EGUIET_ROOT, 0, 0, 0, screenRect(driver)), Driver(driver), Hovered(0), HoveredNoSubelement(0),
	  Focus(0), LastHoveredMousePos(0, 0), CurrentSkin(0), FileSystem(fs), UserReceiver(0), Operator(op)
{
	setDebugName("CGUIEnvironment");
	Environment = this;
	if (Driver)
		Driver->grab();
	if (FileSystem)
		FileSystem->grab();
	if (Operator)
		Operator->grab();

	IGUIElementFactory* factory = new CDefaultGUIElementFactory(this);
	registerGUIElementFactory(factory);
	factory->drop();

	loadBuiltInFont();

	IGUISkin* skin = createSkin(EGST_WINDOWS_METALLIC);
	setSkin(skin);
	skin->drop();

	ToolTip.Element = 0;
	ToolTip.LastTime = 0;
	ToolTip.EnterTime = 0;
	ToolTip.LaunchTime = 1000;
	ToolTip.RelaunchTime = 500;

	setTabGroup(true);
}

CGUIEnvironment::~CGUIEnvironment()
{
	if (HoveredNoSubelement && HoveredNoSubelement != this)
		HoveredNoSubelement->drop();
	if (Hovered && Hovered != this)
		Hovered->drop();
	if (Focus)
		Focus->drop();
	HoveredNoSubelement = Hovered = Focus = 0;
	if (ToolTip.Element)
	{
		ToolTip.Element->drop();
		ToolTip.Element = 0;
	}
	if (CurrentSkin)
		CurrentSkin->drop();
	for (SSpriteBank& bank : Banks)
		bank.Bank->drop();
	for (SFont& font : Fonts)
		font.Font->drop();
	for (IGUIElementFactory* factory : GUIElementFactoryList)
		factory->drop();
	if (Operator)
		Operator->drop();
	if (FileSystem)
		FileSystem->drop();
	if (Driver)
		Driver->drop();
}

void CGUIEnvironment::loadBuiltInFont()
{
	io::IReadFile* file = FileSystem
		? FileSystem->openMemoryReadFile(BuiltInFontData, (long)BuiltInFontSize, BuiltInFontName, false)
		: 0;
	CGUIFont* font = new CGUIFont(this, BuiltInFontName);
	if (!file || !font->load(file))
	{
		os::log("Error: Could not load built-in Font. Did you compile without the BMP loader?", LOG_ERROR);
		font->drop();
		if (file)
			file->drop();
		return;
	}
	SFont entry;
	entry.NamedPath.setPath(BuiltInFontName);
	entry.Font = font;
	Fonts.pushBack(entry);
	Fonts.sort();
	file->drop();
}

video::IVideoDriver* CGUIEnvironment::getVideoDriver() const
{
	return Driver;
}

io::IFileSystem* CGUIEnvironment::getFileSystem() const
{
	return FileSystem;
}

IOSOperator* CGUIEnvironment::getOSOperator() const
{
	return Operator;
}

IGUIElement* CGUIEnvironment::getRootGUIElement()
{
	return this;
}

void CGUIEnvironment::clear()
{
	if (Focus)
	{
		Focus->drop();
		Focus = 0;
	}
	if (Hovered && Hovered != this)
		Hovered->drop();
	Hovered = 0;
	if (HoveredNoSubelement && HoveredNoSubelement != this)
		HoveredNoSubelement->drop();
	HoveredNoSubelement = 0;
	// The tool tip is a child of the root and goes with the others.
	if (ToolTip.Element)
	{
		ToolTip.Element->drop();
		ToolTip.Element = 0;
	}
	while (!Children.empty())
		(*Children.getLast())->remove();
}

// --- 2. Drawing and tool tips --------------------------------------------------------------

void CGUIEnvironment::drawAll()
{
	if (Driver)
	{
		const core::dimension2du& size = Driver->getScreenSize();
		const core::position2di corner((s32)size.Width, (s32)size.Height);
		if (AbsoluteRect.LowerRightCorner != corner)
		{
			DesiredRect.LowerRightCorner = corner;
			AbsoluteClippingRect = DesiredRect;
			AbsoluteRect = DesiredRect;
			updateAbsolutePosition();
		}
	}
	if (ToolTip.Element)
		bringToFront(ToolTip.Element);
	draw();
	OnPostRender(os::Clock::getTime());
}

void CGUIEnvironment::removeToolTip()
{
	if (!ToolTip.Element)
		return;
	IGUIStaticText* tip = ToolTip.Element;
	ToolTip.Element = 0;
	tip->remove();
	tip->drop();
}

void CGUIEnvironment::OnPostRender(u32 time)
{
	IGUISkin* skin = getSkin();
	IGUIFont* font = skin ? skin->getFont(EGDF_TOOLTIP) : 0;
	if (!ToolTip.Element && HoveredNoSubelement && HoveredNoSubelement != this
		&& (time - ToolTip.EnterTime >= ToolTip.LaunchTime
			|| (time - ToolTip.LastTime >= ToolTip.RelaunchTime && time - ToolTip.LastTime < ToolTip.LaunchTime))
		&& HoveredNoSubelement->getToolTipText().size() && font)
	{
		const core::stringw& text = HoveredNoSubelement->getToolTipText();
		const core::dimension2du textSize = font->getDimension(text.c_str());
		const s32 width = (s32)textSize.Width + 2 * skin->getSize(EGDS_TEXT_DISTANCE_X);
		const s32 height = (s32)textSize.Height + 2 * skin->getSize(EGDS_TEXT_DISTANCE_Y);
		core::rect<s32> pos;
		pos.UpperLeftCorner = LastHoveredMousePos;
		pos.UpperLeftCorner.Y = LastHoveredMousePos.Y - height - 1;
		pos.LowerRightCorner.Y = LastHoveredMousePos.Y - 2;
		pos.LowerRightCorner.X = pos.UpperLeftCorner.X + width;
		pos.constrainTo(AbsoluteRect);

		IGUIStaticText* tip = new CGUIStaticText(text.c_str(), true, this, this, -1, pos, true);
		tip->setOverrideFont(font);
		tip->setOverrideColor(skin->getColor(EGDC_TOOLTIP));
		tip->setBackgroundColor(skin->getColor(EGDC_TOOLTIP_BACKGROUND));
		tip->setSubElement(true);
		ToolTip.Element = tip;
		pos.LowerRightCorner.Y = pos.UpperLeftCorner.Y + ToolTip.Element->getTextHeight();
		ToolTip.Element->setRelativePosition(pos);
	}

	if (ToolTip.Element && ToolTip.Element->isVisible())
	{
		ToolTip.LastTime = time;
		if (!HoveredNoSubelement || !HoveredNoSubelement->isVisible() || !HoveredNoSubelement->getParent())
			removeToolTip();
	}

	IGUIElement::OnPostRender(time);
}

// --- 3. Focus and hovering -----------------------------------------------------------------

bool CGUIEnvironment::setFocus(IGUIElement* element)
{
	if (element == this)
		element = 0;
	if (Focus == element)
		return false;

	if (element)
		element->grab();
	if (Focus)
	{
		if (deliver(Focus, guiEvent(GUI_FOCUS_LOST, Focus, element)))
		{
			if (element)
				element->drop();
			return false;
		}
	}
	if (element)
	{
		if (deliver(element, guiEvent(GUI_FOCUSED, element, Focus)))
		{
			element->drop();
			return false;
		}
	}
	if (Focus)
		Focus->drop();
	Focus = element;
	return true;
}

IGUIElement* CGUIEnvironment::getFocus() const
{
	return Focus;
}

IGUIElement* CGUIEnvironment::getHovered() const
{
	return Hovered;
}

bool CGUIEnvironment::removeFocus(IGUIElement* element)
{
	if (Focus && Focus == element)
		if (deliver(Focus, guiEvent(GUI_FOCUS_LOST, Focus, 0)))
			return false;
	if (Focus)
	{
		IGUIElement* old = Focus;
		Focus = 0;
		old->drop();
	}
	return true;
}

bool CGUIEnvironment::hasFocus(const IGUIElement* element) const
{
	return element == Focus;
}

void CGUIEnvironment::updateHoveredElement(core::position2di mousePos)
{
	IGUIElement* lastHovered = Hovered;
	IGUIElement* lastHoveredNoSubelement = HoveredNoSubelement;
	LastHoveredMousePos = mousePos;

	Hovered = getElementFromPoint(mousePos);
	if (ToolTip.Element && Hovered == ToolTip.Element)
	{
		// The tool tip must not hide what lies under it; it shows again at the next frame.
		removeToolTip();
		Hovered = getElementFromPoint(mousePos);
	}
	HoveredNoSubelement = Hovered;
	while (HoveredNoSubelement && HoveredNoSubelement->isSubElement())
		HoveredNoSubelement = HoveredNoSubelement->getParent();

	if (Hovered && Hovered != this)
		Hovered->grab();
	if (HoveredNoSubelement && HoveredNoSubelement != this)
		HoveredNoSubelement->grab();

	if (Hovered != lastHovered)
	{
		if (lastHovered)
			deliver(lastHovered, guiEvent(GUI_LEFT, lastHovered, 0));
		if (Hovered)
			deliver(Hovered, guiEvent(GUI_HOVERED, Hovered, Hovered));
	}
	if (lastHoveredNoSubelement != HoveredNoSubelement)
	{
		removeToolTip();
		if (HoveredNoSubelement)
			ToolTip.EnterTime = os::Clock::getTime();
	}

	if (lastHovered && lastHovered != this)
		lastHovered->drop();
	if (lastHoveredNoSubelement && lastHoveredNoSubelement != this)
		lastHoveredNoSubelement->drop();
}

// --- 4. Event routing and the Tab key ------------------------------------------------------

bool CGUIEnvironment::postEventFromUser(const SEvent& event)
{
	switch (event.type)
	{
	case EVENT_MOUSE:
		updateHoveredElement(core::position2di(event.mouse.x, event.mouse.y));
		if (event.mouse.kind == MOUSE_LEFT_DOWN)
			if ((Hovered && Hovered != Focus) || !Focus)
				setFocus(Hovered);
		if (Focus && deliver(Focus, event))
			return true;
		if (!Focus && Hovered)
			return deliver(Hovered, event);
		return false;
	case EVENT_KEY:
		if (Focus && deliver(Focus, event))
			return true;
		if (event.key.pressedDown && event.key.key == KEY_TAB)
		{
			IGUIElement* next = findNextTabStop(event.key.shift, event.key.control);
			if (next && next != Focus && setFocus(next))
				return true;
		}
		return false;
	default:
		return false;
	}
}

void CGUIEnvironment::setUserEventReceiver(IEventReceiver* receiver)
{
	UserReceiver = receiver;
}

bool CGUIEnvironment::OnEvent(const SEvent& event)
{
	if (UserReceiver && event.type != EVENT_MOUSE && event.type != EVENT_KEY
		&& (event.type != EVENT_GUI || event.gui.caller != this))
		return UserReceiver->OnEvent(event);
	return false;
}

IGUIElement* CGUIEnvironment::findNextTabStop(bool reverse, bool group)
{
	IGUIElement* startPos = Focus ? Focus->getTabGroup() : 0;
	s32 startOrder = -1;
	if (group && startPos)
		startOrder = startPos->getTabOrder();
	else if (!group && Focus && !Focus->isTabGroup())
	{
		startOrder = Focus->getTabOrder();
		// An element without an order of its own starts from its nearest ordered ancestor.
		for (IGUIElement* e = Focus; startOrder == -1 && e->getParent();)
		{
			e = e->getParent();
			startOrder = e->getTabOrder();
		}
	}
	if (group || !startPos)
		startPos = this;

	IGUIElement* first = 0;
	IGUIElement* closest = 0;
	startPos->getNextElement(startOrder, reverse, group, first, closest);
	if (closest)
		return closest;
	if (first)
		return first;
	return group ? this : 0;
}

// --- 5. Skins, fonts, sprite banks and image lists -----------------------------------------

IGUISkin* CGUIEnvironment::getSkin() const
{
	return CurrentSkin;
}

void CGUIEnvironment::setSkin(IGUISkin* skin)
{
	if (CurrentSkin == skin)
		return;
	if (skin)
		skin->grab();
	if (CurrentSkin)
		CurrentSkin->drop();
	CurrentSkin = skin;
}

IGUISkin* CGUIEnvironment::createSkin(EGuiSkinType type)
{
	IGUISkin* skin = new CGUISkin(type, Driver);
	IGUIFont* builtIn = getBuiltInFont();
	IGUISpriteBank* bank = 0;
	if (builtIn && builtIn->getType() == EGFT_BITMAP)
		bank = static_cast<IGUIFontBitmap*>(builtIn)->getSpriteBank();
	skin->setFont(builtIn);
	skin->setSpriteBank(bank);
	return skin;
}

IGUIImageList* CGUIEnvironment::createImageList(video::ITexture* texture, core::dimension2di imageSize,
	bool useAlphaChannel)
{
	CGUIImageList* list = new CGUIImageList(Driver);
	if (!list->createImageList(texture, imageSize, useAlphaChannel))
	{
		list->drop();
		return 0;
	}
	return list;
}

IGUIFont* CGUIEnvironment::getFont(const io::path& filename)
{
	SFont entry;
	entry.NamedPath.setPath(filename);
	entry.Font = 0;
	const s32 index = Fonts.binarySearch(entry);
	if (index != -1)
		return Fonts[index].Font;

	if (!FileSystem || !FileSystem->fileExists(filename))
	{
		os::log("Could not load font because the file does not exist", entry.NamedPath.getPath(), LOG_ERROR);
		return 0;
	}

	IGUIFont* font = 0;
	if (io::IXMLReader* xml = FileSystem->createXmlReader(filename))
	{
		bool found = false;
		while (!found && xml->readNext())
			found = xml->getNodeType() == io::NODE_ELEMENT && named(xml, L"font");
		if (found)
		{
			const core::stringw type(xml->getAttributeValueOrEmpty(L"type"));
			if (type == L"vector")
				os::log("Unable to load font, XML vector fonts are not supported yet", entry.NamedPath.getPath(),
					LOG_ERROR);
			else if (type == L"bitmap")
			{
				CGUIFont* bitmapFont = new CGUIFont(this, filename);
				// Texture names in the description are relative to its own folder.
				const io::path oldDirectory = FileSystem->getCurrentDirectory();
				FileSystem->changeCurrentDirectory(FileSystem->getDirectoryPart(filename));
				if (bitmapFont->load(xml))
					font = bitmapFont;
				else
					bitmapFont->drop();
				FileSystem->changeCurrentDirectory(oldDirectory);
			}
		}
		xml->drop();
	}

	if (!font)
	{
		CGUIFont* bitmapFont = new CGUIFont(this, entry.NamedPath.getPath());
		if (!bitmapFont->load(entry.NamedPath.getPath()))
		{
			bitmapFont->drop();
			return 0;
		}
		font = bitmapFont;
	}

	entry.Font = font;
	Fonts.pushBack(entry);
	Fonts.sort();
	return font;
}

IGUIFont* CGUIEnvironment::addFont(const io::path& name, IGUIFont* font)
{
	if (!font)
		return 0;
	SFont entry;
	entry.NamedPath.setPath(name);
	entry.Font = font;
	const s32 index = Fonts.binarySearch(entry);
	if (index != -1)
		return Fonts[index].Font;
	font->grab();
	Fonts.pushBack(entry);
	Fonts.sort();
	return font;
}

void CGUIEnvironment::removeFont(IGUIFont* font)
{
	if (!font)
		return;
	for (u32 i = 0; i < Fonts.size(); ++i)
		if (Fonts[i].Font == font)
		{
			Fonts[i].Font->drop();
			Fonts.erase(i);
			return;
		}
}

IGUIFont* CGUIEnvironment::getBuiltInFont() const
{
	// Looked up by its name: another font's name may sort before it.
	SFont entry;
	entry.NamedPath.setPath(BuiltInFontName);
	entry.Font = 0;
	const s32 index = Fonts.binarySearch(entry);
	return index != -1 ? Fonts[index].Font : 0;
}

IGUISpriteBank* CGUIEnvironment::getSpriteBank(const io::path& filename)
{
	SSpriteBank entry;
	entry.NamedPath.setPath(filename);
	entry.Bank = 0;
	const s32 index = Banks.binarySearch(entry);
	if (index != -1)
		return Banks[index].Bank;
	if (filename != BuiltInFontName && (!FileSystem || !FileSystem->fileExists(filename)))
		os::log("Could not load sprite bank because the file does not exist", entry.NamedPath.getPath(), LOG_DEBUG);
	return 0;
}

IGUISpriteBank* CGUIEnvironment::addEmptySpriteBank(const io::path& name)
{
	SSpriteBank entry;
	entry.NamedPath.setPath(name);
	if (Banks.binarySearch(entry) != -1)
		return 0;
	entry.Bank = new CGUISpriteBank(this);
	Banks.pushBack(entry);
	Banks.sort();
	return entry.Bank;
}

IGUIElement* CGUIEnvironment::addModalScreen(IGUIElement* parent)
{
	IGUIElement* screen = new CGUIModalScreen(this, parent ? parent : this, -1);
	screen->drop();
	return screen;
}

IGUIButton* CGUIEnvironment::addButton(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	const wchar_t* text, const wchar_t* tooltiptext)
{
	IGUIButton* button = new CGUIButton(this, parent ? parent : this, id, rectangle);
	if (text)
		button->setText(text);
	if (tooltiptext)
		button->setToolTipText(tooltiptext);
	button->drop();
	return button;
}

IGUIWindow* CGUIEnvironment::addWindow(const core::rect<s32>& rectangle, bool modal, const wchar_t* text,
	IGUIElement* parent, s32 id)
{
	parent = parent ? parent : this;
	if (modal)
		parent = addModalScreen(parent);
	IGUIWindow* win = new CGUIWindow(this, parent, id, rectangle);
	if (text)
		win->setText(text);
	win->drop();
	return win;
}

IGUIWindow* CGUIEnvironment::addMessageBox(const wchar_t* caption, const wchar_t* text, bool modal, s32 flags,
	IGUIElement* parent, s32 id, video::ITexture* image)
{
	parent = parent ? parent : this;
	if (modal)
		parent = addModalScreen(parent);
	const core::rect<s32> r = parent->getAbsolutePosition();
	IGUIWindow* box = new CGUIMessageBox(this, caption, text, flags, parent, id,
		core::rect<s32>(0, 0, r.getWidth(), r.getHeight()), image);
	box->drop();
	return box;
}

IGUIScrollBar* CGUIEnvironment::addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent,
	s32 id)
{
	IGUIScrollBar* bar = new CGUIScrollBar(horizontal, this, parent ? parent : this, id, rectangle);
	bar->drop();
	return bar;
}

IGUIImage* CGUIEnvironment::addImage(video::ITexture* image, core::position2di pos, bool useAlphaChannel,
	IGUIElement* parent, s32 id, const wchar_t* text)
{
	core::dimension2di size(0, 0);
	if (image)
		size = core::dimension2di((s32)image->getSourceSize().Width, (s32)image->getSourceSize().Height);
	IGUIImage* img = new CGUIImage(this, parent ? parent : this, id,
		core::rect<s32>(pos, core::position2di(pos.X + size.Width, pos.Y + size.Height)));
	if (text)
		img->setText(text);
	img->setUseAlphaChannel(useAlphaChannel);
	img->setImage(image);
	img->drop();
	return img;
}

IGUIImage* CGUIEnvironment::addImage(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	const wchar_t* text, bool useAlphaChannel)
{
	IGUIImage* img = new CGUIImage(this, parent ? parent : this, id, rectangle);
	if (text)
		img->setText(text);
	img->setUseAlphaChannel(useAlphaChannel);
	img->drop();
	return img;
}

IGUICheckBox* CGUIEnvironment::addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent,
	s32 id, const wchar_t* text)
{
	IGUICheckBox* box = new CGUICheckBox(checked, this, parent ? parent : this, id, rectangle);
	if (text)
		box->setText(text);
	box->drop();
	return box;
}

IGUIListBox* CGUIEnvironment::addListBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	bool drawBackground)
{
	IGUIListBox* list = new CGUIListBox(this, parent ? parent : this, id, rectangle, drawBackground);
	if (CurrentSkin && CurrentSkin->getSpriteBank())
		list->setSpriteBank(CurrentSkin->getSpriteBank());
	list->drop();
	return list;
}

IGUIMeshViewer* CGUIEnvironment::addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	const wchar_t* text)
{
	IGUIMeshViewer* viewer = new CGUIMeshViewer(this, parent ? parent : this, id, rectangle);
	if (text)
		viewer->setText(text);
	viewer->drop();
	return viewer;
}

IGUIFileOpenDialog* CGUIEnvironment::addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent, s32 id,
	bool restoreCurrentDirectory, const c8* startDirectory)
{
	parent = parent ? parent : this;
	if (modal)
		parent = addModalScreen(parent);
	IGUIFileOpenDialog* dialog = new CGUIFileOpenDialog(title, this, parent, id, restoreCurrentDirectory, startDirectory);
	dialog->drop();
	return dialog;
}

IGUITreeView* CGUIEnvironment::addTreeView(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	bool drawBackground, bool scrollBarVertical, bool scrollBarHorizontal)
{
	IGUITreeView* tree = new CGUITreeView(this, parent ? parent : this, id, rectangle, true, drawBackground,
		scrollBarVertical, scrollBarHorizontal);
	tree->setIconFont(getBuiltInFont());
	tree->drop();
	return tree;
}

IGUIStaticText* CGUIEnvironment::addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
	bool wordWrap, IGUIElement* parent, s32 id, bool fillBackground)
{
	IGUIStaticText* t = new CGUIStaticText(text, border, this, parent ? parent : this, id, rectangle, fillBackground);
	t->setWordWrap(wordWrap);
	t->drop();
	return t;
}

IGUIEditBox* CGUIEnvironment::addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
	IGUIElement* parent, s32 id)
{
	IGUIEditBox* box = new CGUIEditBox(text, border, this, parent ? parent : this, id, rectangle);
	box->drop();
	return box;
}

IGUISpinBox* CGUIEnvironment::addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
	IGUIElement* parent, s32 id)
{
	IGUISpinBox* box = new CGUISpinBox(text, border, this, parent ? parent : this, id, rectangle);
	box->drop();
	return box;
}

IGUITable* CGUIEnvironment::addTable(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	bool drawBackground)
{
	IGUITable* table = new CGUITable(this, parent ? parent : this, id, rectangle, true, drawBackground, false);
	table->drop();
	return table;
}

// --- 6. Element factories ------------------------------------------------------------------

IGUIElementFactory* CGUIEnvironment::getDefaultGUIElementFactory() const
{
	return getGUIElementFactory(0);
}

void CGUIEnvironment::registerGUIElementFactory(IGUIElementFactory* factoryToAdd)
{
	if (!factoryToAdd)
		return;
	factoryToAdd->grab();
	GUIElementFactoryList.pushBack(factoryToAdd);
}

u32 CGUIEnvironment::getRegisteredGUIElementFactoryCount() const
{
	return GUIElementFactoryList.size();
}

IGUIElementFactory* CGUIEnvironment::getGUIElementFactory(u32 index) const
{
	return index < GUIElementFactoryList.size() ? GUIElementFactoryList[index] : 0;
}

IGUIElement* CGUIEnvironment::addGUIElement(const c8* elementName, IGUIElement* parent)
{
	if (!parent)
		parent = this;
	for (s32 i = (s32)GUIElementFactoryList.size() - 1; i >= 0; --i)
		if (IGUIElement* node = GUIElementFactoryList[i]->createElementByName(elementName, parent))
			return node;
	return 0;
}

// --- 7. GUI files: saving and loading ------------------------------------------------------

void CGUIEnvironment::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!CurrentSkin)
		return;
	const s32 type = core::clamp<s32>(CurrentSkin->getType(), 0, EGST_UNKNOWN);
	out->addEnum("Skin", type, GUISkinTypeNames);
	CurrentSkin->serializeAttributes(out, options);
}

void CGUIEnvironment::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (in->existsAttribute("Skin"))
	{
		s32 type = in->getAttributeAsEnumeration("Skin", GUISkinTypeNames);
		if (type < 0 || type >= EGST_COUNT)
			type = EGST_UNKNOWN;
		if (!CurrentSkin || CurrentSkin->getType() != type)
		{
			IGUISkin* skin = createSkin((EGuiSkinType)type);
			setSkin(skin);
			skin->drop();
		}
		CurrentSkin->deserializeAttributes(in, options);
	}
	RelativeRect = AbsoluteRect = screenRect(Driver);
}

bool CGUIEnvironment::saveGUI(const io::path& filename, IGUIElement* start)
{
	io::IWriteFile* file = FileSystem ? FileSystem->openWriteFile(filename) : 0;
	if (!file)
		return false;
	const bool result = saveGUI(file, start);
	file->drop();
	return result;
}

bool CGUIEnvironment::saveGUI(io::IWriteFile* file, IGUIElement* start)
{
	if (!file || !FileSystem)
		return false;
	io::IXMLWriter* writer = FileSystem->createXmlWriterForFile(file);
	if (!writer)
		return false;
	writer->writeHeader();
	writeGUIElement(writer, start ? start : this);
	writer->drop();
	return true;
}

void CGUIEnvironment::writeGUIElement(io::IXMLWriter* writer, IGUIElement* node)
{
	if (!writer || !node)
		return;
	io::IAttributes* attributes = io::createAttributes();
	node->serializeAttributes(attributes);

	const wchar_t* name = 0;
	if (attributes->getAttributeCount())
	{
		if (node == this)
		{
			name = ElementGUI;
			writer->openElement(name);
		}
		else
		{
			name = ElementElement;
			const core::stringw type(node->getTypeName());
			writer->openElement(name, false, L"type", type.c_str());
		}
		writer->writeLineBreak();
		writer->writeLineBreak();
		attributes->write(writer);
		writer->writeLineBreak();
	}
	attributes->drop();

	for (IGUIElement* child : node->getChildList())
		if (!child->isSubElement())
			writeGUIElement(writer, child);

	if (name)
	{
		writer->closeElement(name);
		writer->writeLineBreak();
		writer->writeLineBreak();
	}
}

bool CGUIEnvironment::loadGUI(const io::path& filename, IGUIElement* parent)
{
	io::IReadFile* file = FileSystem ? FileSystem->openReadFile(filename) : 0;
	if (!file)
	{
		os::log("Unable to open gui file", filename, LOG_ERROR);
		return false;
	}
	const bool result = loadGUI(file, parent);
	file->drop();
	return result;
}

bool CGUIEnvironment::loadGUI(io::IReadFile* file, IGUIElement* parent)
{
	if (!file)
	{
		os::log("Unable to open GUI file", LOG_ERROR);
		return false;
	}
	io::IXMLReader* reader = FileSystem ? FileSystem->createXmlReaderForFile(file) : 0;
	if (!reader)
	{
		os::log("GUI is not a valid XML file", file->getFileName(), LOG_ERROR);
		return false;
	}
	bool sawGUI = false;
	while (reader->readNext())
	{
		sawGUI = sawGUI || (reader->getNodeType() == io::NODE_ELEMENT && isElementTag(reader));
		readGUIElement(reader, parent);
	}
	reader->drop();
	// A document without any GUI element is some other file, not an empty GUI.
	if (!sawGUI)
		os::log("GUI is not a valid XML file", file->getFileName(), LOG_ERROR);
	return sawGUI;
}

void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* node)
{
	readElement(reader, node, 0);
}

void CGUIEnvironment::skipElement(io::IXMLReader* reader)
{
	if (reader->isEmptyElement())
		return;
	u32 depth = 1;
	while (depth && reader->readNext())
	{
		if (!isElementTag(reader))
			continue;
		if (reader->getNodeType() == io::NODE_ELEMENT && !reader->isEmptyElement())
			++depth;
		else if (reader->getNodeType() == io::NODE_ELEMENT_END)
			--depth;
	}
}

void CGUIEnvironment::readElement(io::IXMLReader* reader, IGUIElement* node, u32 depth)
{
	if (!reader)
		return;
	const io::XmlNodeType type = reader->getNodeType();
	if (type == io::NODE_NONE || type == io::NODE_UNKNOWN || type == io::NODE_ELEMENT_END)
		return;

	IGUIElement* deferredNode = 0;
	const bool isElement = type == io::NODE_ELEMENT;
	if (isElement && named(reader, ElementGUI))
	{
		// Elements below "qel_gui" go to the parent the caller asked for.
		if (node && node != this)
			deferredNode = node;
		node = this;
	}
	else if (isElement && named(reader, ElementElement))
	{
		const core::stringc typeName(reader->getAttributeValueOrEmpty(L"type"));
		node = addGUIElement(typeName.c_str(), node);
		if (!node)
			os::log("Could not create GUI element of unknown type", typeName.c_str(), LOG_INFORMATION);
	}

	// An element closed in its own tag has no content to read.
	if (isElement && reader->isEmptyElement())
		return;

	// The node is held while its content is read: a loaded element may remove others.
	if (node)
		node->grab();
	while (reader->readNext())
	{
		if (reader->getNodeType() == io::NODE_ELEMENT_END && isElementTag(reader))
			break;
		if (reader->getNodeType() != io::NODE_ELEMENT)
			continue;
		if (named(reader, ElementAttributes))
		{
			io::IAttributes* attributes = io::createAttributes(Driver);
			if (!reader->isEmptyElement())
				attributes->read(reader, true);
			if (node)
				node->deserializeAttributes(attributes);
			attributes->drop();
		}
		else if (isElementTag(reader))
		{
			if (depth + 1 < MaxElementDepth)
				readElement(reader, deferredNode ? deferredNode : node, depth + 1);
			else
			{
				os::log("GUI elements nested too deeply, skipped a subtree", LOG_WARNING);
				skipElement(reader);
			}
		}
		else
		{
			const core::stringc name(reader->getNodeName());
			os::log("Found unknown element in qelvanta GUI file", name.c_str(), LOG_INFORMATION);
		}
	}
	if (node)
		node->drop();
}

} // end namespace gui
} // end namespace qel
