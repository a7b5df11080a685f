// The fixture of the OpenGL driver tests (one Xvfb per test process on Linux, Wine's X server on
// Windows; one OpenGL device per test), log capture, and the scene helpers both drivers draw with.
#ifndef QEL_TESTS_OPENGL_FIXTURE_H_INCLUDED
#define QEL_TESTS_OPENGL_FIXTURE_H_INCLUDED

#ifndef _WIN32
#include "device/x11TestSupport.h"
#endif
#include "openglTestSupport.h"
#include "qelvanta.h"
#include "os/qelLog.h"
#include "video/CImage.h"
#include "video/opengl/COpenGLDriver.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace qeltest
{
namespace gl
{
using namespace qel;
using namespace qel::video;

const u32 Width = 160, Height = 120;

// ---- log capture ----

class CapturedLog : public ILogger
{
public:
	CapturedLog() : Previous(os::getLogSink()) { os::setLogSink(this); }
	~CapturedLog() override { os::setLogSink(Previous); }
	ELogLevel getLogLevel() const override { return LOG_DEBUG; }
	void setLogLevel(ELogLevel) override {}
	void log(const c8* text, ELogLevel) override { Lines += std::string(text) + "\n"; }
	void log(const c8* text, const c8* hint, ELogLevel) override { Lines += std::string(text) + ": " + hint + "\n"; }
	void log(const c8* text, const wchar_t*, ELogLevel) override { Lines += std::string(text) + "\n"; }
	void log(const wchar_t*, const wchar_t*, ELogLevel) override {}
	void log(const wchar_t*, ELogLevel) override {}
	bool has(const std::string& part) const { return Lines.find(part) != std::string::npos; }

	std::string Lines;

private:
	ILogger* Previous;
};

// ---- fixture: one Xvfb per test process, one OpenGL device per test ----

class OpenGL : public ::testing::Test
{
protected:
#ifdef _WIN32
	// Wine shows the windows on the X server of the test run.
	static void SetUpTestSuite() {}
	static void TearDownTestSuite() {}
	void SetUp() override {}
#else
	static void SetUpTestSuite()
	{
		qeltest::pinMesaLibraries();
		Server = new qeltest::XvfbServer();
		if (!Server->start(Reason))
		{
			delete Server;
			Server = nullptr;
		}
	}
	static void TearDownTestSuite()
	{
		delete Server;
		Server = nullptr;
	}

	void SetUp() override
	{
		if (!Server)
			GTEST_SKIP() << Reason;
	}
#endif
	void TearDown() override
	{
		if (Device)
		{
			// nothing the test did may leave an OpenGL error behind
			if (Driver)
			{
				EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
			}
			Device->drop();
		}
		Device = nullptr;
		Driver = nullptr;
		D = nullptr;
	}

	//! An X11 device with the OpenGL driver; false when it cannot be made.
	bool createDevice(u8 depthBits = 24, bool stencil = true, u8 antiAlias = 0)
	{
		SQelvantaCreationParameters params;
		params.driverType = DRIVER_OPENGL;
#ifdef _WIN32
		params.deviceType = DEVICE_WINDOWS;
#else
		params.deviceType = DEVICE_X11;
#endif
		params.windowSize.set(Width, Height);
		params.depthBits = depthBits;
		params.stencilBuffer = stencil;
		params.antiAlias = antiAlias;
		params.logLevel = LOG_WARNING;
		Device = createDeviceEx(params);
		if (!Device)
			return false;
		Driver = dynamic_cast<COpenGLDriver*>(Device->getVideoDriver());
		D = Driver;
		return Driver != nullptr;
	}

#ifndef _WIN32
	static inline qeltest::XvfbServer* Server = nullptr;
	static inline std::string Reason;
#endif
	QelvantaDevice* Device = nullptr;
	COpenGLDriver* Driver = nullptr;
	//! The same driver through the interface (whose overloads have their default arguments).
	IVideoDriver* D = nullptr;
};


// ---- scene helpers shared by both drivers ----

struct STextures
{
	ITexture* Checker = nullptr;
	ITexture* Disc = nullptr;
	ITexture* White = nullptr;
};

inline STextures makeTextures(IVideoDriver* d)
{
	STextures t;
	CImage checker(A8R8G8B8, core::dimension2du(64, 64));
	CImage disc(A8R8G8B8, core::dimension2du(32, 32));
	for (u32 y = 0; y < 64; ++y)
		for (u32 x = 0; x < 64; ++x)
			checker.setPixel(x, y, (((x >> 3) + (y >> 3)) & 1) ? 0xFF3070B0 : 0xFFE0C080);
	for (u32 y = 0; y < 32; ++y)
		for (u32 x = 0; x < 32; ++x)
		{
			const s32 dx = (s32)x - 16, dy = (s32)y - 16;
			disc.setPixel(x, y, dx * dx + dy * dy < 196 ? 0xFFFF8040 : 0x00000000);
		}
	t.Checker = d->addTextureFromImage("checker", &checker, 0);
	t.Disc = d->addTextureFromImage("disc", &disc, 0);
	CImage white(A8R8G8B8, core::dimension2du(8, 8));
	white.fill(0xFFFFFFFF);
	t.White = d->addTextureFromImage("white", &white, 0);
	return t;
}

inline void identity(IVideoDriver* d)
{
	d->setTransform(TransformState::Projection, core::IdentityMatrix);
	d->setTransform(TransformState::View, core::IdentityMatrix);
	d->setTransform(TransformState::World, core::IdentityMatrix);
}

inline void perspective(IVideoDriver* d, const core::vector3df& eye, const core::vector3df& target)
{
	core::matrix4 projection, view;
	projection.buildProjectionMatrixPerspectiveFovLH(1.0471976f, (f32)Width / Height, 1.f, 500.f);
	view.buildCameraLookAtMatrixLH(eye, target, core::vector3df(0, 1, 0));
	d->setTransform(TransformState::Projection, projection);
	d->setTransform(TransformState::View, view);
	d->setTransform(TransformState::World, core::IdentityMatrix);
}

// A quad in normalised device coordinates (identity matrices), corners clockwise from top-left.
inline void drawQuad(IVideoDriver* d, f32 x0, f32 y0, f32 x1, f32 y1, f32 z, SColor color, f32 uv = 1.f)
{
	const S3DVertex v[4] = {S3DVertex(x0, y0, z, 0, 0, -1, color, 0, 0), S3DVertex(x1, y0, z, 0, 0, -1, color, uv, 0),
		S3DVertex(x1, y1, z, 0, 0, -1, color, uv, uv), S3DVertex(x0, y1, z, 0, 0, -1, color, 0, uv)};
	const u16 indices[6] = {0, 1, 2, 0, 2, 3};
	d->drawVertexPrimitiveList(v, 4, indices, 2, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
}

inline SMaterial unlit(ITexture* texture = nullptr)
{
	SMaterial m;
	m.Lighting = false;
	m.BackfaceCulling = false;
	m.setTexture(0, texture);
	return m;
}

//! With QEL_GL_TEST_IMAGES naming a folder, both pictures of a scene are written there.
inline void saveImagesWhenAsked(IVideoDriver* d, const std::string& scene, IImage* fromGL, IImage* fromSoftware)
{
	const char* folder = std::getenv("QEL_GL_TEST_IMAGES");
	if (!folder)
		return;
	const std::string name = std::string(folder) + "/" + scene;
	d->writeImageToPath(fromGL, (name + " gl.png").c_str());
	d->writeImageToPath(fromSoftware, (name + " tavrine.png").c_str());
}

} // namespace gl
} // namespace qeltest

#endif
