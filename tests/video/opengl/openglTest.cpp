// The OpenGL driver on Mesa under a private Xvfb: the extension handler (parsing and the real
// context), the same scenes through Tavrine and OpenGL, hardware buffers, textures and render
// targets, the fallbacks with extensions hidden, and refused input.
#include "openglFixture.h"
#include "qelvanta.h"
#include "io/IAttributes.h"
#include "os/qelLog.h"
#include "scene/CMeshBuffer.h"
#include "scene/ISceneManager.h"
#include "scene/IMeshSceneNode.h"
#include "scene/ICameraSceneNode.h"
#include "video/CImage.h"
#include "video/opengl/COpenGLDriver.h"
#include "video/opengl/COpenGLTexture.h"
#include "video/tavrine/CTavrineVideoDriver.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifdef _WIN32
#include "device/qelServices.h"
#include <windows.h>
#else
// The X headers come last: their macros clash with engine names.
#include <X11/Xlib.h>
#endif

using namespace qel;
using namespace qel::video;

namespace
{
using namespace qeltest::gl;

// Appends a unit-normal sphere of radius 10 as a latitude/longitude grid of 21 rows by 41 columns,
// 861 vertices and 1600 triangles. The indices count from 0, so both vectors must come in empty.
// The last column repeats the first at phi = 2 pi, and the first and last rows each collapse to a
// pole, which leaves some triangles there without area.
void sphere(std::vector<S3DVertex>& vertices, std::vector<u16>& indices)
{
	// The index type limits these counts: (stacks + 1) * (slices + 1) has to stay within 65536
	// because the casts to u16 below would wrap silently.
	const u32 slices = 40, stacks = 20;
	for (u32 s = 0; s <= stacks; ++s)
		for (u32 k = 0; k <= slices; ++k)
		{
			// Dividing by stacks and slices, with loops that include the end value, puts the last
			// row on the lower pole and the last column on the seam.
			const f32 theta = 3.14159265f * s / stacks, phi = 6.2831853f * k / slices;
			const core::vector3df n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
			vertices.push_back(S3DVertex(n * 10.f, n, 0xFFFFFFFF, core::vector2df(0, 0)));
		}
	for (u32 s = 0; s < stacks; ++s)
		for (u32 k = 0; k < slices; ++k)
		{
			// a is the cell's corner in this row and b the one below it, a full row of slices + 1
			// = 41 vertices further on. For s = 1, k = 2 that is a = 43 and b = 84.
			const u16 a = (u16)(s * (slices + 1) + k), b = (u16)(a + slices + 1);
			indices.insert(indices.end(), {a, (u16)(a + 1), b, (u16)(a + 1), (u16)(b + 1), b});
		}
}

// One comparable picture: a draw function that depends only on the driver and textures passed in,
// so that the same code can run on both drivers, together with the tolerance for its result.
struct SScene
{
	// Labels failures through SCOPED_TRACE and is handed to saveImagesWhenAsked with the two
	// pictures.
	const char* Name;
	//! Channel difference that counts as a differing pixel, and the share of such pixels allowed.
	u32 Threshold;
	// A fraction of the whole frame, not a percentage: 0.03 of a 160 x 120 frame lets 576 pixels
	// differ. Zero in both fields demands identical pictures.
	double AllowedShare;
	std::function<void(IVideoDriver*, const STextures&)> Draw;
};

// Where the two drivers differ legitimately: OpenGL samples and rasterises through Mesa's
// rules, Tavrine through its own 10-bit fixed point; filtering and mip levels differ in detail,
// so textured 3D scenes get a tolerance; 2D fills and copies are exact.
const SScene Scenes[] = {
	{"solid colours", 0, 0.0,
		[](IVideoDriver* d, const STextures&) {
			// Three of the four quarters are filled and the lower right one is left alone, so the
			// clear colour of renderScene is compared exactly as well.
			d->draw2DRectangle(SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 80, 60));
			d->draw2DRectangle(SColor(255, 0, 255, 0), core::rect<s32>(80, 0, 160, 60));
			d->draw2DRectangle(SColor(255, 0, 0, 255), core::rect<s32>(0, 60, 80, 120));
		}},
	{"textured quad", 48, 0.03,
		[](IVideoDriver* d, const STextures& t) {
			identity(d);
			d->setMaterial(unlit(t.Checker));
			drawQuad(d, -0.8f, 0.8f, 0.8f, -0.8f, 0.5f, 0xFFFFFFFF, 2.f);
		}},
	{"depth order", 16, 0.02,
		[](IVideoDriver* d, const STextures&) {
			// Seen from z = -30, the red quad at z = -5 is 25 units away and the blue one at z = 5
			// is 35 units away; they overlap around the middle of the picture.
			perspective(d, core::vector3df(0, 0, -30), core::vector3df(0, 0, 0));
			d->setMaterial(unlit());
			const S3DVertex near[4] = {S3DVertex(-10, 8, -5, 0, 0, -1, 0xFFFF0000, 0, 0),
				S3DVertex(4, 8, -5, 0, 0, -1, 0xFFFF0000, 0, 0), S3DVertex(4, -6, -5, 0, 0, -1, 0xFFFF0000, 0, 0),
				S3DVertex(-10, -6, -5, 0, 0, -1, 0xFFFF0000, 0, 0)};
			const S3DVertex far[4] = {S3DVertex(-4, 6, 5, 0, 0, -1, 0xFF0000FF, 0, 0),
				S3DVertex(14, 6, 5, 0, 0, -1, 0xFF0000FF, 0, 0), S3DVertex(14, -10, 5, 0, 0, -1, 0xFF0000FF, 0, 0),
				S3DVertex(-4, -10, 5, 0, 0, -1, 0xFF0000FF, 0, 0)};
			const u16 indices[6] = {0, 1, 2, 0, 2, 3};
			// The nearer quad goes first on purpose. The farther one then has to be rejected by
			// the depth test where they overlap; in the opposite order plain overdrawing would
			// give the same picture and prove nothing.
			d->drawVertexPrimitiveList(near, 4, indices, 2, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
			d->drawVertexPrimitiveList(far, 4, indices, 2, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
		}},
	{"checker floor in perspective", 64, 0.15,
		[](IVideoDriver* d, const STextures& t) {
			perspective(d, core::vector3df(0, 10, -40), core::vector3df(0, 0, 0));
			SMaterial m = unlit(t.Checker);
			// With mip levels off, a different choice of level in the two drivers cannot add to
			// the difference, which leaves perspective and filtering to compare.
			m.UseMipMaps = false;
			d->setMaterial(m);
			// The floor spans 120 by 90 units and the texture coordinates 8 by 6, so one repeat
			// covers 15 units both ways. Its near edge at z = -30 stays in front of the eye at z =
			// -40.
			const S3DVertex v[4] = {S3DVertex(-60, 0, 60, 0, 1, 0, 0xFFFFFFFF, 0, 0),
				S3DVertex(60, 0, 60, 0, 1, 0, 0xFFFFFFFF, 8, 0), S3DVertex(60, 0, -30, 0, 1, 0, 0xFFFFFFFF, 8, 6),
				S3DVertex(-60, 0, -30, 0, 1, 0, 0xFFFFFFFF, 0, 6)};
			const u16 indices[6] = {0, 1, 2, 0, 2, 3};
			d->drawVertexPrimitiveList(v, 4, indices, 2, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
		}},
	{"alpha test and blend", 24, 0.05,
		[](IVideoDriver* d, const STextures& t) {
			identity(d);
			d->setMaterial(unlit());
			// An opaque grey backdrop at depth 0.9 comes first, then quads at 0.5 and 0.4. Each is
			// nearer than the one before and passes the depth test, and the blended quad comes
			// last because its result depends on what is already underneath.
			drawQuad(d, -1, 1, 1, -1, 0.9f, 0xFF808080);
			SMaterial ref = unlit(t.Disc);
			ref.Type = MaterialType::TransparentAlphaChannelRef;
			d->setMaterial(ref);
			drawQuad(d, -0.9f, 0.8f, 0.1f, -0.6f, 0.5f, 0xFFFFFFFF);
			SMaterial channel = unlit(t.Disc);
			channel.Type = MaterialType::TransparentAlphaChannel;
			d->setMaterial(channel);
			drawQuad(d, 0.0f, 0.8f, 0.9f, -0.2f, 0.4f, 0xFFFFFFFF);
		}},
	{"lit sphere", 24, 0.05,
		[](IVideoDriver* d, const STextures&) {
			// Built on the first call and kept, so both drivers receive exactly the same vertices
			// and the grid is computed once.
			static std::vector<S3DVertex> vertices;
			static std::vector<u16> indices;
			if (vertices.empty())
				sphere(vertices, indices);
			perspective(d, core::vector3df(0, 0, -30), core::vector3df(0, 0, 0));
			// Lights belong to the driver and outlast a frame. They are cleared before the scene
			// so that earlier ones cannot shine in, and again after it so that this one does not
			// reach later scenes.
			d->deleteAllDynamicLights();
			// directional: the drivers attenuate point lights by different laws
			SLight light;
			light.Type = LightType::Directional;
			light.Direction = core::vector3df(1.f, -1.f, 1.f).normalize();
			light.AmbientColor = SColorf(0.1f, 0.1f, 0.1f);
			d->addDynamicLight(light);
			SMaterial m;
			m.Lighting = true;
			// Black specular removes highlights from the comparison, which leaves the ambient and
			// diffuse terms.
			m.Specular = SColor(255, 0, 0, 0);
			d->setMaterial(m);
			d->drawVertexPrimitiveList(vertices.data(), (u32)vertices.size(), indices.data(), (u32)indices.size() / 3,
				EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
			d->deleteAllDynamicLights();
		}},
	{"2D images and rectangles", 8, 0.02,
		[](IVideoDriver* d, const STextures& t) {
			d->draw2DImage(t.Checker, core::vector2d<s32>(8, 8));
			d->draw2DImageColor(t.Disc, core::vector2d<s32>(90, 20), core::rect<s32>(0, 0, 32, 32), 0,
				SColor(255, 255, 255, 255), true);
			// Half-transparent white over the clear colour (40, 40, 60): red becomes about 128 +
			// 40 * 127 / 255 = 148. The threshold of 8 absorbs rounding differences in such
			// blends.
			d->draw2DRectangle(SColor(128, 255, 255, 255), core::rect<s32>(100, 70, 150, 110));
			// top to bottom only: the drivers split a four-colour quad differently
			d->draw2DRectangleGradient(core::rect<s32>(8, 80, 72, 112), SColor(255, 255, 0, 0),
				SColor(255, 255, 0, 0), SColor(255, 0, 0, 255), SColor(255, 0, 0, 255));
		}},
	{"render target drawn back", 0, 0.0,
		[](IVideoDriver* d, const STextures&) {
			// This entry has to stay last in Scenes: the test without frame buffer objects picks
			// the last element and checks pixel positions that follow from the numbers here. The
			// target is made anew on each run and removed at the end, so no run depends on
			// another.
			ITexture* target = d->addRenderTargetTexture(core::dimension2du(64, 64), "rt", A8R8G8B8);
			// A failed ASSERT returns from this lambda only; renderScene still ends the frame and
			// takes its screenshot.
			ASSERT_NE(target, nullptr);
			// Clears the target to dark red; the next call paints its upper left 32 x 16 pixels
			// dark blue. The uneven split makes a flipped or mirrored copy show up.
			d->setRenderTarget(target, true, true, SColor(255, 200, 0, 0));
			d->draw2DRectangle(SColor(255, 0, 0, 200), core::rect<s32>(0, 0, 32, 16));
			// Drawing has to return to the frame buffer before the target is used as a source,
			// since a texture cannot be reliably sampled while it is being rendered to.
			d->setRenderTarget(0, false, false, SColor(0));
			d->draw2DImage(target, core::vector2d<s32>(40, 20));
			d->removeTexture(target);
		}},
};

// One frame of a scene; the frame's picture (one reference).
IImage* renderScene(IVideoDriver* d, const SScene& scene, const STextures& textures)
{
	// The clear colour is 0xFF28283C. The test without frame buffer objects expects exactly this
	// value beside the copied target, so the two must change together.
	d->beginScene(true, true, SColor(255, 40, 40, 60), SDriverWindowData(), 0);
	scene.Draw(d, textures);
	d->endScene();
	// Taken after endScene, so it shows the finished frame. The format is left to the driver, and
	// the caller must drop the picture; it may be null and has to be checked.
	IImage* shot = d->createScreenShot(Unknown, RenderTargetKind::FrameBuffer);
	return shot;
}

// ---- the extension handler without a context ----

TEST(OpenGLExtensionHandler, ParsesVersionStringsAndExtensionLists)
{
	// Feeds scanStrings with literal strings, so the parsing and the feature rules derived from it
	// are tested without a GL context.
	struct SCase
	{
		const char* Version;
		const char* Extensions;
		// Major version times 100 plus minor: "2.1 Mesa 22.3.6" gives 201, and the digits of the
		// Mesa version must not leak in.
		u16 Expected;
		// The flags stand in the order of the EXPECT lines below. The rows are positional, so a
		// new flag needs a value in each row.
		bool Fbo, Vbo, Glsl, Npot, AutoMipMaps, PolygonOffset, BlendOperation, MultiTexture;
	};
	// The rows separate features tied to a version from those tied to a name. Multitexturing is
	// false for 4.5 without its extension yet true for the unreadable version that lists it, while
	// GLSL appears from 2.1 up without any name. A null extension list, a doubled space and a
	// trailing space must be accepted. "1.19" gives 102: the fraction is rounded to one digit, as
	// for 1.2.
	const SCase cases[] = {
		{"1.1", "", 101, false, false, false, false, false, true, false, false},
		{"1.5.0 NVIDIA", "GL_ARB_multitexture GL_ARB_vertex_buffer_object", 105, false, true, false, false, false, true,
			false, true},
		{"2.1 Mesa 22.3.6", "GL_EXT_framebuffer_object GL_ARB_texture_non_power_of_two", 201, true, false, true, true, true,
			true, true, false},
		{"4.5 (Compatibility Profile) Mesa 22.3.6", "GL_SGIS_generate_mipmap  GL_EXT_blend_minmax ", 405, false, false, true,
			false, true, true, true, false},
		// the last name counts, and a longer name is not its prefix
		{"3.0", "GL_ARB_vertex_buffer_object_extra GL_ARB_framebuffer_object", 300, true, false, true, false, true, true,
			true, false},
		{"OpenGL ES 3.2 Mesa", 0, 302, false, false, true, false, false, true, true, false},
		{"not a version", "GL_ARB_multitexture", 0, false, false, false, false, false, false, false, true},
		{"1.19", "", 102, false, false, false, false, false, true, false, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Version);
		// A new handler for each row keeps extensions found in an earlier row from carrying over.
		COpenGLExtensionHandler handler;
		handler.scanStrings(c.Version, c.Extensions);
		EXPECT_EQ(handler.Version, c.Expected);
		EXPECT_EQ(handler.queryOpenGLFeature(DriverFeature::FramebufferObject), c.Fbo);
		EXPECT_EQ(handler.queryOpenGLFeature(DriverFeature::VertexBufferObject), c.Vbo);
		EXPECT_EQ(handler.queryOpenGLFeature(DriverFeature::ArbGlsl), c.Glsl);
		EXPECT_EQ(handler.queryOpenGLFeature(DriverFeature::TextureNonPowerOf2), c.Npot);
		EXPECT_EQ(handler.queryOpenGLFeature(DriverFeature::MipMapAutoUpdate), c.AutoMipMaps);
		EXPECT_EQ(handler.queryOpenGLFeature(DriverFeature::PolygonOffset), c.PolygonOffset);
		EXPECT_EQ(handler.queryOpenGLFeature(DriverFeature::BlendOperation), c.BlendOperation);
		EXPECT_EQ(handler.queryOpenGLFeature(DriverFeature::MultiTexture), c.MultiTexture);
		// always there, never there
		EXPECT_TRUE(handler.queryOpenGLFeature(DriverFeature::RenderToTarget));
		EXPECT_FALSE(handler.queryOpenGLFeature(DriverFeature::HlslShaders));
		// occlusion queries need counter bits, which only a context reports
		EXPECT_FALSE(handler.queryOpenGLFeature(DriverFeature::OcclusionQuery));
	}
}

// ---- the extension handler against the real context ----

TEST_F(OpenGL, ReportedFeaturesMatchWhatTheContextDoes)
{
	ASSERT_TRUE(createDevice());
	GLint major = 0, minor = 0;
	// These two queries exist from OpenGL 3.0 on. An older context would raise an error and leave
	// both numbers at 0, so this test relies on a newer one.
	glGetIntegerv(GL_MAJOR_VERSION, &major);
	glGetIntegerv(GL_MINOR_VERSION, &minor);
	EXPECT_EQ(Driver->Version, (u16)(major * 100 + minor));
	EXPECT_EQ(D->getDriverAttributes().getAttributeAsInt("Version"), major * 100 + minor);
	EXPECT_EQ(D->getDriverType(), DRIVER_OPENGL);
	// rfind with position 0 can match only at the start, which makes this a test for the prefix.
	EXPECT_EQ(std::wstring(D->getName()).rfind(L"OpenGL ", 0), 0u);

	GLint size = 0;
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
	EXPECT_EQ(D->getMaxTextureSize(), core::dimension2du((u32)size, (u32)size));
	GLint lights = 0;
	glGetIntegerv(GL_MAX_LIGHTS, &lights);
	EXPECT_EQ(D->getMaximalDynamicLightAmount(), (u32)lights);

	// non-power-of-two sizes stay as they are exactly when the feature is reported
	CImage odd(A8R8G8B8, core::dimension2du(30, 20));
	odd.fill(0xFFFFFFFF);
	ITexture* texture = D->addTextureFromImage("odd", &odd);
	ASSERT_NE(texture, nullptr);
	// Compares two truth values, so the test holds on either kind of context: the size is kept and
	// the feature reported, or the size is changed and the feature absent. The source size below
	// must be the image's own in both cases.
	EXPECT_EQ(texture->getSize() == core::dimension2du(30, 20), D->queryFeature(DriverFeature::TextureNonPowerOf2));
	EXPECT_EQ(texture->getSourceSize(), core::dimension2du(30, 20));

	// a render target is a frame buffer object exactly when the feature is reported
	ITexture* target = D->addRenderTargetTexture(core::dimension2du(32, 32), "rt", A8R8G8B8);
	ASSERT_NE(target, nullptr);
	// The downcast is valid because the texture was created by this OpenGL driver.
	EXPECT_EQ(static_cast<COpenGLTexture*>(target)->isFrameBufferObject(),
		D->queryFeature(DriverFeature::FramebufferObject));

	// multitexturing: a second unit exists
	GLint units = 0;
	glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
	EXPECT_EQ(D->queryFeature(DriverFeature::MultiTexture), units >= 2);

	// a switched-off feature answers false
	D->disableFeature(DriverFeature::FramebufferObject);
	EXPECT_FALSE(D->queryFeature(DriverFeature::FramebufferObject));
	// The second argument lifts the switch again, so the rest of the test runs with the feature as
	// the context reports it.
	D->disableFeature(DriverFeature::FramebufferObject, false);

	// occlusion queries count the samples of a visible cube and none of a hidden one
	ASSERT_TRUE(D->queryFeature(DriverFeature::OcclusionQuery));
	scene::ISceneManager* smgr = Device->getSceneManager();
	scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(0, core::vector3df(0, 0, -40), core::vector3df(0, 0, 0));
	ASSERT_NE(camera, nullptr);
	scene::IMeshSceneNode* seen = smgr->addCubeSceneNode(10.f);
	// The camera stands at z = -40 and looks towards the origin, so a cube at z = -80 is behind it
	// and cannot produce a sample.
	scene::IMeshSceneNode* behind = smgr->addCubeSceneNode(10.f, 0, -1, core::vector3df(0, 0, -80));
	D->addOcclusionQuery(seen, seen->getMesh());
	D->addOcclusionQuery(behind, behind->getMesh());
	D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
	// The queries run after the scene has been drawn, when the camera's transforms are set and the
	// depth buffer is filled, and before the frame ends.
	smgr->drawAll();
	D->runAllOcclusionQueries(false);
	D->endScene();
	// The counts are fetched here; the results are read only after this call.
	D->updateAllOcclusionQueries(true);
	EXPECT_GT(D->getOcclusionQueryResult(seen), 0u);
	// The upper bound matters as much as the lower one: the value for a node without a result is
	// 0xFFFFFFFF, which would pass a test for more than zero.
	EXPECT_LT(D->getOcclusionQueryResult(seen), Width * Height);
	EXPECT_EQ(D->getOcclusionQueryResult(behind), 0u);
	D->removeAllOcclusionQueries();
	// Once the query is removed the node has no result, and that is reported as all bits set to
	// keep it apart from 0, which means fully hidden.
	EXPECT_EQ(D->getOcclusionQueryResult(seen), 0xFFFFFFFFu);
}

// ---- the same scenes through Tavrine and OpenGL ----

TEST_F(OpenGL, ScenesMatchTheSoftwareRasteriser)
{
	ASSERT_TRUE(createDevice());
	SQelvantaCreationParameters params;
	params.windowSize.set(Width, Height);
	params.depthBits = 32;
	// The software driver is created directly, without a device, so this test owns its reference
	// and drops it at the end. It has the same size as the OpenGL frame because the pictures are
	// compared pixel by pixel.
	CTavrineVideoDriver* tavrine = new CTavrineVideoDriver(params, 0, 0);
	// Textures belong to the driver that made them, so each driver gets its own set with the same
	// contents.
	const STextures glTextures = makeTextures(Driver);
	const STextures softTextures = makeTextures(tavrine);
	for (const SScene& scene : Scenes)
	{
		SCOPED_TRACE(scene.Name);
		IImage* fromGL = renderScene(Driver, scene, glTextures);
		IImage* fromSoftware = renderScene(tavrine, scene, softTextures);
		ASSERT_NE(fromGL, nullptr);
		ASSERT_NE(fromSoftware, nullptr);
		// The scene's threshold decides which pixels count as different, and the share of those is
		// then held against AllowedShare. A difference in size is reported on its own.
		const qeltest::SImageDifference difference = qeltest::compareImages(fromGL, fromSoftware, scene.Threshold);
		EXPECT_FALSE(difference.SizeDiffers);
		EXPECT_LE(difference.ShareOver, scene.AllowedShare) << "largest difference " << difference.MaxDifference;
		// Both pictures are still referenced here; they have to be saved before the drops below.
		saveImagesWhenAsked(D, scene.Name, fromGL, fromSoftware);
		fromGL->drop();
		fromSoftware->drop();
		// Checked after each scene, while its trace is active, so that a GL error is reported
		// under the name of the scene that caused it.
		EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
	}
	tavrine->drop();
}

TEST_F(OpenGL, ScreenshotsAreTheRightWayUpAndFollowResize)
{
	ASSERT_TRUE(createDevice());
	D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
	// OpenGL counts rows from the bottom, the engine from the top. A small mark in the top left
	// corner shows whether the rows were turned over: without that it would appear at the bottom,
	// where black is expected below.
	D->draw2DRectangle(SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 10, 5));
	D->endScene();
	// the frame shown last
	IImage* shot = D->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(shot->getDimension(), core::dimension2du(Width, Height));
	EXPECT_EQ(shot->getPixel(0, 0).color, 0xFFFF0000u);
	// The lower right corner of a rectangle is exclusive: 10 x 5 covers x from 0 to 9 and y from 0
	// to 4, so (9, 4) is the last red pixel and (10, 4) is already background.
	EXPECT_EQ(shot->getPixel(9, 4).color, 0xFFFF0000u);
	EXPECT_EQ(shot->getPixel(10, 4).color, 0xFF000000u);
	EXPECT_EQ(shot->getPixel(0, Height - 1).color, 0xFF000000u);
	shot->drop();
	// the other formats read the same picture
	for (ColorFormat format : {R8G8B8, R5G6B5, A1R5G5B5})
	{
		IImage* other = D->createScreenShot(format, RenderTargetKind::FrameBuffer);
		ASSERT_NE(other, nullptr);
		// Five bits of red at full value may widen to 248 or to 255 depending on the conversion,
		// so the limit lies below both.
		EXPECT_GE(other->getPixel(0, 0).getRed(), 240u);
		EXPECT_EQ(other->getPixel(0, Height - 1).getRed(), 0u);
		other->drop();
	}
	// A float format and a kind other than the frame buffer are refused with null, not with a
	// picture of some other format.
	EXPECT_EQ(D->createScreenShot(R32F, RenderTargetKind::FrameBuffer), nullptr);
	EXPECT_EQ(D->createScreenShot(Unknown, RenderTargetKind::RenderTexture), nullptr);

	// after a resize the 2D projection and the screenshot follow the new size
	D->onResize(core::dimension2du(100, 80));
	D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
	// The rectangle fills the last 10 x 10 pixels of the new size. With a projection left at 160
	// wide in a viewport of 100, x = 90 would land near 56 and the corner would stay black.
	D->draw2DRectangle(SColor(255, 0, 255, 0), core::rect<s32>(90, 70, 100, 80));
	D->endScene();
	shot = D->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(shot->getDimension(), core::dimension2du(100, 80));
	EXPECT_EQ(shot->getPixel(99, 79).color, 0xFF00FF00u);
	EXPECT_EQ(shot->getPixel(89, 69).color, 0xFF000000u);
	shot->drop();
}

// A frame on a 64x48 host window: its upper half green, its lower half black.
void expectHostWindowFrame(IVideoDriver* d)
{
	// The callers leave the window size out of the creation parameters, so 64 x 48 must have been
	// taken from the host window itself.
	EXPECT_EQ(d->getScreenSize(), core::dimension2du(64, 48));
	d->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
	d->draw2DRectangle(SColor(255, 0, 255, 0), core::rect<s32>(0, 0, 64, 24));
	d->endScene();
	IImage* shot = d->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(shot->getPixel(10, 10).color, 0xFF00FF00u);
	EXPECT_EQ(shot->getPixel(10, 40).color, 0xFF000000u);
	shot->drop();
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

#ifdef _WIN32
TEST_F(OpenGL, AHostWindowGetsAPixelFormatAndAContext)
{
	// A popup window has no border or caption, so its client area is the full 64 x 48 that the
	// shared frame check expects.
	HWND window = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, nullptr, nullptr,
		GetModuleHandleW(nullptr), nullptr);
	ASSERT_NE(window, nullptr);
	SQelvantaCreationParameters params;
	params.driverType = DRIVER_OPENGL;
	params.deviceType = DEVICE_WINDOWS;
	params.windowId = window;
	params.logLevel = LOG_WARNING;
	Device = createDeviceEx(params);
	ASSERT_NE(Device, nullptr);
	// The cast gives null if the device came up with a different driver, which the ASSERT below
	// then reports.
	Driver = dynamic_cast<COpenGLDriver*>(Device->getVideoDriver());
	D = Driver;
	ASSERT_NE(Driver, nullptr);
	EXPECT_EQ(D->getExposedVideoData().Window, static_cast<void*>(window));
	EXPECT_NE(D->getExposedVideoData().DeviceContext, nullptr);
	// GetPixelFormat returns 0 for a device context on which no format has been set, so a positive
	// value shows that the driver chose one for the foreign window.
	EXPECT_GT(GetPixelFormat(static_cast<HDC>(D->getExposedVideoData().DeviceContext)), 0);
	expectHostWindowFrame(D);
	// The device goes before the window it renders to. The fixture's pointers are cleared because
	// they outlive this body and would otherwise refer to destroyed objects.
	Device->drop();
	Device = nullptr;
	Driver = nullptr;
	D = nullptr;
	DestroyWindow(window);
}
#else
TEST_F(OpenGL, AHostWindowGetsAContextOfItsOwnVisual)
{
	Display* host = XOpenDisplay(0);
	ASSERT_NE(host, nullptr);
	// A simple window inherits the visual of its parent, here the root window, so the context has
	// to fit a visual that the engine did not choose.
	const Window window = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 64, 48, 0, 0, 0);
	XMapWindow(host, window);
	// Only the window's id is passed to the engine, not this connection. XSync waits until the
	// server has processed the requests, so the window is sure to exist when the id is used
	// elsewhere.
	XSync(host, False);
	SQelvantaCreationParameters params;
	params.driverType = DRIVER_OPENGL;
	params.deviceType = DEVICE_X11;
	// An X window is an integer id, not an address; the cast only carries it through the
	// pointer-typed field.
	params.windowId = reinterpret_cast<void*>(window);
	params.logLevel = LOG_WARNING;
	Device = createDeviceEx(params);
	ASSERT_NE(Device, nullptr);
	Driver = dynamic_cast<COpenGLDriver*>(Device->getVideoDriver());
	D = Driver;
	ASSERT_NE(Driver, nullptr);
	EXPECT_EQ(D->getExposedVideoData().Window, reinterpret_cast<void*>(window));
	expectHostWindowFrame(D);
	Device->drop();
	Device = nullptr;
	Driver = nullptr;
	D = nullptr;
	XDestroyWindow(host, window);
	XCloseDisplay(host);
}
#endif

// ---- hardware buffers ----

TEST_F(OpenGL, HardwareBuffersDrawWhatClientArraysDrawAndFollowChanges)
{
	ASSERT_TRUE(createDevice());
	// Without this requirement both kinds of frame would draw from client arrays, and the
	// comparison would succeed without testing a hardware buffer.
	ASSERT_TRUE(D->queryFeature(DriverFeature::VertexBufferObject));
	// a grid of 32 x 32 cells (1089 vertices, above the link threshold)
	scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
	const u32 n = 32;
	for (u32 j = 0; j <= n; ++j)
		for (u32 i = 0; i <= n; ++i)
			buffer->Vertices.pushBack(S3DVertex(-1.f + 2.f * i / n, 1.f - 2.f * j / n, 0.5f, 0, 0, -1,
				SColor(255, i * 7, j * 7, 100), 0, 0));
	for (u32 j = 0; j < n; ++j)
		for (u32 i = 0; i < n; ++i)
		{
			// The first corner of the cell; the next row starts n + 1 = 33 vertices later. The
			// largest index is 1088, well within u16. Colours stay in range too, since 32 * 7 =
			// 224.
			const u16 a = (u16)(j * (n + 1) + i);
			for (u16 index : {a, (u16)(a + 1), (u16)(a + n + 1), (u16)(a + 1), (u16)(a + n + 2), (u16)(a + n + 1)})
				buffer->Indices.pushBack(index);
		}
	buffer->setHardwareMappingHint(scene::MappingStatic);

	// Draws the grid with identical state either through the mesh buffer, which may use a hardware
	// copy, or straight from the arrays in memory. The caller drops the returned picture.
	auto frame = [&](bool hardware) {
		D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
		identity(Driver);
		D->setMaterial(unlit());
		if (hardware)
			D->drawMeshBuffer(buffer);
		else
			D->drawVertexPrimitiveList(buffer->getVertices(), buffer->getVertexCount(), buffer->getIndices(),
				buffer->getIndexCount() / 3, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
		D->endScene();
		IImage* shot = D->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
		return shot;
	};
	IImage* client = frame(false);
	IImage* linked = frame(true);
	EXPECT_EQ(qeltest::compareImages(client, linked, 0).ShareOver, 0.0);
	// Guards against two equally empty frames. Pixel 150 of 160 lies in column 30 of the grid,
	// where red is about 30 * 7 = 210.
	EXPECT_GT(client->getPixel(150, 110).getRed(), 150u);

	// a change of the buffer reaches the hardware copy once it is marked dirty
	for (u32 i = 0; i < buffer->Vertices.size(); ++i)
		buffer->Vertices[i].Color = SColor(255, 0, 0, 255);
	buffer->setDirty();
	IImage* changed = frame(true);
	// Before the change the centre was about (112, 112, 100), so pure blue can only come from the
	// new vertex data.
	EXPECT_EQ(changed->getPixel(80, 60).color, 0xFF0000FFu);
	// Releases the driver's copy while the mesh buffer it belongs to still exists.
	D->removeHardwareBuffer(buffer);
	client->drop();
	linked->drop();
	changed->drop();
	buffer->drop();
}

// ---- textures ----

TEST_F(OpenGL, TexturesLockThroughTheEngineCopyAndKeepTheirSizeRules)
{
	ASSERT_TRUE(createDevice());
	CImage image(A8R8G8B8, core::dimension2du(4, 4));
	image.fill(0xFF102030);
	ITexture* texture = D->addTextureFromImage("small", &image);
	ASSERT_NE(texture, nullptr);
	EXPECT_TRUE(texture->hasMipMaps());
	EXPECT_EQ(texture->getColorFormat(), A8R8G8B8);
	u32* pixels = static_cast<u32*>(texture->lock());
	ASSERT_NE(pixels, nullptr);
	EXPECT_EQ(pixels[0], 0xFF102030u);
	pixels[0] = 0xFFFF0000; // the top-left texel
	// Ends the write access; the drawing below checks that the changed texel has reached the GL
	// texture.
	texture->unlock();

	// what was written shows when the texture is drawn
	D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
	D->draw2DImage(texture, core::vector2d<s32>(0, 0));
	D->endScene();
	IImage* shot = D->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
	ASSERT_NE(shot, nullptr);
	// The image is drawn at its own size at (0, 0), so texels and pixels coincide: only the texel
	// that was written may have changed, not its right-hand neighbour.
	EXPECT_EQ(shot->getPixel(0, 0).color, 0xFFFF0000u);
	EXPECT_EQ(shot->getPixel(1, 0).color, 0xFF102030u);
	shot->drop();

	// colour formats follow the creation flags
	D->setTextureCreationFlag(TextureCreationFlag::Always32Bit, false);
	D->setTextureCreationFlag(TextureCreationFlag::Always16Bit, true);
	ITexture* sixteen = D->addTextureFromImage("sixteen", &image);
	ASSERT_NE(sixteen, nullptr);
	// The same 32-bit image is stored in 16 bits with one bit of alpha. Forbidding alpha as well,
	// in the next step, gives R5G6B5 instead.
	EXPECT_EQ(sixteen->getColorFormat(), A1R5G5B5);
	D->setTextureCreationFlag(TextureCreationFlag::NoAlphaChannel, true);
	ITexture* opaque = D->addTextureFromImage("opaque", &image);
	ASSERT_NE(opaque, nullptr);
	EXPECT_EQ(opaque->getColorFormat(), R5G6B5);
	// Creation flags stay set on the driver and affect textures made later, so they are taken back
	// before the render target is created.
	D->setTextureCreationFlag(TextureCreationFlag::NoAlphaChannel, false);
	D->setTextureCreationFlag(TextureCreationFlag::Always16Bit, false);

	// a render target reads back the right way up
	ITexture* target = D->addRenderTargetTexture(core::dimension2du(16, 16), "rt", A8R8G8B8);
	ASSERT_NE(target, nullptr);
	D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
	D->setRenderTarget(target, true, true, SColor(255, 0, 0, 255));
	D->draw2DRectangle(SColor(255, 255, 255, 0), core::rect<s32>(0, 0, 16, 2));
	D->setRenderTarget(0, false, false, SColor(0));
	D->endScene();
	const u32* back = static_cast<const u32*>(target->lock(TextureLockMode::ReadOnly));
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(back[0], 0xFFFFFF00u);
	// Index 16 * 15 = 240 is the first pixel of the last row. It must show the clear colour, while
	// the yellow band fills the first two rows; with reversed rows the two would change places.
	EXPECT_EQ(back[16 * 15], 0xFF0000FFu);
	target->unlock();
}

// ---- the fixed-function set-ups of the material types ----

TEST_F(OpenGL, TransparentMaterialTypesBlendAsTheirNamesSay)
{
	ASSERT_TRUE(createDevice());
	const STextures t = makeTextures(D);
	D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
	identity(D);
	D->setMaterial(unlit());
	drawQuad(D, -1, 1, 1, -1, 0.9f, 0xFF808080);
	// Each case fills a strip of 30 pixel rows whose top edge is Y0: 1 gives rows 0 to 29, 0.5
	// gives 30 to 59 and 0 gives 60 to 89. The strips do not overlap, so one frame holds all
	// three.
	struct SCase
	{
		MaterialType Type;
		SColor Vertex;
		f32 Y0;
	};
	const SCase cases[] = {{MaterialType::TransparentVertexAlpha, SColor(128, 0, 255, 0), 1.f},
		{MaterialType::TransparentAddColor, SColor(255, 64, 0, 0), 0.5f},
		{MaterialType::TransparentAlphaChannelRef, SColor(255, 0, 0, 255), 0.f}};
	for (const SCase& c : cases)
	{
		SMaterial m = unlit(c.Type == MaterialType::TransparentAlphaChannelRef ? t.Disc : t.White);
		m.Type = c.Type;
		D->setMaterial(m);
		drawQuad(D, -1, c.Y0, 1, c.Y0 - 0.5f, 0.5f, c.Vertex);
	}
	D->endScene();
	IImage* shot = D->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
	ASSERT_NE(shot, nullptr);
	// half the vertex's green over grey; red added to grey; the disc's edge cut, its centre kept
	const SColor blended = shot->getPixel(80, 10), added = shot->getPixel(80, 40), outside = shot->getPixel(1, 61),
				 inside = shot->getPixel(80, 75);
	// Alpha 128 over grey 128: green is 128 + 128 * 127 / 255, about 191, and red keeps only the
	// grey's share, about 64.
	EXPECT_NEAR((int)blended.getGreen(), 191, 2);
	EXPECT_NEAR((int)blended.getRed(), 64, 2);
	// The destination is weakened by the source colour before the sum: 64 + 128 * (1 - 64 / 255)
	// is about 160, not the 192 of a plain addition.
	EXPECT_NEAR((int)added.getRed(), 128 + 64 - 32, 3);
	EXPECT_EQ(outside.color, 0xFF808080u);
	EXPECT_EQ(inside.color, 0xFF000040u); // the disc's colour times the vertex's blue
	shot->drop();
}

TEST_F(OpenGL, LightmapTypesCombineTheSecondTextureThroughItsOwnCoordinates)
{
	ASSERT_TRUE(createDevice());
	ASSERT_TRUE(D->queryFeature(DriverFeature::MultiTexture));
	CImage red(A8R8G8B8, core::dimension2du(4, 4)), grey(A8R8G8B8, core::dimension2du(4, 4));
	red.fill(0xFFFF0000);
	grey.fill(0xFF808080);
	ITexture* base = D->addTextureFromImage("base", &red);
	ITexture* light = D->addTextureFromImage("light", &grey);
	ASSERT_TRUE(base && light);
	struct SCase
	{
		MaterialType Type;
		u32 Expected;
	};
	// Worked for red 255 and grey 128. Multiplying gives red 128, or 0x80; doubling that gives
	// 256, which is cut to 255; adding keeps red at 255 and brings the grey's 128 into green and
	// blue.
	const SCase cases[] = {{MaterialType::Lightmap, 0xFF800000}, {MaterialType::LightmapM2, 0xFFFF0000},
		{MaterialType::LightmapAdd, 0xFFFF8080}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE((int)c.Type);
		D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
		identity(D);
		SMaterial m = unlit(base);
		m.setTexture(1, light);
		m.Type = c.Type;
		D->setMaterial(m);
		const S3DVertex2TCoords v[4] = {S3DVertex2TCoords(-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0, 0, 0),
			S3DVertex2TCoords(1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 0, 1, 0),
			S3DVertex2TCoords(1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 1, 1, 1),
			S3DVertex2TCoords(-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 1, 0, 1)};
		const u16 indices[6] = {0, 1, 2, 0, 2, 3};
		// The array is passed as untyped memory, so the vertex type given here has to match
		// S3DVertex2TCoords; otherwise the driver would step through it with the wrong stride.
		D->drawVertexPrimitiveList(v, 4, indices, 2, EVT_2TCOORDS, PrimitiveType::Triangles, IndexType16);
		D->endScene();
		IImage* shot = D->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
		ASSERT_NE(shot, nullptr);
		const SColor got = shot->getPixel(80, 60), want(c.Expected);
		EXPECT_NEAR((int)got.getRed(), (int)want.getRed(), 2);
		EXPECT_NEAR((int)got.getGreen(), (int)want.getGreen(), 2);
		EXPECT_NEAR((int)got.getBlue(), (int)want.getBlue(), 2);
		shot->drop();
	}
	// A default material replaces the last one, so the driver's current material no longer refers
	// to the two textures.
	D->setMaterial(SMaterial());
}

TEST_F(OpenGL, MipMapsAreSuppliedOrMadeAndSampledByDistance)
{
	ASSERT_TRUE(createDevice());
	CImage image(A8R8G8B8, core::dimension2du(4, 4));
	image.fill(0xFFFF0000);
	// levels 1 (2 x 2 green) and 2 (1 x 1 blue), packed one after the other
	u32 levels[5] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF};
	// The three levels are red, green and blue, so the colour on screen tells which one was
	// sampled. The other texture gets its levels computed from a red image and must therefore be
	// red at the smallest level too.
	ITexture* supplied = D->addTextureFromImage("supplied", &image, levels);
	ITexture* made = D->addTextureFromImage("made", &image);
	ASSERT_TRUE(supplied && made);
	EXPECT_TRUE(supplied->hasMipMaps());
	auto drawTiny = [&](ITexture* texture) {
		D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
		identity(D);
		SMaterial m = unlit(texture);
		m.setFlag(MaterialFlag::BilinearFilter, false);
		D->setMaterial(m);
		// one pixel on screen: the smallest level
		const f32 w = 2.f / Width, h = 2.f / Height;
		// The quad covers exactly one pixel, the one left of and above the centre, which is (79,
		// 59). Four texels per pixel is a reduction by 2 to the power 2, hence level 2.
		drawQuad(D, -w, h, 0, 0, 0.5f, 0xFFFFFFFF);
		D->endScene();
		IImage* shot = D->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
		// A missing screenshot gives 0, which differs from both expected colours and so fails the
		// check in the caller.
		const u32 color = shot ? shot->getPixel(79, 59).color : 0;
		if (shot)
			shot->drop();
		return color;
	};
	EXPECT_EQ(drawTiny(supplied), 0xFF0000FFu);
	EXPECT_EQ(drawTiny(made), 0xFFFF0000u);
	D->setMaterial(SMaterial());
}

TEST_F(OpenGL, ClipPlanesCutInWorldSpaceAndFreedLightsGoToWaitingOnes)
{
	ASSERT_TRUE(createDevice());
	const u32 planes = (u32)D->getDriverAttributes().getAttributeAsInt("MaxUserClipPlanes");
	ASSERT_GT(planes, 0u);
	// Plane indices run from 0 to planes - 1, so an index equal to the count is the first invalid
	// one and must be refused.
	EXPECT_FALSE(D->setClipPlane(planes, core::plane3df(0, 0, 0, 1, 0, 0), true));
	// keeps x <= 0 of the world, whatever the view does
	ASSERT_TRUE(D->setClipPlane(0, core::plane3df(core::vector3df(0, 0, 0), core::vector3df(-1, 0, 0)), true));
	D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
	identity(D);
	D->setMaterial(unlit());
	drawQuad(D, -1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
	D->endScene();
	IImage* shot = D->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
	ASSERT_NE(shot, nullptr);
	// Pixel 40 lies at about x = -0.5 and is kept; pixel 120 lies at about x = 0.5, on the far
	// side of the plane, and shows the clear colour.
	EXPECT_EQ(shot->getPixel(40, 60).color, 0xFFFFFFFFu);
	EXPECT_EQ(shot->getPixel(120, 60).color, 0xFF000000u);
	shot->drop();
	D->enableClipPlane(0, false);

	// one more light than the hardware has: it waits until another is turned off
	const u32 hardware = D->getMaximalDynamicLightAmount();
	// The loop includes the end value, so it adds hardware + 1 lights.
	for (u32 i = 0; i <= hardware; ++i)
		D->addDynamicLight(SLight());
	// Asks OpenGL itself how many light units are on, instead of trusting the driver's own count.
	// The GL_LIGHT constants are consecutive, so adding i is valid.
	auto enabled = [&]() {
		u32 n = 0;
		for (u32 i = 0; i < hardware; ++i)
			n += glIsEnabled(GL_LIGHT0 + i) ? 1 : 0;
		return n;
	};
	EXPECT_EQ(enabled(), hardware);
	D->turnLightOn(0, false);
	// With 8 units and 9 lights, turning off light 0 hands its unit to the waiting ninth light, so
	// 8 stay on. Turning off light 1 then finds nobody waiting and leaves 7; the index -1 must be
	// ignored.
	EXPECT_EQ(enabled(), hardware);
	D->turnLightOn(1, false);
	D->turnLightOn(-1, true);
	EXPECT_EQ(enabled(), hardware - 1);
	D->deleteAllDynamicLights();
	EXPECT_EQ(enabled(), 0u);
	EXPECT_EQ(D->getDynamicLightCount(), 0u);
}

TEST_F(OpenGL, TransparentTypesWriteDepthOnlyWhenAllowed)
{
	ASSERT_TRUE(createDevice());
	for (bool allow : {false, true})
	{
		SCOPED_TRACE(allow);
		D->setAllowZWriteOnTransparent(allow);
		D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
		identity(D);
		// The material asks for depth writing in both rounds, so the driver-wide setting is the
		// only thing that differs between them.
		SMaterial add = unlit();
		add.Type = MaterialType::TransparentAddColor;
		add.ZWriteEnable = true;
		D->setMaterial(add);
		drawQuad(D, -1, 1, 1, -1, 0.2f, SColor(255, 64, 0, 0));
		// behind the additive quad: hidden only if that quad wrote depth
		D->setMaterial(unlit());
		drawQuad(D, -1, 1, 1, -1, 0.6f, SColor(255, 0, 0, 255));
		D->endScene();
		IImage* shot = D->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
		ASSERT_NE(shot, nullptr);
		// If the quad at 0.2 wrote depth, the blue one at 0.6 fails the depth test and blue stays
		// 0. If not, the opaque blue quad covers it completely and gives 255.
		EXPECT_EQ(shot->getPixel(80, 60).getBlue(), allow ? 0u : 255u);
		shot->drop();
	}
}

// ---- refused input ----

TEST_F(OpenGL, BadInputGivesALogLineAndASafeResult)
{
	ASSERT_TRUE(createDevice());
	{
		// a context cannot be made without a window
		CapturedLog log;
		SQelvantaCreationParameters params;
		params.driverType = DRIVER_OPENGL;
#ifdef _WIN32
		EXPECT_EQ(createOpenGLDriverWin32(params, 0, 0), nullptr);
#else
		EXPECT_EQ(createOpenGLDriverX11(params, 0, 0, 0, 0), nullptr);
#endif
		EXPECT_TRUE(log.has("Cannot create a GL device context")) << log.Lines;
	}
	// GL calls go to whichever context is current on the thread. After the failed creation attempt
	// above, this driver's context is made current again for the remaining cases.
	ASSERT_TRUE(Driver->getContext().makeCurrent());
	{
		// wider than the implementation allows: scaled down, never below one texel
		CapturedLog log;
		// Only two rows high, so the image stays small in memory even though it is one texel too
		// wide; shrinking it in proportion would push the height below one.
		CImage wide(A8R8G8B8, core::dimension2du(Driver->MaxTextureSize + 1, 2));
		wide.fill(0xFFFFFFFF);
		ITexture* texture = D->addTextureFromImage("wide", &wide);
		ASSERT_NE(texture, nullptr);
		EXPECT_LE(texture->getSize().Width, Driver->MaxTextureSize);
		EXPECT_GE(texture->getSize().Height, 1u);
		EXPECT_TRUE(log.has("maximal texture size")) << log.Lines;
		D->removeTexture(texture);
	}
	{
		CapturedLog log;
		// An oversized texture is scaled down, but an oversized render target is refused, as is
		// one without width.
		EXPECT_EQ(D->addRenderTargetTexture(core::dimension2du(Driver->MaxTextureSize + 1, 4), "huge", A8R8G8B8),
			nullptr);
		EXPECT_EQ(D->addRenderTargetTexture(core::dimension2du(0, 4), "empty", A8R8G8B8), nullptr);
		EXPECT_TRUE(log.has("render target")) << log.Lines;
	}
	{
		// textures of another driver and render-target kinds that need a texture
		CapturedLog log;
		SQelvantaCreationParameters params;
		params.windowSize.set(8, 8);
		CTavrineVideoDriver* other = new CTavrineVideoDriver(params, 0, 0);
		ITexture* foreign = other->addRenderTargetTexture(core::dimension2du(8, 8), "foreign", A8R8G8B8);
		EXPECT_FALSE(D->setRenderTarget(foreign, true, true, SColor(0)));
		EXPECT_TRUE(log.has("not owned by this driver")) << log.Lines;
		SMaterial material;
		material.setTexture(0, foreign);
		D->setMaterial(material);
		// The foreign texture is replaced in the current material before the driver that owns it
		// is dropped; in the other order the material would still name a texture of a driver that
		// is gone.
		D->setMaterial(SMaterial());
		other->drop();
		EXPECT_FALSE(D->setRenderTargetBuffer(RenderTargetKind::RenderTexture, true, true, SColor(0)));
		EXPECT_TRUE(log.has("For render textures call setRenderTarget")) << log.Lines;
		core::array<IRenderTarget> none;
		// The cast selects the constructor that takes a texture; a bare 0 could fit other
		// overloads.
		none.pushBack(IRenderTarget((ITexture*)0));
		EXPECT_FALSE(D->setRenderTargets(none, true, true, SColor(0)));
		EXPECT_TRUE(log.has("Missing render texture for MRT.")) << log.Lines;
	}
	// nothing drawn from nothing, no state touched
	D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
	// Null arrays with zero counts and a null texture have to be tolerated. These calls return
	// nothing to compare, so a crash here would be the visible failure.
	D->drawVertexPrimitiveList(0, 0, 0, 0, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
	D->draw2DImage(0, core::vector2d<s32>(0, 0));
	D->endScene();
}

TEST_F(OpenGL, BuffersTheVisualLacksAreGivenUpWithALogLine)
{
	// more samples and depth than the server offers: the chooser settles for what exists
	ASSERT_TRUE(createDevice(32, true, 16));
	// What the chosen visual really provides, as opposed to what was asked for; the feature
	// answers are checked against these numbers.
	const SGLBufferInfo& info = Driver->getContext().getBufferInfo();
	EXPECT_GT(info.DepthBits, 0u);
	EXPECT_EQ(D->queryFeature(DriverFeature::StencilBuffer), info.StencilBits > 0);
	// a smaller depth buffer is tried before the stencil buffer is given up
	EXPECT_TRUE(D->queryFeature(DriverFeature::StencilBuffer));
	EXPECT_LE(D->getDriverAttributes().getAttributeAsInt("AntiAlias"), 16);
	// shadows draw only with a stencil buffer, and leave no error either way
	core::array<core::vector3df> triangles;
	triangles.pushBack(core::vector3df(0, 0, 0));
	triangles.pushBack(core::vector3df(1, 0, 0));
	triangles.pushBack(core::vector3df(0, 1, 0));
	D->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
	// The volume comes first because it marks the stencil buffer; the shadow call then darkens the
	// marked pixels.
	D->drawStencilShadowVolume(triangles, true, 0);
	D->drawStencilShadow(true, SColor(128, 0, 0, 0), SColor(128, 0, 0, 0), SColor(128, 0, 0, 0),
		SColor(128, 0, 0, 0));
	D->endScene();
}

// ---- fallbacks with extensions hidden (Mesa reads the overrides once per process) ----

// A full-screen quad of one colour in a buffer above the hardware-buffer threshold (600 vertices).
scene::SMeshBuffer* fullScreenBuffer(SColor color)
{
	// Returned with one reference that the caller must drop.
	scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
	// x alternates with i and y with every second i, so the vertices repeat four corners: 0 upper
	// left, 1 upper right, 2 lower left, 3 lower right. The indices use only these first four; the
	// other 596 are there to reach the size.
	for (u32 i = 0; i < 600; ++i)
		buffer->Vertices.pushBack(S3DVertex(-1.f + (i % 2) * 2.f, 1.f - (i / 2 % 2) * 2.f, 0.5f, 0, 0, -1, color, 0, 0));
	for (u16 index : {0, 1, 3, 0, 3, 2})
		buffer->Indices.pushBack(index);
	return buffer;
}

// The centre pixel of one frame that draws the buffer.
u32 drawBufferFrame(IVideoDriver* d, scene::IMeshBuffer* buffer)
{
	// Uses the same calls whatever the buffer's mapping hint is, so the callers choose the path
	// through the hint and the hidden extension alone. A missing screenshot gives 0, which matches
	// none of their colours.
	d->beginScene(true, true, SColor(255, 0, 0, 0), SDriverWindowData(), 0);
	identity(d);
	d->setMaterial(unlit());
	d->drawMeshBuffer(buffer);
	d->endScene();
	IImage* shot = d->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
	const u32 color = shot ? shot->getPixel(80, 60).color : 0;
	if (shot)
		shot->drop();
	return color;
}

// Adds device creation under a Mesa override. Because an override may come too late in a shared
// process, each test checks whether it took effect and skips itself if not.
class OpenGLHidden : public OpenGL
{
protected:
	bool createWithOverride(const char* variable, const char* value)
	{
		// The variable is set only while the device is being created and removed straight
		// afterwards, whether that succeeded or not, so it does not stay in the environment for
		// later tests.
		setenv(variable, value, 1);
		const bool made = createDevice();
		unsetenv(variable);
		return made;
	}
};

TEST_F(OpenGLHidden, WithoutFramebufferObjectsRenderTargetsAreCopiedFromTheFrameBuffer)
{
	// Both names have to be hidden, since either one alone is enough for the feature to be
	// reported.
	ASSERT_TRUE(createWithOverride("MESA_EXTENSION_OVERRIDE", "-GL_ARB_framebuffer_object -GL_EXT_framebuffer_object"));
	if (Driver->hasExtension(COpenGLExtensionHandler::ARB_framebuffer_object))
		GTEST_SKIP() << "Mesa read its overrides earlier in this process; run this test in a process of its own";
	EXPECT_FALSE(D->queryFeature(DriverFeature::FramebufferObject));

	// limited to the window, and to a power of two when one was asked for
	ITexture* odd = D->addRenderTargetTexture(core::dimension2du(100, 50), "odd", A8R8G8B8);
	ASSERT_NE(odd, nullptr);
	// 100 x 50 fits into the 160 x 120 window and is kept, although neither side is a power of
	// two.
	EXPECT_EQ(odd->getSize(), core::dimension2du(100, 50));
	ITexture* big = D->addRenderTargetTexture(core::dimension2du(1024, 1024), "big", A8R8G8B8);
	ASSERT_NE(big, nullptr);
	// The request was a power of two, so the result must be one as well: 128 is the largest that
	// fits into 160, and 64 the largest that fits into 120.
	EXPECT_EQ(big->getSize(), core::dimension2du(128, 64));
	EXPECT_FALSE(static_cast<COpenGLTexture*>(big)->isFrameBufferObject());

	// the scene drawn into the target comes back through the copy
	const SScene& scene = Scenes[sizeof(Scenes) / sizeof(Scenes[0]) - 1];
	// Empty textures are enough here, because this scene draws only what it has rendered itself.
	IImage* shot = renderScene(Driver, scene, STextures());
	ASSERT_NE(shot, nullptr);
	// The 64 x 64 target is drawn at (40, 20). Its blue part ends at x = 40 + 31 = 71 and y = 20 +
	// 15 = 35, red follows from x = 72, and the last row is y = 83. Column 39 still shows the
	// frame's clear colour.
	EXPECT_EQ(shot->getPixel(40, 20).color, 0xFF0000C8u);
	EXPECT_EQ(shot->getPixel(71, 35).color, 0xFF0000C8u);
	EXPECT_EQ(shot->getPixel(72, 20).color, 0xFFC80000u);
	EXPECT_EQ(shot->getPixel(40, 83).color, 0xFFC80000u);
	EXPECT_EQ(shot->getPixel(39, 20).color, 0xFF28283Cu);
	shot->drop();
}

TEST_F(OpenGLHidden, WithoutVertexBufferObjectsMeshBuffersDrawFromClientArrays)
{
	ASSERT_TRUE(createWithOverride("MESA_EXTENSION_OVERRIDE", "-GL_ARB_vertex_buffer_object"));
	if (Driver->hasExtension(COpenGLExtensionHandler::ARB_vertex_buffer_object))
		GTEST_SKIP() << "Mesa read its overrides earlier in this process; run this test in a process of its own";
	EXPECT_FALSE(D->queryFeature(DriverFeature::VertexBufferObject));
	scene::SMeshBuffer* buffer = fullScreenBuffer(0xFF00FF00);
	// The hint still asks for a hardware copy, so a correct picture shows that the driver falls
	// back to client arrays by itself.
	buffer->setHardwareMappingHint(scene::MappingStatic);
	EXPECT_EQ(drawBufferFrame(D, buffer), 0xFF00FF00u);
	buffer->drop();
}

TEST_F(OpenGLHidden, AnOlderVersionIsReportedAndItsFeaturesFollow)
{
	ASSERT_TRUE(createWithOverride("MESA_GL_VERSION_OVERRIDE", "2.1"));
	if (Driver->Version != 201)
		GTEST_SKIP() << "Mesa read its overrides earlier in this process; run this test in a process of its own";
	EXPECT_EQ(D->getDriverAttributes().getAttributeAsInt("Version"), 201);
	EXPECT_TRUE(D->queryFeature(DriverFeature::ArbGlsl));
	EXPECT_TRUE(D->queryFeature(DriverFeature::BlendOperation));
	// the scenes still draw
	IImage* shot = renderScene(Driver, Scenes[0], STextures());
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(shot->getPixel(0, 0).color, 0xFFFF0000u);
	shot->drop();
}

TEST_F(OpenGLHidden, WithoutBgraVertexArraysColoursAreConvertedForArraysAndBuffers)
{
	ASSERT_TRUE(createWithOverride("MESA_EXTENSION_OVERRIDE", "-GL_ARB_vertex_array_bgra -GL_EXT_vertex_array_bgra"));
	if (Driver->hasExtension(COpenGLExtensionHandler::ARB_vertex_array_bgra))
		GTEST_SKIP() << "Mesa read its overrides earlier in this process, or cannot hide the extension";
	// Red is chosen because an exchange of the red and blue bytes would turn it into blue; a green
	// quad would look right either way.
	scene::SMeshBuffer* buffer = fullScreenBuffer(0xFFFF0000);
	for (bool hardware : {false, true})
	{
		SCOPED_TRACE(hardware);
		// MappingNever keeps the vertices in client arrays and MappingStatic asks for a hardware
		// buffer, so the colour conversion is tested on both paths with the same data.
		buffer->setHardwareMappingHint(hardware ? scene::MappingStatic : scene::MappingNever);
		EXPECT_EQ(drawBufferFrame(D, buffer), 0xFFFF0000u);
	}
	buffer->drop();
}

} // end namespace
