/* A C99 host of the C interface: built against the generated header and the shared library only.
   It creates devices with the null driver, posts events and receives them in its callback,
   attaches user data, drops what it owns, and checks the record sizes the library reports. */
#include "qelvanta-c.h"

#include <stdio.h>
#include <string.h>

static int failures = 0;
static int checks = 0;

#define CHECK(cond) check((cond), #cond, __LINE__)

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
	int userEvents;
	int32_t lastData1;
	int logEvents;
	char lastLog[128];
	QelLogLevel lastLevel;
} Seen;

static Seen seenA, seenB;
static bool absorb = true;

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
	memset(&event, 0, sizeof(event));
	event.type = QEL_EVENT_USER;
	event.u.user.data1 = data1;
	event.u.user.data2 = -data1;
	return event;
}

/* A console device with the null driver renders headless, with or without a terminal. */
static QelDevice* createHeadless(QelEventCallback callback)
{
	QelCreationParameters p;
	qelDefaultCreationParameters(&p);
	p.deviceType = QEL_DEVICE_CONSOLE;
	p.driverType = QEL_DRIVER_NULL;
	p.logLevel = QEL_LOG_INFORMATION;
	return CreateDeviceEx(&p, callback);
}

static void testSizesAndStrings(void)
{
	/* Static storage: the strings' buffers stay reachable, as nothing ever destroys them. */
	static union { void* align; unsigned char bytes[64]; } path, text, wide;
	const uint32_t stringSize = QEL_C_64BIT ? 24 : 16;
	CHECK(sizeofpath() == stringSize);
	CHECK(sizeofstringc() == stringSize);
	CHECK(sizeofstringw() == stringSize);
	CHECK(sizeofSQelvantaCreationParameters() == sizeof(QelCreationParameters));
	CHECK(sizeofSQelvantaCreationParameters() == (QEL_C_64BIT ? 72 : 52));
	CHECK(sizeofSMaterial() == (QEL_C_64BIT ? 192 : 144));
	CHECK(sizeofSMaterialLayer() == (QEL_C_64BIT ? 32 : 20));
	CHECK(sizeofMatrixAllocator() == (QEL_C_64BIT ? 8 : 4));
	CHECK((void*)getpath(&path, "media/a.obj") == (void*)&path);
	CHECK((void*)getstringc(&text, "four") == (void*)&text);
	CHECK((void*)getstringw(&wide, L"wide") == (void*)&wide);
}

static void testDriverSupport(void)
{
	static const struct { int32_t type; bool supported; } cases[] = {
		{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {-1, false}, {9, false}};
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
	CHECK(p.eventReceiver == NULL);
	CHECK(DeviceGetEventReceiver(device) == NULL);
	CHECK(DeviceDrop(&device));
}

static void testDeviceBasics(void)
{
	QelDevice* device;
	int marker = 0;
	QelEvent event = userEvent(7);

	memset(&seenA, 0, sizeof(seenA));
	device = createHeadless(onEventA);
	CHECK(device != NULL);
	if (!device)
		return;
	CHECK(DeviceGetEventReceiver(device) == onEventA);
	CHECK(seenA.logEvents > 0); /* the version line of the creation */
	CHECK(strcmp(DeviceGetVersion(device), QEL_SDK_VERSION) == 0);
	CHECK(DeviceGetType(device) == QEL_DEVICE_CONSOLE);
	CHECK(!DeviceIsFullscreen(device));
	CHECK(DeviceGetColorFormat(device) == QEL_COLOR_R5G6B5);

	/* Posted events reach the callback, which absorbs them or not. */
	absorb = true;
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

	/* User data is one pointer per object. */
	CHECK(DeviceGetUserData(device) == NULL);
	DeviceSetUserData(device, &marker);
	CHECK(DeviceGetUserData(device) == &marker);

	/* Without joystick support nothing is found and the host's records stay as they were. */
	{
		QelJoystickInfo records[2];
		QelJoystickInfo before[2];
		memset(records, 0, sizeof(records));
		records[0].buttons = 77;
		memcpy(before, records, sizeof(records));
		CHECK(!DeviceActivateJoysticks(device, records, 2));
		CHECK(memcmp(before, records, sizeof(records)) == 0);
		CHECK(!DeviceActivateJoysticks(device, NULL, 0));
	}

	CHECK(DeviceRun(device));
	DeviceClose(device);
	CHECK(!DeviceRun(device));

	/* Dropping: true and NULL once the object is gone, false for an empty variable. */
	CHECK(DeviceDrop(&device));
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
	randomizer = DeviceCreateDefaultRandomizer(device);
	CHECK(randomizer != NULL);
	DeviceSetRandomizer(device, randomizer);
	held = randomizer;
	/* The device holds a reference too: the object survives and the variable stays set. */
	CHECK(!RandomizerDrop(&randomizer));
	CHECK(randomizer == held);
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
	first = createHeadless(onEventA);
	second = createHeadless(onEventB);
	CHECK(first != NULL && second != NULL);
	if (!first || !second)
		return;

	/* The second callback wins for the first device too. */
	CHECK(DevicePostEventFromUser(first, &event));
	CHECK(seenA.userEvents == 0 && seenB.userEvents == 1 && seenB.lastData1 == 21);

	/* Back to the first callback through either device. */
	DeviceSetEventReceiver(second, onEventA);
	CHECK(DeviceGetEventReceiver(first) == onEventA);
	CHECK(DevicePostEventFromUser(second, &event));
	CHECK(seenA.userEvents == 1);

	/* No callback: nothing reaches the host and nothing is absorbed, for every device. */
	DeviceSetEventReceiver(first, NULL);
	CHECK(DeviceGetEventReceiver(second) == NULL);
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
		DeviceDrop(&device);
		return;
	}
	CursorControlSetPositionixy(cursor, 40, 30);
	position = CursorControlGetPosition(cursor);
	CHECK(position->X == 40 && position->Y == 30);
	relative = CursorControlGetRelativePosition(cursor);
	CHECK(relative.X > 0.0499f && relative.X < 0.0501f && relative.Y > 0.0499f && relative.Y < 0.0501f);
	CursorControlSetReferenceRect(cursor, &rect);
	CursorControlSetPosition2df(cursor, &middle);
	CHECK(position->X == 150 && position->Y == 200);
	CursorControlSetReferenceRect(cursor, NULL);
	CursorControlSetPosition2df(cursor, &middle);
	CHECK(position->X == 400 && position->Y == 300);

	none = VideoModeListGetVideoModeResolutionByMode(modes, -1);
	CHECK(none.Width == 0 && none.Height == 0);
	CHECK(VideoModeListGetDesktopResolution(modes) != NULL);
	CHECK(DeviceDrop(&device));
}

static void testCreateDevice(void)
{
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
	printf("%d passed, %d failed\n", checks - failures, failures);
	return failures ? 1 : 0;
}
