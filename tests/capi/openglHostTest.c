/* A C99 host drawing through the OpenGL driver: it starts a private Xvfb, creates an X11 device
   with the OpenGL driver through the C interface, draws a mesh in front of a camera, and reads
   the screenshot back through a text pixel map it writes into a private temporary folder.

   usage: capi_opengl_host MESH-FILE */
#define _POSIX_C_SOURCE 200809L
#define _XOPEN_SOURCE 700
#include "qelvanta-c.h"
#include "glHostSupport.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

/* The pixel at (x, y) of a P3 pixel map, as 0xRRGGBB; -1 when the file cannot be read. */
static long pixelOf(const char* file, int x, int y)
{
	FILE* f = fopen(file, "r");
	char magic[3] = {0};
	int w, h, maximum, i, r, g, b;
	long result = -1;
	if (!f)
		return -1;
	if (fscanf(f, "%2s %d %d %d", magic, &w, &h, &maximum) == 4 && strcmp(magic, "P3") == 0 && x < w && y < h)
	{
		for (i = 0; i <= y * w + x; ++i)
			if (fscanf(f, "%d %d %d", &r, &g, &b) != 3)
				break;
		if (i > y * w + x)
			result = ((long)r << 16) | (g << 8) | b;
	}
	fclose(f);
	return result;
}

int main(int argc, char** argv)
{
	QelCreationParameters params;
	QelDevice* device;
	pid_t server;
	char file[300];
	const char* tmp = getenv("TMPDIR");
	char pattern[256];

	if (argc != 2)
	{
		fprintf(stderr, "usage: %s MESH-FILE\n", argv[0]);
		return 2;
	}
	/* Mesa's libraries stay loaded, so that leak reports name them (and are suppressed by name);
	   no llvmpipe worker threads, which LeakSanitizer's end-of-process scan can trip over. */
	setenv("LP_NUM_THREADS", "0", 0);
	setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
	dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
	dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
	server = startXvfb();
	if (!server)
	{
		printf("openglHostTest.c: Xvfb did not start\n");
		return 1;
	}
	snprintf(pattern, sizeof(pattern), "%s/qel-opengl-host-XXXXXX", tmp && *tmp ? tmp : "/tmp");
	if (!mkdtemp(pattern))
	{
		kill(server, SIGTERM);
		waitpid(server, NULL, 0);
		return 1;
	}
	snprintf(file, sizeof(file), "%s/shot.ppm", pattern);

	qelDefaultCreationParameters(&params);
	params.deviceType = QEL_DEVICE_X11;
	params.driverType = QEL_DRIVER_OPENGL;
	params.windowSize.Width = 64;
	params.windowSize.Height = 48;
	device = CreateDeviceEx(&params, NULL);
	CHECK(device != NULL);
	if (device)
	{
		QelDriver* driver = DeviceGetVideoDriver(device);
		QelSceneManager* scene = DeviceGetSceneManager(device);
		/* Paths cross as path records built in host memory; nothing destroys them. */
		static union { void* align; unsigned char bytes[64]; } meshPath, shotPath;
		QelAnimatedMesh* mesh = SceneManagerGetMeshFromPath(scene, getpath(&meshPath, argv[1]));
		const QelVector3df origin = {0.f, 0.f, 0.f};
		const QelVector3df unit = {1.f, 1.f, 1.f};
		const QelVector3df eye = {0.f, 0.f, -4.f};
		QelImage* shot;
		CHECK(DeviceGetType(device) == QEL_DEVICE_X11);
		CHECK(mesh != NULL);
		if (mesh)
			SceneManagerAddMeshSceneNode(scene, AnimatedMeshGetMesh(mesh, 0, 255, -1, -1), NULL, -1, &origin, &origin,
				&unit, false);
		SceneManagerAddCameraSceneNode(scene, NULL, &eye, &origin, -1, true);
		CHECK(DeviceRun(device));
		CHECK(DriverBeginScene(driver, true, true, 0xFF0000FFu, NULL, NULL));
		SceneManagerDrawAll(scene);
		CHECK(DriverEndScene(driver));
		shot = DriverCreateScreenShot(driver, QEL_COLOR_UNKNOWN, 0);
		CHECK(shot != NULL);
		if (shot)
		{
			CHECK(DriverWriteImageToPath(driver, shot, getpath(&shotPath, file), 0));
			/* the corner shows the clear colour, the centre the mesh */
			CHECK(pixelOf(file, 0, 0) == 0x0000FF);
			CHECK(pixelOf(file, 32, 24) != 0x0000FF && pixelOf(file, 32, 24) >= 0);
			ImageDrop(&shot);
		}
		CHECK(DeviceDrop(&device));
	}
	remove(file);
	rmdir(pattern);
	kill(server, SIGTERM);
	waitpid(server, NULL, 0);
	if (failures)
		printf("%d checks failed\n", failures);
	return failures ? 1 : 0;
}
