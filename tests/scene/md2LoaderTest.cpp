// MD2 reader and key-frame mesh: frames, interpolation between key frames, named and standard
// animations, boxes, and hostile headers and tables.
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "meshTestSupport.h"
#include "scene/CAnimatedMeshMD2.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/ISkinnedMesh.h"
#include "scene/ISceneManager.h"
#include "scene/formats/CMD2MeshFileLoader.h"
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

const char* const WalkerPath = QEL_TEST_DATA "/md2/walker.md2";

std::string fileBytes(const char* path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void expectNear(const core::vector3df& actual, const core::vector3df& expected, const char* what)
{
	EXPECT_NEAR(actual.X, expected.X, 1e-5f) << what;
	EXPECT_NEAR(actual.Y, expected.Y, 1e-5f) << what;
	EXPECT_NEAR(actual.Z, expected.Z, 1e-5f) << what;
}

class MD2Test : public ::testing::Test
{
protected:
	MD2Test()
		: FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, core::dimension2du(8, 8))),
		  SceneManager(scene::createSceneManager(Driver, FileSystem, 0, 0)), Loader(new scene::CMD2MeshFileLoader())
	{
	}
	~MD2Test() override
	{
		Loader->drop();
		SceneManager->drop();
		Driver->drop();
		FileSystem->drop();
	}

	//! Reads bytes through the loader (one reference for the caller, or null).
	scene::CAnimatedMeshMD2* load(const std::string& bytes)
	{
		io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "memory.md2");
		scene::IAnimatedMesh* mesh = Loader->createMesh(file);
		file->drop();
		return static_cast<scene::CAnimatedMeshMD2*>(mesh);
	}

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
	scene::CMD2MeshFileLoader* Loader;
};

// Header field offsets of the patched copies.
const u32 FieldVersion = 4, FieldFrameSize = 16, FieldSkinCount = 20, FieldVertexCount = 24, FieldTexCoordCount = 28,
		  FieldTriangleCount = 32, FieldFrameCount = 40, FieldTexCoordOffset = 48, FieldTriangleOffset = 52,
		  FieldFrameOffset = 56;

void patch(std::string& bytes, u32 offset, s32 value)
{
	std::memcpy(&bytes[offset], &value, 4);
}

} // namespace

TEST_F(MD2Test, LoadsKeyFramesAnimationsAndTheFirstFrame)
{
	scene::IAnimatedMesh* loaded = SceneManager->getMesh(WalkerPath);
	ASSERT_NE(loaded, nullptr);
	ASSERT_EQ(loaded->getMeshType(), scene::AnimatedMeshMD2);
	scene::IAnimatedMeshMD2* mesh = static_cast<scene::IAnimatedMeshMD2*>(loaded);
	// A handle of the MD2 family is usable through the animated-mesh and mesh families.
	EXPECT_EQ(static_cast<void*>(static_cast<scene::IMesh*>(mesh)), static_cast<void*>(mesh));
	EXPECT_EQ(static_cast<void*>(loaded), static_cast<void*>(mesh));
	EXPECT_EQ(mesh->getFrameCount(), 40u);
	EXPECT_EQ(mesh->getAnimationSpeed(), 36.f);

	// One buffer, one white vertex per triangle corner, indices counting up.
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(mesh->getMeshBuffer(1), nullptr);
	scene::IMeshBuffer* b = mesh->getMeshBuffer(0);
	EXPECT_EQ(mesh->getMeshBuffer(b->getMaterial()), b);
	ASSERT_EQ(b->getVertexCount(), 6u);
	ASSERT_EQ(b->getIndexCount(), 6u);
	for (u16 i = 0; i < 6; ++i)
		EXPECT_EQ(b->getIndices()[i], i);
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(b->getVertices());
	EXPECT_EQ(v[0].Color, video::SColor(255, 255, 255, 255));

	// Corners 0..5 name vertices 0 1 2 0 2 3; frame 0 decodes vertex j to (10j, 10, 2j).
	const u32 vertexOfCorner[] = {0, 1, 2, 0, 2, 3};
	for (u32 c = 0; c < 6; ++c)
		EXPECT_EQ(v[c].Pos, core::vector3df(10.f * vertexOfCorner[c], 10.f, 2.f * vertexOfCorner[c])) << c;
	// Texel centres of a 64 x 32 skin: (0, 0) and (63, 31).
	EXPECT_EQ(v[0].TCoords, core::vector2df(0.5f / 64, 0.5f / 32));
	EXPECT_EQ(v[2].TCoords, core::vector2df(63.5f / 64, 31.5f / 32));
	// Normal index 0 with Y and Z exchanged.
	expectNear(v[0].Normal, core::vector3df(-0.525731f, 0.850651f, 0.f), "normal");
	EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 10, 0, 30, 10, 6));

	// run1..run6, attack1..attack3 and an unnamed frame.
	ASSERT_EQ(mesh->getAnimationCount(), 2);
	EXPECT_STREQ(mesh->getAnimationName(0), "run");
	EXPECT_STREQ(mesh->getAnimationName(1), "attack");
	EXPECT_EQ(mesh->getAnimationName(2), nullptr);
	EXPECT_EQ(mesh->getAnimationName(-1), nullptr);
	s32 begin = -7, end = -7, fps = -7;
	EXPECT_TRUE(mesh->getFrameLoop("run", begin, end, fps));
	EXPECT_EQ((std::vector<s32>{begin, end, fps}), (std::vector<s32>{0, 23, 28}));
	EXPECT_TRUE(mesh->getFrameLoop("attack", begin, end, fps));
	EXPECT_EQ((std::vector<s32>{begin, end, fps}), (std::vector<s32>{24, 35, 28}));
	EXPECT_FALSE(mesh->getFrameLoop("Run", begin, end, fps));
	EXPECT_EQ((std::vector<s32>{begin, end, fps}), (std::vector<s32>{24, 35, 28})) << "untouched";

	// The standard table: begin × 4, end × 4 + 3, fps × 4; unknown types leave the outputs.
	mesh->getFrameLoop(scene::MD2AnimationRun, begin, end, fps);
	EXPECT_EQ((std::vector<s32>{begin, end, fps}), (std::vector<s32>{160, 183, 40}));
	mesh->getFrameLoop(scene::MD2AnimationBoom, begin, end, fps);
	EXPECT_EQ((std::vector<s32>{begin, end, fps}), (std::vector<s32>{792, 795, 20}));
	mesh->getFrameLoop(scene::MD2AnimationCount, begin, end, fps);
	EXPECT_EQ((std::vector<s32>{begin, end, fps}), (std::vector<s32>{792, 795, 20}));
}

TEST_F(MD2Test, FramesBlendNeighbouringKeyFrames)
{
	scene::CAnimatedMeshMD2* mesh = load(fileBytes(WalkerPath));
	ASSERT_NE(mesh, nullptr);
	// Key frame i decodes vertex 1 to (10 + 2i, 8i + 10, 2) and has the box (2i, 8i+10, 0)-(30+2i, 8i+10, 6).
	struct Case
	{
		s32 Frame, Start, End;
		core::vector3df Vertex1;
		f32 BoxMinX, BoxY;
	};
	const Case cases[] = {
		{2, -1, -1, {11, 14, 2}, 1, 14},      // half way from key frame 0 to 1
		{41, -1, -1, {10.5f, 12, 2}, 0.5f, 12}, // 41 mod 40 = 1: a quarter of the way from 0 to 1
		{13, 0, 12, {14.5f, 28, 2}, 4.5f, 28},  // key frame 3 ends the loop: a quarter back towards 0
		{6, 6, 6, {12, 18, 2}, 2, 18},          // an empty loop shows key frame 6 / 4 whole
		{38, -1, -1, {28, 82, 2}, 18, 82},      // the last key frame has no successor
		{40, -1, -1, {28, 82, 2}, 18, 82},      // the step after the last wraps, with weight 0
		{-3, -1, -1, {10, 10, 2}, 0, 10},       // negative frames show the first
	};
	for (const Case& c : cases)
	{
		const u32 changed = mesh->getMeshBuffer(0)->getChangedID_Vertex();
		EXPECT_EQ(mesh->getMesh(c.Frame, 255, c.Start, c.End), mesh);
		const scene::IMeshBuffer* b = mesh->getMeshBuffer(0);
		expectNear(b->getPosition(1), c.Vertex1, "vertex 1");
		EXPECT_EQ(b->getPosition(2), b->getPosition(4)) << "corners naming the same vertex agree";
		expectNear(mesh->getBoundingBox().MinEdge, core::vector3df(c.BoxMinX, c.BoxY, 0), "box min");
		expectNear(mesh->getBoundingBox().MaxEdge, core::vector3df(c.BoxMinX + 30, c.BoxY, 6), "box max");
		EXPECT_GT(b->getChangedID_Vertex(), changed) << c.Frame;
	}

	// Normals blend too, unnormalised: 0.75 × table[0] + 0.25 × table[1], Y and Z exchanged.
	mesh->getMesh(1);
	expectNear(mesh->getMeshBuffer(0)->getNormal(0),
		core::vector3df(0.75f * -0.525731f + 0.25f * -0.442863f, 0.75f * 0.850651f + 0.25f * 0.864188f, 0.25f * 0.238856f),
		"normal");
	mesh->drop();
}

TEST_F(MD2Test, IndicesOutsideTheirTablesReadNeutralValues)
{
	// Corner 2 names vertex 7 of 3, corner 1 texture coordinate 9 of 2, vertex 0 normal 200 of 162.
	RecordingLogger logger;
	scene::CAnimatedMeshMD2* mesh = load(fileBytes(QEL_TEST_DATA "/md2/odd_indices.md2"));
	ASSERT_NE(mesh, nullptr) << "an absurd skin count is harmless: skins are not read";
	const scene::IMeshBuffer* b = mesh->getMeshBuffer(0);
	ASSERT_EQ(b->getVertexCount(), 3u);
	EXPECT_EQ(b->getPosition(0), core::vector3df(1.5f, 3.125f, 2.25f));
	EXPECT_EQ(b->getPosition(2), core::vector3df(0.5f, 0.125f, 0.25f)) << "a missing vertex sits at the translation";
	expectNear(b->getNormal(0), core::vector3df(-0.525731f, 0.850651f, 0.f), "normal");
	EXPECT_EQ(b->getTCoords(0), core::vector2df(1.5f / 16, 1.5f / 16));
	EXPECT_EQ(b->getTCoords(1), core::vector2df(0, 0));
	EXPECT_EQ(mesh->getAnimationCount(), 1);
	EXPECT_STREQ(mesh->getAnimationName(0), "stand");
	mesh->drop();
}

TEST_F(MD2Test, MalformedHeadersAndTablesGiveNullWithALogLine)
{
	const std::string good = fileBytes(WalkerPath);
	ASSERT_EQ(good.size(), 668u);
	const char* const header = "MD2 Loader: Wrong file header";
	const char* const texCoords = "MD2 Loader: Error reading TextureCoords.";
	const char* const triangles = "MD2 Loader: Error reading triangles.";
	const char* const frames = "MD2 Loader: Error reading frames.";
	struct Case
	{
		const char* What;
		u32 Field;
		s32 Value;
		const char* Message;
		ELogLevel Level;
	};
	const Case cases[] = {
		{"version 7", FieldVersion, 7, header, LOG_WARNING},
		{"other magic", 0, 0x33504449, header, LOG_WARNING},
		{"negative vertex count", FieldVertexCount, -1, header, LOG_WARNING},
		{"texture coordinates past the end", FieldTexCoordOffset, 660, texCoords, LOG_ERROR},
		{"huge texture coordinate count", FieldTexCoordCount, 0x7FFFFFFF, texCoords, LOG_ERROR},
		{"triangles past the end", FieldTriangleCount, 1000, triangles, LOG_ERROR},
		{"negative triangle offset", FieldTriangleOffset, -4, triangles, LOG_ERROR},
		{"more corners than 16-bit indices reach", FieldTriangleCount, 21846, triangles, LOG_ERROR},
		{"zero frames", FieldFrameCount, 0, frames, LOG_ERROR},
		{"one frame too many", FieldFrameCount, 11, frames, LOG_ERROR},
		{"frames shorter than their vertices", FieldFrameSize, 52, frames, LOG_ERROR},
		{"frames offset past the end", FieldFrameOffset, 0x7FFFFFF0, frames, LOG_ERROR},
		{"huge vertex count", FieldVertexCount, 0x3FFFFFFF, frames, LOG_ERROR},
	};
	for (const Case& c : cases)
	{
		std::string bytes = good;
		patch(bytes, c.Field, c.Value);
		RecordingLogger logger;
		scene::CAnimatedMeshMD2* mesh = load(bytes);
		EXPECT_EQ(mesh, nullptr) << c.What;
		if (mesh)
			mesh->drop();
		EXPECT_TRUE(logger.has(c.Message, c.Level)) << c.What;
	}

	// A skin count nobody could hold changes nothing; truncated files are refused.
	std::string skins = good;
	patch(skins, FieldSkinCount, 0x7FFFFFFF);
	scene::CAnimatedMeshMD2* mesh = load(skins);
	ASSERT_NE(mesh, nullptr);
	mesh->drop();
	for (size_t size : {size_t(0), size_t(67), size_t(100), good.size() - 1})
	{
		RecordingLogger logger;
		EXPECT_EQ(load(good.substr(0, size)), nullptr) << size;
		EXPECT_EQ(logger.Lines.size(), 1u) << size;
	}
	EXPECT_TRUE(Loader->isALoadableFileExtension("models/Tank.MD2"));
	EXPECT_FALSE(Loader->isALoadableFileExtension("models/tank.md3"));
}

} // end namespace test
} // end namespace qel

namespace qel
{
namespace test
{

TEST_F(MD2Test, AnimatedNodesPlayNamedAndStandardLoops)
{
	scene::CAnimatedMeshMD2* mesh = load(fileBytes(WalkerPath));
	ASSERT_NE(mesh, nullptr);
	scene::IAnimatedMeshSceneNode* node = SceneManager->addAnimatedMeshSceneNode(mesh);
	ASSERT_NE(node, nullptr);

	s32 begin = 0, end = 0, fps = 0;
	ASSERT_TRUE(mesh->getFrameLoop("attack", begin, end, fps));
	EXPECT_TRUE(node->setMD2Animation("attack"));
	EXPECT_EQ(node->getStartFrame(), begin);
	EXPECT_EQ(node->getEndFrame(), end);
	EXPECT_FLOAT_EQ(node->getAnimationSpeed(), static_cast<f32>(fps));
	EXPECT_FALSE(node->setMD2Animation("no such loop"));
	EXPECT_EQ(node->getStartFrame(), begin) << "a failed request leaves the loop alone";

	EXPECT_TRUE(node->setMD2Animation(0u));
	EXPECT_FALSE(node->setMD2Animation(static_cast<u32>(scene::MD2AnimationCount)));

	// Any other kind of mesh has no MD2 loops.
	scene::IAnimatedMeshSceneNode* other = SceneManager->addAnimatedMeshSceneNode(SceneManager->createSkinnedMesh());
	EXPECT_FALSE(other->setMD2Animation("attack"));
	EXPECT_FALSE(other->setMD2Animation(0u));
	other->getMesh()->drop();
	mesh->drop();
}

} // namespace test
} // namespace qel
