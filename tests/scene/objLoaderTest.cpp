// OBJ reader: geometry and index conventions, material and group choice, MTL materials and
// textures, large records, and hostile input.
#include "meshTestSupport.h"
#include "support/tempFolder.h"
#include "objTestSupport.h"
#include "scene/SMesh.h"
#include "video/ITexture.h"
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace qel;
using qel::test::ObjTest;

namespace
{

// True when every layer clamps in both directions.
bool clampsEveryLayer(const video::SMaterial& m)
{
	for (const video::SMaterialLayer& l : m.Layers)
		if (l.TextureWrapU != video::TextureClamp::Clamp || l.TextureWrapV != video::TextureClamp::Clamp)
			return false;
	return true;
}

// Removes a file the test wrote into the temporary folder.
void removeTemp(const char* name)
{
	std::remove((test::privateTempDir() + name).c_str());
}

struct SCountCase
{
	const char* Name;
	const char* Text;
	u32 Buffers, Vertices, Triangles;
	core::vector3df Min, Max;
};

const SCountCase CountCases[] = {
	{"triangle", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 1, 3, 1, {-1, 0, 0}, {0, 1, 0}},
	{"quad and pentagon", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 3 0 0\nv 3 1 0\nv 2 2 0\nv 1 1 1\n"
		"f 1 2 3 4\nf 5 6 7 8 9\n", 1, 9, 5, {-3, 0, 0}, {0, 2, 1}},
	// The same corner twice is one vertex; one position with two normals is two.
	{"shared corners", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvn 0 1 0\nf 1//1 2//1 3//1\nf 1//1 3//1 2//2\n", 1, 4, 2,
		{-1, 0, 0}, {0, 1, 0}},
	{"negative indices", "v 0 0 0\nv 2 0 0\nv 0 3 0\nf -1 -2 -3\nv 0 0 4\nf -1 -2 -3\n", 1, 4, 2, {-2, 0, 0}, {0, 3, 4}},
	{"CRLF and tabs", "v 0 0 0\r\nv\t1 0 0\r\n\r\n  v 0 1 5\r\nf 1 2 3\r\n", 1, 3, 1, {-1, 0, 0}, {0, 1, 5}},
	{"CR only", "v 0 0 0\rv 1 0 0\rv 0 1 0\rf 1 2 3\r", 1, 3, 1, {-1, 0, 0}, {0, 1, 0}},
	// Corners naming no position or an element outside its list are left out.
	{"absurd indices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3 99999999999\nf 0 -7 2147483647 1 2 4\n"
		"f 1/9/1 2 3\n", 1, 4, 2, {-1, 0, 0}, {0, 1, 1}},
	{"faces under two corners", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\nf 1 2 3\n", 1, 3, 1, {-1, 0, 0}, {0, 1, 0}},
	{"no newline at the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3", 1, 3, 1, {-1, 0, 0}, {0, 1, 0}},
};

void expectCounts(scene::IAnimatedMesh* m, const SCountCase& c)
{
	EXPECT_EQ(m->getMeshType(), scene::AnimatedMeshOBJ);
	const test::SMeshSummary s = test::summarize(m->getMesh(0));
	EXPECT_EQ(s.Buffers, c.Buffers);
	EXPECT_EQ(s.Vertices, c.Vertices);
	EXPECT_EQ(s.Triangles, c.Triangles);
	EXPECT_EQ(s.Box.MinEdge, c.Min);
	EXPECT_EQ(s.Box.MaxEdge, c.Max);
	EXPECT_EQ(m->getBoundingBox().MaxEdge, c.Max);
}

} // namespace

TEST_F(ObjTest, CountsAndBoxes)
{
	for (const SCountCase& c : CountCases)
	{
		SCOPED_TRACE(c.Name);
		ASSERT_TRUE(load(c.Text));
		expectCounts(Mesh, c);
	}
}

TEST_F(ObjTest, AxisTexCoordAndWindingConventions)
{
	ASSERT_TRUE(load("v 1 2 3\nv 4 5 6\nv 7 8 9\nv 1 1 1\nvt 0.25 0.75\nvn 1 0 0\nf 1/1/1 2/1/1 3/1/1 4/1/1\n"));
	scene::IMeshBuffer* b = buffer(0);
	ASSERT_EQ(b->getVertexCount(), 4u);
	EXPECT_EQ(b->getPosition(0), core::vector3df(-1, 2, 3));
	EXPECT_EQ(b->getTCoords(0), core::vector2df(0.25f, 0.25f));
	EXPECT_EQ(b->getNormal(0), core::vector3df(-1, 0, 0));
	// A quad of new vertices 0..3 gives (2, 1, 0) and (3, 2, 0).
	const u16* i = b->getIndices();
	ASSERT_EQ(b->getIndexCount(), 6u);
	EXPECT_EQ((std::vector<u16>(i, i + 6)), (std::vector<u16>{2, 1, 0, 3, 2, 0}));
}

TEST_F(ObjTest, CornerFields)
{
	// f -1 -2 -3 names the third, second and first vertex; 1//2 has no texture coordinate.
	ASSERT_TRUE(load("v 1 0 0\nv 2 0 0\nv 3 0 0\nvt 0.5 0.5\nvn 0 1 0\nvn 0 0 1\n"
					 "f -1//-1 -2/1/2 -3/-1/1\n"));
	scene::IMeshBuffer* b = buffer(0);
	ASSERT_EQ(b->getVertexCount(), 3u);
	EXPECT_EQ(b->getPosition(0), core::vector3df(-3, 0, 0));
	EXPECT_EQ(b->getTCoords(0), core::vector2df(0, 0));
	EXPECT_EQ(b->getNormal(0), core::vector3df(0, 0, 1));
	EXPECT_EQ(b->getPosition(1), core::vector3df(-2, 0, 0));
	EXPECT_EQ(b->getTCoords(1), core::vector2df(0.5f, 0.5f));
	EXPECT_EQ(b->getNormal(2), core::vector3df(0, 1, 0));
}

TEST_F(ObjTest, MissingNormalsAreComputedFlat)
{
	// Two triangles sharing an edge at an angle: flat normals, one per face.
	ASSERT_TRUE(load("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 4 2\n"));
	scene::IMeshBuffer* b = buffer(0);
	ASSERT_EQ(b->getVertexCount(), 4u);
	const core::vector3df n0 = b->getNormal(b->getIndices()[0]);
	const core::vector3df n1 = b->getNormal(b->getIndices()[3]);
	EXPECT_NEAR(n0.getLength(), 1.f, 1e-5f);
	EXPECT_NEAR(n1.getLength(), 1.f, 1e-5f);
	EXPECT_NEAR(std::fabs(n0.Z), 1.f, 1e-5f);
	EXPECT_NEAR(std::fabs(n1.Y), 1.f, 1e-5f);
}

TEST_F(ObjTest, GroupsAndMaterialChoice)
{
	// Library material "red" used under group "body" twice gives one copy; an unknown material
	// under "body" a copy of the default; "g" without a name the group "default".
	const char* mtl = "newmtl red\nKd 1 0 0\n";
	FileSystem->changeCurrentDirectory(test::privateTempDir().c_str());
	{
		io::IWriteFile* f = FileSystem->openWriteFile("groups.mtl");
		ASSERT_TRUE(f);
		f->write(mtl, static_cast<u32>(std::strlen(mtl)));
		f->drop();
	}
	ASSERT_TRUE(load("mtllib groups.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
					 "g body\nusemtl red\nf 1 2 3\n"
					 "g other\nusemtl nothing\nf 1 2 3\n"
					 "g body\nusemtl red\nf 3 2 1\n"
					 "g\nusemtl red\nf 1 3 2\n"
					 "g body\nusemtl unknown\nf 2 3 1\n"));
	const scene::IMesh* m = Mesh->getMesh(0);
	// Records in list order: default, red, red/body, default/other, red/default, default-copy/body.
	ASSERT_EQ(m->getMeshBufferCount(), 4u);
	EXPECT_EQ(buffer(0)->getIndexCount(), 6u); // red/body twice
	EXPECT_EQ(buffer(0)->getMaterial().Diffuse, video::SColor(255, 255, 0, 0));
	EXPECT_EQ(buffer(1)->getMaterial().Diffuse, video::SColor(255, 204, 204, 204)); // other: default copy
	EXPECT_EQ(buffer(2)->getMaterial().Diffuse, video::SColor(255, 255, 0, 0));   // red/default
	EXPECT_EQ(buffer(3)->getMaterial().Diffuse, video::SColor(255, 204, 204, 204)); // unknown under body
	// Vertex colours are the diffuse colour of the record at the time of the face.
	EXPECT_EQ(static_cast<const video::S3DVertex*>(buffer(0)->getVertices())[0].Color, video::SColor(255, 255, 0, 0));

	// With groups ignored, "usemtl red" picks the library record itself; an unknown name under
	// the empty group keeps the current record.
	SceneManager->getParameters()->setAttribute("OBJ_IgnoreGroups", true);
	ASSERT_TRUE(load("mtllib groups.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\ng body\nusemtl red\nf 1 2 3\n"
					 "usemtl unknown\nf 3 2 1\n"));
	ASSERT_EQ(Mesh->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_EQ(buffer(0)->getIndexCount(), 6u);

	// Material files ignored: every face stays in the default record.
	SceneManager->getParameters()->setAttribute("OBJ_IgnoreMaterialFiles", true);
	ASSERT_TRUE(load("mtllib groups.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n"));
	EXPECT_EQ(buffer(0)->getMaterial().Diffuse, video::SColor(255, 204, 204, 204));
	removeTemp("groups.mtl");
}

TEST_F(ObjTest, MaterialFixtureWithTextureBesideTheFile)
{
	// Two groups with two library materials, CRLF line ends, a texture next to the OBJ file,
	// loaded through the scene manager from another current directory; counts in FixtureFiles.
	scene::IAnimatedMesh* m = SceneManager->getMesh(QEL_TEST_DATA "/obj/materials.obj");
	ASSERT_TRUE(m);
	ASSERT_EQ(m->getMesh(0)->getMeshBufferCount(), 2u);

	const video::SMaterial& red = m->getMesh(0)->getMeshBuffer(0)->getMaterial();
	EXPECT_EQ(red.Ambient, video::SColor(255, 51, 0, 0));
	EXPECT_EQ(red.Diffuse, video::SColor(127, 255, 0, 0)); // d 0.5 after Kd
	EXPECT_EQ(red.Specular, video::SColor(255, 127, 127, 127));
	EXPECT_FLOAT_EQ(red.Shininess, 64.f);
	EXPECT_EQ(red.Type, video::MaterialType::TransparentVertexAlpha);

	const video::SMaterial& wood = m->getMesh(0)->getMeshBuffer(1)->getMaterial();
	ASSERT_TRUE(wood.getTexture(0));
	EXPECT_NE(std::string(wood.getTexture(0)->getName().getPath().c_str()).find("checker.png"), std::string::npos);
	EXPECT_EQ(wood.Diffuse, video::SColor(255, 255, 255, 255));
	EXPECT_TRUE(clampsEveryLayer(wood));
}

TEST_F(ObjTest, MtlStatements)
{
	// Each case: MTL text for material "m", then what the material must look like.
	struct SCase
	{
		const char* Name;
		const char* Mtl;
		video::SColor Diffuse;
		video::MaterialType Type;
		f32 Shininess;
	};
	const SCase cases[] = {
		{"defaults", "newmtl m\n", {255, 204, 204, 204}, video::MaterialType::Solid, 0.f},
		{"d then Kd", "newmtl m\nd 0.5\nKd 1 0 0\n", {255, 255, 0, 0}, video::MaterialType::TransparentVertexAlpha, 0.f},
		{"Kd then d", "newmtl m\nKd 1 0 0\nd 0.5\n", {127, 255, 0, 0}, video::MaterialType::TransparentVertexAlpha, 0.f},
		{"Tf mean", "newmtl m\nTf 0.5 0.5 0.5\n", {127, 204, 204, 204}, video::MaterialType::TransparentVertexAlpha, 0.f},
		{"Ns 1000", "newmtl m\nNs 1000\nNi 1.5\nillum 2\n", {255, 204, 204, 204}, video::MaterialType::Solid, 128.f},
		{"channels keep low bits", "newmtl m\nKd 2 -1 1e30\n", {255, 254, 1, 255}, video::MaterialType::Solid, 0.f},
		{"lines before newmtl", "Kd 1 0 0\nnewmtl m\n", {255, 204, 204, 204}, video::MaterialType::Solid, 0.f},
	};
	FileSystem->changeCurrentDirectory(test::privateTempDir().c_str());
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		io::IWriteFile* f = FileSystem->openWriteFile("statements.mtl");
		ASSERT_TRUE(f);
		f->write(c.Mtl, static_cast<u32>(std::strlen(c.Mtl)));
		f->drop();
		ASSERT_TRUE(load("mtllib statements.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\ng x\nf 1 2 3\n"));
		const video::SMaterial& mat = buffer(0)->getMaterial();
		EXPECT_EQ(mat.Diffuse, c.Diffuse);
		EXPECT_EQ(mat.Type, c.Type);
		EXPECT_FLOAT_EQ(mat.Shininess, c.Shininess);
	}
	removeTemp("statements.mtl");
}

TEST_F(ObjTest, TextureMapsAndOptions)
{
	FileSystem->changeCurrentDirectory(QEL_TEST_DATA "/obj");
	const std::string mesh = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nusemtl m\ng x\nf 1//1 2//1 3//1\n";
	const std::string mtl = "newmtl m\nKd 0.5 0.5 0.5\nd 0.5\n";
	struct SCase
	{
		const char* Name;
		const char* Line;
		u32 Layer;
		video::MaterialType Type;
		f32 Param1;
		bool Clamp;
	};
	const SCase cases[] = {
		{"diffuse with options", "map_Kd -clamp on -o 0.5 0.5 checker.png", 0, video::MaterialType::TransparentVertexAlpha, 0.f, true},
		{"clamp off, -s with two values", "map_Ks -clamp off -s 1 1 -mm 0 1 -bm 3 checker.png", 0,
			video::MaterialType::TransparentVertexAlpha, 3.f, false},
		{"bump with multiplier", "bump -bm 2 checker.png", 1, video::MaterialType::ParallaxMapSolid, 0.035f, false},
		{"opacity", "map_d checker.png", 0, video::MaterialType::TransparentAddColor, 0.f, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		const std::string text = mtl + c.Line + "\n";
		io::IWriteFile* f = FileSystem->openWriteFile((test::privateTempDir() + "maps.mtl").c_str());
		ASSERT_TRUE(f);
		f->write(text.data(), static_cast<u32>(text.size()));
		f->drop();
		ASSERT_TRUE(load("mtllib " + test::privateTempDir() + "maps.mtl\n" + mesh));
		const video::SMaterial& mat = buffer(0)->getMaterial();
		EXPECT_TRUE(mat.getTexture(c.Layer));
		EXPECT_EQ(mat.Type, c.Type);
		EXPECT_FLOAT_EQ(mat.Param1, c.Param1);
		EXPECT_EQ(clampsEveryLayer(mat), c.Clamp);
		EXPECT_EQ(mat.Diffuse, video::SColor(127, 255, 255, 255));
		if (c.Type == video::MaterialType::ParallaxMapSolid)
		{
			EXPECT_EQ(buffer(0)->getVertexType(), video::EVT_TANGENTS);
		}
	}
	// A reflection map assigns nothing but still whitens; a missing texture changes nothing.
	for (const char* line : {"map_refl checker.png", "map_Kd missing.png"})
	{
		SCOPED_TRACE(line);
		const std::string text = mtl + line + "\n";
		io::IWriteFile* f = FileSystem->openWriteFile((test::privateTempDir() + "maps.mtl").c_str());
		f->write(text.data(), static_cast<u32>(text.size()));
		f->drop();
		ASSERT_TRUE(load("mtllib " + test::privateTempDir() + "maps.mtl\n" + mesh));
		EXPECT_FALSE(buffer(0)->getMaterial().getTexture(0));
	}
	EXPECT_EQ(buffer(0)->getMaterial().Diffuse, video::SColor(127, 127, 127, 127));
	removeTemp("maps.mtl");
}

TEST_F(ObjTest, TexturePathParameterIsTriedFirst)
{
	SceneManager->getParameters()->setAttribute("OBJ_TexturePath", QEL_TEST_DATA "/obj");
	FileSystem->changeCurrentDirectory(test::privateTempDir().c_str());
	const char* mtl = "newmtl m\nmap_Kd checker.png\n";
	io::IWriteFile* f = FileSystem->openWriteFile("path.mtl");
	f->write(mtl, static_cast<u32>(std::strlen(mtl)));
	f->drop();
	ASSERT_TRUE(load("mtllib path.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\nf 1 2 3\n"));
	ASSERT_TRUE(buffer(0)->getMaterial().getTexture(0));
	removeTemp("path.mtl");
}

TEST_F(ObjTest, MissingAndEmptyMaterialFilesWarn)
{
	test::RecordingLogger log;
	FileSystem->changeCurrentDirectory(test::privateTempDir().c_str());
	io::IWriteFile* f = FileSystem->openWriteFile("empty.mtl");
	f->drop();
	ASSERT_TRUE(load("mtllib nowhere.mtl\nmtllib empty.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl x\nf 1 2 3\n"));
	EXPECT_TRUE(log.has("Could not open material file: nowhere.mtl", LOG_WARNING));
	EXPECT_TRUE(log.has("Skipping empty material file: empty.mtl", LOG_WARNING));
	removeTemp("empty.mtl");
}

TEST_F(ObjTest, RecordsBeyond65535VerticesSplitIntoBuffers)
{
	// 70,000 distinct triangles of one material: 210,000 vertices in four buffers of at most
	// 65,535 vertices, with the same material and every triangle kept.
	std::string text = "mtllib none.mtl\n";
	const u32 triangles = 70000;
	for (u32 i = 0; i < triangles; ++i)
		text += "v " + std::to_string(i) + " 0 0\nv " + std::to_string(i) + " 1 0\nv " + std::to_string(i) + " 0 1\n";
	for (u32 i = 0; i < triangles; ++i)
		text += "f " + std::to_string(3 * i + 1) + " " + std::to_string(3 * i + 2) + " " + std::to_string(3 * i + 3) + "\n";
	ASSERT_TRUE(load(text));
	const test::SMeshSummary s = test::summarize(Mesh->getMesh(0));
	EXPECT_EQ(s.Buffers, 4u);
	EXPECT_EQ(s.Vertices, 3 * triangles);
	EXPECT_EQ(s.Triangles, triangles);
	EXPECT_EQ(s.Box.MinEdge, core::vector3df(-(f32)(triangles - 1), 0, 0));
	for (u32 b = 0; b < s.Buffers; ++b)
	{
		const scene::IMeshBuffer* mb = buffer(b);
		EXPECT_LE(mb->getVertexCount(), 65535u);
		EXPECT_TRUE(mb->getMaterial() == buffer(0)->getMaterial());
		for (u32 i = 0; i < mb->getIndexCount(); ++i)
			ASSERT_LT(mb->getIndices()[i], mb->getVertexCount());
	}
	// The last vertex of the file lands where it belongs.
	const scene::IMeshBuffer* last = buffer(s.Buffers - 1);
	EXPECT_EQ(last->getPosition(last->getVertexCount() - 1), core::vector3df(-(f32)(triangles - 1), 0, 1));
}

TEST_F(ObjTest, HostileInput)
{
	// Nothing valid gives null; the valid part of a damaged file loads.
	static const char Binary[] = "v 0 0 0\0\xff\xfe f 1 2 3\n\x01\x02";
	const std::string longLine(1 << 20, '7');
	const std::string longWord = "v " + std::string(5000, '1') + " 0 0\n";
	struct SCase
	{
		const char* Name;
		std::string Text;
		u32 Triangles; // 0: null expected
	};
	const SCase cases[] = {
		{"empty", "", 0},
		{"blank", "\n\r\n  \t\n", 0},
		{"no faces", "v 1 2 3\nvn 0 0 1\nvt 0 0\n", 0},
		{"faces without positions", "f 1 2 3\nf -1 -2 -3\n", 0},
		{"endless line", "v 0 0 0\nv 1 0 0\nv 0 1 0\n# " + longLine + "\nf 1 2 3 " + longLine, 1},
		{"long field", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 00000000000000000000000000000003\n", 0},
		{"long number word", longWord + "v 0 1 0\nv 0 0 1\nf 1 2 3\n", 1},
		{"binary", std::string(Binary, sizeof(Binary) - 1), 0},
		{"keyword at the very end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv", 1},
		{"slashes only", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1// 2/ 3/-/-\n", 1},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		scene::IAnimatedMesh* m = load(c.Text);
		if (!c.Triangles)
			EXPECT_FALSE(m);
		else
		{
			ASSERT_TRUE(m);
			EXPECT_EQ(test::summarize(m->getMesh(0)).Triangles, c.Triangles);
		}
	}

	// Through the scene manager a file that gives nothing is a log line and null.
	test::RecordingLogger log;
	EXPECT_FALSE(SceneManager->getMesh(QEL_TEST_DATA "/obj/does-not-exist.obj"));
	EXPECT_TRUE(log.has("does-not-exist.obj", LOG_ERROR));
}

TEST_F(ObjTest, ExtensionTest)
{
	EXPECT_TRUE(Loader->isALoadableFileExtension("a/b/model.OBJ"));
	EXPECT_TRUE(Loader->isALoadableFileExtension("model.obj"));
	EXPECT_FALSE(Loader->isALoadableFileExtension("model.mtl"));
	EXPECT_FALSE(Loader->isALoadableFileExtension("obj"));
}

TEST_F(ObjTest, FixtureFiles)
{
	// Hand-written files (make_fixtures.py): n-gons, relative indices with a face missing normals,
	// two materials with a texture and CRLF line ends, a closed textured cube.
	const SCountCase cases[] = {
		{"ngons.obj", 0, 1, 9, 5, {-3.5f, 0, 0}, {0, 2, 0}},
		{"negative.obj", 0, 1, 6, 2, {-5, 0, 0}, {0, 5, 5}},
		{"materials.obj", 0, 2, 8, 3, {-1, 0, 0}, {0, 1, 2}},
		{"cube.obj", 0, 1, 24, 12, {-1, -1, -1}, {1, 1, 1}},
	};
	for (const SCountCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		scene::IAnimatedMesh* m = SceneManager->getMesh((std::string(QEL_TEST_DATA "/obj/") + c.Name).c_str());
		ASSERT_TRUE(m);
		expectCounts(m, c);
	}
}
