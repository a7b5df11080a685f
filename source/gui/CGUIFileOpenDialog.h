// The file-open dialog: a movable frame with a title bar, a name field, a list of the current
// directory and OK and cancel buttons.
#ifndef QEL_C_GUI_FILE_OPEN_DIALOG_H_INCLUDED
#define QEL_C_GUI_FILE_OPEN_DIALOG_H_INCLUDED

#include "gui/IGUIFileOpenDialog.h"

namespace qel
{
namespace io
{
class IFileSystem;
class IFileList;
}
namespace gui
{
class IGUIButton;
class IGUIEditBox;
class IGUIListBox;

class CGUIFileOpenDialog : public IGUIFileOpenDialog
{
public:
	//! restoreDirectory: the current directory at creation comes back when the dialog goes.
	//! startDirectory (may be null): changed into before the first listing.
	CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		bool restoreDirectory, const c8* startDirectory);
	~CGUIFileOpenDialog() override;

	const wchar_t* getFileName() const override { return FileName.c_str(); }
	const io::path& getDirectoryName() const override { return DirectoryName; }

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	//! Leaves the tree; the current directory comes back now, not when the last holder lets go.
	void remove() override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	IGUIListBox* getListBox() const { return FileBox; }
	IGUIEditBox* getNameField() const { return NameField; }
	IGUIButton* getOkButton() const { return OkButton; }
	IGUIButton* getCancelButton() const { return CancelButton; }
	IGUIButton* getCloseButton() const { return CloseButton; }

private:
	//! Lists the current directory again and forgets the chosen names.
	void fillListBox();
	//! Changes the file system's current directory and lists it.
	void changeDirectory(const io::path& directory);
	//! Tells the parent, then removes the dialog.
	void finish(EGUIEventType kind);
	//! Reacts to the list's selection; again is a second selection of the same entry.
	void entrySelected(bool again);
	//! Changes back to the directory current at creation, once.
	void restoreDirectory();

	io::IFileSystem* FileSystem;
	io::IFileList* FileList;
	IGUIButton* CloseButton;
	IGUIButton* OkButton;
	IGUIButton* CancelButton;
	IGUIListBox* FileBox;
	IGUIEditBox* NameField;
	core::stringw FileName;
	io::path DirectoryName;
	io::path StartDirectory;
	io::path RestoreDirectory;
	core::position2di DragStart;
	bool Dragging;
};

} // end namespace gui
} // end namespace qel

#endif
