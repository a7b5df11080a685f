// Pixel format choice and context creation through WGL.
#include "video/opengl/CWGLContextWin32.h"
#include "os/qelLog.h"

#include <windows.h>
#include <GL/gl.h>
#include <GL/wglext.h>

namespace qel
{
namespace video
{

namespace
{
// The closest format GDI offers for the request (0 when none).
int choosePlainFormat(HDC dc, const SGLFormatRequest& r, PIXELFORMATDESCRIPTOR& found)
{
	// This descriptor is only a wish list for ChoosePixelFormat, which may return something
	// poorer, so the chosen format is read back into found and checked below.
	PIXELFORMATDESCRIPTOR wanted = {};
	wanted.nSize = sizeof(wanted);
	wanted.nVersion = 1;
	wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (r.DoubleBuffer ? PFD_DOUBLEBUFFER : 0)
		| (r.Stereo ? PFD_STEREO : 0);
	wanted.iPixelType = PFD_TYPE_RGBA;
	// GDI counts colour bits without alpha, so a request of 32 becomes 24 colour and 8 alpha bits,
	// 24 becomes 24 and 0, and 16 becomes 16 and 0.
	wanted.cColorBits = static_cast<BYTE>(r.ColorBits > 16 ? 24 : 16);
	wanted.cAlphaBits = static_cast<BYTE>(r.ColorBits > 24 ? 8 : 0);
	wanted.cDepthBits = static_cast<BYTE>(r.DepthBits);
	wanted.cStencilBits = static_cast<BYTE>(r.Stencil ? 8 : 0);
	wanted.iLayerType = PFD_MAIN_PLANE;
	const int format = ChoosePixelFormat(dc, &wanted);
	if (format <= 0 || !DescribePixelFormat(dc, format, sizeof(found), &found))
		return 0;
	if (!(found.dwFlags & PFD_SUPPORT_OPENGL) || found.iPixelType != PFD_TYPE_RGBA)
		return 0;
	// GDI gives the nearest format; buffers asked for must really be there.
	if ((r.Stencil && found.cStencilBits == 0) || (r.DepthBits > 0 && found.cDepthBits < r.DepthBits)
		|| (r.DoubleBuffer && !(found.dwFlags & PFD_DOUBLEBUFFER)))
		return 0;
	return format;
}

// A multisampled format through WGL_ARB_pixel_format (0 when none or the extension is missing).
int chooseSampledFormat(PFNWGLCHOOSEPIXELFORMATARBPROC choose, HDC dc, const SGLFormatRequest& r)
{
	if (!choose)
		return 0;
	// WGL treats channel sizes as minimums: 4 per channel lets 16-bit layouts such as 5-6-5 match,
	// while 8 demands true colour.
	const int channel = r.ColorBits > 16 ? 8 : 4;
	// Name and value pairs ended by a single 0. Depth, stencil and sample counts are minimums too,
	// so asking for 1 stencil bit accepts an 8-bit buffer.
	const int attributes[] = {WGL_DRAW_TO_WINDOW_ARB, TRUE, WGL_SUPPORT_OPENGL_ARB, TRUE, WGL_ACCELERATION_ARB,
		WGL_FULL_ACCELERATION_ARB, WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB, WGL_RED_BITS_ARB, channel,
		WGL_GREEN_BITS_ARB, channel, WGL_BLUE_BITS_ARB, channel, WGL_DEPTH_BITS_ARB, r.DepthBits,
		WGL_STENCIL_BITS_ARB, r.Stencil ? 1 : 0, WGL_DOUBLE_BUFFER_ARB, r.DoubleBuffer ? TRUE : FALSE, WGL_STEREO_ARB,
		r.Stereo ? TRUE : FALSE, WGL_SAMPLE_BUFFERS_ARB, 1, WGL_SAMPLES_ARB, r.Samples, 0};
	int format = 0;
	UINT count = 0;
	// The call can succeed with no match, which shows only in count.
	if (!choose(dc, attributes, 0, 1, &format, &count) || count == 0)
		return 0;
	return format;
}

LRESULT CALLBACK probeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	return DefWindowProcW(window, message, wParam, lParam);
}

// wglChoosePixelFormatARB needs a current context: a hidden window with a plain format gives one.
PFNWGLCHOOSEPIXELFORMATARBPROC fetchChoosePixelFormat()
{
	static const wchar_t ClassName[] = L"QelvantaWGLProbe";
	WNDCLASSW windowClass = {};
	windowClass.style = CS_OWNDC;
	windowClass.lpfnWndProc = probeProcedure;
	windowClass.hInstance = GetModuleHandleW(nullptr);
	windowClass.lpszClassName = ClassName;
	// The class stays registered after the first probe, so a later call meets
	// ERROR_CLASS_ALREADY_EXISTS and carries on.
	if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
		return 0;
	HWND window = CreateWindowExW(0, ClassName, L"", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr,
		GetModuleHandleW(nullptr), nullptr);
	if (!window)
		return 0;
	PFNWGLCHOOSEPIXELFORMATARBPROC choose = 0;
	HDC dc = GetDC(window);
	PIXELFORMATDESCRIPTOR pfd;
	const SGLFormatRequest plain = {32, 0, false, true, false, 0};
	const int format = dc ? choosePlainFormat(dc, plain, pfd) : 0;
	// A zero format stops the test here, before pfd is read; otherwise choosePlainFormat has
	// filled pfd.
	if (format && SetPixelFormat(dc, format, &pfd))
	{
		// Whatever context the calling thread had current is remembered, because the probe must
		// displace it for a moment.
		HGLRC previous = wglGetCurrentContext();
		HDC previousDC = wglGetCurrentDC();
		HGLRC context = wglCreateContext(dc);
		if (context && wglMakeCurrent(dc, context))
		{
			// wglGetProcAddress resolves extension functions only while a context is current,
			// hence the lookup between the two wglMakeCurrent calls.
			choose = reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(
				reinterpret_cast<void*>(wglGetProcAddress("wglChoosePixelFormatARB")));
			// With nothing current beforehand both handles are null, which simply leaves the
			// thread without a context.
			wglMakeCurrent(previousDC, previous);
		}
		if (context)
			wglDeleteContext(context);
	}
	if (dc)
		ReleaseDC(window, dc);
	DestroyWindow(window);
	return choose;
}

int formatAttribute(HDC dc, int format, int attribute)
{
	// The query needs a current context, which exists once the driver's context is made.
	PFNWGLGETPIXELFORMATATTRIBIVARBPROC get = reinterpret_cast<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>(
		reinterpret_cast<void*>(wglGetProcAddress("wglGetPixelFormatAttribivARB")));
	int value = 0;
	if (!get || !get(dc, format, 0, 1, &attribute, &value))
		return 0;
	return value;
}
} // end namespace

CWGLContext::CWGLContext()
	: Window(0), DeviceContext(0), Context(0)
{
}

// Teardown runs context first, then device context. After a create that failed part-way Context is
// null, and only the device context is given back.
CWGLContext::~CWGLContext()
{
	HGLRC context = static_cast<HGLRC>(Context);
	if (context)
	{
		// Only this object's own context is released from the thread; another one that is current
		// stays so.
		if (wglGetCurrentContext() == context && !wglMakeCurrent(nullptr, nullptr))
			os::log("Release of dc and rc failed.", LOG_WARNING);
		if (!wglDeleteContext(context))
			os::log("Release of rendering context failed.", LOG_WARNING);
	}
	if (DeviceContext)
		ReleaseDC(static_cast<HWND>(Window), static_cast<HDC>(DeviceContext));
}

bool CWGLContext::create(void* window, const SQelvantaCreationParameters& params, bool& stencilKept)
{
	stencilKept = true;
	HWND hwnd = static_cast<HWND>(window);
	HDC dc = hwnd ? GetDC(hwnd) : nullptr;
	if (!dc)
	{
		os::log("Cannot create a GL device context.", "No window.", LOG_ERROR);
		return false;
	}
	// Stored before the steps that can fail, so that the destructor releases the device context
	// after an early return.
	Window = window;
	DeviceContext = dc;

	// A window keeps the first pixel format it is given: a host's window may already have one.
	int format = GetPixelFormat(dc);
	if (format <= 0)
	{
		// The probe is worth its cost only for multisampling. If it returns null, each sampled
		// request fails at once and chooseGLFormat falls through to the plain choice.
		PFNWGLCHOOSEPIXELFORMATARBPROC chooseARB = params.antiAlias > 1 ? fetchChoosePixelFormat() : 0;
		PIXELFORMATDESCRIPTOR pfd;
		// With antiAlias 4 the requests carry 4, 3 and 2 samples through WGL, then 0 through GDI,
		// before any buffer is given up.
		format = chooseGLFormat<int>(params, stencilKept, [&](const SGLFormatRequest& request) {
			return request.Samples > 1 ? chooseSampledFormat(chooseARB, dc, request) : choosePlainFormat(dc, request, pfd);
		});
		if (!format)
			return false;
		// Described again because a format found through WGL has not filled pfd.
		if (!DescribePixelFormat(dc, format, sizeof(pfd), &pfd) || !SetPixelFormat(dc, format, &pfd))
		{
			os::log("Cannot set the pixel format.", LOG_ERROR);
			return false;
		}
	}

	HGLRC context = wglCreateContext(dc);
	if (!context)
	{
		os::log("Cannot create a GL rendering context.", LOG_ERROR);
		return false;
	}
	if (!wglMakeCurrent(dc, context))
	{
		os::log("Cannot activate GL rendering context", LOG_ERROR);
		wglDeleteContext(context);
		return false;
	}
	// Set only once the context is current, so after a failure makeCurrent and swapBuffers see
	// null and do nothing.
	Context = context;

	PIXELFORMATDESCRIPTOR pfd;
	DescribePixelFormat(dc, format, sizeof(pfd), &pfd);
	// Red 8 with alpha 0 gives R8G8B8, red 5 with alpha 0 gives R5G6B5, and red 5 with some alpha
	// gives A1R5G5B5.
	Info.Format = pfd.cAlphaBits > 0 ? (pfd.cRedBits >= 8 ? A8R8G8B8 : A1R5G5B5) : (pfd.cRedBits >= 8 ? R8G8B8 : R5G6B5);
	Info.DoubleBuffer = (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0;
	Info.Stereo = (pfd.dwFlags & PFD_STEREO) != 0;
	Info.DepthBits = pfd.cDepthBits;
	Info.StencilBits = pfd.cStencilBits;
	// Must come after wglMakeCurrent; without the extension the count is 0.
	Info.Samples = static_cast<u8>(formatAttribute(dc, format, WGL_SAMPLES_ARB));
	core::stringc line("Pixel Format ");
	line += format;
	os::log(line.c_str(), LOG_DEBUG);
	return true;
}

bool CWGLContext::makeCurrent()
{
	if (!Context)
		return false;
	if (wglGetCurrentContext() == static_cast<HGLRC>(Context))
		return true;
	if (wglMakeCurrent(static_cast<HDC>(DeviceContext), static_cast<HGLRC>(Context)))
		return true;
	os::log("Render Context switch failed.", LOG_INFORMATION);
	return false;
}

bool CWGLContext::makeCurrent(void* deviceContext, void* context)
{
	// The members stay untouched, so the overload without arguments later notices the foreign
	// context and switches back.
	if (wglMakeCurrent(static_cast<HDC>(deviceContext), static_cast<HGLRC>(context)))
		return true;
	os::log("Render Context switch failed.", LOG_INFORMATION);
	return false;
}

void CWGLContext::swapBuffers()
{
	if (Context)
		SwapBuffers(static_cast<HDC>(DeviceContext));
}

bool CWGLContext::setSwapInterval(int interval)
{
	if (!Context)
		return false;
	PFNWGLSWAPINTERVALEXTPROC swap = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(
		reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
	// A missing extension short-circuits to false.
	return swap && swap(interval);
}

} // end namespace video
} // end namespace qel
