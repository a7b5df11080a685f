/* qel-view: shows a mesh file, or a built-in scene of textured, lit primitives, with any driver,
   in a window or headless, and can save the last frame as an image. A C99 host on the engine's
   C interface.

     qel-view [--driver null|software|tavrine|opengl] [--device best|console|x11] [--size WxH]
              [--frames N] [--screenshot FILE.png] [--up y|z] [--archive FILE]... [MESH-FILE]

   --archive mounts an archive (ZIP or .pk3, PAK, TAR, WAD, or a folder) before the mesh is
   loaded, so that a level loads straight out of it with its textures; it may be repeated, and
   the archive given first is searched first.

   Exit status: 0 when it ran, 1 when the mesh or the screenshot failed, 2 for bad options or a
   driver or device this build or machine does not have. */
#include "qelvanta-c.h"
#include "../hostPaths.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char Usage[] =
	"usage: qel-view [--driver null|software|tavrine|opengl] [--device best|console|x11]\n"
	"                [--size WxH] [--frames N] [--screenshot FILE.png] [--up y|z]\n"
	"                [--archive FILE]... [MESH-FILE]\n";

/* The engine's file system mounts an archive (archives.cpp). */
bool qelViewMountArchive(void* fileSystem, const char* name);

enum
{
	MaxArchives = 32
};

/* Clear colour of every frame; the tests look for it around the built-in scene. */
static const uint32_t Background = 0xFF283040u;

typedef struct Options
{
	QelDriverType driver;
	QelDeviceType device;
	QelDimension2du size;
	uint32_t frames; /* 0: until the window is closed */
	const char* screenshot;
	const char* mesh;
	bool zUp; /* the mesh's up axis is Z, not Y */
	const char* archives[MaxArchives];
	int archiveCount;
} Options;

static int pick(const char* text, const char* const names[], const int values[], int count, int* out)
{
	for (int i = 0; i < count; ++i)
		if (!strcmp(text, names[i]))
		{
			*out = values[i];
			return 1;
		}
	return 0;
}

/* A whole decimal number without sign or trailing text, at most 2^32 - 1. */
static int parseCount(const char* text, uint32_t* out)
{
	if (*text < '0' || *text > '9')
		return 0;
	char* end = NULL;
	errno = 0;
	const unsigned long long value = strtoull(text, &end, 10);
	if (errno || *end || value > 0xFFFFFFFFull)
		return 0;
	*out = (uint32_t)value;
	return 1;
}

static int parseSize(const char* text, QelDimension2du* size)
{
	const char* x = strchr(text, 'x');
	char width[16];
	if (!x || x - text >= (long)sizeof(width))
		return 0;
	memcpy(width, text, (size_t)(x - text));
	width[x - text] = 0;
	return parseCount(width, &size->Width) && parseCount(x + 1, &size->Height) && size->Width > 0 && size->Height > 0
		&& size->Width <= 16384 && size->Height <= 16384;
}

static int parseArguments(int argc, char** argv, Options* o)
{
	static const char* const driverNames[] = {"null", "software", "tavrine", "opengl"};
	static const int drivers[] = {QEL_DRIVER_NULL, QEL_DRIVER_SOFTWARE, QEL_DRIVER_TAVRINE, QEL_DRIVER_OPENGL};
	static const char* const deviceNames[] = {"best", "console", "x11"};
	static const int devices[] = {QEL_DEVICE_BEST, QEL_DEVICE_CONSOLE, QEL_DEVICE_X11};
	static const char* const upNames[] = {"y", "z"};
	static const int ups[] = {0, 1};
	static const char* const valued[] = {"--driver", "--device", "--frames", "--screenshot", "--size", "--up", "--archive"};

	for (int i = 1; i < argc; ++i)
	{
		const char* a = argv[i];
		const char* value = i + 1 < argc ? argv[i + 1] : NULL;
		if (!strcmp(a, "--help") || !strcmp(a, "-h"))
		{
			fputs(Usage, stdout);
			exit(0);
		}
		if (a[0] != '-' || !a[1])
		{
			if (o->mesh)
			{
				fprintf(stderr, "qel-view: only one mesh file can be shown\n");
				return 0;
			}
			o->mesh = a;
			continue;
		}
		int known = 0;
		for (size_t k = 0; k < sizeof(valued) / sizeof(valued[0]); ++k)
			known |= !strcmp(a, valued[k]);
		if (!known)
		{
			fprintf(stderr, "qel-view: unknown option %s\n%s", a, Usage);
			return 0;
		}
		int ok = value != NULL, chosen = 0;
		if (!ok)
			;
		else if (!strcmp(a, "--driver"))
			ok = pick(value, driverNames, drivers, 4, &chosen), o->driver = ok ? (QelDriverType)chosen : o->driver;
		else if (!strcmp(a, "--device"))
			ok = pick(value, deviceNames, devices, 3, &chosen), o->device = ok ? (QelDeviceType)chosen : o->device;
		else if (!strcmp(a, "--up"))
			ok = pick(value, upNames, ups, 2, &chosen), o->zUp = chosen == 1;
		else if (!strcmp(a, "--frames"))
			ok = parseCount(value, &o->frames) && o->frames > 0;
		else if (!strcmp(a, "--screenshot"))
			o->screenshot = value;
		else if (!strcmp(a, "--archive"))
		{
			ok = o->archiveCount < MaxArchives;
			if (ok)
				o->archives[o->archiveCount++] = value;
		}
		else
			ok = parseSize(value, &o->size);
		if (!ok)
		{
			fprintf(stderr, "qel-view: %s needs %s\n%s", a, value ? "a valid value" : "a value", Usage);
			return 0;
		}
		++i;
	}
	return 1;
}

static bool quit = false;

/* Closes the viewer on Escape or Q. */
static bool onEvent(const QelEvent* event)
{
	if (event->type == QEL_EVENT_KEY && event->u.key.pressedDown
		&& (event->u.key.key == QEL_KEY_ESCAPE || event->u.key.key == QEL_KEY_KEY_Q))
		quit = true;
	return false;
}

static QelVector3df vec(float x, float y, float z)
{
	QelVector3df v;
	v.X = x, v.Y = y, v.Z = z;
	return v;
}

static QelColorf grey(float level)
{
	QelColorf c;
	c.r = c.g = c.b = level, c.a = 1.f;
	return c;
}

/* A square texture of two-colour checks. */
static QelTexture* makeChecker(QelDriver* driver, const char* name, uint32_t a, uint32_t b)
{
	enum
	{
		SIZE = 64
	};
	const QelDimension2du size = {SIZE, SIZE};
	QelImage* image = DriverCreateImage(driver, QEL_COLOR_A8R8G8B8, &size);
	if (!image)
		return NULL;
	for (uint32_t y = 0; y < SIZE; ++y)
		for (uint32_t x = 0; x < SIZE; ++x)
			ImageSetPixel(image, x, y, ((x / 8) + (y / 8)) % 2 ? a : b, false);
	QelTexture* texture = DriverAddTextureFromImage(driver, hostPath(name), image, NULL);
	ImageDrop(&image);
	return texture;
}

/* The built-in scene: a textured cube on the left, a textured sphere on the right, both lit by
   one light, seen from the front. */
static QelCameraSceneNode* buildScene(QelSceneManager* scene, QelDriver* driver)
{
	QelTexture* orange = makeChecker(driver, "#checker-orange", 0xFFF08C14u, 0xFFFAE6C8u);
	QelTexture* green = makeChecker(driver, "#checker-green", 0xFF1EAA5Au, 0xFFDCFAE6u);
	const QelVector3df left = vec(-10.f, 0.f, 0.f), right = vec(10.f, 0.f, 0.f), turn = vec(20.f, 35.f, 0.f);
	const QelVector3df none = vec(0.f, 0.f, 0.f), one = vec(1.f, 1.f, 1.f);
	QelMeshSceneNode* cube = SceneManagerAddCubeSceneNode(scene, 10.f, NULL, -1, &left, &turn, &one);
	QelMeshSceneNode* sphere = SceneManagerAddSphereSceneNode(scene, 6.f, 24, NULL, -1, &right, &none, &one);
	if (cube)
		SceneNodeSetMaterialTexture(qelMeshSceneNodeAsSceneNode(cube), 0, orange);
	if (sphere)
		SceneNodeSetMaterialTexture(qelMeshSceneNodeAsSceneNode(sphere), 0, green);
	const QelColorf ambient = grey(0.35f), white = grey(1.f);
	SceneManagerSetAmbientLight(scene, &ambient);
	const QelVector3df lightAt = vec(-20.f, 30.f, -40.f), eye = vec(0.f, 0.f, -40.f);
	SceneManagerAddLightSceneNode(scene, NULL, &lightAt, &white, 200.f, -1);
	return SceneManagerAddCameraSceneNode(scene, NULL, &eye, &none, -1, true);
}

/* The shortest decimal form that reads back as the same float; -0 prints as 0. */
static void formatFloat(float v, char* out, size_t size)
{
	if (v == 0.f)
		v = 0.f;
	for (int decimals = 0; decimals <= 9 && fabsf(v) < 1e15f; ++decimals)
	{
		snprintf(out, size, "%.*f", decimals, (double)v);
		if (strtof(out, NULL) == v)
			return;
	}
	snprintf(out, size, "%.9g", (double)v);
}

static void formatVector(QelVector3df v, char* out, size_t size)
{
	char x[48], y[48], z[48];
	formatFloat(v.X, x, sizeof(x));
	formatFloat(v.Y, y, sizeof(y));
	formatFloat(v.Z, z, sizeof(z));
	snprintf(out, size, "(%s, %s, %s)", x, y, z);
}

/* A vector given in a Y-up frame (right, up, away from the viewer), in the mesh's own frame. */
static QelVector3df fromYUp(QelVector3df v, bool zUp)
{
	return zUp ? vec(v.X, v.Z, v.Y) : v;
}

/* Rotation in degrees that turns (0, 0, 1) into the direction d, as a light node is turned. */
static QelVector3df rotationTowards(QelVector3df d)
{
	const double degrees = 180.0 / 3.14159265358979323846;
	double x = atan2(sqrt((double)d.X * d.X + (double)d.Z * d.Z), d.Y) * degrees - 90.0;
	double y = atan2(d.X, d.Z) * degrees;
	if (x < 0.0)
		x += 360.0;
	if (y < 0.0)
		y += 360.0;
	return vec((float)x, (float)y, 0.f);
}

/* Loads the mesh, prints its statistics and frames it: a camera in front of and above it, a
   moderate ambient light and one directional light from the upper left, so that untextured
   surfaces show their shape. */
static QelCameraSceneNode* showMesh(QelSceneManager* scene, const char* name, bool zUp)
{
	QelAnimatedMesh* animated = SceneManagerGetMeshFromPath(scene, hostPath(name));
	QelMesh* mesh = animated ? AnimatedMeshGetMesh(animated, 0, 255, -1, -1) : NULL;
	if (!mesh)
	{
		fprintf(stderr, "qel-view: could not load the mesh %s\n", name);
		return NULL;
	}
	uint32_t vertices = 0, triangles = 0;
	const uint32_t buffers = MeshGetMeshBufferCount(mesh);
	for (uint32_t i = 0; i < buffers; ++i)
	{
		QelMeshBuffer* buffer = MeshGetMeshBufferByIndex(mesh, i);
		vertices += MeshBufferGetVertexCount(buffer);
		triangles += MeshBufferGetIndexCount(buffer) / 3;
	}
	const QelAabbox3df box = *MeshGetBoundingBox(mesh);
	char low[160], high[160];
	formatVector(box.MinEdge, low, sizeof(low));
	formatVector(box.MaxEdge, high, sizeof(high));
	printf("%s: %u buffers, %u vertices, %u triangles, box %s - %s\n", name, (unsigned)buffers, (unsigned)vertices,
		(unsigned)triangles, low, high);
	fflush(stdout);

	const QelVector3df none = vec(0.f, 0.f, 0.f), one = vec(1.f, 1.f, 1.f);
	SceneManagerAddMeshSceneNode(scene, mesh, NULL, -1, &none, &none, &one, false);
	const QelVector3df centre = vec((box.MinEdge.X + box.MaxEdge.X) * 0.5f, (box.MinEdge.Y + box.MaxEdge.Y) * 0.5f,
		(box.MinEdge.Z + box.MaxEdge.Z) * 0.5f);
	const float dx = box.MaxEdge.X - box.MinEdge.X, dy = box.MaxEdge.Y - box.MinEdge.Y,
				dz = box.MaxEdge.Z - box.MinEdge.Z;
	float radius = sqrtf(dx * dx + dy * dy + dz * dz) * 0.5f;
	if (!(radius > 0.0001f))
		radius = 1.f;

	const QelColorf ambient = grey(0.25f), light = grey(0.75f);
	SceneManagerSetAmbientLight(scene, &ambient);
	QelLightSceneNode* sun = SceneManagerAddLightSceneNode(scene, NULL, &centre, &light, radius * 10.f, -1);
	if (sun)
	{
		LightSceneNodeSetLightType(sun, QEL_LIGHT_DIRECTIONAL);
		const QelVector3df towards = rotationTowards(fromYUp(vec(1.f, -2.f, 1.5f), zUp));
		SceneNodeSetRotation(qelLightSceneNodeAsSceneNode(sun), &towards);
	}
	const QelVector3df offset = fromYUp(vec(radius * 0.6f, radius * 0.8f, -radius * 2.f), zUp);
	const QelVector3df eye = vec(centre.X + offset.X, centre.Y + offset.Y, centre.Z + offset.Z);
	QelCameraSceneNode* camera = SceneManagerAddCameraSceneNode(scene, NULL, &eye, &centre, -1, true);
	if (camera)
	{
		const QelVector3df up = fromYUp(vec(0.f, 1.f, 0.f), zUp);
		CameraSceneNodeSetUpVector(camera, &up);
		CameraSceneNodeSetNearValue(camera, radius * 0.01f);
		CameraSceneNodeSetFarValue(camera, radius * 20.f);
	}
	return camera;
}

int main(int argc, char** argv)
{
	Options options;
	memset(&options, 0, sizeof(options));
	options.driver = QEL_DRIVER_TAVRINE;
	options.device = QEL_DEVICE_BEST;
	options.size.Width = 640;
	options.size.Height = 480;
	if (!parseArguments(argc, argv, &options))
		return 2;

	QelCreationParameters params;
	qelDefaultCreationParameters(&params);
	params.deviceType = options.device;
	params.driverType = options.driver;
	params.windowSize = options.size;
	QelDevice* device = CreateDeviceEx(&params, onEvent);
	if (!device)
	{
		static const char* const deviceNames[] = {"windows", "x11", "", "", "", "", "console", "best"};
		static const char* const driverNames[] = {"null", "software", "tavrine", "opengl"};
		fprintf(stderr, "qel-view: the %s driver on the %s device is not available in this build or on this machine\n",
			driverNames[options.driver], deviceNames[options.device]);
		return 2;
	}
	DeviceSetWindowCaption(device, L"qel-view");
	DeviceSetResizable(device, true);

	int result = 0;
	for (int i = 0; i < options.archiveCount && !result; ++i)
		if (!qelViewMountArchive(DeviceGetFileSystem(device), options.archives[i]))
		{
			fprintf(stderr, "qel-view: could not mount the archive %s\n", options.archives[i]);
			result = 1;
		}

	QelDriver* driver = DeviceGetVideoDriver(device);
	QelSceneManager* scene = DeviceGetSceneManager(device);
	QelCameraSceneNode* camera = NULL;
	if (!result)
	{
		camera = options.mesh ? showMesh(scene, options.mesh, options.zUp) : buildScene(scene, driver);
		result = options.mesh && !camera ? 1 : 0;
	}

	/* The camera keeps the window's proportions: its aspect ratio follows every resize. A key
	   that closes the viewer lets the frame of its events finish first. */
	QelDimension2du shown = {0, 0};
	for (uint32_t frame = 0; !result && (!options.frames || frame < options.frames) && DeviceRun(device); ++frame)
	{
		const QelDimension2du size = *DriverGetScreenSize(driver);
		if (camera && size.Height && (size.Width != shown.Width || size.Height != shown.Height))
		{
			CameraSceneNodeSetAspectRatio(camera, (float)size.Width / (float)size.Height);
			shown = size;
		}
		DriverBeginScene(driver, true, true, Background, NULL, NULL);
		SceneManagerDrawAll(scene);
		DriverEndScene(driver);
		if (quit)
			break;
	}
	if (!result && options.screenshot && !hostWriteScreenshot(driver, "qel-view", options.screenshot))
		result = 1;
	DeviceDrop(&device);
	return result;
}
