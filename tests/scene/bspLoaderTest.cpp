// Quake 3 level reader: faces of every kind sorted into the level's meshes, curved surfaces,
// light maps and textures from a mounted .pk3, the build options, and hostile levels.
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "meshTestSupport.h"
#include "scene/IQ3LevelMesh.h"
#include "scene/ISceneManager.h"
#include "scene/formats/CBSPMeshFileLoader.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"
#include <algorithm>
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

std::string fileBytes(const char* path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const video::S3DVertex2TCoords* vertices(const scene::IMeshBuffer* b)
{
	return static_cast<const video::S3DVertex2TCoords*>(b->getVertices());
}

class BSPTest : public ::testing::Test
{
protected:
	BSPTest()
		: FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, core::dimension2du(8, 8))),
		  SceneManager(scene::createSceneManager(Driver, FileSystem, 0, 0)),
		  Loader(new scene::CBSPMeshFileLoader(FileSystem, SceneManager)), Level(fileBytes(QEL_TEST_DATA "/bsp/level.bsp"))
	{
	}
	~BSPTest() override
	{
		Loader->drop();
		SceneManager->drop();
		Driver->drop();
		FileSystem->drop();
	}

	scene::IQ3LevelMesh* load(const std::string& bytes, const char* name = "memory.bsp")
	{
		io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), name);
		scene::IAnimatedMesh* mesh = Loader->createMesh(file);
		file->drop();
		return static_cast<scene::IQ3LevelMesh*>(mesh);
	}

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
	scene::CBSPMeshFileLoader* Loader;
	std::string Level;
};

TEST_F(BSPTest, LevelFromAMountedArchiveWithItsTextures)
{
	ASSERT_TRUE(FileSystem->mountArchive(QEL_TEST_DATA "/bsp/level.pk3", true, false));
	scene::IAnimatedMesh* mesh = SceneManager->getMesh("maps/level.bsp");
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshType(), scene::AnimatedMeshBSP);
	scene::IQ3LevelMesh* level = static_cast<scene::IQ3LevelMesh*>(mesh);
	EXPECT_EQ(level->getFrameCount(), 1u);

	// The polygon and the 3 x 3 patch (81 vertices, 128 triangles at 8 steps) share their material;
	// the fog-volume polygon without a light map has its own.
	scene::IMesh* geometry = level->getMesh(scene::Q3MeshGeometry);
	ASSERT_EQ(geometry->getMeshBufferCount(), 2u);
	const scene::IMeshBuffer* lit = geometry->getMeshBuffer(0);
	EXPECT_EQ(lit->getVertexCount(), 4u + 81u);
	EXPECT_EQ(lit->getIndexCount(), 6u + 128u * 3u);
	const video::SMaterial& m = lit->getMaterial();
	EXPECT_EQ(m.Type, video::MaterialType::LightmapM4);
	ASSERT_NE(m.getTexture(0), nullptr);
	EXPECT_NE(std::string(m.getTexture(0)->getName().getPath().c_str()).find("textures/base/wall.png"), std::string::npos);
	ASSERT_NE(m.getTexture(1), nullptr);
	EXPECT_NE(std::string(m.getTexture(1)->getName().getPath().c_str()).find("maps/level.bsp.lightmap.0"), std::string::npos);
	EXPECT_FALSE(m.Lighting);
	EXPECT_TRUE(m.BackfaceCulling);

	const video::S3DVertex2TCoords* v = vertices(lit);
	// Polygon: y and z exchanged; colours times 4, clamped.
	EXPECT_TRUE(v[1].Pos.equals(core::vector3df(10, 0, 0)));
	EXPECT_TRUE(v[2].Pos.equals(core::vector3df(10, 0, 10)));
	EXPECT_TRUE(v[0].Normal.equals(core::vector3df(0, 1, 0)));
	EXPECT_EQ(v[0].Color, video::SColor(255, 40, 80, 255));
	EXPECT_FLOAT_EQ(v[1].TCoords.X, 1.f);
	EXPECT_FLOAT_EQ(v[1].TCoords2.X, 0.5f);
	const u16 polygon[6] = {0, 1, 2, 0, 2, 3};
	EXPECT_EQ(std::memcmp(lit->getIndices(), polygon, sizeof(polygon)), 0);
	// Patch: vertex k + 9m is step k down the control columns and step m across them; corners on
	// the control points, the middle at a quarter of the raised point's height.
	EXPECT_TRUE(v[4].Pos.equals(core::vector3df(0, 0, 0)));
	EXPECT_TRUE(v[4 + 8].Pos.equals(core::vector3df(0, 0, 20)));
	EXPECT_TRUE(v[4 + 72].Pos.equals(core::vector3df(20, 0, 0)));
	EXPECT_TRUE(v[4 + 80].Pos.equals(core::vector3df(20, 0, 20)));
	EXPECT_TRUE(v[4 + 40].Pos.equals(core::vector3df(10, 2, 10), 1e-5f));
	EXPECT_EQ(v[4 + 40].Color, video::SColor(255, 200, 200, 200));
	EXPECT_EQ(lit->getIndices()[6], 4u);
	EXPECT_EQ(lit->getIndices()[7], 4u + 9u);
	EXPECT_EQ(lit->getIndices()[8], 4u + 10u);

	EXPECT_EQ(geometry->getMeshBuffer(1)->getMaterial().Type, video::MaterialType::Solid);
	EXPECT_EQ(geometry->getMeshBuffer(1)->getVertexCount(), 4u);

	// The fog polygon is also in the fog mesh, drawn without culling or depth writes.
	scene::IMesh* fog = level->getMesh(scene::Q3MeshFog);
	ASSERT_EQ(fog->getMeshBufferCount(), 1u);
	EXPECT_EQ(fog->getMeshBuffer(0)->getVertexCount(), 4u);
	EXPECT_FALSE(fog->getMeshBuffer(0)->getMaterial().BackfaceCulling);
	EXPECT_FALSE(fog->getMeshBuffer(0)->getMaterial().ZWriteEnable);
	// The triangle mesh's texture is a shader of the archive's script: it goes to the shader mesh,
	// textured by the stage after the light map, with the shader's id.
	EXPECT_EQ(level->getMesh(scene::Q3MeshUntextured)->getMeshBufferCount(), 0u);
	scene::IMesh* shaded = level->getMesh(scene::Q3MeshShader);
	ASSERT_EQ(shaded->getMeshBufferCount(), 1u);
	EXPECT_EQ(shaded->getMeshBuffer(0)->getIndexCount(), 3u);
	const video::SMaterial& sm = shaded->getMeshBuffer(0)->getMaterial();
	ASSERT_NE(sm.getTexture(0), nullptr);
	EXPECT_NE(std::string(sm.getTexture(0)->getName().getPath().c_str()).find("textures/base/wall.png"), std::string::npos);
	const scene::quake3::IShader* shader = level->getShader("TEXTURES\\base\\missing");
	ASSERT_NE(shader, nullptr);
	EXPECT_EQ(shader->ID, 1);
	EXPECT_FLOAT_EQ(sm.Param2, 1.f);
	EXPECT_EQ(level->getShader(1u), shader);
	const u32 first = 0;
	ASSERT_NE(level->getShader(first), nullptr);
	EXPECT_EQ(std::string(level->getShader(first)->Name.c_str()), "noshader");
	EXPECT_EQ(level->getShader(2u), nullptr);
	// The wall has no shader: its script (scripts/base.shader) was read and does not define it.
	EXPECT_EQ(level->getShader("textures/base/wall", false), nullptr);
	EXPECT_EQ(level->getMesh(5), nullptr);

	// The door (model 1), and the level's box over everything.
	EXPECT_EQ(level->getModelCount(), 2u);
	EXPECT_EQ(level->getModelMesh(0), nullptr);
	EXPECT_EQ(level->getModelMesh(2), nullptr);
	ASSERT_NE(level->getModelMesh(1), nullptr);
	ASSERT_EQ(level->getModelMesh(1)->getMeshBufferCount(), 1u);
	EXPECT_FLOAT_EQ(level->getModelMesh(1)->getBoundingBox().MinEdge.Y, 40.f);
	EXPECT_FLOAT_EQ(level->getBoundingBox().MaxEdge.Y, 30.f);
	EXPECT_FLOAT_EQ(level->getBoundingBox().MaxEdge.X, 20.f);

	EXPECT_NE(std::string(level->getEntitiesText().c_str()).find("\"model\" \"*1\""), std::string::npos);
	// The entities: the world, and a door whose model is the brush model 1.
	const scene::quake3::ShaderList& entities = level->getEntities();
	ASSERT_EQ(entities.size(), 2u);
	EXPECT_EQ(std::string(entities[0].Name.c_str()), "worldspawn");
	EXPECT_EQ(std::string(entities[1].Name.c_str()), "func_door");
	EXPECT_EQ(level->getModelMesh(entities[1]), level->getModelMesh(1));
	EXPECT_EQ(level->getModelMesh(entities[0]), nullptr);
}

TEST_F(BSPTest, BuildOptions)
{
	// Without textures the faces go to the untextured mesh, in two buffers by material (light-mapped:
	// the polygon and the patch; plain: the triangle mesh and the fog polygon); the door's is removed.
	scene::IQ3LevelMesh* level = load(Level);
	ASSERT_NE(level, nullptr);
	EXPECT_EQ(level->getMesh(scene::Q3MeshGeometry)->getMeshBufferCount(), 0u);
	EXPECT_EQ(level->getMesh(scene::Q3MeshUntextured)->getMeshBufferCount(), 2u);
	EXPECT_EQ(level->getModelMesh(1)->getMeshBufferCount(), 0u);
	level->drop();

	Loader->getParameters().CleanMeshes = false;
	Loader->getParameters().MergeBuffers = false;
	Loader->getParameters().PatchTessellation = 4;
	level = load(Level);
	ASSERT_NE(level, nullptr);
	scene::IMesh* geometry = level->getMesh(scene::Q3MeshGeometry);
	ASSERT_EQ(geometry->getMeshBufferCount(), 4u);
	EXPECT_EQ(geometry->getMeshBuffer(1)->getVertexCount(), 25u);
	EXPECT_EQ(geometry->getMeshBuffer(1)->getIndexCount(), 32u * 3u);
	EXPECT_EQ(level->getModelMesh(1)->getMeshBufferCount(), 1u);
	level->drop();
}

TEST_F(BSPTest, HostileLevelsGiveNullAndALogLine)
{
	const size_t faces = static_cast<size_t>(*reinterpret_cast<const s32*>(&Level[8 + 8 * 13]));
	const size_t meshVerts = static_cast<size_t>(*reinterpret_cast<const s32*>(&Level[8 + 8 * 11]));
	const size_t models = static_cast<size_t>(*reinterpret_cast<const s32*>(&Level[8 + 8 * 7]));
	struct Case
	{
		const char* what;
		size_t at;
		s32 value;
	} cases[] = {
		{"identifier", 0, 0},
		{"version", 4, 45},
		{"lump outside", 8 + 8 * 10, 0x7fff0000},
		{"lump length negative", 12 + 8 * 13, -104},
		{"light map lump too long", 12 + 8 * 14, 0x7fffffff},
		{"face vertices outside", faces + 12, 0x7ffffff0},
		{"face vertex count negative", faces + 16, -1},
		{"face indices outside", faces + 20, 1000},
		{"index beyond the face's vertices", meshVerts + 8, 4},
		{"patch width even", faces + 104 + 96, 4},
		{"patch larger than its vertices", faces + 104 + 100, 5},
		{"patch huge", faces + 104 + 96, 0x7fffffff},
		{"model faces outside", models + 40 + 28, 10},
		{"model first face negative", models + 24, -1},
	};
	for (const Case& c : cases)
	{
		std::string bytes = Level;
		std::memcpy(&bytes[c.at], &c.value, 4);
		RecordingLogger log;
		scene::IQ3LevelMesh* level = load(bytes);
		EXPECT_EQ(level, nullptr) << c.what;
		if (level)
			level->drop();
		EXPECT_FALSE(log.Lines.empty()) << c.what;
	}
	for (size_t cut : {0u, 100u, 1000u})
	{
		scene::IQ3LevelMesh* level = load(Level.substr(0, cut));
		EXPECT_EQ(level, nullptr) << cut;
		if (level)
			level->drop();
	}
	// A texture or light-map number outside the tables leaves the face without that texture.
	std::string bytes = Level;
	const s32 texture = 99, lightmap = 7;
	std::memcpy(&bytes[faces], &texture, 4);
	std::memcpy(&bytes[faces + 28], &lightmap, 4);
	scene::IQ3LevelMesh* level = load(bytes);
	ASSERT_NE(level, nullptr);
	level->drop();
}

TEST_F(BSPTest, ShaderAndConfigurationScriptsOnTheirOwn)
{
	EXPECT_TRUE(Loader->isALoadableFileExtension("a/b.SHADER"));
	EXPECT_TRUE(Loader->isALoadableFileExtension("a.cfg"));
	EXPECT_FALSE(Loader->isALoadableFileExtension("a.shaders"));

	scene::IQ3LevelMesh* shaders = load("textures/a/one\n{\n\tcull none\n}\ntextures/a/two\n{\n}\n", "set.shader");
	ASSERT_NE(shaders, nullptr);
	ASSERT_NE(shaders->getShader(2u), nullptr);
	EXPECT_EQ(std::string(shaders->getShader(2u)->Name.c_str()), "textures/a/two");
	EXPECT_EQ(shaders->getShader("Textures/A/One")->ID, 1);
	EXPECT_EQ(shaders->getMesh(scene::Q3MeshGeometry)->getMeshBufferCount(), 0u);
	shaders->drop();

	// Each block is an entry named by its first word; what follows the last block is the
	// "configuration" entry, which then takes the file's name.
	scene::IQ3LevelMesh* config =
		load("player\n{\nmodel Sarge\n}\nteam\n{\ncolor red\n}\nview\n{\nfov 90\n", "game.cfg");
	ASSERT_NE(config, nullptr);
	const scene::quake3::ShaderList& entries = config->getEntities();
	ASSERT_EQ(entries.size(), 3u);
	EXPECT_EQ(std::string(entries[0].Name.c_str()), "player");
	EXPECT_EQ(std::string(entries[0].getGroup(1)->getContent("model").c_str()), "sarge");
	EXPECT_EQ(std::string(entries[1].Name.c_str()), "team");
	EXPECT_EQ(std::string(entries[2].Name.c_str()), "game.cfg");
	EXPECT_EQ(std::string(entries[2].getGroup(1)->getContent("fov").c_str()), "90");
	config->drop();

	// "levelparameter.cfg" is the parameter record itself; a short one replaces only its start.
	const s32 record[2] = {static_cast<s32>(video::MaterialType::Lightmap), 1};
	Loader->getParameters().PatchTessellation = 4;
	EXPECT_EQ(load(std::string(reinterpret_cast<const char*>(record), sizeof(record)), "maps/levelparameter.cfg"), nullptr);
	EXPECT_EQ(Loader->getParameters().LightmapMaterialType, static_cast<s32>(video::MaterialType::Lightmap));
	EXPECT_EQ(Loader->getParameters().VertexColorFactor, 1);
	EXPECT_EQ(Loader->getParameters().PatchTessellation, 4);
	scene::IQ3LevelMesh* level = load(Level);
	ASSERT_NE(level, nullptr);
	Loader->getParameters().CleanMeshes = 0;
	level->drop();
	level = load(Level);
	ASSERT_NE(level, nullptr);
	const scene::IMeshBuffer* lit = level->getMesh(scene::Q3MeshGeometry)->getMeshBuffer(0);
	EXPECT_EQ(lit->getMaterial().Type, video::MaterialType::Lightmap);
	EXPECT_EQ(vertices(lit)[0].Color, video::SColor(255, 10, 20, 100));
	EXPECT_EQ(lit->getVertexCount(), 4u + 25u);
	level->drop();

	// A whole record of garbage keeps the level reader safe.
	std::string garbage(sizeof(scene::SQ3LevelParameters), '\xff');
	EXPECT_EQ(load(garbage, "levelparameter.cfg"), nullptr);
	level = load(Level);
	if (level)
		level->drop();
}

TEST_F(BSPTest, EveryScriptReadFirstWhenAsked)
{
	ASSERT_TRUE(FileSystem->mountArchive(QEL_TEST_DATA "/bsp/level.pk3", true, false));
	const io::path directory = FileSystem->getCurrentDirectory();
	auto names = [&](bool all, bool sky) {
		Loader->getParameters().LoadAllShaders = all;
		Loader->getParameters().LoadSkyShader = sky;
		scene::IQ3LevelMesh* mesh = load("textures/extra/one\n{\n}\n", "extra.shader");
		std::string list;
		for (u32 i = 0; mesh && mesh->getShader(i); ++i)
			list += std::string(mesh->getShader(i)->Name.c_str()) + ";";
		if (mesh)
			mesh->drop();
		return list;
	};
	EXPECT_EQ(names(false, true), "noshader;textures/extra/one;");
	EXPECT_EQ(names(true, false), "noshader;textures/base/missing;textures/extra/one;");
	const std::string all = names(true, true);
	EXPECT_NE(all.find("textures/skies/blue;"), std::string::npos) << all;
	EXPECT_NE(all.find("textures/base/missing;"), std::string::npos) << all;
	// The file system is left as it was found.
	EXPECT_EQ(FileSystem->getCurrentDirectory(), directory);
	EXPECT_EQ(FileSystem->setListingMode(io::LISTING_NATIVE), io::LISTING_NATIVE);
}

TEST_F(BSPTest, SwappedHeaderAndVerbosity)
{
	// The same level with every 32-bit number big-endian: names, colour bytes, the entity text and
	// the light maps stay as stored.
	std::string swapped = Level;
	auto swap = [&](size_t at) { std::reverse(swapped.begin() + static_cast<long>(at), swapped.begin() + static_cast<long>(at + 4)); };
	auto lump = [&](int i, s32& offset, s32& length) {
		std::memcpy(&offset, &Level[8 + 8 * static_cast<size_t>(i)], 4);
		std::memcpy(&length, &Level[12 + 8 * static_cast<size_t>(i)], 4);
	};
	struct Record
	{
		int lump;
		size_t size, first, last; // the numbers of each record lie in [first, last)
	} records[] = {{1, 72, 64, 72}, {7, 40, 0, 40}, {10, 44, 0, 40}, {11, 4, 0, 4}, {12, 72, 64, 72}, {13, 104, 0, 104}};
	for (const Record& r : records)
	{
		s32 offset, length;
		lump(r.lump, offset, length);
		for (size_t at = static_cast<size_t>(offset); at + r.size <= static_cast<size_t>(offset + length); at += r.size)
			for (size_t k = r.first; k < r.last; k += 4)
				swap(at + k);
	}
	for (size_t at = 4; at < 8 + 8 * 17; at += 4)
		swap(at);
	EXPECT_EQ(load(swapped), nullptr);

	Loader->getParameters().SwapHeader = 1;
	Loader->getParameters().Verbosity = 2;
	RecordingLogger log;
	scene::IQ3LevelMesh* level = load(swapped);
	ASSERT_NE(level, nullptr);
	EXPECT_EQ(level->getMesh(scene::Q3MeshUntextured)->getMeshBufferCount(), 2u);
	EXPECT_EQ(level->getMesh(scene::Q3MeshUntextured)->getMeshBuffer(0)->getVertexCount(), 4u + 81u);
	EXPECT_EQ(level->getEntities().size(), 2u);
	EXPECT_FLOAT_EQ(level->getBoundingBox().MaxEdge.Y, 30.f);
	level->drop();
	for (const char* step : {"quake3::loadTextures start create 2 textures and 1 lightmaps", "quake3::loadTextures needed ",
			 "quake3::constructMesh needed ", "quake3::cleanMeshes needed ", "quake3::calcBoundingBoxes needed ",
			 "quake3::createCurvedSurface_bezier needed "})
		EXPECT_TRUE(log.has(step, LOG_INFORMATION)) << step;
}

} // namespace
} // namespace test
} // namespace qel
