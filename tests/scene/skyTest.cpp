// Sky box and sky dome through the recording driver: face and dome geometry, drawing in the
// sky-box pass centred on the camera with depth off, the orthogonal face image, attributes.
#include "skyShadowTestSupport.h"
#include "io/CAttributes.h"
#include "scene/IMeshBuffer.h"
#include "video/ITexture.h"

#include <cmath>

namespace qel
{
namespace test
{
namespace
{
using Kind = video::CRecordingDriver::DrawKind;

// Checks sky boxes and domes by what reaches the driver: a test adds a camera and nodes, renders
// with frame(), then reads back the recorded draws, or the stretched images in the orthogonal
// case. lists() narrows the log to directly drawn vertex lists, and texture() hands out sized
// textures that stay in Textures until teardown. The factory test renders nothing and inspects the
// nodes themselves. Tests that loop over cases clear the scene first, so each frame holds one sky
// node.
class SkyTest : public SkyShadowTest
{
protected:
	~SkyTest() override
	{
		// Nodes go before the textures their materials point at. The base destructor, which drops
		// the manager, runs only after this one, so leaving it to that would be too late.
		Smgr->clear();
		for (video::ITexture* t : Textures)
			t->drop();
	}
	video::ITexture* texture(u32 width, const char*)
	{
		Textures.push_back(new CSizedTexture(width));
		return Textures.back();
	}
	std::vector<video::ITexture*> Textures;
	// Copies keep the drawing order, so an index into the result is a position in the frame.
	// Meshes drawn through a buffer link are left out.
	std::vector<video::CRecordingDriver::SDrawCall> lists() const
	{
		std::vector<video::CRecordingDriver::SDrawCall> out;
		for (const auto& d : Driver->Draws)
			if (d.Kind == Kind::VertexPrimitiveList)
				out.push_back(d);
		return out;
	}
};

TEST_F(SkyTest, SkyBoxFacesSampleInsideTheirEdges)
{
	struct Case
	{
		u32 Width;
		f32 P;
	};
	// Without a texture the coordinates span the full 0 to 1. At 256 texels the inset is 1 / (256
	// * 1.5) = 1/384, two thirds of a texel, so p is 1/384 and t is 383/384.
	for (const Case& c : {Case{0, 0.f}, Case{256, 1.f / 384.f}})
	{
		SCOPED_TRACE(c.Width);
		Smgr->clear();
		Smgr->addCameraSceneNode();
		// Just one face gets a texture, yet the loop below expects its inset on all six.
		video::ITexture* front = c.Width ? texture(c.Width, "front") : 0;
		Smgr->addSkyBoxSceneNode(0, 0, 0, 0, front, 0);
		frame();
		const auto draws = lists();
		ASSERT_EQ(draws.size(), 6u);
		const f32 p = c.P, t = 1.f - c.P;
		const f32 side[4][2] = {{t, t}, {p, t}, {p, p}, {t, p}};
		const f32 bottom[4][2] = {{p, p}, {t, p}, {t, t}, {p, t}};
		for (u32 f = 0; f < 6; ++f)
		{
			ASSERT_EQ(draws[f].Vertices.size(), 4u);
			EXPECT_EQ(draws[f].Primitive, video::PrimitiveType::TriangleFan);
			EXPECT_EQ(draws[f].PrimitiveCount, 2u);
			for (u32 v = 0; v < 4; ++v)
			{
				// The sixth face drawn is the bottom one, whose corners run through the image in a
				// different order from the other five.
				const f32(*tc)[2] = f == 5 ? bottom : side;
				EXPECT_FLOAT_EQ(draws[f].Vertices[v].TCoords.X, tc[v][0]);
				EXPECT_FLOAT_EQ(draws[f].Vertices[v].TCoords.Y, tc[v][1]);
			}
		}
		// Front face: z = -1, normal pointing in.
		EXPECT_EQ(draws[0].Vertices[0].Pos, core::vector3df(-1, -1, -1));
		EXPECT_EQ(draws[0].Vertices[0].Normal, core::vector3df(0, 0, 1));
		EXPECT_EQ(draws[0].Material.getTexture(0), front);
		EXPECT_EQ(draws[5].Vertices[2].Pos, core::vector3df(-1, -1, -1));
	}
}

TEST_F(SkyTest, SkyBoxAndDomeAreDrawnFirstAroundTheCameraWithoutDepth)
{
	scene::ICameraSceneNode* cam = Smgr->addCameraSceneNode(0, core::vector3df(5, 6, 7), core::vector3df(5, 6, 100));
	// These planes put the midpoint at (1 + 3001) / 2 = 1501, the box scale expected below.
	cam->setNearValue(1.f);
	cam->setFarValue(3001.f);
	// Added before both sky nodes, the cube must still come out last, at index 7: the render pass
	// decides the order, not the order of adding.
	Smgr->addCubeSceneNode(1.f, 0, -1, core::vector3df(5, 6, 20));
	Smgr->addSkyBoxSceneNode(0, 0, 0, 0, 0, 0);
	Smgr->addSkyDomeSceneNode(0, 16, 8, 0.9f, 1.f, 500.f);
	frame();
	const auto draws = lists();
	ASSERT_EQ(draws.size(), 6u + 1u + 1u);
	for (u32 i = 0; i < 7; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(draws[i].World.getTranslation(), core::vector3df(5, 6, 7));
		EXPECT_FALSE(draws[i].Material.ZWriteEnable);
		EXPECT_EQ(draws[i].Material.ZBuffer, video::DepthFunction::Off);
		EXPECT_FALSE(draws[i].Material.Lighting);
	}
	// The box is scaled halfway between the planes; the dome keeps its own radius.
	EXPECT_FLOAT_EQ(draws[0].World[0], 1501.f);
	EXPECT_FLOAT_EQ(draws[0].World[10], 1501.f);
	EXPECT_FLOAT_EQ(draws[6].World[0], 1.f);
	// 16 by 8 steps need one closing column and row: 17 * 9 = 153 vertices.
	EXPECT_EQ(draws[6].Vertices.size(), 153u);
	EXPECT_EQ(draws[7].World.getTranslation(), core::vector3df(5, 6, 20));
}

TEST_F(SkyTest, OrthogonalCameraGetsTheFaceInViewAsOneImage)
{
	// Looking straight down puts the bottom face in view; the top texture has another size and
	// must not be picked.
	scene::ICameraSceneNode* cam = Smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, -100, 0));
	core::matrix4 ortho;
	ortho.buildProjectionMatrixOrthoLH(100.f, 100.f, 1.f, 100.f);
	cam->setProjectionMatrix(ortho, true);
	video::ITexture* bottom = texture(64, "bottom");
	video::ITexture* top = texture(32, "top");
	Smgr->addSkyBoxSceneNode(top, bottom, 0, 0, 0, 0);
	frame();
	EXPECT_TRUE(lists().empty());
	ASSERT_EQ(Driver->Images.size(), 1u);
	EXPECT_EQ(Driver->Images[0].Texture, bottom);
	EXPECT_EQ(Driver->Images[0].Dest, core::rect<s32>(-1, 0, 639, 480));
	EXPECT_EQ(Driver->Images[0].Source, core::rect<s32>(0, 0, 64, 64));
}

TEST_F(SkyTest, SkyDomeGeometryFollowsItsResolutionAndSpherePart)
{
	struct Case
	{
		f32 SpherePercentage;
		f32 LowestY;
	};
	const f32 r = 100.f;
	// A share of 1 ends at the equator, y = 0, and 2 reaches the lower pole, y = -100. The
	// negative share must give the full sphere too.
	for (const Case& c : {Case{1.f, 0.f}, Case{2.f, -r}, Case{-3.f, -r}})
	{
		SCOPED_TRACE(c.SpherePercentage);
		Smgr->clear();
		Smgr->addCameraSceneNode();
		Smgr->addSkyDomeSceneNode(0, 16, 8, 0.5f, c.SpherePercentage, r);
		frame();
		const auto draws = lists();
		ASSERT_EQ(draws.size(), 1u);
		const auto& v = draws[0].Vertices;
		ASSERT_EQ(v.size(), 153u);
		// Each column has 8 cells, but the one at the top pole needs a single triangle: 16 * (2 *
		// 8 - 1) * 3 = 720.
		ASSERT_EQ(draws[0].Indices.size(), 720u);
		for (u16 i : draws[0].Indices)
			ASSERT_LT(i, 153u);
		EXPECT_NEAR(v[0].Pos.Y, r, 1e-3f);
		// Vertices run down one column after another, 9 in each, so 8 is the foot of the first
		// column and 9 * 16 = 144 the top of the closing one.
		EXPECT_NEAR(v[8].Pos.Y, c.LowestY, 1e-3f);
		EXPECT_NEAR(v[8].TCoords.Y, 0.5f, 1e-6f);
		EXPECT_NEAR(v[9 * 16].TCoords.X, 1.f, 1e-6f);
		// Normals point inwards; the first triangle is (V + 2, 1, 0).
		EXPECT_NEAR(v[0].Normal.Y, -1.f, 1e-6f);
		EXPECT_EQ(draws[0].Indices[0], 10u);
		EXPECT_EQ(draws[0].Indices[1], 1u);
		EXPECT_EQ(draws[0].Indices[2], 0u);
	}
}

TEST_F(SkyTest, SkyDomeResolutionsStayWithinOneSixteenBitBuffer)
{
	// H by V steps give (H + 1) * (V + 1) vertices and 3 * H * (2 * V - 1) indices, so 100 by 100
	// has 10201 and 59700. 256 by 256 would need 257 * 257 = 66049 vertices, above the 65536 that
	// 16-bit indices can address.
	struct Case
	{
		u32 H, V;
		size_t Vertices, Indices;
	};
	// No resolution means one step; more vertices than 16-bit indices reach build nothing.
	for (const Case& c : {Case{0, 0, 4, 3}, Case{100, 100, 10201, 59700}, Case{256, 256, 0, 0}})
	{
		SCOPED_TRACE(c.H);
		Smgr->clear();
		Smgr->addCameraSceneNode();
		Smgr->addSkyDomeSceneNode(0, c.H, c.V, 1.f, 1.f, 10.f);
		frame();
		// Large static buffers are drawn through a hardware-buffer link.
		size_t vertices = 0, indices = 0;
		// Both counts stay zero if neither kind of draw appears, which is what the oversized dome
		// must give.
		for (const auto& d : Driver->Draws)
			if (d.Kind == Kind::VertexPrimitiveList)
			{
				vertices = d.Vertices.size();
				indices = d.Indices.size();
			}
			else if (d.Kind == Kind::BufferLink)
			{
				vertices = d.Buffer->getVertexCount();
				indices = d.Buffer->getIndexCount();
			}
		EXPECT_EQ(vertices, c.Vertices);
		EXPECT_EQ(indices, c.Indices);
	}
}

TEST_F(SkyTest, SkyDomeAttributesRebuildTheMeshAndCloneKeepsThem)
{
	Smgr->addCameraSceneNode();
	scene::ISceneNode* dome = Smgr->addSkyDomeSceneNode(0, 16, 8, 0.9f, 2.f, 1000.f);
	io::IAttributes* attr = io::createAttributes();
	dome->serializeAttributes(attr);
	EXPECT_EQ(attr->getAttributeAsInt("HorizontalResolution"), 16);
	EXPECT_FLOAT_EQ(attr->getAttributeAsFloat("Radius"), 1000.f);
	attr->setAttribute("HorizontalResolution", 4);
	attr->setAttribute("VerticalResolution", -2);
	scene::ISceneNode* other = Smgr->addSceneNode("skyDome");
	ASSERT_NE(other, nullptr);
	other->deserializeAttributes(attr);
	attr->drop();
	// With the source dome gone, the two draws left are the deserialized node and its clone.
	dome->remove();
	scene::ISceneNode* copy = other->clone();
	frame();
	const auto draws = lists();
	ASSERT_EQ(draws.size(), 2u);
	for (const auto& d : draws)
	{
		// 4 columns, the negative resolution read as 1: 5 x 2 vertices, 3 indices a column.
		EXPECT_EQ(d.Vertices.size(), 10u);
		EXPECT_EQ(d.Indices.size(), 12u);
	}
	EXPECT_EQ(copy->getType(), scene::SceneNodeSkyDome);
}

TEST_F(SkyTest, FactoryMakesSkyBoxesAndTheCloneKeepsMaterials)
{
	scene::ISceneNode* box = Smgr->addSceneNode("skyBox");
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(box->getType(), scene::SceneNodeSkyBox);
	EXPECT_EQ(box->getMaterialCount(), 6u);
	video::ITexture* t = texture(8, "t");
	// Set after creation, so the clone has to copy the node's current materials to pass.
	box->getMaterial(3).setTexture(0, t);
	scene::ISceneNode* copy = box->clone();
	EXPECT_EQ(copy->getMaterial(3).getTexture(0), t);
	EXPECT_EQ(copy->getAutomaticCulling(), (u32)scene::CullingOff);
}

} // namespace
} // namespace test
} // namespace qel
