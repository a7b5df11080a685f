// Seam between the operating-system services and the window device that owns the clipboard.
#ifndef QEL_OS_CLIPBOARD_H_INCLUDED
#define QEL_OS_CLIPBOARD_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace os
{

//! A system clipboard; the device with a display connection implements it.
class IClipboard
{
public:
	virtual ~IClipboard() {}

	//! Offers a non-empty text as the clipboard's plain text.
	virtual void copyText(const c8* text) = 0;

	//! The clipboard's plain text, or null; valid until the next call.
	virtual const c8* getText() = 0;
};

} // end namespace os
} // end namespace qel

#endif
