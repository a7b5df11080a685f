// The clipboard of the X11 device: the CLIPBOARD selection, offered from a small unmapped window
// of the device's display and read from whichever client owns it.
#ifndef QEL_X11_CLIPBOARD_H_INCLUDED
#define QEL_X11_CLIPBOARD_H_INCLUDED

#include "os/COSOperator.h"
#include "os/qelClipboard.h"
#include "device/x11Types.h"

namespace qel
{

class CClipboardX11 : public os::IClipboard
{
public:
	CClipboardX11();
	~CClipboardX11() override;

	//! Starts serving the display (the device's connection, not owned).
	void attach(Display* display);

	//! Stops using the display; with connectionLost nothing is freed on it any more.
	void detach(bool connectionLost);

	//! Offers the text as the clipboard's content.
	void copyText(const c8* text) override;

	//! The clipboard's text: ours, or that of the owning client (asked for, up to one second).
	const c8* getText() override;

	//! Handles a selection event of the device's queue; false for events of other kinds.
	bool handleEvent(const _XEvent& event);

private:
	//! Answers a selection request.
	void answer(const _XEvent& event);
	bool waitForNotify(_XEvent& event, u32 timeoutMs);

	Display* XDisplay;
	x11::Window SelectionWindow;
	x11::Atom Clipboard, Utf8String, Targets, Text, Property;
	core::stringc Offered;
	core::stringc Received;
};

//! The operating-system services of the X11 device, owning its clipboard so that the clipboard
//! lives exactly as long as the services (a host may hold them past the device).
class COSOperatorX11 : public COSOperator
{
public:
	explicit COSOperatorX11(const core::stringc& osVersion);

	CClipboardX11& getClipboard();

private:
	CClipboardX11 Clipboard;
};

} // end namespace qel

#endif
