// The Tavrine driver through the driver interface: frames handed to the presenter, screenshots,
// textures and render targets, 2D drawing, ownership checks, resizing and the reported limits.
#include "tavrineTestSupport.h"
#include "video/tavrine/CTavrineVideoDriver.h"
#include "video/tavrine/CTavrineBands.h"
#include "video/IMaterialRenderer.h"
#include "io/IAttributes.h"
#include "qelvanta.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace qel
{
namespace video
{
namespace
{

// Keeps a copy of every presented frame.
class CapturingPresenter : public IImagePresenter
{
public:
	// Stores the pixels by value, since tests look at a frame after the call has returned. The
	// rectangle argument is ignored.
	bool present(IImage* surface, void* window, core::rect<s32>*) override
	{
		// Both ends of the range are counted in u32, so this holds for a surface of 32 bits per
		// pixel. A 32 x 24 frame gives 768 entries.
		Frames.push_back(std::vector<u32>((const u32*)surface->lock(),
			(const u32*)surface->lock() + surface->getImageDataSizeInPixels()));
		tavrineCheckImage(Frames.back().data(), Frames.back().size());
		Window = window;
		return true;
	}
	// One entry per present call, oldest first. Pixel (x, y) of a frame lies at y * width + x, so
	// 3 * 32 + 10 is pixel (10, 3) of a frame 32 wide.
	std::vector<std::vector<u32> > Frames;
	// The handle passed with the latest frame; null until one has been presented.
	void* Window = 0;
};

// A driver with a 32 x 24 back buffer that presents to a CapturingPresenter. Tests draw through
// Driver, then read the back buffer with shot() or the presented copies in Presenter.Frames.
struct DriverFixture
{
	// A depthBits of 0 makes a driver without a depth buffer, which getDepthBuffer() then reports
	// as null.
	explicit DriverFixture(u8 depthBits = 16, bool stencil = true)
	{
		SQelvantaCreationParameters params;
		params.windowSize.set(32, 24);
		params.depthBits = depthBits;
		params.stencilBuffer = stencil;
		Driver = new CTavrineVideoDriver(params, 0, &Presenter);
		// This replaces whatever count the driver started with, so a test of the default count has
		// to set tavrineDefaultThreads() again after building the fixture.
		Driver->setThreadCount(tavrineTestThreads());
	}
	~DriverFixture()
	{
		// Members are destroyed after this body has run, so the presenter whose address the driver
		// was given still exists while the driver is dropped.
		Driver->drop();
	}
	// Takes a new screenshot for every call and reads one pixel of it. It works in the middle of a
	// scene as well as after endScene. The format Unknown yields an opaque picture, so the alpha
	// read here is FF whatever the back buffer holds; to test alpha, ask for A8R8G8B8 instead.
	u32 shot(u32 x, u32 y)
	{
		IImage* image = Driver->createScreenShot(Unknown, RenderTargetKind::FrameBuffer);
		tavrineCheckImage((const u32*)image->lock(), image->getImageDataSizeInPixels());
		// Read before the drop, which gives up the only reference held here.
		const u32 c = image->getPixel(x, y).color;
		image->drop();
		return c;
	}
	// The size and mip levels of the result depend on the creation flags set at the time of the
	// call. Callers do not drop the texture. The name is "t" each time, yet calls with different
	// flags yield different textures.
	ITexture* texture(u32 w, u32 h, SColor c)
	{
		CImage image(A8R8G8B8, core::dimension2du(w, h));
		image.fill(c);
		return Driver->addTextureFromImage("t", &image, 0);
	}

	CapturingPresenter Presenter;
	CTavrineVideoDriver* Driver;
};

TEST(TavrineDriver, ReportsItsKindAndLimits)
{
	DriverFixture f;
	CTavrineVideoDriver& d = *f.Driver;
	EXPECT_EQ(d.getDriverType(), DRIVER_TAVRINE);
	EXPECT_STREQ(d.getName(), L"Tavrine's Video 0.47 beautiful");
	EXPECT_EQ(d.getColorFormat(), A8R8G8B8);
	EXPECT_EQ(d.getMaximalDynamicLightAmount(), 8u);
	EXPECT_EQ(d.getMaxTextureSize(), core::dimension2du(0, 0));
	EXPECT_TRUE(d.queryFeature(DriverFeature::MipMap));
	EXPECT_TRUE(d.queryFeature(DriverFeature::StencilBuffer));
	EXPECT_FALSE(d.queryFeature(DriverFeature::TextureNonPowerOf2));
	d.disableFeature(DriverFeature::MipMap, true);
	EXPECT_FALSE(d.queryFeature(DriverFeature::MipMap));
	EXPECT_EQ(d.getDriverAttributes().getAttributeAsInt("MaxTextures"), 2);
	EXPECT_EQ(d.getDriverAttributes().getAttributeAsInt("Version"), 47);
	EXPECT_EQ(d.getDriverAttributes().getAttributeAsFloat("MaxTextureLODBias"), 16.f);
	// An ASSERT, because the lookups below go up to index 23 and must not run on a shorter list.
	ASSERT_EQ(d.getMaterialRendererCount(), BuiltInMaterialTypeCount);
	EXPECT_FALSE(d.getMaterialRenderer(0)->isTransparent());
	EXPECT_TRUE(d.getMaterialRenderer(12)->isTransparent());
	EXPECT_TRUE(d.getMaterialRenderer(14)->isTransparent());
	EXPECT_EQ(d.getMaterialRenderer(10)->getRenderCapability(), 1);
	EXPECT_EQ(d.getMaterialRenderer(18)->getRenderCapability(), 1);
	EXPECT_EQ(d.getMaterialRenderer(23)->getRenderCapability(), 0);
}

TEST(TavrineDriver, FramesGoToThePresenter)
{
	DriverFixture f;
	SDriverWindowData window;
	// Only the address of this variable matters: it stands for a window handle that the driver has
	// to pass on unchanged.
	int marker = 0;
	window.Window = &marker;
	f.Driver->beginScene(true, true, SColor(255, 10, 20, 30), window, 0);
	EXPECT_TRUE(f.Driver->endScene());
	ASSERT_EQ(f.Presenter.Frames.size(), 1u);
	// The clear colour packs as alpha, red, green, blue: 10, 20 and 30 are 0A, 14 and 1E. Entry 5
	// is pixel (5, 0); nothing was drawn over the clear, so any other pixel would serve.
	EXPECT_EQ(f.Presenter.Frames[0][5], 0xFF0A141Eu);
	EXPECT_EQ(f.Presenter.Window, &marker);
	// Only the screenshot kind differs from the call in shot(): for a render texture the driver
	// returns null, not an empty image.
	EXPECT_EQ(f.Driver->createScreenShot(Unknown, RenderTargetKind::RenderTexture), nullptr);
}

TEST(TavrineDriver, DrawsTexturedTrianglesAndCountsThem)
{
	// The same quad has to appear with a 16-bit depth buffer and with none at all.
	for (u8 depth : {16, 0})
	{
		DriverFixture f(depth, false);
		EXPECT_EQ(f.Driver->getDepthBuffer() != nullptr, depth != 0);
		ITexture* t = f.texture(4, 4, 0xFFC86432);
		SMaterial m = TavrineFrame::flatMaterial(t);
		f.Driver->beginScene(true, true, 0xFF000000, SDriverWindowData(), 0);
		// With identity matrices the vertex positions are already clip coordinates, so a quad from
		// -1 to 1 fills the frame. The projection goes before the view because the pipeline builds
		// their product when the view is set.
		f.Driver->setTransform(TransformState::Projection, core::IdentityMatrix);
		f.Driver->setTransform(TransformState::View, core::IdentityMatrix);
		f.Driver->setTransform(TransformState::World, core::IdentityMatrix);
		f.Driver->setMaterial(m);
		const S3DVertex v[4] = {S3DVertex(-1, 1, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0), S3DVertex(1, 1, 0, 0, 0, -1, 0xFFFFFFFF, 1, 0),
			S3DVertex(1, -1, 0, 0, 0, -1, 0xFFFFFFFF, 1, 1), S3DVertex(-1, -1, 0, 0, 0, -1, 0xFFFFFFFF, 0, 1)};
		// Two triangles sharing the diagonal from corner 0 to corner 2. The last argument of the
		// draw call counts triangles, not indices, hence 2 for these six.
		const u16 i[6] = {0, 1, 2, 0, 2, 3};
		f.Driver->drawIndexedTriangleList(v, 4, i, 2);
		f.Driver->endScene();
		EXPECT_EQ(f.shot(16, 12), 0xFFC86432u);
		EXPECT_EQ(f.shot(0, 0), 0xFFC86432u);
		EXPECT_EQ(f.Driver->getPrimitiveCountDrawn(0), 2u);
	}
}

TEST(TavrineDriver, Blits2DImagesAndRectangles)
{
	DriverFixture f;
	ITexture* t = f.texture(4, 4, 0xFF00FF00);
	f.Driver->beginScene(true, true, 0xFF000000, SDriverWindowData(), 0);
	// The 4 x 4 image covers 2 to 5 on both axes, as the far edge is exclusive: (5, 5) is its last
	// pixel and (6, 6) is still background.
	f.Driver->draw2DImage(t, core::vector2di(2, 2));
	EXPECT_EQ(f.shot(5, 5), 0xFF00FF00u);
	EXPECT_EQ(f.shot(6, 6), 0xFF000000u);
	// Stretched to 8 x 8, cut by the clip.
	const core::recti clip(10, 10, 14, 30);
	f.Driver->draw2DImageColors(t, core::recti(10, 10, 18, 18), core::recti(0, 0, 4, 4), &clip, 0, false);
	// The image spans 10 to 17 on both axes and the clip keeps x from 10 to 13. So (13, 17) is the
	// last pixel left, while (14, 12) lies in the image but outside the clip.
	EXPECT_EQ(f.shot(13, 17), 0xFF00FF00u);
	EXPECT_EQ(f.shot(14, 12), 0xFF000000u);
	const core::recti cut(0, 20, 32, 22);
	// The rectangle covers rows 18 to 23, and the clip leaves rows 20 and 21. Rows 19 and 22 are
	// checked as the nearest ones outside.
	f.Driver->draw2DRectangle(0xFFFF0000, core::recti(0, 18, 4, 24), &cut);
	EXPECT_EQ(f.shot(1, 21), 0xFFFF0000u);
	EXPECT_EQ(f.shot(1, 19), 0xFF000000u);
	EXPECT_EQ(f.shot(1, 22), 0xFF000000u);
	f.Driver->draw2DLine(core::vector2di(0, 0), core::vector2di(31, 0), 0xFF0000FF);
	EXPECT_EQ(f.shot(20, 0), 0xFF0000FFu);
	f.Driver->drawPixel(31, 23, 0xFFFFFFFF);
	EXPECT_EQ(f.shot(31, 23), 0xFFFFFFFFu);
}

TEST(TavrineDriver, ScreenshotsAreOpaqueUnlessAlphaIsAskedFor)
{
	// A texture of alpha 128 drawn with its alpha channel leaves 128 in the back buffer: the
	// default screenshot (what the window showed) is opaque, one asked for as A8R8G8B8 keeps it.
	DriverFixture f;
	ITexture* t = f.texture(4, 4, 0x80FF0000);
	f.Driver->beginScene(true, true, 0xFF000000, SDriverWindowData(), 0);
	f.Driver->draw2DImageColor(t, core::vector2di(0, 0), core::recti(0, 0, 4, 4), 0, SColor(0xFFFFFFFF), true);
	f.Driver->endScene();
	IImage* plain = f.Driver->createScreenShot(Unknown, RenderTargetKind::FrameBuffer);
	IImage* withAlpha = f.Driver->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
	for (IImage* shot : {plain, withAlpha})
	{
		for (u32 i = 0; i < shot->getImageDataSizeInPixels(); ++i)
		{
			// With a width of 32, i % 32 is x and i / 32 is y. The plain shot must be opaque
			// everywhere; the other one is exempt in the 4 x 4 block where the texture was drawn.
			if (shot == plain || i % 32 >= 4 || i / 32 >= 4)
			{
				ASSERT_EQ(0xFFu, ((const u32*)shot->lock())[i] >> 24) << i;
			}
		}
	}
	EXPECT_EQ(plain->getPixel(1, 1).getAlpha(), 255u);
	EXPECT_LT(withAlpha->getPixel(1, 1).getAlpha(), 255u);
	plain->drop();
	withAlpha->drop();
}

TEST(TavrineDriver, RefusesTexturesOfOtherDrivers)
{
	DriverFixture f;
	CNullDriver::SDummyTexture* dummy = new CNullDriver::SDummyTexture("dummy");
	// Created before the refused calls so that it sees their messages, which are then counted by
	// their exact text.
	LogCatcher log;
	f.Driver->draw2DImage(dummy, core::vector2di(0, 0));
	EXPECT_EQ(log.count("Fatal Error: Tried to copy from a surface not owned by this driver."), 1u);
	EXPECT_FALSE(f.Driver->setRenderTarget(dummy, true, true, 0));
	EXPECT_EQ(log.count("Fatal Error: Tried to set a texture not owned by this driver."), 1u);
	dummy->drop();
}

TEST(TavrineDriver, RendersIntoATargetTextureAndDrawsIt)
{
	DriverFixture f;
	ITexture* target = f.Driver->addRenderTargetTexture(core::dimension2du(16, 16), "rt", Unknown);
	ASSERT_NE(target, nullptr);
	EXPECT_TRUE(target->isRenderTarget());
	f.Driver->beginScene(true, true, 0xFF000000, SDriverWindowData(), 0);
	// The target is cleared to blue and its left half is then filled with red, so the later blit
	// shows which half each pixel came from.
	ASSERT_TRUE(f.Driver->setRenderTarget(target, true, true, SColor(255, 0, 0, 255)));
	// Switching targets also resets the viewport to the full size of the new target.
	EXPECT_EQ(f.Driver->getCurrentRenderTargetSize(), core::dimension2du(16, 16));
	EXPECT_EQ(f.Driver->getViewPort(), core::recti(0, 0, 16, 16));
	f.Driver->draw2DRectangle(0xFFFF0000, core::recti(0, 0, 8, 16), 0);
	// A null target selects the back buffer again. Both clear flags are off, so the black from
	// beginScene remains and shows at (20, 3), beyond the 16 pixels of the blit.
	ASSERT_TRUE(f.Driver->setRenderTarget(0, false, false, 0));
	EXPECT_EQ(f.Driver->getCurrentRenderTargetSize(), core::dimension2du(32, 24));
	f.Driver->draw2DImage(target, core::vector2di(0, 0));
	EXPECT_EQ(f.shot(3, 3), 0xFFFF0000u);
	EXPECT_EQ(f.shot(12, 3), 0xFF0000FFu);
	EXPECT_EQ(f.shot(20, 3), 0xFF000000u);
}

TEST(TavrineDriver, ResizeRoundsUpToEvenSizes)
{
	DriverFixture f;
	f.Driver->onResize(core::dimension2du(801, 601));
	EXPECT_EQ(f.Driver->getScreenSize(), core::dimension2du(802, 602));
	EXPECT_EQ(f.Driver->getViewPort(), core::recti(0, 0, 802, 602));
	IImage* shot = f.Driver->createScreenShot(Unknown, RenderTargetKind::FrameBuffer);
	EXPECT_EQ(shot->getDimension(), core::dimension2du(802, 602));
	shot->drop();
	// The frame is presented after the resize, so its size shows that the back buffer itself has
	// changed: 802 * 602 pixels.
	f.Driver->beginScene(true, true, 0xFF123456, SDriverWindowData(), 0);
	f.Driver->endScene();
	EXPECT_EQ(f.Presenter.Frames.back().size(), 802u * 602u);
}

TEST(TavrineDriver, TexturesFollowTheCreationFlags)
{
	DriverFixture f;
	// Under the default flags each side goes down to a power of two: 100 becomes 64 and 60 becomes
	// 32.
	ITexture* odd = f.texture(100, 60, 0xFF112233);
	EXPECT_EQ(odd->getSize(), core::dimension2du(64, 32));
	EXPECT_TRUE(odd->hasMipMaps());
	f.Driver->setTextureCreationFlag(TextureCreationFlag::AllowNonPowerOf2, true);
	f.Driver->setTextureCreationFlag(TextureCreationFlag::CreateMipMaps, false);
	ITexture* kept = f.texture(100, 60, 0xFF112233);
	EXPECT_EQ(kept->getSize(), core::dimension2du(100, 60));
	EXPECT_FALSE(kept->hasMipMaps());
}

// Threads of this process, from the kernel's count.
u32 processThreads()
{
#ifdef _WIN32
	return 0; // no /proc of this process (under Wine it would be Wine's own process)
#endif
	// A result of 0 means that the count is unknown, because the file could not be opened or had
	// no such line. Callers must then skip their thread checks.
	std::FILE* file = std::fopen("/proc/self/status", "r");
	if (!file)
		return 0;
	char line[256];
	u32 n = 0;
	while (std::fgets(line, sizeof(line), file))
		if (std::sscanf(line, "Threads: %u", &n) == 1)
			break;
	std::fclose(file);
	return n;
}

TEST(TavrineDriver, ThreadCountFromTheEnvironmentAndTheAttribute)
{
	// A thread made and joined first, so that helpers a runtime starts with the first thread
	// (ThreadSanitizer has one) are already counted.
	std::thread([] {}).join();
	const u32 before = processThreads();
	struct Case
	{
		const char* env;
		u32 expected;
	} cases[] = {{"3", 3}, {"1", 1}, {"0", std::thread::hardware_concurrency()}, {"many", std::thread::hardware_concurrency()}};
	for (const Case& c : cases)
	{
		setenv("QEL_TAVRINE_THREADS", c.env, 1);
		{
			// The inner block ends the driver's life before the threads are counted again below.
			DriverFixture f;
			f.Driver->setThreadCount(tavrineDefaultThreads());
			EXPECT_EQ(f.Driver->getThreadCount(), c.expected) << c.env;
			EXPECT_EQ(f.Driver->getDriverAttributes().getAttributeAsInt("TavrineThreads"), (s32)c.expected) << c.env;
			// One pool per driver, the calling thread one of its threads; a single thread needs none.
			if (before)
			{
				// A value of "3" adds two workers and "1" adds none. The guard also covers
				// hardware_concurrency() returning 0, where the unsigned subtraction would wrap.
				EXPECT_EQ(processThreads(), before + (c.expected > 1 ? c.expected - 1 : 0)) << c.env;
			}
		}
		if (before)
		{
			EXPECT_EQ(processThreads(), before) << "workers left after the driver went: " << c.env;
		}
	}
	// The variable belongs to the whole process, so it is cleared before other drivers can read
	// it.
	unsetenv("QEL_TAVRINE_THREADS");

	// A new value in the attribute takes effect at the next frame.
	DriverFixture f;
	// getDriverAttributes() returns a const reference, hence the cast to write through it.
	const_cast<io::IAttributes&>(f.Driver->getDriverAttributes()).setAttribute("TavrineThreads", 2);
	f.Driver->beginScene(true, true, 0xFF000000, SDriverWindowData(), 0);
	EXPECT_EQ(f.Driver->getThreadCount(), 2u);
	f.Driver->endScene();
}

// Draws deferred to the workers keep their place among the effects that do not go through
// them: 2D fills and blits, texture locks, render-target switches and screenshots. Each step
// draws over the previous one, so any reordering shows in the pixels.
TEST(TavrineDriver, DeferredDrawsKeepTheirOrderAmongOtherEffects)
{
	DriverFixture f;
	ITexture* red = f.texture(4, 4, 0xFFFF0000);
	ITexture* target = f.Driver->addRenderTargetTexture(core::dimension2du(16, 16), "rt", A8R8G8B8);
	const S3DVertex v[4] = {S3DVertex(-1, 1, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0), S3DVertex(1, 1, 0, 0, 0, -1, 0xFFFFFFFF, 1, 0),
		S3DVertex(1, -1, 0, 0, 0, -1, 0xFFFFFFFF, 1, 1), S3DVertex(-1, -1, 0, 0, 0, -1, 0xFFFFFFFF, 0, 1)};
	const u16 i[6] = {0, 1, 2, 0, 2, 3};
	f.Driver->beginScene(true, true, 0xFF000000, SDriverWindowData(), 0);
	f.Driver->setTransform(TransformState::Projection, core::IdentityMatrix);
	f.Driver->setTransform(TransformState::View, core::IdentityMatrix);
	f.Driver->setTransform(TransformState::World, core::IdentityMatrix);
	f.Driver->setMaterial(TavrineFrame::flatMaterial(red));
	// Into the render target, then a fill over part of the frame, then the frame quad.
	f.Driver->setRenderTarget(target, true, true, 0xFF000000);
	f.Driver->drawIndexedTriangleList(v, 4, i, 2);
	f.Driver->setRenderTarget(0, false, false, 0);
	f.Driver->drawIndexedTriangleList(v, 4, i, 2);
	f.Driver->draw2DRectangle(0xFF00FF00, core::recti(0, 0, 8, 8), 0);
	// The green fill came after the quad and must lie on top of it; (20, 20) is outside the fill
	// and shows the quad.
	EXPECT_EQ(f.shot(2, 2), 0xFF00FF00u);
	EXPECT_EQ(f.shot(20, 20), 0xFFFF0000u);
	// The texture's texels change after a draw that sampled them: the draw saw the old ones.
	f.Driver->setMaterial(TavrineFrame::flatMaterial(red));
	f.Driver->drawIndexedTriangleList(v, 4, i, 2);
	// The lock has to wait for the pending draw, or the workers would sample the blue texels
	// written next.
	u32* texels = (u32*)red->lock();
	for (u32 k = 0; k < 16; ++k)
		texels[k] = 0xFF0000FF;
	red->unlock();
	// Red is the only right answer: green would mean that the second quad is missing, blue that it
	// was drawn with the new texels.
	EXPECT_EQ(f.shot(2, 2), 0xFFFF0000u);
	// The render target read back holds its draw; then drawn into the frame.
	const u32* rt = (const u32*)target->lock();
	// Texel (5, 5) of the 16 x 16 target. It is red because its quad was drawn before the texture
	// turned blue.
	EXPECT_EQ(rt[5 * 16 + 5], 0xFFFF0000u);
	target->unlock();
	f.Driver->setMaterial(TavrineFrame::flatMaterial(target));
	f.Driver->drawIndexedTriangleList(v, 4, i, 2);
	f.Driver->draw2DLine(core::vector2di(0, 3), core::vector2di(31, 3), 0xFFFFFFFF);
	f.Driver->drawPixel(4, 4, 0xFF123456);
	EXPECT_TRUE(f.Driver->endScene());
	ASSERT_EQ(f.Presenter.Frames.size(), 1u);
	// The line and the single pixel were drawn after the last quad, so both must survive on top of
	// it in the presented frame, while (16, 12) shows the quad.
	EXPECT_EQ(f.Presenter.Frames[0][3 * 32 + 10], 0xFFFFFFFFu);
	EXPECT_EQ(f.Presenter.Frames[0][4 * 32 + 4], 0xFF123456u);
	EXPECT_EQ(f.Presenter.Frames[0][12 * 32 + 16], 0xFFFF0000u);
}

} // end namespace
} // end namespace video
} // end namespace qel

namespace qel
{
namespace
{

TEST(TavrineDriver, ConsoleDeviceRendersHeadless)
{
	SQelvantaCreationParameters p;
	p.deviceType = DEVICE_CONSOLE;
	p.driverType = video::DRIVER_TAVRINE;
	p.windowSize.set(40, 30);
	QelvantaDevice* device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	video::IVideoDriver* driver = device->getVideoDriver();
	ASSERT_NE(driver, nullptr);
	EXPECT_EQ(driver->getDriverType(), video::DRIVER_TAVRINE);
	driver->beginScene(true, true, video::SColor(255, 1, 2, 3), video::SDriverWindowData(), 0);
	driver->endScene();
	video::IImage* shot = driver->createScreenShot(video::Unknown, video::RenderTargetKind::FrameBuffer);
	// The last pixel of the 40 x 30 frame, which shows that the clear reaches the far corner.
	EXPECT_EQ(shot->getPixel(39, 29).color, 0xFF010203u);
	shot->drop();
	// Dropping the device is enough: the driver came from getVideoDriver() and is not dropped
	// separately.
	device->drop();
}

} // end namespace
} // end namespace qel
