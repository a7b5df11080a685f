// What the driver core draws on behalf of the back ends (the 2D and 3D helpers and mesh
// buffers), hardware-buffer links, and its texture edits: colour keys, normal maps, image copies.
#include "driverTestSupport.h"

#include "scene/CMeshBuffer.h"
#include "video/CFormatConverter.h"

using namespace qel;
using namespace qel::video;
using qel::test::CapturingLogger;
using Kind = CRecordingDriver::DrawKind;

namespace
{

// ---- 2D helpers ----

TEST_F(DriverFixture, PolygonJoinsItsPointsInACircle)
{
	// One point has no neighbour to be joined to, so a vertex count of 1 leaves the log empty.
	Driver->draw2DPolygon(core::vector2di(10, 10), 5.f, SColor(0xffffffff), 1);
	EXPECT_TRUE(Recorder->Draws.empty());

	Driver->draw2DPolygon(core::vector2di(10, 10), 5.f, SColor(0xffffffff), 4);
	ASSERT_EQ(Recorder->Draws.size(), 4u);
	// points at angles 0, 90, 180, 270 degrees: (sin a, cos a) * radius, truncated
	const core::vector2di p0(10, 15), p1(15, 10), p2(10, 5), p3(5, 10);
	// Each line runs from the newer point back to the one before it; only the closing line goes
	// the other way, from the last point to the first. Start and end are compared separately
	// below, so swapping them would fail the test.
	const std::pair<core::vector2di, core::vector2di> expected[] = {{p1, p0}, {p2, p1}, {p3, p2}, {p3, p0}};
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(Recorder->Draws[i].Kind, Kind::Line2D);
		EXPECT_EQ(Recorder->Draws[i].Start2D, expected[i].first) << i;
		EXPECT_EQ(Recorder->Draws[i].End2D, expected[i].second) << i;
	}
}

TEST_F(DriverFixture, RectangleHelpersForwardToTheirPrimitives)
{
	const core::recti r(1, 2, 30, 40);
	// The four lines go round from the upper left corner (1, 2), and each end point is where the
	// next side begins, so the last one has to come back to (1, 2).
	Driver->draw2DRectangleOutline(r, SColor(0xff00ff00));
	ASSERT_EQ(Recorder->countDraws(Kind::Line2D), 4u);
	EXPECT_EQ(Recorder->Draws[0].End2D, core::vector2di(30, 2));
	EXPECT_EQ(Recorder->Draws[1].End2D, core::vector2di(30, 40));
	EXPECT_EQ(Recorder->Draws[2].End2D, core::vector2di(1, 40));
	EXPECT_EQ(Recorder->Draws[3].End2D, core::vector2di(1, 2));

	// The checks below index Draws from 0, so the outline's lines have to be gone first.
	Recorder->clearLog();
	Driver->draw2DRectangle(SColor(0xff123456), r);
	ASSERT_EQ(Recorder->countDraws(Kind::Rectangle2D), 1u);
	EXPECT_EQ(Recorder->Draws[0].Rect, r);
	EXPECT_EQ(Recorder->Draws[0].Color, SColor(0xff123456));
}

TEST_F(DriverFixture, ImageHelpersDrawThroughDraw2DImageColor)
{
	CImageTexture* texture = new CImageTexture("t", A8R8G8B8, core::dimension2du(16, 8));

	Driver->draw2DImage(nullptr, core::vector2di(0, 0));
	EXPECT_TRUE(Recorder->Draws.empty());
	// Given only a position, the helper fills in the rest: the whole 16 x 8 texture as source
	// rectangle and opaque white as colour.
	Driver->draw2DImage(texture, core::vector2di(3, 4));
	ASSERT_EQ(Recorder->Draws.size(), 1u);
	EXPECT_EQ(Recorder->Draws[0].Rect, core::recti(0, 0, 16, 8));
	EXPECT_EQ(Recorder->Draws[0].Color, SColor(0xffffffff));

	// colours: the first one, white without colours; an invalid destination draws nothing
	Recorder->clearLog();
	// The last three corners are transparent black, so a helper that blended the corners or picked
	// another one would not report the first colour.
	const SColor colors[4] = {SColor(0xff0000ff), SColor(0), SColor(0), SColor(0)};
	Driver->draw2DImageColors(texture, core::recti(5, 6, 10, 10), core::recti(0, 0, 4, 4), 0, colors);
	Driver->draw2DImageColors(texture, core::recti(5, 6, 10, 10), core::recti(0, 0, 4, 4), 0, 0);
	// The lower right corner (5, 6) lies above and to the left of (10, 10), which makes this
	// destination invalid; of the three calls only two are recorded.
	Driver->draw2DImageColors(texture, core::recti(10, 10, 5, 6), core::recti(0, 0, 4, 4), 0, colors);
	ASSERT_EQ(Recorder->Draws.size(), 2u);
	EXPECT_EQ(Recorder->Draws[0].Start2D, core::vector2di(5, 6));
	EXPECT_EQ(Recorder->Draws[0].Color, SColor(0xff0000ff));
	EXPECT_EQ(Recorder->Draws[1].Color, SColor(0xffffffff));

	// a batch row advances by each rectangle's width plus the kerning
	Recorder->clearLog();
	core::array<core::recti> rects;
	rects.pushBack(core::recti(0, 0, 4, 8));
	rects.pushBack(core::recti(4, 0, 10, 8));
	core::array<s32> indices;
	indices.pushBack(1);
	indices.pushBack(0);
	indices.pushBack(7);
	indices.pushBack(1);
	// The rectangles are 4 and 6 wide. Index 1 draws at 100, index 0 at 100 + 6 + 2 = 108, and the
	// final index 1 at 108 + 4 + 2 = 114. Index 7 is out of range and adds neither a draw nor an
	// advance, or the last image would have moved further right.
	Driver->draw2DImageBatchRow(texture, core::vector2di(100, 50), rects, indices, 2);
	ASSERT_EQ(Recorder->Draws.size(), 3u) << "an index outside the rectangles is skipped";
	EXPECT_EQ(Recorder->Draws[0].Start2D, core::vector2di(100, 50));
	EXPECT_EQ(Recorder->Draws[1].Start2D, core::vector2di(108, 50));
	EXPECT_EQ(Recorder->Draws[2].Start2D, core::vector2di(114, 50));
	EXPECT_EQ(Recorder->Draws[2].Rect, rects[1]);

	// a batch draws as many as the shorter list holds
	Recorder->clearLog();
	core::array<core::vector2di> positions;
	positions.pushBack(core::vector2di(1, 1));
	// There is one position for two rectangles, so the second rectangle is left out.
	Driver->draw2DImageBatch(texture, positions, rects);
	ASSERT_EQ(Recorder->Draws.size(), 1u);
	EXPECT_EQ(Recorder->Draws[0].Rect, rects[0]);
	texture->drop();
}

// ---- 3D helpers ----

TEST_F(DriverFixture, TriangleAndBoxBecomePrimitives)
{
	// The winding matters for the normal expected below: (B - A) x (C - A) = (0, 1, 0) x (1, 0, 0)
	// = (0, 0, -1).
	const core::triangle3df tri(core::vector3df(0, 0, 0), core::vector3df(0, 1, 0), core::vector3df(1, 0, 0));
	Driver->draw3DTriangle(tri, SColor(0xff00ff00));
	ASSERT_EQ(Recorder->Draws.size(), 1u);
	const CRecordingDriver::SDrawCall& call = Recorder->Draws[0];
	EXPECT_EQ(call.Primitive, PrimitiveType::Triangles);
	EXPECT_EQ(call.PrimitiveCount, 1u);
	ASSERT_EQ(call.Vertices.size(), 3u);
	EXPECT_EQ(call.Indices, (std::vector<u16>{0, 1, 2}));
	EXPECT_EQ(call.Vertices[1].Pos, tri.pointB);
	EXPECT_EQ(call.Vertices[1].TCoords, core::vector2df(0.5f, 1.f));
	EXPECT_EQ(call.Vertices[2].TCoords, core::vector2df(1.f, 0.f));
	EXPECT_EQ(call.Vertices[0].Normal, core::vector3df(0, 0, -1));
	EXPECT_EQ(call.Vertices[0].Color, SColor(0xff00ff00));

	Recorder->clearLog();
	// Three different side lengths let the summed edge length below depend on how the lines are
	// spread over the axes; a cube would hide that.
	Driver->draw3DBox(core::aabbox3df(0, 0, 0, 1, 2, 3), SColor(0xffffffff));
	ASSERT_EQ(Recorder->countDraws(Kind::Line3D), 12u);
	// every edge joins corners that differ in exactly one axis and has its axis' length
	f32 total = 0.f;
	for (const CRecordingDriver::SDrawCall& line : Recorder->Draws)
	{
		const core::vector3df d = line.End3D - line.Start3D;
		const int axes = (d.X != 0.f) + (d.Y != 0.f) + (d.Z != 0.f);
		EXPECT_EQ(axes, 1);
		total += d.getLength();
	}
	// Four edges run along each axis, so the sum is 4 * 6 = 24.
	EXPECT_FLOAT_EQ(total, 4.f * (1.f + 2.f + 3.f));
}

// ---- mesh buffers and hardware-buffer links ----

scene::SMeshBuffer* makeBuffer(u32 vertexCount, scene::HardwareMapping mapping)
{
	// The caller owns the one reference the new buffer starts with and must drop it. Vertex i sits
	// at (i, 0, 0) with the normal (0, 2, 0), deliberately not of unit length: the test of drawn
	// normals relies on that.
	scene::SMeshBuffer* mb = new scene::SMeshBuffer();
	for (u32 i = 0; i < vertexCount; ++i)
		mb->Vertices.pushBack(S3DVertex((f32)i, 0, 0, 0, 2, 0, SColor(0xffffffff), 0, 0));
	// At most three triangles are made, at i = 0, 3 and 6, so any buffer of nine or more vertices
	// has 9 indices, and one of two vertices has none.
	for (u32 i = 0; i + 2 < vertexCount && i < 9; i += 3)
	{
		mb->Indices.pushBack((u16)i);
		mb->Indices.pushBack((u16)(i + 1));
		mb->Indices.pushBack((u16)(i + 2));
	}
	mb->setHardwareMappingHint(mapping);
	return mb;
}

TEST_F(DriverFixture, BuffersGetALinkFromTheMinimumVertexCount)
{
	struct Case
	{
		u32 vertices;
		scene::HardwareMapping mapping;
		bool linked;
	};
	// The minimum of 500 is inclusive: 499 vertices stay without a link and 500 get one.
	// MappingNever rules a link out however large the buffer is.
	const Case cases[] = {{499, scene::MappingStatic, false}, {500, scene::MappingStatic, true},
		{5000, scene::MappingNever, false}};
	for (const Case& c : cases)
	{
		Recorder->clearLog();
		scene::SMeshBuffer* mb = makeBuffer(c.vertices, c.mapping);
		Driver->drawMeshBuffer(mb);
		ASSERT_EQ(Recorder->Draws.size(), 1u);
		const CRecordingDriver::SDrawCall& call = Recorder->Draws[0];
		// Without a link the same buffer is still drawn, but its vertices go through the ordinary
		// primitive list call.
		EXPECT_EQ(call.Kind, c.linked ? Kind::BufferLink : Kind::VertexPrimitiveList) << c.vertices;
		EXPECT_EQ(call.PrimitiveCount, 3u) << "index count / 3";
		EXPECT_EQ(Recorder->getBufferLinkCount(), c.linked ? 1u : 0u);
		// This also runs for the cases that never had a link, where the count just stays at 0.
		Driver->removeHardwareBuffer(mb);
		EXPECT_EQ(Recorder->getBufferLinkCount(), 0u);
		mb->drop();
	}
	Driver->drawMeshBuffer(nullptr);

	// Lowering the minimum takes effect for the next buffer drawn, and again a count equal to the
	// minimum is enough.
	Driver->setMinHardwareBufferVertexCount(10);
	scene::SMeshBuffer* small = makeBuffer(10, scene::MappingStatic);
	Driver->drawMeshBuffer(small);
	EXPECT_EQ(Recorder->getBufferLinkCount(), 1u);
	Driver->removeAllHardwareBuffers();
	EXPECT_EQ(Recorder->getBufferLinkCount(), 0u);
	small->drop();
}

TEST_F(DriverFixture, LinksHoldTheirBufferAndExpireWhenIdle)
{
	scene::SMeshBuffer* mb = makeBuffer(600, scene::MappingStatic);
	Driver->drawMeshBuffer(mb);
	// One reference is the test's own from makeBuffer, the other belongs to the link.
	EXPECT_EQ(mb->getReferenceCount(), 2) << "the link holds the buffer";

	// 20000 idle frames are the most a link survives; it goes when the count exceeds that, which
	// is why the later loop runs one frame more.
	for (u32 frame = 0; frame < 20000; ++frame)
		Driver->endScene();
	ASSERT_NE(Recorder->peekBufferLink(mb), nullptr);
	EXPECT_EQ(Recorder->peekBufferLink(mb)->IdleFrames, 20000u);

	// drawing resets the idle count
	Driver->drawMeshBuffer(mb);
	EXPECT_EQ(Recorder->peekBufferLink(mb)->IdleFrames, 0u);
	for (u32 frame = 0; frame < 20001; ++frame)
		Driver->endScene();
	EXPECT_EQ(Recorder->peekBufferLink(mb), nullptr);
	// The expired link gave its reference back, leaving the test's own.
	EXPECT_EQ(mb->getReferenceCount(), 1);

	// links age once per frame, also in the frame another link expires in
	scene::SMeshBuffer* other = makeBuffer(600, scene::MappingStatic);
	// The buffer lost its link above, so this draw creates a new one that starts ageing from 0.
	Driver->drawMeshBuffer(mb);
	for (u32 frame = 0; frame < 5; ++frame)
		Driver->endScene();
	Driver->drawMeshBuffer(other);
	for (u32 frame = 5; frame < 20001; ++frame)
		Driver->endScene();
	EXPECT_EQ(Recorder->peekBufferLink(mb), nullptr);
	ASSERT_NE(Recorder->peekBufferLink(other), nullptr);
	// The second link was drawn after 5 of the 20001 frames and so has aged 20001 - 5 = 19996
	// times. Skipping it while the first link is removed in the last frame would give 19995.
	EXPECT_EQ(Recorder->peekBufferLink(other)->IdleFrames, 19996u);
	other->drop();
	mb->drop();
}

TEST_F(DriverFixture, NormalsAreDrawnAsLines)
{
	// Two vertices make no triangle, yet there are two lines: the normals are taken per vertex,
	// not per index.
	scene::SMeshBuffer* mb = makeBuffer(2, scene::MappingNever);
	Driver->drawMeshBufferNormals(mb, 3.f, SColor(0xffff0000));
	ASSERT_EQ(Recorder->countDraws(Kind::Line3D), 2u);
	EXPECT_EQ(Recorder->Draws[1].Start3D, core::vector3df(1, 0, 0));
	EXPECT_EQ(Recorder->Draws[1].End3D, core::vector3df(1, 6, 0)) << "normal of length 2 as given";

	Recorder->clearLog();
	// With this flag the normal (0, 2, 0) is brought to length 1 before scaling, so the line ends
	// at 3 instead of 2 * 3 = 6.
	mb->getMaterial().NormalizeNormals = true;
	Driver->drawMeshBufferNormals(mb, 3.f, SColor(0xffff0000));
	EXPECT_EQ(Recorder->Draws[1].End3D, core::vector3df(1, 3, 0));
	mb->drop();
}

// ---- colour keys, normal maps and image copies ----

TEST_F(DriverFixture, ColorKeyClearsMatchingTexels)
{
	CImageTexture* t32 = new CImageTexture("t32", A8R8G8B8, core::dimension2du(2, 1));
	// The pointer stays usable across the driver calls below, because this texture's lock returns
	// its image's own memory and its unlock does nothing.
	u32* p = static_cast<u32*>(t32->Image->lock());
	p[0] = 0xff00ff00;
	p[1] = 0x80123456;
	// The key's alpha 0x10 differs from the texel's 0xff, so a match shows that only red, green
	// and blue are compared.
	Driver->makeColorKeyTexture(t32, SColor(0x1000ff00));
	EXPECT_EQ(p[0], 0x0000ff00u) << "the key's colour with alpha 0";
	EXPECT_EQ(p[1], 0x80123456u);
	EXPECT_EQ(t32->MipMapRegenerations, 1u);

	// by position: the colour of the texel, alpha ignored
	p[0] = 0xff00ff00;
	// Passing true makes matching texels entirely 0, where the call above kept their colour and
	// cleared just the alpha.
	Driver->makeColorKeyTextureByPosition(t32, core::vector2di(1, 0), true);
	EXPECT_EQ(p[1], 0u);
	EXPECT_EQ(p[0], 0xff00ff00u);
	t32->drop();

	CImageTexture* t16 = new CImageTexture("t16", A1R5G5B5, core::dimension2du(2, 1));
	u16* q = static_cast<u16*>(t16->Image->lock());
	// In A1R5G5B5 the top bit is alpha: 0x801f is opaque full blue and 0x83e0 opaque full green.
	// The blue key clears the top bit of the first texel only.
	q[0] = 0x801f;
	q[1] = 0x83e0;
	Driver->makeColorKeyTexture(t16, SColor(0xff0000ff));
	EXPECT_EQ(q[0], 0x001f);
	EXPECT_EQ(q[1], 0x83e0);
	t16->drop();

	CapturingLogger log;
	CImageTexture* t24 = new CImageTexture("t24", R8G8B8, core::dimension2du(2, 1));
	Driver->makeColorKeyTexture(t24, SColor(0));
	Driver->makeNormalMapTexture(t24, 1.f);
	EXPECT_TRUE(log.contains("Error: Unsupported texture color format for making color key channel."));
	EXPECT_TRUE(log.contains("Error: Unsupported texture color format for making normal map."));
	t24->drop();

	// the null driver's own textures cannot be locked
	ITexture* dummy = Driver->addTextureBySize(core::dimension2du(2, 2), "dummy", A8R8G8B8);
	// The messages logged for t24 contain the word "format" and would break the negative check
	// below.
	log.lines.clear();
	Recorder->makeColorKeyTexture(dummy, SColor(0), false);
	EXPECT_FALSE(log.contains("format")) << "a dummy texture reports A1R5G5B5";
	EXPECT_TRUE(log.contains("Could not lock texture for making color key channel."));
}

TEST_F(DriverFixture, FlatHeightMapGivesUpwardNormals)
{
	CImageTexture* t = new CImageTexture("h", A8R8G8B8, core::dimension2du(4, 4));
	u32* p = static_cast<u32*>(t->Image->lock());
	for (u32 i = 0; i < 16; ++i)
		p[i] = 0xff404040;
	// Equal heights have no slope for the amplitude to scale, so the factor of 2 leaves no trace
	// in the result.
	Driver->makeNormalMapTexture(t, 2.f);
	// n = (0, 1, 0) scaled to (127, 255, 127); red = n.X, green = n.Z, blue = n.Y, alpha = height
	for (u32 i = 0; i < 16; ++i)
		EXPECT_EQ(p[i], 0x407f7fffu) << i;

	// a slope along X tilts the normal against it
	for (u32 y = 0; y < 4; ++y)
		for (u32 x = 0; x < 4; ++x)
			p[y * 4 + x] = SColor(255, 40 * x, 0, 0).color;
	// The call replaces the heights with normals in place, so the texels have to be filled anew
	// before each conversion.
	Driver->makeNormalMapTexture(t, 255.f);
	EXPECT_LT(SColor(p[5]).getRed(), 127u);
	// Only red was set, so an alpha of 40 shows that the height is not the average of the three
	// channels, which would be 13.
	EXPECT_EQ(SColor(p[5]).getAlpha(), 40u);

	// Heights 40x + 20y (amplitude 255: a height step of 1 per unit). At (1, 1): left and right
	// samples (0, 20, 1) and (2, 100, 1), the samples above and below (1, 80, 0) from y + 1 and
	// (1, 40, 2) from y - 1; n = (vu - vd) x (hl - hr) = (0, 40, -2) x (-2, -80, 0) = (-160, 4,
	// 80), normalised and mapped to 0..255: x 13, y 130, z 184, stored as red x, green z, blue
	// y, alpha the height 60. At x = 0 the left sample wraps to x = 3 (height 120 + 20y).
	for (u32 y = 0; y < 4; ++y)
		for (u32 x = 0; x < 4; ++x)
			p[y * 4 + x] = SColor(255, 40 * x + 20 * y, 0, 0).color;
	Driver->makeNormalMapTexture(t, 255.f);
	EXPECT_EQ(SColor(p[1 * 4 + 1]), SColor(60, 13, 184, 130));
	// At (0, 2) the left sample wraps to height 160 and the right one is 80, so the slope along X
	// changes sign: n = (160, 4, 80) and red becomes 241.
	EXPECT_EQ(SColor(p[2 * 4 + 0]), SColor(40, 241, 184, 130));
	// At (3, 3) both axes wrap: the right sample is 60 against 140 on the left, and the sample
	// from y + 1 is row 0 with 120 against 160 from y - 1. That gives n = (160, 4, -80), hence z
	// 70.
	EXPECT_EQ(SColor(p[3 * 4 + 3]), SColor(180, 241, 70, 130));
	t->drop();
}

TEST_F(DriverFixture, ImageFromTextureIsClampedToTheTexture)
{
	CImageTexture* t = new CImageTexture("src", A8R8G8B8, core::dimension2du(4, 3));
	u32* p = static_cast<u32*>(t->Image->lock());
	for (u32 i = 0; i < 12; ++i)
		p[i] = 0xff000000 | i;

	IImage* whole = Driver->createImageFromTexture(t, core::vector2di(0, 0), core::dimension2du(4, 3));
	ASSERT_NE(whole, nullptr);
	// Texels hold their own index, y * 4 + x, so (3, 2) must read 2 * 4 + 3 = 11.
	EXPECT_EQ(whole->getPixel(3, 2).color, 0xff00000bu);
	EXPECT_NE(whole->lock(), t->Image->lock()) << "a copy, not the texture's memory";
	whole->drop();

	// Only 2 columns and 2 rows remain from (2, 1) in a 4 x 3 texture, so the 5 x 5 request
	// shrinks to 2 x 2. Its corners are texels 1 * 4 + 2 = 6 and 2 * 4 + 3 = 11.
	IImage* part = Driver->createImageFromTexture(t, core::vector2di(2, 1), core::dimension2du(5, 5));
	ASSERT_NE(part, nullptr);
	EXPECT_EQ(part->getDimension(), core::dimension2du(2, 2));
	EXPECT_EQ(part->getPixel(0, 0).color, 0xff000006u);
	EXPECT_EQ(part->getPixel(1, 1).color, 0xff00000bu);
	part->drop();

	// A start outside the texture leaves nothing to copy, and the result is null rather than an
	// empty image.
	EXPECT_EQ(Driver->createImageFromTexture(t, core::vector2di(9, 9), core::dimension2du(2, 2)), nullptr);
	EXPECT_EQ(Driver->createImageFromTexture(nullptr, core::vector2di(0, 0), core::dimension2du(1, 1)), nullptr);
	t->drop();
}

TEST_F(DriverFixture, DeprecatedImageCopiesStillWork)
{
	CapturingLogger log;
	IImage* source = Driver->createImage(A8R8G8B8, core::dimension2du(3, 3));
	source->fill(SColor(0xff112233));
	// A single odd pixel in the far corner reveals whether a copy keeps positions and honours the
	// region's offset.
	source->setPixel(2, 2, SColor(0xffabcdef));

	IImage* converted = Driver->createImageConverted(R8G8B8, source);
	ASSERT_NE(converted, nullptr);
	EXPECT_EQ(converted->getColorFormat(), R8G8B8);
	EXPECT_EQ(converted->getPixel(2, 2).color, 0xffabcdefu);
	converted->drop();

	IImage* region = Driver->createImageFromRegion(source, core::vector2di(1, 1), core::dimension2du(2, 2));
	ASSERT_NE(region, nullptr);
	// The region starts at (1, 1), so its pixel (1, 1) is the source's (2, 2).
	EXPECT_EQ(region->getPixel(1, 1).color, 0xffabcdefu);
	EXPECT_EQ(region->getPixel(0, 0).color, 0xff112233u);
	region->drop();
	source->drop();
	// Each of the two deprecated calls logs one line; creating and filling the source image adds
	// none.
	EXPECT_EQ(log.lines.size(), 2u);
	EXPECT_TRUE(log.contains("Deprecated method, please create an empty image instead and use copyTo()."));
}

} // end anonymous namespace
