// X reader: the same skinned, animated cube in text and in binary (32- and 64-bit floats) gives
// the same joints, buffers, materials, weights and keys; corner cases of faces and materials; and
// hostile files.
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "meshTestSupport.h"
#include "scene/ISceneManager.h"
#include "scene/ISkinnedMesh.h"
#include "scene/formats/CXMeshFileLoader.h"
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

std::string fileBytes(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class XTest : public ::testing::Test
{
protected:
	XTest()
		: FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, core::dimension2du(8, 8))),
		  SceneManager(scene::createSceneManager(Driver, FileSystem, 0, 0)),
		  Loader(new scene::CXMeshFileLoader(SceneManager, FileSystem))
	{
	}
	~XTest() override
	{
		Loader->drop();
		SceneManager->drop();
		Driver->drop();
		FileSystem->drop();
	}

	scene::ISkinnedMesh* load(const std::string& bytes, const char* name = "memory.x")
	{
		io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), name);
		scene::IAnimatedMesh* mesh = Loader->createMesh(file);
		file->drop();
		return static_cast<scene::ISkinnedMesh*>(mesh);
	}

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
	scene::CXMeshFileLoader* Loader;
};

TEST_F(XTest, SkinnedAnimatedCubeInEveryForm)
{
	for (const char* name : {"cube.x", "cube_bin32.x", "cube_bin64.x"})
	{
		SCOPED_TRACE(name);
		const std::string path = std::string(QEL_TEST_DATA "/x/") + name;
		RecordingLogger log;
		scene::ISkinnedMesh* mesh = load(fileBytes(path), path.c_str());
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(mesh->getMeshType(), scene::AnimatedMeshSkinned);
		// Every vertex belongs to faces of both materials: each buffer holds all eight, and the
		// duplication is reported once.
		ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
		EXPECT_EQ(log.Lines.end() - log.Lines.begin(), std::count_if(log.Lines.begin(), log.Lines.end(),
			[](const RecordingLogger::Line& l) { return l.Text.find("Duplicated vertex") == std::string::npos; }) + 1);
		const scene::IMeshBuffer* red = mesh->getMeshBuffer(0);
		const scene::IMeshBuffer* blue = mesh->getMeshBuffer(1);
		EXPECT_EQ(red->getVertexCount(), 8u);
		EXPECT_EQ(blue->getVertexCount(), 8u);
		// Faces 0 to 2 are red; the material list's last number (blue) repeats for faces 4 and 5.
		EXPECT_EQ(red->getIndexCount(), 18u);
		EXPECT_EQ(blue->getIndexCount(), 18u);
		const u16 firstFace[6] = {0, 1, 2, 0, 2, 3};
		EXPECT_EQ(std::memcmp(red->getIndices(), firstFace, sizeof(firstFace)), 0);
		// The blue buffer's vertices come in the order the blue faces first name them: 3, 2, 6, 7, 0, 4, 1, 5.
		const u16 blueFace[6] = {0, 1, 2, 0, 2, 3};
		EXPECT_EQ(std::memcmp(blue->getIndices(), blueFace, sizeof(blueFace)), 0);
		EXPECT_TRUE(blue->getPosition(0).equals(core::vector3df(-1, 1, -1)));
		EXPECT_TRUE(blue->getPosition(4).equals(core::vector3df(-1, -1, -1)));

		EXPECT_EQ(red->getMaterial().Diffuse, video::SColor(255, 255, 0, 0));
		EXPECT_FLOAT_EQ(red->getMaterial().Shininess, 5.f);
		EXPECT_EQ(red->getMaterial().Specular, video::SColor(255, 255, 255, 255));
		EXPECT_EQ(blue->getMaterial().Diffuse, video::SColor(255, 0, 0, 255));
		ASSERT_NE(blue->getMaterial().getTexture(0), nullptr);
		EXPECT_NE(std::string(blue->getMaterial().getTexture(0)->getName().getPath().c_str()).find("x/blue.png"),
			std::string::npos);
		// Without vertex colours a vertex takes its material's diffuse colour, in each buffer its own.
		const video::S3DVertex* rv = static_cast<const video::S3DVertex*>(red->getVertices());
		const video::S3DVertex* bv = static_cast<const video::S3DVertex*>(blue->getVertices());
		for (u32 i = 0; i < 8; ++i)
		{
			EXPECT_EQ(rv[i].Color, video::SColor(255, 255, 0, 0)) << i;
			EXPECT_EQ(bv[i].Color, video::SColor(255, 0, 0, 255)) << i;
		}
		// The last face naming a vertex sets its normal (vertex 0: face 4, -x); coordinates unchanged.
		EXPECT_TRUE(rv[0].Normal.equals(core::vector3df(-1, 0, 0)));
		EXPECT_TRUE(rv[7].TCoords.equals(core::vector2df(0.25f, 0.75f)));

		ASSERT_EQ(mesh->getJointCount(), 2u);
		const scene::ISkinnedMesh::SJoint* root = mesh->getAllJoints()[0];
		const scene::ISkinnedMesh::SJoint* bone = mesh->getAllJoints()[1];
		EXPECT_EQ(std::string(root->Name.c_str()), "Root");
		EXPECT_EQ(std::string(bone->Name.c_str()), "Bone");
		ASSERT_EQ(root->Children.size(), 1u);
		EXPECT_EQ(root->Children[0], bone);
		EXPECT_TRUE(bone->LocalMatrix.getTranslation().equals(core::vector3df(0, 2, 0)));
		EXPECT_TRUE(bone->GlobalInversedMatrix.getTranslation().equals(core::vector3df(0, -2, 0)));
		// Bone weights: vertices 4 to 7 of the red buffer (their first copies).
		ASSERT_EQ(bone->Weights.size(), 4u);
		for (u32 i = 0; i < 4; ++i)
		{
			EXPECT_EQ(bone->Weights[i].buffer_id, 0u);
			EXPECT_EQ(bone->Weights[i].vertex_id, 4u + i);
			EXPECT_FLOAT_EQ(bone->Weights[i].strength, i < 2 ? 1.f : 0.5f);
		}
		// Root weights: vertices 0 to 3 fully, 6 and 7 sharing with the bone.
		ASSERT_EQ(root->Weights.size(), 6u);
		EXPECT_EQ(root->Weights[3].vertex_id, 3u);
		EXPECT_EQ(root->Weights[5].vertex_id, 7u);
		EXPECT_FLOAT_EQ(root->Weights[5].strength, 0.5f);

		// Keys: positions as written, rotations negated (the same turn).
		ASSERT_EQ(bone->PositionKeys.size(), 2u);
		EXPECT_FLOAT_EQ(bone->PositionKeys[1].frame, 10.f);
		EXPECT_TRUE(bone->PositionKeys[1].position.equals(core::vector3df(0, 4, 0)));
		ASSERT_EQ(bone->RotationKeys.size(), 2u);
		EXPECT_TRUE(bone->RotationKeys[0].rotation.equals(core::quaternion(0, 0, 0, -1)));
		EXPECT_TRUE(bone->RotationKeys[1].rotation.equals(core::quaternion(-0.70710678f, 0, 0, -0.70710678f), 1e-6f));
		// Half way through the walk the bone is half way up.
		mesh->animateMesh(5.f, 1.f);
		EXPECT_TRUE(mesh->getAllJoints()[1]->Animatedposition.equals(core::vector3df(0, 3, 0), 1e-5f));
		mesh->drop();
	}
}

TEST_F(XTest, FilesOfAnIndependentConverterAgreeWithItsReport)
{
	// The converter's frames are joints, its meshes buffers (one material each), its faces triangles.
	// It reports boxes in its own right-handed axes; X files are left-handed, so z is mirrored.
	struct Case
	{
		const char* file;
		u32 nodes, meshes, vertices, faces;
		core::aabbox3df box;
	} cases[] = {
		{"assimp_cube.x", 3, 1, 24, 12, core::aabbox3df(-1, -1, -1, 1, 1, 1)},
		{"assimp_materials.x", 5, 3, 9, 3, core::aabbox3df(0, 0, -2, 1, 1, 0)},
	};
	for (const Case& c : cases)
	{
		const std::string path = std::string(QEL_TEST_DATA "/x/") + c.file;
		scene::ISkinnedMesh* mesh = load(fileBytes(path), path.c_str());
		ASSERT_NE(mesh, nullptr) << c.file;
		EXPECT_EQ(mesh->getJointCount(), c.nodes) << c.file;
		ASSERT_EQ(mesh->getMeshBufferCount(), c.meshes) << c.file;
		u32 vertices = 0, triangles = 0;
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		{
			vertices += mesh->getMeshBuffer(i)->getVertexCount();
			triangles += mesh->getMeshBuffer(i)->getIndexCount() / 3;
		}
		EXPECT_EQ(vertices, c.vertices) << c.file;
		EXPECT_EQ(triangles, c.faces) << c.file;
		EXPECT_TRUE(mesh->getBoundingBox().MinEdge.equals(c.box.MinEdge, 1e-5f)) << c.file;
		EXPECT_TRUE(mesh->getBoundingBox().MaxEdge.equals(c.box.MaxEdge, 1e-5f)) << c.file;
		mesh->drop();
	}
}

TEST_F(XTest, FacesMaterialsAndKeysAsWritten)
{
	// A five-cornered face is a fan of three triangles; a matrix key gives a rotation and a
	// position; vertex colours; a file without materials gets the grey default.
	const std::string text = "xof 0302txt 0064\n"
							 "Mesh {\n 5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, -1;1;0;;\n 1; 5;0,1,2,3,4;;\n"
							 " MeshVertexColors { 2; 3;1.0;0.0;0.0;1.0;;, 4;0.0;1.0;0.0;0.5;;; }\n"
							 "}\n"
							 "Frame Arm { }\n"
							 "AnimationSet { Animation { { Arm }\n"
							 "  AnimationKey { 4; 1; 7;16;0,1,0,0,-1,0,0,0,0,0,1,0,5,6,7,1;;; }\n"
							 "} }\n";
	scene::ISkinnedMesh* mesh = load(text);
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* b = mesh->getMeshBuffer(0);
	ASSERT_EQ(b->getIndexCount(), 9u);
	const u16 fan[9] = {0, 1, 2, 0, 2, 3, 0, 3, 4};
	EXPECT_EQ(std::memcmp(b->getIndices(), fan, sizeof(fan)), 0);
	EXPECT_EQ(b->getMaterial().Diffuse, video::SColor(0xFF777777));
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(b->getVertices());
	EXPECT_EQ(v[3].Color, video::SColor(255, 255, 0, 0));
	EXPECT_EQ(v[4].Color, video::SColor(128, 0, 255, 0));
	EXPECT_EQ(v[0].Color, video::SColor(0xFFFFFFFF));

	// One key at frame 7 (the finished mesh pins a copy to frame 0).
	const scene::ISkinnedMesh::SJoint* arm = mesh->getAllJoints()[0];
	ASSERT_FALSE(arm->RotationKeys.empty());
	ASSERT_FALSE(arm->PositionKeys.empty());
	EXPECT_FLOAT_EQ(arm->PositionKeys.getLast().frame, 7.f);
	EXPECT_FLOAT_EQ(arm->RotationKeys.getLast().frame, 7.f);
	EXPECT_TRUE(arm->PositionKeys.getLast().position.equals(core::vector3df(5, 6, 7)));
	// The matrix turns x into y: 90 degrees about z; the key holds the transposed matrix's rotation.
	const core::quaternion& q = arm->RotationKeys.getLast().rotation;
	EXPECT_NEAR(std::fabs(q.Z), 0.70710678f, 1e-5f);
	EXPECT_NEAR(std::fabs(q.W), 0.70710678f, 1e-5f);
	EXPECT_LT(q.Z * q.W, 0.f);
	mesh->drop();
}

TEST_F(XTest, HostileFilesEndTheParseOrAreRefused)
{
	struct Case
	{
		const char* what;
		std::string text;
		bool loads;
		bool logs = true;
	} cases[] = {
		{"too small", "xof 0302", false},
		{"wrong header", "xof_0302txt 0032\n", false},
		{"compressed", "xof 0302tzip0032\n", false},
		{"float size", "xof 0302txt 0016\n", false},
		{"vertex count huge", "xof 0302txt 0032\nMesh { 99999999; 0;0;0;; }", true},
		{"face index outside", "xof 0302txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,7;; }", true},
		{"corner count huge", "xof 0302txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 2000000000;0,1,2;; }", true},
		{"normal index outside", "xof 0302txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; "
								 "MeshNormals { 1; 0;0;1;; 1; 3;0,0,9;; } }", true},
		{"texture coordinates beyond vertices", "xof 0302txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; "
												"MeshTextureCoords { 9; 0;0;,0;0;,0;0;,0;0;,0;0;,0;0;,0;0;,0;0;,0;0;; } }", true},
		{"material number outside", "xof 0302txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; "
									"MeshMaterialList { 1; 1; 5;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }", true},
		{"weight vertex outside", "xof 0302txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; "
								  "SkinWeights { \"B\"; 1; 77; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }", true},
		{"DeclData too short", "xof 0302txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; "
							   "DeclData { 1; 2;0;3;0;; 2; 0,0;; } }", true},
		{"frame cycle", "xof 0302txt 0032\nFrame A { Frame A { Frame A { } } }", true, false},
		{"unclosed", "xof 0302txt 0032\nFrame A { Frame B { Mesh { 3; 0;0;0;,", true},
		{"binary name past the end", std::string("xof 0302bin 0032") + std::string("\x01\x00\xff\xff\xff\x7f" "ab", 8), true},
		{"binary list past the end", std::string("xof 0302bin 0032") + std::string("\x01\x00\x04\x00\x00\x00Mesh\x0a\x00\x06\x00\xff\xff\xff\x0f", 18), true},
	};
	for (const Case& c : cases)
	{
		RecordingLogger log;
		scene::ISkinnedMesh* mesh = load(c.text);
		EXPECT_EQ(mesh != nullptr, c.loads) << c.what;
		EXPECT_EQ(!log.Lines.empty(), c.logs) << c.what;
		if (mesh)
		{
			if (std::string(c.what) == "frame cycle")
			{
				// Three joints, each the child of the one before, none its own ancestor.
				ASSERT_EQ(mesh->getJointCount(), 3u);
				EXPECT_EQ(mesh->getAllJoints()[0]->Children.size(), 1u);
				EXPECT_EQ(mesh->getAllJoints()[2]->Children.size(), 0u);
			}
			for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
			{
				const scene::IMeshBuffer* b = mesh->getMeshBuffer(i);
				for (u32 k = 0; k < b->getIndexCount(); ++k)
					EXPECT_LT(b->getIndices()[k], b->getVertexCount()) << c.what;
			}
			mesh->drop();
		}
	}
	// Deep nesting ends the parse instead of the stack.
	std::string deep = "xof 0302txt 0032\n";
	for (int i = 0; i < 100000; ++i)
		deep += "Frame {";
	scene::ISkinnedMesh* mesh = load(deep);
	ASSERT_NE(mesh, nullptr);
	EXPECT_LE(mesh->getJointCount(), 300u);
	mesh->drop();
}

} // namespace
} // namespace test
} // namespace qel
