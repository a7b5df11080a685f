// Scene files: saving and loading whole scenes (tree, attributes, materials, animators, user
// data), the file's structure, the hand-written fixture, loader registration and hostile files.
#include "sceneTestSupport.h"
#include "io/CAttributes.h"
#include "io/IAttributes.h"
#include "io/IWriteFile.h"
#include "io/IXMLReader.h"
#include "io/IXMLWriter.h"
#include "io/ioTestHelpers.h"
#include "scene/CSceneLoaderQel.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IBillboardSceneNode.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IMeshCache.h"
#include "video/ITexture.h"
#include "scene/IDummyTransformationSceneNode.h"
#include "scene/ILightSceneNode.h"
#include "scene/IMeshSceneNode.h"
#include "scene/ISceneLoader.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneUserDataSerializer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace qel
{
namespace test
{
namespace
{

//! Stores "Tag" = node name + "!" with every node and records what it reads back.
class TagSerializer : public scene::ISceneUserDataSerializer
{
public:
	// Keeps the names in call order, so tests can check how often and in what sequence nodes were
	// announced. The name is read at the moment of the call, so it shows whether the node's
	// attributes had already been loaded by then.
	void OnCreateNode(scene::ISceneNode* node) override { Created.push_back(node->getName()); }
	void OnReadUserData(scene::ISceneNode* node, io::IAttributes* data) override
	{
		// The map is keyed by node name, so two nodes of the same name would share one entry.
		// Scenes checked through Tags need distinct names.
		Tags[node->getName()] = data->getAttributeAsString("Tag").c_str();
	}
	io::IAttributes* createUserData(scene::ISceneNode* node) override
	{
		// Null means no user data for the root. That is why the map expected after a reload holds
		// the eight child nodes and no entry for "saved scene".
		if (node->getType() == scene::SceneNodeRoot)
			return 0;
		// The set is returned without a drop, so the reference from its creation passes to the
		// caller.
		io::IAttributes* data = io::createAttributes();
		data->addString("Tag", (core::stringc(node->getName()) + "!").c_str());
		return data;
	}
	std::vector<std::string> Created;
	std::map<std::string, std::string> Tags;
};

//! Everything a node writes about itself and its subtree, as text: kind, attributes, materials,
//! animators, children. Two trees with the same text load and behave the same.
std::string describe(scene::ISceneManager* smgr, scene::ISceneNode* node, int depth = 0)
{
	// Entries come out in index order, so two sets with equal values in a different order give
	// different text.
	auto text = [](io::IAttributes* a)
	{
		std::string out;
		for (u32 i = 0; i < a->getAttributeCount(); ++i)
			out += std::string(" ") + a->getAttributeName(i) + "=" + a->getAttributeAsString(i).c_str();
		return out;
	};
	std::string out(depth * 2, ' ');
	// The lookup can return null, from which no std::string may be built. Such a node is printed
	// as "root".
	const c8* type = smgr->getSceneNodeTypeName(node->getType());
	out += std::string("[") + (type ? type : "root") + "]";
	io::IAttributes* a = io::createAttributes();
	node->serializeAttributes(a);
	out += text(a) + "\n";
	for (u32 i = 0; i < node->getMaterialCount(); ++i)
	{
		// Unlike the set held in a, this one is made anew for each material and has to be dropped
		// within the loop.
		io::IAttributes* m = smgr->getVideoDriver()->createAttributesFromMaterial(node->getMaterial(i));
		out += std::string(depth * 2, ' ') + " material" + text(m) + "\n";
		m->drop();
	}
	for (scene::ISceneNodeAnimator* anim : node->getAnimators())
	{
		// The set still holds the node's own attributes, or those of the previous animator.
		// Without the clear they would be printed again on this animator's line.
		a->clear();
		anim->serializeAttributes(a);
		out += std::string(depth * 2, ' ') + " animator " + smgr->getAnimatorTypeName(anim->getType()) + text(a) + "\n";
	}
	// Dropped before the recursion, so a deep tree does not keep one open set per level.
	a->drop();
	// Children follow in list order, two blanks further in for each level. A changed sibling order
	// or a node moved to another parent therefore changes the text, even when all attributes are
	// equal.
	for (scene::ISceneNode* child : node->getChildren())
		out += describe(smgr, child, depth + 1);
	return out;
}

//! The element names of a saved file in document order, a "node" as "node:type".
std::vector<std::string> elementsOf(io::IFileSystem* fs, const std::string& path)
{
	std::vector<std::string> out;
	io::IXMLReader* reader = fs->createXmlReader(path.c_str());
	// A file that cannot be opened gives an empty list, so the caller's comparison fails instead
	// of the reader being used through null.
	if (!reader)
		return out;
	while (reader->readNext())
	{
		// The reader also stops at end tags, text and comments. Counting only element starts lists
		// each element once.
		if (reader->getNodeType() != io::NODE_ELEMENT)
			continue;
		// The reader delivers wide names; stringc narrows them so that they compare with plain
		// literals.
		std::string name = core::stringc(reader->getNodeName()).c_str();
		// A node without a type attribute becomes "node:" with nothing after the colon.
		if (name == "node")
			name += ":" + std::string(core::stringc(reader->getAttributeValueOrEmpty(L"type")).c_str());
		out.push_back(name);
	}
	reader->drop();
	return out;
}

// std::count returns a signed number. The cast lets EXPECT_EQ compare it with unsigned literals
// such as 1u without mixing signs.
size_t countOf(const std::vector<std::string>& v, const std::string& what)
{
	return (size_t)std::count(v.begin(), v.end(), what);
}

// Adds to the scene fixture a temporary folder for saved files and a logger whose lines can be
// searched. The tests judge a load by both the tree it leaves and the messages it logs.
class SceneFileTest : public SceneTest
{
protected:
	//! Loads text as a scene file from memory into the manager's root.
	bool loadText(const std::string& text, scene::ISceneNode* root = 0)
	{
		// The name carries the extension the built-in loader accepts. The length is passed
		// explicitly, so empty text and arbitrary bytes go through unchanged. The string outlives
		// the file, which is dropped before the return.
		io::IReadFile* file = FileSystem->openMemoryReadFile(text.data(), (long)text.size(), "memory.qel", false);
		const bool loaded = Smgr->loadScene(file, 0, root);
		file->drop();
		return loaded;
	}

	// Counts the start node too: a cleared scene gives 1, the root itself. Tests that want only
	// the nodes below the root subtract one.
	u32 nodeCount(scene::ISceneNode* start = 0)
	{
		core::array<scene::ISceneNode*> all;
		Smgr->getSceneNodesFromType(scene::SceneNodeAny, all, start);
		return all.size();
	}

	std::string fixturePath() const { return std::string(QEL_TEST_DATA) + "/scenes/fixture.qel"; }

	TempTree Temp;
	// Lines pile up over a whole test, so a test that looks for the message of one step clears
	// them first.
	CapturingLogger Log;
};

//! A scene with several node kinds, changed materials, animators and a generated mesh.
void buildScene(scene::ISceneManager* smgr)
{
	// Values differ from axis to axis, so a swapped or lost component shows up in the text from
	// describe().
	scene::IMeshSceneNode* cube = smgr->addCubeSceneNode(4.f, 0, 1, core::vector3df(1, 2, 3),
		core::vector3df(10, 20, 30), core::vector3df(1, 2, 1));
	cube->setName("cube");
	cube->getMaterial(0).Type = video::MaterialType::TransparentAddColor;
	cube->getMaterial(0).Lighting = false;
	cube->getMaterial(0).Shininess = 12.5f;
	cube->setAutomaticCulling(scene::CullingFrustumBox);
	scene::ISceneNodeAnimator* rotation = smgr->createRotationAnimator(core::vector3df(0, 0.5f, 0));
	cube->addAnimator(rotation);
	// The node holds its own reference after addAnimator(), so the one from creation is given up
	// here. The other animators below follow the same pattern.
	rotation->drop();

	scene::ILightSceneNode* light = smgr->addLightSceneNode(cube, core::vector3df(0, 50, 0),
		video::SColorf(1.f, 0.5f, 0.25f), 300.f, 2);
	light->setName("light");

	scene::ISceneNode* group = smgr->addEmptySceneNode(0, 3);
	group->setName("group");
	// Ball, board and pivot hang below this hidden node. They must be saved and loaded all the
	// same, since visibility only affects animation and drawing.
	group->setVisible(false);
	scene::ISceneNode* ball = smgr->addSphereSceneNode(2.5f, 8, group, 4, core::vector3df(-5, 0, 5));
	ball->setName("ball");
	core::array<core::vector3df> points;
	points.pushBack(core::vector3df(0, 0, 0));
	points.pushBack(core::vector3df(5, 5, 5));
	points.pushBack(core::vector3df(10, 0, 10));
	scene::ISceneNodeAnimator* spline = smgr->createFollowSplineAnimator(0, points, 2.f, 0.25f, false, true);
	ball->addAnimator(spline);
	spline->drop();
	// A second animator on the same node, so the round trip also covers the order of several
	// animator blocks.
	scene::ISceneNodeAnimator* fly =
		smgr->createFlyStraightAnimator(core::vector3df(1, 1, 1), core::vector3df(9, 9, 9), 1500, true, false);
	ball->addAnimator(fly);
	fly->drop();

	// The two colours differ in hue and alpha, so exchanging them would not go unnoticed.
	scene::IBillboardSceneNode* board = smgr->addBillboardSceneNode(group, core::dimension2df(3, 4),
		core::vector3df(0, 7, 0), 5, video::SColor(255, 255, 0, 0), video::SColor(128, 0, 0, 255));
	board->setName("board");
	smgr->addDummyTransformationSceneNode(board, 6)->setName("pivot");
	smgr->addCameraSceneNode(0, core::vector3df(0, 10, -20), core::vector3df(0, 0, 0), 7)->setName("camera");

	// This mesh is generated, so no file stands behind the name "hill". The tests that reload this
	// scene do so without emptying the mesh cache.
	scene::IAnimatedMesh* hill = smgr->addHillPlaneMesh("hill", core::dimension2df(2, 2), core::dimension2du(3, 3));
	scene::IMeshSceneNode* ground = smgr->addMeshSceneNode(hill->getMesh(0), 0, 8);
	ground->setName("ground");
	ground->getMaterial(0).Wireframe = true;

	// Ambient light and root name belong to no child node, so they are set here to values that a
	// fresh or reset scene does not have.
	smgr->setAmbientLight(video::SColorf(0.1f, 0.2f, 0.3f, 1.f));
	smgr->getRootSceneNode()->setName("saved scene");
}

} // namespace

// Turns the scene into text, saves it, wipes it, loads it and compares the new text with the old.
// Whatever describe() prints is covered by that single comparison.
TEST_F(SceneFileTest, SavedSceneLoadsBackEqualAndIsWellFormedXml)
{
	buildScene(Smgr);
	// The manager is itself a scene node and stands at the root of the tree, hence the same
	// pointer twice.
	const std::string before = describe(Smgr, Smgr);
	const std::string path = Temp / "scene.qel";
	TagSerializer saving;
	ASSERT_TRUE(Smgr->saveScene(path.c_str(), &saving));

	// The XML check runs only where the shell finds xmllint. On other machines it is skipped and
	// the rest of the test still counts.
	if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
	{
		const std::string check = "xmllint --noout '" + path + "'";
		EXPECT_EQ(std::system(check.c_str()), 0) << "xmllint rejects the file";
	}

	Smgr->clear();
	// clear() removes the children but not what is set on the root. Ambient light and name are
	// reset by hand, or they would match afterwards even if the loader ignored them.
	Smgr->setAmbientLight(video::SColorf(0, 0, 0, 0));
	Smgr->getRootSceneNode()->setName("");
	ASSERT_EQ(nodeCount(), 1u);

	TagSerializer loading;
	ASSERT_TRUE(Smgr->loadScene(path.c_str(), &loading));
	EXPECT_EQ(describe(Smgr, Smgr), before);
	// Compared as SColor, whose channels are whole bytes, so tiny differences from writing floats
	// as text do not matter.
	EXPECT_EQ(Smgr->getAmbientLight().toSColor(), video::SColorf(0.1f, 0.2f, 0.3f, 1.f).toSColor());

	// User data came back for every node; each node was announced once, the root last.
	const std::map<std::string, std::string> tags = {{"cube", "cube!"}, {"light", "light!"}, {"group", "group!"},
		{"ball", "ball!"}, {"board", "board!"}, {"pivot", "pivot!"}, {"camera", "camera!"}, {"ground", "ground!"}};
	EXPECT_EQ(loading.Tags, tags);
	// Eight named nodes and the root make nine. Since the root's name was blanked before loading,
	// finding "saved scene" last also shows that its attributes were read before it was announced.
	ASSERT_EQ(loading.Created.size(), 9u);
	EXPECT_EQ(loading.Created.back(), "saved scene");
}

TEST_F(SceneFileTest, StructureLeavesOutDebugObjectsAndEmptySections)
{
	scene::ISceneNode* cube = Smgr->addCubeSceneNode();
	scene::ISceneNode* debug = Smgr->addEmptySceneNode(cube);
	// Only this node is flagged. The sphere below it is an ordinary node and must vanish from the
	// file because its parent is left out.
	debug->setIsDebugObject(true);
	Smgr->addSphereSceneNode(1.f, 8, debug);
	Smgr->addLightSceneNode(cube);
	scene::ISceneNode* empty = Smgr->addEmptySceneNode();
	// No frame runs in this test, so the animator never gets to delete its node.
	scene::ISceneNodeAnimator* anim = Smgr->createDeleteAnimator(100);
	empty->addAnimator(anim);
	anim->drop();

	const std::string path = Temp / "whole.qel";
	ASSERT_TRUE(Smgr->saveScene(path.c_str()));
	// The light has neither materials nor animators and the empty node has no materials, so those
	// sections are absent rather than written empty. No userData appears either, as no serializer
	// is passed.
	const std::vector<std::string> expected = {"qel_scene", "attributes", "node:cube", "attributes", "materials",
		"attributes", "node:light", "attributes", "node:empty", "attributes", "animators", "attributes"};
	std::vector<std::string> seen = elementsOf(FileSystem, path);
	// Only the section elements matter here, not every attribute entry.
	seen.erase(std::remove_if(seen.begin(), seen.end(),
				   [](const std::string& e)
				   {
					   // rfind(..., 0) looks only at position 0, so this is a prefix test:
					   // "node:cube" and every other node entry stay in the list.
					   return e != "qel_scene" && e != "attributes" && e != "materials" && e != "animators"
						   && e != "userData" && e.rfind("node", 0) != 0;
				   }),
		seen.end());
	EXPECT_EQ(seen, expected);

	// One node alone: the root's attributes and that node as the only child.
	const std::string single = Temp / "single.qel";
	// The light is a child of the cube and is written with it; the empty node is a sibling and is
	// not.
	ASSERT_TRUE(Smgr->saveScene(single.c_str(), 0, cube));
	const std::vector<std::string> singleElements = elementsOf(FileSystem, single);
	EXPECT_EQ(countOf(singleElements, "node:cube"), 1u);
	EXPECT_EQ(countOf(singleElements, "node:light"), 1u);
	EXPECT_EQ(countOf(singleElements, "node:empty"), 0u);
	EXPECT_EQ(countOf(singleElements, "qel_scene"), 1u);
}

TEST_F(SceneFileTest, SavingThroughTheOtherFormsAndLoadingBelowAGivenNode)
{
	buildScene(Smgr);
	const std::string path = Temp / "writer.qel";
	io::IXMLWriter* writer = FileSystem->createXmlWriter(path.c_str());
	ASSERT_TRUE(writer);
	// A bare XML writer is handed over together with the folder its file lies in.
	EXPECT_TRUE(Smgr->saveScene(writer, io::path(Temp.root.c_str())));
	writer->drop();
	// The casts pick the overload. A plain 0 would fit more than one pointer type.
	EXPECT_FALSE(Smgr->saveScene((io::IXMLWriter*)0, ""));
	EXPECT_FALSE(Smgr->saveScene((io::IWriteFile*)0));

	// Loading below a node keeps what is there and puts the root's attributes on that node.
	const u32 before = nodeCount();
	scene::ISceneNode* holder = Smgr->addEmptySceneNode();
	TagSerializer serializer;
	ASSERT_TRUE(Smgr->loadScene(path.c_str(), &serializer, holder));
	// With n nodes counted before, root included, the holder adds 1 and the file n - 1, because
	// its root becomes the holder instead of a new node. For this scene n is 9, so 9 + 1 + 8 = 18.
	EXPECT_EQ(nodeCount(), 2 * before);
	EXPECT_STREQ(holder->getName(), "saved scene");
	// The manager's children are the four original top nodes and the holder. The holder received
	// copies of those four, so 5 - 1 = 4.
	EXPECT_EQ(holder->getChildren().size(), Smgr->getChildren().size() - 1);
	EXPECT_EQ(serializer.Created.size(), before) << "every loaded node and the holder, each once";
}

TEST_F(SceneFileTest, HandWrittenFixtureLoadsToTheExpectedTree)
{
	ASSERT_TRUE(Smgr->loadScene(fixturePath().c_str()));
	EXPECT_STREQ(Smgr->getName(), "fixture scene");
	EXPECT_EQ(Smgr->getID(), 7);
	EXPECT_FLOAT_EQ(Smgr->getAmbientLight().g, 0.5f);
	EXPECT_FLOAT_EQ(Smgr->getAmbientLight().b, 0.75f);

	// crate(lamp), the empty element, ball(pivot); the unknown kind's subtree is gone.
	const std::vector<std::pair<std::string, std::string>> expected = {{"cube", "crate"}, {"empty", ""},
		{"sphere", "ball"}};
	// Must be an ASSERT: the loop below indexes expected by child position and would run past its
	// end if there were more children.
	ASSERT_EQ(Smgr->getChildren().size(), expected.size());
	size_t i = 0;
	for (scene::ISceneNode* child : Smgr->getChildren())
	{
		EXPECT_STREQ(Smgr->getSceneNodeTypeName(child->getType()), expected[i].first.c_str());
		EXPECT_STREQ(child->getName(), expected[i].second.c_str());
		++i;
	}
	EXPECT_EQ(Smgr->getSceneNodeFromName("ghost"), nullptr);
	EXPECT_EQ(Smgr->getSceneNodeFromName("ghost child"), nullptr);

	scene::ISceneNode* crate = Smgr->getSceneNodeFromId(10);
	ASSERT_TRUE(crate);
	EXPECT_EQ(crate->getPosition(), core::vector3df(1, 2, 3));
	EXPECT_EQ(crate->getRotation(), core::vector3df(0, 90, 0));
	EXPECT_EQ(crate->getScale(), core::vector3df(2, 2, 2));
	EXPECT_EQ(crate->getAutomaticCulling(), 2u) << "a culling name reads as its position in the list";
	ASSERT_EQ(crate->getMaterialCount(), 1u);
	EXPECT_EQ(crate->getMaterial(0).Type, video::MaterialType::TransparentAddColor) << "the extra block is ignored";
	EXPECT_FALSE(crate->getMaterial(0).Lighting);
	EXPECT_TRUE(crate->getMaterial(0).Wireframe);
	ASSERT_EQ(crate->getAnimators().size(), 1u) << "the unknown animator kind is skipped";
	EXPECT_EQ((*crate->getAnimators().begin())->getType(), scene::AnimatorRotation);

	scene::ISceneNode* lamp = Smgr->getSceneNodeFromName("lamp");
	ASSERT_TRUE(lamp);
	EXPECT_EQ(lamp->getParent(), crate);
	EXPECT_EQ(lamp->getType(), scene::SceneNodeLight);
	scene::ISceneNode* ball = Smgr->getSceneNodeFromId(20);
	ASSERT_TRUE(ball);
	EXPECT_FALSE(ball->isVisible());
	ASSERT_EQ(ball->getChildren().size(), 1u);
	EXPECT_STREQ((*ball->getChildren().begin())->getName(), "pivot");

	// Counts whole lines equal to the message, so a second report of the same unknown kind would
	// fail here, which a mere search would miss.
	EXPECT_EQ(std::count_if(Log.lines.begin(), Log.lines.end(),
				  [](const std::string& l)
				  { return l == "Could not create scene node of unknown type: teapotOfTheFuture"; }),
		1);
	EXPECT_TRUE(Log.contains("Found unknown element in qelvanta scene file: decoration"));
}

// The probe creates nothing and returns null for each request. The node is still made by another
// factory, while the probe notes the parameter's value in the middle of the load.
TEST_F(SceneFileTest, ColladaInstancesParameterIsOffWhileLoadingAndRestoredAfter)
{
	// An application factory that records the parameter while nodes are being made.
	struct Probe : public scene::ISceneNodeFactory
	{
		explicit Probe(scene::ISceneManager* m) : Smgr(m) {}
		scene::ISceneNode* addSceneNode(scene::ESceneNodeType, scene::ISceneNode*) override { return 0; }
		scene::ISceneNode* addSceneNode(const c8*, scene::ISceneNode*) override
		{
			Seen.push_back(Smgr->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"));
			return 0;
		}
		u32 getCreatableSceneNodeTypeCount() const override { return 0; }
		scene::ESceneNodeType getCreateableSceneNodeType(u32) const override { return scene::SceneNodeUnknown; }
		const c8* getCreateableSceneNodeTypeName(u32) const override { return 0; }
		const c8* getCreateableSceneNodeTypeName(scene::ESceneNodeType) const override { return 0; }
		scene::ISceneManager* Smgr;
		std::vector<bool> Seen;
	};
	Probe* probe = new Probe(Smgr);
	Smgr->registerSceneNodeFactory(probe);
	// Both starting values are needed. With true alone, a loader that simply switched the
	// parameter on at the end would pass; false demands that the old value comes back.
	for (bool before : {true, false})
	{
		probe->Seen.clear();
		Smgr->getParameters()->setAttribute("COLLADA_CreateSceneInstances", before);
		ASSERT_TRUE(loadText("<qel_scene><node type=\"empty\"/></qel_scene>"));
		// The braces make a list of one element, so this also checks that the probe was asked
		// exactly once for the single node.
		EXPECT_EQ(probe->Seen, std::vector<bool>{false});
		EXPECT_EQ(Smgr->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"), before);
	}
	probe->drop();
}

TEST_F(SceneFileTest, LoadersAndFailures)
{
	// The built-in loader, asked by extension.
	ASSERT_EQ(Smgr->getSceneLoaderCount(), 1u);
	scene::ISceneLoader* builtIn = Smgr->getSceneLoader(0);
	EXPECT_EQ(Smgr->getSceneLoader(1), nullptr);
	// Case does not matter and only the last extension counts, so "level.qel.xml" is refused. A
	// bare "qel" without a dot has no extension at all.
	EXPECT_TRUE(builtIn->isALoadableFileExtension("a/b/level.QEL"));
	EXPECT_FALSE(builtIn->isALoadableFileExtension("level.qel.xml"));
	EXPECT_FALSE(builtIn->isALoadableFileExtension("qel"));

	// A later loader is asked first; when it fails the built-in one still reads the file.
	struct Failing : public scene::ISceneLoader
	{
		bool isALoadableFileExtension(const io::path&) const override { return true; }
		bool isALoadableFileType(io::IReadFile*) const override { return Accept; }
		bool loadScene(io::IReadFile* file, scene::ISceneUserDataSerializer*, scene::ISceneNode*) override
		{
			++Calls;
			char c;
			file->read(&c, 1); // moves the file on: the next loader must start at 0 again
			return false;
		}
		bool Accept = true;
		int Calls = 0;
	};
	Failing* failing = new Failing();
	Smgr->addExternalSceneLoader(failing);
	// A null loader is ignored: the count goes from 1 to 2, not 3.
	Smgr->addExternalSceneLoader(0);
	EXPECT_EQ(Smgr->getSceneLoaderCount(), 2u);
	EXPECT_TRUE(loadText("<qel_scene><node type=\"empty\"/></qel_scene>"));
	EXPECT_EQ(failing->Calls, 1);
	// One child shows that the text was loaded once, by the built-in loader, and that the failed
	// attempt left nothing behind.
	EXPECT_EQ(Smgr->getChildren().size(), 1u);
	failing->Accept = false;
	EXPECT_TRUE(loadText("<qel_scene><node type=\"empty\"/></qel_scene>"));
	EXPECT_EQ(failing->Calls, 1) << "a loader that refuses the file type is not asked to load it";
	failing->drop();

	const struct
	{
		// Stored as a function so the call runs inside the loop, after the log has been cleared,
		// and not while the table is being built.
		std::function<bool()> call;
		const char* logged;
	} failures[] = {
		{[&] { return Smgr->loadScene((Temp / "missing.qel").c_str()); }, "Unable to open scene file"},
		{[&] { return Smgr->loadScene((io::IReadFile*)0); }, "Unable to open scene file"},
		{[&] { return Smgr->saveScene((Temp / "no/such/dir/x.qel").c_str()); }, "Unable to open file"},
		{[&] { return loadText(""); }, "Could not load scene file, perhaps the format is unsupported: "},
		{[&] { return loadText("<?xml version=\"1.0\"?><scene><node type=\"cube\"/></scene>"); },
			"Scene file has no qel_scene element"},
	};
	for (const auto& f : failures)
	{
		// Neighbouring cases expect the same message, such as the first two. Without the clear, a
		// line left by one case would satisfy the next.
		Log.lines.clear();
		EXPECT_FALSE(f.call()) << f.logged;
		EXPECT_TRUE(Log.contains(f.logged)) << f.logged;
	}
}

// Feeds broken, oversized and truncated texts to the loader. The measure is how many nodes are
// left and, where a limit applies, whether its message was logged.
TEST_F(SceneFileTest, HostileFilesLoadWhatIsValid)
{
	// Each case loads without a crash or leak; what it must leave in the scene is checked.
	std::string deep;
	// None of these elements is closed, so the nesting grows with each one, far past MaxNodeDepth.
	// The case expects MaxNodeDepth - 1 nodes, not 100000.
	for (int i = 0; i < 100000; ++i)
		deep += "<node type=\"empty\">";
	std::string wide = "<qel_scene><node type=\"empty\"><animators><attributes><string name=\"Type\" "
					   "value=\"followSpline\"/>";
	// The loop writes MaxBlockEntries + 1 points, which with the Type entry puts the block two
	// over the limit. The block is ignored but its node stays.
	for (u32 i = 1; i <= scene::CSceneLoaderQel::MaxBlockEntries + 1; ++i)
		wide += "<vector3d name=\"Point" + std::to_string(i) + "\" value=\"1, 2, 3\"/>";
	wide += "</attributes></animators></node></qel_scene>";

	const struct
	{
		const char* what;
		std::string text;
		u32 nodes; // nodes below the root afterwards
		// Null where the case demands no particular message.
		const char* logged;
	} cases[] = {
		{"malformed numbers", "<qel_scene><node type=\"cube\"><attributes><vector3d name=\"Position\" "
							  "value=\"x1e99999, --, 7e\"/><int name=\"Id\" value=\"99999999999999\"/>"
							  "<float name=\"Size\" value=\"nan\"/></attributes></node></qel_scene>",
			1, nullptr},
		{"not XML at all", std::string("\x01\xff\xfe garbage <<<>>> &&&", 22), 0, nullptr},
		{"unclosed tags", "<qel_scene><node type=\"empty\"><node type=\"cube\"><attributes><string name=\"Name\"",
			2, nullptr},
		{"end tags without starts", "</node></qel_scene></attributes><node type=\"empty\"/>", 0, nullptr},
		{"deep nesting", "<qel_scene>" + deep, scene::CSceneLoaderQel::MaxNodeDepth - 1,
			"Scene nodes nested too deeply, skipped a subtree"},
		{"huge string array count", "<qel_scene><node type=\"empty\"><attributes><stringwarray name=\"s\" "
									"count=\"2147483647\" value0=\"a\"/></attributes></node></qel_scene>",
			1, nullptr},
		{"huge attribute block", wide, 1, "Scene file attribute block too large, ignored"},
		{"empty sections", "<qel_scene><attributes/><node type=\"cube\"><attributes/><materials/><animators/>"
						   "<userData/></node><node type=\"empty\"/></qel_scene>",
			2, nullptr},
		{"node outside the scene element", "<node type=\"cube\"/><qel_scene/>", 0, nullptr},
	};
	for (const auto& c : cases)
	{
		Smgr->clear();
		Log.lines.clear();
		// The return value is left unchecked on purpose of the count below: a text that breaks
		// off, like the unclosed tags, can still have produced nodes.
		loadText(c.text);
		// The root survives clear() and is subtracted. The unclosed case gives 3 - 1 = 2, the
		// empty node and the cube inside it.
		EXPECT_EQ(nodeCount() - 1, c.nodes) << c.what;
		if (c.logged)
		{
			EXPECT_TRUE(Log.contains(c.logged)) << c.what;
		}
	}

	// Every prefix of the fixture loads what it holds and no more.
	std::string fixture;
	{
		std::ifstream in(fixturePath(), std::ios::binary);
		fixture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	// If the fixture could not be read, the loop below would run once on empty text and prove
	// nothing.
	ASSERT_GT(fixture.size(), 1000u);
	// The cut moves on by 13 bytes each time, so it falls inside tags, names and values as well as
	// between them.
	for (size_t length = 0; length <= fixture.size(); length += 13)
	{
		Smgr->clear();
		loadText(fixture.substr(0, length));
		// The whole fixture holds six nodes: the root, crate, lamp, the unnamed empty one, ball
		// and pivot. A prefix may hold fewer but never more.
		EXPECT_LE(nodeCount(), 6u) << length;
	}
}

TEST_F(SceneFileTest, TheRootAnimatorsOfAFileReplaceThoseOfTheRoot)
{
	// A scene loaded again after clear() is the same scene: clear() keeps the root's animators,
	// so the file's own animator block replaces them instead of adding one set per load.
	const std::string rotating = "<?xml version=\"1.0\"?><qel_scene><animators><attributes><string name=\"Type\" "
								 "value=\"rotation\"/><vector3d name=\"Rotation\" value=\"0, 1.5, 0\"/></attributes>"
								 "</animators></qel_scene>";
	// If each load added its animator instead of replacing the old one, the count would run 1, 2,
	// 3.
	for (int load = 0; load < 3; ++load)
	{
		Smgr->clear();
		loadText(rotating);
		EXPECT_EQ(1u, Smgr->getRootSceneNode()->getAnimators().size());
	}
	// A file without an animator block leaves the root's animators alone.
	loadText("<qel_scene><node type=\"empty\"/></qel_scene>");
	// This load follows without a clear(), so the one animator left is the one from the last round
	// of the loop.
	EXPECT_EQ(1u, Smgr->getRootSceneNode()->getAnimators().size());
}

// A scene saved beside its mesh and texture names them relative to itself, so the folder can
// move: after a rename every node finds its mesh and texture again, the active camera is the
// one that was active, and a missing texture ("0" in the file) loads silently as none.
TEST_F(SceneFileTest, SceneFolderMovesWithItsMeshesAndTextures)
{
	// Creates both a and a/tex, which must exist before the mesh and the texture are written into
	// them.
	ASSERT_EQ(0, std::system(("mkdir -p '" + Temp / "a/tex" + "'").c_str()));
	// The smallest useful mesh: three vertices and one face. Indices in OBJ files start at 1.
	Temp.file("a/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
	std::ifstream bmp(std::string(QEL_TEST_DATA) + "/images/bmp24.bmp", std::ios::binary);
	Temp.file("a/tex/wall.bmp", std::string(std::istreambuf_iterator<char>(bmp), std::istreambuf_iterator<char>()));

	scene::IAnimatedMesh* mesh = Smgr->getMesh((Temp / "a/tri.obj").c_str());
	ASSERT_TRUE(mesh);
	// The same mesh goes into three kinds of node, plain, octree and water, since each has to find
	// it again after the move.
	scene::IMeshSceneNode* plain = Smgr->addMeshSceneNode(mesh->getMesh(0));
	plain->setName("plain");
	plain->setMaterialTexture(0, Driver->getTextureFromPath((Temp / "a/tex/wall.bmp").c_str()));
	// Without a texture here, the check after loading would say nothing about finding it again.
	ASSERT_TRUE(plain->getMaterial(0).getTexture(0));
	Smgr->addOctreeSceneNode(mesh)->setName("octree");
	Smgr->addWaterSurfaceSceneNode(mesh->getMesh(0))->setName("water");
	Smgr->addCubeSceneNode()->setName("untextured");
	scene::ICameraSceneNode* first = Smgr->addCameraSceneNode();
	first->setName("first");
	Smgr->addCameraSceneNode()->setName("second"); // made active, then replaced
	// The second camera became active when it was added. Making the first one active again means
	// that recreating the cameras in file order is not enough to restore the right one.
	Smgr->setActiveCamera(first);
	ASSERT_TRUE(Smgr->saveScene((Temp / "a/scene.qel").c_str()));

	std::ifstream saved(Temp / "a/scene.qel", std::ios::binary);
	// The extra parentheses around the first argument keep this from being parsed as a function
	// declaration.
	const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
	EXPECT_EQ(std::string::npos, text.find(Temp.root)) << "absolute names in the file";

	// From here on the old paths lead nowhere, so a name still tied to folder a cannot be opened.
	ASSERT_EQ(0, std::rename((Temp / "a").c_str(), (Temp / "b").c_str()));
	Smgr->clear();
	// Mesh cache and textures are emptied as well. Otherwise the load could be served from memory
	// and would not show that the files are found in the new folder.
	Smgr->getMeshCache()->clear();
	Driver->removeAllTextures();
	// Drops earlier messages, so the scan below judges only the load. It also covers the
	// untextured cube, whose missing texture must not be reported.
	Log.lines.clear();

	ASSERT_TRUE(Smgr->loadScene((Temp / "b/scene.qel").c_str()));
	for (const std::string& line : Log.lines)
		EXPECT_EQ(std::string::npos, line.find("Could not")) << line;
	for (const char* name : {"plain", "octree", "water"})
	{
		scene::ISceneNode* node = Smgr->getSceneNodeFromName(name);
		ASSERT_TRUE(node) << name;
		// The triangle gives one material, so a count of 1 stands for a mesh that was found.
		EXPECT_EQ(1u, node->getMaterialCount()) << name << ": no mesh";
	}
	video::ITexture* texture = Smgr->getSceneNodeFromName("plain")->getMaterial(0).getTexture(0);
	ASSERT_TRUE(texture);
	// The full path shows that the relative name was resolved against the scene file's new folder.
	EXPECT_EQ(Temp / "b/tex/wall.bmp", std::string(texture->getName().getPath().c_str()));
	EXPECT_FALSE(Smgr->getSceneNodeFromName("untextured")->getMaterial(0).getTexture(0));
	ASSERT_TRUE(Smgr->getActiveCamera());
	EXPECT_STREQ("first", Smgr->getActiveCamera()->getName());
}

} // end namespace test
} // end namespace qel
