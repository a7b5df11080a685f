// Collada reader and writer: a textured triangle, a Z-up hierarchy of polylist and polygons
// instanced twice, a skinned and animated limb posed by hand, a file written by another tool,
// corrupt documents, and the writer's round trip through this reader and two independent ones.
#include "io/IAttributes.h"
#include "scene/ISceneNode.h"
#include "scene/ISkinnedMesh.h"
#include "scene/formats/CColladaMeshFileLoader.h"
#include "skinnedTestSupport.h"
#include "stlPlyTestSupport.h"
#include "support/tempFolder.h"
#include "video/ITexture.h"
#include <cstdio>
#include <fstream>

using namespace qel;

namespace
{

// Feeds Collada documents, from fixture files or from strings in the tests, through one loader and
// checks the meshes that come back. Both load methods end in the base fixture's load, which also
// leaves the result in Mesh, where buffer() looks it up, so a second load changes what buffer()
// refers to. The tests do not drop what load returns; one that needs a mesh past the next load has
// to grab it. Expected positions are in engine space: y up, with z mirrored or exchanged according
// to the document's axes.
class ColladaLoaderTest : public test::MeshFormatTest
{
protected:
	// The loader is built from the base fixture's scene manager and file system, so the base
	// set-up goes first and TearDown runs in the opposite order.
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Loader = new scene::CColladaMeshFileLoader(SceneManager, FileSystem);
	}

	void TearDown() override
	{
		Loader->drop();
		MeshFormatTest::TearDown();
	}

	scene::ISkinnedMesh* load(const std::string& bytes)
	{
		// The text comes from memory, but its name places it in the collada data folder: a
		// relative image name such as red.png is then found as collada/red.png.
		const std::string path = std::string(QEL_TEST_DATA) + "/collada/memory.dae";
		// The cast is unchecked. A null result stays null, which the tests for failed loads depend
		// on.
		return static_cast<scene::ISkinnedMesh*>(MeshFormatTest::load(Loader, bytes, path.c_str()));
	}

	scene::ISkinnedMesh* loadFixture(const char* name) { return load(fixture((std::string("collada/") + name).c_str())); }

	//! The buffer vertex whose bind position is p; fails the test when there is none.
	static u32 vertexAt(const scene::IMeshBuffer* b, const core::vector3df& p)
	{
		// The first match wins when several vertices share a position. Positions are read from the
		// buffer as it stands, so look up bind positions before the mesh is skinned.
		for (u32 i = 0; i < b->getVertexCount(); ++i)
			if (b->getPosition(i).equals(p, 1e-4f))
				return i;
		// This records a failure without ending the test, so callers may ignore the result and use
		// the call purely as a check that the vertex exists.
		ADD_FAILURE() << "no vertex at " << p.X << " " << p.Y << " " << p.Z;
		return 0;
	}

	scene::CColladaMeshFileLoader* Loader = 0;
};

TEST_F(ColladaLoaderTest, TexturedTriangle)
{
	scene::ISkinnedMesh* mesh = loadFixture("triangle.dae");
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshType(), scene::AnimatedMeshSkinned);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* b = buffer(0);
	ASSERT_EQ(b->getVertexCount(), 3u);
	ASSERT_EQ(b->getIndexCount(), 3u);
	// Corners are reversed with z, so the face still looks towards its (mirrored) normal.
	const core::vector3df a = b->getPosition(test::indexAt(b, 0)), c = b->getPosition(test::indexAt(b, 1)),
						  d = b->getPosition(test::indexAt(b, 2));
	// The winding lies in the index order, so the corners are fetched through the indices. With
	// edges +Y and then +X from the first corner, the cross product is (0, 0, -1); the unreversed
	// order would give (0, 0, 1).
	const core::vector3df faceNormal = (c - a).crossProduct(d - a).normalize();
	test::expectNear(faceNormal, core::vector3df(0, 0, -1));
	const u32 right = vertexAt(b, core::vector3df(1, 0, 0));
	test::expectNear(b->getNormal(right), core::vector3df(0, 0, -1));
	EXPECT_NEAR(b->getTCoords(right).X, 1.f, 1e-6f);
	EXPECT_NEAR(b->getTCoords(right).Y, 1.f, 1e-6f); // v turned downwards
	EXPECT_NEAR(b->getTCoords(vertexAt(b, core::vector3df(0, 1, 0))).Y, 0.f, 1e-6f);
	const video::SMaterial& m = b->getMaterial();
	ASSERT_TRUE(m.getTexture(0));
	EXPECT_NE(std::string(m.getTexture(0)->getName().getPath().c_str()).find("collada/red.png"), std::string::npos);
	EXPECT_EQ(m.Specular, video::SColor(255, 128, 128, 128));
	EXPECT_FLOAT_EQ(m.Shininess, 20.f);
}

TEST_F(ColladaLoaderTest, ZUpHierarchyOfPolylistAndPolygons)
{
	scene::ISkinnedMesh* mesh = loadFixture("hierarchy.dae");
	ASSERT_TRUE(mesh);
	// Two instances of a geometry with two primitives (assimp counts 2 meshes, 5 faces per instance).
	ASSERT_EQ(mesh->getMeshBufferCount(), 4u);
	// Buffers come instance by instance: 0 and 1 for the parent, 2 and 3 for the child. A fan over
	// n corners has n - 2 triangles, so 4 corners give 6 indices and 5 give 9.
	const u32 vertices[] = {4, 5, 4, 5};
	const u32 indices[] = {6, 9, 6, 9};
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(buffer(i)->getVertexCount(), vertices[i]) << i;
		EXPECT_EQ(buffer(i)->getIndexCount(), indices[i]) << i;
		EXPECT_EQ(buffer(i)->getMaterial().Diffuse, video::SColor(255, 0, 128, 255)) << i;
	}
	// Nodes become joints even though nothing here is skinned, and the file's nesting is kept as
	// joint children.
	ASSERT_EQ(mesh->getJointCount(), 2u);
	EXPECT_STREQ(mesh->getJointName(0), "parent");
	EXPECT_STREQ(mesh->getJointName(1), "child");
	ASSERT_EQ(mesh->getAllJoints()[0]->Children.size(), 1u);
	// File point (1,0,0): the parent turns it to (0,1,0) and moves it to (10,1,0), which is
	// (10,0,1) with z up made y up. The child first scales it by 2 and lifts it by 5.
	vertexAt(buffer(0), core::vector3df(10, 0, 1));
	// Traced for the child: (1,0,0) scaled is (2,0,0), lifted along the file's z (2,0,5), turned
	// by the parent (0,2,5), moved (10,2,5), and with y and z exchanged (10,5,2).
	vertexAt(buffer(2), core::vector3df(10, 5, 2));
	// The pentagon's fan keeps every corner.
	vertexAt(buffer(1), core::vector3df(8, 0, 3.5f));
}

TEST_F(ColladaLoaderTest, SkinnedLimbPosedByItsAnimation)
{
	scene::ISkinnedMesh* mesh = loadFixture("limb.dae");
	ASSERT_TRUE(mesh);
	ASSERT_EQ(mesh->getJointCount(), 3u); // root, tip and the node holding the skin
	const s32 root = mesh->getJointNumber("root"), tip = mesh->getJointNumber("tip");
	ASSERT_GE(root, 0);
	ASSERT_GE(tip, 0);
	// A vertex influenced by both joints, like the middle one below, has an entry in each list, so
	// the two counts do not add up to the number of vertices.
	EXPECT_EQ(mesh->getAllJoints()[root]->Weights.size(), 4u);
	EXPECT_EQ(mesh->getAllJoints()[tip]->Weights.size(), 4u);
	// The tip turns 90 degrees in the first second; the root rises 3 units over two.
	ASSERT_GE(mesh->getAllJoints()[tip]->RotationKeys.size(), 2u);
	// Key times in seconds become frames at 25 per second: 1 s is frame 25 and 2 s is frame 50.
	EXPECT_FLOAT_EQ(mesh->getAllJoints()[tip]->RotationKeys[1].frame, 25.f);
	ASSERT_EQ(mesh->getAllJoints()[root]->PositionKeys.size(), 2u);
	EXPECT_FLOAT_EQ(mesh->getAllJoints()[root]->PositionKeys[1].frame, 50.f);

	const scene::IMeshBuffer* b = buffer(0);
	// The three indices are taken while the buffer still holds the bind pose; after skinMesh these
	// positions would no longer be found.
	const u32 base = vertexAt(b, core::vector3df(0, 0, 0));
	const u32 middle = vertexAt(b, core::vector3df(1, 1, 0));
	const u32 top = vertexAt(b, core::vector3df(0, 2, 0));
	// Two steps in this order: animateMesh poses the joints at frame 25, then skinMesh moves the
	// buffer's vertices to match them.
	mesh->animateMesh(25, 1);
	mesh->skinMesh();
	// At 1 s the root has risen 1.5. The top, one above the tip, swings to one beside it; the
	// middle vertex is half root (1, 2.5) and half tip (0, 3.5).
	test::expectNear(b->getPosition(base), core::vector3df(0, 1.5f, 0));
	// The tip, bound at (0,1,0), is now at (0,2.5,0). Its quarter turn takes the offset (0,1,0) to
	// (-1,0,0), which gives (-1,2.5,0).
	test::expectNear(b->getPosition(top), core::vector3df(-1, 2.5f, 0));
	// The root alone would put the vertex at (1,2.5,0). The tip turns its offset (1,0,0) into
	// (0,1,0), giving (0,3.5,0), and equal weights average the two.
	test::expectNear(b->getPosition(middle), core::vector3df(0.5f, 3.f, 0));
}

TEST_F(ColladaLoaderTest, FileExportedByAnotherTool)
{
	scene::ISkinnedMesh* mesh = loadFixture("exported.dae");
	ASSERT_TRUE(mesh);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	// Six indices on four vertices: the two triangles share two corners instead of repeating them.
	EXPECT_EQ(buffer(0)->getVertexCount(), 4u);
	EXPECT_EQ(buffer(0)->getIndexCount(), 6u);
	ASSERT_TRUE(buffer(0)->getMaterial().getTexture(0));
	vertexAt(buffer(0), core::vector3df(2, 2, 0));
}

TEST_F(ColladaLoaderTest, Version15TextureThroughInstanceImage)
{
	// 1.5 names the image from the sampler and wraps the file name in <ref>.
	const std::string text = "<COLLADA version=\"1.5.0\"><library_images><image id=\"i\"><init_from><ref>red.png</ref>"
		"</init_from></image></library_images><library_effects><effect id=\"e\"><profile_COMMON><newparam sid=\"s\">"
		"<sampler2D><instance_image url=\"#i\"/></sampler2D></newparam><technique sid=\"t\"><blinn><diffuse>"
		"<texture texture=\"s\" texcoord=\"uv\"/></diffuse></blinn></technique></profile_COMMON></effect>"
		"</library_effects><library_materials><material id=\"m\"><instance_effect url=\"#e\"/></material>"
		"</library_materials><library_geometries><geometry id=\"g\"><mesh><source id=\"p\"><float_array id=\"a\" "
		"count=\"9\">0 0 0 1 0 0 0 1 0</float_array><technique_common><accessor source=\"#a\" count=\"3\" "
		"stride=\"3\"/></technique_common></source><vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/>"
		"</vertices><triangles material=\"m\" count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
		"<p>0 1 2</p></triangles></mesh></geometry></library_geometries><library_visual_scenes><visual_scene id=\"s\">"
		"<node><instance_geometry url=\"#g\"/></node></visual_scene></library_visual_scenes></COLLADA>";
	// The texture is reached by following s to the sampler, #i to the image and then the file
	// name. The instance binds no material, so the triangles' symbol "m" has to serve as the
	// material id itself.
	ASSERT_TRUE(load(text));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);
	const video::ITexture* t = buffer(0)->getMaterial().getTexture(0);
	ASSERT_TRUE(t);
	EXPECT_NE(std::string(t->getName().getPath().c_str()).find("collada/red.png"), std::string::npos);
}

TEST_F(ColladaLoaderTest, CorruptDocumentsFailOrLoadWhatIsSound)
{
	// The head leaves the mesh element open so that each case can add its own primitive to three
	// sound points. There is no visual scene, so the geometry has to load without being instanced.
	const std::string head = "<COLLADA><library_geometries><geometry id=\"g\"><mesh>"
		"<source id=\"p\"><float_array id=\"a\" count=\"9\">0 0 0 1 0 0 0 1 0</float_array><technique_common>"
		"<accessor source=\"#a\" count=\"3\" stride=\"3\"/></technique_common></source>"
		"<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>";
	const std::string tail = "</mesh></geometry></library_geometries></COLLADA>";
	std::string deep;
	for (int i = 0; i < 300; ++i)
		deep += "<a>";
	// Damage has three outcomes. A document that is broken as a whole gives null, an unreadable
	// primitive gives a mesh without its buffer, and a bad index drops its triangle but keeps the
	// buffer, empty. A count of 99 backed by one usable polygon still yields that polygon.
	struct Case
	{
		const char* what;
		std::string text;
		int buffers; // -1: the load fails
		// Compared only when a buffer is expected.
		u32 indices;
	} cases[] = {
		{"empty", "", -1, 0},
		{"not XML", "\x01\x02garbage", -1, 0},
		{"another root", "<mesh/>", -1, 0},
		{"nested too deeply", "<COLLADA>" + deep, -1, 0},
		{"unclosed", head, -1, 0},
		{"sound", head + "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p></triangles>" + tail, 1, 3},
		{"index past the source", head + "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 9</p></triangles>" + tail, 1, 0},
		{"count larger than the data", head + "<polylist count=\"99\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><vcount>3 4000000000</vcount><p>0 1 2</p></polylist>" + tail, 1, 3},
		{"offset out of range", head + "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"-4\"/><p>0 1 2</p></triangles>" + tail, 0, 0},
		{"letters among indices", head + "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 x 2</p></triangles>" + tail, 0, 0},
	};
	for (const Case& c : cases)
	{
		scene::ISkinnedMesh* mesh = load(c.text);
		if (c.buffers < 0)
		{
			EXPECT_FALSE(mesh) << c.what;
			continue;
		}
		ASSERT_TRUE(mesh) << c.what;
		ASSERT_EQ(mesh->getMeshBufferCount(), static_cast<u32>(c.buffers)) << c.what;
		if (c.buffers)
		{
			EXPECT_EQ(buffer(0)->getIndexCount(), c.indices) << c.what;
		}
		// Runs for every document that loads, so whatever was salvaged must not index past its
		// vertices.
		test::expectIndicesInRange(mesh);
	}
}

// Node n instances itself twice, so expansion doubles at each level: 20 levels would already mean
// about a million visits. A depth limit alone would therefore be slow. The loop is entered from
// the scene and from an ordinary node, and the load has to end and fail.
TEST_F(ColladaLoaderTest, InstanceLoopIsBounded)
{
	const std::string text = "<COLLADA><library_nodes><node id=\"n\"><instance_node url=\"#n\"/><instance_node url=\"#n\"/>"
		"</node></library_nodes><library_visual_scenes><visual_scene id=\"s\"><instance_node url=\"#n\"/>"
		"<node><instance_node url=\"#n\"/></node></visual_scene></library_visual_scenes></COLLADA>";
	EXPECT_FALSE(load(text));
}

TEST_F(ColladaLoaderTest, SceneInstancesOnlyWhenAsked)
{
	const std::string text = "<COLLADA><library_lights><light id=\"l\"><technique_common><point><color>1 0 0</color>"
		"</point></technique_common></light></library_lights><library_visual_scenes><visual_scene id=\"s\">"
		"<node id=\"lamp\" name=\"lamp\"><translate>0 2 3</translate><instance_light url=\"#l\"/></node>"
		"</visual_scene></library_visual_scenes></COLLADA>";
	ASSERT_TRUE(load(text));
	EXPECT_EQ(SceneManager->getRootSceneNode()->getChildren().size(), 0u);
	// The same loader sees the change on its next load, so the option is read for each load and
	// not fixed at construction.
	SceneManager->getParameters()->setAttribute("COLLADA_CreateSceneInstances", true);
	ASSERT_TRUE(load(text));
	scene::ISceneNode* lamp = SceneManager->getSceneNodeFromName("lamp");
	ASSERT_TRUE(lamp);
	// The document's node becomes a scene node of its own, and the light hangs below it as a
	// child.
	ASSERT_EQ(lamp->getChildren().size(), 1u);
	scene::ISceneNode* light = *lamp->getChildren().begin();
	EXPECT_EQ(light->getType(), scene::SceneNodeLight);
	// Parent before child, because the light's absolute position builds on the lamp's. The file's
	// z of 3 comes out as -3.
	lamp->updateAbsolutePosition();
	light->updateAbsolutePosition();
	test::expectNear(light->getAbsolutePosition(), core::vector3df(0, 2, -3));
}

TEST_F(ColladaLoaderTest, RegisteredWithTheSceneManager)
{
	EXPECT_TRUE(Loader->isALoadableFileExtension("a.DAE"));
	EXPECT_FALSE(Loader->isALoadableFileExtension("a.xml"));
	const std::string bytes = fixture("collada/triangle.dae");
	io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "t.dae");
	// This goes through the scene manager's own list of loaders, not the fixture's Loader, with
	// the .dae name to choose by.
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(file);
	// Dropped before the assertion, which would leave the function on failure and keep the file
	// open.
	file->drop();
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshBufferCount(), 1u);
}

// Writer -------------------------------------------------------------------------------------

//! What a command prints, or "" when it cannot be run.
std::string run(const std::string& command)
{
	std::string out;
	if (FILE* p = ::popen(command.c_str(), "r"))
	{
		char chunk[512];
		size_t n;
		// Chunks are not null-terminated, so exactly n bytes are appended. The exit status is
		// discarded, which leaves the printed text as the only evidence of success.
		while ((n = std::fread(chunk, 1, sizeof(chunk), p)) > 0)
			out.append(chunk, n);
		::pclose(p);
	}
	return out;
}

TEST_F(ColladaLoaderTest, WriterRoundTripThroughThisAndOtherReaders)
{
	scene::ISkinnedMesh* source = loadFixture("hierarchy.dae");
	ASSERT_TRUE(source);
	// Keeps the source alive across the second load; the drop after the comparison gives this
	// reference back.
	source->grab();
	scene::IMeshWriter* writer = SceneManager->createMeshWriter(scene::makeMeshWriterType('c', 'o', 'l', 'l'));
	ASSERT_TRUE(writer);
	EXPECT_EQ(writer->getType(), scene::makeMeshWriterType('c', 'o', 'l', 'l'));
	const std::string text = write(writer, source);
	writer->drop();

	scene::ISkinnedMesh* back = load(text);
	ASSERT_TRUE(back);
	ASSERT_EQ(back->getMeshBufferCount(), source->getMeshBufferCount());
	for (u32 i = 0; i < back->getMeshBufferCount(); ++i)
	{
		const scene::IMeshBuffer* a = source->getMeshBuffer(i);
		const scene::IMeshBuffer* b = back->getMeshBuffer(i);
		ASSERT_EQ(b->getVertexCount(), a->getVertexCount());
		ASSERT_EQ(b->getIndexCount(), a->getIndexCount());
		// Compared corner by corner through the indices: vertices may be renumbered on the way,
		// but the triangles and their winding must keep their order.
		for (u32 k = 0; k < a->getIndexCount(); ++k)
		{
			test::expectNear(b->getPosition(test::indexAt(b, k)), a->getPosition(test::indexAt(a, k)));
			test::expectNear(b->getNormal(test::indexAt(b, k)), a->getNormal(test::indexAt(a, k)));
		}
		EXPECT_EQ(b->getMaterial().Diffuse, a->getMaterial().Diffuse);
	}
	source->drop();

	// Two independent readers count the same 18 vertices and 10 triangles (assimp joins the
	// node's four instances into one mesh; pycollada keeps four geometries).
	test::TempFolder folder("collada");
	const std::string path = folder / "written.dae";
	// The stream is a temporary, destroyed at the end of this statement, so the file is flushed
	// and closed before the other programs open it.
	std::ofstream(path, std::ios::binary) << text;
	const std::string info = run("assimp info '" + path + "' 2>/dev/null");
	// 18 is 4 + 5 + 4 + 5 vertices, and 10 is 2 + 3 triangles for each of two instances. The
	// spaces belong to the match, so a change in the tool's column layout fails here too.
	EXPECT_NE(info.find("Vertices:           18"), std::string::npos) << info;
	EXPECT_NE(info.find("Faces:              10"), std::string::npos) << info;
	// Prints the number of geometries, the total of primitives and the sum of all y values, here 9
	// x 0 + 9 x 5 = 45. Errors are merged into the output so that a Python traceback shows up in
	// the failure message.
	const std::string py = run("/usr/bin/python3 -c \"import collada,sys; d=collada.Collada(sys.argv[1]); "
		"print(len(d.geometries), sum(len(p) for g in d.geometries for p in g.primitives), "
		"round(sum(p.vertex[:,1].sum() for g in d.geometries for p in g.primitives), 3))\" '" + path + "' 2>&1");
	// Written y is the engine's y: 0 for the parent's nine vertices, 5 for the child's.
	EXPECT_EQ(py, "4 10 45.0\n") << py;
}

} // namespace
