// The native XML mesh format: writing and reading back every vertex kind with materials, the
// written text, a hand-written file, and malformed documents.
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "meshTestSupport.h"
#include "scene/CDynamicMeshBuffer.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMeshWriter.h"
#include "scene/ISceneManager.h"
#include "scene/formats/CQelMeshFileLoader.h"
#include "video/IVideoDriver.h"
#include <string>
#include <vector>

namespace qel
{
namespace test
{
namespace
{

// Checks the native XML mesh format in both directions. The fixture builds a file system, a null
// driver, a scene manager and a loader, where later objects need earlier ones, and releases them
// in reverse. Tests build a mesh, turn it into bytes with write(), and check either the text,
// narrowed to one byte a character, or the mesh that read() makes of it. Other tests hand read()
// text of their own, often damaged. A mesh from read() carries a reference that the test has to
// drop.
class NativeMeshTest : public ::testing::Test
{
protected:
	NativeMeshTest()
		: FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, core::dimension2du(8, 8))),
		  SceneManager(scene::createSceneManager(Driver, FileSystem, 0, 0)),
		  Loader(new scene::CQelMeshFileLoader(SceneManager, FileSystem))
	{
	}
	~NativeMeshTest() override
	{
		Loader->drop();
		SceneManager->drop();
		Driver->drop();
		FileSystem->drop();
	}

	//! The mesh written by the native writer, as the file's bytes.
	std::string write(scene::IMesh* mesh)
	{
		scene::IMeshWriter* writer = SceneManager->createMeshWriter(scene::makeMeshWriterType('q', 'e', 'l', 'm'));
		EXPECT_NE(writer, nullptr);
		// EXPECT records a failure but runs on, and ASSERT cannot be used in a function that
		// returns a value, so null needs its own way out.
		if (!writer)
			return std::string();
		std::vector<char> memory(1 << 20);
		io::IWriteFile* file = FileSystem->openMemoryWriteFile(memory.data(), static_cast<long>(memory.size()), "out.qelmesh");
		EXPECT_TRUE(writer->writeMesh(file, mesh));
		// The position after writing is the length of the text. It has to be passed because UTF-16
		// text is full of zero bytes: built from the pointer alone, the string would end right
		// after the first '<'.
		const std::string bytes(memory.data(), static_cast<size_t>(file->getPos()));
		file->drop();
		writer->drop();
		return bytes;
	}

	//! Reads a document through the loader (one reference for the caller, or null).
	scene::IAnimatedMesh* read(const std::string& bytes)
	{
		io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "in.qelmesh");
		scene::IAnimatedMesh* mesh = Loader->createMesh(file);
		file->drop();
		return mesh;
	}

	// Declaration order matters: C++ initialises members in this order, whatever the constructor's
	// list says. Moving Loader above SceneManager, for instance, would hand it an uninitialised
	// pointer.
	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
	scene::CQelMeshFileLoader* Loader;
};

//! ASCII text of a UTF-16 LE file (the writer's form), without the byte-order mark.
std::string narrowUtf16(const std::string& bytes)
{
	std::string out;
	// Starts behind the two-byte mark and keeps the low byte of each pair: FF FE 3C 00 6D 00 gives
	// "<m". Testing i + 1 leaves out a lone last byte and makes empty input give empty text.
	for (size_t i = 2; i + 1 < bytes.size(); i += 2)
		out += bytes[i];
	return out;
}

// The cast is unchecked and the step between vertices is sizeof(T), so T has to match the buffer's
// getVertexType() and i has to be below its vertex count. Callers assert both first.
template <class T>
const T& vertexAt(const scene::IMeshBuffer* b, u32 i)
{
	return static_cast<const T*>(b->getVertices())[i];
}

//! A mesh document of one buffer holding the given vertices and indices elements.
std::string document(const std::string& bufferContent)
{
	return "<?xml version=\"1.0\"?><mesh><buffer>" + bufferContent + "</buffer></mesh>";
}

} // namespace

TEST_F(NativeMeshTest, EveryVertexKindAndMaterialSurvivesAWriteAndRead)
{
	scene::SMesh* mesh = new scene::SMesh;
	scene::SMeshBuffer* standard = new scene::SMeshBuffer;
	// The numbers are binary fractions with few decimals, such as 0.125 and 12.5. They pass
	// through text with six decimals unchanged, which is what lets the comparisons below ask for
	// exact equality.
	standard->Vertices.pushBack(video::S3DVertex(1, 2, 3, 0, 1, 0, video::SColor(255, 255, 0, 0), 0.5f, 0.25f));
	standard->Vertices.pushBack(video::S3DVertex(-1.5f, 0, 7, 1, 0, 0, video::SColor(1, 2, 3, 4), 1, 0));
	standard->Vertices.pushBack(video::S3DVertex(0, -8, 0.125f, 0, 0, -1, video::SColor(0x80FFFFFF), 0, 1));
	for (u16 i : {0, 1, 2, 2, 1, 0})
		standard->Indices.pushBack(i);
	standard->Material.Lighting = false;
	standard->Material.Shininess = 12.5f;
	standard->Material.Type = video::MaterialType::TransparentAddColor;

	scene::SMeshBufferLightMap* lightMap = new scene::SMeshBufferLightMap;
	// i is promoted to int before the minus, so -i is a true negative and no wrapped u16. For i =
	// 2 the vertex is at (2, 4, -2) with texture coordinates (0.5, 1) and (0.75, 1).
	for (u16 i = 0; i < 3; ++i)
		lightMap->Vertices.pushBack(video::S3DVertex2TCoords(i, i * 2.f, -i, 0, 0, 1, video::SColor(0xFF00FF00), 0.25f * i, 1,
			0.75f, 0.5f * i));
	for (u16 i : {0, 1, 2})
		lightMap->Indices.pushBack(i);
	lightMap->Material.Wireframe = true;

	scene::SMeshBufferTangents* tangents = new scene::SMeshBufferTangents;
	for (u16 i = 0; i < 3; ++i)
		tangents->Vertices.pushBack(video::S3DVertexTangents(core::vector3df(i, 1, 2), core::vector3df(0, 1, 0),
			video::SColor(0xFF0000FF), core::vector2df(i, 0.5f), core::vector3df(1, 0, 0), core::vector3df(0, 0, i)));
	for (u16 i : {2, 1, 0})
		tangents->Indices.pushBack(i);
	tangents->Material.Diffuse = video::SColor(255, 10, 20, 30);

	// 32-bit indices are written as such (they read back as 16-bit: three vertices need no more).
	scene::CDynamicMeshBuffer* wide = new scene::CDynamicMeshBuffer(video::EVT_STANDARD, video::IndexType32);
	for (u16 i = 0; i < 3; ++i)
		wide->getVertexBuffer().push_back(video::S3DVertex(i, 0, 1, 0, 0, 1, video::SColor(0xFFFFFFFF), 0, 0));
	for (u32 i : {1, 2, 0})
		wide->getIndexBuffer().push_back(i);

	scene::IMeshBuffer* buffers[] = {standard, lightMap, tangents, wide};
	for (scene::IMeshBuffer* b : buffers)
	{
		// The boxes are compared with those of the mesh read back, so they have to be current: the
		// buffers' first, then the mesh's once the buffers are in it. The first buffer spans
		// (-1.5, -8, 0.125) to (1, 2, 7).
		b->recalculateBoundingBox();
		mesh->addMeshBuffer(b);
		// Gives up the test's own reference. The mesh keeps the buffers alive, and the pointers
		// stay in use below until mesh->drop().
		b->drop();
	}
	mesh->recalculateBoundingBox();

	RecordingLogger logger;
	const std::string bytes = write(mesh);
	EXPECT_TRUE(logger.has("Writing mesh: out.qelmesh", LOG_INFORMATION));
	scene::IAnimatedMesh* back = read(bytes);
	ASSERT_NE(back, nullptr);
	ASSERT_EQ(back->getMeshBufferCount(), 4u);
	for (u32 i = 0; i < 4; ++i)
	{
		const scene::IMeshBuffer* in = buffers[i];
		const scene::IMeshBuffer* out = back->getMeshBuffer(i);
		// Kind and counts are asserted, not just expected, because the index loop and the casts in
		// vertexAt would read wrong memory if they differed.
		ASSERT_EQ(out->getVertexType(), in->getVertexType()) << i;
		ASSERT_EQ(out->getVertexCount(), in->getVertexCount()) << i;
		ASSERT_EQ(out->getIndexCount(), in->getIndexCount()) << i;
		EXPECT_EQ(out->getIndexType(), video::IndexType16) << i;
		for (u32 k = 0; k < in->getIndexCount(); ++k)
			EXPECT_EQ(indexAt(out, k), indexAt(in, k)) << i;
		EXPECT_TRUE(out->getMaterial() == in->getMaterial()) << i;
		EXPECT_EQ(out->getBoundingBox(), in->getBoundingBox()) << i;
	}
	for (u32 k = 0; k < 3; ++k)
	{
		EXPECT_EQ(vertexAt<video::S3DVertex>(back->getMeshBuffer(0), k), standard->Vertices[k]) << k;
		EXPECT_EQ(vertexAt<video::S3DVertex2TCoords>(back->getMeshBuffer(1), k), lightMap->Vertices[k]) << k;
		EXPECT_EQ(vertexAt<video::S3DVertexTangents>(back->getMeshBuffer(2), k), tangents->Vertices[k]) << k;
	}
	EXPECT_EQ(back->getBoundingBox(), mesh->getBoundingBox());
	back->drop();
	mesh->drop();
}

TEST_F(NativeMeshTest, WrittenTextHasOneVertexPerLineAndTwentyFiveIndicesPerLine)
{
	scene::SMeshBuffer* b = new scene::SMeshBuffer;
	b->Vertices.pushBack(video::S3DVertex(1, 2, 3, 0, 1, 0, video::SColor(255, 255, 0, 0), 0.5f, 0.25f));
	// 26 indices are one more than a line holds, which forces a second line. They point past the
	// single vertex, but this mesh is not read back.
	for (u16 i = 0; i < 26; ++i)
		b->Indices.pushBack(i);
	b->recalculateBoundingBox();
	scene::SMesh* mesh = meshWith(b);
	const std::string text = narrowUtf16(write(mesh));
	mesh->drop();

	EXPECT_NE(text.find("<mesh xmlns=\"urn:qelvanta:mesh\" version=\"1.0\">"), std::string::npos) << text;
	EXPECT_NE(text.find("<!-- This file contains a static mesh in the Qelvanta Engine format with 1 materials.-->"),
		std::string::npos)
		<< text;
	EXPECT_NE(text.find("<boundingBox minEdge=\"1.000000 2.000000 3.000000\" maxEdge=\"1.000000 2.000000 3.000000\" />"),
		std::string::npos)
		<< text;
	// A line holds position, normal, colour and texture coordinates. The colour is hexadecimal
	// with alpha first, so SColor(255, 255, 0, 0) becomes ffff0000.
	EXPECT_NE(text.find("<vertices type=\"standard\" vertexCount=\"1\">\r\n"
						"1.000000 2.000000 3.000000 0.000000 1.000000 0.000000 ffff0000 0.500000 0.250000\r\n"
						"</vertices>"),
		std::string::npos)
		<< text;
	// The line break takes the place of the space after the 25th index, 24, while the last index
	// keeps its space.
	EXPECT_NE(text.find("<indices indexCount=\"26\">\r\n0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 "
						"24\r\n25 \r\n</indices>"),
		std::string::npos)
		<< text;
	EXPECT_NE(text.find("<material>"), std::string::npos) << text;

	// Null arguments give false.
	scene::IMeshWriter* writer = SceneManager->createMeshWriter(scene::makeMeshWriterType('q', 'e', 'l', 'm'));
	ASSERT_NE(writer, nullptr);
	EXPECT_EQ(writer->getType(), scene::makeMeshWriterType('q', 'e', 'l', 'm'));
	EXPECT_FALSE(writer->writeMesh(0, mesh));
	writer->drop();
	EXPECT_EQ(SceneManager->createMeshWriter(scene::makeMeshWriterType('n', 'o', 'n', 'e')), nullptr);
}

TEST_F(NativeMeshTest, ReadsAHandWrittenFile)
{
	// Goes through the scene manager, which picks the loader itself. Unlike a mesh from read(),
	// this one is not the test's to drop.
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(QEL_TEST_DATA "/nativeMesh/handmade.qelmesh");
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u) << "the buffer of an unknown vertex kind is left out";

	const scene::IMeshBuffer* first = mesh->getMeshBuffer(0);
	ASSERT_EQ(first->getVertexType(), video::EVT_2TCOORDS);
	ASSERT_EQ(first->getVertexCount(), 3u) << "the vertices inside an unknown element are skipped";
	EXPECT_EQ(vertexAt<video::S3DVertex2TCoords>(first, 2),
		video::S3DVertex2TCoords(0, 2, -1, 0, 1, 0, video::SColor(0xFFFF0000), 0, 1, 0.5f, 1));
	EXPECT_EQ(first->getMaterial().Type, video::MaterialType::TransparentAddColor);
	EXPECT_FALSE(first->getMaterial().Lighting);
	EXPECT_EQ(first->getMaterial().Shininess, 5.5f);
	EXPECT_EQ(first->getBoundingBox(), core::aabbox3df(0, 0, -1, 1, 2, 0)) << "stored boxes are recomputed";

	const scene::IMeshBuffer* second = mesh->getMeshBuffer(1);
	EXPECT_EQ(second->getIndexCount(), 6u);
	EXPECT_TRUE(second->getMaterial() == video::SMaterial()) << "a material after the vertices does not reach them";
	EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, -1, 6, 6, 5));
}

TEST_F(NativeMeshTest, IndexWidthFollowsTheDeclaredVertexCount)
{
	// 65,535 vertices fit 16-bit indices; one more needs 32 bits.
	const std::string vertices = "0 0 0 0 0 0 ffffffff 0 0\n1 0 0 0 0 0 ffffffff 0 0\n0 1 0 0 0 0 ffffffff 0 0</vertices>"
								 "<indices indexCount=\"3\">0 1 2</indices>";
	// The text holds three vertices each time, so the declared number alone decides the width,
	// while getVertexCount() reports what was really read.
	for (u32 count : {65535u, 65536u, 70000u})
	{
		scene::IAnimatedMesh* mesh =
			read(document("<vertices type=\"standard\" vertexCount=\"" + std::to_string(count) + "\">" + vertices));
		ASSERT_NE(mesh, nullptr);
		const scene::IMeshBuffer* b = mesh->getMeshBuffer(0);
		EXPECT_EQ(b->getIndexType(), count > 65535 ? video::IndexType32 : video::IndexType16) << count;
		EXPECT_EQ(b->getVertexCount(), 3u) << count;
		ASSERT_EQ(b->getIndexCount(), 3u) << count;
		EXPECT_EQ(indexAt(b, 2), 2u) << count;
		mesh->drop();
	}
}

TEST_F(NativeMeshTest, MalformedDocumentsLoadWhatIsValid)
{
	const std::string v3 = "0 0 0 0 0 0 ffffffff 0 0 1 0 0 0 0 0 ffffffff 0 0 0 1 0 0 0 0 ffffffff 0 0";
	struct Case
	{
		const char* What;
		std::string Text;
		s32 Buffers; // -1: no mesh at all
		u32 Vertices;
		u32 Indices;
		bool Warns;
	};
	// In "indices beyond the vertices" the triangle 0 1 3 names a fourth vertex and goes as a
	// whole, leaving 6 indices. Cut to 16 bits, 65538 would become the valid index 2, so it has to
	// be judged at full width. Four declared indices give one triangle and a leftover that warns.
	// A tangents vertex takes 15 numbers; with 10 the vertex is dropped but its buffer still
	// counts.
	const Case cases[] = {
		{"no mesh element", "<?xml version=\"1.0\"?><other><mesh2/></other>", -1, 0, 0, false},
		{"not XML", std::string("\x01\x02 binary", 9), -1, 0, 0, false},
		{"empty mesh", "<mesh/>", 0, 0, 0, false},
		{"fewer vertices than declared",
			document("<vertices type=\"standard\" vertexCount=\"9\">" + v3 + "</vertices><indices indexCount=\"3\">0 1 2</indices>"),
			1, 3, 3, false},
		{"a malformed number ends the vertices",
			document("<vertices type=\"standard\" vertexCount=\"3\">0 0 0 0 0 0 ff 0 0 1 0 x 0 0 0 ff 0 0</vertices>"), 1, 1, 0,
			false},
		{"a cut vertex is left out", document("<vertices type=\"tangents\" vertexCount=\"2\">1 2 3 4 5 6 ff 7 8 9</vertices>"),
			1, 0, 0, false},
		{"indices beyond the vertices",
			document("<vertices type=\"standard\" vertexCount=\"3\">" + v3 +
					 "</vertices><indices indexCount=\"9\">0 1 2 0 1 3 2 1 0</indices>"),
			1, 3, 6, true},
		{"indices no u32 holds",
			document("<vertices type=\"standard\" vertexCount=\"3\">" + v3 +
					 "</vertices><indices indexCount=\"9\">-1 0 1 1e30 0 1 65538 0 1</indices>"),
			1, 3, 0, true},
		{"an index count that ends mid-triangle",
			document("<vertices type=\"standard\" vertexCount=\"3\">" + v3 +
					 "</vertices><indices indexCount=\"4\">0 1 2 0 1 2</indices>"),
			1, 3, 3, true},
		{"a huge declared count with little text",
			document("<vertices type=\"standard\" vertexCount=\"2147483647\">" + v3 + "</vertices>"), 1, 3, 0, false},
		{"no vertex type", document("<vertices vertexCount=\"3\">" + v3 + "</vertices>"), 0, 0, 0, false},
		{"indices without vertices", document("<indices indexCount=\"3\">0 1 2</indices>"), 0, 0, 0, false},
		{"an empty material", document("<material/><vertices type=\"standard\" vertexCount=\"3\">" + v3 + "</vertices>"), 1, 3,
			0, false},
		{"a document that ends inside the buffer",
			"<mesh><buffer><vertices type=\"standard\" vertexCount=\"3\">" + v3 + "</vertices>", 1, 3, 0, false},
	};
	for (const Case& c : cases)
	{
		// A fresh logger for each case keeps a warning from one document out of the next one's
		// check.
		RecordingLogger logger;
		scene::IAnimatedMesh* mesh = read(c.Text);
		// Has to come before the cast to u32 below, which would turn -1 into 4294967295.
		if (c.Buffers < 0)
		{
			EXPECT_EQ(mesh, nullptr) << c.What;
			if (mesh)
				mesh->drop();
			continue;
		}
		ASSERT_NE(mesh, nullptr) << c.What;
		EXPECT_EQ(mesh->getMeshBufferCount(), static_cast<u32>(c.Buffers)) << c.What;
		if (c.Buffers > 0)
		{
			EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), c.Vertices) << c.What;
			EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), c.Indices) << c.What;
		}
		EXPECT_EQ(logger.has("indices that form no triangle", LOG_WARNING), c.Warns) << c.What;
		mesh->drop();
	}
	EXPECT_TRUE(Loader->isALoadableFileExtension("a/b.XML"));
	EXPECT_TRUE(Loader->isALoadableFileExtension("a/b.qelmesh"));
	EXPECT_FALSE(Loader->isALoadableFileExtension("a/b.obj"));
}

} // end namespace test
} // end namespace qel
