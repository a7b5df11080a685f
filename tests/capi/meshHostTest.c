/* A C99 host of the mesh families: the codes and records of the header, and an MD2 file loaded
   through a headless device and read through the AnimatedMeshMD2, AnimatedMesh, Mesh and
   MeshBuffer exports, its frame copied and scaled by the manipulator, the vertex and index lists
   of a native mesh file's buffer, the mesh cache and a writer. The two files are the arguments. */
#include "qelvanta-c.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;

#define CHECK(cond) check((cond), #cond, __LINE__)

static void check(bool ok, const char* text, int line)
{
	if (!ok)
	{
		++failures;
		printf("meshHostTest.c:%d: check failed: %s\n", line, text);
	}
}

/* The codes hosts write in files and pass as numbers. */
static void testCodes(void)
{
	static const struct
	{
		long value, expected;
		const char* name;
	} codes[] = {
		{QEL_VERTEX_STANDARD, 0, "standard"}, {QEL_VERTEX_2TCOORDS, 1, "2tcoords"},
		{QEL_VERTEX_TANGENTS, 2, "tangents"}, {QEL_INDEX_16BIT, 0, "16-bit"}, {QEL_INDEX_32BIT, 1, "32-bit"},
		{QEL_MAPPING_NEVER, 0, "never"}, {QEL_MAPPING_STATIC, 1, "static"}, {QEL_MAPPING_DYNAMIC, 2, "dynamic"},
		{QEL_MAPPING_STREAM, 3, "stream"}, {QEL_BUFFER_NONE, 0, "none"}, {QEL_BUFFER_VERTEX, 1, "vertex"},
		{QEL_BUFFER_INDEX, 2, "index"}, {QEL_BUFFER_VERTEX_AND_INDEX, 3, "both"},
		{QEL_ANIMATED_MESH_UNKNOWN, 0, "unknown"}, {QEL_ANIMATED_MESH_MD2, 1, "md2"},
		{QEL_ANIMATED_MESH_MD3, 2, "md3"}, {QEL_ANIMATED_MESH_OBJ, 3, "obj"}, {QEL_ANIMATED_MESH_BSP, 4, "bsp"},
		{QEL_ANIMATED_MESH_3DS, 5, "3ds"}, {QEL_ANIMATED_MESH_UNUSED6, 6, "unused"},
		{QEL_ANIMATED_MESH_LMTS, 7, "lmts"}, {QEL_ANIMATED_MESH_CSM, 8, "csm"}, {QEL_ANIMATED_MESH_OCT, 9, "oct"},
		{QEL_ANIMATED_MESH_MDL, 10, "mdl"}, {QEL_ANIMATED_MESH_SKINNED, 11, "skinned"},
		{QEL_MD2_STAND, 0, "stand"}, {QEL_MD2_RUN, 1, "run"}, {QEL_MD2_ATTACK, 2, "attack"},
		{QEL_MD2_PAIN_A, 3, "pain a"}, {QEL_MD2_PAIN_B, 4, "pain b"}, {QEL_MD2_PAIN_C, 5, "pain c"},
		{QEL_MD2_JUMP, 6, "jump"}, {QEL_MD2_FLIP, 7, "flip"}, {QEL_MD2_SALUTE, 8, "salute"},
		{QEL_MD2_FALLBACK, 9, "fallback"}, {QEL_MD2_WAVE, 10, "wave"}, {QEL_MD2_POINT, 11, "point"},
		{QEL_MD2_CROUCH_STAND, 12, "crouch stand"}, {QEL_MD2_CROUCH_WALK, 13, "crouch walk"},
		{QEL_MD2_CROUCH_ATTACK, 14, "crouch attack"}, {QEL_MD2_CROUCH_PAIN, 15, "crouch pain"},
		{QEL_MD2_CROUCH_DEATH, 16, "crouch death"}, {QEL_MD2_DEATH_FALLBACK, 17, "death fallback"},
		{QEL_MD2_DEATH_FALL_FORWARD, 18, "death fall forward"},
		{QEL_MD2_DEATH_FALL_BACK_SLOW, 19, "death fall back slow"}, {QEL_MD2_BOOM, 20, "boom"},
		{QEL_MD2_ANIMATION_COUNT, 21, "animation count"},
	};
	size_t i;
	for (i = 0; i < sizeof(codes) / sizeof(codes[0]); ++i)
		if (codes[i].value != codes[i].expected)
		{
			++failures;
			printf("meshHostTest.c: code of %s is %ld, not %ld\n", codes[i].name, codes[i].value, codes[i].expected);
		}
}

/* Vertex records are read by byte offset, so their layout is part of the interface. */
static void testRecords(void)
{
	CHECK(sizeof(QelVertex) == 36 && sizeof(QelVertex2TCoords) == 44 && sizeof(QelVertexTangents) == 60);
	CHECK(offsetof(QelVertex, Normal) == 12 && offsetof(QelVertex, Color) == 24 && offsetof(QelVertex, TCoords) == 28);
	CHECK(offsetof(QelVertex2TCoords, TCoords2) == 36);
	CHECK(offsetof(QelVertexTangents, Tangent) == 36 && offsetof(QelVertexTangents, Binormal) == 48);
	CHECK(sizeof(QelAabbox3df) == 24 && offsetof(QelAabbox3df, MaxEdge) == 12);
	CHECK(sizeof(QelMatrix4) == 64);
}

static bool near(float a, float b)
{
	return a - b < 1e-5f && b - a < 1e-5f;
}

/* A copy of a frame scaled by (2, 3, 5): each position of the copy is the frame's scaled. */
static void testManipulator(QelMeshManipulator* manipulator, QelMesh* frame)
{
	const QelVector3df factor = {2, 3, 5};
	QelMesh* copy;
	QelMeshBuffer* source;
	QelMeshBuffer* scaled;
	uint32_t i;

	CHECK(manipulator != NULL);
	if (!manipulator)
		return;
	copy = MeshManipulatorCreateMeshCopy(manipulator, frame);
	CHECK(copy != NULL);
	if (!copy)
		return;
	MeshManipulatorScale(manipulator, copy, &factor);
	CHECK(MeshManipulatorGetPolyCount(manipulator, copy) == 2);
	source = MeshGetMeshBufferByIndex(frame, 0);
	scaled = MeshGetMeshBufferByIndex(copy, 0);
	CHECK(MeshBufferGetVertexCount(scaled) == MeshBufferGetVertexCount(source));
	for (i = 0; i < MeshBufferGetVertexCount(scaled); ++i)
	{
		const QelVector3df* a = MeshBufferGetPositionConst(source, i);
		const QelVector3df* b = MeshBufferGetPositionConst(scaled, i);
		CHECK(near(b->X, 2 * a->X) && near(b->Y, 3 * a->Y) && near(b->Z, 5 * a->Z));
	}
	CHECK(MeshDrop(&copy));
}

/* The buffers of a native mesh file keep their vertices and indices in lists of their own. The
   file's first buffer holds three two-coordinate vertices and the triangle 0 1 2. */
static void testNativeBuffers(QelSceneManager* manager, const char* file)
{
	/* The path record is never destroyed, so it lives in static storage. */
	static union { void* align; unsigned char bytes[64]; } filePath;
	QelAnimatedMesh* mesh = SceneManagerGetMeshFromPath(manager, getpath(&filePath, file));
	QelDynamicMeshBuffer* buffer;
	QelVertexBuffer* vertices;
	QelIndexBuffer* indices;
	const QelVertex2TCoords* data;

	CHECK(mesh != NULL);
	if (!mesh)
		return;
	/* The file format makes every buffer a dynamic one. */
	buffer = (QelDynamicMeshBuffer*)MeshGetMeshBufferByIndex(qelAnimatedMeshAsMesh(mesh), 0);
	vertices = DynamicMeshBufferGetVertexBuffer(buffer);
	indices = DynamicMeshBufferGetIndexBuffer(buffer);
	CHECK(VertexBufferGetType(vertices) == QEL_VERTEX_2TCOORDS);
	CHECK(VertexBufferStride(vertices) == 44 && VertexBufferSize(vertices) == 3);
	CHECK(near(VertexBufferGetLast(vertices)->Pos.Y, 2) && near(VertexBufferGetLast(vertices)->Pos.Z, -1));
	data = (const QelVertex2TCoords*)VertexBufferGetData(vertices);
	CHECK(data[1].Color == 0xff00ff00u && near(data[1].TCoords2.X, 1) && near(data[1].TCoords2.Y, 0.5f));
	CHECK(IndexBufferGetType(indices) == QEL_INDEX_16BIT && IndexBufferSize(indices) == 3);
	IndexBufferSetValue(indices, 0, 2);
	CHECK(MeshBufferGetIndicesConst(qelDynamicMeshBufferAsMeshBuffer(buffer))[0] == 2);
	CHECK(IndexBufferGetLast(indices) == 2);

	/* The cache holds the mesh under the path it was loaded by. */
	{
		QelMeshCache* cache = SceneManagerGetMeshCache(manager);
		const int32_t index = MeshCacheGetMeshIndex(cache, qelAnimatedMeshAsMesh(mesh));
		CHECK(MeshCacheGetMeshCount(cache) == 2);
		CHECK(MeshCacheIsMeshLoaded(cache, (const QelPath*)&filePath));
		CHECK(MeshCacheGetMeshByName(cache, (const QelPath*)&filePath) == mesh);
		CHECK(index >= 0 && MeshCacheGetMeshByIndex(cache, (uint32_t)index) == mesh);
	}
	/* Writers report the type code they were made for ("stl", first character lowest). */
	{
		QelMeshWriter* writer = SceneManagerCreateMeshWriter(manager, 0x006C7473u);
		CHECK(writer != NULL && MeshWriterGetType(writer) == 0x006C7473u);
		CHECK(MeshWriterDrop(&writer) && writer == NULL);
	}
}

static void testLoadedMD2(const char* file, const char* nativeFile)
{
	QelCreationParameters p;
	QelDevice* device;
	QelAnimatedMesh* animated;
	QelAnimatedMeshMD2* md2;
	QelMesh* frame;
	QelMeshBuffer* buffer;
	const QelVertex* vertices;
	const QelAabbox3df* box;
	int32_t begin = -1, end = -1, fps = -1;
	uint32_t i;

	qelDefaultCreationParameters(&p);
	p.deviceType = QEL_DEVICE_CONSOLE;
	p.driverType = QEL_DRIVER_NULL;
	p.logLevel = QEL_LOG_ERROR;
	device = CreateDeviceEx(&p, NULL);
	CHECK(device != NULL);
	if (!device)
		return;
	/* The path record is never destroyed, so it lives in static storage. */
	static union { void* align; unsigned char bytes[64]; } filePath;
	animated = SceneManagerGetMeshFromPath(DeviceGetSceneManager(device), getpath(&filePath, file));
	CHECK(animated != NULL);
	if (!animated)
	{
		DeviceDrop(&device);
		return;
	}
	CHECK(AnimatedMeshGetMeshType(animated) == QEL_ANIMATED_MESH_MD2);
	if (AnimatedMeshGetMeshType(animated) != QEL_ANIMATED_MESH_MD2)
	{
		DeviceDrop(&device);
		return;
	}
	md2 = (QelAnimatedMeshMD2*)animated; /* the type says the handle is an MD2 mesh */

	CHECK(AnimatedMeshMD2GetAnimationCount(md2) == 2);
	CHECK(strcmp(AnimatedMeshMD2GetAnimationName(md2, 1), "attack") == 0);
	CHECK(AnimatedMeshMD2GetFrameLoopByName(md2, "attack", &begin, &end, &fps));
	CHECK(begin == 24 && end == 35 && fps == 28);
	AnimatedMeshMD2GetFrameLoopByType(md2, QEL_MD2_RUN, &begin, &end, &fps);
	CHECK(begin == 160 && end == 183 && fps == 40);
	CHECK(AnimatedMeshGetFrameCount(qelAnimatedMeshMD2AsAnimatedMesh(md2)) > 0);

	/* Frame 8 is key frame 2: the element accessors point into the vertex records, and every
	   position lies inside the buffer's box. */
	frame = AnimatedMeshGetMesh(animated, 8, 255, -1, -1);
	CHECK(frame != NULL);
	if (frame)
	{
		CHECK(MeshGetMeshBufferCount(frame) == 1);
		buffer = MeshGetMeshBufferByIndex(frame, 0);
		CHECK(MeshBufferGetVertexType(buffer) == QEL_VERTEX_STANDARD);
		CHECK(MeshBufferGetIndexType(buffer) == QEL_INDEX_16BIT);
		CHECK(MeshBufferGetIndexCount(buffer) == 6);
		vertices = (const QelVertex*)MeshBufferGetVerticesConst(buffer);
		box = MeshBufferGetBoundingBox(buffer);
		for (i = 0; i < MeshBufferGetVertexCount(buffer); ++i)
		{
			const QelVector3df* position = MeshBufferGetPositionConst(buffer, i);
			CHECK(position == &vertices[i].Pos);
			CHECK(near(MeshBufferGetTCoordsConst(buffer, i)->X, vertices[i].TCoords.X));
			CHECK(position->X >= box->MinEdge.X && position->X <= box->MaxEdge.X);
			CHECK(position->Y >= box->MinEdge.Y && position->Y <= box->MaxEdge.Y);
			CHECK(position->Z >= box->MinEdge.Z && position->Z <= box->MaxEdge.Z);
		}
		CHECK(MeshBufferGetIndicesConst(buffer)[5] < MeshBufferGetVertexCount(buffer));
	}
	CHECK(MeshGetMeshBufferCount(qelAnimatedMeshMD2AsMesh(md2)) == 1);
	if (frame)
		testManipulator(DriverGetMeshManipulator(DeviceGetVideoDriver(device)), frame);
	if (nativeFile)
		testNativeBuffers(DeviceGetSceneManager(device), nativeFile);
	CHECK(DeviceDrop(&device));
}

int main(int argc, char** argv)
{
	testCodes();
	testRecords();
	if (argc > 2)
		testLoadedMD2(argv[1], argv[2]);
	else
	{
		++failures;
		printf("meshHostTest.c: give an MD2 file and a native mesh file\n");
	}
	if (failures)
		printf("%d checks failed\n", failures);
	return failures ? 1 : 0;
}
