// The simple software driver through the driver interface: what it reports, frames handed to the
// presenter, its textures, render targets, 2D drawing, ownership checks and resizing.
#include "softwareTestSupport.h"
#include "video/IMaterialRenderer.h"
#include "video/tavrine/CTavrineVideoDriver.h"
#include "device/qelServices.h"
#include "SQelvantaCreationParameters.h"
#include "io/IAttributes.h"

#include <gtest/gtest.h>

namespace qel
{
namespace video
{
namespace
{

TEST(SoftwareDriver, ReportsItsKindAndLimits)
{
	SoftwareFixture f;
	CSoftwareDriver& d = *f.Driver;
	EXPECT_EQ(d.getDriverType(), DRIVER_SOFTWARE);
	EXPECT_STREQ(d.getName(), L"Qelvanta Software Driver 1.0");
	EXPECT_EQ(d.getColorFormat(), A1R5G5B5);
	EXPECT_EQ(d.getMaximalPrimitiveCount(), 0x800000u);
	EXPECT_TRUE(d.queryFeature(DriverFeature::RenderToTarget));
	EXPECT_TRUE(d.queryFeature(DriverFeature::TextureNonSquare));
	EXPECT_FALSE(d.queryFeature(DriverFeature::MipMap));
	EXPECT_FALSE(d.queryFeature(DriverFeature::TextureNonPowerOf2));
	d.disableFeature(DriverFeature::RenderToTarget, true);
	EXPECT_FALSE(d.queryFeature(DriverFeature::RenderToTarget));
	const io::IAttributes& a = d.getDriverAttributes();
	EXPECT_EQ(a.getAttributeAsInt("MaxTextures"), 1);
	EXPECT_EQ(a.getAttributeAsInt("MaxIndices"), 65536);
	EXPECT_EQ(a.getAttributeAsInt("MaxTextureSize"), 1024);
	EXPECT_EQ(a.getAttributeAsInt("Version"), 1);
	// The built-in types are registered so that the scene sorts transparent materials.
	ASSERT_EQ(d.getMaterialRendererCount(), BuiltInMaterialTypeCount);
	EXPECT_STREQ(d.getMaterialRendererName(12), "trans_add");
	for (u32 type = 0; type < BuiltInMaterialTypeCount; ++type)
		EXPECT_EQ(d.getMaterialRenderer(type)->isTransparent(), isTransparentMaterialType((MaterialType)type)) << type;
	core::matrix4 m;
	m.setTranslation(core::vector3df(1, 2, 3));
	d.setTransform(TransformState::Texture0, m);
	EXPECT_EQ(d.getTransform(TransformState::Texture0), m);
}

TEST(SoftwareDriver, FramesGoToThePresenter)
{
	SoftwareFixture f;
	SDriverWindowData window;
	int marker = 0;
	window.Window = &marker;
	f.Driver->beginScene(true, true, SColor(255, 80, 160, 248), window, 0);
	EXPECT_TRUE(f.Driver->endScene());
	ASSERT_EQ(f.Presenter.Frames.size(), 1u);
	EXPECT_EQ(f.Presenter.Frames[0].size(), 32u * 32u);
	EXPECT_EQ(f.Presenter.Frames[0][5], rgb5(10, 20, 31));
	EXPECT_EQ(f.Presenter.Window, &marker);
	// Without clearing, the frame keeps what was drawn.
	f.Driver->beginScene(false, false, 0, SDriverWindowData(), 0);
	f.Driver->drawPixel(3, 2, 0xFFFF0000);
	f.Driver->endScene();
	EXPECT_EQ(f.Presenter.Frames[1][2 * 32 + 3], rgb5(31, 0, 0));
	EXPECT_EQ(f.Presenter.Frames[1][5], rgb5(10, 20, 31));

	IImage* shot = f.Driver->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(shot->getColorFormat(), A1R5G5B5);
	EXPECT_EQ(shot->getDimension(), core::dimension2du(32, 32));
	EXPECT_EQ(shot->getPixel(3, 2).color, 0xFFFF0000u);
	shot->drop();
	EXPECT_EQ(f.Driver->createScreenShot(Unknown, RenderTargetKind::RenderTexture), nullptr);

	// Without a presenter the frame has nowhere to go.
	CSoftwareDriver* headless = new CSoftwareDriver(core::dimension2du(4, 4), false, 0, 0);
	headless->beginScene(true, true, 0, SDriverWindowData(), 0);
	EXPECT_FALSE(headless->endScene());
	headless->drop();
}

TEST(SoftwareDriver, TexturesArePowerOfTwoCopies)
{
	SoftwareFixture f;
	LogCatcher log;
	CImage source(A8R8G8B8, core::dimension2du(100, 60));
	source.fill(SColor(255, 248, 128, 64));
	source.setPixel(99, 59, SColor(0, 8, 16, 24));
	CSoftwareTexture* t = (CSoftwareTexture*)f.Driver->addTextureFromImage("odd", &source, 0);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(t->getDriverType(), DRIVER_SOFTWARE);
	EXPECT_EQ(t->getColorFormat(), A1R5G5B5);
	EXPECT_EQ(t->getSize(), core::dimension2du(100, 60));
	EXPECT_EQ(t->getSourceSize(), core::dimension2du(100, 60));
	EXPECT_EQ(t->getPitch(), 200u);
	EXPECT_FALSE(t->isRenderTarget());
	EXPECT_TRUE(t->hasAlpha());
	EXPECT_EQ(t->getTexture()->getDimension(), core::dimension2du(128, 64));
	// The copy converts each pixel on its own (no premultiplying by alpha).
	EXPECT_EQ(((u16*)t->lock())[0], rgb5(31, 16, 8));
	EXPECT_EQ(((u16*)t->lock())[59 * 100 + 99], (u16)((1 << 10) | (2 << 5) | 3));
	// Writing through lock reaches the sampled image at unlock, with a warning.
	((u16*)t->lock())[0] = rgb5(0, 0, 31);
	t->unlock();
	EXPECT_EQ(levelOf(log, "Performance warning, slow unlock of non power of 2 texture."), LOG_WARNING);
	EXPECT_EQ(((u16*)t->getTexture()->lock())[0], rgb5(0, 0, 31));

	// Power-of-two sources are sampled as they are: unlocking costs nothing.
	log.Lines.clear();
	CSoftwareTexture* square = (CSoftwareTexture*)f.texture(0xFFFFFFFF, 16, 8);
	EXPECT_EQ(square->getTexture(), square->getImage());
	square->lock();
	square->unlock();
	EXPECT_TRUE(log.Lines.empty());

	// A 1 x 1 texture stretched over a quad is one colour.
	f.Driver->setMaterial(SoftwareFixture::material(f.texture(SColor(255, 0, 248, 0), 1, 1)));
	f.quad(0, 0, 32, 32);
	EXPECT_EQ(f.pixel(31, 31), rgb5(0, 30, 0));
}

TEST(SoftwareDriver, RefusesTexturesOfOtherDrivers)
{
	SoftwareFixture f;
	LogCatcher log;
	CNullDriver::SDummyTexture* foreign = new CNullDriver::SDummyTexture("foreign");
	f.Driver->setMaterial(SoftwareFixture::material(foreign));
	EXPECT_EQ(levelOf(log, "Fatal Error: Tried to set a texture not owned by this driver."), LOG_ERROR);
	f.quad(0, 0, 32, 32);
	EXPECT_EQ(f.pixel(16, 16), rgb5(31, 31, 31));

	log.Lines.clear();
	f.Driver->draw2DImage(foreign, core::vector2di(0, 0));
	EXPECT_EQ(levelOf(log, "Fatal Error: Tried to copy from a surface not owned by this driver."), LOG_ERROR);
	log.Lines.clear();
	EXPECT_FALSE(f.Driver->setRenderTarget(foreign, true, true, 0));
	EXPECT_EQ(levelOf(log, "Fatal Error: Tried to set a texture not owned by this driver."), LOG_ERROR);
	EXPECT_EQ(f.Driver->getCurrentRenderTargetSize(), core::dimension2du(32, 32));
	foreign->drop();
}

TEST(SoftwareDriver, OverrideMaterialIsAppliedBeforeSelection)
{
	SoftwareFixture f;
	SMaterialOverride& o = f.Driver->getOverrideMaterial();
	o.Material.Wireframe = true;
	o.Flags = (u32)MaterialFlag::Wireframe;
	o.Enabled = true;
	f.Driver->setMaterial(SoftwareFixture::material());
	f.quad(4, 4, 28, 28);
	EXPECT_EQ(f.pixel(16, 4), rgb5(31, 31, 31));
	EXPECT_EQ(f.pixel(20, 10), SoftwareFixture::Background);
	o.Enabled = false;
	f.Driver->setMaterial(SoftwareFixture::material());
	f.quad(4, 4, 28, 28);
	EXPECT_EQ(f.pixel(20, 10), rgb5(31, 31, 31));
}

TEST(SoftwareDriver, RendersIntoTargetTextures)
{
	// 16 x 16 is sampled as it is; 24 x 20 has a 32 x 32 twin that follows what was rendered.
	for (u32 w : {16u, 24u})
	{
		SoftwareFixture f;
		const u32 h = w == 16 ? 16 : 20;
		CSoftwareTexture* rt = (CSoftwareTexture*)f.Driver->addRenderTargetTexture(core::dimension2du(w, h), "rt", R5G6B5);
		ASSERT_NE(rt, nullptr);
		EXPECT_TRUE(rt->isRenderTarget());
		EXPECT_EQ(rt->getColorFormat(), A1R5G5B5);
		EXPECT_TRUE(f.Driver->setRenderTarget(rt, true, true, SColor(255, 0, 0, 248)));
		EXPECT_EQ(f.Driver->getCurrentRenderTargetSize(), core::dimension2du(w, h));
		EXPECT_EQ(f.Driver->getViewPort(), core::recti(0, 0, (s32)w, (s32)h));
		// A red triangle over the target's left half.
		f.Driver->setMaterial(SoftwareFixture::material());
		const S3DVertex v[3] = {S3DVertex(-1, 1, 0.5f, 0, 0, -1, 0xFFFF0000, 0, 0),
			S3DVertex(0, 1, 0.5f, 0, 0, -1, 0xFFFF0000, 0, 0), S3DVertex(-1, -1, 0.5f, 0, 0, -1, 0xFFFF0000, 0, 0)};
		const u16 i[3] = {0, 1, 2};
		f.Driver->drawVertexPrimitiveList(v, 3, i, 1, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
		f.Driver->draw2DRectangle(0xFF00FF00, core::recti((s32)w - 2, (s32)h - 2, (s32)w, (s32)h), 0);
		EXPECT_EQ(f.covered(), 0u);

		EXPECT_TRUE(f.Driver->setRenderTarget(0, false, false, 0));
		EXPECT_EQ(f.Driver->getCurrentRenderTargetSize(), core::dimension2du(32, 32));
		const u16* image = (const u16*)rt->getImage()->lock();
		EXPECT_EQ(image[0], rgb5(31, 0, 0));
		EXPECT_EQ(image[w - 1], rgb5(0, 0, 31));
		EXPECT_EQ(image[h * w - 1], rgb5(0, 31, 0));
		const CImage* sampled = rt->getTexture();
		EXPECT_EQ(sampled->getPixel(0, 0).color, 0xFFFF0000u);
		EXPECT_EQ(sampled->getPixel(sampled->getDimension().Width - 1, 0).color, 0xFF0000FFu);

		// Drawn as an image onto the back buffer, and as a texture.
		f.Driver->draw2DImage(rt, core::vector2di(4, 4));
		EXPECT_EQ(f.pixel(4, 4), rgb5(31, 0, 0));
		EXPECT_EQ(f.pixel(4 + w - 1, 4 + h - 1), rgb5(0, 31, 0));
		EXPECT_EQ(f.pixel(4 + w, 4), SoftwareFixture::Background);
		f.Driver->setMaterial(SoftwareFixture::material(rt));
		f.Driver->clearZBuffer();
		f.quad(0, 0, 32, 32);
		EXPECT_EQ(f.pixel(0, 0), rgb5(30, 0, 0));
		EXPECT_EQ(f.pixel(31, 0), rgb5(0, 0, 30));
	}
}

TEST(SoftwareDriver, Draws2DOnTheCurrentTarget)
{
	SoftwareFixture f;
	const u16 bg = SoftwareFixture::Background;
	// Opaque rectangles are written, cut by the clip; translucent ones blend by their alpha.
	const core::recti clip(0, 0, 10, 32);
	f.Driver->draw2DRectangle(0xFFFF0000, core::recti(2, 2, 20, 6), &clip);
	EXPECT_EQ(f.pixel(2, 2), rgb5(31, 0, 0));
	EXPECT_EQ(f.pixel(9, 5), rgb5(31, 0, 0));
	EXPECT_EQ(f.pixel(10, 5), bg);
	EXPECT_EQ(f.pixel(2, 6), bg);
	// Green at alpha 100 over red (255 when widened): red 255 - (255 x 100 >> 8) = 155, green
	// 255 x 100 >> 8 = 99, so 19 and 12 in five bits; the pixel stays opaque.
	f.Driver->draw2DRectangle(SColor(100, 0, 255, 0), core::recti(2, 2, 20, 6), 0);
	EXPECT_EQ(f.pixel(2, 2), rgb5(19, 12, 0));
	// Green at alpha 200 (201 widened) over the background (8, 16, 24): 1, 203, 5, so 0, 25, 0.
	f.Driver->draw2DRectangle(SColor(200, 0, 255, 0), core::recti(-5, -5, 3, 3), 0);
	EXPECT_EQ(f.pixel(0, 0), rgb5(0, 25, 0));
	// Alpha 0 leaves the pixel.
	f.Driver->draw2DRectangle(SColor(0, 0, 0, 255), core::recti(0, 0, 1, 1), 0);
	EXPECT_EQ(f.pixel(0, 0), rgb5(0, 25, 0));
	// A gradient rectangle takes its upper-left colour.
	f.Driver->draw2DRectangleGradient(core::recti(20, 20, 40, 40), 0xFF0000FF, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0);
	EXPECT_EQ(f.pixel(31, 31), rgb5(0, 0, 31));
	EXPECT_EQ(f.pixel(20, 20), rgb5(0, 0, 31));
	EXPECT_EQ(f.pixel(19, 20), bg);

	// Lines are clipped to the frame: a row crossing it from outside fills exactly that row.
	SoftwareFixture g;
	g.Driver->draw2DLine(core::vector2di(-50, 7), core::vector2di(80, 7), 0xFFFFFFFF);
	g.Driver->draw2DLine(core::vector2di(-50, -3), core::vector2di(-1, 40), 0xFFFFFFFF);
	for (u32 x = 0; x < 32; ++x)
		EXPECT_EQ(g.pixel(x, 7), rgb5(31, 31, 31)) << x;
	EXPECT_EQ(g.covered(), 32u);

	// Images: copied, or blended by their alpha bit, and cut at the frame's edges.
	SoftwareFixture h;
	CImage image(A8R8G8B8, core::dimension2du(4, 4));
	image.fill(0xFFFFFFFF);
	image.setPixel(3, 3, 0x00000000);
	ITexture* t = h.Driver->addTextureFromImage("img", &image, 0);
	h.Driver->draw2DImage(t, core::vector2di(-2, -2));
	EXPECT_EQ(h.pixel(0, 0), rgb5(31, 31, 31));
	EXPECT_EQ(h.pixel(1, 1), (u16)0);
	EXPECT_EQ(h.pixel(2, 2), bg);
	h.Driver->draw2DImageColor(t, core::vector2di(30, 30), core::recti(0, 0, 4, 4), 0, 0xFFFFFFFF, true);
	EXPECT_EQ(h.pixel(30, 30), rgb5(31, 31, 31));
	EXPECT_EQ(h.pixel(31, 31), rgb5(31, 31, 31));
	h.Driver->draw2DImageColor(t, core::vector2di(10, 10), core::recti(0, 0, 4, 4), 0, 0xFFFFFFFF, true);
	EXPECT_EQ(h.pixel(13, 13), (u16)(bg & 0x7FFF));
	EXPECT_EQ(h.pixel(12, 12), rgb5(31, 31, 31));
	// A colour other than white multiplies the image.
	h.Driver->draw2DImageColor(t, core::vector2di(20, 10), core::recti(0, 0, 4, 4), 0, SColor(255, 128, 255, 0), true);
	EXPECT_EQ(h.pixel(20, 10), rgb5(15, 30, 0));
}

TEST(SoftwareDriver, ResizeRoundsUpToEvenSizes)
{
	SoftwareFixture f;
	f.Driver->onResize(core::dimension2du(33, 21));
	EXPECT_EQ(f.Driver->getScreenSize(), core::dimension2du(34, 22));
	EXPECT_EQ(f.Driver->getBackBuffer()->getDimension(), core::dimension2du(34, 22));
	EXPECT_EQ(f.Driver->getCurrentRenderTargetSize(), core::dimension2du(34, 22));
	EXPECT_EQ(f.Driver->getViewPort(), core::recti(0, 0, 34, 22));
	// The depth buffer follows: a full-view quad covers the new frame.
	f.Driver->beginScene(true, true, 0, SDriverWindowData(), 0);
	f.Driver->setMaterial(SoftwareFixture::material());
	const S3DVertex v[4] = {S3DVertex(-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0),
		S3DVertex(1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0), S3DVertex(1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0),
		S3DVertex(-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0)};
	const u16 i[6] = {0, 1, 2, 0, 2, 3};
	f.Driver->drawVertexPrimitiveList(v, 4, i, 2, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
	IImage* shot = f.Driver->createScreenShot(Unknown, RenderTargetKind::FrameBuffer);
	EXPECT_EQ(shot->getPixel(0, 0).color, 0xFFFFFFFFu);
	EXPECT_EQ(shot->getPixel(33, 21).color, 0xFFFFFFFFu);
	shot->drop();

	// While a target texture is bound the back buffer is replaced without taking its place.
	ITexture* rt = f.Driver->addRenderTargetTexture(core::dimension2du(8, 8), "rt", A1R5G5B5);
	f.Driver->setRenderTarget(rt, false, false, 0);
	f.Driver->onResize(core::dimension2du(16, 16));
	EXPECT_EQ(f.Driver->getCurrentRenderTargetSize(), core::dimension2du(8, 8));
	f.Driver->setRenderTarget(0, false, false, 0);
	EXPECT_EQ(f.Driver->getCurrentRenderTargetSize(), core::dimension2du(16, 16));
}

} // end namespace
} // end namespace video
} // end namespace qel

namespace qel
{
namespace video
{

// A texture without texels has nothing a colour key or a draw could read: every driver refuses
// it, by size, from an image and as a render target, with a log line.
TEST(SoftwareDriver, EveryDriverRefusesTexturesOfSizeZero)
{
	qel::SQelvantaCreationParameters params;
	params.windowSize.set(8, 8);
	IVideoDriver* drivers[] = {createNullDriver(0, core::dimension2du(8, 8)),
		new CSoftwareDriver(core::dimension2du(8, 8), false, 0, 0), new CTavrineVideoDriver(params, 0, 0)};
	CImage empty(A8R8G8B8, core::dimension2du(0, 0));
	for (IVideoDriver* driver : drivers)
	{
		SCOPED_TRACE(driver->getName());
		LogCatcher log;
		for (const core::dimension2du size : {core::dimension2du(0, 0), core::dimension2du(0, 4), core::dimension2du(4, 0)})
		{
			EXPECT_EQ(nullptr, driver->addTextureBySize(size, "empty", A1R5G5B5));
			EXPECT_EQ(nullptr, driver->addRenderTargetTexture(size, "target", A1R5G5B5));
		}
		EXPECT_EQ(nullptr, driver->addTextureFromImage("image", &empty));
		EXPECT_EQ(0u, driver->getTextureCount());
		EXPECT_GE(log.count("Could not create ITexture, texture needs to have a non-zero size."), 4u);

		// the colour key by position still works on the smallest texture there is
		ITexture* one = driver->addTextureBySize(core::dimension2du(1, 1), "one", A1R5G5B5);
		ASSERT_NE(nullptr, one);
		driver->makeColorKeyTextureByPosition(one, core::vector2di(5, -5));
		driver->drop();
	}
}

} // namespace video
} // namespace qel
