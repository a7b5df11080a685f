// qel-view: shows a mesh file, or a built-in scene of textured, lit primitives, with any driver,
// in a window or headless, and can save the last frame as an image.
//
//   qel-view [--driver null|software|tavrine|opengl] [--device best|console|x11] [--size WxH]
//            [--frames N] [--screenshot FILE.png] [MESH-FILE]
#include "qelvanta.h"
#include "core/qelNumbers.h"
#include "io/IFileSystem.h"
#include "scene/IAnimatedMesh.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IMeshBuffer.h"
#include "scene/IMeshSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IImage.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace qel;

namespace
{

// Goes to stdout for --help, and to stderr after an unknown option or a missing or bad value.
const char Usage[] = "usage: qel-view [--driver null|software|tavrine|opengl] [--device best|console|x11]\n"
					 "                [--size WxH] [--frames N] [--screenshot FILE.png] [MESH-FILE]\n";

// Clear colour of every frame; the tests look for it around the built-in scene.
const video::SColor Background(255, 40, 48, 64);

// What runs when no option is given. An empty Screenshot means no image is saved, and an empty
// Mesh selects the built-in scene.
struct SOptions
{
	video::EDriverType Driver = video::DRIVER_TAVRINE;
	EDeviceType Device = DEVICE_BEST;
	core::dimension2du Size = core::dimension2du(640, 480);
	u32 Frames = 0; // 0: until the window is closed
	std::string Screenshot;
	std::string Mesh;
};

// Exact, case-sensitive lookup in two parallel tables: names[i] stands for values[i], so both need
// at least count entries in the same order. Without a match, out keeps its old value.
template <class T>
bool pick(const char* text, const char* const names[], const T values[], u32 count, T& out)
{
	for (u32 i = 0; i < count; ++i)
		if (!std::strcmp(text, names[i]))
		{
			out = values[i];
			return true;
		}
	return false;
}

// A whole decimal number without sign or trailing text.
bool parseCount(const char* text, u32& out)
{
	const c8* end = 0;
	// Written even when the text is then rejected, so a caller must not use out after a false
	// result.
	out = core::parseUnsigned(text, &end);
	// The first-character test turns away an empty text, a sign and leading blanks; the test of
	// end turns away trailing text. "12" passes, "12a" stops at the a and fails.
	return *text >= '0' && *text <= '9' && end && !*end;
}

bool parseArguments(int argc, char** argv, SOptions& o)
{
	// Each name table pairs by position with the value table below it, and the counts 4 and 3
	// passed to pick() must grow with them.
	static const char* const driverNames[] = {"null", "software", "tavrine", "opengl"};
	static const video::EDriverType drivers[] = {
		video::DRIVER_NULL, video::DRIVER_SOFTWARE, video::DRIVER_TAVRINE, video::DRIVER_OPENGL};
	static const char* const deviceNames[] = {"best", "console", "x11"};
	static const EDeviceType devices[] = {DEVICE_BEST, DEVICE_CONSOLE, DEVICE_X11};

	for (int i = 1; i < argc; ++i)
	{
		const char* a = argv[i];
		// Null when the option is the last argument, which is reported as "needs a value".
		const char* value = i + 1 < argc ? argv[i + 1] : 0;
		bool ok = true;
		if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h"))
		{
			std::fputs(Usage, stdout);
			std::exit(0);
		}
		else if (a[0] != '-' || !a[1])
		{
			// Reached by anything that does not start with a dash, and by a lone "-", which is
			// taken as a file name.
			if (!o.Mesh.empty())
			{
				std::fprintf(stderr, "qel-view: only one mesh file can be shown\n");
				return false;
			}
			o.Mesh = a;
			// A mesh name has no value after it, so this skips the extra ++i at the end of the
			// loop.
			continue;
		}
		else if (std::strcmp(a, "--driver") && std::strcmp(a, "--device") && std::strcmp(a, "--frames")
			&& std::strcmp(a, "--screenshot") && std::strcmp(a, "--size"))
		{
			std::fprintf(stderr, "qel-view: unknown option %s\n%s", a, Usage);
			return false;
		}
		else if (!value)
			ok = false;
		else if (!std::strcmp(a, "--driver"))
			ok = pick(value, driverNames, drivers, 4, o.Driver);
		else if (!std::strcmp(a, "--device"))
			ok = pick(value, deviceNames, devices, 3, o.Device);
		else if (!std::strcmp(a, "--frames"))
			ok = parseCount(value, o.Frames) && o.Frames > 0;
		else if (!std::strcmp(a, "--screenshot"))
			o.Screenshot = value;
		else
		{
			// Splits at the first x: "640x480" gives w = "640" and leaves "480" after it. Without
			// an x, w is empty and ok is false. Both sides must lie in 1 to 16384.
			const char* x = std::strchr(value, 'x');
			std::string w(value, x ? static_cast<size_t>(x - value) : 0);
			ok = x && parseCount(w.c_str(), o.Size.Width) && parseCount(x + 1, o.Size.Height) && o.Size.Width > 0
				&& o.Size.Height > 0 && o.Size.Width <= 16384 && o.Size.Height <= 16384;
		}
		if (!ok)
		{
			std::fprintf(stderr, "qel-view: %s needs %s\n%s", a, value ? "a valid value" : "a value", Usage);
			return false;
		}
		// Steps over the value just used, which would otherwise be read as the next argument.
		++i;
	}
	return true;
}

// Closes the viewer on Escape or Q.
class CReceiver : public IEventReceiver
{
public:
	// Only notes the request; the frame loop in main() reads Quit before it starts another frame.
	// Key releases are ignored, and the result is false even for the quitting keys.
	bool OnEvent(const SEvent& event) override
	{
		if (event.type == EVENT_KEY && event.key.pressedDown
			&& (event.key.key == KEY_ESCAPE || event.key.key == KEY_KEY_Q))
			Quit = true;
		return false;
	}
	bool Quit = false;
};

// A square texture of two-colour checks.
video::ITexture* makeChecker(video::IVideoDriver* driver, const char* name, video::SColor a, video::SColor b)
{
	// With checks of 8 texels this gives 8 by 8 checks. Texel (0, 0) has an even sum and gets
	// colour b, (8, 0) has sum 1 and gets a.
	const u32 size = 64;
	video::IImage* image = driver->createImage(video::ColorFormat::A8R8G8B8, core::dimension2du(size, size));
	if (!image)
		return 0;
	for (u32 y = 0; y < size; ++y)
		for (u32 x = 0; x < size; ++x)
			image->setPixel(x, y, ((x / 8) + (y / 8)) % 2 ? a : b);
	video::ITexture* texture = driver->addTextureFromImage(name, image);
	image->drop();
	return texture;
}

// The built-in scene: a textured cube on the left, a textured sphere on the right, both lit by
// one light, seen from the front.
void buildScene(scene::ISceneManager* smgr, video::IVideoDriver* driver)
{
	video::ITexture* orange = makeChecker(driver, "#checker-orange", video::SColor(255, 240, 140, 20),
		video::SColor(255, 250, 230, 200));
	video::ITexture* green = makeChecker(driver, "#checker-green", video::SColor(255, 30, 170, 90),
		video::SColor(255, 220, 250, 230));

	scene::IMeshSceneNode* cube = smgr->addCubeSceneNode(10.f, 0, -1, core::vector3df(-10, 0, 0),
		core::vector3df(20, 35, 0));
	scene::IMeshSceneNode* sphere = smgr->addSphereSceneNode(6.f, 24, 0, -1, core::vector3df(10, 0, 0));
	// Either node may be null and is then left out; comparing with cube picks the texture.
	for (scene::IMeshSceneNode* node : {cube, sphere})
		if (node)
			node->setMaterialTexture(0, node == cube ? orange : green);
	smgr->setAmbientLight(video::SColorf(0.35f, 0.35f, 0.35f));
	smgr->addLightSceneNode(0, core::vector3df(-20, 30, -40), video::SColorf(1.f, 1.f, 1.f), 200.f);
	smgr->addCameraSceneNode(0, core::vector3df(0, 0, -40), core::vector3df(0, 0, 0));
}

std::string formatVector(core::vector3df v)
{
	v += core::vector3df(0.f, 0.f, 0.f); // -0 prints as 0
	return std::string("(") + core::formatFloat(v.X).c_str() + ", " + core::formatFloat(v.Y).c_str() + ", "
		+ core::formatFloat(v.Z).c_str() + ")";
}

// Loads the mesh, prints its statistics and places a camera that frames it.
bool showMesh(scene::ISceneManager* smgr, const std::string& name)
{
	// A failed load returns before anything is added to the scene.
	scene::IAnimatedMesh* animated = smgr->getMesh(name.c_str());
	scene::IMesh* mesh = animated ? animated->getMesh(0) : 0;
	if (!mesh)
	{
		std::fprintf(stderr, "qel-view: could not load the mesh %s\n", name.c_str());
		return false;
	}
	u32 vertices = 0;
	u32 triangles = 0;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		vertices += mesh->getMeshBuffer(i)->getVertexCount();
		// Counts three indices for each triangle.
		triangles += mesh->getMeshBuffer(i)->getIndexCount() / 3;
	}
	const core::aabbox3df box = mesh->getBoundingBox();
	std::printf("%s: %u buffers, %u vertices, %u triangles, box %s - %s\n", name.c_str(), mesh->getMeshBufferCount(),
		vertices, triangles, formatVector(box.MinEdge).c_str(), formatVector(box.MaxEdge).c_str());
	std::fflush(stdout);

	smgr->addMeshSceneNode(mesh);
	const core::vector3df centre = box.getCenter();
	// Half the length of the box's extent: (2, 3, 6) has length 7, so the radius is 3.5. Light,
	// camera and clipping distances all scale with it, so tiny and huge meshes are framed alike.
	f32 radius = box.getExtent().getLength() * 0.5f;
	// Written as a negation so that a NaN also falls back to 1, as does a mesh whose box is a
	// single point.
	if (!(radius > 0.0001f))
		radius = 1.f;
	smgr->setAmbientLight(video::SColorf(0.3f, 0.3f, 0.3f));
	smgr->addLightSceneNode(0, centre + core::vector3df(-radius, radius * 2.f, -radius * 3.f),
		video::SColorf(1.f, 1.f, 1.f), radius * 10.f);
	scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(0,
		centre + core::vector3df(radius * 0.6f, radius * 0.8f, -radius * 2.f), centre);
	// The camera stands about 2.24 radii from the centre, so a sphere of that radius spans roughly
	// 1.24 to 3.24 radii, well between the near value of 0.01 and the far value of 20.
	camera->setNearValue(radius * 0.01f);
	camera->setFarValue(radius * 20.f);
	return true;
}

bool writeScreenshot(video::IVideoDriver* driver, const std::string& name)
{
	video::IImage* shot = driver->createScreenShot();
	// A null shot skips the write and counts as a failure.
	const bool ok = shot && driver->writeImageToPath(shot, name.c_str());
	if (shot)
		shot->drop();
	if (!ok)
		std::fprintf(stderr, "qel-view: could not write the screenshot %s\n", name.c_str());
	else
		std::printf("screenshot written to %s\n", name.c_str());
	return ok;
}

} // namespace

// Exit codes: 0 for success, 1 when the mesh or the screenshot fails, 2 for bad arguments or no
// device.
int main(int argc, char** argv)
{
	SOptions options;
	if (!parseArguments(argc, argv, options))
		return 2;

	// Must outlive the device, which gets its address; the device is dropped before main()
	// returns.
	CReceiver receiver;
	SQelvantaCreationParameters params;
	params.deviceType = options.Device;
	params.driverType = options.Driver;
	params.windowSize = options.Size;
	params.eventReceiver = &receiver;
	QelvantaDevice* device = createDeviceEx(params);
	if (!device)
	{
		// Indexed by the numeric values of the enums, unlike the tables in parseArguments(), so
		// the empty entries keep the later names in place.
		static const char* const deviceNames[] = {"windows", "x11", "", "", "", "", "console", "best"};
		static const char* const driverNames[] = {"null", "software", "tavrine", "opengl"};
		std::fprintf(stderr,
			"qel-view: the %s driver on the %s device is not available in this build or on this machine\n",
			driverNames[options.Driver], deviceNames[options.Device]);
		return 2;
	}

	video::IVideoDriver* driver = device->getVideoDriver();
	scene::ISceneManager* smgr = device->getSceneManager();
	int result = 0;
	if (options.Mesh.empty())
		buildScene(smgr, driver);
	else if (!showMesh(smgr, options.Mesh))
		result = 1;

	// run() comes last, so it is not called again once the frame limit is reached: with --frames
	// 3, frames 0, 1 and 2 are drawn. A failed mesh load skips the loop.
	for (u32 frame = 0; !result && !receiver.Quit && (!options.Frames || frame < options.Frames) && device->run();
		 ++frame)
	{
		driver->beginScene(true, true, Background);
		smgr->drawAll();
		driver->endScene();
	}
	// Has to come before the device is dropped, as the driver was obtained from it. Quitting early
	// still saves the image.
	if (!result && !options.Screenshot.empty() && !writeScreenshot(driver, options.Screenshot))
		result = 1;
	device->drop();
	return result;
}
