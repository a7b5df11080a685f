// Water surface nodes: vertex heights at a set time against the wave, the source mesh left
// untouched, and the attributes naming the source mesh.
#include "sceneTestSupport.h"
#include "io/CAttributes.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMeshCache.h"
#include "scene/IMeshSceneNode.h"

#include <cmath>

namespace qel
{
namespace test
{
namespace
{

// Draws a water surface node over a flat plane mesh through the recording driver and compares the
// recorded vertices with a wave computed independently from the source positions. The constructor
// supplies the camera and the plane; each test then adds a node, calls frame() with a chosen time
// and inspects Driver->Draws. When a frame is drawn, only one water node is in the scene, because
// drawnVertices() returns the first matching draw and cannot tell two nodes apart.
class WaterSurfaceTest : public SceneTest
{
protected:
	WaterSurfaceTest()
	{
		addCamera()->setPosition(core::vector3df(0, 50, -50));
		Source = Smgr->addHillPlaneMesh("plane", core::dimension2df(10, 10), core::dimension2du(4, 4))->getMesh(0);
	}

	//! The vertex positions of the frame's only mesh draw.
	std::vector<video::S3DVertex> drawnVertices() const
	{
		for (const auto& d : Driver->Draws)
			if (d.Kind == video::CRecordingDriver::DrawKind::VertexPrimitiveList)
				return d.Vertices;
		return {};
	}

	scene::IMesh* Source;
};

TEST_F(WaterSurfaceTest, HeightsFollowTheWaveAtTheFrameTime)
{
	struct Case
	{
		f32 Height, Speed, Length;
		u32 Time;
	};
	// The second case has a phase of zero, leaving only the position terms; the third has zero
	// height, so the drawn surface must equal the source.
	for (const Case& c : {Case{2.f, 300.f, 10.f, 1234}, Case{0.5f, 100.f, 3.f, 0}, Case{0.f, 300.f, 10.f, 999}})
	{
		SCOPED_TRACE(c.Time);
		scene::ISceneNode* water = Smgr->addWaterSurfaceSceneNode(Source, c.Height, c.Speed, c.Length);
		frame(c.Time);
		const std::vector<video::S3DVertex> drawn = drawnVertices();
		const scene::IMeshBuffer* src = Source->getMeshBuffer(0);
		ASSERT_EQ(drawn.size(), src->getVertexCount());
		// Dividing by a float keeps the fraction: 1234 / 300 gives about 4.113, not 4.
		const f32 t = c.Time / c.Speed;
		for (u32 i = 0; i < drawn.size(); ++i)
		{
			const core::vector3df& s = src->getPosition(i);
			// At X = Z = 0 in the first case this gives 2 * sin(4.113) + 2 * cos(4.113), about
			// -2.78.
			const f32 expected = s.Y + std::sin(s.X / c.Length + t) * c.Height + std::cos(s.Z / c.Length + t) * c.Height;
			EXPECT_NEAR(drawn[i].Pos.Y, expected, 1e-4f);
			EXPECT_EQ(drawn[i].Pos.X, s.X);
			EXPECT_EQ(src->getPosition(i).Y, 0.f); // the source stays flat
		}
		// Without this the next case could read the old node's draw, which has other wave values.
		water->remove();
	}
}

TEST_F(WaterSurfaceTest, NormalsFollowTheMovedSurface)
{
	// After the wave moves the vertices, each normal is the unit normal of one of the moved
	// triangles at that vertex, not the flat source's (0, 1, 0).
	Smgr->addWaterSurfaceSceneNode(Source, 2.f, 300.f, 10.f);
	frame(1234);
	const video::CRecordingDriver::SDrawCall* draw = 0;
	for (const auto& d : Driver->Draws)
		if (d.Kind == video::CRecordingDriver::DrawKind::VertexPrimitiveList)
			draw = &d;
	ASSERT_TRUE(draw);
	ASSERT_FALSE(draw->Indices.empty());
	// Collects, per vertex, the plane normals of the triangles that use it. Corner order matters,
	// since reversed winding would flip the normal.
	std::vector<std::vector<core::vector3df>> around(draw->Vertices.size());
	for (size_t i = 0; i + 2 < draw->Indices.size(); i += 3)
	{
		const u16 a = draw->Indices[i], b = draw->Indices[i + 1], c = draw->Indices[i + 2];
		const core::vector3df n =
			core::plane3df(draw->Vertices[a].Pos, draw->Vertices[b].Pos, draw->Vertices[c].Pos).Normal;
		for (u16 k : {a, b, c})
			around[k].push_back(n);
	}
	u32 tilted = 0;
	for (size_t v = 0; v < draw->Vertices.size(); ++v)
	{
		const core::vector3df& n = draw->Vertices[v].Normal;
		bool matches = false;
		// Neighbouring triangles tilt differently, so a shared vertex may match whichever of them
		// supplied its normal.
		for (const core::vector3df& t : around[v])
			matches = matches || n.equals(t, 1e-3f);
		EXPECT_TRUE(matches) << v;
		tilted += !n.equals(core::vector3df(0, 1, 0), 1e-2f);
	}
	// A surface that never moved would pass the matching above with every normal at (0, 1, 0);
	// this rules that out.
	EXPECT_GT(tilted, 0u);
}

TEST_F(WaterSurfaceTest, AttributesNameTheSourceMeshAndReadItBack)
{
	scene::ISceneNode* water = Smgr->addWaterSurfaceSceneNode(Source, 3.f, 200.f, 7.f);
	io::IAttributes* attr = io::createAttributes();
	water->serializeAttributes(attr);
	EXPECT_FLOAT_EQ(attr->getAttributeAsFloat("WaveHeight"), 3.f);
	EXPECT_FLOAT_EQ(attr->getAttributeAsFloat("WaveSpeed"), 200.f);
	EXPECT_FLOAT_EQ(attr->getAttributeAsFloat("WaveLength"), 7.f);
	EXPECT_STREQ(attr->getAttributeAsString("Mesh").c_str(), "plane");

	// The wave values come before the mesh-node attributes.
	EXPECT_STREQ(attr->getAttributeName(0), "WaveLength");

	scene::ISceneNode* other = Smgr->addSceneNode("waterSurface");
	ASSERT_NE(other, nullptr);
	EXPECT_EQ(other->getType(), scene::SceneNodeWaterSurface);
	other->deserializeAttributes(attr);
	attr->drop();
	// Leaves the restored node as the only water to draw, so the vertices below come from it.
	water->remove();
	scene::IMeshSceneNode* node = static_cast<scene::IMeshSceneNode*>(other);
	ASSERT_NE(node->getMesh(), nullptr);
	EXPECT_NE(node->getMesh(), Source); // a private copy
	frame(500);
	const f32 t = 500.f / 200.f;
	const std::vector<video::S3DVertex> drawn = drawnVertices();
	ASSERT_FALSE(drawn.empty());
	const core::vector3df& s = Source->getMeshBuffer(0)->getPosition(0);
	// The source height is zero, so it is left out of the sum; the phase is 500 / 200 = 2.5.
	EXPECT_NEAR(drawn[0].Pos.Y, std::sin(s.X / 7.f + t) * 3.f + std::cos(s.Z / 7.f + t) * 3.f, 1e-4f);
}

} // namespace
} // namespace test
} // namespace qel
