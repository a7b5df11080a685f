/* A C99 host of the C interface: built against the generated header and the shared library only.
   It creates devices with the null driver, posts events and receives them in its callback,
   attaches user data, drops what it owns, and checks the record sizes the library reports; it
   checks the enumerations against their documented numbers, changes materials through their
   records, and draws a mesh loaded from a file with both software drivers, reading the frame
   back and writing it to a file. */
#define _POSIX_C_SOURCE 200809L
#include "qelvanta-c.h"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Acts as a plain C program using the library: each test function creates its own device if it
   needs one, checks results with CHECK and drops the device again. A failed check is counted and
   printed but does not stop the run, so tests return by themselves when a handle they need is
   null. Callbacks have no context argument and write into the static records seenA and seenB,
   which a test clears before it creates its devices. The main function runs the tests in sequence
   and turns the failure count into the exit status. */
static int failures = 0;
/* Counts passes and failures alike; main subtracts failures from it to get the number passed. */
static int checks = 0;

/* Evaluates the condition exactly once and in every build, unlike assert under NDEBUG, so calls
   with effects such as DeviceDrop may stand inside it. The text and line reported are those of the
   place of use. */
#define CHECK(cond) check((cond), #cond, __LINE__)

/* Returns normally after a failure. Code that goes on to use a checked pointer therefore needs its
   own null test as well. */
static void check(bool ok, const char* text, int line)
{
	++checks;
	if (!ok)
	{
		++failures;
		printf("hostTest.c:%d: check failed: %s\n", line, text);
	}
}

/* What the callbacks saw. */
typedef struct Seen
{
	/* Counts user events alone; log events have a counter of their own, so log lines written
	   during creation do not disturb the expected numbers. */
	int userEvents;
	int32_t lastData1;
	int logEvents;
	/* Holds the latest log line, cut to 127 characters and a terminator. */
	char lastLog[128];
	QelLogLevel lastLevel;
} Seen;

/* One record per callback, so a test can tell which of the two functions the library called. */
static Seen seenA, seenB;
/* The answer both callbacks give. Tests that expect a posted event to be absorbed rely on it being
   true, so whoever sets it to false has to set it back. */
static bool absorb = true;

/* Copies what it needs out of the event during the call, so nothing in the record points into the
   event afterwards. Other event types are ignored. */
static void record(Seen* seen, const QelEvent* event)
{
	if (event->type == QEL_EVENT_USER)
	{
		++seen->userEvents;
		seen->lastData1 = event->u.user.data1;
	}
	else if (event->type == QEL_EVENT_LOG)
	{
		++seen->logEvents;
		seen->lastLevel = event->u.log.level;
		/* At most 127 bytes are written, so the last byte keeps the zero it has from static
		   storage or memset and the text stays terminated. strncpy also fills the rest with zeros,
		   which wipes a longer earlier line. */
		strncpy(seen->lastLog, event->u.log.text, sizeof(seen->lastLog) - 1);
	}
}

static bool onEventA(const QelEvent* event)
{
	record(&seenA, event);
	return absorb;
}

static bool onEventB(const QelEvent* event)
{
	record(&seenB, event);
	return absorb;
}

static QelEvent userEvent(int32_t data1)
{
	QelEvent event;
	/* Clears the whole union first, so that no byte of the event is left undefined when it is
	   handed over. */
	memset(&event, 0, sizeof(event));
	event.type = QEL_EVENT_USER;
	event.u.user.data1 = data1;
	/* The second value is the first one negated, so the two differ whenever data1 is not 0. */
	event.u.user.data2 = -data1;
	return event;
}

/* A console device with the null driver renders headless, with or without a terminal. */
static QelDevice* createHeadless(QelEventCallback callback)
{
	QelCreationParameters p;
	/* Fills in the whole record, so it has to come before the fields that are changed. */
	qelDefaultCreationParameters(&p);
	p.deviceType = QEL_DEVICE_CONSOLE;
	p.driverType = QEL_DRIVER_NULL;
	/* Information level lets the lines logged during creation through; testDeviceBasics counts on
	   at least one. */
	p.logLevel = QEL_LOG_INFORMATION;
	return CreateDeviceEx(&p, callback);
}

static void testSizesAndStrings(void)
{
	/* Static storage: the strings' buffers stay reachable, as nothing ever destroys them. */
	static union { void* align; unsigned char bytes[64]; } path, text, wide;
	/* The expected size of a string object depends on the pointer width: 24 bytes with 64-bit
	   pointers, 16 otherwise. The 64-byte buffers above have room for either, and their pointer
	   member gives them the alignment. */
	const uint32_t stringSize = QEL_C_64BIT ? 24 : 16;
	CHECK(sizeofpath() == stringSize);
	CHECK(sizeofstringc() == stringSize);
	CHECK(sizeofstringw() == stringSize);
	/* Checked twice for different reasons: against sizeof, the library and the header agree on the
	   layout; against 72 or 52, a change made to both at once is noticed too. */
	CHECK(sizeofSQelvantaCreationParameters() == sizeof(QelCreationParameters));
	CHECK(sizeofSQelvantaCreationParameters() == (QEL_C_64BIT ? 72 : 52));
	CHECK(sizeofSMaterial() == (QEL_C_64BIT ? 192 : 144));
	CHECK(sizeofSMaterialLayer() == (QEL_C_64BIT ? 32 : 20));
	CHECK(sizeofMatrixAllocator() == (QEL_C_64BIT ? 8 : 4));
	/* The object is built in the storage given, and the same address comes back. */
	CHECK((void*)getpath(&path, "media/a.obj") == (void*)&path);
	CHECK((void*)getstringc(&text, "four") == (void*)&text);
	CHECK((void*)getstringw(&wide, L"wide") == (void*)&wide);
}

static void testDriverSupport(void)
{
	static const struct { int32_t type; bool supported; } cases[] = {
		{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {-1, false}, {9, false}};
	/* Types 0 to 3 are supported; 4, -1 and 9 lie just outside or well outside that range and must
	   answer false instead of failing. */
	size_t i;
	for (i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
		CHECK(IsDriverSupported(cases[i].type) == cases[i].supported);
}

static void testCreateWithoutCallback(void)
{
	QelCreationParameters p;
	QelDevice* device;
	qelDefaultCreationParameters(&p);
	p.deviceType = QEL_DEVICE_CONSOLE;
	p.driverType = QEL_DRIVER_NULL;
	p.eventReceiver = &p; /* must be overwritten */
	device = CreateDeviceEx(&p, NULL);
	CHECK(device != NULL);
	/* The call writes into the host's record: the pointer put there beforehand is replaced by the
	   callback argument, here null. */
	CHECK(p.eventReceiver == NULL);
	CHECK(DeviceGetEventReceiver(device) == NULL);
	CHECK(DeviceDrop(&device));
}

static void testDeviceBasics(void)
{
	QelDevice* device;
	int marker = 0;
	QelEvent event = userEvent(7);

	/* Cleared before the device exists, because creation already sends log lines to the callback. */
	memset(&seenA, 0, sizeof(seenA));
	device = createHeadless(onEventA);
	CHECK(device != NULL);
	if (!device)
		return;
	/* The getter gives back the host's own function pointer, so it can be compared directly. */
	CHECK(DeviceGetEventReceiver(device) == onEventA);
	CHECK(seenA.logEvents > 0); /* the version line of the creation */
	CHECK(strcmp(DeviceGetVersion(device), QEL_SDK_VERSION) == 0);
	CHECK(DeviceGetType(device) == QEL_DEVICE_CONSOLE);
	CHECK(!DeviceIsFullscreen(device));
	CHECK(DeviceGetColorFormat(device) == QEL_COLOR_R5G6B5);

	/* Posted events reach the callback, which absorbs them or not. */
	absorb = true;
	/* The result of posting is the callback's answer: true when it absorbs the event, false when
	   it does not. The second event carries 8 instead of 7 to show that it is a new one that
	   arrived. */
	CHECK(DevicePostEventFromUser(device, &event));
	CHECK(seenA.userEvents == 1 && seenA.lastData1 == 7);
	absorb = false;
	event = userEvent(8);
	CHECK(!DevicePostEventFromUser(device, &event));
	CHECK(seenA.userEvents == 2 && seenA.lastData1 == 8);
	absorb = true;

	/* Log lines of the device's logger arrive as log events, wide texts narrowed. */
	LoogerLogw(DeviceGetLogger(device), L"wide words", QEL_LOG_WARNING);
	CHECK(strcmp(seenA.lastLog, "wide words") == 0 && seenA.lastLevel == QEL_LOG_WARNING);
	/* Text and hint are joined into one line with a colon and a space between them, for the wide
	   and the narrow call alike. */
	LoggerLogHintw(DeviceGetLogger(device), L"wide text", L"wide hint", QEL_LOG_ERROR);
	CHECK(strcmp(seenA.lastLog, "wide text: wide hint") == 0 && seenA.lastLevel == QEL_LOG_ERROR);
	LoggerLogHint(DeviceGetLogger(device), "a", "b", QEL_LOG_WARNING);
	CHECK(strcmp(seenA.lastLog, "a: b") == 0);

	/* Without a record nothing is created and the callback stays. */
	CHECK(CreateDeviceEx(NULL, onEventB) == NULL);
	CHECK(DeviceGetEventReceiver(device) == onEventA);

	/* The driver's loaders, writers and renderers carry user data of their own. */
	{
		QelDriver* driver = DeviceGetVideoDriver(device);
		QelImageLoader* loader = DriverGetImageLoader(driver, 0);
		QelImageWriter* writer = DriverGetImageWriter(driver, 0);
		QelMaterialRenderer* renderer = DriverGetMaterialRenderer(driver, 0);
		CHECK(DriverGetImageLoaderCount(driver) > 0 && DriverGetImageWriterCount(driver) > 0);
		/* Valid indices end at count - 1, so the count itself is the first one that must give
		   null. */
		CHECK(DriverGetImageLoader(driver, DriverGetImageLoaderCount(driver)) == NULL);
		CHECK(loader != NULL && writer != NULL && renderer != NULL);
		if (loader && writer && renderer)
		{
			/* Each object gets a different pointer, and each is read back through a fresh lookup
			   by index. That shows the data belongs to the object and is not mixed up between the
			   three kinds. */
			ImageLoaderSetUserData(loader, &marker);
			ImageWriterSetUserData(writer, &seenA);
			MaterialRendererSetUserData(renderer, &seenB);
			CHECK(ImageLoaderGetUserData(DriverGetImageLoader(driver, 0)) == &marker);
			CHECK(ImageWriterGetUserData(DriverGetImageWriter(driver, 0)) == &seenA);
			CHECK(MaterialRendererGetUserData(DriverGetMaterialRenderer(driver, 0)) == &seenB);
			/* 13 is also the value of QEL_MATERIAL_TRANSPARENT_ALPHA_CHANNEL, whose name
			   testEnumerationValues lists as the same trans_alphach. */
			CHECK(strcmp(DriverGetMaterialRendererName(driver, 13), "trans_alphach") == 0);
		}
	}

	/* User data is one pointer per object. */
	CHECK(DeviceGetUserData(device) == NULL);
	DeviceSetUserData(device, &marker);
	CHECK(DeviceGetUserData(device) == &marker);

	/* Without joystick support nothing is found and the host's records stay as they were. */
	{
		QelJoystickInfo records[2];
		QelJoystickInfo before[2];
		memset(records, 0, sizeof(records));
		/* Makes the first record differ from all zeros, so that a call which merely cleared the
		   array would be caught by the comparison with the copy. */
		records[0].buttons = 77;
		memcpy(before, records, sizeof(records));
		CHECK(!DeviceActivateJoysticks(device, records, 2));
		CHECK(memcmp(before, records, sizeof(records)) == 0);
		CHECK(!DeviceActivateJoysticks(device, NULL, 0));
	}

	/* Running answers true until the device is closed and false afterwards. Closing does not
	   release the device; the drop below still has to. */
	CHECK(DeviceRun(device));
	DeviceClose(device);
	CHECK(!DeviceRun(device));

	/* Dropping: true and NULL once the object is gone, false for an empty variable. */
	CHECK(DeviceDrop(&device));
	/* After the last reference is gone the variable is null, which is why a second drop finds
	   nothing to do and answers false. A null address is answered the same way. */
	CHECK(device == NULL);
	CHECK(!DeviceDrop(&device));
	CHECK(!DeviceDrop(NULL));
}

static void testDropWithOtherHolders(void)
{
	QelDevice* device = createHeadless(NULL);
	QelRandomizer* randomizer;
	QelRandomizer* held;
	int marker = 0;
	CHECK(device != NULL);
	if (!device)
		return;
	/* The host owns the reference it gets from this call; setting the randomizer on the device
	   adds the device's own. */
	randomizer = DeviceCreateDefaultRandomizer(device);
	CHECK(randomizer != NULL);
	DeviceSetRandomizer(device, randomizer);
	/* Keeps the address for comparison, since a successful drop would set the variable to null. */
	held = randomizer;
	/* The device holds a reference too: the object survives and the variable stays set. */
	CHECK(!RandomizerDrop(&randomizer));
	CHECK(randomizer == held);
	/* Writes through the host's variable and reads through the device, which proves that both name
	   the same living object. The variable is usable here only because the device still holds it. */
	RandomizerSetUserData(randomizer, &marker);
	CHECK(RandomizerGetUserData(DeviceGetRandomizer(device)) == &marker);
	CHECK(RandomizerRand(DeviceGetRandomizer(device)) > 0);
	CHECK(DeviceDrop(&device));
}

static void testOneCallbackForAllDevices(void)
{
	QelDevice* first;
	QelDevice* second;
	QelEvent event = userEvent(21);
	memset(&seenA, 0, sizeof(seenA));
	memset(&seenB, 0, sizeof(seenB));
	/* The order matters: each creation sets the callback, so onEventB from the second device
	   replaces onEventA. */
	first = createHeadless(onEventA);
	second = createHeadless(onEventB);
	CHECK(first != NULL && second != NULL);
	if (!first || !second)
		return;

	/* The second callback wins for the first device too. */
	CHECK(DevicePostEventFromUser(first, &event));
	/* The event was posted to the first device, yet it arrives at B with its value 21 and A sees
	   nothing. */
	CHECK(seenA.userEvents == 0 && seenB.userEvents == 1 && seenB.lastData1 == 21);

	/* Back to the first callback through either device. */
	DeviceSetEventReceiver(second, onEventA);
	CHECK(DeviceGetEventReceiver(first) == onEventA);
	CHECK(DevicePostEventFromUser(second, &event));
	CHECK(seenA.userEvents == 1);

	/* No callback: nothing reaches the host and nothing is absorbed, for every device. */
	DeviceSetEventReceiver(first, NULL);
	CHECK(DeviceGetEventReceiver(second) == NULL);
	/* With no callback there is no one to absorb the event, so posting answers false, and both
	   counters keep their value of 1. */
	CHECK(!DevicePostEventFromUser(first, &event));
	CHECK(!DevicePostEventFromUser(second, &event));
	CHECK(seenA.userEvents == 1 && seenB.userEvents == 1);

	CHECK(DeviceDrop(&second));
	CHECK(DeviceDrop(&first));
}

/* Records crossing by pointer and by value, and results pointing into engine objects. */
static void testRecordsThroughCursorAndModes(void)
{
	QelDevice* device = createHeadless(NULL);
	QelCursorControl* cursor;
	QelVideoModeList* modes;
	const QelVector2di* position;
	QelVector2df relative;
	QelVector2df middle = {0.5f, 0.5f};
	QelRecti rect = {{100, 100}, {200, 300}};
	QelDimension2du none;
	CHECK(device != NULL);
	if (!device)
		return;
	cursor = DeviceGetCursorControl(device);
	modes = DeviceGetVideoModeList(device);
	CHECK(cursor != NULL && modes != NULL);
	if (!cursor || !modes)
	{
		/* The checks are already counted; the device is dropped here so that the early return
		   leaves nothing behind. */
		DeviceDrop(&device);
		return;
	}
	CursorControlSetPositionixy(cursor, 40, 30);
	/* This pointer leads into the cursor object and is not a copy. The later checks read it again
	   without another call and see the new positions. */
	position = CursorControlGetPosition(cursor);
	CHECK(position->X == 40 && position->Y == 30);
	relative = CursorControlGetRelativePosition(cursor);
	/* 40 and 30 both come out as 0.05, which fits a screen of 800 by 600. The narrow range allows
	   for rounding of the float. */
	CHECK(relative.X > 0.0499f && relative.X < 0.0501f && relative.Y > 0.0499f && relative.Y < 0.0501f);
	CursorControlSetReferenceRect(cursor, &rect);
	CursorControlSetPosition2df(cursor, &middle);
	/* Relative positions now refer to the rectangle: half of its width 100 from 100 gives 150, and
	   half of its height 200 from 100 gives 200. */
	CHECK(position->X == 150 && position->Y == 200);
	CursorControlSetReferenceRect(cursor, NULL);
	CursorControlSetPosition2df(cursor, &middle);
	/* Without the rectangle the same 0.5 refers to the whole screen again, giving 400 and 300. */
	CHECK(position->X == 400 && position->Y == 300);

	/* An invalid mode number is answered with an empty size by value, so there is no pointer to
	   check. */
	none = VideoModeListGetVideoModeResolutionByMode(modes, -1);
	CHECK(none.Width == 0 && none.Height == 0);
	CHECK(VideoModeListGetDesktopResolution(modes) != NULL);
	CHECK(DeviceDrop(&device));
}

static void testCreateDevice(void)
{
	/* Only size, driver and callback are checked indirectly here; the device type is left to the
	   library, so the test must not assume a window or a console. */
	QelDimension2du size = {320, 240};
	QelDevice* device;
	memset(&seenA, 0, sizeof(seenA));
	/* The best device for this machine: a window where a display exists, else the console. */
	device = CreateDevice(QEL_DRIVER_NULL, &size, 16, false, false, false, onEventA);
	CHECK(device != NULL);
	if (!device)
		return;
	CHECK(DeviceGetEventReceiver(device) == onEventA);
	CHECK(seenA.logEvents > 0);
	CHECK(DeviceDrop(&device));
}

/* The numbers the enumerations stand for, as the engine documents them. */
static void testEnumerationValues(void)
{
	/* The constant comes from the header and the number is written by hand, so a renumbered
	   enumeration shows up as a difference. The name serves the message alone. */
	static const struct { long constant; long number; const char* name; } cases[] = {
		{QEL_COLOR_A1R5G5B5, 0, "A1R5G5B5"}, {QEL_COLOR_R5G6B5, 1, "R5G6B5"}, {QEL_COLOR_R8G8B8, 2, "R8G8B8"},
		{QEL_COLOR_A8R8G8B8, 3, "A8R8G8B8"}, {QEL_COLOR_R16F, 4, "R16F"}, {QEL_COLOR_G16R16F, 5, "G16R16F"},
		{QEL_COLOR_A16B16G16R16F, 6, "A16B16G16R16F"}, {QEL_COLOR_R32F, 7, "R32F"}, {QEL_COLOR_G32R32F, 8, "G32R32F"},
		{QEL_COLOR_A32B32G32R32F, 9, "A32B32G32R32F"}, {QEL_COLOR_UNKNOWN, 10, "Unknown"},
		{QEL_TRANSFORM_VIEW, 0, "View"}, {QEL_TRANSFORM_WORLD, 1, "World"}, {QEL_TRANSFORM_PROJECTION, 2, "Projection"},
		{QEL_TRANSFORM_TEXTURE_0, 3, "Texture0"}, {QEL_TRANSFORM_TEXTURE_3, 6, "Texture3"},
		{QEL_PRIMITIVE_POINTS, 0, "points"}, {QEL_PRIMITIVE_LINE_STRIP, 1, "line strip"}, {QEL_PRIMITIVE_LINE_LOOP, 2, "line loop"},
		{QEL_PRIMITIVE_LINES, 3, "lines"}, {QEL_PRIMITIVE_TRIANGLE_STRIP, 4, "triangle strip"},
		{QEL_PRIMITIVE_TRIANGLE_FAN, 5, "triangle fan"}, {QEL_PRIMITIVE_TRIANGLES, 6, "triangles"},
		{QEL_PRIMITIVE_QUAD_STRIP, 7, "quad strip"}, {QEL_PRIMITIVE_QUADS, 8, "quads"}, {QEL_PRIMITIVE_POLYGON, 9, "polygon"},
		{QEL_PRIMITIVE_POINT_SPRITES, 10, "point sprites"},
		{QEL_INDEX_16BIT, 0, "16-bit"}, {QEL_INDEX_32BIT, 1, "32-bit"},
		{QEL_VERTEX_STANDARD, 0, "standard"}, {QEL_VERTEX_2TCOORDS, 1, "2tcoords"}, {QEL_VERTEX_TANGENTS, 2, "tangents"},
		{QEL_FOG_EXP, 0, "FogExp"}, {QEL_FOG_LINEAR, 1, "FogLinear"}, {QEL_FOG_EXP2, 2, "FogExp2"},
		{QEL_LIGHT_POINT, 0, "Point"}, {QEL_LIGHT_SPOT, 1, "Spot"}, {QEL_LIGHT_DIRECTIONAL, 2, "Directional"},
		{QEL_TEXTURE_ALWAYS_16_BIT, 1, "Always16Bit"}, {QEL_TEXTURE_ALWAYS_32_BIT, 2, "Always32Bit"},
		{QEL_TEXTURE_OPTIMIZED_FOR_QUALITY, 4, "OptimizedForQuality"}, {QEL_TEXTURE_OPTIMIZED_FOR_SPEED, 8, "OptimizedForSpeed"},
		{QEL_TEXTURE_CREATE_MIP_MAPS, 16, "CreateMipMaps"}, {QEL_TEXTURE_NO_ALPHA_CHANNEL, 32, "NoAlphaChannel"},
		{QEL_TEXTURE_ALLOW_NON_POWER_2, 64, "AllowNonPowerOf2"},
		{QEL_FEATURE_RENDER_TO_TARGET, 0, "RenderToTarget"}, {QEL_FEATURE_HARDWARE_TL, 1, "HardwareTransformAndLight"}, {QEL_FEATURE_MULTITEXTURE, 2, "MultiTexture"},
		{QEL_FEATURE_BILINEAR_FILTER, 3, "BilinearFilter"}, {QEL_FEATURE_MIP_MAP, 4, "MipMap"}, {QEL_FEATURE_MIP_MAP_AUTO_UPDATE, 5, "MipMapAutoUpdate"},
		{QEL_FEATURE_STENCIL_BUFFER, 6, "StencilBuffer"}, {QEL_FEATURE_VERTEX_SHADER_1_1, 7, "VertexShader1_1"}, {QEL_FEATURE_VERTEX_SHADER_2_0, 8, "VertexShader2_0"},
		{QEL_FEATURE_VERTEX_SHADER_3_0, 9, "VertexShader3_0"}, {QEL_FEATURE_PIXEL_SHADER_1_1, 10, "PixelShader1_1"}, {QEL_FEATURE_PIXEL_SHADER_1_2, 11, "PixelShader1_2"},
		{QEL_FEATURE_PIXEL_SHADER_1_3, 12, "PixelShader1_3"}, {QEL_FEATURE_PIXEL_SHADER_1_4, 13, "PixelShader1_4"}, {QEL_FEATURE_PIXEL_SHADER_2_0, 14, "PixelShader2_0"},
		{QEL_FEATURE_PIXEL_SHADER_3_0, 15, "PixelShader3_0"}, {QEL_FEATURE_ARB_VERTEX_PROGRAM_1, 16, "ArbVertexProgram1"}, {QEL_FEATURE_ARB_FRAGMENT_PROGRAM_1, 17, "ArbFragmentProgram1"},
		{QEL_FEATURE_ARB_GLSL, 18, "ArbGlsl"}, {QEL_FEATURE_HLSL, 19, "HlslShaders"}, {QEL_FEATURE_TEXTURE_NSQUARE, 20, "TextureNonSquare"},
		{QEL_FEATURE_TEXTURE_NPOT, 21, "TextureNonPowerOf2"}, {QEL_FEATURE_FRAMEBUFFER_OBJECT, 22, "FramebufferObject"}, {QEL_FEATURE_VERTEX_BUFFER_OBJECT, 23, "VertexBufferObject"},
		{QEL_FEATURE_ALPHA_TO_COVERAGE, 24, "AlphaToCoverage"}, {QEL_FEATURE_COLOR_MASK, 25, "ColorMask"}, {QEL_FEATURE_MULTIPLE_RENDER_TARGETS, 26, "MultipleRenderTargets"},
		{QEL_FEATURE_MRT_BLEND, 27, "MrtBlend"}, {QEL_FEATURE_MRT_COLOR_MASK, 28, "MrtColorMask"}, {QEL_FEATURE_MRT_BLEND_FUNC, 29, "MrtBlendFunction"},
		{QEL_FEATURE_GEOMETRY_SHADER, 30, "GeometryShader"}, {QEL_FEATURE_OCCLUSION_QUERY, 31, "OcclusionQuery"}, {QEL_FEATURE_POLYGON_OFFSET, 32, "PolygonOffset"},
		{QEL_FEATURE_BLEND_OPERATIONS, 33, "BlendOperation"}, {QEL_FEATURE_TEXTURE_MATRIX, 34, "TextureMatrix"}, {QEL_FEATURE_CG, 35, "Cg"},
		{QEL_RENDER_TARGET_FRAME_BUFFER, 0, "frame buffer"},
		{QEL_MATERIAL_SOLID, 0, "solid"}, {QEL_MATERIAL_SOLID_2_LAYER, 1, "solid_2layer"},
		{QEL_MATERIAL_LIGHTMAP, 2, "lightmap"}, {QEL_MATERIAL_LIGHTMAP_ADD, 3, "lightmap_add"},
		{QEL_MATERIAL_LIGHTMAP_M2, 4, "lightmap_m2"}, {QEL_MATERIAL_LIGHTMAP_M4, 5, "lightmap_m4"},
		{QEL_MATERIAL_LIGHTMAP_LIGHTING, 6, "lightmap_light"}, {QEL_MATERIAL_LIGHTMAP_LIGHTING_M2, 7, "lightmap_light_m2"},
		{QEL_MATERIAL_LIGHTMAP_LIGHTING_M4, 8, "lightmap_light_m4"}, {QEL_MATERIAL_DETAIL_MAP, 9, "detail_map"},
		{QEL_MATERIAL_SPHERE_MAP, 10, "sphere_map"}, {QEL_MATERIAL_REFLECTION_2_LAYER, 11, "reflection_2layer"},
		{QEL_MATERIAL_TRANSPARENT_ADD_COLOR, 12, "trans_add"}, {QEL_MATERIAL_TRANSPARENT_ALPHA_CHANNEL, 13, "trans_alphach"},
		{QEL_MATERIAL_TRANSPARENT_ALPHA_CHANNEL_REF, 14, "trans_alphach_ref"}, {QEL_MATERIAL_TRANSPARENT_VERTEX_ALPHA, 15, "trans_vertex_alpha"},
		{QEL_MATERIAL_TRANSPARENT_REFLECTION_2_LAYER, 16, "trans_reflection_2layer"}, {QEL_MATERIAL_NORMAL_MAP_SOLID, 17, "normalmap_solid"},
		{QEL_MATERIAL_NORMAL_MAP_TRANSPARENT_ADD_COLOR, 18, "normalmap_trans_add"}, {QEL_MATERIAL_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA, 19, "normalmap_trans_vertexalpha"},
		{QEL_MATERIAL_PARALLAX_MAP_SOLID, 20, "parallaxmap_solid"}, {QEL_MATERIAL_PARALLAX_MAP_TRANSPARENT_ADD_COLOR, 21, "parallaxmap_trans_add"},
		{QEL_MATERIAL_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA, 22, "parallaxmap_trans_vertexalpha"}, {QEL_MATERIAL_ONETEXTURE_BLEND, 23, "onetexture_blend"},
		{QEL_MATERIAL_FLAG_WIREFRAME, 1, "Wireframe"}, {QEL_MATERIAL_FLAG_POINTCLOUD, 2, "PointCloud"},
		{QEL_MATERIAL_FLAG_GOURAUD_SHADING, 4, "GouraudShading"}, {QEL_MATERIAL_FLAG_LIGHTING, 8, "Lighting"},
		{QEL_MATERIAL_FLAG_ZBUFFER, 16, "ZBuffer"}, {QEL_MATERIAL_FLAG_ZWRITE_ENABLE, 32, "ZWriteEnable"},
		{QEL_MATERIAL_FLAG_BACK_FACE_CULLING, 64, "BackfaceCulling"}, {QEL_MATERIAL_FLAG_FRONT_FACE_CULLING, 128, "FrontfaceCulling"},
		{QEL_MATERIAL_FLAG_BILINEAR_FILTER, 256, "BilinearFilter"}, {QEL_MATERIAL_FLAG_TRILINEAR_FILTER, 512, "TrilinearFilter"},
		{QEL_MATERIAL_FLAG_ANISOTROPIC_FILTER, 1024, "AnisotropicFilter"}, {QEL_MATERIAL_FLAG_FOG_ENABLE, 2048, "FogEnable"},
		{QEL_MATERIAL_FLAG_NORMALIZE_NORMALS, 4096, "NormalizeNormals"}, {QEL_MATERIAL_FLAG_TEXTURE_WRAP, 8192, "TextureWrap"},
		{QEL_MATERIAL_FLAG_ANTI_ALIASING, 16384, "AntiAliasing"}, {QEL_MATERIAL_FLAG_COLOR_MASK, 32768, "ColorMask"},
		{QEL_MATERIAL_FLAG_COLOR_MATERIAL, 65536, "ColorMaterial"}, {QEL_MATERIAL_FLAG_USE_MIP_MAPS, 131072, "UseMipMaps"},
		{QEL_MATERIAL_FLAG_BLEND_OPERATION, 262144, "BlendOperation"}, {QEL_MATERIAL_FLAG_POLYGON_OFFSET, 524288, "PolygonOffset"},
		{QEL_MAPPING_NEVER, 0, "MappingNever"}, {QEL_MAPPING_STATIC, 1, "MappingStatic"},
		{QEL_MAPPING_DYNAMIC, 2, "MappingDynamic"}, {QEL_MAPPING_STREAM, 3, "MappingStream"},
		{QEL_DEVICE_CONSOLE, 6, "console device"}, {QEL_DRIVER_NULL, 0, "null"}, {QEL_DRIVER_SOFTWARE, 1, "software"},
		{QEL_DRIVER_TAVRINE, 2, "Tavrine"}, {QEL_DRIVER_OPENGL, 3, "OpenGL"},
		{QEL_LOG_DEBUG, 0, "debug"}, {QEL_LOG_ERROR, 3, "error"}, {QEL_LOG_NONE, 4, "none"},
	};
	size_t i;
	for (i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
		if (cases[i].constant != cases[i].number)
		{
			/* CHECK is reached on a mismatch only, so matching rows do not add to the count of
			   passed checks. The line printed first names the constant, which the text of the
			   condition cannot. */
			printf("%s is %ld, documented as %ld\n", cases[i].name, cases[i].constant, cases[i].number);
			CHECK(cases[i].constant == cases[i].number);
		}
}

/* Each material flag, by its documented bit, switches the material field it names. */
static void testMaterialFlags(void)
{
	/* Each row pairs a flag bit with the byte offset of one field and the values expected there.
	   Most fields become 1, but anisotropy becomes 255 and the colour mask 15, which is all four
	   channel bits. For flags that live in the layers a single layer is sampled, a different one
	   for each flag. */
	static const struct { uint32_t bit; size_t offset; uint8_t on; uint8_t off; } flags[] = {
		{1, offsetof(QelMaterial, Wireframe), 1, 0}, {2, offsetof(QelMaterial, PointCloud), 1, 0},
		{4, offsetof(QelMaterial, GouraudShading), 1, 0}, {8, offsetof(QelMaterial, Lighting), 1, 0},
		{16, offsetof(QelMaterial, ZBuffer), 1, 0}, {32, offsetof(QelMaterial, ZWriteEnable), 1, 0},
		{64, offsetof(QelMaterial, BackfaceCulling), 1, 0}, {128, offsetof(QelMaterial, FrontfaceCulling), 1, 0},
		{256, offsetof(QelMaterial, Layers[0].BilinearFilter), 1, 0}, {512, offsetof(QelMaterial, Layers[3].TrilinearFilter), 1, 0},
		{1024, offsetof(QelMaterial, Layers[2].AnisotropicFilter), 255, 0}, {2048, offsetof(QelMaterial, FogEnable), 1, 0},
		{4096, offsetof(QelMaterial, NormalizeNormals), 1, 0}, {8192, offsetof(QelMaterial, Layers[1].TextureWrapV), 1, 0},
		{16384, offsetof(QelMaterial, AntiAliasing), 1, 0}, {32768, offsetof(QelMaterial, ColorMask), 15, 0},
		{65536, offsetof(QelMaterial, ColorMaterial), 1, 0}, {131072, offsetof(QelMaterial, UseMipMaps), 1, 0},
		{262144, offsetof(QelMaterial, BlendOperation), 1, 0}, {524288, offsetof(QelMaterial, PolygonOffsetFactor), 1, 0},
	};
	QelDevice* device = createHeadless(NULL);
	QelMaterial* m;
	size_t i;
	CHECK(device != NULL);
	if (!device)
		return;
	/* This is the driver's own material and not a copy, so the changes made below stay until they
	   are undone or the device is dropped. */
	m = DriverGetMaterial2D(DeviceGetVideoDriver(device));
	for (i = 0; i < sizeof(flags) / sizeof(flags[0]); ++i)
	{
		/* Reads the first byte at the offset, whatever the field's type, so one loop can check
		   fields of different types. */
		const unsigned char* field = (const unsigned char*)m + flags[i].offset;
		const QelMaterialFlag flag = (QelMaterialFlag)flags[i].bit;
		MaterialSetFlag(m, flag, true);
		if (*field != flags[i].on)
			printf("material flag %u: field %u after setting\n", (unsigned)flags[i].bit, *field);
		/* Texture wrap answers true only while every layer repeats (mode 0). */
		CHECK(*field == flags[i].on && MaterialGetFlag(m, flag) == (flags[i].bit != 8192));
		MaterialSetFlag(m, flag, false);
		CHECK(*field == flags[i].off);
		/* Texture wrap reads the other way round. Setting it stores 1, and the getter answers
		   false; clearing it stores 0, the repeating mode, and the getter answers true. For the
		   other bits the getter follows what was set. */
		CHECK(MaterialGetFlag(m, flag) == (flags[i].bit == 8192));
	}
	/* Textures and matrices go to the layer asked for, and nowhere past the last one. */
	MaterialSetTexture(m, 2, (QelTexture*)&i);
	/* The address of the loop counter is used as a marker and compared as a pointer only. It is no
	   texture, so it must be gone before anything is drawn with this material. */
	CHECK(m->Layers[2].Texture == (QelTexture*)&i && MaterialGetTexture(m, 2) == (QelTexture*)&i);
	/* Layer 1 shows that the neighbour was not touched. Layers run from 0 to 3, so 4 is the first
	   invalid one and gives null. */
	CHECK(m->Layers[1].Texture == NULL && MaterialGetTexture(m, 4) == NULL);
	MaterialSetTexture(m, 9, (QelTexture*)&i);
	/* Takes the marker out again before the device is dropped. */
	MaterialSetTexture(m, 2, NULL);
	{
		QelMatrix4 scale;
		memset(&scale, 0, sizeof(scale));
		/* A scale by 2, 3 and 4 with a shift of 7 at index 12, values that an identity matrix does
		   not have, so the stored matrix can be recognised. */
		scale.M[0] = 2.f, scale.M[5] = 3.f, scale.M[10] = 4.f, scale.M[15] = 1.f, scale.M[12] = 7.f;
		CHECK(m->Layers[3].TextureMatrix == NULL);
		MaterialSetTextureMatrix(m, 3, &scale);
		CHECK(m->Layers[3].TextureMatrix != NULL && m->Layers[3].TextureMatrix->M[12] == 7.f);
		CHECK(MaterialGetTextureMatrix(m, 3) == m->Layers[3].TextureMatrix);
		/* Layer 1 was given no matrix, yet the getter answers one that can be read: 1 on the
		   diagonal and no shift, as in an identity. Layer 3 had a null pointer in the field before
		   the set. */
		CHECK(MaterialGetTextureMatrix(m, 1)->M[0] == 1.f && MaterialGetTextureMatrix(m, 1)->M[12] == 0.f);
	}
	CHECK(DeviceDrop(&device));
}

/* Host arrays handed to the driver are read during the call and stay the host's; a null array
   counts as empty whatever its count. */
static void testHostArrays(void)
{
	QelDevice* device = createHeadless(NULL);
	QelDriver* driver;
	QelVector3df corners[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
	const QelRecti rects[2] = {{{0, 0}, {4, 4}}, {{4, 0}, {8, 4}}};
	const QelVector2di positions[2] = {{10, 10}, {20, 10}};
	/* The indices repeat and do not run in order, and there are more of them than rectangles, so
	   the two counts passed for the row, 2 and 3, cannot be confused unnoticed. */
	const int32_t order[3] = {1, 0, 1};
	const QelVector2di at = {5, 6};
	CHECK(device != NULL);
	if (!device)
		return;
	driver = DeviceGetVideoDriver(device);
	DriverDrawStencilShadowVolume(driver, corners, 3, true, 0);
	DriverDrawStencilShadowVolume(driver, corners, 3, false, 1);
	/* Both modes of the shadow call have read the corners by now, and one value from each corner
	   shows that the host's array was left as it was. */
	CHECK(corners[0].X == 1 && corners[1].Y == 5 && corners[2].Z == 9);
	DriverDrawStencilShadowVolume(driver, NULL, 6, true, 0);
	DriverDraw2DImageBatch(driver, NULL, positions, 2, rects, 2, NULL, 0xFFFFFFFFu, false);
	/* The counts are 4 although both arrays are null. Treating them as empty is what keeps this
	   call from reading through null; there is nothing to check but that it returns. */
	DriverDraw2DImageBatch(driver, NULL, NULL, 4, NULL, 4, NULL, 0xFFFFFFFFu, false);
	DriverDraw2DImageBatchRow(driver, NULL, &at, rects, 2, order, 3, 1, NULL, 0xFFFFFFFFu, true);
	DriverDraw2DImageBatchRow(driver, NULL, &at, NULL, 5, NULL, 5, 1, NULL, 0xFFFFFFFFu, true);
	/* A count of 3 with a null array is refused with false. */
	CHECK(!DriverSetRenderTargets(driver, NULL, 3, true, true, 0));
	CHECK(positions[1].X == 20 && rects[1].LowerRightCorner.X == 8 && order[2] == 1);
	CHECK(DeviceDrop(&device));
}

/* A frustum in host memory: each corner export answers its own corner. */
static void testViewFrustum(void)
{
	/* A left-handed perspective projection: 90 degrees, aspect 2, near 1, far 10. */
	static const QelMatrix4 projection = {{0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 10.f / 9.f, 1, 0, 0, -10.f / 9.f, 0}};
	/* The expected points follow from the projection: at 90 degrees half the height equals the
	   distance, and aspect 2 doubles it for the width. That gives 2 by 1 at the near plane and 20
	   by 10 at the far one. Each row calls its own export, so two swapped exports cannot cancel
	   out. */
	static const struct { QelVector3df (*corner)(QelSViewFrustum*); float x, y, z; const char* name; } corners[] = {
		{SViewFrustumGetFarLeftUp, -20, 10, 10, "far left up"}, {SViewFrustumGetFarLeftDown, -20, -10, 10, "far left down"},
		{SViewFrustumGetFarRightUp, 20, 10, 10, "far right up"}, {SViewFrustumGetFarRightDown, 20, -10, 10, "far right down"},
		{SViewFrustumGetNearLeftUp, -2, 1, 1, "near left up"}, {SViewFrustumGetNearLeftDown, -2, -1, 1, "near left down"},
		{SViewFrustumGetNearRightUp, 2, 1, 1, "near right up"}, {SViewFrustumGetNearRightDown, 2, -1, 1, "near right down"},
	};
	QelSViewFrustum frustum;
	QelLine3df line = {{0, 0, -5}, {0, 0, 5}};
	size_t i;
	memset(&frustum, 0, sizeof(frustum));
	/* Fills the record in the host's memory from the matrix; the corner exports below work from
	   what it stored. */
	SViewFrustumSetFrom(&frustum, &projection);
	for (i = 0; i < sizeof(corners) / sizeof(corners[0]); ++i)
	{
		const QelVector3df c = corners[i].corner(&frustum);
		const float dx = c.X - corners[i].x, dy = c.Y - corners[i].y, dz = c.Z - corners[i].z;
		/* This is a squared distance, so the limit of 0.001 allows a corner to be about 0.03 away,
		   enough for float rounding at a distance of 20. */
		if (dx * dx + dy * dy + dz * dz > 1e-3f)
			printf("%s corner at %g %g %g\n", corners[i].name, c.X, c.Y, c.Z);
		CHECK(dx * dx + dy * dy + dz * dz <= 1e-3f);
	}
	CHECK(SViewFrustumGetBoundingBox(&frustum) == &frustum.boundingBox);
	/* The box spans the far corners, from -20 in X to 10 in Z, with a little room for rounding. */
	CHECK(frustum.boundingBox.MinEdge.X < -19.9f && frustum.boundingBox.MaxEdge.Z > 9.9f);
	/* The argument is a transform state and not an array index: projection is state 2 and sits in
	   slot 1, while view is state 0 and sits in slot 0. */
	CHECK(SViewFrustumGetTransform(&frustum, 2) == &frustum.Matrices[1]);
	CHECK(SViewFrustumGetTransformConst(&frustum, 2) == &frustum.Matrices[1]);
	CHECK(SViewFrustumGetTransform(&frustum, 0) == &frustum.Matrices[0]);
	CHECK(SViewFrustumClipLine(&frustum, &line));
	/* The line runs along the axis from -5 to 5. Its start is moved to the near plane at 1, and
	   its end, already before the far plane at 10, stays at 5. */
	CHECK(line.start.Z > 0.99f && line.start.Z < 1.01f && line.end.Z > 4.99f);
}

/* Colours equal to within the 5-bit channels of a 16-bit frame buffer. */
static bool near16(uint32_t a, uint32_t b)
{
	int shift;
	/* Shifts 0, 8 and 16 cover blue, green and red; alpha is not compared. Five bits step by 8, so
	   dropping the low bits loses up to 7: 255 may come back as 248 and still count as equal. */
	for (shift = 0; shift < 24; shift += 8)
	{
		const int d = (int)((a >> shift) & 0xFFu) - (int)((b >> shift) & 0xFFu);
		if (d > 7 || d < -7)
			return false;
	}
	return true;
}

/* A quad facing the camera from both sides, in the engine's text mesh format. */
static const char quadObj[] =
	"v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
	"f 1 2 3 4\nf 4 3 2 1\n";

static bool writeFile(const char* path, const char* text)
{
	FILE* f = fopen(path, "wb");
	if (!f)
		return false;
	fputs(text, f);
	/* Closing flushes the buffer, so its result is part of the answer: a write that fails only at
	   this point is still reported as false. */
	return fclose(f) == 0;
}

/* Loads the quad from a file, draws it and a triangle with a changed material, reads the frame
   back and writes it with a path record. The console device draws headless. */
static void drawWithSoftwareDriver(QelDriverType type, const char* folder)
{
	/* One path record per driver: nothing destroys the strings getpath builds, so each lives in
	   storage of its own for the rest of the process. */
	static union { void* align; unsigned char bytes[64]; } shotPaths[4];
	QelPath* shotPath;
	char meshFile[512], shotFile[512];
	QelCreationParameters p;
	QelDevice* device;
	QelDriver* driver;
	QelSceneManager* scene;
	QelAnimatedMesh* mesh;
	QelMeshSceneNode* node;
	QelMaterial* material;
	QelImage* shot;
	QelImage* back;
	/* The camera stands at -3 on the Z axis and looks at the origin, where the quad lies; the
	   triangle at -1 is nearer to it. */
	const QelVector3df eye = {0, 0, -3}, target = {0, 0, 0}, none = {0, 0, 0}, one = {1, 1, 1};
	/* A triangle in the lower left corner of the screen, in front of the quad, coloured green. */
	const QelVertex triangle[3] = {
		{{-1.5f, -1.3f, -1.f}, {0, 0, -1}, 0xFF00FF00u, {0, 0}},
		{{-0.5f, -1.3f, -1.f}, {0, 0, -1}, 0xFF00FF00u, {0, 0}},
		{{-1.5f, -0.3f, -1.f}, {0, 0, -1}, 0xFF00FF00u, {0, 0}}};
	const uint16_t indices[3] = {0, 1, 2};
	const uint32_t background = 0xFF2040A0u;
	QelMatrix4 identity;
	uint32_t centre, corner, clear;

	/* The mesh file has the same name for both drivers and is written anew each time, while the
	   picture's name carries the driver number, such as shot-1.bmp. */
	snprintf(meshFile, sizeof(meshFile), "%s/quad.obj", folder);
	snprintf(shotFile, sizeof(shotFile), "%s/shot-%d.bmp", folder, (int)type);
	CHECK(writeFile(meshFile, quadObj));
	qelDefaultCreationParameters(&p);
	p.deviceType = QEL_DEVICE_CONSOLE;
	p.driverType = type;
	p.windowSize.Width = 64;
	p.windowSize.Height = 48;
	p.logLevel = QEL_LOG_WARNING;
	device = CreateDeviceEx(&p, NULL);
	CHECK(device != NULL);
	if (!device)
		return;
	driver = DeviceGetVideoDriver(device);
	scene = DeviceGetSceneManager(device);
	CHECK(DriverGetDriverType(driver) == type);
	/* The mesh is named by a path record; path records are never destroyed: static storage. */
	static union { void* align; unsigned char bytes[64]; } meshPaths[4];
	/* The driver type doubles as the slot in the static storage, which has four entries, so a type
	   of 4 or more would need a larger array. The same holds for shotPaths. */
	mesh = SceneManagerGetMeshFromPath(scene, getpath(&meshPaths[type], meshFile));
	CHECK(mesh != NULL);
	if (!mesh)
	{
		DeviceDrop(&device);
		return;
	}
	node = SceneManagerAddMeshSceneNode(scene, AnimatedMeshGetMesh(mesh, 0, 255, -1, -1), NULL, -1, &none, &none, &one, false);
	/* Both faces of the file share one material. The wireframe part further down relies on this,
	   as it changes material 0 and expects the whole quad to follow. */
	CHECK(node != NULL && SceneNodeGetMaterialCount(qelMeshSceneNodeAsSceneNode(node)) == 1);
	if (!node)
	{
		DeviceDrop(&device);
		return;
	}
	CHECK(SceneManagerAddCameraSceneNode(scene, NULL, &eye, &target, -1, true) != NULL);

	memset(&identity, 0, sizeof(identity));
	/* Indices 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix. */
	identity.M[0] = identity.M[5] = identity.M[10] = identity.M[15] = 1.f;
	/* The material the triangle is drawn with: unlit, both faces, so its vertex colour shows. */
	material = DriverGetMaterial2D(driver);
	MaterialSetFlag(material, QEL_MATERIAL_FLAG_LIGHTING, false);
	MaterialSetFlag(material, QEL_MATERIAL_FLAG_BACK_FACE_CULLING, false);
	material->Type = QEL_MATERIAL_SOLID;

	CHECK(DriverBeginScene(driver, true, true, background, NULL, NULL));
	SceneManagerDrawAll(scene);
	/* Only the world matrix is set for the triangle. It is drawn after the scene so that it is
	   seen through the camera's view and projection, and the reset keeps it from being moved by a
	   transform left from a node. */
	DriverSetTransform(driver, QEL_TRANSFORM_WORLD, &identity);
	DriverSetMaterial(driver, material);
	DriverDrawIndexedTriangleList(driver, triangle, 3, indices, 1);
	CHECK(DriverEndScene(driver));

	shot = DriverCreateScreenShot(driver, QEL_COLOR_A8R8G8B8, QEL_RENDER_TARGET_FRAME_BUFFER);
	CHECK(shot != NULL);
	if (shot)
	{
		CHECK(ImageGetDimension(shot)->Width == 64 && ImageGetDimension(shot)->Height == 48);
		/* The point is six rows above the middle of the 64 by 48 frame. The quad's diagonals cross
		   in the middle, so this one stays clear of them, which the wireframe check at the same
		   place needs. The mask drops alpha. */
		centre = ImageGetPixel(shot, 32, 18) & 0xFFFFFFu;
		corner = ImageGetPixel(shot, 14, 39) & 0xFFFFFFu;
		clear = ImageGetPixel(shot, 1, 1) & 0xFFFFFFu;
		/* Prints the colours before the checks, since a failed CHECK shows only its condition and
		   not the values. */
		if (!near16(clear, background) || near16(centre, clear) || !near16(corner, 0x00FF00u))
			printf("driver %d (shot format %d): clear %06x, quad %06x, triangle %06x\n", (int)type, (int)ImageGetColorFormat(shot), (unsigned)clear,
				(unsigned)centre, (unsigned)corner);
		/* The three samples show different things: pixel 1, 1 that the clear worked, the centre
		   that the quad covers the background, and the corner that the triangle has its green
		   vertex colour. */
		CHECK(near16(clear, background));
		CHECK(!near16(centre, clear));
		CHECK(near16(corner, 0x00FF00u));
		shotPath = getpath(&shotPaths[type], shotFile);
		/* The path record is used for writing and then for loading, so the image compared below
		   has gone through the file. */
		CHECK(DriverWriteImageToPath(driver, shot, shotPath, 0));
		back = DriverCreateImageFromPath(driver, shotPath);
		CHECK(back != NULL);
		if (back)
		{
			if (!near16(ImageGetPixel(back, 14, 39), corner) || !near16(ImageGetPixel(back, 32, 18), centre))
				printf("driver %d: read back %06x %06x, format %d\n", (int)type, (unsigned)ImageGetPixel(back, 14, 39),
					(unsigned)ImageGetPixel(back, 32, 18), (int)ImageGetColorFormat(back));
			CHECK(near16(ImageGetPixel(back, 14, 39), corner));
			CHECK(near16(ImageGetPixel(back, 32, 18), centre));
			/* Images made by the Create calls belong to the host and are dropped here; mesh and
			   node came from the scene manager and are left to it. */
			ImageDrop(&back);
		}
		/* True shows that the host held the last reference, so the driver has kept none to the
		   screenshot. */
		CHECK(ImageDrop(&shot));
	}
	/* The quad's own material in wireframe: inside it, off its edges and its diagonal, the
	   background shows. */
	MaterialSetFlag(SceneNodeGetMaterial(qelMeshSceneNodeAsSceneNode(node), 0), QEL_MATERIAL_FLAG_WIREFRAME, true);
	CHECK(DriverBeginScene(driver, true, true, background, NULL, NULL));
	SceneManagerDrawAll(scene);
	CHECK(DriverEndScene(driver));
	shot = DriverCreateScreenShot(driver, QEL_COLOR_A8R8G8B8, QEL_RENDER_TARGET_FRAME_BUFFER);
	CHECK(shot != NULL);
	if (shot)
	{
		/* The same pixel had a colour other than the background in the first frame. Finding the
		   background now means the faces are no longer filled. */
		CHECK(near16(ImageGetPixel(shot, 32, 18), background));
		ImageDrop(&shot);
	}
	/* The last use of the driver and scene, whose pointers end with the device. The files are
	   removed afterwards, which leaves the folder empty for testSoftwareDrivers. */
	CHECK(DeviceDrop(&device));
	remove(shotFile);
	remove(meshFile);
}

static void testSoftwareDrivers(void)
{
	char folder[512];
	const char* tmp = getenv("TMPDIR");
	/* An empty TMPDIR is treated like a missing one and gives /tmp. The six X must stay at the
	   end, because mkdtemp replaces them in this same buffer with a unique name. */
	snprintf(folder, sizeof(folder), "%s/qel-capi-host-XXXXXX", tmp && *tmp ? tmp : "/tmp");
	CHECK(mkdtemp(folder) != NULL);
	drawWithSoftwareDriver(QEL_DRIVER_SOFTWARE, folder);
	drawWithSoftwareDriver(QEL_DRIVER_TAVRINE, folder);
	/* rmdir removes only an empty directory, so this also checks that both runs deleted the files
	   they made. */
	CHECK(rmdir(folder) == 0);
}

int main(void)
{
	testSizesAndStrings();
	testDriverSupport();
	testCreateWithoutCallback();
	testDeviceBasics();
	testDropWithOtherHolders();
	testOneCallbackForAllDevices();
	testRecordsThroughCursorAndModes();
	testCreateDevice();
	testEnumerationValues();
	testMaterialFlags();
	testViewFrustum();
	testHostArrays();
	testSoftwareDrivers();
	printf("%d passed, %d failed\n", checks - failures, failures);
	/* Any number of failures gives 1, since a raw count could wrap to 0 in the eight bits of an
	   exit status. */
	return failures ? 1 : 0;
}
