/* A C host that builds a small scene through the C interface alone and checks what it built:
   a mesh file shown by an animated node that an animator turns, a sphere beside it, a light, a
   particle system, and a first-person camera that the host moves by posting key events. It
   picks the node under the screen centre with a ray through the triangle selectors, saves the
   scene to a file and reads it back into a second scene manager, renders headless and checks
   the picture where the camera projects the nodes. Everything it writes goes to a temporary
   folder of its own, removed at the end.

   usage: qel-scene MESH-FILE [OUTPUT.png]
   Exit status 0 when every check holds, 1 otherwise (each failure is printed). */
#define _POSIX_C_SOURCE 200809L
#include "qelvanta-c.h"
#include "hostPaths.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum
{
	WIDTH = 320,
	HEIGHT = 240,
	TARGET_ID = 7,
	SPHERE_ID = 8,
	LIGHT_ID = 9,
	SPARKS_ID = 10,
	CAMERA_ID = 11
};
static const uint32_t Background = 0xFF102030u;

static int failures = 0;

static void check(int ok, const char* what)
{
	if (!ok)
	{
		fprintf(stderr, "qel-scene: check failed: %s\n", what);
		++failures;
	}
}

static QelVector3df vec(float x, float y, float z)
{
	QelVector3df v;
	v.X = x, v.Y = y, v.Z = z;
	return v;
}

static QelVector3df sub(QelVector3df a, QelVector3df b)
{
	return vec(a.X - b.X, a.Y - b.Y, a.Z - b.Z);
}

static QelVector3df cross(QelVector3df a, QelVector3df b)
{
	return vec(a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X);
}

static float dot(QelVector3df a, QelVector3df b)
{
	return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

/* Distance along dir (not normalised: in units of its length) at which the ray from origin
   meets the triangle, or a negative value. */
static float rayHit(QelVector3df origin, QelVector3df dir, const QelTriangle3df* t)
{
	const QelVector3df e1 = sub(t->pointB, t->pointA), e2 = sub(t->pointC, t->pointA);
	const QelVector3df p = cross(dir, e2);
	const float det = dot(e1, p);
	if (fabsf(det) < 1e-9f)
		return -1.f;
	const QelVector3df s = sub(origin, t->pointA);
	const float u = dot(s, p) / det;
	if (u < 0.f || u > 1.f)
		return -1.f;
	const QelVector3df q = cross(s, e1);
	const float v = dot(dir, q) / det;
	if (v < 0.f || u + v > 1.f)
		return -1.f;
	return dot(e2, q) / det;
}

/* The node of the nearest triangle that the ray from the camera through point meets, or NULL. */
static QelSceneNode* pick(QelTriangleSelector* world, QelVector3df from, QelVector3df through)
{
	const QelVector3df dir = sub(through, from);
	const float length = sqrtf(dot(dir, dir));
	QelLine3df ray;
	ray.start = from;
	ray.end = vec(from.X + dir.X / length * 1000.f, from.Y + dir.Y / length * 1000.f, from.Z + dir.Z / length * 1000.f);

	const int32_t capacity = TriangleSelectorGetTriangleCount(world);
	QelTriangle3df* triangles = malloc(sizeof(QelTriangle3df) * (size_t)(capacity > 0 ? capacity : 1));
	if (!triangles)
		return NULL;
	int32_t count = 0;
	TriangleSelectorGetTrianglesByLine(world, triangles, capacity, &count, &ray, NULL);
	int32_t nearest = -1;
	float nearestDistance = 0.f;
	for (int32_t i = 0; i < count; ++i)
	{
		const float d = rayHit(from, dir, &triangles[i]);
		if (d >= 0.f && (nearest < 0 || d < nearestDistance))
			nearest = i, nearestDistance = d;
	}
	free(triangles);
	/* The meta selector maps indices of its last query to the node each triangle came from. */
	return nearest < 0 ? NULL : TriangleSelectorGetSceneNodeForTriangle(world, (uint32_t)nearest);
}

/* Where the camera of the last frame projects a world point, in pixels of the frame. */
static void project(QelCameraSceneNode* camera, QelVector3df p, int* x, int* y)
{
	const float in[4] = {p.X, p.Y, p.Z, 1.f};
	float eye[4], clip[4];
	const float* view = CameraSceneNodeGetViewMatrix(camera)->M;
	const float* proj = CameraSceneNodeGetProjectionMatrix(camera)->M;
	/* Points are row vectors: (p * M)[i] is the sum over j of p[j] * M[j * 4 + i]. */
	for (int i = 0; i < 4; ++i)
		eye[i] = in[0] * view[i] + in[1] * view[4 + i] + in[2] * view[8 + i] + in[3] * view[12 + i];
	for (int i = 0; i < 4; ++i)
		clip[i] = eye[0] * proj[i] + eye[1] * proj[4 + i] + eye[2] * proj[8 + i] + eye[3] * proj[12 + i];
	*x = (int)lroundf(WIDTH * 0.5f * (1.f + clip[0] / clip[3]));
	*y = (int)lroundf(HEIGHT * 0.5f * (1.f - clip[1] / clip[3]));
}

static int keyEvents = 0;

/* The host's event handler: counts the key events the device routes here, absorbs none. */
static bool onEvent(const QelEvent* event)
{
	if (event->type == QEL_EVENT_KEY)
		++keyEvents;
	return false;
}

static void postKey(QelDevice* device, uint32_t key, bool down)
{
	QelEvent event;
	memset(&event, 0, sizeof(event));
	event.type = QEL_EVENT_KEY;
	event.u.key.key = key;
	event.u.key.pressedDown = down;
	DevicePostEventFromUser(device, &event);
}

static void frame(QelDevice* device, QelDriver* driver, QelSceneManager* scene)
{
	if (!DeviceRun(device))
		return;
	DriverBeginScene(driver, true, true, Background, NULL, NULL);
	SceneManagerDrawAll(scene);
	DriverEndScene(driver);
}

/* Builds the scene; returns the node showing the mesh, or NULL when the file does not load. */
static QelAnimatedMeshSceneNode* build(QelSceneManager* scene, const char* meshFile, QelMetaTriangleSelector* world)
{
	QelAnimatedMesh* mesh = SceneManagerGetMeshFromPath(scene, hostPath(meshFile));
	if (!mesh)
		return NULL;
	/* Scaled to about 12 units across, centred on the origin. */
	const QelAabbox3df* box = MeshGetBoundingBox(AnimatedMeshGetMesh(mesh, 0, 255, -1, -1));
	const QelVector3df extent = sub(box->MaxEdge, box->MinEdge);
	float largest = fmaxf(extent.X, fmaxf(extent.Y, extent.Z));
	const float s = largest > 0.f ? 12.f / largest : 1.f;
	const QelVector3df centre = vec(-(box->MinEdge.X + box->MaxEdge.X) * 0.5f * s,
		-(box->MinEdge.Y + box->MaxEdge.Y) * 0.5f * s, -(box->MinEdge.Z + box->MaxEdge.Z) * 0.5f * s);
	const QelVector3df none = vec(0.f, 0.f, 0.f), scale = vec(s, s, s);
	QelAnimatedMeshSceneNode* target =
		SceneManagerAddAnimatedMeshSceneNode(scene, mesh, NULL, TARGET_ID, &centre, &none, &scale, false);
	QelSceneNode* targetNode = qelAnimatedMeshSceneNodeAsSceneNode(target);
	SceneNodeSetName(targetNode, "target");
	SceneNodeSetMaterialFlag(targetNode, QEL_MATERIAL_FLAG_LIGHTING, true);
	const QelVector3df spin = vec(0.f, 0.3f, 0.f);
	QelAttributeExchangingObject* rotation = SceneManagerCreateRotationAnimator(scene, &spin);
	SceneNodeAddAnimator(targetNode, rotation);
	AttributeExchangingObjectDrop(&rotation);

	const QelVector3df right = vec(17.f, 0.f, 0.f), one = vec(1.f, 1.f, 1.f);
	QelSceneNode* sphere =
		qelMeshSceneNodeAsSceneNode(SceneManagerAddSphereSceneNode(scene, 4.f, 16, NULL, SPHERE_ID, &right, &none, &one));
	SceneNodeSetName(sphere, "sphere");

	const QelVector3df lightAt = vec(-20.f, 30.f, -30.f);
	QelColorf white;
	white.r = white.g = white.b = 0.9f, white.a = 1.f;
	SceneNodeSetName(qelLightSceneNodeAsSceneNode(SceneManagerAddLightSceneNode(scene, NULL, &lightAt, &white, 300.f, LIGHT_ID)),
		"light");
	QelColorf ambient;
	ambient.r = ambient.g = ambient.b = 0.25f, ambient.a = 1.f;
	SceneManagerSetAmbientLight(scene, &ambient);

	/* Sparks rising above the left side, away from the two nodes. */
	const QelVector3df left = vec(-17.f, 6.f, 0.f);
	QelParticleSystemSceneNode* sparks =
		SceneManagerAddParticleSystemSceneNode(scene, false, NULL, SPARKS_ID, &left, &none, &one);
	SceneNodeSetName(qelParticleSystemSceneNodeAsSceneNode(sparks), "sparks");
	QelAabbox3df source;
	source.MinEdge = vec(-2.f, 0.f, -2.f);
	source.MaxEdge = vec(2.f, 1.f, 2.f);
	const QelVector3df up = vec(0.f, 0.01f, 0.f);
	QelDimension2df small, large;
	small.Width = small.Height = 0.5f;
	large.Width = large.Height = 1.f;
	QelParticleBoxEmitter* emitter = ParticleSystemSceneNodeCreateBoxEmitter(sparks, &source, &up, 20, 40, 0xFFFF8000u,
		0xFFFFFF40u, 800, 1500, 10, &small, &large);
	ParticleSystemSceneNodeSetEmitter(sparks, qelParticleBoxEmitterAsParticleEmitter(emitter));
	ParticleBoxEmitterDrop(&emitter);
	QelParticleFadeOutAffector* fade = ParticleSystemSceneNodeCreateFadeOutParticleAffector(sparks, 0x00000000u, 400);
	ParticleSystemSceneNodeAddAffector(sparks, qelParticleFadeOutAffectorAsParticleAffector(fade));
	ParticleFadeOutAffectorDrop(&fade);
	SceneNodeSetMaterialFlag(qelParticleSystemSceneNodeAsSceneNode(sparks), QEL_MATERIAL_FLAG_LIGHTING, false);

	/* One selector for the picking ray: the mesh's triangles and the sphere's box. */
	QelTriangleSelector* targetTriangles = SceneManagerCreateTriangleSelector(scene, target);
	QelTriangleSelector* sphereBox = SceneManagerCreateTriangleSelectorFromBoundingBox(scene, sphere);
	SceneNodeSetTriangleSelector(targetNode, targetTriangles);
	SceneNodeSetTriangleSelector(sphere, sphereBox);
	MetaTriangleSelectorAddTriangleSelector(world, targetTriangles);
	MetaTriangleSelectorAddTriangleSelector(world, sphereBox);
	TriangleSelectorDrop(&targetTriangles);
	TriangleSelectorDrop(&sphereBox);
	return target;
}

/* Reads the saved scene into a second scene manager and checks the nodes it finds. */
static void checkSavedScene(QelSceneManager* scene, const char* file)
{
	QelSceneManager* copy = SceneManagerCreateNewSceneManager(scene, false);
	check(copy != NULL, "a second scene manager");
	if (!copy)
		return;
	check(SceneManagerLoadSceneByPath(copy, hostPath(file), NULL, NULL), "the saved scene loads");
	QelSceneNode* target = SceneManagerGetSceneNodeFromName(copy, "target", NULL);
	check(target && SceneNodeGetID(target) == TARGET_ID && SceneNodeGetType(target) == QEL_SCENE_NODE_ANIMATED_MESH,
		"the mesh node read back, with its id and kind");
	QelSceneNode* sphere = SceneManagerGetSceneNodeFromId(copy, SPHERE_ID, NULL);
	check(sphere && SceneNodeGetType(sphere) == QEL_SCENE_NODE_SPHERE && SceneNodeGetPosition(sphere)->X == 17.f,
		"the sphere read back at its place");
	QelSceneNode* sparks = SceneManagerGetSceneNodeFromName(copy, "sparks", NULL);
	check(sparks && SceneNodeGetType(sparks) == QEL_SCENE_NODE_PARTICLE_SYSTEM, "the particle system read back");
	if (sparks)
	{
		/* A node handle of the particle-system kind is that node's handle. */
		QelParticleEmitter* emitter = ParticleSystemSceneNodeGetEmitter((QelParticleSystemSceneNode*)(void*)sparks);
		check(emitter && ParticleEmitterGetType(emitter) == QEL_PARTICLE_EMITTER_BOX
				&& ParticleEmitterGetMinParticlesPerSecond(emitter) == 20
				&& ParticleEmitterGetMaxParticlesPerSecond(emitter) == 40,
			"the box emitter read back with its rates");
	}
	check(SceneManagerGetSceneNodeFromId(copy, LIGHT_ID, NULL) != NULL, "the light read back");
	SceneManagerDrop(&copy);
}

static void checkPicture(QelDriver* driver, QelCameraSceneNode* camera, const char* file)
{
	QelImage* image = DriverCreateImageFromPath(driver, hostPath(file));
	check(image != NULL, "the PNG reads back");
	if (!image)
		return;
	const QelDimension2du* size = ImageGetDimension(image);
	check(size->Width == WIDTH && size->Height == HEIGHT, "the picture has the window's size");
	int x, y;
	project(camera, vec(0.f, 0.f, 0.f), &x, &y);
	check(abs(x - WIDTH / 2) <= 1 && abs(y - HEIGHT / 2) <= 1, "the mesh's centre projects to the screen centre");
	check(ImageGetPixel(image, (uint32_t)x, (uint32_t)y) != Background, "the mesh covers its projected centre");
	project(camera, vec(17.f, 0.f, 0.f), &x, &y);
	check(x > WIDTH / 2 + 20 && x < WIDTH && ImageGetPixel(image, (uint32_t)x, (uint32_t)y) != Background,
		"the sphere covers its projected centre");
	project(camera, vec(0.f, 14.f, 0.f), &x, &y);
	check(y >= 0 && ImageGetPixel(image, (uint32_t)x, (uint32_t)y) == Background, "background above the mesh");
	check(ImageGetPixel(image, 1, HEIGHT - 2) == Background, "background in the corner");
	ImageDrop(&image);
}

int main(int argc, char** argv)
{
	if (argc < 2 || argc > 3)
	{
		fprintf(stderr, "usage: qel-scene MESH-FILE [OUTPUT.png]\n");
		return 2;
	}
	const char* tmp = getenv("TMPDIR");
	char folder[4096];
	snprintf(folder, sizeof(folder), "%s/qel-scene-XXXXXX", tmp && *tmp ? tmp : "/tmp");
	if (!mkdtemp(folder))
	{
		perror("qel-scene: mkdtemp");
		return 1;
	}
	char sceneFile[4200], pictureFile[4200];
	snprintf(sceneFile, sizeof(sceneFile), "%s/scene.qel", folder);
	snprintf(pictureFile, sizeof(pictureFile), "%s/frame.png", folder);

	QelCreationParameters params;
	qelDefaultCreationParameters(&params);
	params.deviceType = QEL_DEVICE_CONSOLE;
	params.driverType = QEL_DRIVER_TAVRINE;
	params.windowSize.Width = WIDTH;
	params.windowSize.Height = HEIGHT;
	QelDevice* device = CreateDeviceEx(&params, onEvent);
	if (!device)
	{
		fprintf(stderr, "qel-scene: no headless device with the Tavrine driver\n");
		rmdir(folder);
		return 1;
	}
	QelDriver* driver = DeviceGetVideoDriver(device);
	QelSceneManager* scene = DeviceGetSceneManager(device);
	QelMetaTriangleSelector* world = SceneManagerCreateMetaTriangleSelector(scene);

	QelAnimatedMeshSceneNode* target = build(scene, argv[1], world);
	if (!target)
	{
		fprintf(stderr, "qel-scene: could not load the mesh %s\n", argv[1]);
		MetaTriangleSelectorDrop(&world);
		DeviceDrop(&device);
		rmdir(folder);
		return 1;
	}

	/* A first-person camera 60 units in front of the mesh; the host walks it 10 units forward
	   by holding the forward key for 500 ms of animation time (0.02 units per ms). */
	QelCameraSceneNode* camera = SceneManagerAddCameraSceneNodeFPS(scene, NULL, 100.f, 0.02f, CAMERA_ID, NULL, 0, false,
		0.f, false, true);
	QelSceneNode* cameraNode = qelCameraSceneNodeAsSceneNode(camera);
	const QelVector3df start = vec(0.f, 0.f, -60.f), origin = vec(0.f, 0.f, 0.f);
	SceneNodeSetPosition(cameraNode, &start);
	CameraSceneNodeSetTarget(camera, &origin);
	SceneNodeOnAnimate(cameraNode, 1000);
	postKey(device, QEL_KEY_UP, true);
	SceneNodeOnAnimate(cameraNode, 1500);
	postKey(device, QEL_KEY_UP, false);
	SceneNodeOnAnimate(cameraNode, 1600);
	const QelVector3df walked = *SceneNodeGetPosition(cameraNode);
	check(keyEvents == 2, "the host's handler saw both key events");
	check(fabsf(walked.X) < 1e-3f && fabsf(walked.Y) < 1e-3f && fabsf(walked.Z + 50.f) < 1e-2f,
		"the camera walked 10 units towards the mesh");

	frame(device, driver, scene);

	/* The ray through the screen centre meets the mesh; the one towards the sphere's centre
	   meets the sphere. */
	const QelVector3df eye = SceneNodeGetAbsolutePosition(cameraNode);
	QelSceneNode* picked = pick(qelMetaTriangleSelectorAsTriangleSelector(world), eye, *CameraSceneNodeGetTarget(camera));
	check(picked == qelAnimatedMeshSceneNodeAsSceneNode(target), "the screen centre picks the mesh node");
	picked = pick(qelMetaTriangleSelectorAsTriangleSelector(world), eye, vec(17.f, 0.f, 0.f));
	check(picked && SceneNodeGetID(picked) == SPHERE_ID, "a ray towards the sphere picks the sphere");
	picked = pick(qelMetaTriangleSelectorAsTriangleSelector(world), eye, vec(0.f, 40.f, 0.f));
	check(picked == NULL, "a ray above everything picks nothing");
	MetaTriangleSelectorDrop(&world);

	check(SceneManagerSaveSceneByPath(scene, hostPath(sceneFile), NULL, NULL), "the scene is saved");
	checkSavedScene(scene, sceneFile);

	for (int i = 0; i < 3; ++i)
		frame(device, driver, scene);
	QelImage* shot = DriverCreateScreenShot(driver, QEL_COLOR_UNKNOWN, QEL_RENDER_TARGET_FRAME_BUFFER);
	check(shot && DriverWriteImageToPath(driver, shot, hostPath(pictureFile), 0), "the frame is written as PNG");
	if (shot && argc == 3)
		check(DriverWriteImageToPath(driver, shot, hostPath(argv[2]), 0), "the frame is written where asked");
	if (shot)
		ImageDrop(&shot);
	checkPicture(driver, camera, pictureFile);

	DeviceDrop(&device);
	remove(sceneFile);
	remove(pictureFile);
	if (rmdir(folder))
	{
		perror("qel-scene: rmdir");
		++failures;
	}
	if (failures)
		return 1;
	printf("qel-scene: all checks passed\n");
	return 0;
}
