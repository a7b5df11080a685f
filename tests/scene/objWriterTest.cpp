// OBJ writer: the exact text of OBJ and MTL output, index bases across buffers, and geometry
// that survives writing and reading back.
#include "io/IWriteFile.h"
#include "support/tempFolder.h"
#include "meshTestSupport.h"
#include "objTestSupport.h"
#include "scene/IGeometryCreator.h"
#include "scene/IMeshCache.h"
#include "scene/SAnimatedMesh.h"
#include "scene/formats/COBJMeshWriter.h"
#include "device/qelServices.h"
#include "io/CFileSystem.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace qel;

namespace
{

// Adds a writer and a private working folder to the OBJ fixture. Files are written by bare name
// and land in the current directory, while readText goes through the full Folder path, so the two
// agree only as long as SetUp has made Folder current.
class ObjWriterTest : public test::ObjTest
{
protected:
	void SetUp() override
	{
		// The base part comes first because the writer is built from the scene manager and file
		// system it creates.
		ObjTest::SetUp();
		Writer = new scene::COBJMeshWriter(SceneManager, FileSystem);
		// A folder of its own: the tests run in parallel and the writer names its library itself.
		Folder = test::privateTempDir() + "qel-obj-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
		// The folder must exist before it can become current. One left from an earlier run is no
		// error.
		std::filesystem::create_directories(Folder);
		FileSystem->changeCurrentDirectory(Folder.c_str());
	}

	// Order matters: the writer goes while the scene manager still exists, and the base class
	// moves the process back to its start directory before the folder is deleted, since some
	// platforms refuse to remove a current directory.
	void TearDown() override
	{
		Writer->drop();
		ObjTest::TearDown();
		std::filesystem::remove_all(Folder);
	}

	//! Writes the mesh to out.obj in the temporary folder and returns its text.
	std::string write(scene::IMesh* mesh)
	{
		io::IWriteFile* file = FileSystem->openWriteFile("out.obj");
		// An EXPECT, because the fatal ASSERT macros only compile in functions returning void.
		EXPECT_TRUE(Writer->writeMesh(file, mesh, 0));
		// Releasing the file comes before reading it back, so that no text is still held by the
		// open file.
		file->drop();
		return readText("out.obj");
	}

	std::string readText(const char* name) const
	{
		// Binary mode keeps line ends as written, which the exact comparisons rely on.
		std::ifstream in(Folder + name, std::ios::binary);
		std::stringstream s;
		s << in.rdbuf();
		return s.str();
	}

	scene::COBJMeshWriter* Writer = 0;
	std::string Folder;
};

} // namespace

TEST_F(ObjWriterTest, TypeAndNullFile)
{
	// The first letter sits in the lowest byte: 'o' 0x6F, 'b' 0x62, 'j' 0x6A, then zero.
	EXPECT_EQ(Writer->getType(), 0x006A626Fu);
	scene::SMesh mesh;
	EXPECT_FALSE(Writer->writeMesh(0, &mesh, 0));
}

TEST_F(ObjWriterTest, ExactText)
{
	scene::SMeshBuffer* b = test::makeBuffer({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 1, 2});
	b->Vertices[0].Normal.set(1, 0, 0);
	b->Vertices[1].TCoords.set(0.5f, 0.25f);
	b->Material.Diffuse.set(255, 51, 102, 255);
	// Colour channels are written over 255, so 51 gives 0.2 and 102 gives 0.4. Shininess is scaled
	// from 128 to 1000: 12.8 / 0.128 = 100 for Ns.
	b->Material.Shininess = 12.8f;
	scene::SMesh mesh;
	mesh.addMeshBuffer(b);
	b->drop();

	test::RecordingLogger log;
	// X is negated in positions and normals, V is negated, and indices 0 1 2 come out one-based
	// and reversed as 3 2 1. This mesh has no name in the mesh cache, so the library is called
	// just ".mtl".
	EXPECT_EQ(write(&mesh),
		"# exported by Qelvanta\nmtllib .mtl\n\n"
		"g grp1\n"
		"v -1.000000 2.000000 3.000000\nv -4.000000 5.000000 6.000000\nv -7.000000 8.000000 9.000000\n"
		"vt 0.000000 -0.000000\nvt 0.500000 -0.250000\nvt 0.000000 -0.000000\n"
		"vn -1.000000 0.000000 0.000000\nvn -0.000000 0.000000 0.000000\nvn -0.000000 0.000000 0.000000\n"
		"usemtl mat0\n"
		"f 3/3/3 2/2/2 1/1/1 \n\n");
	EXPECT_EQ(readText(".mtl"),
		"# exported by Qelvanta\n\n"
		"newmtl mat0\n"
		"Ka 1.000000 1.000000 1.000000\nKd 0.200000 0.400000 1.000000\nKs 1.000000 1.000000 1.000000\n"
		"Ke 0.000000 0.000000 0.000000\nNs 100.000000\n\n");
	EXPECT_TRUE(log.has("Writing mesh", LOG_INFORMATION));
	EXPECT_TRUE(log.has("Writing material", LOG_INFORMATION));
}

TEST_F(ObjWriterTest, BuffersNumberCornersOnAndShareEqualMaterials)
{
	// Buffers of 4 and 3 vertices: the second numbers its corners from 5; an empty buffer is
	// skipped but still counts in the group names; equal materials share one number.
	scene::SMeshBuffer* a = test::makeBuffer({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
	scene::SMeshBuffer* empty = new scene::SMeshBuffer();
	scene::SMeshBuffer* b = test::makeBuffer({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}, {0, 1, 2});
	scene::SMeshBuffer* c = test::makeBuffer({{0, 0, 2}, {1, 0, 2}, {1, 1, 2}}, {2, 1, 0});
	// Only this buffer differs in material, so it alone needs a second number, mat1.
	c->Material.Shininess = 5.f;
	scene::SMesh mesh;
	for (scene::SMeshBuffer* x : {a, empty, b, c})
	{
		mesh.addMeshBuffer(x);
		// The mesh holds its own reference, so the creating one is given up here.
		x->drop();
	}
	const std::string text = write(&mesh);
	EXPECT_NE(text.find("g grp1\n"), std::string::npos);
	EXPECT_EQ(text.find("g grp2\n"), std::string::npos);
	EXPECT_NE(text.find("g grp3\n"), std::string::npos);
	EXPECT_NE(text.find("usemtl mat0\nf 3/3/3 2/2/2 1/1/1 \nf 4/4/4 3/3/3 1/1/1 \n"), std::string::npos);
	EXPECT_NE(text.find("usemtl mat0\nf 7/7/7 6/6/6 5/5/5 \n"), std::string::npos);
	// The earlier buffers hold 4 + 0 + 3 vertices, so this one starts at 8. Its indices 2 1 0 are
	// reversed to 0 1 2, hence 8 9 10.
	EXPECT_NE(text.find("usemtl mat1\nf 8/8/8 9/9/9 10/10/10 \n"), std::string::npos);
	const std::string mtl = readText(".mtl");
	EXPECT_NE(mtl.find("newmtl mat1\n"), std::string::npos);
	EXPECT_EQ(mtl.find("newmtl mat2\n"), std::string::npos);
}

TEST_F(ObjWriterTest, WriteThenReadGivesTheSameGeometry)
{
	// A cube and a sphere with different materials, named in the mesh cache so the library is
	// "roundtrip.mtl". Positions, normals, corner order and colours come back; texture
	// coordinates come back shifted by whole units (written as -V, read as 1 - v).
	scene::SMesh* mesh = new scene::SMesh();
	scene::IMesh* cube = SceneManager->getGeometryCreator()->createCubeMesh(core::vector3df(2, 4, 6));
	scene::IMesh* sphere = SceneManager->getGeometryCreator()->createSphereMesh(3.f, 8, 8);
	mesh->addMeshBuffer(cube->getMeshBuffer(0));
	mesh->addMeshBuffer(sphere->getMeshBuffer(0));
	cube->drop();
	sphere->drop();
	mesh->getMeshBuffer(1)->getMaterial().Diffuse.set(255, 51, 204, 0);
	mesh->getMeshBuffer(1)->getMaterial().Shininess = 64.f;
	scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
	mesh->drop();
	// The name must be registered before writing. It differs from out.obj, so the later getMesh
	// call has to read the file instead of returning this cached mesh. The cache also keeps the
	// source mesh alive after the drops around it.
	SceneManager->getMeshCache()->addMesh("models/roundtrip.obj", animated);
	animated->drop();

	write(mesh);
	scene::IAnimatedMesh* back = SceneManager->getMesh((Folder + "out.obj").c_str());
	ASSERT_TRUE(back);
	const scene::IMesh* read = back->getMesh(0);
	ASSERT_EQ(read->getMeshBufferCount(), 2u);
	for (u32 i = 0; i < 2; ++i)
	{
		SCOPED_TRACE(i);
		const scene::IMeshBuffer* from = mesh->getMeshBuffer(i);
		const scene::IMeshBuffer* to = read->getMeshBuffer(i);
		ASSERT_EQ(to->getIndexCount(), from->getIndexCount());
		// The reader merges equal corners, so there may be fewer vertices and their numbers can
		// differ. Corners are therefore compared through the index lists; the writer and reader
		// each reverse a triangle, which cancels out.
		EXPECT_LE(to->getVertexCount(), from->getVertexCount());
		for (u32 k = 0; k < from->getIndexCount(); ++k)
		{
			const u32 f = from->getIndices()[k];
			const u32 t = to->getIndices()[k];
			ASSERT_TRUE(to->getPosition(t).equals(from->getPosition(f), 1e-5f));
			ASSERT_TRUE(to->getNormal(t).equals(from->getNormal(f), 1e-5f));
			const core::vector2df d = to->getTCoords(t) - from->getTCoords(f);
			ASSERT_NEAR(d.X, 0.f, 1e-5f);
			// A V of 0.25 is written as -0.25 and read as 1.25, a difference of 1; taking off the
			// rounded value leaves 0.
			ASSERT_NEAR(d.Y - std::round(d.Y), 0.f, 1e-5f);
		}
		const video::SMaterial& m = to->getMaterial();
		EXPECT_EQ(m.Diffuse, from->getMaterial().Diffuse);
		EXPECT_EQ(m.Ambient, from->getMaterial().Ambient);
		// Shininess passes through decimal text and two scalings, 64 to 500 and back, so it is
		// compared with a tolerance.
		EXPECT_NEAR(m.Shininess, from->getMaterial().Shininess, 1e-3f);
		EXPECT_TRUE(to->getBoundingBox().MinEdge.equals(from->getBoundingBox().MinEdge, 1e-5f));
	}
}

TEST(MeshWriterCodes, SceneManagerMakesTheWriterOfACode)
{
	using namespace qel;
	io::IFileSystem* fs = io::createFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2du(64, 64));
	scene::ISceneManager* smgr = scene::createSceneManager(driver, fs, nullptr, nullptr);
	scene::IMeshWriter* obj = smgr->createMeshWriter(scene::makeMeshWriterType('o', 'b', 'j', 0));
	ASSERT_NE(obj, nullptr);
	EXPECT_EQ(obj->getType(), 0x006A626Fu);
	obj->drop();
	const c8* codes[] = {"stl", "ply"};
	for (const c8* code : codes)
	{
		// Same packing as for OBJ, with the fourth byte zero; each writer must report the code it
		// was asked for.
		const u32 type = scene::makeMeshWriterType(code[0], code[1], code[2], 0);
		scene::IMeshWriter* writer = smgr->createMeshWriter(type);
		ASSERT_NE(writer, nullptr) << code;
		EXPECT_EQ(writer->getType(), type) << code;
		writer->drop();
	}
	// An unknown code gives null, so callers have to check the result.
	EXPECT_EQ(smgr->createMeshWriter(scene::makeMeshWriterType('x', 'y', 'z', 0)), nullptr);
	smgr->drop();
	driver->drop();
	fs->drop();
}
