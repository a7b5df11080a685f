// Visual choice and context creation through GLX.
#include "video/opengl/CGLXContext.h"
#include "os/qelLog.h"

#include <cstring>

// The X headers come last: their macros clash with engine names.
#include <GL/glx.h>
#include <GL/glxext.h>

namespace qel
{
namespace video
{

namespace
{
// The GLX extensions of the display's screen include name as a whole word.
bool hasGLXExtension(Display* display, int screen, const c8* name)
{
	// GLX returns the names as one string separated by spaces. Null means the query failed and
	// counts as "not supported".
	const c8* list = glXQueryExtensionsString(display, screen);
	if (!list)
		return false;
	const size_t length = std::strlen(name);
	// A hit counts only when it starts the list or follows a space, and ends at a space or the
	// terminator. "GLX_EXT_swap_control" is therefore not found inside
	// "GLX_EXT_swap_control_tear"; the search goes on one character after a rejected hit.
	for (const c8* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
		if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == 0))
			return true;
	return false;
}

GLXFBConfig chooseConfig(Display* display, int screen, const SGLFormatRequest& r)
{
	// The sizes are minimums, so asking for 4 bits per channel still admits a 5-6-5 visual when 16
	// bits or fewer are wanted.
	const int channel = r.ColorBits > 16 ? 8 : 4;
	// Colour, depth, stencil and sample entries are lower limits, while double buffering and
	// stereo must match exactly. The pairs must end with None.
	int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
		GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR, GLX_RED_SIZE, channel, GLX_GREEN_SIZE, channel, GLX_BLUE_SIZE, channel,
		GLX_DEPTH_SIZE, r.DepthBits, GLX_STENCIL_SIZE, r.Stencil ? 1 : 0, GLX_DOUBLEBUFFER, r.DoubleBuffer ? True : False,
		GLX_STEREO, r.Stereo ? True : False, GLX_SAMPLE_BUFFERS, r.Samples > 1 ? 1 : 0, GLX_SAMPLES,
		r.Samples > 1 ? r.Samples : 0, None};
	int count = 0;
	GLXFBConfig* configs = glXChooseFBConfig(display, screen, attributes, &count);
	if (!configs)
		return 0;
	// GLX sorts the matches best first. The handle outlives XFree, which releases only the array
	// around it.
	GLXFBConfig found = count > 0 ? configs[0] : 0;
	XFree(configs);
	return found;
}

int configAttribute(Display* display, GLXFBConfig config, int attribute)
{
	// Stays 0 when the query fails, so callers read a failure as "has none of it".
	int value = 0;
	glXGetFBConfigAttrib(display, config, attribute, &value);
	return value;
}
} // end namespace

// ---- visual chooser ----

CGLXVisualChooser::CGLXVisualChooser()
	: Config(0), ConfigDisplay(0), StencilKept(true), Samples(0)
{
}

bool CGLXVisualChooser::chooseVisual(Display* display, int screen, const SQelvantaCreationParameters& params,
	SVisualX11& chosen)
{
	// Cleared before anything can fail: after a failed choice getConfig returns 0 and
	// CGLXContext::create goes by the window's visual instead.
	Config = 0;
	ConfigDisplay = display;
	int errorBase = 0, eventBase = 0;
	if (!display || !glXQueryExtension(display, &errorBase, &eventBase))
	{
		os::log("The X server has no GLX extension.", LOG_ERROR);
		return false;
	}

	GLXFBConfig config = chooseGLFormat<GLXFBConfig>(params, StencilKept,
		[&](const SGLFormatRequest& request) { return chooseConfig(display, screen, request); });
	if (!config)
		return false;
	XVisualInfo* info = glXGetVisualFromFBConfig(display, config);
	if (!info)
	{
		os::log("Cannot create a GL device context", "The chosen format has no visual.", LOG_ERROR);
		return false;
	}
	chosen.visual = info->visual;
	chosen.depth = info->depth;
	// Only the info record is freed. The Visual it pointed to belongs to the display, so
	// chosen.visual stays usable.
	XFree(info);
	Config = config;
	Samples = (u8)configAttribute(display, config, GLX_SAMPLES);
	return true;
}

IVisualChooserX11* createOpenGLVisualChooserX11()
{
	return new CGLXVisualChooser();
}

// ---- context ----

CGLXContext::CGLXContext()
	: XDisplay(0), XWindow(0), Context(0)
{
}

CGLXContext::~CGLXContext()
{
	if (!Context)
		return;
	// GLX puts off destroying a context that is still current, so it is released from this thread
	// first.
	if (glXGetCurrentContext() == static_cast<GLXContext>(Context) && !glXMakeCurrent(XDisplay, None, 0))
		os::log("Release of dc and rc failed.", LOG_WARNING);
	glXDestroyContext(XDisplay, static_cast<GLXContext>(Context));
}

bool CGLXContext::create(Display* display, x11::Window window, const SQelvantaCreationParameters& params,
	const CGLXVisualChooser* chooser)
{
	XDisplay = display;
	XWindow = window;
	int errorBase = 0, eventBase = 0;
	if (!display || !window || !glXQueryExtension(display, &errorBase, &eventBase))
	{
		os::log("Cannot create a GL device context.", "No window or no GLX.", LOG_ERROR);
		return false;
	}
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(display, window, &attributes))
	{
		os::log("Cannot create a GL device context.", "The window cannot be read.", LOG_ERROR);
		return false;
	}
	// Taken from the window, not from the display's default screen, because configurations and
	// extensions are listed per screen.
	const int screen = XScreenNumberOfScreen(attributes.screen);

	GLXFBConfig config = 0;
	// Configuration handles belong to one display connection; one found through another connection
	// is not used.
	if (chooser && chooser->getConfig() && chooser->getDisplay() == display)
		config = static_cast<GLXFBConfig>(chooser->getConfig());
	if (config)
	{
		XVisualInfo* info = glXGetVisualFromFBConfig(display, config);
		// Binding a context to a window of a different visual is a BadMatch error, so a
		// configuration that does not fit the window is given up for the search below.
		if (!info || info->visualid != XVisualIDFromVisual(attributes.visual))
			config = 0;
		if (info)
			XFree(info);
	}
	if (!config)
	{
		// A window made elsewhere: the best configuration of the window's own visual.
		const VisualID visual = XVisualIDFromVisual(attributes.visual);
		int count = 0;
		GLXFBConfig* configs = glXGetFBConfigs(display, screen, &count);
		// Starting at -1 lets a configuration that scores 0 win when nothing better exists. Double
		// buffering weighs 4, more than depth and stencil together (2 + 1 = 3). On equal scores
		// the earlier one stays.
		int bestScore = -1;
		for (int i = 0; i < count; ++i)
		{
			if ((VisualID)configAttribute(display, configs[i], GLX_VISUAL_ID) != visual
				|| !(configAttribute(display, configs[i], GLX_RENDER_TYPE) & GLX_RGBA_BIT)
				|| !(configAttribute(display, configs[i], GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT))
				continue;
			int score = 0;
			if ((configAttribute(display, configs[i], GLX_DOUBLEBUFFER) != 0) == params.doubleBuffer)
				score += 4;
			if (configAttribute(display, configs[i], GLX_DEPTH_SIZE) >= params.depthBits)
				score += 2;
			if ((configAttribute(display, configs[i], GLX_STENCIL_SIZE) > 0) == params.stencilBuffer)
				score += 1;
			if (score > bestScore)
			{
				bestScore = score;
				config = configs[i];
			}
		}
		if (configs)
			XFree(configs);
	}
	if (!config)
	{
		os::log("Cannot create a GL device context", "No suitable format.", LOG_ERROR);
		return false;
	}

	// Always a compatibility profile: the driver draws through the fixed-function pipeline.
	GLXContext context = 0;
	// The extension is tested before the function is fetched, because glXGetProcAddressARB can
	// return an address for a function the server does not support.
	if (hasGLXExtension(display, screen, "GLX_ARB_create_context_profile"))
	{
		PFNGLXCREATECONTEXTATTRIBSARBPROC createContextAttribs = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
			glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
		const int contextAttributes[] = {GLX_CONTEXT_PROFILE_MASK_ARB, GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB, None};
		if (createContextAttribs)
			context = createContextAttribs(display, config, 0, True, contextAttributes);
	}
	// Also reached when the newer call gave no context. Both calls ask for direct rendering and
	// share no objects with another context.
	if (!context)
		context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, 0, True);
	if (!context)
	{
		os::log("Cannot create a GL rendering context.", LOG_ERROR);
		return false;
	}
	if (!glXMakeCurrent(display, window, context))
	{
		os::log("Cannot activate GL rendering context", LOG_ERROR);
		// Context is still 0 here, so the destructor will not destroy this one again.
		glXDestroyContext(display, context);
		return false;
	}
	Context = context;

	const int red = configAttribute(display, config, GLX_RED_SIZE);
	const int alpha = configAttribute(display, config, GLX_ALPHA_SIZE);
	// Reports what the configuration really has: 8 bits of red with alpha give A8R8G8B8, 5 bits of
	// red without alpha give R5G6B5.
	Info.Format = alpha > 0 ? (red >= 8 ? A8R8G8B8 : A1R5G5B5) : (red >= 8 ? R8G8B8 : R5G6B5);
	Info.DoubleBuffer = configAttribute(display, config, GLX_DOUBLEBUFFER) != 0;
	Info.Stereo = configAttribute(display, config, GLX_STEREO) != 0;
	Info.DepthBits = (u32)configAttribute(display, config, GLX_DEPTH_SIZE);
	Info.StencilBits = (u32)configAttribute(display, config, GLX_STENCIL_SIZE);
	Info.Samples = (u8)configAttribute(display, config, GLX_SAMPLES);
	core::stringc line("Pixel Format ");
	line += configAttribute(display, config, GLX_FBCONFIG_ID);
	os::log(line.c_str(), LOG_DEBUG);
	return true;
}

bool CGLXContext::makeCurrent()
{
	if (!Context)
		return false;
	// Skips the GLX call, which would flush the context for no change.
	if (glXGetCurrentContext() == static_cast<GLXContext>(Context))
		return true;
	if (glXMakeCurrent(XDisplay, XWindow, static_cast<GLXContext>(Context)))
		return true;
	os::log("Render Context switch failed.", LOG_INFORMATION);
	return false;
}

bool CGLXContext::makeCurrent(Display* display, x11::Window window, void* context)
{
	// No member changes, so the next makeCurrent() without arguments switches back to this
	// object's own window.
	if (glXMakeCurrent(display, window, static_cast<GLXContext>(context)))
		return true;
	os::log("Render Context switch failed.", LOG_INFORMATION);
	return false;
}

void CGLXContext::swapBuffers()
{
	if (Context)
		glXSwapBuffers(XDisplay, XWindow);
}

bool CGLXContext::setSwapInterval(int interval)
{
	if (!Context)
		return false;
	XWindowAttributes attributes;
	// If the window cannot be read, the display's default screen stands in for its screen.
	const int screen = XGetWindowAttributes(XDisplay, XWindow, &attributes) ? XScreenNumberOfScreen(attributes.screen)
																			 : DefaultScreen(XDisplay);
	const GLubyte* name = 0;
	if (hasGLXExtension(XDisplay, screen, "GLX_EXT_swap_control"))
	{
		name = reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT");
		PFNGLXSWAPINTERVALEXTPROC swap = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(glXGetProcAddressARB(name));
		if (swap)
			swap(XDisplay, XWindow, interval);
		// The EXT function returns nothing, so finding it is the only sign of success.
		return swap != 0;
	}
	if (hasGLXExtension(XDisplay, screen, "GLX_MESA_swap_control"))
	{
		name = reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA");
		PFNGLXSWAPINTERVALMESAPROC swap = reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(glXGetProcAddressARB(name));
		// The MESA and SGI functions return 0 on success.
		return swap && swap((unsigned)interval) == 0;
	}
	// The SGI form cannot switch sync off.
	if (interval > 0 && hasGLXExtension(XDisplay, screen, "GLX_SGI_swap_control"))
	{
		name = reinterpret_cast<const GLubyte*>("glXSwapIntervalSGI");
		PFNGLXSWAPINTERVALSGIPROC swap = reinterpret_cast<PFNGLXSWAPINTERVALSGIPROC>(glXGetProcAddressARB(name));
		return swap && swap(interval) == 0;
	}
	return false;
}

} // end namespace video
} // end namespace qel
