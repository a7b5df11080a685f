// Shadow volume nodes through the recording driver: silhouettes and caps of a cube from point
// and directional lights, closed and outward-facing volumes, the shadow pass and its one
// stencil fill, the far-plane rule of depth-fail volumes, and degenerate lights and meshes.
#include "skyShadowTestSupport.h"
#include "scene/CShadowVolumeSceneNode.h"
#include "scene/ILightSceneNode.h"
#include "scene/IMeshSceneNode.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/SMesh.h"
#include "scene/CMeshBuffer.h"

#include <cmath>
#include <map>
#include <tuple>

namespace qel
{
namespace test
{
namespace
{
typedef std::tuple<f32, f32, f32> Key;
Key key(const core::vector3df& v)
{
	return Key(v.X, v.Y, v.Z);
}

//! True when every directed edge of the triangle list is matched by the reverse edge.
bool isClosed(const std::vector<core::vector3df>& tris)
{
	std::map<std::pair<Key, Key>, int> edges;
	for (size_t t = 0; t + 2 < tris.size(); t += 3)
		for (int e = 0; e < 3; ++e)
			++edges[{key(tris[t + e]), key(tris[t + (e + 1) % 3])}];
	for (const auto& edge : edges)
	{
		const auto reverse = edges.find({edge.first.second, edge.first.first});
		if (reverse == edges.end() || reverse->second != edge.second)
			return false;
	}
	return true;
}

//! Enclosed volume of a triangle list; positive when the normals (b-a)x(c-a) point outwards.
f64 signedVolume(const std::vector<core::vector3df>& tris)
{
	f64 v = 0;
	for (size_t t = 0; t + 2 < tris.size(); t += 3)
	{
		const core::vector3d<f64> a(tris[t].X, tris[t].Y, tris[t].Z), b(tris[t + 1].X, tris[t + 1].Y, tris[t + 1].Z),
			c(tris[t + 2].X, tris[t + 2].Y, tris[t + 2].Z);
		v += a.dotProduct(b.crossProduct(c)) / 6.0;
	}
	return v;
}

class ShadowVolumeTest : public SkyShadowTest
{
protected:
	ShadowVolumeTest()
	{
		Camera = Smgr->addCameraSceneNode(0, core::vector3df(0, 5, -20), core::vector3df(0, 0, 0));
		// A cube of edge 2 around the origin: corners at +-1.
		Cube = Smgr->addCubeSceneNode(2.f);
	}

	scene::ILightSceneNode* lightAt(const core::vector3df& pos, f32 radius = 100.f)
	{
		return Smgr->addLightSceneNode(0, pos, video::SColorf(1, 1, 1), radius);
	}

	scene::CShadowVolumeSceneNode* shadow(bool zfail)
	{
		return static_cast<scene::CShadowVolumeSceneNode*>(Cube->addShadowVolumeSceneNode(0, -1, zfail, 1000.f));
	}

	scene::ICameraSceneNode* Camera;
	scene::IMeshSceneNode* Cube;
};

TEST_F(ShadowVolumeTest, CubeUnderPointLightCastsItsTopOutlineCappedOrNot)
{
	lightAt(core::vector3df(0, 10, 0));
	for (bool zfail : {false, true})
	{
		SCOPED_TRACE(zfail ? "z-fail" : "z-pass");
		scene::CShadowVolumeSceneNode* node = shadow(zfail);
		frame();
		ASSERT_EQ(Driver->Volumes.size(), 1u);
		const CVolumeRecorder::SVolume& v = Driver->Volumes[0];
		EXPECT_EQ(v.ZFail, zfail);
		// The lit top meets the dark sides in four edges, two side triangles each; the dark
		// side (bottom and four sides, ten triangles) becomes both caps with depth-fail.
		EXPECT_EQ(node->getEdgeCount(), 4u);
		EXPECT_EQ(v.Triangles.size(), zfail ? 24u + 60u : 24u);
		for (const core::vector3df& p : v.Triangles)
		{
			const bool corner = std::fabs(std::fabs(p.X) - 1) < 1e-5f && std::fabs(std::fabs(p.Y) - 1) < 1e-5f;
			// Everything not on the cube was pushed away from the light, i.e. far down.
			EXPECT_TRUE(corner || p.Y < -500.f) << p.X << " " << p.Y << " " << p.Z;
		}
		if (zfail)
		{
			EXPECT_TRUE(isClosed(v.Triangles));
			EXPECT_GT(signedVolume(v.Triangles), 0.0);
		}
	}
}

TEST_F(ShadowVolumeTest, DirectionalLightExtrudesAlongItsRaysAtAnyDistance)
{
	scene::ILightSceneNode* light = lightAt(core::vector3df(0, 100000, 0), 1.f);
	light->setLightType(video::LightType::Directional);
	light->setRotation(core::vector3df(90, 0, 0));
	shadow(true);
	frame();
	ASSERT_NEAR(light->getLightData().Direction.Y, -1.f, 1e-5f);
	ASSERT_EQ(Driver->Volumes.size(), 1u);
	const std::vector<core::vector3df>& tris = Driver->Volumes[0].Triangles;
	EXPECT_EQ(tris.size(), 84u);
	EXPECT_TRUE(isClosed(tris));
	EXPECT_GT(signedVolume(tris), 0.0);
	// Parallel rays: the extruded points sit straight under the corners.
	for (const core::vector3df& p : tris)
		if (p.Y < -500.f)
		{
			EXPECT_NEAR(std::fabs(p.X), 1.f, 1e-4f);
			EXPECT_NEAR(std::fabs(p.Z), 1.f, 1e-4f);
			EXPECT_NEAR(std::fabs(p.Y + 1000.f), 1.f, 1e-3f);
		}
}

TEST_F(ShadowVolumeTest, ShadowPassDrawsVolumesThenOneFillInTheShadowColour)
{
	lightAt(core::vector3df(0, 10, 0));
	lightAt(core::vector3df(10, 10, 0));
	shadow(true);
	Smgr->setShadowColor(video::SColor(100, 10, 20, 30));
	frame();
	std::vector<video::CRecordingDriver::DrawKind> kinds;
	for (const auto& d : Driver->Draws)
		kinds.push_back(d.Kind);
	using K = video::CRecordingDriver::DrawKind;
	ASSERT_EQ(kinds, (std::vector<K>{K::VertexPrimitiveList, K::StencilShadowVolume, K::StencilShadowVolume,
						 K::StencilShadow}));
	EXPECT_EQ(Driver->Draws.back().Color, video::SColor(100, 10, 20, 30));
	// Volumes are drawn in the cube's space.
	EXPECT_EQ(Driver->Draws[1].World, Cube->getAbsoluteTransformation());
}

TEST_F(ShadowVolumeTest, DepthFailVolumeReachingPastTheFarPlaneIsDrawnEmpty)
{
	lightAt(core::vector3df(0, 10, 0));
	for (bool zfail : {true, false})
	{
		SCOPED_TRACE(zfail ? "z-fail" : "z-pass");
		shadow(zfail);
		Camera->setFarValue(3000.f);
		frame();
		ASSERT_EQ(Driver->Volumes.size(), 1u);
		EXPECT_FALSE(Driver->Volumes[0].Triangles.empty());
		// The volume reaches 1000 below the cube; a far plane at 100 cuts it.
		Camera->setFarValue(100.f);
		frame();
		ASSERT_EQ(Driver->Volumes.size(), 1u);
		EXPECT_EQ(Driver->Volumes[0].Triangles.empty(), zfail);
	}
}

TEST_F(ShadowVolumeTest, CameraInsideTheVolumeKeepsTheCappedVolume)
{
	// The cube itself is behind the camera and culled; its shadow is still built and drawn.
	lightAt(core::vector3df(0, 10, 0));
	shadow(true);
	// Under the cube, looking down into its shadow.
	Camera->setPosition(core::vector3df(0, -2, 0));
	Camera->setTarget(core::vector3df(0, -10, 0.1f));
	frame();
	ASSERT_EQ(Driver->Volumes.size(), 1u);
	EXPECT_TRUE(Driver->Volumes[0].ZFail);
	EXPECT_EQ(Driver->Volumes[0].Triangles.size(), 84u);
}

TEST_F(ShadowVolumeTest, DegenerateLightsGiveNoOrFiniteVolumes)
{
	struct Case
	{
		const char* Name;
		bool AddLight;
		core::vector3df Position;
		f32 Radius;
		bool CastShadows;
		size_t Volumes;
		size_t Triangles;
	};
	const Case cases[] = {
		{"no light", false, {}, 100.f, true, 0, 0},
		{"not casting", true, {0, 10, 0}, 100.f, false, 0, 0},
		{"beyond twice its radius", true, {0, 21, 0}, 10.f, true, 0, 0},
		// Inside a closed mesh every face is dark: no outline, only the two caps.
		{"at the centre", true, {0, 0, 0}, 100.f, true, 1, 72},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		Smgr->clear();
		Camera = Smgr->addCameraSceneNode(0, core::vector3df(0, 5, -20), core::vector3df(0, 0, 0));
		Cube = Smgr->addCubeSceneNode(2.f);
		if (c.AddLight)
			lightAt(c.Position, c.Radius)->enableCastShadow(c.CastShadows);
		shadow(true);
		frame();
		ASSERT_EQ(Driver->Volumes.size(), c.Volumes);
		if (c.Volumes)
		{
			EXPECT_EQ(Driver->Volumes[0].Triangles.size(), c.Triangles);
			for (const core::vector3df& p : Driver->Volumes[0].Triangles)
				EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z));
		}
		// The pass still ends with its fill: the shadow node registered.
		EXPECT_EQ(Driver->countDraws(video::CRecordingDriver::DrawKind::StencilShadow), 1u);
	}
}

TEST_F(ShadowVolumeTest, SilhouettesFollowNeighboursByPosition)
{
	struct Case
	{
		const char* Name;
		std::vector<core::vector3df> Positions;
		std::vector<u16> Indices;
		u32 Edges;
	};
	// Both triangles face down (away from a light above).
	const core::vector3df a(0, 0, 0), b(1, 0, 0), c(0, 0, 1), d(1, 0, 1);
	const Case cases[] = {
		{"one triangle", {a, b, c}, {0, 1, 2}, 3},
		{"shared vertices", {a, b, c, d}, {0, 1, 2, 1, 3, 2}, 4},
		{"duplicated vertices", {a, b, c, b, d, c}, {0, 1, 2, 3, 4, 5}, 4},
		{"no triangles", {a, b, c}, {}, 0},
	};
	lightAt(core::vector3df(0.3f, 10, 0.3f));
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.Name);
		scene::SMeshBuffer* mb = new scene::SMeshBuffer();
		for (const core::vector3df& p : k.Positions)
			mb->Vertices.pushBack(video::S3DVertex(p, core::vector3df(0, 1, 0), 0xFFFFFFFF, core::vector2df(0, 0)));
		for (u16 i : k.Indices)
			mb->Indices.pushBack(i);
		scene::SMesh* mesh = new scene::SMesh();
		mesh->addMeshBuffer(mb);
		mb->drop();
		scene::CShadowVolumeSceneNode* node =
			static_cast<scene::CShadowVolumeSceneNode*>(Cube->addShadowVolumeSceneNode(mesh, -1, false));
		mesh->drop();
		frame();
		EXPECT_EQ(node->getEdgeCount(), k.Edges);
		ASSERT_EQ(Driver->Volumes.size(), 1u);
		EXPECT_EQ(Driver->Volumes[0].Triangles.size(), k.Edges * 6u);
	}
}

TEST_F(ShadowVolumeTest, AddingNeedsAStencilBufferAndReplacesTheOldShadow)
{
	scene::IShadowVolumeSceneNode* first = Cube->addShadowVolumeSceneNode();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->getType(), scene::SceneNodeShadowVolume);
	EXPECT_EQ(first->getAutomaticCulling(), (u32)scene::CullingOff);
	scene::IShadowVolumeSceneNode* second = Cube->addShadowVolumeSceneNode();
	ASSERT_EQ(Cube->getChildren().size(), 1u);
	EXPECT_EQ(*Cube->getChildren().begin(), second);
	EXPECT_EQ(Smgr->addSceneNode("shadowVolume"), nullptr);

	Driver->Features[(u32)video::DriverFeature::StencilBuffer] = false;
	EXPECT_EQ(Cube->addShadowVolumeSceneNode(), nullptr);
}

TEST_F(ShadowVolumeTest, CloneCastsItsOwnShadow)
{
	lightAt(core::vector3df(0, 10, 0));
	shadow(true);
	scene::ISceneNode* copy = Cube->clone();
	copy->setPosition(core::vector3df(0, 0, 5));
	Cube->remove();
	frame();
	ASSERT_EQ(copy->getChildren().size(), 1u);
	EXPECT_EQ((*copy->getChildren().begin())->getType(), scene::SceneNodeShadowVolume);
	// One volume, built and drawn in the copy's place.
	ASSERT_EQ(Driver->Volumes.size(), 1u);
	EXPECT_EQ(Driver->Volumes[0].Triangles.size(), 84u);
	EXPECT_EQ(Driver->Draws[1].World.getTranslation(), core::vector3df(0, 0, 5));
}

TEST_F(ShadowVolumeTest, AnimatedMeshNodesCastShadowsToo)
{
	lightAt(core::vector3df(0, 10, 0));
	scene::IAnimatedMesh* mesh = Smgr->addSphereMesh("ball", 1.f, 8, 8);
	scene::IAnimatedMeshSceneNode* node = Smgr->addAnimatedMeshSceneNode(mesh, 0, -1, core::vector3df(0, 0, 3));
	ASSERT_NE(node->addShadowVolumeSceneNode(), nullptr);
	frame();
	ASSERT_EQ(Driver->Volumes.size(), 1u);
	EXPECT_FALSE(Driver->Volumes[0].Triangles.empty());
	EXPECT_EQ(Driver->Draws.back().Kind, video::CRecordingDriver::DrawKind::StencilShadow);
}

} // namespace
} // namespace test
} // namespace qel
