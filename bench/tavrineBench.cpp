// Frames per second of the software rasteriser at 640 x 480 and 1920 x 1080 on fixed scenes,
// with 1, 2, 4 and all hardware threads, against clearing the same frame (the least a frame can
// cost) and against the OpenGL driver drawing the same scenes through Mesa (on the display
// DISPLAY names; which Mesa driver and how many threads come from Mesa's own variables, so one
// process measures one Mesa thread count). With "--callgrind <scene> <frames>" it renders that
// many 640 x 480 frames of one scene on one thread and exits, so that callgrind can count the
// instructions of renderFrame alone.
#include <benchmark/benchmark.h>
#include "video/tavrine/CTavrineVideoDriver.h"
#include "video/CImage.h"
#include "QelvantaDevice.h"
#include "qelvanta.h"

#include <GL/gl.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

using namespace qel;
using namespace qel::video;

namespace
{

// The scenes are laid out for 640 x 480 and scaled to the frame.
const u32 Width = 640, Height = 480;
const u32 Sizes[2][2] = {{640, 480}, {1920, 1080}};

// One driver with the scenes' geometry and textures: Tavrine, or OpenGL on an X11 device.
struct SBenchScenes
{
	SBenchScenes(bool opengl, u32 width, u32 height)
		: FrameWidth(width), FrameHeight(height)
	{
		SQelvantaCreationParameters params;
		params.windowSize.set(width, height);
		params.depthBits = opengl ? 24 : 32;
		params.stencilBuffer = false;
		params.vsync = false;
		if (opengl)
		{
			params.driverType = DRIVER_OPENGL;
			params.deviceType = DEVICE_X11;
			params.logLevel = LOG_ERROR;
			Device = createDeviceEx(params);
			Driver = Device ? Device->getVideoDriver() : 0;
			if (!Driver)
				return;
			Driver->grab();
		}
		else
			Driver = new CTavrineVideoDriver(params, 0, 0);

		CImage checker(A8R8G8B8, core::dimension2du(256, 256));
		CImage disc(A8R8G8B8, core::dimension2du(64, 64));
		for (u32 y = 0; y < 256; ++y)
			for (u32 x = 0; x < 256; ++x)
				checker.setPixel(x, y, (((x >> 5) + (y >> 5)) & 1) ? 0xFF3070B0 : 0xFFE0C080);
		for (u32 y = 0; y < 64; ++y)
			for (u32 x = 0; x < 64; ++x)
			{
				const s32 dx = (s32)x - 32, dy = (s32)y - 32;
				disc.setPixel(x, y, dx * dx + dy * dy < 900 ? 0xFFFF8040 : 0x00000000);
			}
		Checker = Driver->addTextureFromImage("checker", &checker, 0);
		Disc = Driver->addTextureFromImage("disc", &disc, 0);

		// Full-screen quad under identity matrices.
		Fill = {S3DVertex(-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0), S3DVertex(1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 2.5f, 0),
			S3DVertex(1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 2.5f, 1.875f), S3DVertex(-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 1.875f)};
		FillIndices = {0, 1, 2, 0, 2, 3};

		// 256 x 256 quads of terrain: 131,072 triangles.
		const u32 n = 256;
		for (u32 j = 0; j <= n; ++j)
			for (u32 i = 0; i <= n; ++i)
			{
				const f32 x = (f32)i - 128.f, z = (f32)j - 128.f;
				const f32 h = 3.f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
				Terrain.push_back(S3DVertex(x, h, z, 0, 1, 0, 0xFFFFFFFF, x * 0.125f, z * 0.125f));
			}
		for (u32 j = 0; j < n; ++j)
			for (u32 i = 0; i < n; ++i)
			{
				const u32 a = j * (n + 1) + i;
				TerrainIndices.insert(TerrainIndices.end(), {a, a + n + 1, a + 1, a + 1, a + n + 1, a + n + 2});
			}

		// 1,000 alpha-tested quads of 48 x 48 pixels scattered over the screen.
		u32 seed = 12345;
		auto next = [&seed]() {
			seed = seed * 1664525u + 1013904223u;
			return (seed >> 8) & 0xFFFF;
		};
		for (u32 q = 0; q < 1000; ++q)
		{
			const f32 x0 = (f32)(next() % (Width - 48)), y0 = (f32)(next() % (Height - 48));
			const f32 z = 0.1f + (f32)(next() % 800) / 1000.f;
			auto ndc = [](f32 px, f32 py, f32 zz, f32 u, f32 v) {
				return S3DVertex(px / Width * 2.f - 1.f, 1.f - py / Height * 2.f, zz, 0, 0, -1, 0xFFFFFFFF, u, v);
			};
			const u16 base = (u16)(Quads.size());
			Quads.push_back(ndc(x0, y0, z, 0, 0));
			Quads.push_back(ndc(x0 + 48, y0, z, 1, 0));
			Quads.push_back(ndc(x0 + 48, y0 + 48, z, 1, 1));
			Quads.push_back(ndc(x0, y0 + 48, z, 0, 1));
			if (Quads.size() > 65000)
				break;
			QuadIndices.insert(QuadIndices.end(), {base, (u16)(base + 1), (u16)(base + 2), base, (u16)(base + 2), (u16)(base + 3)});
		}

		// A sphere of 250 slices and 100 stacks: 50,000 triangles.
		const u32 slices = 250, stacks = 100;
		for (u32 s = 0; s <= stacks; ++s)
			for (u32 k = 0; k <= slices; ++k)
			{
				const f32 theta = 3.14159265f * s / stacks, phi = 6.2831853f * k / slices;
				const core::vector3df nrm(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
				Sphere.push_back(S3DVertex(nrm * 10.f, nrm, 0xFFFFFFFF, core::vector2df(4.f * k / slices, 2.f * s / stacks)));
			}
		for (u32 s = 0; s < stacks; ++s)
			for (u32 k = 0; k < slices; ++k)
			{
				const u16 a = (u16)(s * (slices + 1) + k), b = (u16)(a + slices + 1);
				SphereIndices.insert(SphereIndices.end(), {a, (u16)(a + 1), b, (u16)(a + 1), (u16)(b + 1), b});
			}
	}
	~SBenchScenes()
	{
		if (Driver)
			Driver->drop();
		if (Device)
			Device->drop();
	}

	void perspective(const core::vector3df& eye, const core::vector3df& target)
	{
		core::matrix4 projection, view;
		projection.buildProjectionMatrixPerspectiveFovLH(1.0471976f, (f32)FrameWidth / FrameHeight, 1.f, 1000.f);
		view.buildCameraLookAtMatrixLH(eye, target, core::vector3df(0, 1, 0));
		Driver->setTransform(TransformState::Projection, projection);
		Driver->setTransform(TransformState::View, view);
		Driver->setTransform(TransformState::World, core::IdentityMatrix);
	}

	void identity()
	{
		Driver->setTransform(TransformState::Projection, core::IdentityMatrix);
		Driver->setTransform(TransformState::View, core::IdentityMatrix);
		Driver->setTransform(TransformState::World, core::IdentityMatrix);
	}

	// One frame of scene 0 fill, 1 terrain, 2 alpha quads, 3 lit sphere.
	void renderFrame(u32 scene)
	{
		Driver->beginScene(true, true, SColor(255, 40, 40, 60), SDriverWindowData(), 0);
		SMaterial m;
		m.Lighting = false;
		m.setTexture(0, Checker);
		switch (scene)
		{
		case 0:
			identity();
			m.BackfaceCulling = false;
			Driver->setMaterial(m);
			Driver->drawVertexPrimitiveList(Fill.data(), 4, FillIndices.data(), 2, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
			break;
		case 1:
			perspective(core::vector3df(0, 40, -140), core::vector3df(0, 0, 0));
			Driver->setMaterial(m);
			Driver->drawVertexPrimitiveList(Terrain.data(), (u32)Terrain.size(), TerrainIndices.data(),
				(u32)TerrainIndices.size() / 3, EVT_STANDARD, PrimitiveType::Triangles, IndexType32);
			break;
		case 2:
			identity();
			m.setTexture(0, Disc);
			m.Type = MaterialType::TransparentAlphaChannelRef;
			m.BackfaceCulling = false;
			Driver->setMaterial(m);
			Driver->drawVertexPrimitiveList(Quads.data(), (u32)Quads.size(), QuadIndices.data(),
				(u32)QuadIndices.size() / 3, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
			break;
		default:
		{
			perspective(core::vector3df(0, 0, -24), core::vector3df(0, 0, 0));
			Driver->deleteAllDynamicLights();
			SLight light;
			light.Position.set(-20, 20, -30);
			light.Radius = 200.f;
			light.AmbientColor = SColorf(0.1f, 0.1f, 0.1f);
			Driver->addDynamicLight(light);
			m.Lighting = true;
			m.Shininess = 20.f;
			Driver->setMaterial(m);
			Driver->drawVertexPrimitiveList(Sphere.data(), (u32)Sphere.size(), SphereIndices.data(),
				(u32)SphereIndices.size() / 3, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
			break;
		}
		}
		if (Device)
		{
			// the drawing itself, as for Tavrine (whose frame has no presenter): no swap
			glFinish();
			return;
		}
		Driver->endScene();
	}

	u32 FrameWidth, FrameHeight;
	QelvantaDevice* Device = 0;
	IVideoDriver* Driver = 0;
	// The textures are not dropped by this struct; its destructor releases the driver alone.
	ITexture* Checker;
	ITexture* Disc;
	std::vector<S3DVertex> Fill, Terrain, Quads, Sphere;
	std::vector<u16> FillIndices, QuadIndices, SphereIndices;
	std::vector<u32> TerrainIndices;
};

// One set of scenes per driver and frame size, made when first used (an OpenGL device per size).
SBenchScenes& scenes(bool opengl, u32 size)
{
	static std::unique_ptr<SBenchScenes> made[2][2];
	std::unique_ptr<SBenchScenes>& s = made[opengl][size & 1];
	if (!s)
		s.reset(new SBenchScenes(opengl, Sizes[size & 1][0], Sizes[size & 1][1]));
	return *s;
}

// Arguments: scene, frame size (0 640 x 480, 1 1920 x 1080), threads (0: every hardware thread).
void Frame_Tavrine(benchmark::State& state)
{
	SBenchScenes& s = scenes(false, (u32)state.range(1));
	const u32 scene = (u32)state.range(0);
	const u32 threads = state.range(2) ? (u32)state.range(2) : std::max(1u, std::thread::hardware_concurrency());
	static_cast<CTavrineVideoDriver*>(s.Driver)->setThreadCount(threads);
	for (auto _ : state)
		s.renderFrame(scene);
	state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
	state.counters["threads"] = threads;
}
BENCHMARK(Frame_Tavrine)
	->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {1, 2, 4, 0}})
	->ArgNames({"scene", "size", "threads"})
	->Unit(benchmark::kMillisecond)
	->UseRealTime();

// The peer: the OpenGL driver on Mesa, frames of the same scenes ended by glFinish.
void Frame_OpenGL(benchmark::State& state)
{
	SBenchScenes& s = scenes(true, (u32)state.range(1));
	if (!s.Driver)
	{
		state.SkipWithError("no OpenGL device (is DISPLAY set?)");
		return;
	}
	const u32 scene = (u32)state.range(0);
	for (auto _ : state)
		s.renderFrame(scene);
	state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(Frame_OpenGL)
	->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
	->ArgNames({"scene", "size"})
	->Unit(benchmark::kMillisecond)
	->UseRealTime();

// The peer: clearing the frame, which every frame above also does.
void Frame_ClearOnly(benchmark::State& state)
{
	const u32* size = Sizes[state.range(0) & 1];
	CImage frame(A8R8G8B8, core::dimension2du(size[0], size[1]));
	for (auto _ : state)
	{
		frame.fill(SColor(255, 40, 40, 60));
		benchmark::DoNotOptimize(frame.lock());
	}
	state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(Frame_ClearOnly)->ArgName("size")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // end namespace

int main(int argc, char** argv)
{
	if (argc == 4 && std::strcmp(argv[1], "--callgrind") == 0)
	{
		u32 scene = 0, frames = 0;
		std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), scene);
		std::from_chars(argv[3], argv[3] + std::strlen(argv[3]), frames);
		SBenchScenes& s = scenes(false, 0);
		static_cast<CTavrineVideoDriver*>(s.Driver)->setThreadCount(1);
		for (u32 i = 0; i < frames; ++i)
			s.renderFrame(scene);
		return 0;
	}
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
