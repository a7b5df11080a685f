// The simple software driver's 3D path on rendered frames: the pixel rule of each renderer variant
// as the material selects it, interpolation and texture wrap, depth, the view-volume rejection,
// the primitive kinds and hostile geometry.
#include "softwareTestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace qel
{
namespace video
{
namespace
{

// Texel (31, 16, 8), vertex colours (16, 31, 4) and (0, 0, 31).
const SColor Texel(255, 248, 128, 64);
const SColor ColourC(255, 128, 248, 32);
const SColor ColourD(255, 0, 0, 248);

// Draws the same two-triangle quad, corners (4, 4) and (28, 28), once per material. The material
// fields alone decide which renderer is used, so a wrong selection shows up as a wrong pixel
// value.
TEST(SoftwareRender, EachVariantComputesItsPixel)
{
	struct Case
	{
		const char* name;
		bool textured, gouraud, wire;
		MaterialType type;
		DepthFunction zbuffer;
		bool zwrite;
		// The A1R5G5B5 value expected at the sampled pixels. In the three transparent cases it is
		// the plain texel plus the background, 31 + 1 capped at 31, 16 + 2 and 8 + 3, so the
		// vertex colour takes no part in them.
		u16 expected;
	} cases[] = {
		{"flat: first vertex's colour", false, false, false, MaterialType::Solid, DepthFunction::LessEqual, true, rgb5(16, 31, 4)},
		{"flat wire", false, false, true, MaterialType::Solid, DepthFunction::LessEqual, true, rgb5(16, 31, 4)},
		{"gouraud", false, true, false, MaterialType::Solid, DepthFunction::LessEqual, true, rgb5(16, 31, 4)},
		{"gouraud wire", false, true, true, MaterialType::Solid, DepthFunction::LessEqual, true, rgb5(16, 31, 4)},
		// Texel times colour / 32 per channel: 31 * 16 / 32, 16 * 31 / 32, 8 * 4 / 32.
		{"texture flat", true, false, false, MaterialType::Solid, DepthFunction::LessEqual, true, rgb5(15, 15, 1)},
		{"texture flat wire", true, false, true, MaterialType::Solid, DepthFunction::LessEqual, true, rgb5(15, 15, 1)},
		{"texture gouraud", true, true, false, MaterialType::Solid, DepthFunction::LessEqual, true, rgb5(15, 15, 1)},
		{"texture gouraud wire", true, true, true, MaterialType::Solid, DepthFunction::LessEqual, true, rgb5(15, 15, 1)},
		{"texture gouraud without depth", true, true, false, MaterialType::Solid, DepthFunction::Off, false, rgb5(15, 15, 1)},
		{"depth test alone keeps depth", true, true, false, MaterialType::Solid, DepthFunction::LessEqual, false, rgb5(15, 15, 1)},
		// Added to the background (1, 2, 3) in 8-bit terms: 248 + 8 = 256 saturates, 128 + 16, 64 + 24.
		{"trans_add", true, true, false, MaterialType::TransparentAddColor, DepthFunction::LessEqual, true, rgb5(31, 18, 11)},
		{"trans_alphach", true, true, false, MaterialType::TransparentAlphaChannel, DepthFunction::LessEqual, true, rgb5(31, 18, 11)},
		{"trans_vertex_alpha", true, true, false, MaterialType::TransparentVertexAlpha, DepthFunction::LessEqual, true, rgb5(31, 18, 11)},
	};
	for (const Case& c : cases)
	{
		// A new fixture for each case starts from a cleared frame and depth buffer, so no case can
		// hide or tint the next one.
		SoftwareFixture f;
		ITexture* t = c.textured ? f.texture(Texel) : 0;
		SMaterial m = SoftwareFixture::material(t);
		m.GouraudShading = c.gouraud;
		m.Wireframe = c.wire;
		m.Type = c.type;
		m.ZBuffer = c.zbuffer;
		m.ZWriteEnable = c.zwrite;
		f.Driver->setMaterial(m);
		// Flat cases give ColourC to vertex 0 alone, which both triangles list first. Any use of
		// another vertex's colour would bring in ColourD. Gouraud cases give all four corners one
		// colour, so interpolation stays constant and an exact comparison is possible.
		const SColor other = c.gouraud ? ColourC : ColourD;
		f.triangles({SoftwareFixture::at(4, 4, ColourC, 0, 0), SoftwareFixture::at(28, 4, other, 1, 0),
						SoftwareFixture::at(28, 28, other, 1, 1), SoftwareFixture::at(4, 28, other, 0, 1)},
			{0, 1, 2, 0, 2, 3});
		// (16, 4) lies on the top edge, (20, 10) inside and off the diagonal.
		EXPECT_EQ(f.pixel(16, 4), c.expected) << c.name;
		// Wireframes also draw the diagonal from (4, 4) to (28, 28), because it is an edge of both
		// triangles. The inner sample must avoid it to read the background.
		EXPECT_EQ(f.pixel(20, 10), c.wire ? SoftwareFixture::Background : c.expected) << c.name;
		// Columns 3 and 29 lie on either side of the quad, which spans 4 to 28.
		EXPECT_EQ(f.pixel(3, 10), SoftwareFixture::Background) << c.name;
		EXPECT_EQ(f.pixel(29, 10), SoftwareFixture::Background) << c.name;
	}
}

TEST(SoftwareRender, GouraudInterpolatesAndTexturesWrap)
{
	SoftwareFixture f;
	// The helper leaves GouraudShading at the default of SMaterial, and the ramp below depends on
	// that being on.
	f.Driver->setMaterial(SoftwareFixture::material());
	const SColor black(255, 0, 0, 0), red(255, 248, 0, 0);
	f.triangles({SoftwareFixture::at(0, 0, black), SoftwareFixture::at(32, 0, red), SoftwareFixture::at(32, 32, red),
					SoftwareFixture::at(0, 32, black)},
		{0, 1, 2, 0, 2, 3});
	// Holds the red of the previous column, so the ramp may repeat a value but may not step back.
	u32 last = 0;
	for (u32 x = 0; x < 32; ++x)
	{
		const u32 r = (f.pixel(x, 16) >> 10) & 31;
		EXPECT_GE(r, last) << x;
		// At x = 16 the ideal red is 15.5, so 15 and 16 both pass. The tolerance of one level
		// absorbs rounding in the fixed 5-bit channel.
		EXPECT_NEAR((f64)r, 31.0 * x / 32, 1.0) << x;
		last = r;
	}
	EXPECT_EQ(f.pixel(0, 16), rgb5(0, 0, 0));

	// A 2 x 2 checker repeated twice over the frame: cells of 8 pixels; white texels times the
	// white vertex colour give 31 * 31 / 32 = 30.
	CImage image(A8R8G8B8, core::dimension2du(2, 2));
	// White texels sit where x + y is even. With coordinates running from 0 to 2 over 32 pixels,
	// one texel is 8 pixels wide: (8, 0) is black, (8, 8) white, and (16, 0) white again because
	// coordinate 1 wraps to texel 0.
	image.setPixel(0, 0, 0xFFFFFFFF);
	image.setPixel(1, 0, 0xFF000000);
	image.setPixel(0, 1, 0xFF000000);
	image.setPixel(1, 1, 0xFFFFFFFF);
	ITexture* checker = f.Driver->addTextureFromImage("checker", &image, 0);
	f.Driver->setMaterial(SoftwareFixture::material(checker));
	// The ramp has filled the depth buffer, and at() places every vertex at the same depth 0.5.
	// The renderers reject a depth equal to the stored one, so without this clear the checker
	// would not appear.
	f.Driver->clearZBuffer();
	f.triangles({SoftwareFixture::at(0, 0, 0xFFFFFFFF, 0, 0), SoftwareFixture::at(32, 0, 0xFFFFFFFF, 2, 0),
					SoftwareFixture::at(32, 32, 0xFFFFFFFF, 2, 2), SoftwareFixture::at(0, 32, 0xFFFFFFFF, 0, 2)},
		{0, 1, 2, 0, 2, 3});
	for (u32 y = 0; y < 32; ++y)
		for (u32 x = 0; x < 32; ++x)
			ASSERT_EQ(f.pixel(x, y), ((x / 8 + y / 8) & 1) ? rgb5(0, 0, 0) : rgb5(30, 30, 30)) << x << "," << y;
}

// A quad at depth z covering pixels 8..24 in the perspective view.
std::vector<S3DVertex> square(f32 z, SColor c)
{
	// Growing the half size with z cancels the perspective division: x / z is 0.5 at any depth,
	// and 16 + 16 * 0.5 = 24. Quads at different depths therefore cover the same pixels and only
	// the depth test can separate them.
	const f32 s = 0.5f * z;
	return {S3DVertex(-s, s, z, 0, 0, -1, c, 0, 0), S3DVertex(s, s, z, 0, 0, -1, c, 1, 0),
		S3DVertex(s, -s, z, 0, 0, -1, c, 1, 1), S3DVertex(-s, -s, z, 0, 0, -1, c, 0, 1)};
}

// Matches the corner order of square(), which starts at the top left and goes round clockwise. The
// diagonal 0-2 is shared.
const std::vector<u16> SquareIndices = {0, 1, 2, 0, 2, 3};

TEST(SoftwareRender, NearerSurfaceWinsWhateverTheOrder)
{
	const SColor red(255, 248, 0, 0), green(255, 0, 248, 0);
	for (bool textured : {false, true})
		for (bool nearFirst : {false, true})
		{
			// Red is the quad at depth 2 and green the one at depth 4 in both orders, so only the
			// drawing order changes and red must win each time.
			SoftwareFixture f;
			f.perspective();
			f.Driver->setMaterial(SoftwareFixture::material(textured ? f.texture(0xFFFFFFFF) : 0));
			f.triangles(square(nearFirst ? 2.f : 4.f, nearFirst ? red : green), SquareIndices);
			f.triangles(square(nearFirst ? 4.f : 2.f, nearFirst ? green : red), SquareIndices);
			// The white texture lowers full red to 31 * 31 / 32 = 30, while the untextured
			// renderer keeps 31.
			const u16 expected = textured ? rgb5(30, 0, 0) : rgb5(31, 0, 0);
			EXPECT_EQ(f.pixel(16, 16), expected) << textured << nearFirst;
			EXPECT_EQ(f.pixel(10, 10), expected) << textured << nearFirst;
		}

	// Without depth test or write the later quad covers the nearer one.
	SoftwareFixture f;
	f.perspective();
	SMaterial m = SoftwareFixture::material(f.texture(0xFFFFFFFF));
	// Test and write are both switched off, so the quad at depth 4 replaces the one at depth 2
	// simply by being drawn later.
	m.ZBuffer = DepthFunction::Off;
	m.ZWriteEnable = false;
	f.Driver->setMaterial(m);
	f.triangles(square(2.f, red), SquareIndices);
	f.triangles(square(4.f, green), SquareIndices);
	EXPECT_EQ(f.pixel(16, 16), rgb5(0, 30, 0));
}

TEST(SoftwareRender, AdditiveTestsDepthWithoutWritingIt)
{
	SoftwareFixture f;
	f.perspective();
	// The additive renderer adds this texel of 4 as it is. The opaque texel of 8 is multiplied by
	// the vertex colour first, 8 * 31 / 32, and ends up as 7.
	ITexture* glow = f.texture(argbOf5(4, 4, 4));
	SMaterial opaque = SoftwareFixture::material(f.texture(argbOf5(8, 8, 8)));
	SMaterial add = SoftwareFixture::material(glow);
	add.Type = MaterialType::TransparentAddColor;
	// Left half: an opaque quad at depth 3 (texel 8 times white gives 7).
	f.Driver->setMaterial(opaque);
	// At depth 3, x from -1.5 to 0 lands on columns 8 to 16. Column 10 is therefore over the
	// opaque quad and column 20 over bare background.
	f.triangles({S3DVertex(-1.5f, 1.5f, 3, 0, 0, -1, 0xFFFFFFFF, 0, 0), S3DVertex(0, 1.5f, 3, 0, 0, -1, 0xFFFFFFFF, 0, 0),
					S3DVertex(0, -1.5f, 3, 0, 0, -1, 0xFFFFFFFF, 0, 0), S3DVertex(-1.5f, -1.5f, 3, 0, 0, -1, 0xFFFFFFFF, 0, 0)},
		SquareIndices);
	EXPECT_EQ(f.pixel(10, 16), rgb5(7, 7, 7));
	// Behind it the additive quad is hidden; in front of it, twice, it adds twice.
	f.Driver->setMaterial(add);
	f.triangles(square(5.f, 0xFFFFFFFF), SquareIndices);
	EXPECT_EQ(f.pixel(10, 16), rgb5(7, 7, 7));
	EXPECT_EQ(f.pixel(20, 16), rgb5(1 + 4, 2 + 4, 3 + 4));
	f.triangles(square(2.f, 0xFFFFFFFF), SquareIndices);
	f.triangles(square(2.f, 0xFFFFFFFF), SquareIndices);
	// Two passes at the same depth give 7 + 4 + 4 = 15. Had the first pass written its depth, the
	// second would fail the test as equal and leave 11.
	EXPECT_EQ(f.pixel(10, 16), rgb5(15, 15, 15));
	// Nothing opaque lies here, so all three additive quads count: 1 + 12, 2 + 12 and 3 + 12.
	EXPECT_EQ(f.pixel(20, 16), rgb5(13, 14, 15));
}

TEST(SoftwareRender, TrianglesLeavingTheViewVolumeAreDroppedWhole)
{
	struct Case
	{
		const char* name;
		// The third vertex of a triangle whose other two, at (-2, -2, 4) and (2, -2, 4), are well
		// inside the view. Whether the triangle is drawn depends on this vertex alone.
		core::vector3df odd;
		bool drawn;
	} cases[] = {
		{"all inside", {0.f, 2.f, 4.f}, true},
		{"one vertex behind the eye", {0.f, 2.f, -1.f}, false},
		{"one vertex nearer than the near plane", {0.f, 0.2f, 0.5f}, false},
		{"one vertex beyond the far plane", {0.f, 20.f, 200.f}, false},
		{"one vertex left of the view", {-5.f, 0.f, 4.f}, false},
		{"one vertex right of the view", {5.f, 0.f, 4.f}, false},
		{"one vertex below the view", {0.f, -5.f, 4.f}, false},
		// The top plane is not tested: the triangle is projected and cut at the frame's first row.
		{"one vertex above the view", {0.f, 5.f, 4.f}, true},
	};
	for (const Case& c : cases)
	{
		SoftwareFixture f;
		f.perspective();
		f.Driver->setMaterial(SoftwareFixture::material());
		f.triangles({S3DVertex(-2, -2, 4, 0, 0, -1, 0xFFFFFFFF, 0, 0), S3DVertex(2, -2, 4, 0, 0, -1, 0xFFFFFFFF, 0, 0),
						S3DVertex(c.odd, core::vector3df(0, 0, -1), 0xFFFFFFFF, core::vector2df())},
			{0, 1, 2});
		EXPECT_EQ(f.covered() != 0, c.drawn) << c.name;
		// The count refers to finished frames: it stays 0 after the draw and changes only once
		// endScene has run.
		EXPECT_EQ(f.Driver->getPrimitiveCountDrawn(0), 0u);
		f.Driver->endScene();
		EXPECT_EQ(f.Driver->getPrimitiveCountDrawn(0), c.drawn ? 1u : 0u) << c.name;
	}
	SoftwareFixture f;
	f.perspective();
	f.Driver->setMaterial(SoftwareFixture::material());
	f.triangles({S3DVertex(-2, -2, 4, 0, 0, -1, 0xFFFFFFFF, 0, 0), S3DVertex(2, -2, 4, 0, 0, -1, 0xFFFFFFFF, 0, 0),
					S3DVertex(0, 5, 4, 0, 0, -1, 0xFFFFFFFF, 0, 0)},
		{0, 1, 2});
	// The apex projects to row 16 - 16 * 5 / 4 = -4, above the frame. At row 0 the triangle is
	// already about two pixels wide around column 16, so the first row must be lit.
	EXPECT_EQ(f.pixel(16, 0), rgb5(31, 31, 31));

	// A smaller view port takes the whole view volume; nothing lands outside it.
	SoftwareFixture v;
	// The rectangle is 16 x 16 with exclusive right and bottom edges. The quad from -1 to 1 fills
	// it exactly, which makes (8, 4) the first and (23, 19) the last covered pixel.
	v.Driver->setViewPort(core::recti(8, 4, 24, 20));
	v.Driver->setMaterial(SoftwareFixture::material());
	v.triangles({S3DVertex(-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0), S3DVertex(1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0),
					S3DVertex(1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0), S3DVertex(-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0)},
		SquareIndices);
	EXPECT_EQ(v.covered(), 16u * 16u);
	EXPECT_EQ(v.pixel(8, 4), rgb5(31, 31, 31));
	EXPECT_EQ(v.pixel(23, 19), rgb5(31, 31, 31));
}

// Records the lines the primitive kinds turn into.
class CLineRecordingDriver : public CSoftwareDriver
{
public:
	explicit CLineRecordingDriver(IImagePresenter* presenter)
		: CSoftwareDriver(core::dimension2du(32, 32), false, 0, presenter)
	{
	}
	// Records the call, then passes it on, so the real line drawing still runs. It depends on the
	// base class reaching this override when it breaks a primitive list into lines.
	void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) override
	{
		Lines.push_back({start.X, end.X, color.color});
		CSoftwareDriver::draw3DLine(start, end, color);
	}
	struct SLine
	{
		// Only the X of each end is kept. The test puts vertex i at x = i, so X names the vertex.
		f32 From, To;
		u32 Color;
		// Lets whole vectors of lines be compared. Exact float comparison is fine because the
		// coordinates are small whole numbers.
		bool operator==(const SLine& o) const
		{
			return From == o.From && To == o.To && Color == o.Color;
		}
	};
	std::vector<SLine> Lines;
};

TEST(SoftwareRender, PrimitiveKinds)
{
	// Declared ahead of the driver, which holds a pointer to it and is dropped before this object
	// goes out of scope.
	CapturingPresenter presenter;
	CLineRecordingDriver* d = new CLineRecordingDriver(&presenter);
	std::vector<S3DVertex> v;
	for (u32 i = 0; i < 5; ++i)
		v.push_back(S3DVertex((f32)i, 0, 1, 0, 0, -1, SColor(255, i, 0, 0), 0, 0));
	// The indices run backwards, so lines built from vertex order instead of index order would be
	// noticed. A line takes the colour of its start vertex: 4 to 3 is 0xFF040000.
	const u16 indices[] = {4, 3, 2, 1, 0, 1};
	using L = CLineRecordingDriver::SLine;
	auto lines = [&](PrimitiveType type, u32 count) {
		d->Lines.clear();
		d->drawVertexPrimitiveList(v.data(), 5, indices, count, EVT_STANDARD, type, IndexType16);
		return d->Lines;
	};
	// A strip of n draws n - 1 lines; a loop of n the strip of n - 1 and the closing line.
	EXPECT_EQ(lines(PrimitiveType::LineStrip, 3), (std::vector<L>{{4, 3, 0xFF040000}, {3, 2, 0xFF030000}}));
	EXPECT_EQ(lines(PrimitiveType::LineLoop, 3), (std::vector<L>{{4, 3, 0xFF040000}, {2, 4, 0xFF020000}}));
	EXPECT_EQ(lines(PrimitiveType::Lines, 2), (std::vector<L>{{4, 3, 0xFF040000}, {2, 1, 0xFF020000}}));
	EXPECT_TRUE(lines(PrimitiveType::LineStrip, 1).empty());
	// An index beyond the vertex count drops its line.
	const u16 bad[] = {0, 9, 1, 2};
	d->Lines.clear();
	d->drawVertexPrimitiveList(v.data(), 5, bad, 2, EVT_STANDARD, PrimitiveType::Lines, IndexType16);
	EXPECT_EQ(d->Lines, (std::vector<L>{{1, 2, 0xFF010000}}));
	d->drop();

	// A fan is drawn as the triangle list (0, i + 1, i + 2); strips and points draw nothing.
	auto frame = [](PrimitiveType type, const std::vector<u16>& i, u32 count) {
		// Each kind is rendered into its own fixture, so the returned frames can be compared pixel
		// by pixel. Four different vertex colours make a wrong vertex order visible even where the
		// shape is the same.
		SoftwareFixture f;
		f.Driver->setMaterial(SoftwareFixture::material());
		f.triangles({SoftwareFixture::at(16, 16, 0xFFFF0000), SoftwareFixture::at(4, 4, 0xFF00FF00),
						SoftwareFixture::at(28, 4, 0xFF0000FF), SoftwareFixture::at(28, 28, 0xFFFFFFFF)},
			i, type, count);
		std::vector<u16> pixels;
		for (u32 p = 0; p < 32 * 32; ++p)
			pixels.push_back(f.pixel(p % 32, p / 32));
		return std::make_pair(pixels, f.covered());
	};
	const auto list = frame(PrimitiveType::Triangles, {0, 1, 2, 0, 2, 3}, 2);
	// Guards the next comparison, which two empty frames would also satisfy.
	EXPECT_GT(list.second, 100u);
	EXPECT_EQ(frame(PrimitiveType::TriangleFan, {0, 1, 2, 3}, 2).first, list.first);
	EXPECT_EQ(frame(PrimitiveType::TriangleStrip, {0, 1, 2, 3}, 2).second, 0u);
	EXPECT_EQ(frame(PrimitiveType::Points, {0, 1, 2, 3}, 4).second, 0u);

	// Has to exist before the refused draws below, whose messages it collects. levelOf gives
	// LOG_NONE for a text that was not logged, so comparing with LOG_ERROR checks both the message
	// and its level.
	LogCatcher log;
	SoftwareFixture f;
	f.Driver->setMaterial(SoftwareFixture::material());
	const S3DVertex quad[4] = {SoftwareFixture::at(0, 0), SoftwareFixture::at(32, 0), SoftwareFixture::at(32, 32),
		SoftwareFixture::at(0, 32)};
	// The same valid quad with 32-bit indices, so the index type is the only reason for nothing
	// being drawn.
	const u32 wide[6] = {0, 1, 2, 0, 2, 3};
	f.Driver->drawVertexPrimitiveList(quad, 4, wide, 2, EVT_STANDARD, PrimitiveType::Triangles, IndexType32);
	EXPECT_EQ(levelOf(log, "Software driver can not render 32bit buffers"), LOG_ERROR);
	EXPECT_EQ(f.covered(), 0u);
	// More primitives than the driver's maximum are refused with the null driver's message.
	const u16 one[3] = {0, 1, 2};
	// 0x800001 is 8388609, one above the limit. The array holds just three indices, so the refusal
	// must come before any index is read.
	f.Driver->drawVertexPrimitiveList(quad, 4, one, 0x800001, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
	EXPECT_EQ(levelOf(log, "Could not draw triangles, too many primitives(8388609), maxium is 8388608."), LOG_ERROR);
}

// Draws one quad from three vertex layouts that share their leading S3DVertex part. Stepping
// through an array with the wrong stride would misplace every vertex after the first and change
// the frame.
TEST(SoftwareRender, VertexKindsAreReadAtTheirStrides)
{
	auto frame = [](E_VERTEX_TYPE type) {
		SoftwareFixture f;
		f.Driver->setMaterial(SoftwareFixture::material(f.texture(Texel)));
		const S3DVertex corners[4] = {SoftwareFixture::at(4, 4, ColourC, 0, 0), SoftwareFixture::at(28, 4, ColourD, 1, 0),
			SoftwareFixture::at(28, 28, ColourC, 1, 1), SoftwareFixture::at(4, 28, ColourD, 0, 1)};
		S3DVertex2TCoords two[4];
		S3DVertexTangents tangents[4];
		for (u32 i = 0; i < 4; ++i)
		{
			(S3DVertex&)two[i] = corners[i];
			// The fields past the shared part get values unlike any corner, so reading them as
			// vertex data would alter the picture.
			two[i].TCoords2.set(9, 9);
			(S3DVertex&)tangents[i] = corners[i];
			tangents[i].Tangent.set(7, 7, 7);
		}
		const void* v = type == EVT_STANDARD ? (const void*)corners : type == EVT_2TCOORDS ? (const void*)two : (const void*)tangents;
		const u16 i[6] = {0, 1, 2, 0, 2, 3};
		f.Driver->drawVertexPrimitiveList(v, 4, i, 2, type, PrimitiveType::Triangles, IndexType16);
		std::vector<u16> pixels;
		for (u32 p = 0; p < 32 * 32; ++p)
			pixels.push_back(f.pixel(p % 32, p / 32));
		return pixels;
	};
	const std::vector<u16> standard = frame(EVT_STANDARD);
	EXPECT_EQ(standard[16 * 32 + 16] & 0x8000, 0x8000);
	EXPECT_EQ(frame(EVT_2TCOORDS), standard);
	EXPECT_EQ(frame(EVT_TANGENTS), standard);
}

TEST(SoftwareRender, LinesAreThinBands)
{
	SoftwareFixture f;
	f.perspective();
	f.Driver->setMaterial(SoftwareFixture::material());
	// Offset by 0.3 upwards (across the plane through the origin and both ends): at depth 2 that
	// reaches from row 16 up to row 14; the two triangles of the band meet on row 15.
	f.Driver->draw3DLine(core::vector3df(-1, 0, 2), core::vector3df(1, 0, 2), 0xFFFF0000);
	EXPECT_EQ(f.pixel(16, 15), rgb5(31, 0, 0));
	// The ends at x = -1 and 1 with depth 2 project to columns 8 and 24, so 9 and 22 sample the
	// line close to both ends.
	EXPECT_EQ(f.pixel(9, 15), rgb5(31, 0, 0));
	EXPECT_EQ(f.pixel(22, 15), rgb5(31, 0, 0));
	EXPECT_EQ(f.covered(), 14u);
	for (u32 x = 0; x < 32; ++x)
	{
		EXPECT_EQ(f.pixel(x, 13), SoftwareFixture::Background);
		EXPECT_EQ(f.pixel(x, 16), SoftwareFixture::Background);
	}
	// Ends in line with the origin span no such plane: the band faces the eye instead.
	SoftwareFixture g;
	// Must come before the view is set, because perspective() resets the view matrix to identity.
	g.perspective();
	core::matrix4 view;
	// The line below runs through the world origin, where the eye would be with an identity view.
	// Moving the camera back and up brings the line in front of it.
	view.buildCameraLookAtMatrixLH(core::vector3df(0, 3, -5), core::vector3df(0, 0, 0), core::vector3df(0, 1, 0));
	g.Driver->setTransform(TransformState::View, view);
	SMaterial thick = SoftwareFixture::material();
	thick.Thickness = 5;
	g.Driver->setMaterial(thick);
	g.Driver->draw3DLine(core::vector3df(-1, 0, 0), core::vector3df(1, 0, 0), 0xFF00FF00);
	EXPECT_GT(g.covered(), 4u);
}

TEST(SoftwareRender, HostileGeometryStaysInsideTheViewPort)
{
	const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
	struct Case
	{
		const char* name;
		// Three positions, one per row. Their x and y are reused as texture coordinates, so the
		// extreme values reach the texture lookup too.
		f32 p[3][3];
		// The third index of the triangle. 99 points past the three vertices, and such a triangle
		// must draw nothing.
		u16 lastIndex;
	} cases[] = {
		{"huge", {{-1e30f, -1e30f, 5}, {1e30f, -1e30f, 5}, {0, 1e30f, 5}}, 2},
		{"huge above the top", {{-4, -4, 5}, {4, -4, 5}, {0, 1e30f, 1}}, 2},
		{"nan", {{nan, 0, 5}, {1, 0, 5}, {0, 1, 5}}, 2},
		{"inf", {{-inf, -1, 5}, {inf, -1, 5}, {0, inf, 5}}, 2},
		{"degenerate", {{1, 1, 5}, {1, 1, 5}, {1, 1, 5}}, 2},
		{"sliver", {{-4, -1, 5}, {4, -1.000001f, 5}, {0, -1, 5}}, 2},
		{"on the eye plane", {{-1, -1, 0}, {1, -1, 0}, {0, 1, 1e-7f}}, 2},
		{"index beyond the count", {{-1, -1, 5}, {1, -1, 5}, {0, 1, 5}}, 99},
	};
	const SColor colours[4] = {0xFFFFFFFF, 0xFF00FF00, 0, 0xFFFF0000};
	for (const Case& c : cases)
		for (u32 variant = 0; variant < 10; ++variant)
			for (bool perspective : {true, false})
			{
				// The ten variants are: 0 flat, 2 gouraud, 4 textured flat, 6 textured gouraud,
				// each followed by its wireframe at the odd number, then 8 textured without depth
				// and 9 additive.
				SoftwareFixture f;
				if (perspective)
					f.perspective();
				else
				{
					core::matrix4 scale;
					// Without a projection the view volume ends at 1, so most of these shapes
					// would be rejected before rasterizing. Scaling turns x = 4 into 0.8 and z = 5
					// into 0.5, which lets them through.
					scale.setScale(core::vector3df(0.2f, 0.2f, 0.1f));
					f.Driver->setTransform(TransformState::World, scale);
				}
				// Leaves a border of 4 pixels on each side, still holding the background from the
				// clear, where any stray write becomes visible.
				f.Driver->setViewPort(core::recti(4, 4, 28, 28));
				SMaterial m = SoftwareFixture::material(variant >= 4 ? f.texture(0xFFFFFFFF, 8, 8) : 0);
				m.Wireframe = variant % 2 == 1 && variant < 8;
				m.GouraudShading = variant >= 2 && variant != 4 && variant != 5;
				m.ZBuffer = variant == 8 ? DepthFunction::Off : DepthFunction::LessEqual;
				m.ZWriteEnable = variant != 8;
				m.Type = variant == 9 ? MaterialType::TransparentAddColor : MaterialType::Solid;
				f.Driver->setMaterial(m);
				std::vector<S3DVertex> v;
				for (u32 i = 0; i < 3; ++i)
					v.push_back(S3DVertex(c.p[i][0], c.p[i][1], c.p[i][2], 0, 0, -1, colours[i], c.p[i][0], c.p[i][1]));
				f.triangles(v, {0, 1, c.lastIndex});
				// Checked before the line below, which uses valid points and may draw pixels of
				// its own.
				if (c.lastIndex != 2)
				{
					EXPECT_EQ(f.covered(), 0u) << c.name;
				}
				f.Driver->draw3DLine(v[0].Pos, v[1].Pos, colours[3]);
				for (u32 y = 0; y < 32; ++y)
					for (u32 x = 0; x < 32; ++x)
						if (x < 4 || x >= 28 || y < 4 || y >= 28)
						{
							ASSERT_EQ(f.pixel(x, y), SoftwareFixture::Background)
								<< c.name << " variant " << variant << " at " << x << "," << y;
						}
			}
}

} // end namespace
} // end namespace video
} // end namespace qel
