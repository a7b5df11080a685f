// Scene nodes: transformations, the child tree and its cycle guard, animators, cloning,
// attribute exchange and the edge cases of the simple node kinds.
#include "sceneTestSupport.h"
#include "io/CAttributes.h"
#include "scene/IBillboardSceneNode.h"
#include "scene/IDummyTransformationSceneNode.h"
#include "scene/ILightSceneNode.h"
#include "scene/IMesh.h"
#include "scene/IMeshSceneNode.h"

namespace qel
{
namespace test
{
namespace
{

// Checks scene nodes from outside, through the SceneTest fixture's Smgr, Driver and frame(). Nodes
// are made by Smgr and held by their parent, so tests do not drop them, while animators and
// attribute sets made here are dropped. Setters store values, and frame() runs the update that
// carries them into absolute positions, light data and draw calls. RemoveSelfAnimator counts its
// calls and leaves its node in the middle of the animation pass, and roundTrip passes one node's
// attributes through an edit into another.
class RemoveSelfAnimator : public scene::ISceneNodeAnimator
{
public:
	void animateNode(scene::ISceneNode* node, u32) override
	{
		// Counts first: removeAnimator gives up the node's reference, and if that was the last one
		// no member may be touched afterwards.
		++Calls;
		node->removeAnimator(this);
	}
	scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override
	{
		// The copy starts with a count of 0 and does not attach itself; the clone test finds it on
		// the new node, so the cloning node does that.
		return new RemoveSelfAnimator();
	}
	u32 Calls = 0;
};

//! Writes a node's attributes, lets edit change them, and reads them into another node.
template <typename Edit>
void roundTrip(scene::ISceneNode* from, scene::ISceneNode* to, const Edit& edit)
{
	// edit runs between writing and reading, so it can replace values or add entries. from and to
	// may be the same node, which turns this into a way to set attributes on one node.
	io::IAttributes* attr = io::createAttributes();
	from->serializeAttributes(attr);
	edit(attr);
	to->deserializeAttributes(attr);
	attr->drop();
}

} // namespace

TEST_F(SceneTest, AbsoluteTransformationComposesScaleRotationTranslationDownTheTree)
{
	scene::ISceneNode* parent = Smgr->addEmptySceneNode();
	parent->setPosition(core::vector3df(1, 2, 3));
	parent->setRotation(core::vector3df(0, 90, 0));
	parent->setScale(core::vector3df(2, 2, 2));
	scene::ISceneNode* child = Smgr->addEmptySceneNode(parent);
	child->setPosition(core::vector3df(1, 0, 0));

	EXPECT_EQ(child->getAbsolutePosition(), core::vector3df(0, 0, 0)) << "setters alone do not update";
	frame();
	// (1,0,0) scaled by 2, turned 90 degrees about Y to (0,0,-2), moved by (1,2,3).
	const core::vector3df p = child->getAbsolutePosition();
	EXPECT_NEAR(p.X, 1.f, 1e-5);
	EXPECT_NEAR(p.Y, 2.f, 1e-5);
	EXPECT_NEAR(p.Z, 1.f, 1e-5);

	// A dummy transformation node places its children by its matrix alone.
	scene::IDummyTransformationSceneNode* dummy = Smgr->addDummyTransformationSceneNode();
	dummy->getRelativeTransformationMatrix().setTranslation(core::vector3df(0, 5, 0));
	// Were this position used, the child would land at (100, 105, 100).
	dummy->setPosition(core::vector3df(100, 100, 100));
	scene::ISceneNode* placed = Smgr->addEmptySceneNode(dummy);
	frame();
	EXPECT_EQ(placed->getAbsolutePosition(), core::vector3df(0, 5, 0));
}

TEST_F(SceneTest, ChildrenMoveBetweenParentsAndNoCycleCanForm)
{
	scene::ISceneNode* a = Smgr->addEmptySceneNode();
	scene::ISceneNode* b = Smgr->addEmptySceneNode(a);
	scene::ISceneNode* c = Smgr->addEmptySceneNode(b);

	// An ancestor (or the node itself) cannot become a child: the tree stays as it was.
	c->addChild(a);
	// addChild and setParent are both tried, with the node itself and with an ancestor, since
	// either one could close a loop.
	c->addChild(c);
	b->setParent(c);
	a->setParent(a);
	EXPECT_EQ(a->getParent(), Smgr);
	EXPECT_EQ(b->getParent(), a);
	EXPECT_EQ(c->getParent(), b);
	EXPECT_EQ(b->getReferenceCount(), 1) << "a refused move neither frees nor leaks the node";

	// A move takes the node from its old parent.
	Smgr->addChild(c);
	EXPECT_EQ(c->getParent(), Smgr);
	EXPECT_TRUE(b->getChildren().empty());
	EXPECT_FALSE(b->removeChild(c));
	EXPECT_EQ(c->getReferenceCount(), 1);

	// The whole subtree changes manager when moved into another one.
	scene::ISceneManager* other = Smgr->createNewSceneManager();
	// Just a is moved. b follows as its child, while c stays behind because it was moved to Smgr
	// above.
	other->getRootSceneNode()->addChild(a);
	EXPECT_EQ(a->getSceneManager(), other);
	EXPECT_EQ(b->getSceneManager(), other);
	other->drop();
}

TEST_F(SceneTest, AnimatorsRunInOrderAndMayRemoveThemselves)
{
	scene::ISceneNode* node = Smgr->addEmptySceneNode();
	RemoveSelfAnimator* first = new RemoveSelfAnimator();
	RemoveSelfAnimator* second = new RemoveSelfAnimator();
	node->addAnimator(first);
	node->addAnimator(second);
	node->addAnimator(0);
	// Both animators leave the list while it is being walked. A plain index loop would fail here:
	// with slot 0 removed, second moves into it and the step to slot 1 ends the loop, leaving
	// second with 0 calls.
	frame();
	EXPECT_EQ(first->Calls, 1u);
	EXPECT_EQ(second->Calls, 1u);
	EXPECT_TRUE(node->getAnimators().empty());
	// The node took its own reference and gave it back; the 1 left is the one from new.
	EXPECT_EQ(first->getReferenceCount(), 1);
	first->drop();
	second->drop();
}

TEST_F(SceneTest, CloneCopiesTheSubtreeMembersAndAnimators)
{
	scene::IMeshSceneNode* cube = Smgr->addCubeSceneNode(4, 0, 7, core::vector3df(1, 2, 3));
	cube->setName("box");
	cube->setRotation(core::vector3df(0, 45, 0));
	cube->setMaterialType(video::MaterialType::TransparentAddColor);
	cube->setAutomaticCulling(scene::CullingFrustumBox);
	scene::ILightSceneNode* light = Smgr->addLightSceneNode(cube, core::vector3df(0, 1, 0), video::SColorf(1, 0, 0), 50);
	RemoveSelfAnimator* anim = new RemoveSelfAnimator();
	cube->addAnimator(anim);
	anim->drop();

	scene::ISceneNode* copy = cube->clone();
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getParent(), Smgr);
	EXPECT_EQ(copy->getReferenceCount(), 1) << "the parent holds the only reference";
	EXPECT_EQ(copy->getType(), scene::SceneNodeCube);
	EXPECT_STREQ(copy->getName(), "box");
	EXPECT_EQ(copy->getID(), 7);
	EXPECT_EQ(copy->getRotation(), core::vector3df(0, 45, 0));
	EXPECT_EQ(copy->getAutomaticCulling(), (u32)scene::CullingFrustumBox);
	EXPECT_EQ(copy->getMaterial(0).Type, video::MaterialType::TransparentAddColor);
	EXPECT_EQ(copy->getAnimators().size(), 1u);
	ASSERT_EQ(copy->getChildren().size(), 1u);
	// The cast is unchecked. It holds because the cube has one child, the light, and the assertion
	// above makes sure begin() points to something.
	scene::ILightSceneNode* lightCopy = static_cast<scene::ILightSceneNode*>(*copy->getChildren().begin());
	EXPECT_NE(lightCopy, light);
	EXPECT_EQ(lightCopy->getRadius(), 50.f);
	EXPECT_EQ(lightCopy->getLightData().DiffuseColor.r, 1.f);
}

TEST_F(SceneTest, BaseAttributesRoundTripAndCullingReadsNamesByPosition)
{
	scene::ISceneNode* from = Smgr->addEmptySceneNode(0, 12);
	from->setName("source");
	from->setPosition(core::vector3df(1, 2, 3));
	from->setScale(core::vector3df(2, 2, 2));
	from->setVisible(false);
	from->setDebugDataVisible(scene::DebugBoundingBox | scene::DebugNormals);
	from->setIsDebugObject(true);

	scene::ISceneNode* to = Smgr->addEmptySceneNode();
	roundTrip(from, to, [](io::IAttributes*) {});
	EXPECT_STREQ(to->getName(), "source");
	EXPECT_EQ(to->getID(), 12);
	EXPECT_EQ(to->getPosition(), core::vector3df(1, 2, 3));
	EXPECT_EQ(to->getScale(), core::vector3df(2, 2, 2));
	EXPECT_FALSE(to->isVisible());
	EXPECT_EQ(to->isDebugDataVisible(), 3u);
	EXPECT_TRUE(to->isDebugObject());
	EXPECT_EQ(to->getAbsolutePosition(), core::vector3df(1, 2, 3)) << "updated after reading";

	struct Case
	{
		const char* text;
		u32 culling;
	};
	// A name stands for its place in CullingNames, counted from 0: "occ_query" is the fifth entry
	// and gives 4. "6" is no name and takes the int path.
	const Case cases[] = {{"false", 0}, {"box", 1}, {"frustum_box", 2}, {"frustum_sphere", 3}, {"occ_query", 4},
		{"6", 6}};
	for (const Case& c : cases)
	{
		// Names come as an enumeration, numbers as an int (the engine writes numbers).
		io::IAttributes* attr = io::createAttributes();
		if (c.text[0] >= '0' && c.text[0] <= '9')
			attr->addInt("AutomaticCulling", (s32)c.culling);
		else
			attr->addEnum("AutomaticCulling", c.text, scene::CullingNames);
		to->deserializeAttributes(attr);
		attr->drop();
		EXPECT_EQ(to->getAutomaticCulling(), c.culling) << c.text;
	}
}

TEST_F(SceneTest, CameraAttributesRoundTripAndRebuildTheProjection)
{
	scene::ICameraSceneNode* from = Smgr->addCameraSceneNode(0, core::vector3df(1, 2, 3), core::vector3df(4, 5, 6));
	from->setFOV(1.0f);
	from->setFarValue(500.f);
	from->bindTargetAndRotation(true);
	from->setInputReceiverEnabled(false);
	scene::ICameraSceneNode* to = Smgr->addCameraSceneNode();
	roundTrip(from, to, [](io::IAttributes*) {});
	EXPECT_EQ(to->getTarget(), core::vector3df(4, 5, 6));
	EXPECT_EQ(to->getFOV(), 1.0f);
	EXPECT_EQ(to->getFarValue(), 500.f);
	EXPECT_TRUE(to->getTargetAndRotationBinding());
	EXPECT_FALSE(to->isInputReceiverEnabled());
	// No frame() runs in between, so reading has to rebuild the projection from the new angle and
	// far value by itself.
	EXPECT_TRUE(to->getProjectionMatrix().equals(from->getProjectionMatrix()));
	EXPECT_EQ(to->getType(), scene::SceneNodeCamera);
}

TEST_F(SceneTest, PrimitiveAttributesKeepTheirMeshesValid)
{
	scene::IMeshSceneNode* cube = Smgr->addCubeSceneNode(10);
	roundTrip(cube, cube, [](io::IAttributes* a) { a->setAttribute("Size", 0.f); });
	// The tolerance has to be well under 0.0001, or an unchanged zero would pass as well.
	EXPECT_NEAR(cube->getBoundingBox().getExtent().X, 0.0001f, 1e-7) << "a zero size becomes 0.0001";

	scene::IMeshSceneNode* sphere = Smgr->addSphereSceneNode(5, 8);
	const u32 before = sphere->getMesh()->getMeshBuffer(0)->getVertexCount();
	roundTrip(sphere, sphere,
		[](io::IAttributes* a)
		{
			// With both counts 0 the reader falls back to the single "PolyCount" for the two
			// directions; the result has to match a sphere made with 12.
			a->setAttribute("PolyCountX", 0);
			a->setAttribute("PolyCountY", 0);
			a->addInt("PolyCount", 12);
		});
	scene::IMeshSceneNode* twelve = Smgr->addSphereSceneNode(5, 12);
	EXPECT_NE(sphere->getMesh()->getMeshBuffer(0)->getVertexCount(), before);
	EXPECT_EQ(sphere->getMesh()->getMeshBuffer(0)->getVertexCount(), twelve->getMesh()->getMeshBuffer(0)->getVertexCount());
}

TEST_F(SceneTest, LightRadiusSetsAttenuationAndBox)
{
	scene::ILightSceneNode* light = Smgr->addLightSceneNode(0, core::vector3df(0, 0, 0), video::SColorf(1, 0.5f, 0), 50);
	// For radius 50 the middle term is 1 / 50 = 0.02.
	EXPECT_TRUE(light->getLightData().Attenuation.equals(core::vector3df(0, 0.02f, 0)));
	EXPECT_TRUE(light->getLightData().SpecularColor.g > 0.5f) << "the highlight leans towards white";
	for (video::LightType type : {video::LightType::Point, video::LightType::Spot})
	{
		light->setLightType(type);
		frame();
		EXPECT_EQ(light->getBoundingBox().MaxEdge, core::vector3df(1250, 1250, 1250));
		EXPECT_EQ(light->getAutomaticCulling(), (u32)scene::CullingOff);
	}
	light->setLightType(video::LightType::Directional);
	// A quarter turn about Y takes (0, 0, 1) to (1, 0, 0), the direction expected after the
	// update.
	light->setRotation(core::vector3df(0, 90, 0));
	frame();
	EXPECT_TRUE(light->getLightData().Direction.equals(core::vector3df(1, 0, 0)));

	io::IAttributes* attr = io::createAttributes();
	light->serializeAttributes(attr);
	EXPECT_STREQ(attr->getAttributeAsEnumeration("LightType"), "Directional");
	attr->drop();
}

TEST_F(SceneTest, BillboardSizesAndCorners)
{
	scene::IBillboardSceneNode* bill = Smgr->addBillboardSceneNode(0, core::dimension2df(0, 0));
	EXPECT_EQ(bill->getSize(), core::dimension2df(1, 1));
	EXPECT_NEAR(bill->getBoundingBox().MaxEdge.X, 1.f / 3.f, 1e-6);

	// Top edge 0 and bottom edge 4: both top corners meet in one point.
	Smgr->addCameraSceneNode(0, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	bill->setSize(2, 4, 0);
	bill->setColor(video::SColor(255, 255, 0, 0), video::SColor(255, 0, 0, 255));
	frame();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	// A reference into the driver's record, so it holds just until Draws changes, as another
	// frame() may do.
	const std::vector<video::S3DVertex>& v = Driver->Draws[0].Vertices;
	ASSERT_EQ(v.size(), 4u);
	// Corners 1 and 2 are the top, 0 and 3 the bottom, 4 apart.
	EXPECT_EQ(v[1].Pos, v[2].Pos);
	EXPECT_NEAR(v[0].Pos.getDistanceFrom(v[3].Pos), 4.f, 1e-5);
	EXPECT_EQ(v[1].Color, video::SColor(255, 255, 0, 0));
	EXPECT_EQ(v[0].Color, video::SColor(255, 0, 0, 255));
	// Two triangles that share the edge from 0 to 2. With a top width of 0 the first one, 0 2 1,
	// has no area but is still submitted.
	EXPECT_EQ(Driver->Draws[0].Indices, (std::vector<u16>{0, 2, 1, 0, 3, 2}));
}

} // end namespace test
} // end namespace qel
