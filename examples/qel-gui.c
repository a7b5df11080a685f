/* qel-gui: a window holding one of every GUI control, and a file-open dialog whose chosen mesh
   is shown in a mesh viewer. A C99 host on the engine's C interface.

     qel-gui [--device best|console|x11] [--frames N] [--screenshot FILE.png] [--open MESH-FILE]

   "Open mesh..." opens the dialog; picking a mesh file and OK loads it into the viewer. With
   --open the demo plays the user: it opens the dialog in the mesh's folder, types the file's name
   into the list and presses OK. --frames without --device runs headless on the console device.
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
	"usage: qel-gui [--device best|console|x11] [--frames N] [--screenshot FILE.png] [--open MESH-FILE]\n";

enum
{
	IdOpen = 100
};

/* What the controls and the callback share. */
static struct
{
	QelDevice* device;
	QelGUIEnvironment* env;
	QelGUIMeshViewer* viewer;
	QelGUIStaticText* status;
	QelGUIFileOpenDialog* dialog;
	int loaded;
} demo;

/* ---- The controls. Each adds one control at r under parent; a new control is one function
   here and one line in Controls below. ---- */

static void addStaticText(QelGUIElement* parent, const QelRecti* r)
{
	demo.status = GUIEnvironmentAddStaticText(demo.env, L"No mesh yet", r, true, false, parent, -1, true);
}

static void addOpenButton(QelGUIElement* parent, const QelRecti* r)
{
	GUIEnvironmentAddButton(demo.env, r, parent, IdOpen, L"Open mesh...", L"Choose a mesh file");
}

static void addCheckBox(QelGUIElement* parent, const QelRecti* r)
{
	GUIEnvironmentAddCheckBox(demo.env, true, r, parent, -1, L"Check box");
}

static void addEditBox(QelGUIElement* parent, const QelRecti* r)
{
	GUIEnvironmentAddEditBox(demo.env, L"Edit me", r, true, parent, -1);
}

static void addSpinBox(QelGUIElement* parent, const QelRecti* r)
{
	QelGUISpinBox* spin = GUIEnvironmentAddSpinBox(demo.env, L"1.5", r, true, parent, -1);
	GUISpinBoxSetRange(spin, 0.f, 10.f);
}

static void addScrollBar(QelGUIElement* parent, const QelRecti* r)
{
	QelGUIScrollBar* bar = GUIEnvironmentAddScrollBar(demo.env, true, r, parent, -1);
	GUIScrollBarSetMax(bar, 100);
	GUIScrollBarSetPos(bar, 30);
}

static void addListBox(QelGUIElement* parent, const QelRecti* r)
{
	static const wchar_t* const items[] = {L"List box", L"second item", L"third item", L"fourth item"};
	QelGUIListBox* list = GUIEnvironmentAddListBox(demo.env, r, parent, -1, true);
	for (unsigned i = 0; i < sizeof(items) / sizeof(items[0]); ++i)
		GUIListBoxAddItem(list, items[i]);
	GUIListBoxSetSelectedByIndex(list, 1);
}

static void addImage(QelGUIElement* parent, const QelRecti* r)
{
	GUIEnvironmentAddImage(demo.env, r, parent, -1, L"image", false);
}

typedef struct Control
{
	int height;
	void (*add)(QelGUIElement* parent, const QelRecti* r);
} Control;

/* The left column, top to bottom. */
static const Control Controls[] = {
	{22, addStaticText},
	{24, addOpenButton},
	{20, addCheckBox},
	{20, addEditBox},
	{20, addSpinBox},
	{16, addScrollBar},
	{90, addListBox},
	{40, addImage},
};

static void buildWindow(QelDimension2du screen)
{
	const QelRecti frame = {{8, 8}, {(int32_t)screen.Width - 8, (int32_t)screen.Height - 8}};
	QelGUIWindow* window = GUIEnvironmentAddWindow(demo.env, &frame, false, L"Qelvanta controls", NULL, -1);
	QelGUIElement* parent = (QelGUIElement*)window;
	const QelRecti client = GUIWindowGetClientRect(window);
	const int32_t columnRight = client.UpperLeftCorner.X + 200;
	int32_t y = client.UpperLeftCorner.Y + 6;
	for (unsigned i = 0; i < sizeof(Controls) / sizeof(Controls[0]); ++i)
	{
		const QelRecti r = {{client.UpperLeftCorner.X + 6, y}, {columnRight, y + Controls[i].height}};
		Controls[i].add(parent, &r);
		y += Controls[i].height + 6;
	}
	{
		const QelRecti r = {{columnRight + 10, client.UpperLeftCorner.Y + 6},
			{client.LowerRightCorner.X - 6, client.LowerRightCorner.Y - 6}};
		demo.viewer = GUIEnvironmentAddMeshViewer(demo.env, &r, parent, -1, NULL);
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

static bool onEvent(const QelEvent* event)
{
	if (event->type != QEL_EVENT_GUI)
		return false;
	if (event->u.gui.kind == QEL_GUI_BUTTON_CLICKED && GUIElementGetID(event->u.gui.caller) == IdOpen)
	{
		openDialog(NULL);
		return true;
	}
	if ((QelGUIFileOpenDialog*)event->u.gui.caller == demo.dialog)
	{
		if (event->u.gui.kind == QEL_GUI_FILE_SELECTED)
			showMesh(GUIFileOpenDialogGetFileName(demo.dialog));
		if (event->u.gui.kind == QEL_GUI_FILE_SELECTED || event->u.gui.kind == QEL_GUI_FILE_DIALOG_CANCELLED)
			demo.dialog = NULL;
	}
	return false;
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

/* ---- Options and the main loop ---- */

typedef struct Options
{
	QelDeviceType device;
	int deviceGiven;
	uint32_t frames; /* 0: until the window is closed */
	const char* screenshot;
	const char* open;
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
		if (strcmp(a, "--device") && strcmp(a, "--frames") && strcmp(a, "--screenshot") && strcmp(a, "--open"))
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
		else
			o->open = value;
	}
	if (o->frames && !o->deviceGiven)
		o->device = QEL_DEVICE_CONSOLE;
	return 1;
}

static int writeScreenshot(QelDriver* driver, const char* name)
{
	QelImage* shot = DriverCreateScreenShot(driver, QEL_COLOR_UNKNOWN, QEL_RENDER_TARGET_FRAME_BUFFER);
	const int ok = shot && DriverWriteImageToPath(driver, shot, hostPath(name), 0);
	if (shot)
		ImageDrop(&shot);
	if (!ok)
		fprintf(stderr, "qel-gui: could not write the screenshot %s\n", name);
	else
		printf("screenshot written to %s\n", name);
	return ok;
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
		DriverBeginScene(driver, true, true, 0xFF283040u, NULL, NULL);
		GUIEnvironmentDrawAll(demo.env);
		DriverEndScene(driver);
	}
	if (options.open && !demo.loaded)
	{
		fprintf(stderr, "qel-gui: %s was not loaded through the dialog\n", options.open);
		result = 1;
	}
	if (options.screenshot && !writeScreenshot(driver, options.screenshot))
		result = 1;
	DeviceDrop(&demo.device);
	return result;
}
