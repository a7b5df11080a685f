// The X11 device's clipboard.
#include "device/x11Clipboard.h"
#include "os/qelClock.h"
#include "os/qelLog.h"
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <poll.h>

namespace qel
{

// Offers text to other X clients through the CLIPBOARD selection and fetches the text that they
// offer. attach must run first: it makes the atoms and the window that both directions share, and
// without a display copyText, handleEvent and getText do nothing. copyText only keeps the text and
// claims the selection; the bytes travel later, when a client's request reaches handleEvent and
// answer writes them into a property of that client's window. getText works the other way round:
// the owner writes into a property of our window, waitForNotify waits for its answer, and the
// result is copied into Received.
CClipboardX11::CClipboardX11()
	: XDisplay(0), SelectionWindow(0), Clipboard(None), Utf8String(None), Targets(None), Text(None), Property(None)
{
}

CClipboardX11::~CClipboardX11()
{
	// A clipboard that is still attached destroys its window here, so the display must still be
	// open; after an earlier detach this does nothing.
	detach(false);
}

void CClipboardX11::attach(Display* display)
{
	XDisplay = display;
	Clipboard = XInternAtom(display, "CLIPBOARD", False);
	Utf8String = XInternAtom(display, "UTF8_STRING", False);
	Targets = XInternAtom(display, "TARGETS", False);
	Text = XInternAtom(display, "TEXT", False);
	Property = XInternAtom(display, "QELVANTA_CLIPBOARD", False);
	// The selection needs a window even when the device shows none.
	SelectionWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
}

void CClipboardX11::detach(bool connectionLost)
{
	// With the connection lost no request may be sent, so only the members are cleared.
	if (XDisplay && SelectionWindow && !connectionLost)
		XDestroyWindow(XDisplay, SelectionWindow);
	XDisplay = 0;
	SelectionWindow = 0;
}

void CClipboardX11::copyText(const c8* text)
{
	if (!XDisplay || !text)
		return;
	Offered = text;
	XSetSelectionOwner(XDisplay, Clipboard, SelectionWindow, CurrentTime);
	// Other clients see the new owner as soon as the call returns.
	XSync(XDisplay, False);
}

bool CClipboardX11::handleEvent(const XEvent& event)
{
	if (!XDisplay)
		return false;
	if (event.type == SelectionRequest)
	{
		answer(event);
		return true;
	}
	// Another client has taken the selection over, so the kept text is no longer the clipboard's
	// content.
	if (event.type == SelectionClear && event.xselectionclear.window == SelectionWindow)
	{
		Offered = "";
		return true;
	}
	return false;
}

void CClipboardX11::answer(const XEvent& event)
{
	const XSelectionRequestEvent& request = event.xselectionrequest;
	XSelectionEvent reply = {};
	reply.type = SelectionNotify;
	reply.requestor = request.requestor;
	reply.selection = request.selection;
	reply.target = request.target;
	reply.time = request.time;
	// Old clients name no property; the target is the property then.
	reply.property = request.property != None ? request.property : request.target;

	// A property of None in the reply means refusal. The notification is sent in this case too, so
	// the requestor isn't left waiting.
	if (request.selection != Clipboard || request.owner != SelectionWindow)
		reply.property = None;
	else if (request.target == Targets)
	{
		// Format 32 data is passed to Xlib as an array of longs, also where a long has 64 bits, so
		// Atom elements fit as they are.
		const Atom targets[] = {Targets, Utf8String, XA_STRING, Text};
		XChangeProperty(XDisplay, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
			reinterpret_cast<const unsigned char*>(targets), 4);
	}
	else if (request.target == Utf8String || request.target == XA_STRING || request.target == Text)
	{
		const Atom type = request.target == XA_STRING ? XA_STRING : Utf8String;
		XChangeProperty(XDisplay, request.requestor, reply.property, type, 8, PropModeReplace,
			reinterpret_cast<const unsigned char*>(Offered.c_str()), static_cast<int>(Offered.size()));
	}
	else
		reply.property = None;
	XEvent message;
	message.xselection = reply;
	XSendEvent(XDisplay, request.requestor, False, NoEventMask, &message);
	XFlush(XDisplay);
}

bool CClipboardX11::waitForNotify(XEvent& event, u32 timeoutMs)
{
	// Only the answer is taken from the queue; every other event stays for the device.
	const u32 start = os::Clock::getRealTime();
	for (;;)
	{
		if (XCheckTypedWindowEvent(XDisplay, SelectionWindow, SelectionNotify, &event))
			return true;
		// The unsigned difference stays right when the counter wraps: from 4294967290 to 4 it
		// gives 10.
		const u32 elapsed = os::Clock::getRealTime() - start;
		if (!XDisplay || elapsed >= timeoutMs)
			return false;
		pollfd wait = {ConnectionNumber(XDisplay), POLLIN, 0};
		::poll(&wait, 1, static_cast<int>(timeoutMs - elapsed));
		XEventsQueued(XDisplay, QueuedAfterReading);
	}
}

const c8* CClipboardX11::getText()
{
	if (!XDisplay)
		return 0;
	const Window owner = XGetSelectionOwner(XDisplay, Clipboard);
	// Our own text is returned directly. A request to ourselves would time out, because
	// waitForNotify leaves the SelectionRequest in the queue unanswered.
	if (owner == SelectionWindow)
		return Offered.c_str();
	if (owner == None)
		return 0;

	const Atom targets[] = {Utf8String, XA_STRING};
	for (Atom target : targets)
	{
		XConvertSelection(XDisplay, Clipboard, target, Property, SelectionWindow, CurrentTime);
		XEvent event;
		if (!waitForNotify(event, 1000))
			return 0;
		// The owner can't supply this form, so the next one is tried; a timeout above ends the
		// whole attempt instead.
		if (event.xselection.property == None)
			continue;

		Atom type = None;
		int format = 0;
		unsigned long count = 0, after = 0;
		unsigned char* data = 0;
		// Texts up to 1 MiB in one piece; an incremental transfer is not supported.
		const bool read = XGetWindowProperty(XDisplay, SelectionWindow, Property, 0, 1 << 18, True, AnyPropertyType,
			&type, &format, &count, &after, &data) == Success;
		const bool ok = read && data && format == 8 && (type == Utf8String || type == XA_STRING);
		if (ok)
		{
			// The copy outlives XFree, and the returned pointer holds until a later getText
			// changes Received.
			Received = "";
			Received.append(reinterpret_cast<const c8*>(data), static_cast<u32>(count));
		}
		if (data)
			XFree(data);
		if (ok)
			return Received.c_str();
		if (read)
			os::log("The clipboard's text is too long or in an unsupported form.", LOG_WARNING);
		return 0;
	}
	return 0;
}

COSOperatorX11::COSOperatorX11(const core::stringc& osVersion) : COSOperator(osVersion, &Clipboard)
{
}

CClipboardX11& COSOperatorX11::getClipboard()
{
	return Clipboard;
}

} // end namespace qel
