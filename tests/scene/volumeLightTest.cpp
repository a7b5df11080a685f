// Volume light nodes: the geometry creator's cone drawn in the transparent pass, rebuilding
// only on change, attributes with their lower limits, clone and factory.
#include "sceneTestSupport.h"
#include "io/CAttributes.h"
#include "scene/IGeometryCreator.h"
#include "scene/IMesh.h"
#include "scene/IVolumeLightSceneNode.h"

namespace qel
{
namespace test
{
namespace
{
using Kind = video::CRecordingDriver::DrawKind;

// Draws volume light nodes through a recording driver and compares the vertex counts of the
// recorded draws with meshes built directly by the geometry creator from the same parameters. The
// camera is placed when the fixture is constructed, and a frame has to run before the draws are
// read. Settings also travel through attributes into a node made by the factory and from there
// into its clone.
class VolumeLightTest : public SceneTest
{
protected:
	VolumeLightTest() { addCamera()->setPosition(core::vector3df(0, 0, -20)); }

	//! Vertex counts of the frame's vertex-list draws in order.
	std::vector<u32> drawnCounts()
	{
		std::vector<u32> out;
		for (const auto& d : Driver->Draws)
			if (d.Kind == Kind::VertexPrimitiveList)
				out.push_back(d.VertexCount);
		return out;
	}

	// The default distance and dimension equal those a new node reports in its attributes, so a
	// test that leaves them alone needs to pass the subdivisions only.
	u32 creatorVertexCount(u32 u, u32 v, f32 distance = 8.f, core::vector3df dim = core::vector3df(1, 1.2f, 1))
	{
		scene::IMesh* mesh =
			Smgr->getGeometryCreator()->createVolumeLightMesh(u, v, 0xFFFFFFFF, 0, distance, dim);
		const u32 n = mesh->getMeshBuffer(0)->getVertexCount();
		mesh->drop();
		return n;
	}
};

TEST_F(VolumeLightTest, ConeIsTheCreatorsMeshDrawnAfterSolids)
{
	scene::IVolumeLightSceneNode* light = Smgr->addVolumeLightSceneNode(0, -1, 4, 3, 0xFFFFFFFF, 0,
		core::vector3df(0, 0, 5));
	// The cube joins the scene after the light, so creation order alone would draw the cone first.
	// Finding the cone at index 1 shows that it waits for a later pass.
	Smgr->addCubeSceneNode(1.f, 0, -1, core::vector3df(0, 0, 3));
	frame();
	const std::vector<u32> counts = drawnCounts();
	ASSERT_EQ(counts.size(), 2u);
	EXPECT_EQ(counts[1], creatorVertexCount(4, 3));
	EXPECT_EQ(Driver->Draws.back().World.getTranslation(), core::vector3df(0, 0, 5));
	EXPECT_EQ(light->getMaterialCount(), 1u);

	light->setSubDivideU(9);
	light->setTailColor(video::SColor(1, 2, 3, 4));
	EXPECT_EQ(light->getSubDivideU(), 9u);
	EXPECT_EQ(light->getTailColor(), video::SColor(1, 2, 3, 4));
	// The setters take effect on the next frame, whose last draw must have the vertex count of a 9
	// by 3 cone.
	frame();
	EXPECT_EQ(drawnCounts().back(), creatorVertexCount(9, 3));
	ASSERT_FALSE(Driver->Draws.back().Vertices.empty());
}

TEST_F(VolumeLightTest, AttributesAreReadWithTheirLowerLimits)
{
	scene::IVolumeLightSceneNode* light = Smgr->addVolumeLightSceneNode();
	io::IAttributes* attr = io::createAttributes();
	light->serializeAttributes(attr);
	EXPECT_FLOAT_EQ(attr->getAttributeAsFloat("lpDistance"), 8.f);
	EXPECT_EQ(attr->getAttributeAsVector3d("lightDimension"), core::vector3df(1, 1.2f, 1));
	attr->setAttribute("lpDistance", 2.f);
	// Zero lies below the limit of 1 and the distance of 2 below its limit of 8, so both must come
	// back raised, while 5 passes unchanged.
	attr->setAttribute("subDivideU", 0);
	attr->setAttribute("subDivideV", 5);
	attr->setAttribute("lightDimension", core::vector3df(2, 3, 4));
	attr->setAttribute("footColor", video::SColor(9, 8, 7, 6));

	scene::ISceneNode* other = Smgr->addSceneNode("volumeLight");
	ASSERT_NE(other, nullptr);
	EXPECT_EQ(other->getType(), scene::SceneNodeVolumeLight);
	other->deserializeAttributes(attr);
	attr->drop();
	scene::IVolumeLightSceneNode* read = static_cast<scene::IVolumeLightSceneNode*>(other);
	EXPECT_EQ(read->getSubDivideU(), 1u);
	EXPECT_EQ(read->getSubDivideV(), 5u);
	EXPECT_EQ(read->getFootColor(), video::SColor(9, 8, 7, 6));

	// The clone keeps the shape as well as the colours.
	light->remove();
	scene::ISceneNode* copy = other->clone();
	io::IAttributes* out = io::createAttributes();
	copy->serializeAttributes(out);
	// Reading the raised distance from the clone covers both the limit and the copying: 2 was set,
	// 8 comes out.
	EXPECT_FLOAT_EQ(out->getAttributeAsFloat("lpDistance"), 8.f);
	EXPECT_EQ(out->getAttributeAsVector3d("lightDimension"), core::vector3df(2, 3, 4));
	EXPECT_EQ(out->getAttributeAsInt("subDivideV"), 5);
	out->drop();
	frame();
	const std::vector<u32> counts = drawnCounts();
	ASSERT_EQ(counts.size(), 2u);
	EXPECT_EQ(counts[0], creatorVertexCount(1, 5, 8.f, core::vector3df(2, 3, 4)));
	EXPECT_EQ(counts[1], counts[0]);
}

} // namespace
} // namespace test
} // namespace qel
