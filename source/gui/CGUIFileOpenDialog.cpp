// The file-open dialog.
#include "gui/CGUIFileOpenDialog.h"
#include "gui/CGUIButton.h"
#include "gui/CGUIEditBox.h"
#include "gui/CGUIListBox.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"
#include "io/IFileList.h"
#include "io/IFileSystem.h"

#include <clocale>

namespace qel
{
namespace gui
{
namespace
{
// Builds a window with a list, a name field and buttons, and lets the user browse by moving the
// file system's current directory. The list is refilled from that directory after each move, so
// the directory is state shared with whatever else uses the file system. Clicks in the child
// controls come back through OnEvent(), which records the picked entry as either a file or a
// directory and reports it to the parent when OK is pressed. Choosing a file or cancelling closes
// the dialog, and closing puts back the earlier directory if one was saved.
const s32 DialogWidth = 350;
const s32 DialogHeight = 300;

//! The dialog's rectangle, centred in the parent.
core::rect<s32> centredIn(IGUIElement* parent)
{
	// Only the parent's size matters, since the result is relative to it. An 800 by 600 parent
	// gives the corner (225, 150) and the rectangle ends at (575, 450). With no parent the size is
	// zero and the corner becomes (-175, -150).
	const core::rect<s32> p = parent ? parent->getAbsolutePosition() : core::rect<s32>(0, 0, 0, 0);
	const core::position2di corner((p.getWidth() - DialogWidth) / 2, (p.getHeight() - DialogHeight) / 2);
	return core::rect<s32>(corner, corner + core::position2di(DialogWidth, DialogHeight));
}
}

// The new controls are held by the references taken here until the destructor drops them. Setting
// the locale affects character conversion in the whole process, not just in this dialog.
CGUIFileOpenDialog::CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent,
	s32 id, bool restoreDirectory, const c8* startDirectory)
	: IGUIFileOpenDialog(environment, parent, id, centredIn(parent)),
	  FileSystem(0), FileList(0), CloseButton(0), OkButton(0), CancelButton(0), FileBox(0), NameField(0),
	  DragStart(0, 0), Dragging(false)
{
	setDebugName("CGUIFileOpenDialog");
	Text = title ? title : L"";
	// Names on disk are multibyte texts in the user's encoding.
	std::setlocale(LC_CTYPE, "");

	IGUISkin* skin = skinOf(Environment);
	const s32 buttonw = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;
	const s32 width = RelativeRect.getWidth();
	const s32 height = RelativeRect.getHeight();

	// With the fallback width of 15 the button spans x 331 to 346 and y 3 to 18.
	CloseButton = new CGUIButton(Environment, this, -1,
		core::rect<s32>(width - buttonw - 4, 3, width - 4, 3 + buttonw));
	CloseButton->setSubElement(true);
	CloseButton->setTabStop(false);
	CloseButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
	if (skin)
	{
		CloseButton->setSpriteBank(skin->getSpriteBank());
		CloseButton->setSprite(EGBS_BUTTON_UP, (s32)skin->getIcon(EGDI_WINDOW_CLOSE), skin->getColor(EGDC_WINDOW_SYMBOL));
		CloseButton->setSprite(EGBS_BUTTON_DOWN, (s32)skin->getIcon(EGDI_WINDOW_CLOSE), skin->getColor(EGDC_WINDOW_SYMBOL));
		CloseButton->setToolTipText(skin->getDefaultText(EGDT_WINDOW_CLOSE));
	}

	OkButton = new CGUIButton(Environment, this, -1, core::rect<s32>(width - 80, 30, width - 10, 50));
	OkButton->setSubElement(true);
	OkButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
	CancelButton = new CGUIButton(Environment, this, -1, core::rect<s32>(width - 80, 55, width - 10, 75));
	CancelButton->setSubElement(true);
	CancelButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
	// Captions come from the skin, so without one none are set here. OnEvent() tells the buttons
	// apart by pointer and does not depend on them.
	if (skin)
	{
		OkButton->setText(skin->getDefaultText(EGDT_MSG_BOX_OK));
		CancelButton->setText(skin->getDefaultText(EGDT_MSG_BOX_CANCEL));
	}

	// At 350 by 300 the list covers (10, 55) to (260, 290), which leaves 10 pixels before the
	// buttons that start at x 270.
	FileBox = new CGUIListBox(Environment, this, -1, core::rect<s32>(10, 55, width - 90, height - 10), true);
	FileBox->setSubElement(true);
	FileBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
	if (skin && skin->getSpriteBank())
		FileBox->setSpriteBank(skin->getSpriteBank());

	NameField = new CGUIEditBox(0, true, Environment, this, -1, core::rect<s32>(10, 30, width - 90, 50));
	NameField->setSubElement(true);
	NameField->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);

	if (Environment)
		hold(FileSystem, Environment->getFileSystem());
	if (FileSystem)
	{
		// The current directory must be read before the start directory is applied, or closing the
		// dialog would return to the start directory instead of the caller's.
		if (restoreDirectory)
			RestoreDirectory = FileSystem->getCurrentDirectory();
		if (startDirectory && *startDirectory)
		{
			StartDirectory = startDirectory;
			FileSystem->changeCurrentDirectory(StartDirectory);
		}
	}
	setTabGroup(true);
	setTabStop(true);
	setTabOrder(-1);
	if (Environment)
		Environment->setFocus(this);
	// Runs last because it writes to FileBox and NameField without null checks and lists whatever
	// directory is current by now.
	fillListBox();
}

CGUIFileOpenDialog::~CGUIFileOpenDialog()
{
	CloseButton->drop();
	OkButton->drop();
	CancelButton->drop();
	FileBox->drop();
	NameField->drop();
	if (FileList)
		FileList->drop();
	// Covers a dialog destroyed without remove(). It needs FileSystem, so it must come before that
	// reference is dropped.
	restoreDirectory();
	if (FileSystem)
		FileSystem->drop();
}

// Both remove() and the destructor call this. The second call must find no saved path, otherwise
// it would undo a directory change made by someone else in between.
void CGUIFileOpenDialog::restoreDirectory()
{
	if (FileSystem && RestoreDirectory.size())
		FileSystem->changeCurrentDirectory(RestoreDirectory);
	RestoreDirectory = "";
}

void CGUIFileOpenDialog::remove()
{
	// Done before the base call, which may give up the last reference to this object.
	restoreDirectory();
	IGUIFileOpenDialog::remove();
}

// Row i of the list box is entry i of FileList, because entries are added in order and none is
// skipped. entrySelected() depends on this, so sorting or filtering only one side would pick the
// wrong file.
void CGUIFileOpenDialog::fillListBox()
{
	FileName = L"";
	DirectoryName = "";
	FileBox->clear();
	if (FileList)
		FileList->drop();
	// Cleared before the early return, so that neither the destructor nor the next refill drops
	// the old listing twice.
	FileList = 0;
	if (!FileSystem)
		return;
	FileList = FileSystem->createDirectoryListing();
	IGUISkin* skin = skinOf(Environment);
	const s32 dirIcon = skin ? (s32)skin->getIcon(EGDI_DIRECTORY) : -1;
	const s32 fileIcon = skin ? (s32)skin->getIcon(EGDI_FILE) : -1;
	for (u32 i = 0; FileList && i < FileList->getCount(); ++i)
	{
		const core::stringw name = widenText(FileList->getName(i).c_str());
		FileBox->addItem(name.c_str(), FileList->isDirectory(i) ? dirIcon : fileIcon);
	}
	NameField->setText(widenText(FileSystem->getCurrentDirectory().c_str()).c_str());
}

// Refills even if the move did not succeed, so the list and the name field show the directory that
// is really current, not the one asked for.
void CGUIFileOpenDialog::changeDirectory(const io::path& directory)
{
	if (FileSystem)
		FileSystem->changeCurrentDirectory(directory);
	fillListBox();
}

// The extra reference keeps the object alive while remove() takes it out of the tree. The parent
// is told first, while the dialog is still attached, its choice is readable and the browsed
// directory is still current. After drop() the object may be gone, so callers must return without
// touching members.
void CGUIFileOpenDialog::finish(EGUIEventType kind)
{
	grab();
	notifyParent(this, kind);
	remove();
	drop();
}

void CGUIFileOpenDialog::entrySelected(bool again)
{
	const s32 selected = FileBox->getSelected();
	// Rejects an empty selection (a negative index) and an index beyond the listing.
	if (!FileList || selected < 0 || (u32)selected >= FileList->getCount())
		return;
	// A copy is taken because changeDirectory() drops the listing the name came from.
	const io::path full = FileList->getFullName((u32)selected);
	if (FileList->isDirectory((u32)selected))
	{
		if (again)
		{
			changeDirectory(full);
			// The listing has been replaced, so the old index must not reach the getName() call
			// below.
			return;
		}
		DirectoryName = full;
		FileName = L"";
	}
	else
	{
		FileName = widenText(full.c_str());
		DirectoryName = "";
	}
	NameField->setText(widenText(FileList->getName((u32)selected).c_str()).c_str());
}

// Events handled here return true; the rest go on to the base class, including everything that
// arrives while the dialog is disabled.
bool CGUIFileOpenDialog::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);

	switch (event.type)
	{
	case EVENT_GUI:
		switch (event.gui.kind)
		{
		case GUI_FOCUS_LOST:
			Dragging = false;
			break;
		case GUI_BUTTON_CLICKED:
			if (event.gui.caller == CloseButton || event.gui.caller == CancelButton)
			{
				finish(GUI_FILE_DIALOG_CANCELLED);
				return true;
			}
			if (event.gui.caller == OkButton)
			{
				// A chosen directory is reported and the dialog stays open, while a chosen file
				// closes it. With nothing chosen the click is still consumed.
				if (DirectoryName.size())
					notifyParent(this, GUI_DIRECTORY_SELECTED);
				if (FileName.size())
					finish(GUI_FILE_SELECTED);
				return true;
			}
			break;
		case GUI_LISTBOX_CHANGED:
		case GUI_LISTBOX_SELECTED_AGAIN:
			if (event.gui.caller == FileBox)
			{
				// The flag separates picking from opening: the first selection of a directory only
				// records it, and selecting it again enters it. A file is just recorded both
				// times.
				entrySelected(event.gui.kind == GUI_LISTBOX_SELECTED_AGAIN);
				return true;
			}
			break;
		case GUI_EDITBOX_ENTER:
			if (event.gui.caller == NameField)
			{
				// Enter treats the typed text as a directory to move to; it does not accept a
				// file.
				changeDirectory(narrowText(NameField->getText()).c_str());
				return true;
			}
			break;
		default:
			break;
		}
		break;
	case EVENT_MOUSE:
		// the wheel anywhere on the dialog scrolls the list
		if (event.mouse.kind == MOUSE_WHEEL)
			return FileBox->OnEvent(event);
		if (dragWithMouse(this, event, DragStart, Dragging, true))
			return true;
		break;
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

void CGUIFileOpenDialog::draw()
{
	// Returning here also skips the child controls, which are drawn by the base call at the end.
	if (!IsVisible)
		return;
	if (IGUISkin* skin = skinOf(Environment))
	{
		core::rect<s32> title = skin->draw3DWindowBackground(this, true, skin->getColor(EGDC_ACTIVE_BORDER),
			AbsoluteRect, &AbsoluteClippingRect);
		if (Text.size())
		{
			title.UpperLeftCorner.X += skin->getSize(EGDS_TITLEBARTEXT_DISTANCE_X);
			title.UpperLeftCorner.Y += skin->getSize(EGDS_TITLEBARTEXT_DISTANCE_Y);
			// Shortens the caption area to leave room for the close button: a button width of 15
			// takes 20 pixels off the right.
			title.LowerRightCorner.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 5;
			if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
				font->draw(Text, title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &AbsoluteClippingRect);
		}
	}
	// Comes after the background so that the controls appear on top of it.
	IGUIElement::draw();
}

void CGUIFileOpenDialog::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIFileOpenDialog::serializeAttributes(out, options);
	out->addString("StartDirectory", StartDirectory.c_str());
	out->addString("RestoreDirectory", RestoreDirectory.c_str());
}

void CGUIFileOpenDialog::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIFileOpenDialog::deserializeAttributes(in, options);
	Dragging = false;
	// Replaces the path saved by the constructor, so closing a loaded dialog returns to the
	// directory stored with it.
	RestoreDirectory = in->getAttributeAsString("RestoreDirectory").c_str();
	StartDirectory = in->getAttributeAsString("StartDirectory").c_str();
	// Loading a dialog with a start directory moves the file system there at once and refills the
	// list; without one the present listing stays.
	if (StartDirectory.size())
		changeDirectory(StartDirectory);
}

} // end namespace gui
} // end namespace qel
