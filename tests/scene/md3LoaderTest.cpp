// MD3 reader and tagged key-frame mesh: key frames and the steps between them, loops, tags, the
// surface texture found through the file system, the node's tag transformations, and hostile files.
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "meshTestSupport.h"
#include "scene/IAnimatedMeshMD3.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/IMeshCache.h"
#include "scene/ISceneManager.h"
#include "scene/formats/CMD3MeshFileLoader.h"
#include "support/CRecordingDriver.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace qel
{
namespace test
{
namespace
{

// Loads box.md3 from memory and checks what the MD3 reader and the key-framed mesh make of it. The
// MD3Test fixture builds a null driver, a scene manager and a loader, and nearly every test goes
// through its load(), which hands back a mesh the test must drop. Some tests overwrite bytes at
// fixed offsets before loading, so they depend on the exact layout of that file. The pose tests
// also depend on call order, because the mesh keeps the interpolation shift and the last frame
// asked for between calls.
const char* const BoxPath = QEL_TEST_DATA "/md3/box.md3";

// Reads in binary mode so that no byte is translated and offsets stay true. A file that does not
// open gives an empty string.
std::string fileBytes(const char* path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Overwrites four bytes in the machine's own byte order. The caller must keep at + 4 within the
// string, as nothing is checked here.
void putS32(std::string& bytes, size_t at, s32 value)
{
	std::memcpy(&bytes[at], &value, 4);
}

class MD3Test : public ::testing::Test
{
protected:
	// Each initialiser uses the members before it, so the declaration order at the end of the
	// class must stay as it is.
	MD3Test()
		: FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, core::dimension2du(8, 8))),
		  SceneManager(scene::createSceneManager(Driver, FileSystem, 0, 0)),
		  Loader(new scene::CMD3MeshFileLoader(SceneManager))
	{
	}
	~MD3Test() override
	{
		// References are given up in the reverse order of creation, users before what they use.
		Loader->drop();
		SceneManager->drop();
		Driver->drop();
		FileSystem->drop();
	}

	// Returns null when the reader refuses the bytes, otherwise a reference the caller drops. The
	// file is dropped before returning, so a temporary string may be passed.
	scene::IAnimatedMeshMD3* load(const std::string& bytes)
	{
		io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "memory.md3");
		scene::IAnimatedMesh* mesh = Loader->createMesh(file);
		file->drop();
		if (mesh)
		{
			// The downcast below is only valid for this mesh type.
			EXPECT_EQ(mesh->getMeshType(), scene::AnimatedMeshMD3);
		}
		return static_cast<scene::IAnimatedMeshMD3*>(mesh);
	}

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
	scene::CMD3MeshFileLoader* Loader;
};

TEST_F(MD3Test, ReadsSurfaceTagsAndTexture)
{
	// The shader name "models/box/skin" has no extension and the model is read from memory, so the
	// skin has to be found through this mount. It must come before the load.
	ASSERT_TRUE(FileSystem->mountFolder(QEL_TEST_DATA "/md3", true, false));
	scene::IAnimatedMeshMD3* mesh = load(fileBytes(BoxPath));
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getFrameCount(), 2u);
	scene::SMD3Mesh* original = mesh->getOriginalMesh();
	ASSERT_EQ(original->Buffer.size(), 1u);
	EXPECT_EQ(std::string(original->Buffer[0]->Shader.c_str()), "models/box/skin");
	// One tag for each of the two key frames; getTagList gives just the one for the frame asked.
	EXPECT_EQ(original->TagList.size(), 2u);

	scene::IMesh* frame = mesh->getMesh(1);
	ASSERT_EQ(frame->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* buffer = frame->getMeshBuffer(0);
	ASSERT_EQ(buffer->getVertexType(), video::EVT_2TCOORDS);
	ASSERT_EQ(buffer->getVertexCount(), 4u);
	ASSERT_EQ(buffer->getIndexCount(), 6u);
	const u16 indices[] = {0, 1, 2, 0, 2, 3};
	EXPECT_EQ(std::memcmp(buffer->getIndices(), indices, sizeof(indices)), 0);
	const video::S3DVertex2TCoords* v = static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices());
	// Frame 1, vertex j: (j + 4, 11, 2j), normal straight up, texture coordinate (j/4, 1 - j/4).
	for (u32 j = 0; j < 4; ++j)
	{
		EXPECT_NEAR(v[j].Pos.X, j + 4.f, 1e-6f);
		EXPECT_NEAR(v[j].Pos.Y, 11.f, 1e-6f);
		EXPECT_NEAR(v[j].Pos.Z, 2.f * j, 1e-6f);
		EXPECT_NEAR(v[j].Normal.Y, 1.f, 1e-6f);
		EXPECT_FLOAT_EQ(v[j].TCoords.X, j / 4.f);
		EXPECT_FLOAT_EQ(v[j].TCoords.Y, 1.f - j / 4.f);
		EXPECT_EQ(v[j].Color.color, 0xFFFFFFFFu);
	}
	// The box must belong to the pose of frame 1: its largest X is 3 + 4 = 7 and every Y is 11,
	// while vertex 0 in key frame 0 has Y 3.
	EXPECT_NEAR(frame->getBoundingBox().MaxEdge.X, 7.f, 1e-6f);
	EXPECT_NEAR(frame->getBoundingBox().MinEdge.Y, 11.f, 1e-6f);

	const video::SMaterial& material = buffer->getMaterial();
	EXPECT_FALSE(material.Lighting);
	ASSERT_NE(material.getTexture(0), nullptr);
	EXPECT_NE(std::string(material.getTexture(0)->getName().getPath().c_str()).find("skin.png"), std::string::npos);
	mesh->drop();
}

TEST_F(MD3Test, GeneratedTexturesAreShared)
{
	std::string bytes = fileBytes(BoxPath);
	// The array is zero-filled past the text, so copying all 64 bytes leaves nothing of the old
	// name behind.
	const char name[64] = "$whiteimage";
	// The surface starts at 332 and its header takes 108 bytes, so the first shader name follows
	// there.
	std::memcpy(&bytes[332 + 108], name, sizeof(name));
	scene::IAnimatedMeshMD3* a = load(bytes);
	scene::IAnimatedMeshMD3* b = load(bytes);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	video::ITexture* white = a->getMeshBuffer(0)->getMaterial().getTexture(0);
	ASSERT_NE(white, nullptr);
	// Compares pointers: two separate loads must end up with the same texture object.
	EXPECT_EQ(white, b->getMeshBuffer(0)->getMaterial().getTexture(0));
	EXPECT_EQ(std::string(white->getName().getPath().c_str()), "$whiteimage");
	a->drop();
	b->drop();
}

TEST_F(MD3Test, ReadersRegisteredInTheirOrder)
{
	// Asked from the last registered: a reader added later wins over these.
	const char* const order[] = {"a.stl", "a.ply", "a.md3", "a.md2", "a.qelmesh", "a.bsp", "a.3ds", "a.x", "a.ms3d",
		"a.obj", "a.b3d"};
	// Stops the test on a different count, since the loop below indexes order by loader number.
	ASSERT_EQ(SceneManager->getMeshLoaderCount(), sizeof(order) / sizeof(order[0]));
	for (u32 i = 0; i < SceneManager->getMeshLoaderCount(); ++i)
		EXPECT_TRUE(SceneManager->getMeshLoader(i)->isALoadableFileExtension(order[i])) << order[i];
	EXPECT_NE(SceneManager->getMesh(QEL_TEST_DATA "/x/cube.x"), nullptr);
}

TEST_F(MD3Test, FramesBetweenKeysAndLoops)
{
	scene::IAnimatedMeshMD3* mesh = load(fileBytes(BoxPath));
	ASSERT_NE(mesh, nullptr);
	// Vertex 0's x is 4 x (the key-frame position between key frames 0 and 1).
	struct Case
	{
		// A shift of s gives 2^s steps per key frame, and frame, start and end count steps. The f
		// in the notes is the frame less half of those steps: with shift 2, frame 3 is f = 3 - 2 =
		// 1, a quarter of the way, so x = 4 / 4 = 1.
		u32 shift, loop;
		s32 frame, start, end;
		f32 x;
	} cases[] = {
		{0, 0, 0, 0, -1, 0.f},
		{0, 0, 1, 0, -1, 4.f},
		{0, 0, 5, 0, -1, 4.f},  // beyond the last key frame
		{2, 0, 3, 0, -1, 1.f},  // f = 1: a quarter of the way to key frame 1
		{2, 0, 6, 0, -1, 4.f},  // f = 4: key frame 1
		{2, 0, 7, 0, -1, 4.f},  // f = 5: key frame 1 blended with itself (no wrap)
		{2, 1, 7, 0, 7, 3.f},   // with a loop (and another end, so not the cached frame): back towards 0
		{0, 1, 0, 1, 1, 4.f},   // below the loop start: wraps to its end
		{1, 0, 2, 0, 3, 2.f},   // f = 1, half way
	};
	// Neighbouring rows must differ in frame, start or end. Shift and loop do not renew a cached
	// pose, so a row repeating the previous three would get the old one.
	for (const Case& c : cases)
	{
		mesh->setInterpolationShift(c.shift, c.loop);
		EXPECT_EQ(mesh->getFrameCount(), 2u << c.shift);
		scene::IMesh* m = mesh->getMesh(c.frame, 255, c.start, c.end);
		const auto* v = static_cast<const video::S3DVertex2TCoords*>(m->getMeshBuffer(0)->getVertices());
		EXPECT_NEAR(v[0].Pos.X, c.x, 1e-5f) << "shift " << c.shift << " loop " << c.loop << " frame " << c.frame;
		// Y runs from 3 to 11 while x runs from 0 to 4, hence 3 + 2x.
		EXPECT_NEAR(v[0].Pos.Y, 3.f + 2.f * c.x, 1e-5f) << "frame " << c.frame;
	}

	// The same arguments again do no work, even after the shift changed.
	mesh->setInterpolationShift(0, 0);
	mesh->getMesh(1, 255, 0, -1);
	mesh->setInterpolationShift(2, 0);
	const auto* v = static_cast<const video::S3DVertex2TCoords*>(mesh->getMesh(1, 255, 0, -1)->getMeshBuffer(0)->getVertices());
	EXPECT_NEAR(v[0].Pos.X, 4.f, 1e-6f);
	// Other arguments force a new pose under shift 2. Here f = 1 - 2 = -1, expected to give three
	// quarters of the way from key frame 0 to 1, so x = 3.
	v = static_cast<const video::S3DVertex2TCoords*>(mesh->getMesh(1, 0, 0, 5)->getMeshBuffer(0)->getVertices());
	EXPECT_NEAR(v[0].Pos.X, 3.f, 1e-6f);
	mesh->drop();
}

TEST_F(MD3Test, TagsBetweenKeysAndOnTheNode)
{
	scene::IAnimatedMeshMD3* mesh = load(fileBytes(BoxPath));
	ASSERT_NE(mesh, nullptr);
	scene::SMD3QuaternionTagList* tags = mesh->getTagList(0, 255, 0, -1);
	ASSERT_EQ(tags->size(), 1u);
	EXPECT_EQ(std::string((*tags)[0].Name.c_str()), "tag_head");
	// Identity rotation: (0, 0, 0, 2) normalised.
	EXPECT_TRUE((*tags)[0].rotation.equals(core::quaternion(0, 0, 0, 1)));
	EXPECT_TRUE((*tags)[0].position.equals(core::vector3df(1, 3, 2)));
	// A quarter turn about x: the sine and cosine of half the angle, 45 degrees, are both 0.7071.
	EXPECT_TRUE((*mesh->getTagList(1, 255, 0, -1))[0].rotation.equals(core::quaternion(0.70710678f, 0, 0, 0.70710678f)));

	// Half way between the keys: 45 degrees about x, half way between (1, 3, 2) and (5, 7, 6).
	mesh->setInterpolationShift(1, 0);
	tags = mesh->getTagList(2, 255, 0, -1);
	EXPECT_TRUE((*tags)[0].rotation.equals(core::quaternion(0.38268343f, 0, 0, 0.92387953f), 1e-5f));
	EXPECT_TRUE((*tags)[0].position.equals(core::vector3df(3, 5, 4), 1e-5f));

	scene::IAnimatedMeshSceneNode* node = SceneManager->addAnimatedMeshSceneNode(mesh);
	// The shift of 1 set above still holds, so frame 2 is again the half-way pose.
	node->setCurrentFrame(2);
	node->updateAbsolutePosition();
	EXPECT_EQ(node->getMD3TagTransformation("tag_missing"), nullptr);
	const core::matrix4* m = node->getMD3TagTransformation("tag_head");
	ASSERT_NE(m, nullptr);
	// Elements 12 to 14 hold the translation (3, 5, 4); the 3x3 part before them is the 45 degree
	// turn about x.
	const f32 expected[16] = {1, 0, 0, 0, 0, 0.70710678f, 0.70710678f, 0, 0, -0.70710678f, 0.70710678f, 0, 3, 5, 4, 1};
	for (u32 i = 0; i < 16; ++i)
		EXPECT_NEAR((*m)[i], expected[i], 1e-5f) << i;

	// A node moved by (10, 0, 0) carries its tags along.
	node->setPosition(core::vector3df(10, 0, 0));
	// The tag matrix includes the node's absolute transformation, which has to be refreshed after
	// the move: 10 + 3 = 13.
	node->updateAbsolutePosition();
	EXPECT_NEAR((*node->getMD3TagTransformation("tag_head"))[12], 13.f, 1e-5f);
	mesh->drop();
}

TEST_F(MD3Test, DebugArrowsAtEveryTag)
{
	// This test needs a driver that keeps its draw calls, so it builds its own scene manager on it
	// and shares only the file system.
	video::CRecordingDriver* driver = new video::CRecordingDriver(FileSystem, core::dimension2du(64, 64));
	scene::ISceneManager* smgr = scene::createSceneManager(driver, FileSystem, 0, 0);
	scene::CMD3MeshFileLoader loader(smgr);
	const std::string bytes = fileBytes(BoxPath);
	io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "memory.md3");
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	ASSERT_NE(mesh, nullptr);
	scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(mesh);
	node->setDebugDataVisible(scene::DebugSkeleton);
	smgr->addCameraSceneNode(0, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
	driver->beginScene(true, true, video::SColor(255, 0, 0, 0), video::SDriverWindowData(), 0);
	smgr->drawAll();
	driver->endScene();
	// The arrow mesh is kept in the mesh cache under this name once tags have been drawn.
	EXPECT_TRUE(smgr->getMeshCache()->isMeshLoaded("__tag_show"));
	// The model's one buffer, then the arrow's buffers at the tag (1, 3, 2).
	bool arrowAtTag = false;
	// The node stands at the origin, so the model's own buffer is not drawn at (1, 3, 2). Lines
	// are passed over, leaving a mesh draw there to be the arrow.
	for (const auto& call : driver->Draws)
		if (call.Kind != video::CRecordingDriver::DrawKind::Line3D &&
			call.World.getTranslation().equals(core::vector3df(1, 3, 2)))
			arrowAtTag = true;
	EXPECT_TRUE(arrowAtTag);
	mesh->drop();
	smgr->drop();
	driver->drop();
}

TEST_F(MD3Test, HostileFilesGiveNullAndALogLine)
{
	const std::string good = fileBytes(BoxPath);
	// The offsets below hold only for this layout: the surface at 332, its triangles at 332 + 176,
	// and the last vertex ending at byte 628.
	ASSERT_EQ(good.size(), 628u);
	struct Case
	{
		const char* what;
		size_t at;
		// Several values test the size arithmetic as well as the limits. A tag takes 112 bytes,
		// and 0x10000000 x 112 wraps to 0 in 32 bits, which would seem to fit. The index 4 is the
		// first one past the four vertices.
		s32 value;
	} cases[] = {
		{"identifier", 0, 0x33504449 + 1},
		{"frame count zero", 76, 0},
		{"frame count huge", 76, 0x7fffffff},
		{"tag count huge", 80, 0x10000000},
		{"surface count huge", 84, 0x7fffffff},
		{"tag offset outside", 96, 100000},
		{"tag offset negative", 96, -8},
		{"surface offset outside", 100, 0x7ffffff0},
		{"vertex count huge", 332 + 80, 0x01000000},
		{"triangle count huge", 332 + 84, 0x20000000},
		{"triangle offset outside", 332 + 88, 0x7fffffff},
		{"shader count negative", 332 + 76, -1},
		{"vertex offset outside", 332 + 100, 600},
		{"index beyond the vertices", 332 + 176 + 8, 4},
		{"negative index", 332 + 176, -1},
	};
	for (const Case& c : cases)
	{
		std::string bytes = good;
		putS32(bytes, c.at, c.value);
		// Made anew for each case, so only lines from this load are counted; its destructor puts
		// the previous sink back.
		RecordingLogger log;
		scene::IAnimatedMeshMD3* mesh = load(bytes);
		EXPECT_EQ(mesh, nullptr) << c.what;
		if (mesh)
			mesh->drop();
		EXPECT_FALSE(log.Lines.empty()) << c.what;
	}
	// The cuts leave an empty file, one ending inside the 108-byte header, one ending before the
	// surface at 332, and one lacking just the last vertex byte.
	for (size_t cut : {0u, 50u, 300u, 627u})
	{
		scene::IAnimatedMeshMD3* mesh = load(good.substr(0, cut));
		EXPECT_EQ(mesh, nullptr) << cut;
		if (mesh)
			mesh->drop();
	}
}

} // namespace
} // namespace test
} // namespace qel
