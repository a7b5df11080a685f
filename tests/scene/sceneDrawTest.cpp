// One frame of the scene through the recording driver: pass order, sorting, light limit,
// culling, invisible subtrees, the deletion queue and nodes removed in the middle of a frame.
#include "sceneTestSupport.h"
#include "scene/ILightManager.h"
#include "scene/ILightSceneNode.h"
#include "scene/IMeshSceneNode.h"
#include "scene/CMeshBuffer.h"
#include "scene/IGeometryCreator.h"
#include "scene/SMesh.h"
#include <string>

namespace qel
{
namespace test
{
namespace
{

//! A node that registers for chosen passes and logs, when drawn, its name and the pass.
class PassNode : public scene::ISceneNode
{
public:
	// The log is borrowed and must outlive the last frame that draws the node. As with any new
	// node, the creator holds a reference besides the parent's and has to drop it.
	PassNode(scene::ISceneNode* parent, scene::ISceneManager* mgr, const char* name,
		std::vector<scene::ERenderPass> passes, std::vector<std::string>* log)
		: ISceneNode(parent, mgr), Passes(passes), Log(log), Box(-1, -1, -1, 1, 1, 1)
	{
		setName(name);
		// Whether the node is drawn then depends on its registration alone, so tests without a
		// camera can use it.
		setAutomaticCulling(scene::CullingOff);
	}

	void OnRegisterSceneNode() override
	{
		// Registers once per entry of Passes, so a pass listed twice is registered twice;
		// PassesRunInTheirFixedOrder relies on this.
		if (IsVisible)
			for (scene::ERenderPass pass : Passes)
				SceneManager->registerNodeForRendering(this, pass);
		ISceneNode::OnRegisterSceneNode();
	}

	void render() override
	{
		// The pass is logged as its number, for example "box:8" in the solid pass. Logging comes
		// before the callback, so the entry exists whatever the callback removes.
		Log->push_back(std::string(getName()) + ":" + std::to_string(SceneManager->getSceneNodeRenderPass()));
		if (OnRender)
			OnRender(this);
	}

	const core::aabbox3df& getBoundingBox() const override { return Box; }

	std::vector<scene::ERenderPass> Passes;
	std::vector<std::string>* Log;
	core::aabbox3df Box;
	// A plain function pointer, so a lambda assigned to it cannot capture anything; it finds its
	// data through the node it is given, as with Victim.
	void (*OnRender)(PassNode*) = 0;
	// Not reference counted. The callback that removes the victim has to clear it, or the next
	// frame would use a dead pointer.
	ISceneNode* Victim = 0;
};

//! Counts its calls; optionally removes a node (or its own node) while it runs.
class CountingAnimator : public scene::ISceneNodeAnimator
{
public:
	void animateNode(scene::ISceneNode* node, u32 timeMs) override
	{
		++Calls;
		LastTime = timeMs;
		if (RemoveOther)
			RemoveOther->remove();
		// Cleared after the first call, because the removed node may be freed and the animator
		// runs again in the next frame.
		RemoveOther = 0;
		// Has to stay the last step: removing the node may free it and, when the node holds the
		// last reference to this animator, the animator too. No member may be touched afterwards.
		if (RemoveOwnNode)
			node->remove();
	}
	scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override
	{
		// The clone starts with zero counts and without removal targets, so copying a node does
		// not copy the order to remove something.
		return new CountingAnimator();
	}

	u32 Calls = 0;
	u32 LastTime = 0;
	scene::ISceneNode* RemoveOther = 0;
	bool RemoveOwnNode = false;
};

//! Logs every hook with the pass or node it is called for.
class LoggingLightManager : public scene::ILightManager
{
public:
	explicit LoggingLightManager(std::vector<std::string>* log) : Log(log) {}
	void OnPreRender(core::array<scene::ISceneNode*>& lights) override
	{
		// Logs the number of lights handed over, so one registered light node gives "pre:1".
		Log->push_back("pre:" + std::to_string(lights.size()));
	}
	void OnPostRender() override { Log->push_back("post"); }
	void OnRenderPassPreRender(scene::ERenderPass pass) override { Log->push_back("begin:" + std::to_string(pass)); }
	void OnRenderPassPostRender(scene::ERenderPass pass) override { Log->push_back("end:" + std::to_string(pass)); }
	// The brackets show nesting: a node drawn between its two hooks reads "<box", "box:8", ">box".
	void OnNodePreRender(scene::ISceneNode* node) override { Log->push_back(std::string("<") + node->getName()); }
	void OnNodePostRender(scene::ISceneNode* node) override { Log->push_back(std::string(">") + node->getName()); }
	std::vector<std::string>* Log;
};

} // namespace

TEST_F(SceneTest, LightManagerHooksFrameEveryPassAndNode)
{
	std::vector<std::string> log;
	new PassNode(Smgr, Smgr, "lamp", {scene::PassLight}, &log);
	new PassNode(Smgr, Smgr, "box", {scene::PassSolid}, &log);
	// Gives up the references from new; the nodes live on through the tree.
	for (scene::ISceneNode* n : Smgr->getChildren())
		n->drop();
	LoggingLightManager* manager = new LoggingLightManager(&log);
	Smgr->setLightManager(manager);
	manager->drop();
	// The override material applies in the solid pass only.
	Driver->getOverrideMaterial().Passes = scene::PassSolid;

	frame();
	// Passes without nodes still get their begin and end. The lamp is drawn in pass 2 without node
	// hooks around it, while the box in pass 8 has them.
	const std::vector<std::string> expected = {"pre:1", "begin:1", "end:1", "begin:2", "lamp:2", "end:2",
		"begin:4", "end:4", "begin:8", "<box", "box:8", ">box", "end:8", "begin:64", "end:64", "begin:16", "end:16",
		"begin:32", "end:32", "post"};
	EXPECT_EQ(log, expected);
	EXPECT_FALSE(Driver->getOverrideMaterial().Enabled) << "switched off again after the solid pass";
	// The manager writes to the local log, so it is detached before the log goes out of scope.
	Smgr->setLightManager(0);
}

TEST_F(SceneTest, PassesRunInTheirFixedOrder)
{
	std::vector<std::string> log;
	// Added in the reverse of the drawing order: the order comes from the passes alone.
	new PassNode(Smgr, Smgr, "effect", {scene::PassTransparentEffect}, &log);
	new PassNode(Smgr, Smgr, "transparent", {scene::PassTransparent}, &log);
	new PassNode(Smgr, Smgr, "shadow", {scene::PassShadow}, &log);
	new PassNode(Smgr, Smgr, "solid", {scene::PassSolid}, &log);
	new PassNode(Smgr, Smgr, "sky", {scene::PassSkyBox}, &log);
	new PassNode(Smgr, Smgr, "light", {scene::PassLight}, &log);
	// A node registering twice for the camera pass is drawn there once.
	new PassNode(Smgr, Smgr, "camera", {scene::PassCamera, scene::PassCamera}, &log);
	for (scene::ISceneNode* n : Smgr->getChildren())
		n->drop();

	frame();
	// The numbers do not give the order: shadow, 64, runs after solid, 8, and before transparent,
	// 16. The camera appears once despite its two registrations.
	const std::vector<std::string> expected = {"camera:1", "light:2", "sky:4", "solid:8", "shadow:64",
		"transparent:16", "effect:32"};
	EXPECT_EQ(log, expected);
	// Outside a frame no pass is current, so the value must be reset after the last one.
	EXPECT_EQ(Smgr->getSceneNodeRenderPass(), scene::PassNone);

	// The shadow pass ends with one stencil fill in the shadow colour.
	ASSERT_EQ(Driver->countDraws(video::CRecordingDriver::DrawKind::StencilShadow), 1u);
	for (const video::CRecordingDriver::SDrawCall& d : Driver->Draws)
	{
		if (d.Kind == video::CRecordingDriver::DrawKind::StencilShadow)
		{
			EXPECT_EQ(d.Color, Smgr->getShadowColor());
		}
	}

	// Lists are emptied each frame: the next frame draws the same sequence again.
	log.clear();
	frame();
	// Had the first frame's entries stayed in the lists, nodes would show up twice here.
	EXPECT_EQ(log, expected);
}

TEST_F(SceneTest, SolidNodesAreGroupedByTextureAndTransparentOnesDrawnBackToFront)
{
	addCamera();
	video::IVideoDriver* driver = Driver;
	video::ITexture* a = driver->addTextureBySize(core::dimension2du(4, 4), "a.png");
	video::ITexture* b = driver->addTextureBySize(core::dimension2du(4, 4), "b.png");
	// The textures alternate, so drawing in the order of creation would switch four times.
	video::ITexture* textures[] = {a, b, a, b, a};
	for (u32 i = 0; i < 5; ++i)
		Smgr->addCubeSceneNode(1, 0, -1, core::vector3df((f32)i, 0, 50))->setMaterialTexture(0, textures[i]);
	const f32 depths[] = {20, 80, 50};
	for (f32 z : depths)
	{
		// X is 100 + z, so the X read back from a draw call tells which depth was drawn.
		scene::IMeshSceneNode* n = Smgr->addCubeSceneNode(1, 0, -1, core::vector3df(100 + z, 0, z));
		n->setMaterialType(video::MaterialType::TransparentAddColor);
	}

	frame();
	std::vector<const void*> solidTextures;
	std::vector<f32> transparentX;
	for (const video::CRecordingDriver::SDrawCall& d : Driver->Draws)
	{
		// Other kinds of draw calls say nothing about the order of the cubes and would upset the
		// counts.
		if (d.Kind != video::CRecordingDriver::DrawKind::VertexPrimitiveList)
			continue;
		if (d.Material.Type == video::MaterialType::TransparentAddColor)
			transparentX.push_back(d.World.getTranslation().X);
		else
			solidTextures.push_back(d.Material.getTexture(0));
	}
	ASSERT_EQ(solidTextures.size(), 5u);
	// Nodes sharing a texture are neighbours: the texture changes exactly once.
	u32 switches = 0;
	// Starts at 1 to compare with the predecessor; each comparison adds 0 or 1.
	for (size_t i = 1; i < solidTextures.size(); ++i)
		switches += solidTextures[i] != solidTextures[i - 1];
	EXPECT_EQ(switches, 1u);
	// Farthest first: depths 80, 50 and 20 were placed at X 180, 150 and 120. They were added as
	// 20, 80, 50, so the order of creation cannot pass.
	EXPECT_EQ(transparentX, (std::vector<f32>{180, 150, 120}));
}

TEST_F(SceneTest, MixedMeshIsDrawnInBothPassesEachWithItsOwnBuffers)
{
	addCamera();
	scene::SMesh* mesh = new scene::SMesh();
	for (u32 i = 0; i < 2; ++i)
	{
		scene::IMesh* cube = Smgr->getGeometryCreator()->createCubeMesh(core::vector3df(1, 1, 1));
		scene::IMeshBuffer* mb = cube->getMeshBuffer(0);
		mb->getMaterial().Type = i ? video::MaterialType::TransparentVertexAlpha : video::MaterialType::Solid;
		// The new mesh takes its own reference to the buffer, which therefore survives the drop of
		// the cube it came from.
		mesh->addMeshBuffer(mb);
		cube->drop();
	}
	// The mesh was put together by hand, so its box has to be brought up to date with the added
	// buffers before a node uses it.
	mesh->recalculateBoundingBox();
	Smgr->addMeshSceneNode(mesh, 0, -1, core::vector3df(0, 0, 20));
	mesh->drop();

	std::vector<std::string> log;
	frame();
	std::vector<video::MaterialType> drawn;
	for (const video::CRecordingDriver::SDrawCall& d : Driver->Draws)
		if (d.Kind == video::CRecordingDriver::DrawKind::VertexPrimitiveList)
			drawn.push_back(d.Material.Type);
	// One entry per buffer. A node drawing all its buffers in both passes would give four.
	EXPECT_EQ(drawn, (std::vector<video::MaterialType>{video::MaterialType::Solid,
		video::MaterialType::TransparentVertexAlpha}));
}

TEST_F(SceneTest, ReadOnlyMaterialsDrawTheBufferMaterialsAndHalfTransparencyAddsColour)
{
	addCamera();
	scene::IMesh* cube = Smgr->getGeometryCreator()->createCubeMesh(core::vector3df(1, 1, 1));
	scene::IMeshSceneNode* node = Smgr->addMeshSceneNode(cube, 0, -1, core::vector3df(0, 0, 20));
	cube->drop();

	node->getMaterial(0).Wireframe = true;
	frame();
	// Must hold before Draws[0] is read; with a single mesh drawn, that entry is the cube.
	ASSERT_EQ(drawnPositions().size(), 1u);
	EXPECT_TRUE(Driver->Draws[0].Material.Wireframe) << "the node's own copy is drawn";

	// From here the mesh buffer's own material is drawn, so the wireframe flag set on the node's
	// copy above must no longer show.
	node->setReadOnlyMaterials(true);
	node->getMaterial(0).Type = video::MaterialType::TransparentAddColor; // changes a copy only
	frame();
	ASSERT_EQ(drawnPositions().size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Material.Type, video::MaterialType::Solid);
	EXPECT_FALSE(Driver->Draws[0].Material.Wireframe);

	// The debug flag replaces the material type while drawing, even with read-only materials, so
	// the solid cube now goes out as TransparentAddColor.
	node->setDebugDataVisible(scene::DebugHalfTransparency);
	frame();
	ASSERT_EQ(drawnPositions().size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Material.Type, video::MaterialType::TransparentAddColor);
}

TEST_F(SceneTest, OnlyTheNearestLightsUpToTheDriverLimitAreUsed)
{
	addCamera();
	Driver->MaxLights = 2;
	// Deliberately unsorted: taking the first two would give 400 and 100 instead of 100 and 200.
	const f32 distances[] = {400, 100, 300, 200};
	for (f32 z : distances)
		Smgr->addLightSceneNode(0, core::vector3df(0, 0, z), video::SColorf(1, 1, 1), 1.f);
	Smgr->setAmbientLight(video::SColorf(0.5f, 0.25f, 0.f));

	frame();
	ASSERT_EQ(Driver->getDynamicLightCount(), 2u);
	// The lights that are kept reach the driver nearest first.
	EXPECT_EQ(Driver->getDynamicLight(0).Position.Z, 100.f);
	EXPECT_EQ(Driver->getDynamicLight(1).Position.Z, 200.f);
}

TEST_F(SceneTest, LightsAreNearerByHalfTheirBoxExtentSquared)
{
	// A light's box has the half side radius^2 / 2. Radius 10 at z = 150: 150^2 - 0.5 x 3 x
	// 100^2 = 7500, nearer than radius 1 at z = 100 (10000 - 1.5); radius 9 gives 22500 - 9841.5.
	addCamera();
	Driver->MaxLights = 1;
	for (const f32 radius : {10.f, 9.f})
	{
		scene::ISceneNode* nearer = Smgr->addLightSceneNode(0, core::vector3df(0, 0, 100), video::SColorf(1, 1, 1), 1.f);
		scene::ISceneNode* large = Smgr->addLightSceneNode(0, core::vector3df(0, 0, 150), video::SColorf(1, 1, 1), radius);
		frame();
		ASSERT_EQ(Driver->getDynamicLightCount(), 1u);
		EXPECT_EQ(Driver->getDynamicLight(0).Position.Z, radius == 10.f ? 150.f : 100.f) << radius;
		nearer->remove();
		large->remove();
	}
}

TEST_F(SceneTest, FrustumBoxKeepsANodeWhoseCornersLieOnAPlane)
{
	// The camera's near plane is z = 1: a cube reaching exactly to it touches the view and is
	// drawn; one that stops a hundredth short lies wholly in front of the plane and is culled.
	addCamera();
	const struct
	{
		f32 farZ;
		bool drawn;
	} cases[] = {{1.f, true}, {0.99f, false}, {1.01f, true}};
	for (const auto& c : cases)
	{
		scene::ISceneNode* cube = Smgr->addCubeSceneNode(0.5f, 0, -1, core::vector3df(0, 0, c.farZ - 0.25f));
		cube->setAutomaticCulling(scene::CullingFrustumBox);
		frame();
		EXPECT_EQ(c.drawn, !Driver->Draws.empty()) << c.farZ;
		cube->remove();
	}
}

TEST_F(SceneTest, EachCullingModeDecidesWhetherAnOutsideNodeIsDrawn)
{
	addCamera();
	struct Case
	{
		// A bit mask: modes can be combined with |, as in the row with the box and the frustum
		// box.
		u32 culling;
		core::vector3df position;
		// Multiplies the cube's edge of 2: at 30 the cube is 60 wide and, from its centre at x =
		// 60, reaches well inside the 48 that are visible.
		f32 scale;
		bool drawn;
	};
	// (0,0,-100) is behind the camera; (300,0,50) is inside the frustum's box but outside its
	// planes; (0,0,50) is in plain view. At z = 50 the view is about 48 wide to each side, so a
	// cube of edge 2 at x = 60 is outside, and scaled by 30 it reaches in.
	const Case cases[] = {
		{scene::CullingOff, {0, 0, -100}, 1, true},
		{scene::CullingBox, {0, 0, -100}, 1, false},
		{scene::CullingFrustumBox, {0, 0, -100}, 1, false},
		{scene::CullingFrustumSphere, {0, 0, -100}, 1, true},
		{scene::CullingBox, {300, 0, 50}, 1, true},
		{scene::CullingFrustumBox, {300, 0, 50}, 1, false},
		{scene::CullingBox | scene::CullingFrustumBox, {0, 0, 50}, 1, true},
		{scene::CullingFrustumBox, {60, 0, 50}, 1, false},
		{scene::CullingFrustumBox, {60, 0, 50}, 30, true},
	};
	for (const Case& c : cases)
	{
		// Turned by 30 degrees around Y, so the cube's own box is not aligned with the world axes
		// and the culling has to cope with that.
		scene::ISceneNode* cube = Smgr->addCubeSceneNode(2, 0, -1, c.position, core::vector3df(0, 30, 0),
			core::vector3df(c.scale, c.scale, c.scale));
		cube->setAutomaticCulling(c.culling);
		frame();
		EXPECT_EQ(drawnPositions().size(), c.drawn ? 1u : 0u)
			<< "culling " << c.culling << " at " << c.position.X << "," << c.position.Z << " scale " << c.scale;
		// Leaves the scene empty for the next row, whose expected count is one cube or none.
		cube->remove();
	}
}

TEST(SceneCulling, OcclusionQueryResultZeroCullsOnlyNodesThatAskForIt)
{
	//! A driver whose every occlusion query found nothing visible.
	struct AllOccludedDriver : video::CRecordingDriver
	{
		using CRecordingDriver::CRecordingDriver;
		// The same answer for both cubes, so a difference in drawing can come from their culling
		// modes alone.
		u32 getOcclusionQueryResult(scene::ISceneNode*) const override { return 0; }
	};
	AllOccludedDriver* driver = new AllOccludedDriver(0, core::dimension2du(640, 480));
	scene::CSceneManager* smgr = new scene::CSceneManager(driver, 0, 0);
	smgr->addCameraSceneNode();
	smgr->addCubeSceneNode(1, 0, -1, core::vector3df(0, 0, 20))->setAutomaticCulling(scene::CullingOcclusionQuery);
	// Keeps its default culling mode and so ignores the query result; Z 30 tells it apart from the
	// cube at 20.
	smgr->addCubeSceneNode(1, 0, -1, core::vector3df(0, 0, 30));
	smgr->drawAll();
	ASSERT_EQ(driver->countDraws(video::CRecordingDriver::DrawKind::VertexPrimitiveList), 1u);
	for (const video::CRecordingDriver::SDrawCall& d : driver->Draws)
	{
		if (d.Kind == video::CRecordingDriver::DrawKind::VertexPrimitiveList)
		{
			EXPECT_EQ(d.World.getTranslation().Z, 30.f);
		}
	}
	// The scene manager was built on the driver and goes first. The test's own reference keeps the
	// driver until its draw calls have been read.
	smgr->drop();
	driver->drop();
}

TEST_F(SceneTest, InvisibleSubtreeIsNeitherAnimatedNorDrawn)
{
	addCamera();
	scene::ISceneNode* group = Smgr->addEmptySceneNode();
	scene::ISceneNode* child = Smgr->addCubeSceneNode(1, group, -1, core::vector3df(0, 0, 20));
	// The local reference is kept to the end, because the counters are read after the frames.
	CountingAnimator* anim = new CountingAnimator();
	child->addAnimator(anim);

	frame(10);
	EXPECT_EQ(anim->Calls, 1u);
	EXPECT_EQ(anim->LastTime, 10u);
	EXPECT_EQ(drawnPositions().size(), 1u);

	// Hides the parent alone; the child's own flag is unchanged, yet isTrulyVisible() must report
	// false for it.
	group->setVisible(false);
	child->setPosition(core::vector3df(0, 0, 30));
	frame(20);
	EXPECT_EQ(anim->Calls, 1u);
	EXPECT_TRUE(drawnPositions().empty());
	// The child was moved to 30 while hidden, but the frame does not descend into the hidden
	// group, so the value of the first frame remains.
	EXPECT_EQ(child->getAbsolutePosition().Z, 20.f) << "the absolute transformation stops updating";
	EXPECT_FALSE(child->isTrulyVisible());
	anim->drop();
}

TEST_F(SceneTest, DeletionQueueRemovesAtTheEndOfTheFrame)
{
	addCamera();
	scene::ISceneNode* cube = Smgr->addCubeSceneNode(1, 0, -1, core::vector3df(0, 0, 20));
	// An extra reference, so that the cube can still be examined after the queue has released it.
	cube->grab();
	Smgr->addToDeletionQueue(cube);
	Smgr->addToDeletionQueue(cube);
	Smgr->addToDeletionQueue(0);
	// One reference from the tree, one from grab() and one for each of the two queue entries; the
	// null entry is accepted without effect.
	EXPECT_EQ(cube->getReferenceCount(), 4);

	frame();
	EXPECT_EQ(drawnPositions().size(), 1u) << "still drawn in the frame it was queued in";
	// Queueing the cube twice must be harmless: the second entry meets a node that has already
	// left the tree.
	EXPECT_EQ(cube->getParent(), nullptr);
	EXPECT_EQ(cube->getReferenceCount(), 1) << "the tree's and both queue references are gone";
	cube->drop();
}

TEST_F(SceneTest, NodesRemovedDuringAFrameAreNotUsedAfterTheyAreFreed)
{
	// Runs under AddressSanitizer: any use of a freed node fails the test run.
	addCamera();
	// Added before the cubes, so that its animator removes the sibling while the walk over the
	// children is still on its way there.
	scene::ISceneNode* first = Smgr->addEmptySceneNode();
	scene::ISceneNode* doomedSibling = Smgr->addCubeSceneNode(1, 0, -1, core::vector3df(0, 0, 20));
	scene::ISceneNode* selfRemoving = Smgr->addCubeSceneNode(1, 0, -1, core::vector3df(1, 0, 20));

	CountingAnimator* removeSibling = new CountingAnimator();
	removeSibling->RemoveOther = doomedSibling;
	first->addAnimator(removeSibling);
	// The node now holds the last reference, so the animator is freed together with it. For
	// removeSelf below, this happens during its own call.
	removeSibling->drop();

	CountingAnimator* removeSelf = new CountingAnimator();
	removeSelf->RemoveOwnNode = true;
	selfRemoving->addAnimator(removeSelf);
	removeSelf->drop();
	frame();
	EXPECT_EQ(Smgr->getChildren().size(), 2u); // the camera and the first node

	// A node drawn in the solid pass removes another that is still waiting in the same pass.
	std::vector<std::string> log;
	// Both are in the same pass and the killer is added first, so the victim is still waiting when
	// the callback runs.
	PassNode* killer = new PassNode(Smgr, Smgr, "killer", {scene::PassSolid}, &log);
	PassNode* victim = new PassNode(Smgr, Smgr, "victim", {scene::PassSolid}, &log);
	killer->Victim = victim;
	killer->OnRender = [](PassNode* self)
	{
		if (self->Victim)
			self->Victim->remove();
		// The victim is gone from the tree by now; clearing the pointer keeps a further frame from
		// removing it again.
		self->Victim = 0;
	};
	// After these drops the tree holds the nodes, so remove() would free the victim at once if the
	// pass held no reference of its own.
	killer->drop();
	victim->drop();
	frame();
	// Both nodes were logged: a node removed in the middle of a pass is still drawn in it and must
	// stay alive until then.
	EXPECT_EQ(log.size(), 2u);
	EXPECT_EQ(Smgr->getSceneNodeFromName("victim"), nullptr);
}

TEST_F(SceneTest, TheActiveCameraSetsViewAndProjectionBeforeRegistration)
{
	scene::ICameraSceneNode* cam = addCamera();
	cam->setPosition(core::vector3df(0, 0, -10));
	frame();
	bool sawProjection = false;
	bool sawView = false;
	// Walks the calls in recorded order. A matching view matrix counts only if the projection was
	// seen before it, because sawView takes over the value of sawProjection.
	for (const video::CRecordingDriver::STransformCall& t : Driver->Transforms)
	{
		if (t.State == video::TransformState::Projection && t.Matrix == cam->getProjectionMatrix())
			sawProjection = true;
		if (t.State == video::TransformState::View && t.Matrix == cam->getViewMatrix())
			sawView = sawProjection; // the view comes after the projection
	}
	EXPECT_TRUE(sawProjection);
	EXPECT_TRUE(sawView);
	// Element 14 is the view matrix's translation along Z: with the camera at Z -10 the world
	// origin lies 10 in front of it. A matrix from before setPosition() would not give 10.
	EXPECT_EQ(cam->getViewMatrix()[14], 10.f) << "the camera moved before it rendered";
}

} // end namespace test
} // end namespace qel
