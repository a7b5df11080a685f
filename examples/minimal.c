/* Minimal C host of the engine's C interface: creates a headless device, loads a mesh file,
   puts it in front of a camera, renders one frame and saves it as an image.

   usage: qel-minimal MESH-FILE OUTPUT.png */
#include "qelvanta-c.h"

#include <stdio.h>

int main(int argc, char** argv)
{
	if (argc != 3)
	{
		fprintf(stderr, "usage: %s MESH-FILE OUTPUT.png\n", argv[0]);
		return 2;
	}

	QelCreationParameters params;
	qelDefaultCreationParameters(&params);
	params.deviceType = QEL_DEVICE_CONSOLE;
	params.driverType = QEL_DRIVER_TAVRINE;
	params.windowSize.Width = 320;
	params.windowSize.Height = 240;
	QelDevice* device = CreateDeviceEx(&params, NULL);
	if (!device)
	{
		fprintf(stderr, "could not create a device\n");
		return 1;
	}
	QelDriver* driver = DeviceGetVideoDriver(device);
	QelSceneManager* scene = DeviceGetSceneManager(device);

	/* The mesh belongs to the scene manager's cache: no drop. The path record is never
	   destroyed, so it lives in static storage. */
	static union { void* align; unsigned char bytes[64]; } meshPath;
	QelAnimatedMesh* mesh = SceneManagerGetMeshFromPath(scene, getpath(&meshPath, argv[1]));
	if (!mesh)
	{
		fprintf(stderr, "could not load %s\n", argv[1]);
		DeviceDrop(&device);
		return 1;
	}
	const QelVector3df origin = {0.f, 0.f, 0.f};
	const QelVector3df unit = {1.f, 1.f, 1.f};
	SceneManagerAddMeshSceneNode(scene, AnimatedMeshGetMesh(mesh, 0, 255, -1, -1), NULL, -1, &origin, &origin,
		&unit, false);
	const QelVector3df eye = {2.f, 3.f, -4.f};
	SceneManagerAddCameraSceneNode(scene, NULL, &eye, &origin, -1, true);

	int result = 1;
	if (DeviceRun(device))
	{
		DriverBeginScene(driver, true, true, 0xFF203040u, NULL, NULL);
		SceneManagerDrawAll(scene);
		DriverEndScene(driver);
		QelImage* shot = DriverCreateScreenShot(driver, QEL_COLOR_UNKNOWN, QEL_RENDER_TARGET_FRAME_BUFFER);
		/* Paths cross as path records built in host memory; nothing destroys them. */
		static union { void* align; unsigned char bytes[64]; } output;
		if (shot && DriverWriteImageToPath(driver, shot, getpath(&output, argv[2]), 0))
			result = 0;
		if (shot)
			ImageDrop(&shot);
	}
	if (result)
		fprintf(stderr, "could not write %s\n", argv[2]);
	DeviceDrop(&device);
	return result;
}
