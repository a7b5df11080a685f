// 3DS reader: materials with their maps, axis and winding conventions, default materials,
// buffers split before 16-bit indices would wrap, and hostile chunk layouts.
#include "scene/formats/C3DSMeshFileLoader.h"
#include "skinnedTestSupport.h"
#include "stlPlyTestSupport.h"
#include "video/ITexture.h"
#include <cmath>

using namespace qel;

namespace
{

class M3dsLoaderTest : public test::MeshFormatTest
{
protected:
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Loader = new scene::C3DSMeshFileLoader(SceneManager, FileSystem);
	}

	void TearDown() override
	{
		Loader->drop();
		MeshFormatTest::TearDown();
	}

	//! Loads a fixture under its full path, so that textures beside it are found.
	scene::IAnimatedMesh* loadFixture(const char* name)
	{
		const std::string path = std::string(QEL_TEST_DATA) + "/3ds/" + name;
		return MeshFormatTest::load(Loader, fixture((std::string("3ds/") + name).c_str()), path.c_str());
	}

	scene::IAnimatedMesh* load(const std::string& bytes) { return MeshFormatTest::load(Loader, bytes, "memory.3ds"); }

	scene::C3DSMeshFileLoader* Loader = 0;
};

// A chunk: id, length including the 6-byte header, body.
std::string chunk(u16 id, const std::string& body)
{
	test::SPacker p;
	p(id)(static_cast<u32>(body.size() + 6)).text(body);
	return p.Bytes;
}

std::string textureName(const video::ITexture* t)
{
	return t ? std::string(t->getName().getPath().c_str()) : std::string();
}

bool endsWith(const std::string& s, const std::string& tail)
{
	return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(M3dsLoaderTest, MaterialsMapsAndGeometry)
{
	test::RecordingLogger log;
	ASSERT_TRUE(loadFixture("materials.3ds"));
	EXPECT_EQ(Mesh->getMeshType(), scene::AnimatedMesh3DS);
	const test::SMeshSummary s = test::summarize(Mesh->getMesh(0));
	ASSERT_EQ(s.Buffers, 3u);
	EXPECT_EQ(s.Triangles, 4u); // the face outside every group is left out
	EXPECT_EQ(s.Vertices, 12u); // three vertices per face: flat normals
	// File (x, y, z) becomes (x, z, y).
	test::expectNear(s.Box.MinEdge, core::vector3df(1, 3, 2));
	test::expectNear(s.Box.MaxEdge, core::vector3df(4, 6, 5));

	// red: 40 % transparency, 25 % shininess, a texture with scale and offset.
	const scene::IMeshBuffer* red = buffer(0);
	const video::SMaterial& rm = red->getMaterial();
	EXPECT_EQ(rm.Type, video::MaterialType::TransparentVertexAlpha);
	EXPECT_FLOAT_EQ(rm.Param1, 0.4f);
	EXPECT_FLOAT_EQ(rm.Shininess, 96.f);
	EXPECT_EQ(rm.Ambient, video::SColor(255, 10, 20, 30));
	EXPECT_EQ(rm.Diffuse, video::SColor(255, 255, 0, 0));
	EXPECT_TRUE(endsWith(textureName(rm.getTexture(0)), "3ds/tex.png"));
	EXPECT_FLOAT_EQ(rm.getTextureMatrix(0)[0], 2.f);
	EXPECT_FLOAT_EQ(rm.getTextureMatrix(0)[9], 0.5f);
	ASSERT_EQ(red->getIndexCount(), 6u);
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(red->getVertices());
	test::expectNear(v[0].Pos, core::vector3df(1, 3, 2));
	EXPECT_FLOAT_EQ(v[0].TCoords.X, 0.25f);
	EXPECT_FLOAT_EQ(v[0].TCoords.Y, 0.75f);
	EXPECT_EQ(v[0].Color, video::SColor(102, 255, 0, 0));
	test::expectNear(v[0].Normal, core::vector3df(0, 1, 0));
	EXPECT_EQ(red->getIndices()[1], 2u); // winding reversed: n, n + 2, n + 1
	EXPECT_EQ(red->getIndices()[2], 1u);

	// blue: float colours, two-sided, flat, a reflection map on layer 0.
	const video::SMaterial& bm = buffer(1)->getMaterial();
	EXPECT_EQ(bm.Diffuse, video::SColor(255, 0, 0, 255));
	EXPECT_EQ(bm.Specular, video::SColor(255, 127, 127, 127));
	EXPECT_FLOAT_EQ(bm.Shininess, 64.f);
	EXPECT_FALSE(bm.BackfaceCulling);
	EXPECT_FALSE(bm.GouraudShading);
	EXPECT_FALSE(bm.Wireframe);
	EXPECT_EQ(bm.Type, video::MaterialType::Reflection2Layer);
	EXPECT_TRUE(bm.getTexture(0));
	EXPECT_FALSE(bm.getTexture(1));

	// bumpy: a bump map found by its name part beside the file turns the buffer into tangents.
	const scene::IMeshBuffer* bumpy = buffer(2);
	EXPECT_EQ(bumpy->getVertexType(), video::EVT_TANGENTS);
	EXPECT_EQ(bumpy->getMaterial().Type, video::MaterialType::ParallaxMapSolid);
	EXPECT_FLOAT_EQ(bumpy->getMaterial().Param1, 0.035f);
	EXPECT_TRUE(bumpy->getMaterial().getTexture(1));
	EXPECT_TRUE(log.has("Could not load a texture for entry in 3ds file: missing.png", LOG_WARNING));
}

TEST_F(M3dsLoaderTest, ObjectWithoutMaterialsGetsADefaultOne)
{
	test::RecordingLogger log;
	ASSERT_TRUE(loadFixture("nomaterial.3ds"));
	const test::SMeshSummary s = test::summarize(Mesh->getMesh(0));
	EXPECT_EQ(s.Buffers, 1u);
	EXPECT_EQ(s.Triangles, 1u);
	EXPECT_EQ(buffer(0)->getMaterial().Type, video::MaterialType::Solid);
	EXPECT_TRUE(log.has("3ds file version is other than 3.", LOG_ERROR));
	EXPECT_TRUE(log.has("No materials found in 3ds file.", LOG_INFORMATION));
}

TEST_F(M3dsLoaderTest, FaceGroupsFindTheirMaterialByIndex)
{
	// 40,000 materials and 10,000 face groups that all name the last one: a search through the
	// materials per group would make this small file take seconds. Of two materials with one
	// name the first counts.
	const u32 materials = 40000, groups = 10000;
	std::string library;
	for (u32 i = 0; i < materials; ++i)
		library += chunk(0xAFFF, chunk(0xA000, "m" + std::to_string(i) + std::string(1, '\0')));
	test::SPacker red;
	red(u8(255))(u8(0))(u8(0));
	library += chunk(0xAFFF, chunk(0xA000, std::string("m39999", 7)) + chunk(0xA020, chunk(0x0011, red.Bytes)));
	test::SPacker faces;
	faces(u16(1))(u16(0))(u16(1))(u16(2))(u16(0));
	const std::string group = chunk(0x4130, std::string("m39999", 7) + std::string("\1\0\0\0", 4));
	for (u32 i = 0; i < groups; ++i)
		faces.text(group);
	test::SPacker v;
	v(u16(3));
	for (f32 c : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
		v(c);
	const std::string object = chunk(0x4000, std::string("o", 2) + chunk(0x4100, chunk(0x4110, v.Bytes) + chunk(0x4120, faces.Bytes)));
	ASSERT_TRUE(load(chunk(0x4D4D, chunk(0x3D3D, library + object))));
	const test::SMeshSummary s = test::summarize(Mesh->getMesh(0));
	EXPECT_EQ(s.Triangles, groups);
	for (u32 b = 0; b < Mesh->getMesh(0)->getMeshBufferCount(); ++b)
		if (buffer(b)->getIndexCount())
		{
			EXPECT_NE(buffer(b)->getMaterial().Diffuse, video::SColor(255, 255, 0, 0));
		}
}

TEST_F(M3dsLoaderTest, LargeMaterialSplitsBeforeIndicesWrap)
{
	// 30,000 faces over three vertices in the default material.
	test::SPacker v;
	v(u16(3));
	for (f32 c : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
		v(c);
	test::SPacker f;
	f(u16(30000));
	for (u32 i = 0; i < 30000; ++i)
		f(u16(0))(u16(1))(u16(2))(u16(0));
	const std::string object = chunk(0x4000, std::string("big", 4) + chunk(0x4100, chunk(0x4110, v.Bytes) + chunk(0x4120, f.Bytes)));
	ASSERT_TRUE(load(chunk(0x4D4D, chunk(0x3D3D, object))));
	ASSERT_EQ(Mesh->getMesh(0)->getMeshBufferCount(), 2u);
	// The fresh buffer takes the material's place; the full one moves to the end.
	EXPECT_EQ(buffer(0)->getIndexCount() / 3, 8155u);
	EXPECT_EQ(buffer(1)->getIndexCount() / 3, 21845u);
	for (u32 b = 0; b < 2; ++b)
	{
		const scene::IMeshBuffer* mb = buffer(b);
		u16 highest = 0;
		for (u32 i = 0; i < mb->getIndexCount(); ++i)
			highest = std::max(highest, mb->getIndices()[i]);
		EXPECT_LT(highest, mb->getVertexCount());
	}
}

TEST_F(M3dsLoaderTest, HostileFilesLoadWhatIsValid)
{
	struct SCase
	{
		const char* File;
		s32 Triangles; // -1: no mesh
		const char* Log;
	};
	const SCase cases[] = {
		{"zerolength.3ds", 1, ""},
		{"pastend.3ds", 1, ""},
		{"badindex.3ds", 2, "Invalid size of tcoords found in 3ds file."},
		{"badcounts.3ds", 1, "Invalid size of vertices found in 3ds file 65535"},
		{"deep.3ds", 0, "nest too deeply"},
		{"notmain.3ds", -1, ""},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.File);
		test::RecordingLogger log;
		loadFixture(c.File);
		if (c.Triangles < 0)
			EXPECT_FALSE(Mesh);
		else
		{
			ASSERT_TRUE(Mesh);
			EXPECT_EQ(test::summarize(Mesh->getMesh(0)).Triangles, static_cast<u32>(c.Triangles));
		}
		if (*c.Log)
		{
			EXPECT_TRUE(log.has(c.Log, LOG_WARNING) || log.has(c.Log, LOG_ERROR));
		}
	}
}

TEST_F(M3dsLoaderTest, EveryTruncationLoadsOrFails)
{
	const std::string whole = fixture("3ds/materials.3ds");
	for (size_t n = 0; n < whole.size(); ++n)
	{
		load(whole.substr(0, n));
		EXPECT_EQ(Mesh != 0, n >= 6) << n;
		if (Mesh)
		{
			const scene::IMesh* m = Mesh->getMesh(0);
			for (u32 b = 0; b < m->getMeshBufferCount(); ++b)
				for (u32 i = 0; i < m->getMeshBuffer(b)->getIndexCount(); ++i)
					ASSERT_LT(m->getMeshBuffer(b)->getIndices()[i], m->getMeshBuffer(b)->getVertexCount());
		}
	}
}

TEST_F(M3dsLoaderTest, RegisteredWithTheSceneManager)
{
	EXPECT_TRUE(Loader->isALoadableFileExtension("a.3DS"));
	EXPECT_FALSE(Loader->isALoadableFileExtension("a.3dsx"));
	const std::string bytes = fixture("3ds/nomaterial.3ds");
	io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "tri.3ds");
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(file);
	file->drop();
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshType(), scene::AnimatedMesh3DS);
}

} // namespace
