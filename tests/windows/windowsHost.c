/* C99 host of the Windows DLLs: checks the record sizes the library reports for its pointer
   width, renders a cube with the Tavrine driver on the console device and saves it as PNG.

   usage: qel-windows-host OUTPUT.png */
#include "qelvanta-c.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

/* Failed checks add to one shared counter and the run carries on, so a single run can report
   several mismatches. Only a wrong argument count (exit code 2) or a device that cannot be created
   (exit code 1) ends it early. The frame is drawn, read back and written while the device still
   exists; after the device is dropped, the output is reopened from disk to confirm the write. The
   exit code is 0 only if the counter is still zero. */
static int failures = 0;

static void expectSize(const char* name, unsigned got, unsigned wanted)
{
	if (got != wanted)
	{
		fprintf(stderr, "%s: %u bytes, expected %u\n", name, got, wanted);
		++failures;
	}
}

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
		return 2;
	}
	/* 1 in a 64-bit build, 0 in a 32-bit one; it selects the expected size in each pair below. */
	const int wide = sizeof(void*) == 8;
	expectSize("path", sizeofpath(), wide ? 24 : 16);
	expectSize("stringc", sizeofstringc(), wide ? 24 : 16);
	expectSize("stringw", sizeofstringw(), wide ? 24 : 16);
	expectSize("SQelvantaCreationParameters", sizeofSQelvantaCreationParameters(), wide ? 72 : 52);
	expectSize("SMaterial", sizeofSMaterial(), wide ? 192 : 144);
	expectSize("SMaterialLayer", sizeofSMaterialLayer(), wide ? 32 : 20);
	expectSize("MatrixAllocator", sizeofMatrixAllocator(), wide ? 8 : 4);
	/* This measures the host's own compiler: the wcslen call on the driver name needs 16-bit
	   units. */
	expectSize("wchar_t", (unsigned)sizeof(wchar_t), 2);

	QelCreationParameters params;
	qelDefaultCreationParameters(&params);
	params.deviceType = QEL_DEVICE_CONSOLE;
	params.driverType = QEL_DRIVER_TAVRINE;
	params.windowSize.Width = 160;
	params.windowSize.Height = 120;
	QelDevice* device = CreateDeviceEx(&params, NULL);
	if (!device)
	{
		fprintf(stderr, "could not create a console device\n");
		return 1;
	}
	QelDriver* driver = DeviceGetVideoDriver(device);
	QelSceneManager* scene = DeviceGetSceneManager(device);
	/* The driver's name is a 16-bit wide text here. */
	const wchar_t* name = DriverGetName(driver);
	if (!name || wcslen(name) < 3)
	{
		fprintf(stderr, "the driver has no name\n");
		++failures;
	}
	/* The console device has no operating-system services of its own. */
	QelOSOperator* os = DeviceGetOSOperator(device);
	/* A null operator or null text prints "(none)" and does not count as a failure. */
	const char* system = os ? OSOperatorGetOperatingSystemVersion(os) : NULL;
	printf("operating system: %s\n", system ? system : "(none)");

	const QelVector3df origin = {0.f, 0.f, 0.f};
	const QelVector3df unit = {1.f, 1.f, 1.f};
	QelMeshSceneNode* cube = SceneManagerAddCubeSceneNode(scene, 10.f, NULL, -1, &origin, &origin, &unit);
	const QelVector3df eye = {12.f, 14.f, -20.f};
	SceneManagerAddCameraSceneNode(scene, NULL, &eye, &origin, -1, true);
	if (!cube)
		++failures;

	const uint32_t background = 0xFF203040u;
	/* Stays 0 if the device does not run or gives no screenshot, so the PNG check at the end
	   counts that failure. */
	int written = 0;
	if (DeviceRun(device))
	{
		DriverBeginScene(driver, true, true, background, NULL, NULL);
		SceneManagerDrawAll(scene);
		DriverEndScene(driver);
		QelImage* shot = DriverCreateScreenShot(driver, QEL_COLOR_UNKNOWN, QEL_RENDER_TARGET_FRAME_BUFFER);
		if (shot)
		{
			const QelDimension2du* size = ImageGetDimension(shot);
			/* Forcing alpha to opaque leaves only colour to compare: 0x00203040 becomes 0xFF203040
			   and matches the background. */
			const uint32_t corner = ImageGetPixel(shot, 0, 0) | 0xFF000000u;
			const uint32_t centre = ImageGetPixel(shot, size->Width / 2, size->Height / 2) | 0xFF000000u;
			if (size->Width != 160 || size->Height != 120 || corner != background || centre == background)
			{
				fprintf(stderr, "frame %ux%u, corner %08x, centre %08x\n", size->Width, size->Height, corner, centre);
				++failures;
			}
			/* The pointer member gives the byte buffer pointer alignment. */
			static union { void* align; unsigned char bytes[64]; } output;
			written = DriverWriteImageToPath(driver, shot, getpath(&output, argv[1]), 0);
			ImageDrop(&shot);
		}
	}
	DeviceDrop(&device);

	unsigned char signature[8] = {0};
	/* Opened only after a reported write, so a file left by an earlier run cannot pass. */
	FILE* file = written ? fopen(argv[1], "rb") : NULL;
	const int isPng = file && fread(signature, 1, 8, file) == 8 && memcmp(signature, "\x89PNG\r\n\x1a\n", 8) == 0;
	if (file)
		fclose(file);
	if (!isPng)
	{
		fprintf(stderr, "no PNG written to %s\n", argv[1]);
		++failures;
	}
	printf("%s: %d failure(s)\n", wide ? "x86-64" : "x86", failures);
	return failures ? 1 : 0;
}
