// The scene manager's services: mesh loading through the loaders and the cache, node and
// animator factories, searching the tree, events, clearing and second managers.
#include "sceneTestSupport.h"
#include "support/tempFolder.h"
#include "io/IAttributes.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IGeometryCreator.h"
#include "scene/IMeshCache.h"
#include "scene/IMeshLoader.h"
#include "scene/IMeshSceneNode.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/SAnimatedMesh.h"
#include "meshTestSupport.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace qel
{
namespace test
{
namespace
{

//! Accepts ".fake" files; gives a cube mesh or nothing, and logs each call.
class FakeLoader : public scene::IMeshLoader
{
public:
	// Log and Geometry are borrowed pointers, neither copied nor counted, so both must outlive
	// every call to createMesh.
	FakeLoader(const char* name, bool givesMesh, std::vector<std::string>* log, const scene::IGeometryCreator* g)
		: Name(name), GivesMesh(givesMesh), Log(log), Geometry(g)
	{
	}
	bool isALoadableFileExtension(const io::path& filename) const override
	{
		// The size test keeps the start offset from going below zero and also refuses a bare
		// ".fake". For "a.fake", size 6, the five characters from index 1 are compared.
		return filename.size() > 5 && filename.subString(filename.size() - 5, 5) == ".fake";
	}
	scene::IAnimatedMesh* createMesh(io::IReadFile* file) override
	{
		// Logged before the refusal below, so the log also shows loaders that were asked and gave
		// nothing.
		Log->push_back(Name);
		// A loader tried after another one must get the file rewound. A non-zero position counts
		// as a refusal, which makes a missing rewind show up as a failed load.
		if (!GivesMesh || file->getPos() != 0)
			return 0;
		scene::IMesh* cube = Geometry->createCubeMesh();
		scene::IAnimatedMesh* mesh = new scene::SAnimatedMesh(cube);
		// Gives up the reference from createCubeMesh, leaving the animated mesh as the cube's
		// owner.
		cube->drop();
		Made = mesh;
		return mesh;
	}

	std::string Name;
	bool GivesMesh;
	std::vector<std::string>* Log;
	const scene::IGeometryCreator* Geometry;
	// The last mesh handed out, kept without a reference and meant only for comparing addresses.
	// It dangles once the cache lets the mesh go.
	scene::IAnimatedMesh* Made = 0;
};

//! A factory of one kind, "custom", made as an empty node with id 99.
class CustomFactory : public scene::ISceneNodeFactory
{
public:
	// The manager is not grabbed: it holds the registered factory, so a counted pointer back would
	// keep both alive for good.
	explicit CustomFactory(scene::ISceneManager* m) : Manager(m) {}
	scene::ISceneNode* addSceneNode(scene::ESceneNodeType type, scene::ISceneNode* parent) override
	{
		// The id 99 marks nodes made here, so a test can tell them from the default factory's
		// cubes. Returning 0 for other kinds leaves them to the next factory.
		return type == scene::SceneNodeCube ? Manager->addEmptySceneNode(parent, 99) : 0;
	}
	scene::ISceneNode* addSceneNode(const c8* name, scene::ISceneNode* parent) override
	{
		return std::string(name) == "cube" ? addSceneNode(scene::SceneNodeCube, parent) : 0;
	}
	u32 getCreatableSceneNodeTypeCount() const override { return 1; }
	scene::ESceneNodeType getCreateableSceneNodeType(u32) const override { return scene::SceneNodeCube; }
	const c8* getCreateableSceneNodeTypeName(u32) const override { return "cube"; }
	// Differs on purpose from the creation name "cube", so the answer to a type-name lookup shows
	// which factory gave it.
	const c8* getCreateableSceneNodeTypeName(scene::ESceneNodeType) const override { return "customCube"; }

	scene::ISceneManager* Manager;
};

// Puts a small file on disk for each test, since the manager opens the file before it asks a
// loader. The content is irrelevant because FakeLoader never reads it. Log is destroyed before the
// base class drops the manager, so loaders may still hold its address then but must not write to
// it.
class SceneMeshTest : public SceneTest
{
protected:
	SceneMeshTest()
	{
		Path = test::privateTempDir() + "qel_scene_mesh.fake";
		// The temporary stream closes at the end of this statement, so the text is on disk before
		// any load.
		std::ofstream(Path) << "not a real mesh";
	}
	// Harmless when a test has already deleted the file: std::remove then just returns an error
	// code.
	~SceneMeshTest() override { std::remove(Path.c_str()); }

	FakeLoader* addLoader(const char* name, bool givesMesh)
	{
		FakeLoader* loader = new FakeLoader(name, givesMesh, &Log, Smgr->getGeometryCreator());
		Smgr->addExternalMeshLoader(loader);
		// The manager's reference keeps the loader alive from here on, so the returned pointer is
		// valid only as long as the loader stays registered.
		loader->drop();
		return loader;
	}

	std::string Path;
	std::vector<std::string> Log;
};

} // namespace

TEST_F(SceneMeshTest, LoadersAreAskedFromTheLastRegisteredAndTheCacheAvoidsReopening)
{
	// Counted before adding any, so the checks below hold however many formats are built in.
	const u32 formats = Smgr->getMeshLoaderCount();  // the built-in file formats
	FakeLoader* builtIn = addLoader("builtIn", true);
	addLoader("refusing", false);
	FakeLoader* later = addLoader("later", true);
	EXPECT_EQ(Smgr->getMeshLoaderCount(), formats + 3);
	EXPECT_EQ(Smgr->getMeshLoader(formats + 3), nullptr);

	scene::IAnimatedMesh* mesh = Smgr->getMesh(Path.c_str());
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh, later->Made);
	EXPECT_EQ(Log, std::vector<std::string>{"later"});
	EXPECT_TRUE(Smgr->getMeshCache()->isMeshLoaded(Path.c_str()));

	// The second load comes from the cache: the file is gone and no loader is asked.
	std::remove(Path.c_str());
	EXPECT_EQ(Smgr->getMesh(Path.c_str()), mesh);
	EXPECT_EQ(Log.size(), 1u);
	EXPECT_EQ(mesh->getReferenceCount(), 1) << "the cache holds the only reference";

	// A relative name is cached as given, so asking by it again does not reopen the file.
	Smgr->getMeshCache()->clear();
	// Clearing the cache released the only reference, so mesh must not be used until it is
	// assigned again. The file was deleted above and has to be written anew.
	std::ofstream(Path) << "again";
	const std::filesystem::path previous = std::filesystem::current_path();
	std::filesystem::current_path(std::filesystem::path(Path).parent_path());
	// The file system is told of the new directory as well as the process, so that the bare file
	// name resolves in the temporary folder.
	FileSystem->changeCurrentDirectory(std::filesystem::current_path().string().c_str());
	const std::string relative = std::filesystem::path(Path).filename().string();
	scene::IAnimatedMesh* byRelativeName = Smgr->getMesh(relative.c_str());
	ASSERT_NE(byRelativeName, nullptr);
	std::remove(Path.c_str());
	EXPECT_EQ(Smgr->getMesh(relative.c_str()), byRelativeName);
	// The current directory belongs to the whole process, so leaving it changed would affect tests
	// that run later.
	std::filesystem::current_path(previous);
	FileSystem->changeCurrentDirectory(previous.string().c_str());

	// A loader that gives nothing passes the file on to the earlier ones, from its start.
	Smgr->getMeshCache()->clear();
	std::ofstream(Path) << "again";
	Log.clear();
	// The newest loader now refuses, so the search has to go back through "refusing" to reach
	// "builtIn".
	later->GivesMesh = false;
	mesh = Smgr->getMesh(Path.c_str());
	EXPECT_EQ(mesh, builtIn->Made);
	EXPECT_EQ(Log, (std::vector<std::string>{"later", "refusing", "builtIn"}));
}

TEST_F(SceneMeshTest, FailedLoadsLogAndReturnNull)
{
	RecordingLogger logger;
	EXPECT_EQ(Smgr->getMesh("/no/such/dir/mesh.fake"), nullptr);
	EXPECT_TRUE(logger.has("Could not load mesh, because file could not be opened: ", LOG_ERROR));

	addLoader("refusing", false);
	EXPECT_EQ(Smgr->getMesh(Path.c_str()), nullptr);
	EXPECT_TRUE(logger.has("Could not load mesh, file format seems to be unsupported", LOG_ERROR));
	// A failed load leaves no entry behind, so a later request for the same name tries the file
	// again.
	EXPECT_EQ(Smgr->getMeshCache()->getMeshCount(), 0u);
	// The cast picks the overload that takes an open file rather than a path.
	EXPECT_EQ(Smgr->getMesh((io::IReadFile*)0), nullptr);

	// Named built-in meshes are built once and then come from the cache.
	scene::IAnimatedMesh* sphere = Smgr->addSphereMesh("ball", 2.f);
	ASSERT_NE(sphere, nullptr);
	// The name alone is the key: the different size, 9 instead of 2, is ignored and the first
	// sphere comes back.
	EXPECT_EQ(Smgr->addSphereMesh("ball", 9.f), sphere);
	EXPECT_EQ(Smgr->getMesh("ball"), sphere);
}

TEST_F(SceneTest, FactoriesCreateBuiltInKindsAndLaterFactoriesWin)
{
	scene::ISceneNodeFactory* factory = Smgr->getDefaultSceneNodeFactory();
	ASSERT_NE(factory, nullptr);
	EXPECT_EQ(factory->getCreatableSceneNodeTypeCount(), 22u);
	EXPECT_EQ(factory->getCreateableSceneNodeType(9), scene::SceneNodeOctree);
	EXPECT_STREQ(factory->getCreateableSceneNodeTypeName(9), "octTree");
	// Valid indices run from 0 to 21, so 22 is the first one out of range.
	EXPECT_EQ(factory->getCreateableSceneNodeType(22), scene::SceneNodeUnknown);
	EXPECT_EQ(factory->getCreateableSceneNodeTypeName(22), nullptr);
	EXPECT_STREQ(Smgr->getSceneNodeTypeName(scene::SceneNodeBillboard), "billBoard");
	EXPECT_EQ(scene::SceneNodeCube, scene::makeTypeCode('c', 'u', 'b', 'e'));
	// The first character goes in the lowest byte: 'c' is 0x63, 'u' 0x75, 'b' 0x62 and 'e' 0x65,
	// giving 0x65627563.
	EXPECT_EQ((u32)scene::SceneNodeCube, 0x65627563u);

	struct Case
	{
		const char* name;
		scene::ESceneNodeType type;
	};
	// Three names share the camera type. "cameraMaya" is the last camera in the list, so it is the
	// active one after the loop.
	const Case cases[] = {{"cube", scene::SceneNodeCube}, {"sphere", scene::SceneNodeSphere},
		{"mesh", scene::SceneNodeMesh}, {"light", scene::SceneNodeLight}, {"empty", scene::SceneNodeEmpty},
		{"dummyTransformation", scene::SceneNodeDummyTransformation}, {"camera", scene::SceneNodeCamera},
		{"cameraFPS", scene::SceneNodeCamera}, {"cameraMaya", scene::SceneNodeCamera},
		{"billBoard", scene::SceneNodeBillboard}};
	for (const Case& c : cases)
	{
		scene::ISceneNode* node = Smgr->addSceneNode(c.name);
		ASSERT_NE(node, nullptr) << c.name;
		EXPECT_EQ(node->getType(), c.type) << c.name;
		EXPECT_EQ(node->getParent(), Smgr);
	}
	EXPECT_EQ(Smgr->getActiveCamera()->getAnimators().size(), 1u) << "the last camera is active, with its controller";
	EXPECT_EQ(Smgr->addSceneNode("shadowVolume"), nullptr);
	EXPECT_EQ(Smgr->addSceneNode("Cube"), nullptr) << "names compare exactly";

	CustomFactory* custom = new CustomFactory(Smgr);
	Smgr->registerSceneNodeFactory(custom);
	custom->drop();
	// The default factory plus the custom one.
	EXPECT_EQ(Smgr->getRegisteredSceneNodeFactoryCount(), 2u);
	EXPECT_EQ(Smgr->addSceneNode("cube")->getID(), 99);
	EXPECT_EQ(Smgr->addSceneNode("sphere")->getType(), scene::SceneNodeSphere) << "unknown to it: the default answers";
	EXPECT_STREQ(Smgr->getSceneNodeTypeName(scene::SceneNodeCube), "customCube");

	scene::ISceneNodeAnimatorFactory* animators = Smgr->getDefaultSceneNodeAnimatorFactory();
	EXPECT_EQ(animators->getCreatableSceneNodeAnimatorTypeCount(), 9u);
	EXPECT_EQ(animators->getCreateableSceneNodeAnimatorType(9), scene::AnimatorUnknown);
	EXPECT_STREQ(Smgr->getAnimatorTypeName(scene::AnimatorCollisionResponse), "collisionResponse");
	EXPECT_EQ(Smgr->getAnimatorTypeName(scene::AnimatorUnknown), nullptr);
	scene::ISceneNode* target = Smgr->addEmptySceneNode();
	scene::ISceneNodeAnimator* anim = Smgr->createSceneNodeAnimator("cameraMaya", target);
	ASSERT_NE(anim, nullptr);
	EXPECT_EQ(anim->getType(), scene::AnimatorCameraMaya);
	EXPECT_EQ(target->getAnimators().size(), 1u);
	EXPECT_EQ(anim->getReferenceCount(), 2) << "the caller's and the node's";
	// Only the caller's reference goes; the animator lives on in the target's list.
	anim->drop();
}

// The tree is the manager with children a and b, and hidden below a. Because hidden and b share
// id, name and type, the result reveals the order: depth first meets hidden first, while breadth
// first would meet b.
TEST_F(SceneTest, SearchesAreDepthFirstFromTheStartNodeAndSeeInvisibleNodes)
{
	scene::ISceneNode* a = Smgr->addEmptySceneNode(0, 1);
	scene::ISceneNode* hidden = Smgr->addCubeSceneNode(1, a, 2);
	hidden->setName("twin");
	// Makes hidden invisible through its parent too, without taking either node out of the
	// searches.
	a->setVisible(false);
	scene::ISceneNode* b = Smgr->addCubeSceneNode(1, 0, 2);
	b->setName("twin");

	EXPECT_EQ(Smgr->getSceneNodeFromId(2), hidden);
	EXPECT_EQ(Smgr->getSceneNodeFromName("twin"), hidden);
	EXPECT_EQ(Smgr->getSceneNodeFromName("twin", b), b);
	EXPECT_EQ(Smgr->getSceneNodeFromName("Twin"), nullptr);
	EXPECT_EQ(Smgr->getSceneNodeFromType(scene::SceneNodeCube), hidden);
	// The start node itself is tested, and without one the search starts at the manager, which is
	// the root node.
	EXPECT_EQ(Smgr->getSceneNodeFromType(scene::SceneNodeAny), Smgr);
	EXPECT_EQ(Smgr->getSceneNodeFromType(scene::SceneNodeAny, a), a);
	EXPECT_EQ(Smgr->getSceneNodeFromType(scene::SceneNodeLight), nullptr);

	core::array<scene::ISceneNode*> all;
	Smgr->getSceneNodesFromType(scene::SceneNodeAny, all);
	ASSERT_EQ(all.size(), 4u);
	EXPECT_EQ(all[0], Smgr);
	EXPECT_EQ(all[1], a);
	EXPECT_EQ(all[2], hidden);
	EXPECT_EQ(all[3], b);
}

TEST_F(SceneTest, EventsGoToTheActiveCameraAndClearEmptiesTheScene)
{
	// Value-initialised, so the event fields not set below are zero rather than indeterminate.
	SEvent e{};
	e.type = EVENT_KEY;
	e.key.key = KEY_UP;
	e.key.pressedDown = true;
	EXPECT_FALSE(Smgr->postEventFromUser(e)) << "no camera";
	Smgr->addCameraSceneNodeFPS();
	EXPECT_TRUE(Smgr->postEventFromUser(e));

	Smgr->addCubeSceneNode();
	Smgr->clear();
	EXPECT_TRUE(Smgr->getChildren().empty());
	EXPECT_EQ(Smgr->getActiveCamera(), nullptr);
	// The same key event was taken before the clear, so the refusal shows that the camera no
	// longer receives input.
	EXPECT_FALSE(Smgr->postEventFromUser(e));
}

TEST_F(SceneTest, NewSceneManagerSharesServicesAndMayCloneTheScene)
{
	Smgr->addCubeSceneNode(3, 0, 5)->setName("cube");
	Smgr->addSphereMesh("ball");
	scene::ISceneManager* copy = Smgr->createNewSceneManager(true);
	EXPECT_EQ(copy->getVideoDriver(), Driver);
	EXPECT_EQ(copy->getFileSystem(), FileSystem);
	// Sharing the cache means that a mesh loaded through one manager is found by name through the
	// other.
	EXPECT_EQ(copy->getMeshCache(), Smgr->getMeshCache());
	scene::ISceneNode* cloned = copy->getSceneNodeFromName("cube");
	ASSERT_NE(cloned, nullptr);
	EXPECT_NE(cloned, Smgr->getSceneNodeFromName("cube"));
	EXPECT_EQ(cloned->getSceneManager(), copy);
	EXPECT_EQ(cloned->getID(), 5);
	copy->drop();

	// Cloning is off by default: the cube is still in the first manager, yet the new one starts
	// with no children.
	scene::ISceneManager* empty = Smgr->createNewSceneManager();
	EXPECT_TRUE(empty->getRootSceneNode()->getChildren().empty());
	empty->drop();
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsFloat("DEBUG_Normal_Length"), 1.f);
}

} // end namespace test
} // end namespace qel
