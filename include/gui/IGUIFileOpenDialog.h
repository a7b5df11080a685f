// A dialog that lists the file system's current directory and lets the user pick a file or a
// directory; it tells its parent what was chosen and removes itself.
#ifndef QEL_I_GUI_FILE_OPEN_DIALOG_H_INCLUDED
#define QEL_I_GUI_FILE_OPEN_DIALOG_H_INCLUDED

#include "gui/IGUIElement.h"
#include "core/qelString.h"

namespace qel
{
namespace gui
{

class IGUIFileOpenDialog : public IGUIElement
{
public:
	IGUIFileOpenDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_FILE_OPEN_DIALOG, environment, parent, id, rectangle)
	{
	}

	//! The chosen file with its directory, or an empty text while none is chosen.
	virtual const wchar_t* getFileName() const = 0;
	//! The chosen directory, or an empty path while none is chosen.
	virtual const io::path& getDirectoryName() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
