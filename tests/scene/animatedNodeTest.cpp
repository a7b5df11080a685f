// The animated mesh node: the frame clock (loops, speed, end callback), posing key-frame and
// skinned meshes, bones in read and control mode, transitions, drawing, attributes and clones.
#include "meshTestSupport.h"
#include "sceneTestSupport.h"
#include "skinnedTestSupport.h"
#include "io/CAttributes.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/IMeshCache.h"
#include "scene/SAnimatedMesh.h"
#include "video/sceneSeam.h"

namespace qel
{
namespace test
{
namespace
{

//! A 20-frame mesh whose frame f is one triangle moved f along X; records what it was asked.
struct SFrameMesh : public scene::SAnimatedMesh
{
	// Frame f has a box from X = f to f + 1, so a test can tell from the box alone which frame a
	// node took. Each object is dropped once it has been handed to its holder, which gives up the
	// reference from new.
	SFrameMesh()
	{
		for (s32 f = 0; f < 20; ++f)
		{
			scene::SMesh* m = new scene::SMesh();
			scene::SMeshBuffer* b = makeBuffer({{(f32)f, 0, 0}, {(f32)f + 1, 1, 0}, {(f32)f, 1, 0}}, {0, 1, 2});
			m->addMeshBuffer(b);
			b->drop();
			m->recalculateBoundingBox();
			addMesh(m);
			m->drop();
		}
		recalculateBoundingBox();
	}
	// Notes the arguments first, then lets the base class answer, so the node still works with a
	// real mesh. Only the latest request is kept.
	scene::IMesh* getMesh(s32 frame, s32 detail, s32 start, s32 end) override
	{
		LastFrame = frame;
		LastDetail = detail;
		LastStart = start;
		LastEnd = end;
		return scene::SAnimatedMesh::getMesh(frame, detail, start, end);
	}
	// -9 is outside the frames 0 to 19, so a value that was never requested can't pass for a real
	// one.
	s32 LastFrame = -9, LastDetail = -9, LastStart = -9, LastEnd = -9;
};

// Node is a plain pointer without a reference of its own. The tests only compare it with a node
// they know.
struct SCountingCallback : public scene::AnimationEndCallback
{
	void OnAnimationEnd(scene::IAnimatedMeshSceneNode* node) override
	{
		++Calls;
		Node = node;
	}
	u32 Calls = 0;
	scene::IAnimatedMeshSceneNode* Node = 0;
};

// The fixture holds the reference to Frames from its construction until its destructor drops it. A
// test that passes Frames to a node must not drop it again.
class AnimatedNodeTest : public SceneTest
{
protected:
	AnimatedNodeTest() : Frames(new SFrameMesh()) {}
	~AnimatedNodeTest() override { Frames->drop(); }

	scene::IAnimatedMeshSceneNode* addNode(scene::IAnimatedMesh* mesh)
	{
		return Smgr->addAnimatedMeshSceneNode(mesh);
	}

	//! Relative Z rotation of a bone in (-180, 180].
	static f32 rotationZ(const scene::ISceneNode* bone)
	{
		// fmod keeps the sign, so z lies strictly between -360 and 360 and one correction in
		// either direction is enough. 315 becomes -45, and -180 becomes 180, because the lower
		// bound is excluded.
		f32 z = std::fmod(bone->getRotation().Z, 360.f);
		if (z > 180.f)
			z -= 360.f;
		if (z <= -180.f)
			z += 360.f;
		return z;
	}

	SFrameMesh* Frames;
};

TEST_F(AnimatedNodeTest, FrameClockLoopsClampsAndCallsTheEndCallback)
{
	// The times are milliseconds passed to OnAnimate in order. The first call only sets the time
	// base, so the elapsed time counts from the first entry.
	struct Case
	{
		const char* what;
		bool loop;
		f32 fps;
		s32 begin, end;
		std::vector<u32> times;
		s32 start, last;
		f32 frame;
		u32 endCalls;
	};
	// At 25 frames per second a frame lasts 40 ms. After 800 ms the clock has gone 20 frames:
	// looping over 0 to 19 takes off the length 19 and gives 1, and backwards 19 - 20 = -1 becomes
	// 18. Without a loop it clamps. In the third row the steps to 800 and 840 each report the end,
	// while the repeated 840 has no elapsed time and reports nothing, hence 2 calls. The reversed
	// range is swapped to 2 to 10, and 200 ms add 5 frames to 2.
	const Case cases[] = {
		{"loop forward", true, 25, 0, 19, {0, 400}, 0, 19, 10, 0},
		{"loop wraps", true, 25, 0, 19, {0, 800}, 0, 19, 1, 0},
		{"clamps at the end, calls every step", false, 25, 0, 19, {0, 800, 840, 840}, 0, 19, 19, 2},
		{"loop backwards", true, -25, 0, 19, {0, 400}, 0, 19, 9, 0},
		{"backwards wraps", true, -25, 0, 19, {0, 800}, 0, 19, 18, 0},
		{"backwards clamps at the start", false, -25, 0, 19, {0, 800}, 0, 19, 0, 1},
		{"speed 0 stands still", true, 0, 0, 19, {0, 5000}, 0, 19, 0, 0},
		{"reversed range", true, 25, 10, 2, {0, 200}, 2, 10, 7, 0},
		{"range beyond the mesh", true, 25, -5, 100, {0}, 0, 19, 0, 0},
		{"one-frame range", false, 25, 5, 5, {0, 1000}, 5, 5, 5, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Each row gets a new node, so neither the time base nor the frame of one row carries over
		// to the next.
		scene::IAnimatedMeshSceneNode* node = addNode(Frames);
		SCountingCallback* cb = new SCountingCallback();
		node->setAnimationEndCallback(cb);
		// The speed is set before the loop because its sign decides where setFrameLoop puts the
		// clock: at the start when running forward, at the end when running backward.
		node->setAnimationSpeed(c.fps);
		EXPECT_FLOAT_EQ(node->getAnimationSpeed(), c.fps);
		node->setLoopMode(c.loop);
		EXPECT_TRUE(node->setFrameLoop(c.begin, c.end));
		EXPECT_EQ(node->getStartFrame(), c.start);
		EXPECT_EQ(node->getEndFrame(), c.last);
		for (u32 t : c.times)
			node->OnAnimate(t);
		EXPECT_NEAR(node->getFrameNr(), c.frame, 1e-3);
		EXPECT_EQ(cb->Calls, c.endCalls);
		if (c.endCalls)
		{
			EXPECT_EQ(cb->Node, node);
		}
		node->remove();
		cb->drop();
	}

	// A speed that is not a number stops the clock instead of poisoning the frame.
	scene::IAnimatedMeshSceneNode* node = addNode(Frames);
	node->setAnimationSpeed(std::nanf(""));
	EXPECT_EQ(node->getAnimationSpeed(), 0.f);
	node->setCurrentFrame(std::nanf(""));
	node->OnAnimate(0);
	// The second call is the one with elapsed time, so it shows that the frame stays finite when
	// the clock really steps.
	node->OnAnimate(100);
	EXPECT_TRUE(std::isfinite(node->getFrameNr()));
}

TEST_F(AnimatedNodeTest, AsksKeyFrameMeshesForFrameAndFractionAndTakesTheirBox)
{
	scene::IAnimatedMeshSceneNode* node = addNode(Frames);
	EXPECT_EQ(node->getType(), scene::SceneNodeAnimatedMesh);
	EXPECT_EQ(node->getMaterialCount(), 1u);
	node->setFrameLoop(0, 19);
	node->OnAnimate(1000);
	// 420 ms after the first call at the default speed is frame 10.5. The mesh is asked for frame
	// 10 and a detail of 500 thousandths, with a tolerance of 1 for float rounding.
	node->OnAnimate(1420);
	EXPECT_EQ(Frames->LastFrame, 10);
	EXPECT_NEAR(Frames->LastDetail, 500, 1);
	EXPECT_EQ(Frames->LastStart, 0);
	EXPECT_EQ(Frames->LastEnd, 19);
	expectNear(node->getBoundingBox().MinEdge, {10, 0, 0});
	expectNear(node->getBoundingBox().MaxEdge, {11, 1, 0});

	// Occlusion queries use frame 0 of the mesh.
	EXPECT_EQ(video::sceneSeam::occlusionMesh(node), Frames->Meshes[0]);
}

TEST_F(AnimatedNodeTest, BonesFollowTheJointsInReadMode)
{
	STwoJointMesh m;
	scene::IAnimatedMeshSceneNode* node = addNode(m.mesh);
	node->setPosition(core::vector3df(100, 0, 0));
	// Speed 0 holds the clock, so the pose depends only on setCurrentFrame and not on the time
	// given to OnAnimate.
	node->setAnimationSpeed(0);
	EXPECT_EQ(node->getJointCount(), 2u);
	scene::IBoneSceneNode* root = node->getJointNode("root");
	scene::IBoneSceneNode* arm = node->getJointNode("arm");
	ASSERT_TRUE(root && arm);
	EXPECT_EQ(node->getJointNode(1u), arm);
	EXPECT_EQ(node->getXJointNode("arm"), arm);
	EXPECT_EQ(node->getMS3DJointNode("arm"), arm);
	EXPECT_STREQ(arm->getBoneName(), "arm");
	EXPECT_EQ(arm->getBoneIndex(), 1u);
	EXPECT_EQ(root->getParent(), node);
	EXPECT_EQ(arm->getParent(), root);

	node->setCurrentFrame(5);
	node->OnAnimate(0);
	// Bone positions are relative to the parent: root moves 5 along X in the node, and arm sits 5
	// above root. The absolute position adds the node's 100 as well, giving (105, 5, 0). Vertex 0
	// follows root from X = 1 to 6.
	expectNear(root->getPosition(), {5, 0, 0});
	expectNear(arm->getPosition(), {0, 5, 0});
	EXPECT_NEAR(rotationZ(arm), -45.f, 1e-3);
	expectNear(arm->getAbsolutePosition(), {105, 5, 0});
	// A bone's absolute transformation is the node's times the joint's animated global one.
	EXPECT_TRUE(arm->getAbsoluteTransformation().equals(node->getAbsoluteTransformation() * m.arm->GlobalAnimatedMatrix,
		1e-4f));
	expectNear(m.vertex(0), {6, 0, 0});

	// Reading a material does not re-pose the mesh.
	node->setReadOnlyMaterials(true);
	node->getMaterial(0);
	expectNear(m.vertex(0), {6, 0, 0});
}

TEST_F(AnimatedNodeTest, BonesDriveTheMeshInControlMode)
{
	STwoJointMesh m;
	scene::IAnimatedMeshSceneNode* node = addNode(m.mesh);
	node->setAnimationSpeed(0);
	node->setJointMode(scene::JointModeControl);
	// In control mode the bone is the source: moving root to X = 20 must carry vertex 0 from 1 to
	// 21, and the bounding box must follow the posed vertices too.
	node->getJointNode("root")->setPosition(core::vector3df(20, 0, 0));
	node->OnAnimate(0);
	expectNear(m.vertex(0), {21, 0, 0});
	expectNear(m.vertex(1), {20, 1, 0});
	expectNear(node->getBoundingBox().MaxEdge, {22, 1, 0});
}

TEST_F(AnimatedNodeTest, TransitionsBlendFromTheSavedPose)
{
	STwoJointMesh m;
	scene::IAnimatedMeshSceneNode* node = addNode(m.mesh);
	node->setAnimationSpeed(0);
	node->OnAnimate(0);
	scene::IBoneSceneNode* root = node->getJointNode("root");
	scene::IBoneSceneNode* arm = node->getJointNode("arm");
	expectNear(root->getPosition(), {0, 0, 0});

	// A 0.5 s transition switches to control mode: the mesh now follows the bones.
	node->setTransitionTime(0.5f);
	node->setCurrentFrame(8);
	node->OnAnimate(250);
	// OnAnimate alone has not moved the bones yet, so the mesh still shows the saved pose.
	expectNear(m.vertex(0), {1, 0, 0});

	// Half way through: half of the way to frame 8's pose (root at 8, arm at 72 degrees).
	node->animateJoints();
	expectNear(root->getPosition(), {4, 0, 0});
	EXPECT_NEAR(rotationZ(arm), -36.f, 1e-2);
	// Posing the mesh from the bones takes another OnAnimate after animateJoints. The time is
	// unchanged, so only the new bone positions show: 1 + 4 = 5.
	node->OnAnimate(250);
	expectNear(m.vertex(0), {5, 0, 0});

	// Past the transition time the pose is frame 8's.
	node->OnAnimate(600);
	node->animateJoints();
	expectNear(root->getPosition(), {8, 0, 0});
	EXPECT_NEAR(rotationZ(arm), -72.f, 1e-2);

	// No transition time: the joints are left alone and the mesh animates by itself.
	node->setTransitionTime(0);
	root->setPosition(core::vector3df(50, 0, 0));
	// If the mesh still followed the bones, vertex 0 would land at 51. Frame 3 of the mesh's own
	// animation gives 1 + 3 = 4.
	node->setCurrentFrame(3);
	node->OnAnimate(700);
	expectNear(m.vertex(0), {4, 0, 0});
}

TEST_F(AnimatedNodeTest, DrawsSkinnedBuffersWithTheirTransformation)
{
	scene::CSkinnedMesh* mesh = static_cast<scene::CSkinnedMesh*>(Smgr->createSkinnedMesh());
	scene::SSkinMeshBuffer* solid = mesh->addMeshBuffer();
	scene::SSkinMeshBuffer* glass = mesh->addMeshBuffer();
	for (scene::SSkinMeshBuffer* b : {solid, glass})
	{
		for (const core::vector3df& p : {core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)})
			b->Vertices_Standard.pushBack(video::S3DVertex(p, {}, 0xFFFFFFFF, {}));
		for (u16 i : {0, 1, 2})
			b->Indices.pushBack(i);
	}
	glass->Material.Type = video::MaterialType::TransparentAddColor;
	scene::ISkinnedMesh::SJoint* j = mesh->addJoint();
	j->LocalMatrix.setTranslation(core::vector3df(0, 100, 0));
	// Attaches only buffer 0, the solid one, to the joint. The glass buffer gets no joint
	// transformation and serves as the comparison.
	j->AttachedMeshes.pushBack(0);
	mesh->finalize();

	addCamera();
	scene::IAnimatedMeshSceneNode* node = addNode(mesh);
	// The node keeps the mesh alive from here on.
	mesh->drop();
	// Without culling the draws don't depend on what the camera sees.
	node->setAutomaticCulling(scene::CullingOff);
	node->setPosition(core::vector3df(5, 0, 50));
	frame(0);
	const std::vector<core::vector3df> drawn = drawnPositions();
	ASSERT_EQ(drawn.size(), 2u);
	// The solid buffer is drawn at the node's position plus the joint's 100 along Y, the glass one
	// at the node's position only. Solid comes first because transparent materials are drawn in a
	// later pass.
	expectNear(drawn[0], {5, 100, 50});
	expectNear(drawn[1], {5, 0, 50});
	EXPECT_EQ(Driver->Draws[1].Material.Type, video::MaterialType::TransparentAddColor);

	// Rendering from identity drops the buffer's joint transformation as well as the node's, so
	// both draws end up at the origin.
	node->setRenderFromIdentity(true);
	frame(10);
	for (const core::vector3df& p : drawnPositions())
		expectNear(p, {0, 0, 0});
}

TEST_F(AnimatedNodeTest, DrawsTheSkeletonAsDebugData)
{
	STwoJointMesh m;
	addCamera();
	scene::IAnimatedMeshSceneNode* node = addNode(m.mesh);
	node->setAutomaticCulling(scene::CullingOff);
	node->setAnimationSpeed(0);
	node->setCurrentFrame(5);
	node->setDebugDataVisible(scene::DebugSkeleton);
	frame(0);
	// The pointers refer to entries of Driver->Draws, so no further frame may be drawn while they
	// are in use.
	std::vector<const video::CRecordingDriver::SDrawCall*> lines;
	for (const video::CRecordingDriver::SDrawCall& d : Driver->Draws)
		if (d.Kind == video::CRecordingDriver::DrawKind::Line3D)
			lines.push_back(&d);
	// A line joins a joint to its child, so two joints give one line, from root at (5, 0, 0) to
	// arm at (5, 5, 0).
	ASSERT_EQ(lines.size(), 1u);
	expectNear(lines[0]->Start3D, {5, 0, 0});
	expectNear(lines[0]->End3D, {5, 5, 0});
	EXPECT_EQ(lines[0]->Color, video::SColor(255, 51, 66, 255));
}

TEST_F(AnimatedNodeTest, NodeWithoutMeshAndFailedLookupsStaySafe)
{
	RecordingLogger log;
	// Creating the node by type name gives one without a mesh, while addAnimatedMeshSceneNode
	// refuses a null mesh and returns null.
	scene::ISceneNode* empty = Smgr->addSceneNode("animatedMesh");
	ASSERT_TRUE(empty);
	EXPECT_EQ(empty->getType(), scene::SceneNodeAnimatedMesh);
	addCamera();
	frame(0);
	frame(100);
	EXPECT_TRUE(drawnPositions().empty());
	EXPECT_EQ(Smgr->addAnimatedMeshSceneNode(0), nullptr);

	scene::IAnimatedMeshSceneNode* keyframed = addNode(Frames);
	EXPECT_EQ(keyframed->getJointNode("root"), nullptr);
	EXPECT_TRUE(log.has("No mesh, or mesh not of skinned mesh type", LOG_WARNING));
	EXPECT_EQ(keyframed->getJointCount(), 0u);
	EXPECT_FALSE(keyframed->setMD2Animation(0u));

	STwoJointMesh m;
	scene::IAnimatedMeshSceneNode* node = addNode(m.mesh);
	EXPECT_EQ(node->getJointNode("nobody"), nullptr);
	EXPECT_TRUE(log.has("Joint with specified name not found in skinned mesh", LOG_DEBUG));
	// The mesh has joints 0 and 1, so 2 is the first index out of range. This lookup warns,
	// whereas an unknown name is only a debug message.
	EXPECT_EQ(node->getJointNode(2u), nullptr);
	EXPECT_TRUE(log.has("Joint not loaded into node", LOG_WARNING));

	// A bone taken out of the tree leaves an empty slot, not a dangling one.
	scene::IBoneSceneNode* root = node->getJointNode("root");
	// arm is a child of root and leaves the tree with it. The two OnAnimate calls then have to
	// pose the mesh with bones missing.
	node->removeChild(root);
	EXPECT_EQ(node->getJointNode(0u), nullptr);
	node->OnAnimate(0);
	node->OnAnimate(50);
}

TEST_F(AnimatedNodeTest, AttributesRoundTripAndMeshReload)
{
	STwoJointMesh m;
	// The cache entry gives the mesh a name. Serializing writes that name, and the node without a
	// mesh uses it below to find the mesh again.
	Smgr->getMeshCache()->addMesh("walker.b3d", m.mesh);
	scene::IAnimatedMeshSceneNode* node = addNode(m.mesh);
	node->setAnimationSpeed(50);
	node->setLoopMode(false);
	node->setReadOnlyMaterials(true);
	node->setFrameLoop(2, 7);

	io::IAttributes* attr = io::createAttributes();
	node->serializeAttributes(attr);
	EXPECT_STREQ(attr->getAttributeAsString("Mesh").c_str(), "walker.b3d");
	// The attribute holds frames per millisecond despite its name: 50 per second is written as
	// 0.05, and reading it restores 50.
	EXPECT_FLOAT_EQ(attr->getAttributeAsFloat("FramesPerSecond"), 0.05f);
	EXPECT_EQ(attr->getAttributeAsInt("StartFrame"), 2);
	EXPECT_EQ(attr->getAttributeAsInt("EndFrame"), 7);
	EXPECT_FALSE(attr->getAttributeAsBool("Looping"));

	// The same mesh: flags, speed and frames are taken as they are.
	scene::IAnimatedMeshSceneNode* same = addNode(m.mesh);
	same->deserializeAttributes(attr);
	EXPECT_FLOAT_EQ(same->getAnimationSpeed(), 50.f);
	EXPECT_FALSE(same->getLoopMode());
	EXPECT_TRUE(same->isReadOnlyMaterials());
	EXPECT_EQ(same->getStartFrame(), 2);
	EXPECT_EQ(same->getEndFrame(), 7);

	// A node without the mesh loads it from the cache, which resets the loop to the whole mesh.
	scene::IAnimatedMeshSceneNode* fresh =
		static_cast<scene::IAnimatedMeshSceneNode*>(Smgr->addSceneNode("animatedMesh"));
	fresh->deserializeAttributes(attr);
	EXPECT_EQ(fresh->getMesh(), m.mesh);
	EXPECT_EQ(fresh->getStartFrame(), 0);
	EXPECT_EQ(fresh->getEndFrame(), 9);
	attr->drop();
}

TEST_F(AnimatedNodeTest, ClonesGetTheirOwnBones)
{
	STwoJointMesh m;
	scene::IAnimatedMeshSceneNode* node = addNode(m.mesh);
	SCountingCallback* cb = new SCountingCallback();
	node->setAnimationEndCallback(cb);
	node->setAnimationSpeed(-10);
	node->setLoopMode(false);
	// With a negative speed the loop starts at its end, so the current frame is 6, and the clone
	// has to take over that frame as well.
	node->setFrameLoop(1, 6);
	// Fetching a bone first makes sure the original has bones before it is cloned, so the
	// comparison below can tell shared bones from separate ones.
	scene::IBoneSceneNode* bone = node->getJointNode("arm");

	scene::IAnimatedMeshSceneNode* copy = static_cast<scene::IAnimatedMeshSceneNode*>(node->clone());
	ASSERT_TRUE(copy);
	EXPECT_EQ(copy->getParent(), node->getParent());
	EXPECT_EQ(copy->getMesh(), m.mesh);
	EXPECT_FLOAT_EQ(copy->getAnimationSpeed(), -10.f);
	EXPECT_EQ(copy->getStartFrame(), 1);
	EXPECT_EQ(copy->getEndFrame(), 6);
	EXPECT_FLOAT_EQ(copy->getFrameNr(), 6.f);
	scene::IBoneSceneNode* copyBone = copy->getJointNode("arm");
	ASSERT_TRUE(copyBone);
	EXPECT_NE(copyBone, bone);
	EXPECT_EQ(copyBone->getParent()->getParent(), copy);

	// The callback is shared: both nodes report their end to it.
	copy->OnAnimate(0);
	// 1000 ms at -10 frames per second lead 10 frames back from 6, past the start at 1. The clock
	// clamps there and reports once. The original is never animated, so the one call comes from
	// the copy.
	copy->OnAnimate(1000);
	EXPECT_EQ(cb->Calls, 1u);
	EXPECT_EQ(cb->Node, copy);
	cb->drop();
}

TEST_F(AnimatedNodeTest, BoneAttributesAndModes)
{
	STwoJointMesh m;
	scene::IAnimatedMeshSceneNode* node = addNode(m.mesh);
	scene::IBoneSceneNode* bone = node->getJointNode("arm");
	EXPECT_EQ(bone->getType(), scene::SceneNodeUnknown);
	EXPECT_TRUE(bone->setAnimationMode(scene::BoneAnimationUnanimated));
	bone->setSkinningSpace(scene::BoneSkinningGlobal);
	EXPECT_EQ(bone->getSkinningSpace(), scene::BoneSkinningGlobal);

	io::IAttributes* attr = io::createAttributes();
	bone->serializeAttributes(attr);
	EXPECT_EQ(attr->getAttributeAsInt("BoneIndex"), 1);
	// The mode is written by name. The bone's name is not written as "BoneName" but goes into the
	// node's "Name".
	EXPECT_STREQ(attr->getAttributeAsEnumeration("AnimationMode"), "unanimated");
	EXPECT_FALSE(attr->existsAttribute("BoneName"));

	// "BoneName" is read, but the base "Name" read after it wins.
	scene::IBoneSceneNode* other = node->getJointNode("root");
	attr->addString("BoneName", "ignored");
	// Gives root the attributes of arm, including index 1, so both bones now carry the same index
	// and name. The checks look at the stored values only and pose nothing afterwards.
	other->deserializeAttributes(attr);
	EXPECT_EQ(other->getBoneIndex(), 1u);
	EXPECT_EQ(other->getAnimationMode(), scene::BoneAnimationUnanimated);
	EXPECT_STREQ(other->getBoneName(), "arm");
	attr->drop();
}

} // namespace
} // end namespace test
} // end namespace qel
