/* qel-gui: a window holding one of every GUI control, and a file-open dialog whose chosen mesh
   is shown in a mesh viewer. A C99 host on the engine's C interface.

     qel-gui [--device best|console|x11] [--frames N] [--screenshot FILE.png] [--open MESH-FILE]
             [--show colour|context|menu]

   "Open mesh..." opens the dialog; picking a mesh file and OK loads it into the viewer. With
   --open the demo plays the user: it opens the dialog in the mesh's folder, types the file's name
   into the list and presses OK; with --show it clicks the colour button, right-clicks the fader
   button for its context menu, or clicks the menu bar's File menu. --frames without --device
   runs headless on the console device.
   Exit status: 0 when it ran, 1 when --open found no mesh or the screenshot failed, 2 for bad
   options or a device this machine does not have. */
#include "qelvanta-c.h"
#include "hostPaths.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static const char Usage[] =
	"usage: qel-gui [--device best|console|x11] [--frames N] [--screenshot FILE.png] [--open MESH-FILE]\n"
	"               [--show colour|context|menu]\n";

enum
{
	IdOpen = 100,
	IdColour,
	IdQuit,
	IdFadeIn,
	IdFadeOut,
	IdFaderButton
};

/* What the controls and the callback share. */
static struct
{
	QelDevice* device;
	QelGUIEnvironment* env;
	QelGUIMeshViewer* viewer;
	QelGUIStaticText* status;
	QelGUIFileOpenDialog* dialog;
	QelGUIElement* colourDialog;
	QelGUIElement* menuBar;
	QelGUIElement* colourButton;
	QelGUIElement* faderButton;
	QelGUIInOutFader* fader;
	int fadedOut;
	int loaded;
} demo;

/* ---- The controls. Each adds one control at r under parent and returns it; a new control is
   one function here and one line in Controls below. The bars along the top of the screen get no
   rectangle: they size themselves. ---- */

static QelGUIElement* addMenuBar(QelGUIElement* parent, const QelRecti* r)
{
	QelGUIContextMenu* bar = GUIEnvironmentAddMenu(demo.env, parent, -1);
	QelGUIContextMenu* file;
	QelGUIContextMenu* view;
	QelGUIContextMenu* fader;
	(void)r;
	GUIContextMenuAddItem(bar, L"File", -1, true, true, false, false);
	GUIContextMenuAddItem(bar, L"View", -1, true, true, false, false);
	file = GUIContextMenuGetSubMenu(bar, 0);
	GUIContextMenuAddItem(file, L"Open mesh...", IdOpen, true, false, false, false);
	GUIContextMenuAddItem(file, L"Colour...", IdColour, true, false, false, false);
	GUIContextMenuAddSeparator(file);
	GUIContextMenuAddItem(file, L"Quit", IdQuit, true, false, false, false);
	view = GUIContextMenuGetSubMenu(bar, 1);
	GUIContextMenuAddItem(view, L"Fader", -1, true, true, false, false);
	fader = GUIContextMenuGetSubMenu(view, 0);
	GUIContextMenuAddItem(fader, L"Fade in", IdFadeIn, true, false, false, false);
	GUIContextMenuAddItem(fader, L"Fade out", IdFadeOut, true, false, false, false);
	demo.menuBar = qelGUIContextMenuAsGUIElement(bar);
	return demo.menuBar;
}

static QelGUIElement* addToolBar(QelGUIElement* parent, const QelRecti* r)
{
	QelGUIToolBar* bar = GUIEnvironmentAddToolBar(demo.env, parent, -1);
	(void)r;
	GUIToolBarAddButton(bar, IdOpen, L"Open", L"Open a mesh", NULL, NULL, false, false);
	GUIToolBarAddButton(bar, IdColour, L"Colour", L"Choose a colour", NULL, NULL, false, false);
	return qelGUIToolBarAsGUIElement(bar);
}

static QelGUIElement* addStaticText(QelGUIElement* parent, const QelRecti* r)
{
	demo.status = GUIEnvironmentAddStaticText(demo.env, L"No mesh yet", r, true, false, parent, -1, true);
	return qelGUIStaticTextAsGUIElement(demo.status);
}

static QelGUIElement* addOpenButton(QelGUIElement* parent, const QelRecti* r)
{
	return qelGUIButtonAsGUIElement(
		GUIEnvironmentAddButton(demo.env, r, parent, IdOpen, L"Open mesh...", L"Choose a mesh file"));
}

static QelGUIElement* addCheckBox(QelGUIElement* parent, const QelRecti* r)
{
	return qelGUICheckBoxAsGUIElement(GUIEnvironmentAddCheckBox(demo.env, true, r, parent, -1, L"Check box"));
}

static QelGUIElement* addEditBox(QelGUIElement* parent, const QelRecti* r)
{
	return qelGUIEditBoxAsGUIElement(GUIEnvironmentAddEditBox(demo.env, L"Edit me", r, true, parent, -1));
}

static QelGUIElement* addSpinBox(QelGUIElement* parent, const QelRecti* r)
{
	QelGUISpinBox* spin = GUIEnvironmentAddSpinBox(demo.env, L"1.5", r, true, parent, -1);
	GUISpinBoxSetRange(spin, 0.f, 10.f);
	return qelGUISpinBoxAsGUIElement(spin);
}

static QelGUIElement* addScrollBar(QelGUIElement* parent, const QelRecti* r)
{
	QelGUIScrollBar* bar = GUIEnvironmentAddScrollBar(demo.env, true, r, parent, -1);
	GUIScrollBarSetMax(bar, 100);
	GUIScrollBarSetPos(bar, 30);
	return qelGUIScrollBarAsGUIElement(bar);
}

static QelGUIElement* addListBox(QelGUIElement* parent, const QelRecti* r)
{
	static const wchar_t* const items[] = {L"List box", L"second item", L"third item", L"fourth item"};
	QelGUIListBox* list = GUIEnvironmentAddListBox(demo.env, r, parent, -1, true);
	for (unsigned i = 0; i < sizeof(items) / sizeof(items[0]); ++i)
		GUIListBoxAddItem(list, items[i]);
	GUIListBoxSetSelectedByIndex(list, 1);
	return qelGUIListBoxAsGUIElement(list);
}

static QelGUIElement* addImage(QelGUIElement* parent, const QelRecti* r)
{
	return qelGUIImageAsGUIElement(GUIEnvironmentAddImage(demo.env, r, parent, -1, L"image", false));
}

static QelGUIElement* addComboBox(QelGUIElement* parent, const QelRecti* r)
{
	static const wchar_t* const items[] = {L"Combo: small", L"Combo: medium", L"Combo: large"};
	QelGUIComboBox* box = GUIEnvironmentAddComboBox(demo.env, r, parent, -1);
	for (unsigned i = 0; i < sizeof(items) / sizeof(items[0]); ++i)
		GUIComboBoxAddItem(box, items[i], i);
	GUIComboBoxSetSelected(box, 1);
	return qelGUIComboBoxAsGUIElement(box);
}

static QelGUIElement* addColourButton(QelGUIElement* parent, const QelRecti* r)
{
	demo.colourButton = qelGUIButtonAsGUIElement(
		GUIEnvironmentAddButton(demo.env, r, parent, IdColour, L"Colour...", L"Opens the colour dialog"));
	return demo.colourButton;
}

/* A right click on this button opens a context menu (see onEvent); a left click fades. */
static QelGUIElement* addFaderButton(QelGUIElement* parent, const QelRecti* r)
{
	demo.faderButton = qelGUIButtonAsGUIElement(GUIEnvironmentAddButton(demo.env, r, parent, IdFaderButton,
		L"Fade (right: menu)", L"Right-click for the fader's menu"));
	return demo.faderButton;
}

/* A text under a fader: fading in reveals it, fading out covers it with the fader's colour. */
static QelGUIElement* addInOutFader(QelGUIElement* parent, const QelRecti* r)
{
	GUIEnvironmentAddStaticText(demo.env, L"Behind the fader", r, true, false, parent, -1, false);
	demo.fader = GUIEnvironmentAddInOutFader(demo.env, r, parent, -1);
	GUIInOutFaderSetColor(demo.fader, 0xFF3870B0u);
	GUIInOutFaderFadeOut(demo.fader, 0);
	demo.fadedOut = 1;
	return qelGUIInOutFaderAsGUIElement(demo.fader);
}

static QelGUIElement* addTable(QelGUIElement* parent, const QelRecti* r)
{
	static const wchar_t* const rows[][2] = {
		{L"Table", L"columns"}, {L"Tree view", L"nodes"}, {L"Combo box", L"items"}, {L"Menu", L"items"}};
	QelGUITable* table = GUIEnvironmentAddTable(demo.env, r, parent, -1, true);
	GUITableAddColumn(table, L"Control", 0);
	GUITableAddColumn(table, L"Holds", 1);
	GUITableSetColumnWidth(table, 0, 90);
	GUITableSetColumnWidth(table, 1, 80);
	for (unsigned i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i)
	{
		const uint32_t row = GUITableAddRow(table, i);
		GUITableSetCellText(table, row, 0, rows[i][0]);
		GUITableSetCellText(table, row, 1, rows[i][1]);
	}
	GUITableSetSelected(table, 0);
	return qelGUITableAsGUIElement(table);
}

static QelGUIElement* addTreeView(QelGUIElement* parent, const QelRecti* r)
{
	QelGUITreeView* tree = GUIEnvironmentAddTreeView(demo.env, r, parent, -1, true, true, false);
	QelGUITreeViewNode* root = GUITreeViewGetRoot(tree);
	QelGUITreeViewNode* scene = GUITreeViewNodeAddChildBack(root, L"Scene", NULL, -1, -1, NULL);
	QelGUITreeViewNode* gui = GUITreeViewNodeAddChildBack(root, L"GUI", NULL, -1, -1, NULL);
	GUITreeViewNodeAddChildBack(scene, L"Camera", NULL, -1, -1, NULL);
	GUITreeViewNodeAddChildBack(scene, L"Light", NULL, -1, -1, NULL);
	GUITreeViewNodeAddChildBack(scene, L"Mesh", NULL, -1, -1, NULL);
	GUITreeViewNodeAddChildBack(gui, L"Window", NULL, -1, -1, NULL);
	GUITreeViewNodeSetExpanded(scene, true);
	return qelGUITreeViewAsGUIElement(tree);
}

/* Two tabs: the mesh viewer on the first, a note on the second. */
static QelGUIElement* addTabControl(QelGUIElement* parent, const QelRecti* r)
{
	QelGUITabControl* tabs = GUIEnvironmentAddTabControl(demo.env, r, parent, true, true, -1);
	QelGUITab* viewerTab = GUITabControlAddTab(tabs, L"Mesh viewer", -1);
	QelGUITab* noteTab = GUITabControlAddTab(tabs, L"About", -1);
	const QelRecti page = GUIElementGetRelativePosition(qelGUITabAsGUIElement(viewerTab));
	const QelRecti inner = {{4, 4}, {page.LowerRightCorner.X - page.UpperLeftCorner.X - 4,
		page.LowerRightCorner.Y - page.UpperLeftCorner.Y - 4}};
	demo.viewer = GUIEnvironmentAddMeshViewer(demo.env, &inner, qelGUITabAsGUIElement(viewerTab), -1, NULL);
	GUIEnvironmentAddStaticText(demo.env, L"Every control of the engine's GUI, on its C interface.", &inner,
		false, true, qelGUITabAsGUIElement(noteTab), -1, false);
	GUITabControlSetActiveTabByIndex(tabs, 0);
	return qelGUITabControlAsGUIElement(tabs);
}

typedef struct Control
{
	int column; /* -1: a bar along the top of the screen */
	int height; /* 0: the rest of the column */
	QelGUIElement* (*add)(QelGUIElement* parent, const QelRecti* r);
} Control;

/* Bars first, then each column of the window top to bottom. */
static const Control Controls[] = {
	{-1, 0, addMenuBar},
	{-1, 0, addToolBar},
	{0, 22, addStaticText},
	{0, 24, addOpenButton},
	{0, 20, addCheckBox},
	{0, 20, addEditBox},
	{0, 20, addSpinBox},
	{0, 16, addScrollBar},
	{0, 76, addListBox},
	{0, 30, addImage},
	{0, 20, addComboBox},
	{1, 24, addColourButton},
	{1, 24, addFaderButton},
	{1, 24, addInOutFader},
	{1, 110, addTable},
	{1, 0, addTreeView},
	{2, 0, addTabControl},
};

enum
{
	ColumnCount = 3,
	ColumnWidth = 180,
	Gap = 6
};

static void buildWindow(QelDimension2du screen)
{
	QelGUIElement* root = GUIEnvironmentGetRootGUIElement(demo.env);
	int32_t top = 0;
	unsigned i = 0;
	for (; i < sizeof(Controls) / sizeof(Controls[0]) && Controls[i].column < 0; ++i)
	{
		const QelRecti bar = GUIElementGetAbsolutePosition(Controls[i].add(root, NULL));
		top = bar.LowerRightCorner.Y > top ? bar.LowerRightCorner.Y : top;
	}
	{
		const QelRecti frame = {{8, top + 8}, {(int32_t)screen.Width - 8, (int32_t)screen.Height - 8}};
		QelGUIWindow* window = GUIEnvironmentAddWindow(demo.env, &frame, false, L"Qelvanta controls", NULL, -1);
		QelGUIElement* parent = qelGUIWindowAsGUIElement(window);
		const QelRecti client = GUIWindowGetClientRect(window);
		int32_t y[ColumnCount];
		for (int c = 0; c < ColumnCount; ++c)
			y[c] = client.UpperLeftCorner.Y + Gap;
		for (; i < sizeof(Controls) / sizeof(Controls[0]); ++i)
		{
			const int c = Controls[i].column;
			const int32_t left = client.UpperLeftCorner.X + Gap + c * (ColumnWidth + Gap);
			const int32_t right = c + 1 < ColumnCount ? left + ColumnWidth : client.LowerRightCorner.X - Gap;
			const int32_t bottom = Controls[i].height ? y[c] + Controls[i].height : client.LowerRightCorner.Y - Gap;
			const QelRecti r = {{left, y[c]}, {right, bottom}};
			Controls[i].add(parent, &r);
			y[c] = bottom + Gap;
		}
	}
}

/* ---- The file-open dialog and the mesh it picks ---- */

static void openDialog(const char* folder)
{
	demo.dialog = GUIEnvironmentAddFileOpenDialog(demo.env, L"Open a mesh", true, NULL, -1, true, folder);
}

static void showMesh(const wchar_t* file)
{
	char name[4096];
	const size_t n = wcstombs(name, file, sizeof(name));
	QelAnimatedMesh* mesh;
	if (n == (size_t)-1 || n >= sizeof(name))
		return;
	mesh = SceneManagerGetMeshFromPath(DeviceGetSceneManager(demo.device), hostPath(name));
	if (!mesh)
	{
		GUIElementSetText((QelGUIElement*)demo.status, L"Not a mesh");
		return;
	}
	GUIMeshViewerSetMesh(demo.viewer, mesh);
	{
		/* the first buffer's look (its texture), unlit */
		QelMesh* first = AnimatedMeshGetMesh(mesh, 0, 255, -1, -1);
		QelMeshBuffer* buffer = first ? MeshGetMeshBufferByIndex(first, 0) : NULL;
		if (buffer)
		{
			QelMaterial m = *MeshBufferGetMaterial(buffer);
			m.Lighting = false;
			GUIMeshViewerSetMaterial(demo.viewer, &m);
		}
	}
	GUIElementSetText((QelGUIElement*)demo.status, L"Mesh loaded");
	demo.loaded = 1;
	printf("mesh loaded: %s\n", name);
}

/* The commands the buttons, the menu bar and the context menu share. */
static void runCommand(int32_t id)
{
	switch (id)
	{
	case IdOpen:
		openDialog(NULL);
		break;
	case IdColour:
		demo.colourDialog = GUIEnvironmentAddColorSelectDialog(demo.env, L"Choose a colour", true, NULL, -1);
		break;
	case IdQuit:
		DeviceClose(demo.device);
		break;
	case IdFaderButton:
		runCommand(demo.fadedOut ? IdFadeIn : IdFadeOut);
		break;
	case IdFadeIn:
		GUIInOutFaderFadeIn(demo.fader, 1000);
		demo.fadedOut = 0;
		break;
	case IdFadeOut:
		GUIInOutFaderFadeOut(demo.fader, 1000);
		demo.fadedOut = 1;
		break;
	default:
		break;
	}
}

/* A context menu at the pointer, with the fader's two commands. */
static void openFaderMenu(int32_t x, int32_t y)
{
	const QelRecti at = {{x, y}, {x + 100, y + 40}};
	QelGUIContextMenu* menu = GUIEnvironmentAddContextMenu(demo.env, &at, NULL, -1);
	GUIContextMenuAddItem(menu, L"Fade in", IdFadeIn, true, false, false, false);
	GUIContextMenuAddItem(menu, L"Fade out", IdFadeOut, true, false, false, false);
}

static bool onEvent(const QelEvent* event)
{
	if (event->type == QEL_EVENT_MOUSE && event->u.mouse.kind == QEL_MOUSE_RIGHT_UP)
	{
		const QelVector2di at = {event->u.mouse.x, event->u.mouse.y};
		if (GUIElementGetElementFromPoint(GUIEnvironmentGetRootGUIElement(demo.env), &at) == demo.faderButton)
		{
			openFaderMenu(at.X, at.Y);
			return true;
		}
		return false;
	}
	if (event->type != QEL_EVENT_GUI)
		return false;
	switch (event->u.gui.kind)
	{
	case QEL_GUI_BUTTON_CLICKED:
		runCommand(GUIElementGetID(event->u.gui.caller));
		return true;
	case QEL_GUI_MENU_ITEM_SELECTED:
	{
		QelGUIContextMenu* menu = (QelGUIContextMenu*)event->u.gui.caller;
		const int32_t item = GUIContextMenuGetSelectedItem(menu);
		if (item >= 0)
			runCommand(GUIContextMenuGetItemCommandId(menu, (uint32_t)item));
		return true;
	}
	case QEL_GUI_FILE_SELECTED:
	case QEL_GUI_FILE_DIALOG_CANCELLED:
		if (event->u.gui.caller == demo.colourDialog)
		{
			GUIElementSetText((QelGUIElement*)demo.status,
				event->u.gui.kind == QEL_GUI_FILE_SELECTED ? L"Colour chosen" : L"No colour");
			demo.colourDialog = NULL;
		}
		else if ((QelGUIFileOpenDialog*)event->u.gui.caller == demo.dialog)
		{
			if (event->u.gui.kind == QEL_GUI_FILE_SELECTED)
				showMesh(GUIFileOpenDialogGetFileName(demo.dialog));
			demo.dialog = NULL;
		}
		return false;
	default:
		return false;
	}
}

/* ---- Playing the user for --open ---- */

static void post(QelEvent* e)
{
	GUIEnvironmentPostEventFromUser(demo.env, e);
}

/* Types the file's name into the dialog's list (which selects it by its first letters), then
   clicks OK. */
static void pickInDialog(const char* baseName)
{
	const QelRecti r = GUIElementGetAbsolutePosition((QelGUIElement*)demo.dialog);
	const QelVector2di inList = {r.UpperLeftCorner.X + 30, r.UpperLeftCorner.Y + 120};
	const QelVector2di ok = {r.LowerRightCorner.X - 45, r.UpperLeftCorner.Y + 40};
	QelGUIElement* list = GUIElementGetElementFromPoint((QelGUIElement*)demo.dialog, &inList);
	QelEvent e;
	if (!list)
		return;
	GUIEnvironmentSetFocus(demo.env, list);
	for (const char* c = baseName; *c; ++c)
	{
		memset(&e, 0, sizeof(e));
		e.type = QEL_EVENT_KEY;
		e.u.key.character = (wchar_t)(unsigned char)*c;
		e.u.key.key = 0;
		e.u.key.pressedDown = true;
		post(&e);
	}
	memset(&e, 0, sizeof(e));
	e.type = QEL_EVENT_MOUSE;
	e.u.mouse.x = ok.X;
	e.u.mouse.y = ok.Y;
	e.u.mouse.kind = QEL_MOUSE_MOVED;
	post(&e);
	e.u.mouse.kind = QEL_MOUSE_LEFT_DOWN;
	e.u.mouse.buttonStates = 1;
	post(&e);
	e.u.mouse.kind = QEL_MOUSE_LEFT_UP;
	e.u.mouse.buttonStates = 0;
	post(&e);
}

/* Presses and releases a mouse button at a point, through the device, as the user's hand would:
   the host callback sees it before the GUI does. */
static void clickAt(int32_t x, int32_t y, QelMouseEvent down, QelMouseEvent up, uint32_t button)
{
	QelEvent e;
	memset(&e, 0, sizeof(e));
	e.type = QEL_EVENT_MOUSE;
	e.u.mouse.x = x;
	e.u.mouse.y = y;
	e.u.mouse.kind = QEL_MOUSE_MOVED;
	DevicePostEventFromUser(demo.device, &e);
	e.u.mouse.kind = down;
	e.u.mouse.buttonStates = button;
	DevicePostEventFromUser(demo.device, &e);
	e.u.mouse.kind = up;
	e.u.mouse.buttonStates = 0;
	DevicePostEventFromUser(demo.device, &e);
}

/* --show: opens the colour dialog by its button, the fader's context menu by a right click on
   its button, or the menu bar's File menu by a click on it. */
static void show(const char* what)
{
	if (!strcmp(what, "colour"))
	{
		const QelRecti r = GUIElementGetAbsolutePosition(demo.colourButton);
		clickAt((r.UpperLeftCorner.X + r.LowerRightCorner.X) / 2, (r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2,
			QEL_MOUSE_LEFT_DOWN, QEL_MOUSE_LEFT_UP, QEL_MOUSE_BUTTON_LEFT);
	}
	else if (!strcmp(what, "context"))
	{
		const QelRecti r = GUIElementGetAbsolutePosition(demo.faderButton);
		clickAt((r.UpperLeftCorner.X + r.LowerRightCorner.X) / 2, (r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2,
			QEL_MOUSE_RIGHT_DOWN, QEL_MOUSE_RIGHT_UP, QEL_MOUSE_BUTTON_RIGHT);
	}
	else
	{
		const QelRecti r = GUIElementGetAbsolutePosition(demo.menuBar);
		clickAt(r.UpperLeftCorner.X + 12, (r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2, QEL_MOUSE_LEFT_DOWN,
			QEL_MOUSE_LEFT_UP, QEL_MOUSE_BUTTON_LEFT);
	}
}

/* ---- Options and the main loop ---- */

typedef struct Options
{
	QelDeviceType device;
	int deviceGiven;
	uint32_t frames; /* 0: until the window is closed */
	const char* screenshot;
	const char* open;
	const char* show; /* colour, context or menu */
} Options;

static int parseArguments(int argc, char** argv, Options* o)
{
	for (int i = 1; i < argc; ++i)
	{
		const char* a = argv[i];
		const char* value = i + 1 < argc ? argv[i + 1] : NULL;
		if (!strcmp(a, "--help"))
		{
			fputs(Usage, stdout);
			exit(0);
		}
		if (strcmp(a, "--device") && strcmp(a, "--frames") && strcmp(a, "--screenshot") && strcmp(a, "--open")
			&& strcmp(a, "--show"))
		{
			fprintf(stderr, "qel-gui: unknown option %s\n%s", a, Usage);
			return 0;
		}
		if (!value)
		{
			fprintf(stderr, "qel-gui: %s needs a value\n%s", a, Usage);
			return 0;
		}
		++i;
		if (!strcmp(a, "--device"))
		{
			o->deviceGiven = 1;
			if (!strcmp(value, "best"))
				o->device = QEL_DEVICE_BEST;
			else if (!strcmp(value, "console"))
				o->device = QEL_DEVICE_CONSOLE;
			else if (!strcmp(value, "x11"))
				o->device = QEL_DEVICE_X11;
			else
			{
				fprintf(stderr, "qel-gui: --device needs a valid value\n%s", Usage);
				return 0;
			}
		}
		else if (!strcmp(a, "--frames"))
		{
			char* end = NULL;
			errno = 0;
			const unsigned long n = strtoul(value, &end, 10);
			if (errno || *end || !*value || n == 0 || n > 0xFFFFFFFFul || *value == '-')
			{
				fprintf(stderr, "qel-gui: --frames needs a valid value\n%s", Usage);
				return 0;
			}
			o->frames = (uint32_t)n;
		}
		else if (!strcmp(a, "--screenshot"))
			o->screenshot = value;
		else if (!strcmp(a, "--show"))
		{
			if (strcmp(value, "colour") && strcmp(value, "context") && strcmp(value, "menu"))
			{
				fprintf(stderr, "qel-gui: --show needs colour, context or menu\n%s", Usage);
				return 0;
			}
			o->show = value;
		}
		else
			o->open = value;
	}
	if (o->frames && !o->deviceGiven)
		o->device = QEL_DEVICE_CONSOLE;
	return 1;
}

int main(int argc, char** argv)
{
	Options options;
	QelCreationParameters params;
	QelDriver* driver;
	char folder[4096] = "";
	const char* baseName = NULL;
	int result = 0;
	memset(&options, 0, sizeof(options));
	options.device = QEL_DEVICE_BEST;
	if (!parseArguments(argc, argv, &options))
		return 2;

	qelDefaultCreationParameters(&params);
	params.deviceType = options.device;
	params.driverType = QEL_DRIVER_TAVRINE;
	params.windowSize.Width = 640;
	params.windowSize.Height = 480;
	demo.device = CreateDeviceEx(&params, onEvent);
	if (!demo.device)
	{
		fprintf(stderr, "qel-gui: the device is not available on this machine\n");
		return 2;
	}
	DeviceSetWindowCaption(demo.device, L"qel-gui");
	demo.env = DeviceGetGUIEnvironment(demo.device);
	driver = DeviceGetVideoDriver(demo.device);
	buildWindow(*DriverGetScreenSize(driver));

	if (options.open)
	{
		const char* slash = strrchr(options.open, '/');
		baseName = slash ? slash + 1 : options.open;
		if (slash && (size_t)(slash - options.open) < sizeof(folder))
		{
			memcpy(folder, options.open, (size_t)(slash - options.open));
			folder[slash - options.open] = 0;
		}
		openDialog(folder[0] ? folder : NULL);
	}

	for (uint32_t frame = 0; (!options.frames || frame < options.frames) && DeviceRun(demo.device); ++frame)
	{
		if (frame == 1 && baseName && demo.dialog)
			pickInDialog(baseName);
		if (frame == 1 && options.show)
			show(options.show);
		DriverBeginScene(driver, true, true, 0xFF283040u, NULL, NULL);
		GUIEnvironmentDrawAll(demo.env);
		DriverEndScene(driver);
	}
	if (options.open && !demo.loaded)
	{
		fprintf(stderr, "qel-gui: %s was not loaded through the dialog\n", options.open);
		result = 1;
	}
	if (options.screenshot && !hostWriteScreenshot(driver, "qel-gui", options.screenshot))
		result = 1;
	DeviceDrop(&demo.device);
	return result;
}
