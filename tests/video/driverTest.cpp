// Driver core: texture registry and lookup, image loader order, creation flags, frame counting,
// lights, material renderers, shader requests and the driver's log texts.
#include "driverTestSupport.h"

#include "io/IReadFile.h"
#include "os/qelClock.h"
#include "qelvanta.h"

using namespace qel;
using namespace qel::video;
using qel::test::CapturingLogger;

namespace
{

// ---- texture registry ----

TEST_F(DriverFixture, LookupFoldsCaseAndSlashes)
{
	// The pointer is borrowed: the test takes no reference of its own and must not drop it.
	ITexture* wall = Driver->addTextureBySize(core::dimension2du(4, 4), "Media/Wall.BMP", A8R8G8B8);
	ASSERT_NE(wall, nullptr);
	EXPECT_EQ(wall->getReferenceCount(), 1) << "the registry holds the only reference";
	EXPECT_EQ(Driver->findTexture("media\\WALL.bmp"), wall);
	// The name is one letter short, so a lookup that accepted a mere prefix would fail here.
	EXPECT_EQ(Driver->findTexture("media/wall.bm"), nullptr);
	EXPECT_EQ(wall->getName().getPath(), "Media/Wall.BMP") << "the name keeps its given form";
}

TEST_F(DriverFixture, RegistryStaysSortedThroughRenames)
{
	// Added out of order on purpose, so that the indices below show sorting and not the order of
	// insertion.
	ITexture* b = Driver->addTextureBySize(core::dimension2du(1, 1), "b", A8R8G8B8);
	ITexture* a = Driver->addTextureBySize(core::dimension2du(1, 1), "A", A8R8G8B8);
	ITexture* c = Driver->addTextureBySize(core::dimension2du(1, 1), "c", A8R8G8B8);
	ASSERT_EQ(Driver->getTextureCount(), 3u);
	EXPECT_EQ(Driver->getTextureByIndex(0), a);
	EXPECT_EQ(Driver->getTextureByIndex(1), b);
	EXPECT_EQ(Driver->getTextureByIndex(3), nullptr);

	// The new name moves the texture from the front to the back: b, c, z. Changing the name
	// without moving the entry would leave it at index 0, in the wrong place for a sorted list.
	Driver->renameTexture(a, "z");
	EXPECT_EQ(Driver->getTextureByIndex(2), a);
	EXPECT_EQ(Driver->findTexture("Z"), a);
	EXPECT_EQ(Driver->findTexture("a"), nullptr);

	// The registry held the one reference, so b is gone after this and must not be touched again.
	// What remains is c and the texture now called z.
	Driver->removeTexture(b);
	EXPECT_EQ(Driver->getTextureCount(), 2u);
	EXPECT_EQ(Driver->getTextureByIndex(0), c);
	Driver->removeAllTextures();
	EXPECT_EQ(Driver->getTextureCount(), 0u);
}

TEST_F(DriverFixture, PathLookupFindsAbsoluteNameWithoutOpeningAFile)
{
	CapturingLogger log;
	// The texture is registered under the absolute form while the lookup gets the relative one.
	// Finding it shows that the path is made absolute before the search, and the empty log shows
	// that no failed open came first.
	const io::path absolute = FileSystem->makeAbsolutePath("no/such/file.bmp");
	ITexture* t = Driver->addTextureBySize(core::dimension2du(2, 2), absolute, A8R8G8B8);
	EXPECT_EQ(Driver->getTextureFromPath("no/such/file.bmp"), t);
	EXPECT_TRUE(log.lines.empty());

	EXPECT_EQ(Driver->getTextureFromPath("no/such/other.bmp"), nullptr);
	// The message quotes the path as the caller gave it, not its absolute form.
	EXPECT_TRUE(log.contains("Could not open file of texture: no/such/other.bmp"));
}

TEST_F(DriverFixture, TextureCreationRefusesBadArguments)
{
	CapturingLogger log;
	EXPECT_EQ(Driver->addTextureBySize(core::dimension2du(2, 2), "rt", R32F), nullptr);
	EXPECT_TRUE(log.contains("Could not create ITexture, format only supported for render target textures."));
	EXPECT_EQ(Driver->addTextureBySize(core::dimension2du(2, 2), "", A8R8G8B8), nullptr);

	// One image serves the three calls below. The test keeps its own reference throughout and
	// drops it when the texture has been made.
	IImage* image = Driver->createImage(A8R8G8B8, core::dimension2du(2, 2));
	EXPECT_EQ(Driver->addTextureFromImage("", image), nullptr);
	EXPECT_EQ(Driver->addTextureFromImage("x", nullptr), nullptr);
	ITexture* t = Driver->addTextureFromImage("x", image);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(t->getDriverType(), DRIVER_NULL);
	image->drop();

	EXPECT_EQ(Driver->createImage(G16R16F, core::dimension2du(2, 2)), nullptr);
	EXPECT_TRUE(log.contains("Could not create IImage, format only supported for render target textures."));

	EXPECT_EQ(Recorder->createRenderTargetTexture(core::dimension2du(8, 8)), nullptr);
	EXPECT_TRUE(log.contains("createRenderTargetTexture is deprecated, use addRenderTargetTexture instead"));
}

// ---- image loaders ----

//! A loader that claims an extension and/or a content prefix, and records being asked.
class CFakeLoader : public IImageLoader
{
public:
	// A null extension or magic switches that way of matching off. The strings are kept as bare
	// pointers and the trace as a reference, so all of them must outlive the loader; the tests
	// pass literals and the fixture's own vector.
	CFakeLoader(const char* extension, const char* magic, bool succeeds, std::vector<std::string>& trace,
		const char* label)
		: Extension(extension), Magic(magic), Succeeds(succeeds), Trace(trace), Label(label)
	{
	}

	bool matchesExtension(const io::path& filename) const override
	{
		const std::string name(filename.c_str());
		// Compares the end of the name, with case. The size test comes first because the
		// subtraction would wrap around for a name shorter than the extension.
		return Extension && name.size() > strlen(Extension)
			&& name.compare(name.size() - strlen(Extension), std::string::npos, Extension) == 0;
	}
	bool matchesContent(io::IReadFile* file) const override
	{
		if (!Magic)
			return false;
		// The buffer has room for a magic of up to eight bytes, and the zeros make a short read
		// compare as different. Reading moves the file position, so whoever calls this has to
		// rewind before the next loader looks.
		char head[8] = {};
		file->read(head, (u32)strlen(Magic));
		return strncmp(head, Magic, strlen(Magic)) == 0;
	}
	IImage* loadImage(io::IReadFile* file) const override
	{
		// The label with the position, such as "first@0", shows both who was asked and whether the
		// file had been rewound. A const method may append here because the member is a reference
		// to a vector owned elsewhere.
		Trace.push_back(std::string(Label) + "@" + std::to_string(file->getPos()));
		// The 1 x 1 size marks an image as coming from a fake loader; tests tell it from a really
		// decoded file by the width.
		return Succeeds ? new CImage(A8R8G8B8, core::dimension2du(1, 1)) : nullptr;
	}

private:
	const char* Extension;
	const char* Magic;
	bool Succeeds;
	std::vector<std::string>& Trace;
	const char* Label;
};

class LoaderFixture : public DriverFixture
{
protected:
	void add(const char* extension, const char* magic, bool succeeds, const char* label)
	{
		IImageLoader* loader = new CFakeLoader(extension, magic, succeeds, Trace, label);
		Driver->addExternalImageLoader(loader);
		// Releases the creation reference; the driver goes on using the loader, so it must hold
		// one of its own.
		loader->drop();
	}

	IImage* load(const char* name, const char* content)
	{
		io::IReadFile* file = FileSystem->openMemoryReadFile(content, (long)strlen(content), name);
		// Moves off the start on purpose: a trace entry with "@0" then proves that the driver
		// rewinds the file before loading.
		file->seek(2);
		IImage* image = Driver->createImageFromFile(file);
		file->drop();
		return image;
	}

	std::vector<std::string> Trace;
};

TEST_F(LoaderFixture, LaterLoadersAreAskedFirstAndFailuresFallThrough)
{
	const u32 builtIn = Driver->getImageLoaderCount();
	add(".bmp", nullptr, true, "first");
	add(".bmp", nullptr, false, "second");
	EXPECT_EQ(Driver->getImageLoaderCount(), builtIn + 2);
	// A null loader is ignored and must not take up a slot, since the search would later call
	// through it.
	Driver->addExternalImageLoader(nullptr);
	EXPECT_EQ(Driver->getImageLoaderCount(), builtIn + 2);

	IImage* image = load("pic.bmp", "BM....");
	ASSERT_NE(image, nullptr);
	image->drop();
	// the newest loader is asked first; its failure lets the next one try, from position 0
	EXPECT_EQ(Trace, (std::vector<std::string>{"second@0", "first@0"}));
}

TEST_F(LoaderFixture, HostLoadersComeBeforeTheBuiltInOnes)
{
	// Fixed totals of the built-in loaders and writers. Adding or removing one changes these
	// numbers and the indices checked below.
	ASSERT_EQ(Driver->getImageLoaderCount(), 11u);
	ASSERT_EQ(Driver->getImageWriterCount(), 7u);
	// Loaders are asked from the highest index down, so the last position means BMP is the first
	// built-in one to be tried.
	EXPECT_TRUE(Driver->getImageLoader(10)->matchesExtension("a.bmp")) << "BMP is the last built-in loader";
	EXPECT_TRUE(Driver->getImageLoader(1)->matchesExtension("a.wal"));
	EXPECT_TRUE(Driver->getImageWriter(6)->matchesExtension("a.bmp"));
	EXPECT_EQ(Driver->getImageLoader(11), nullptr);
	EXPECT_EQ(Driver->getImageWriter(7), nullptr);

	const io::path bmp = QEL_TEST_DATA "/images/bmp24.bmp";
	IImage* builtIn = Driver->createImageFromPath(bmp);
	ASSERT_NE(builtIn, nullptr);
	// A width above 1 means the real decoder ran, as the fake one makes 1 x 1 images.
	EXPECT_GT(builtIn->getDimension().Width, 1u);
	builtIn->drop();

	// Takes index 11, above the built-in loaders, and so gets the same file before the BMP loader
	// does.
	add(".bmp", nullptr, true, "host");
	IImage* hosted = Driver->createImageFromPath(bmp);
	ASSERT_NE(hosted, nullptr);
	EXPECT_EQ(hosted->getDimension(), core::dimension2du(1, 1));
	EXPECT_EQ(Trace, (std::vector<std::string>{"host@0"}));
	hosted->drop();

	// a BMP under a name no loader knows is still recognised by its content
	io::IReadFile* file = FileSystem->openReadFile(bmp);
	ASSERT_NE(file, nullptr);
	const long size = file->getSize();
	std::vector<char> bytes((size_t)size);
	file->read(bytes.data(), (u32)size);
	file->drop();
	// The host loader cannot claim this one: its extension does not match "picture.dat" and it has
	// no magic. The wider image therefore comes from the built-in loader, found through the
	// content. The byte vector stays alive until the file is dropped.
	io::IReadFile* renamed = FileSystem->openMemoryReadFile(bytes.data(), size, "picture.dat");
	IImage* sniffed = Driver->createImageFromFile(renamed);
	ASSERT_NE(sniffed, nullptr);
	EXPECT_GT(sniffed->getDimension().Width, 1u);
	sniffed->drop();
	renamed->drop();

	CapturingLogger log;
	EXPECT_EQ(Driver->createImageFromPath("no/such.bmp"), nullptr);
	EXPECT_TRUE(log.contains("Could not open file of image: no/such.bmp"));
}

TEST_F(LoaderFixture, ContentIsTriedWhenNoExtensionMatches)
{
	add(".png", nullptr, true, "png");
	add(nullptr, "QELIMG", true, "sniffer");
	// Being newer, this loader inspects the content before "sniffer" and reads five bytes in doing
	// so. The sniffer can still recognise "QELIMG" only if the file is rewound between the two
	// checks.
	add(nullptr, "OTHER", true, "other");

	IImage* image = load("pic.unknown", "QELIMG data");
	ASSERT_NE(image, nullptr);
	image->drop();
	EXPECT_EQ(Trace, (std::vector<std::string>{"sniffer@0"}));

	Trace.clear();
	// When neither name nor content matches, no loader may be tried blindly, hence the empty
	// trace.
	EXPECT_EQ(load("pic.unknown", "nothing"), nullptr);
	EXPECT_TRUE(Trace.empty());
	EXPECT_EQ(Driver->createImageFromFile(nullptr), nullptr);
}

TEST_F(LoaderFixture, TexturesLoadThroughTheLoadersOnce)
{
	CapturingLogger log;
	add(".qimg", nullptr, true, "q");
	const char content[] = "pixels";
	io::IReadFile* file = FileSystem->openMemoryReadFile(content, 6, "Tex/One.qimg");
	ITexture* t = Driver->getTextureFromFile(file);
	ASSERT_NE(t, nullptr);
	// The second request is answered from the registry by the file's name. The trace still has one
	// entry, so the image was not decoded again.
	EXPECT_EQ(Driver->getTextureFromFile(file), t);
	EXPECT_EQ(Trace.size(), 1u);
	EXPECT_TRUE(log.contains("Loaded texture: Tex/One.qimg"));
	file->drop();

	io::IReadFile* bad = FileSystem->openMemoryReadFile(content, 6, "bad.xyz");
	EXPECT_EQ(Driver->getTextureFromFile(bad), nullptr);
	// The file exists, so the message is about loading, unlike the "Could not open" text for a
	// missing path.
	EXPECT_TRUE(log.contains("Could not load texture: bad.xyz"));
	bad->drop();
}

// ---- texture creation flags ----

TEST_F(DriverFixture, CreationFlagsKeepTheExclusiveGroup)
{
	EXPECT_TRUE(Driver->getTextureCreationFlag(TextureCreationFlag::Always32Bit));
	EXPECT_TRUE(Driver->getTextureCreationFlag(TextureCreationFlag::CreateMipMaps));

	// The two calls name members of the same group, so the later one wins and clears the first
	// along with the default Always32Bit.
	Driver->setTextureCreationFlag(TextureCreationFlag::OptimizedForSpeed, true);
	Driver->setTextureCreationFlag(TextureCreationFlag::Always16Bit, true);
	EXPECT_TRUE(Driver->getTextureCreationFlag(TextureCreationFlag::Always16Bit));
	EXPECT_FALSE(Driver->getTextureCreationFlag(TextureCreationFlag::Always32Bit));
	EXPECT_FALSE(Driver->getTextureCreationFlag(TextureCreationFlag::OptimizedForSpeed));
	EXPECT_TRUE(Driver->getTextureCreationFlag(TextureCreationFlag::CreateMipMaps));

	// NoAlphaChannel and CreateMipMaps lie outside the group: changing them leaves Always16Bit
	// set.
	Driver->setTextureCreationFlag(TextureCreationFlag::NoAlphaChannel, true);
	Driver->setTextureCreationFlag(TextureCreationFlag::CreateMipMaps, false);
	EXPECT_FALSE(Driver->getTextureCreationFlag(TextureCreationFlag::CreateMipMaps));
	EXPECT_TRUE(Driver->getTextureCreationFlag(TextureCreationFlag::NoAlphaChannel));
	EXPECT_TRUE(Driver->getTextureCreationFlag(TextureCreationFlag::Always16Bit));
}

// ---- frame counting ----

u32 FakeNow = 0;
u32 fakeClock()
{
	return FakeNow;
}

class FrameFixture : public DriverFixture
{
protected:
	//! The driver is made again once the clock is set: its first window starts at its creation.
	FrameFixture()
	{
		FakeNow = 0;
		os::Clock::setRealTimeSource(fakeClock);
		// The base fixture's driver was made under the real clock, so it is replaced. Recorder and
		// Driver must go on naming the same object, because frame() draws through Driver while
		// other checks use Recorder.
		Recorder->drop();
		Recorder = createRecordingDriver(FileSystem);
		Driver = Recorder;
	}
	~FrameFixture() override
	{
		// Takes the fake clock away again, so that tests running later in the process do not see a
		// frozen time.
		os::Clock::setRealTimeSource(0);
	}

	//! Draws a frame of primitives triangles that ends at time now.
	void frame(u32 now, u32 primitives)
	{
		Driver->beginScene(true, true, SColor(0), SDriverWindowData(), 0);
		Driver->drawVertexPrimitiveList(0, 3, 0, primitives, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
		// Time has to move before endScene(), since that is where the frame is counted and the
		// window checked.
		FakeNow = now;
		Driver->endScene();
	}
};

TEST_F(FrameFixture, RateIsSixtyUntilTheFirstWindowAndRoundsUp)
{
	struct Case
	{
		u32 frames;
		s32 fps;
	};
	// The window lasts 1500 ms: 90 frames are 60 per second, 91 are 60.67 and round up to 61, 45
	// are 30. The middle case would give 60 if the rate were cut off.
	for (const Case& c : {Case{90, 60}, Case{91, 61}, Case{45, 30}})
	{
		CRecordingDriver* driver = createRecordingDriver(FileSystem);
		// After the swap the local pointer keeps the fixture's driver and Recorder has the new
		// one. Driver must follow, or frame() would go on feeding the old driver.
		std::swap(driver, Recorder);
		Driver = Recorder;
		// Stops one frame short, with times below 1500: for 91 frames the last is at 90 * 1500 /
		// 91 = 1483 ms. The window is still open, so the starting value of 60 must show. The frame
		// at exactly 1500 then closes it.
		for (u32 i = 1; i < c.frames; ++i)
			frame(i * 1500 / c.frames, 1);
		EXPECT_EQ(Driver->getFPS(), 60) << "window not complete";
		frame(1500, 1);
		EXPECT_EQ(Driver->getFPS(), c.fps) << c.frames;
		// Back to zero before the next round makes its driver, whose window starts at the time it
		// is created. The second swap returns the fixture's driver for teardown and leaves the
		// temporary one to be dropped.
		FakeNow = 0;
		std::swap(driver, Recorder);
		Driver = Recorder;
		driver->drop();
	}
}

TEST_F(FrameFixture, FirstWindowStartsWhenTheDriverIsMade)
{
	// A window counted from zero would close with the first frame, one frame in about a thousand
	// seconds. Counted from creation, 60 frames of 25 ms fill 1500 ms and give 40.
	FakeNow = 1000000;
	CRecordingDriver* late = createRecordingDriver(FileSystem);
	for (u32 i = 1; i <= 60; ++i)
	{
		FakeNow = 1000000 + i * 25;
		late->endScene();
	}
	EXPECT_EQ(late->getFPS(), 40) << "60 frames in 1.5 s after creation";
	late->drop();
}

TEST_F(FrameFixture, PrimitiveCountsByMode)
{
	frame(10, 5);
	frame(20, 7);
	// Mode 0 is the last frame, mode 1 the rate per second over the last complete window, and mode
	// 2 the running total, here 5 + 7 = 12.
	EXPECT_EQ(Driver->getPrimitiveCountDrawn(0), 7u);
	EXPECT_EQ(Driver->getPrimitiveCountDrawn(1), 0u) << "no complete window yet";
	EXPECT_EQ(Driver->getPrimitiveCountDrawn(2), 12u);
	frame(2000, 8);
	EXPECT_EQ(Driver->getPrimitiveCountDrawn(1), 10u) << "20 primitives in 2 s";
	// An unknown mode is answered like mode 2: 5 + 7 + 8 = 20.
	EXPECT_EQ(Driver->getPrimitiveCountDrawn(7), 20u);
}

// ---- lights ----

TEST_F(DriverFixture, DynamicLightsAreKeptInOrder)
{
	SLight spot;
	spot.Type = LightType::Spot;
	spot.Radius = 5.f;
	// The return value is the light's index in the list, so it starts at 0, and starts there again
	// after the list is emptied below.
	EXPECT_EQ(Driver->addDynamicLight(SLight()), 0);
	EXPECT_EQ(Driver->addDynamicLight(spot), 1);
	EXPECT_EQ(Driver->getDynamicLightCount(), 2u);
	EXPECT_EQ(Driver->getDynamicLight(1).Type, LightType::Spot);
	EXPECT_EQ(Driver->getDynamicLight(1).Radius, 5.f);
	// out of range: a default light, nothing read past the list
	EXPECT_EQ(Driver->getDynamicLight(2).Radius, 100.f);
	Driver->deleteAllDynamicLights();
	EXPECT_EQ(Driver->getDynamicLightCount(), 0u);
	EXPECT_EQ(Driver->addDynamicLight(spot), 0);
}

// ---- material renderers ----

TEST_F(DriverFixture, BuiltInRendererNamesAreFixed)
{
	ASSERT_EQ(Driver->getMaterialRendererCount(), 24u);
	EXPECT_STREQ(Driver->getMaterialRendererName(0), "solid");
	EXPECT_STREQ(Driver->getMaterialRendererName(23), "onetexture_blend");
	EXPECT_EQ(Driver->getMaterialRendererName(24), nullptr);
	EXPECT_EQ(Driver->getMaterialRenderer(24), nullptr);

	// Renaming a built-in renderer is silently ignored; the same call on the added renderer at
	// index 24 takes effect.
	Driver->setMaterialRendererName(5, "renamed");
	EXPECT_STREQ(Driver->getMaterialRendererName(5), "lightmap_m4");

	EXPECT_EQ(Driver->addMaterialRenderer(nullptr, "x"), -1);
	IMaterialRenderer* custom = Driver->getMaterialRenderer(0);
	// The same object may be registered twice. It gets the next free index, and a null name is
	// stored as an empty string, whereas null is returned for an index out of range.
	EXPECT_EQ(Driver->addMaterialRenderer(custom, 0), 24);
	EXPECT_STREQ(Driver->getMaterialRendererName(24), "");
	Driver->setMaterialRendererName(24, "glow");
	EXPECT_STREQ(Driver->getMaterialRendererName(24), "glow");
	// One reference for each of the two slots, 0 and 24. Fetching the renderer adds none, so the
	// test has nothing to drop.
	EXPECT_EQ(custom->getReferenceCount(), 2);
	EXPECT_TRUE(Driver->getMaterialRenderer(12)->isTransparent());
}

TEST(NullDriver, AnswersAsTheNullBackEnd)
{
	io::IFileSystem* fs = io::createFileSystem();
	IVideoDriver* driver = createNullDriver(fs, core::dimension2du(320, 200));
	EXPECT_EQ(driver->getDriverType(), DRIVER_NULL);
	EXPECT_STREQ(driver->getName(), L"Qelvanta NullDevice");
	EXPECT_EQ(driver->getMaterialRendererCount(), 24u);
	EXPECT_EQ(driver->getColorFormat(), R5G6B5);
	EXPECT_EQ(driver->getMaximalPrimitiveCount(), 0xFFFFFFFFu);
	EXPECT_EQ(driver->getMaxTextureSize(), core::dimension2du(65536, 65536));
	EXPECT_EQ(driver->getVendorInfo(), "Not available on this driver.");
	EXPECT_FALSE(driver->queryFeature(DriverFeature::MultiTexture));
	EXPECT_EQ(driver->getMaximalDynamicLightAmount(), 0u);
	// The driver serves as its own programming interface. The two interfaces are separate bases of
	// CNullDriver, so the cast has to go through that class to arrive at the right base pointer.
	EXPECT_EQ(driver->getGPUProgrammingServices(), static_cast<IGPUProgrammingServices*>(
		static_cast<CNullDriver*>(driver)));
	EXPECT_NE(driver->getMeshManipulator(), nullptr);
	EXPECT_EQ(driver->getViewPort(), core::recti(0, 0, 320, 200));
	EXPECT_TRUE(driver->getTransform(TransformState::World).isIdentity());

	SColor color;
	FogType type;
	f32 start, end, density;
	bool pixel, range;
	// The variables start uninitialised, so the values compared below must all have been written
	// by this call.
	driver->getFog(color, type, start, end, density, pixel, range);
	EXPECT_EQ(color, SColor(0, 255, 255, 255));
	EXPECT_EQ(type, FogType::Linear);
	EXPECT_EQ(start, 50.f);
	EXPECT_EQ(end, 100.f);
	EXPECT_EQ(density, 0.01f);

	// render targets: only the frame buffer, which the null driver cannot select either
	EXPECT_EQ(driver->addRenderTargetTexture(core::dimension2du(8, 8)), nullptr);
	EXPECT_FALSE(driver->setRenderTarget(0));
	EXPECT_FALSE(driver->setRenderTargetBuffer(RenderTargetKind::StereoLeftBuffer));
	EXPECT_EQ(driver->getCurrentRenderTargetSize(), core::dimension2du(320, 200));
	EXPECT_EQ(driver->createScreenShot(), nullptr);

	// a view port covering the screen follows a resize; any other stays
	driver->onResize(core::dimension2du(640, 480));
	EXPECT_EQ(driver->getViewPort(), core::recti(0, 0, 640, 480));
	EXPECT_EQ(driver->getScreenSize(), core::dimension2du(640, 480));
	// Stores the area as given, which lets the test start from a view port that does not cover the
	// screen and watch it survive the resize.
	struct ViewPortDriver : CNullDriver
	{
		using CNullDriver::CNullDriver;
		void setViewPort(const core::recti& area) override { ViewPort = area; }
	};
	ViewPortDriver* inset = new ViewPortDriver(fs, core::dimension2du(100, 100));
	inset->setViewPort(core::recti(10, 10, 50, 50));
	inset->onResize(core::dimension2du(200, 200));
	EXPECT_EQ(inset->getViewPort(), core::recti(10, 10, 50, 50));
	EXPECT_EQ(inset->getCurrentRenderTargetSize(), core::dimension2du(200, 200));
	inset->drop();
	driver->drop();
	fs->drop();
}

TEST(NullDriver, DeviceCreatesItForTheNullType)
{
	SQelvantaCreationParameters p;
	p.deviceType = DEVICE_CONSOLE;
	p.driverType = DRIVER_NULL;
	p.windowSize = core::dimension2du(200, 100);
	QelvantaDevice* device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	IVideoDriver* driver = device->getVideoDriver();
	ASSERT_NE(driver, nullptr);
	EXPECT_EQ(driver->getDriverType(), DRIVER_NULL);
	EXPECT_EQ(driver->getMaterialRendererCount(), 24u);
	// The video driver was only borrowed from the device, so the device is all that gets dropped.
	device->drop();
}

// ---- shader requests ----

TEST_F(DriverFixture, ShaderRequestsFailWithTheirMessages)
{
	CapturingLogger log;
	IGPUProgrammingServices* gpu = Driver->getGPUProgrammingServices();
	EXPECT_EQ(gpu->addAsmMaterial("!!ARBvp1.0", 0, 0, MaterialType::Solid, 0), -1);
	EXPECT_TRUE(log.contains("Shader materials not implemented yet in this driver, sorry."));

	// The checks that follow compare the complete list of messages, so earlier ones must go first.
	log.lines.clear();
	// a named assembly file that cannot be opened ends the request
	EXPECT_EQ(gpu->addAsmMaterialFromFiles(io::path("missing.vsh"), io::path(""), 0, MaterialType::Solid, 0), -1);
	// Exactly one line: the request stopped at the vertex file and never came to the "not
	// implemented" message. The empty pixel shader path is not reported.
	EXPECT_EQ(log.lines, (std::vector<std::string>{"Could not open vertex shader program file: missing.vsh"}));

	log.lines.clear();
	// a missing high-level program is left out and the request goes on
	EXPECT_EQ(gpu->addProgramMaterialFromFiles(io::path(""), "main", VertexShaderType::VS_1_1,
		io::path("missing.psh"), "main", PixelShaderType::PS_1_1, io::path("missing.gsh"), "main",
		GeometryShaderType::GS_4_0, PrimitiveType::Triangles, PrimitiveType::TriangleStrip, 0, 0,
		MaterialType::Solid, 0, GPUShadingLanguage::Default), -1);
	// The empty vertex path gives no message, while the two missing files are each reported in
	// order. The final line shows that the request still went through to the driver, which then
	// refused it.
	EXPECT_EQ(log.lines, (std::vector<std::string>{"Could not open pixel shader program file: missing.psh",
		"Could not open geometry shader program file: missing.gsh",
		"High level shader materials not available (yet) in this driver, sorry"}));
}

// ---- log texts of the drawing helpers ----

TEST_F(DriverFixture, DrawingLogsItsLimits)
{
	CapturingLogger log;
	// 16-bit indices reach 65536 vertices, numbered 0 to 65535, so 65537 is the first count that
	// warns. The same count with 32-bit indices, and exactly 65536 with 16-bit ones, must stay
	// silent.
	Driver->drawVertexPrimitiveList(0, 65537, 0, 1, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
	EXPECT_TRUE(log.contains("Too many vertices for 16bit index type, render artifacts may occur."));
	log.lines.clear();
	Driver->drawVertexPrimitiveList(0, 65537, 0, 1, EVT_STANDARD, PrimitiveType::Triangles, IndexType32);
	Driver->draw2DVertexPrimitiveList(0, 65536, 0, 1, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
	EXPECT_TRUE(log.lines.empty());

	// The limit itself is still allowed. As no count can exceed the recorder's own limit, a
	// subclass with a limit of 100 is needed to see a refusal.
	EXPECT_TRUE(Recorder->checkPrimitiveLimit(0xFFFFFFFF));
	struct LimitedDriver : CRecordingDriver
	{
		using CRecordingDriver::CRecordingDriver;
		u32 getMaximalPrimitiveCount() const override { return 100; }
	};
	LimitedDriver* limited = new LimitedDriver(FileSystem, core::dimension2du(1, 1));
	EXPECT_FALSE(limited->checkPrimitiveLimit(101));
	EXPECT_TRUE(log.contains("Could not draw triangles, too many primitives(101), maxium is 100."));
	limited->drop();
}

} // end anonymous namespace
