/* A C99 host that builds and runs a small scene through the C interface alone: a mesh read from a
   file named by a path record, a camera, a light, an animated node moved by an animator, a frame
   drawn headless by the Tavrine driver on the console device, and the scene saved to a file in a
   private temporary folder and loaded back. */
#define _POSIX_C_SOURCE 200809L
#include "qelvanta-c.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int failures = 0;

#define CHECK(cond) check((cond), #cond, __LINE__)

static void check(bool ok, const char* text, int line)
{
	if (!ok)
	{
		++failures;
		printf("sceneHostTest.c:%d: check failed: %s\n", line, text);
	}
}

static bool near(float a, float b)
{
	return fabsf(a - b) < 1e-3f;
}

/* Paths built by getpath are never destroyed: static storage keeps their buffers reachable. */
static QelPath* pathOf(const char* text)
{
	static union { void* align; unsigned char bytes[64]; } storage[8];
	static int used = 0;
	return getpath(&storage[used++ % 8], text);
}

static const char cubeObj[] =
	"v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
	"f 1 2 3 4\nf 8 7 6 5\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 4 8 5 1\n";

static bool writeFile(const char* name, const char* text)
{
	FILE* file = fopen(name, "wb");
	if (!file)
		return false;
	const bool ok = fwrite(text, 1, strlen(text), file) == strlen(text);
	return fclose(file) == 0 && ok;
}

static QelVector3df v3(float x, float y, float z)
{
	QelVector3df v;
	v.X = x;
	v.Y = y;
	v.Z = z;
	return v;
}

static void runScene(const char* folder)
{
	char meshName[512], sceneName[512];
	if (snprintf(meshName, sizeof(meshName), "%s/box.obj", folder) >= (int)sizeof(meshName) ||
		snprintf(sceneName, sizeof(sceneName), "%s/saved.qel", folder) >= (int)sizeof(sceneName))
	{
		CHECK(!"temporary folder name too long");
		return;
	}
	CHECK(writeFile(meshName, cubeObj));

	QelCreationParameters params;
	qelDefaultCreationParameters(&params);
	params.deviceType = QEL_DEVICE_CONSOLE;
	params.driverType = QEL_DRIVER_TAVRINE;
	params.windowSize.Width = 160;
	params.windowSize.Height = 120;
	params.logLevel = QEL_LOG_NONE;
	QelDevice* device = CreateDeviceEx(&params, NULL);
	CHECK(device != NULL);
	if (!device)
		return;
	QelDriver* driver = DeviceGetVideoDriver(device);
	QelSceneManager* scene = DeviceGetSceneManager(device);

	QelAnimatedMesh* mesh = SceneManagerGetMeshFromPath(scene, pathOf(meshName));
	CHECK(mesh != NULL);
	CHECK(SceneManagerGetMeshFromPath(scene, pathOf(meshName)) == mesh);
	CHECK(SceneManagerGetMeshFromPath(scene, pathOf("no/such/file.obj")) == NULL);

	const QelVector3df zero = v3(0, 0, 0), one = v3(1, 1, 1), eye = v3(0, 2, -10), start = v3(-2, 0, 0),
		end = v3(2, 0, 0), lightAt = v3(3, 5, -4);
	QelAnimatedMeshSceneNode* box = SceneManagerAddAnimatedMeshSceneNode(scene, mesh, NULL, 17, &start, &zero, &one,
		false);
	CHECK(box != NULL);
	QelSceneNode* boxNode = qelAnimatedMeshSceneNodeAsSceneNode(box);
	SceneNodeSetName(boxNode, "box");
	SceneNodeSetMaterialFlag(boxNode, QEL_MATERIAL_FLAG_LIGHTING, false);

	QelCameraSceneNode* camera = SceneManagerAddCameraSceneNode(scene, NULL, &eye, &zero, 18, true);
	CHECK(camera != NULL);
	CameraSceneNodeSetFarValue(camera, 250.f);
	SceneNodeSetName(qelCameraSceneNodeAsSceneNode(camera), "eye");
	const QelColorf warm = {1.f, 0.75f, 0.5f, 1.f};
	QelLightSceneNode* light = SceneManagerAddLightSceneNode(scene, NULL, &lightAt, &warm, 60.f, 19);
	CHECK(light != NULL);

	/* The animator flies the box from start to end in a second. */
	QelAttributeExchangingObject* animator = SceneManagerCreateFlyStraightAnimator(scene, &start, &end, 1000, false,
		false);
	CHECK(animator != NULL);
	SceneNodeAddAnimator(boxNode, animator);
	/* The node holds the animator now: the host's reference goes, the animator stays. */
	CHECK(!AttributeExchangingObjectDrop(&animator));
	CHECK(animator != NULL);
	SceneNodeOnAnimate(boxNode, 500);
	const QelVector3df* halfway = SceneNodeGetPosition(boxNode);
	CHECK(near(halfway->X, 0.f) && near(halfway->Y, 0.f) && near(halfway->Z, 0.f));
	SceneNodeOnAnimate(boxNode, 2000);
	CHECK(near(SceneNodeGetPosition(boxNode)->X, 2.f));

	/* One frame drawn headless with the box at the origin: it covers the middle of the picture,
	   the corners keep the background, and the camera got its frustum. */
	SceneNodeRemoveAnimators(boxNode);
	SceneNodeSetPosition(boxNode, &zero);
	CHECK(DeviceRun(device));
	CHECK(DriverBeginScene(driver, true, true, 0xFF102030u, NULL, NULL));
	SceneManagerDrawAll(scene);
	CHECK(DriverEndScene(driver));
	CHECK(!SceneManagerIsCulled(scene, boxNode));
	CHECK(CameraSceneNodeGetViewFrustum(camera) != NULL);
	QelImage* shot = DriverCreateScreenShot(driver, QEL_COLOR_UNKNOWN, 0);
	CHECK(shot != NULL);
	if (shot)
	{
		CHECK(ImageGetDimension(shot)->Width == 160 && ImageGetDimension(shot)->Height == 120);
		CHECK((ImageGetPixel(shot, 80, 60) & 0xFFFFFFu) != 0x102030u);
		CHECK((ImageGetPixel(shot, 2, 2) & 0xFFFFFFu) == 0x102030u);
		CHECK((ImageGetPixel(shot, 157, 117) & 0xFFFFFFu) == 0x102030u);
		CHECK(ImageDrop(&shot));
	}

	/* The box flies again, and so goes into the scene file with its animator. */
	animator = SceneManagerCreateFlyStraightAnimator(scene, &start, &end, 1000, false, false);
	SceneNodeAddAnimator(boxNode, animator);
	CHECK(!AttributeExchangingObjectDrop(&animator));
	SceneNodeSetPosition(boxNode, &end);

	/* Saved, cleared and loaded back: the nodes return with their ids, names, places and values. */
	CHECK(SceneManagerSaveSceneByPath(scene, pathOf(sceneName), NULL, NULL));
	SceneManagerClear(scene);
	CHECK(SceneManagerGetSceneNodeFromId(scene, 17, NULL) == NULL);
	CHECK(SceneManagerLoadSceneByPath(scene, pathOf(sceneName), NULL, NULL));
	QelSceneNode* loadedBox = SceneManagerGetSceneNodeFromName(scene, "box", NULL);
	CHECK(loadedBox != NULL);
	if (loadedBox)
	{
		CHECK(SceneNodeGetID(loadedBox) == 17);
		CHECK(SceneNodeGetType(loadedBox) == QEL_SCENE_NODE_ANIMATED_MESH);
		CHECK(AnimatedMeshSceneNodeGetMesh((QelAnimatedMeshSceneNode*)(void*)loadedBox) == mesh);
		/* Its animator came back with it and places it on the way from start to end. */
		const QelVector3df* at = SceneNodeGetPosition(loadedBox);
		CHECK(at->X >= -2.f && at->X <= 2.f && near(at->Y, 0.f) && near(at->Z, 0.f));
	}
	QelSceneNode* loadedEye = SceneManagerGetSceneNodeFromType(scene, QEL_SCENE_NODE_CAMERA, NULL);
	CHECK(loadedEye != NULL && SceneNodeGetID(loadedEye) == 18);
	if (loadedEye)
	{
		CHECK(strcmp(SceneNodeGetName(loadedEye), "eye") == 0);
		CHECK(near(CameraSceneNodeGetFarValue((QelCameraSceneNode*)(void*)loadedEye), 250.f));
		CHECK(near(SceneNodeGetPosition(loadedEye)->Z, -10.f));
	}
	QelSceneNode* loadedLight = SceneManagerGetSceneNodeFromId(scene, 19, NULL);
	CHECK(loadedLight != NULL && SceneNodeGetType(loadedLight) == QEL_SCENE_NODE_LIGHT);
	if (loadedLight)
	{
		const QelLight* data = LightSceneNodeGetLightDataConst((QelLightSceneNode*)(void*)loadedLight);
		CHECK(near(LightSceneNodeGetRadius((QelLightSceneNode*)(void*)loadedLight), 60.f));
		CHECK(near(data->DiffuseColor.g, 0.75f) && near(data->DiffuseColor.b, 0.5f));
	}
	uint32_t count = 4;
	QelSceneNode* all[4];
	SceneManagerGetSceneNodesFromType(scene, QEL_SCENE_NODE_ANIMATED_MESH, all, &count, NULL);
	CHECK(count == 1);

	/* The loaded animator flies the box to the saved end point. */
	if (loadedBox)
	{
		const QelVector3df back = v3(-2, 0, 0);
		SceneNodeSetPosition(loadedBox, &back);
		SceneNodeOnAnimate(loadedBox, 100000);
		CHECK(near(SceneNodeGetPosition(loadedBox)->X, 2.f));
	}

	CHECK(DeviceDrop(&device));
	CHECK(device == NULL);
	remove(meshName);
	remove(sceneName);
}

int main(void)
{
	const char* base = getenv("TMPDIR");
	char folder[512];
	snprintf(folder, sizeof(folder), "%s/qel-scene-host-XXXXXX", base && *base ? base : "/tmp");
	if (!mkdtemp(folder))
	{
		printf("sceneHostTest.c: no temporary folder\n");
		return 1;
	}
	runScene(folder);
	rmdir(folder);
	if (failures)
		printf("%d checks failed\n", failures);
	return failures ? 1 : 0;
}
