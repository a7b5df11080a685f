/* A C99 host of the GUI under a private Xvfb: it opens an X11 device window through the C
   interface with a button, an edit box and a list box, then acts as a user with XTEST input
   (pointer moves, clicks, typed keys) and checks the GUI events its callback receives and the
   controls' state read back through the exports. */
#define _POSIX_C_SOURCE 200809L
#define _XOPEN_SOURCE 700
#include "qelvanta-c.h"
#include "glHostSupport.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string.h>
#include <time.h>
#include <wchar.h>

/* What the callback saw: the GUI events of the host's controls, in order. */
#define MAX_SEEN 64
static struct
{
	int32_t kind;
	QelGUIElement* caller;
} seen[MAX_SEEN];
static int seenCount = 0;

static bool onEvent(const QelEvent* event)
{
	if (event->type == QEL_EVENT_GUI && seenCount < MAX_SEEN && event->u.gui.kind != QEL_GUI_HOVERED
		&& event->u.gui.kind != QEL_GUI_LEFT && event->u.gui.kind != QEL_GUI_FOCUSED
		&& event->u.gui.kind != QEL_GUI_FOCUS_LOST)
	{
		seen[seenCount].kind = event->u.gui.kind;
		seen[seenCount].caller = event->u.gui.caller;
		++seenCount;
	}
	return false;
}

static QelDevice* device;
static Display* probe;
static Window window;

/* One frame of the host's loop. */
static bool frame(void)
{
	QelDriver* driver = DeviceGetVideoDriver(device);
	if (!DeviceRun(device))
		return false;
	DriverBeginScene(driver, true, true, 0xFF303030u, NULL, NULL);
	GUIEnvironmentDrawAll(DeviceGetGUIEnvironment(device));
	DriverEndScene(driver);
	return true;
}

static void sleepMs(long ms)
{
	struct timespec t;
	t.tv_sec = ms / 1000;
	t.tv_nsec = (ms % 1000) * 1000000L;
	nanosleep(&t, NULL);
}

/* Runs frames until the callback has seen an event of that kind from that caller, about two
   seconds at most. */
static bool waitFor(int32_t kind, QelGUIElement* caller)
{
	int tries, i;
	for (tries = 0; tries < 200; ++tries)
	{
		XSync(probe, False);
		if (!frame())
			return false;
		for (i = 0; i < seenCount; ++i)
			if (seen[i].kind == kind && seen[i].caller == caller)
				return true;
		sleepMs(10);
	}
	return false;
}

/* Lets the device take in whatever input is on its way. */
static void settle(void)
{
	int i;
	XSync(probe, False);
	for (i = 0; i < 10; ++i)
	{
		frame();
		sleepMs(5);
	}
}

static void pointTo(int x, int y)
{
	int rootX = 0, rootY = 0;
	Window child;
	XTranslateCoordinates(probe, window, DefaultRootWindow(probe), x, y, &rootX, &rootY, &child);
	XTestFakeMotionEvent(probe, 0, rootX, rootY, CurrentTime);
	XSync(probe, False);
}

static void clickAt(int x, int y)
{
	pointTo(x, y);
	settle();
	XTestFakeButtonEvent(probe, 1, True, CurrentTime);
	XSync(probe, False);
	settle();
	XTestFakeButtonEvent(probe, 1, False, CurrentTime);
	XSync(probe, False);
}

static void typeKey(KeySym sym)
{
	const KeyCode code = XKeysymToKeycode(probe, sym);
	XTestFakeKeyEvent(probe, code, True, CurrentTime);
	XTestFakeKeyEvent(probe, code, False, CurrentTime);
	XSync(probe, False);
}

/* The device's window: the one top-level window of the private server. */
static Window findWindow(void)
{
	Window root, parent, *children = NULL, found = 0;
	unsigned int count = 0, i;
	if (XQueryTree(probe, DefaultRootWindow(probe), &root, &parent, &children, &count))
	{
		for (i = 0; i < count; ++i)
		{
			XWindowAttributes a;
			if (XGetWindowAttributes(probe, children[i], &a) && a.map_state == IsViewable)
				found = children[i];
		}
		XFree(children);
	}
	return found;
}

static int countOf(int32_t kind, QelGUIElement* caller)
{
	int i, n = 0;
	for (i = 0; i < seenCount; ++i)
		n += seen[i].kind == kind && seen[i].caller == caller;
	return n;
}

int main(void)
{
	QelCreationParameters params;
	pid_t server = startXvfb();
	if (!server)
	{
		printf("guiXTestHost.c: Xvfb did not start\n");
		return 1;
	}
	qelDefaultCreationParameters(&params);
	params.deviceType = QEL_DEVICE_X11;
	params.driverType = QEL_DRIVER_TAVRINE;
	params.windowSize.Width = 320;
	params.windowSize.Height = 240;
	device = CreateDeviceEx(&params, onEvent);
	probe = XOpenDisplay(NULL);
	CHECK(device != NULL);
	CHECK(probe != NULL);
	if (device && probe)
	{
		QelGUIEnvironment* env = DeviceGetGUIEnvironment(device);
		const QelRecti buttonRect = {{10, 10}, {110, 40}};
		const QelRecti editRect = {{10, 50}, {200, 75}};
		const QelRecti listRect = {{10, 90}, {200, 200}};
		QelGUIButton* button = GUIEnvironmentAddButton(env, &buttonRect, NULL, 1, L"Press", NULL);
		QelGUIEditBox* edit = GUIEnvironmentAddEditBox(env, L"", &editRect, true, NULL, 2);
		QelGUIListBox* list = GUIEnvironmentAddListBox(env, &listRect, NULL, 3, true);
		QelGUIElement* buttonElement = (QelGUIElement*)button;
		QelGUIElement* editElement = (QelGUIElement*)edit;
		QelGUIElement* listElement = (QelGUIElement*)list;
		int tries;
		GUIListBoxAddItem(list, L"alpha");
		GUIListBoxAddItem(list, L"beta");
		GUIListBoxAddItem(list, L"gamma");

		/* the window appears once the device has run a little */
		for (tries = 0; tries < 100 && !window; ++tries)
		{
			frame();
			XSync(probe, False);
			window = findWindow();
			if (!window)
				sleepMs(10);
		}
		CHECK(window != 0);
		if (window)
		{
			/* the button: a click where it is drawn */
			clickAt(60, 25);
			CHECK(waitFor(QEL_GUI_BUTTON_CLICKED, buttonElement));
			CHECK(countOf(QEL_GUI_BUTTON_CLICKED, buttonElement) == 1);
			CHECK(GUIEnvironmentGetFocus(env) == buttonElement);

			/* the edit box: focused by a click, then typed into; return ends the input */
			clickAt(100, 62);
			settle();
			CHECK(GUIEnvironmentGetFocus(env) == editElement);
			typeKey(XK_h);
			typeKey(XK_i);
			CHECK(waitFor(QEL_GUI_EDITBOX_CHANGED, editElement));
			typeKey(XK_Return);
			CHECK(waitFor(QEL_GUI_EDITBOX_ENTER, editElement));
			CHECK(wcscmp(GUIElementGetText(editElement), L"hi") == 0);
			CHECK(countOf(QEL_GUI_EDITBOX_CHANGED, editElement) == 2);

			/* the list box: a click on its second row selects it */
			{
				int y = 92, target = -1;
				for (; y < 200 && target < 0; ++y)
					if (GUIListBoxGetItemAt(list, 50, y) == 1)
						target = y + 2;
				CHECK(target > 0);
				clickAt(50, target);
				CHECK(waitFor(QEL_GUI_LISTBOX_CHANGED, listElement));
				CHECK(GUIListBoxGetSelected(list) == 1);
			}
			/* nothing reached the host from a control it did not touch */
			CHECK(countOf(QEL_GUI_LISTBOX_CHANGED, buttonElement) == 0);
		}
	}
	if (probe)
		XCloseDisplay(probe);
	if (device)
		CHECK(DeviceDrop(&device));
	kill(server, SIGTERM);
	waitpid(server, NULL, 0);
	if (failures)
		printf("%d checks failed\n", failures);
	return failures ? 1 : 0;
}
