// The OpenGL driver.
//
// Sections:
//   1. creation, context and initialisation, destruction
//   2. frame: begin, end, clearing
//   3. features and transforms
//   4. materials: stage cache, basic render states, wrap modes, 3D and 2D modes
//   5. vertex submission
//   6. hardware buffers
//   7. 2D drawing, 3D lines
//   8. stencil shadows
//   9. lights, fog, clip planes
//  10. textures and render targets
//  11. screenshots, occlusion queries, resize and view port, remaining answers
//  12. material renderer services, shader materials
#include "video/opengl/COpenGLDriver.h"
#include "video/opengl/COpenGLTexture.h"
#include "video/opengl/COpenGLMaterialRenderers.h"
#include "video/CImage.h"
#include "io/IAttributes.h"
#include "scene/IMeshBuffer.h"
#include "os/qelLog.h"

#include <cstdint>
#include <cstring>

namespace qel
{
namespace video
{

namespace
{
// Offsets of the extra attributes in the larger vertex kinds (after the 36 bytes of S3DVertex).
const u32 TCoords2Offset = 36, TangentOffset = 36, BinormalOffset = 48;
// The array pointers rely on these sizes: 36 bytes plus two floats make 44 for the second
// coordinates, and 36 plus two vectors of 12 bytes make 60 for tangent and binormal. A padded or
// reordered vertex would feed wrong data to OpenGL.
static_assert(sizeof(S3DVertex) == 36 && sizeof(S3DVertex2TCoords) == 44 && sizeof(S3DVertexTangents) == 60,
	"packed vertex kinds");

const c8 ForeignTexture[] = "Fatal Error: Tried to set a texture not owned by this driver.";

u32 vertexPitch(E_VERTEX_TYPE type)
{
	// Serves as stride for the arrays and as step through vertex memory. An unknown kind counts as
	// the standard vertex, which is why uploadVertexBuffer checks the kind before it asks.
	switch (type)
	{
	case EVT_2TCOORDS:
		return sizeof(S3DVertex2TCoords);
	case EVT_TANGENTS:
		return sizeof(S3DVertexTangents);
	default:
		return sizeof(S3DVertex);
	}
}

// An engine colour (a little-endian ARGB word) rewritten in place as the bytes R, G, B, A.
void toRGBA(u8* c)
{
	// The word is copied out before the bytes are overwritten, since source and target are the
	// same memory. 0x80FF4000 lies in memory as 00 40 FF 80 and becomes FF 40 00 80.
	u32 value;
	std::memcpy(&value, c, 4);
	const SColor color(value);
	c[0] = (u8)color.getRed();
	c[1] = (u8)color.getGreen();
	c[2] = (u8)color.getBlue();
	c[3] = (u8)color.getAlpha();
}

// The engine's texture matrix in OpenGL's layout for 2D texture coordinates.
void textureMatrixToGL(const core::matrix4& m, GLfloat* gl)
{
	// Indices 0, 5, 10 and 15 are the diagonal, so this starts from the identity.
	for (u32 i = 0; i < 16; ++i)
		gl[i] = (i % 5 == 0) ? 1.f : 0.f;
	gl[0] = m[0];
	gl[1] = m[1];
	gl[4] = m[4];
	gl[5] = m[5];
	// The engine keeps the 2D offset in the third row, OpenGL applies it from the fourth. An
	// offset left at index 8 or 9 would be multiplied by the r coordinate, which is 0 for 2D
	// coordinates, and be lost.
	gl[12] = m[8];
	gl[13] = m[9];
}

// One quad of a GL_QUADS block: the target rectangle showing the source rectangle.
void texturedQuad(const core::rect<s32>& target, const core::rect<s32>& source, f32 invW, f32 invH)
{
	// Pixels become fractions of the image: pixel 64 of a 256 pixel wide image gives 0.25. The
	// inverse sizes come from the caller, so a batch divides only once.
	const f32 u0 = source.UpperLeftCorner.X * invW, v0 = source.UpperLeftCorner.Y * invH;
	const f32 u1 = source.LowerRightCorner.X * invW, v1 = source.LowerRightCorner.Y * invH;
	// The corners run around the rectangle from the upper left over the upper right. The caller
	// must be between glBegin(GL_QUADS) and glEnd.
	glTexCoord2f(u0, v0);
	glVertex2f((GLfloat)target.UpperLeftCorner.X, (GLfloat)target.UpperLeftCorner.Y);
	glTexCoord2f(u1, v0);
	glVertex2f((GLfloat)target.LowerRightCorner.X, (GLfloat)target.UpperLeftCorner.Y);
	glTexCoord2f(u1, v1);
	glVertex2f((GLfloat)target.LowerRightCorner.X, (GLfloat)target.LowerRightCorner.Y);
	glTexCoord2f(u0, v1);
	glVertex2f((GLfloat)target.UpperLeftCorner.X, (GLfloat)target.LowerRightCorner.Y);
}

void colorToFloats(SColor c, GLfloat* out)
{
	out[0] = c.getRed() / 255.f;
	out[1] = c.getGreen() / 255.f;
	out[2] = c.getBlue() / 255.f;
	out[3] = c.getAlpha() / 255.f;
}

void colorfToFloats(const SColorf& c, GLfloat* out)
{
	out[0] = c.r;
	out[1] = c.g;
	out[2] = c.b;
	out[3] = c.a;
}

// Blend factors of the material and render-target records.
const GLenum BlendFactors[] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_COLOR,
	GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
	GL_SRC_ALPHA_SATURATE};
// The table is indexed with the enum value, so its order must follow the enum. setRenderTargets
// checks values against the last index, 10, before it looks one up.
static_assert(sizeof(BlendFactors) / sizeof(BlendFactors[0]) == (u32)BlendFactor::SrcAlphaSaturate + 1,
	"one GL factor per blend factor");

// Depth functions by DepthFunction value (0 is "off").
const GLenum DepthFunctions[] = {GL_ALWAYS, GL_LEQUAL, GL_EQUAL, GL_LESS, GL_NOTEQUAL, GL_GEQUAL, GL_GREATER, GL_ALWAYS};
// setBasicRenderStates switches the depth test off for value 0, so it does not look up the first
// entry.
static_assert(sizeof(DepthFunctions) / sizeof(DepthFunctions[0]) == (u32)DepthFunction::Always + 1,
	"one GL function per depth function");

// The positions matter beyond this table: setBasicRenderStates compares with the plain numbers 1
// (diffuse), 2 (ambient), 3 (emission), 4 (specular) and 5 (ambient and diffuse). A changed order
// must be carried over there.
const GLenum ColorMaterialModes[] = {0, GL_DIFFUSE, GL_AMBIENT, GL_EMISSION, GL_SPECULAR, GL_AMBIENT_AND_DIFFUSE};
static_assert(sizeof(ColorMaterialModes) / sizeof(ColorMaterialModes[0]) == (u32)ColorMaterialMode::DiffuseAndAmbient + 1,
	"one GL mode per colour-material mode");
} // end namespace

// ==== 1. creation, context and initialisation, destruction ====

COpenGLDriver::COpenGLDriver(const SQelvantaCreationParameters& params, io::IFileSystem* io)
	: CNullDriver(io, params.windowSize), Params(params), CurrentRenderMode(ModeNone), ResetRenderStates(true),
	  Transformation3DChanged(true), SRGB(params.srgb), AntiAlias(params.antiAlias), FrameBufferFormat(A8R8G8B8),
	  CurrentTarget(RenderTargetKind::FrameBuffer), CurrentRendertargetSize(0, 0), RenderTargetTexture(0)
{
	// No GL call may be made here, as the context does not exist before initDriver; genericInit
	// sets the GL state up later.
	setDebugName("COpenGLDriver");
	for (const ITexture*& texture : CurrentTexture)
		texture = 0;
}

COpenGLDriver::~COpenGLDriver()
{
	// Deleting textures, buffers and queries acts on the current context, so this driver's own one
	// is made current first. The Context member is destroyed after this body has run and therefore
	// outlives the GL objects.
	const bool current = Context.makeCurrent();
	RequestedLights.clear();
	// Leaves a render texture while it still exists. It needs a current context and is skipped
	// without one.
	if (current)
		setRenderTarget(0, false, false, SColor(0));
	for (u32 i = 0; i < MaterialRendererList.size(); ++i)
		if (MaterialRendererList[i].Renderer)
			MaterialRendererList[i].Renderer->drop();
	MaterialRendererList.clear();
	// The texture stages hold references of their own. They are given back before the texture list
	// lets go of its textures.
	disableTextures(0);
	removeAllOcclusionQueries();
	removeAllHardwareBuffers();
	deleteAllTextures();
	// The list holds one reference to each shared depth buffer; this gives it back.
	for (u32 i = 0; i < DepthTextures.size(); ++i)
		DepthTextures[i]->drop();
	DepthTextures.clear();
	if (current)
		testGLError("driver release");
}

#ifdef _WIN32
IVideoDriver* createOpenGLDriverWin32(const SQelvantaCreationParameters& params, io::IFileSystem* io, void* window)
{
	COpenGLDriver* driver = new COpenGLDriver(params, io);
	// On failure the drop runs the destructor on the half-made driver, and the caller gets 0.
	if (!driver->initDriver(window))
	{
		driver->drop();
		return 0;
	}
	return driver;
}

bool COpenGLDriver::initDriver(void* window)
{
	bool stencilKept = true;
	if (!Context.create(window, Params, stencilKept))
		return false;
	// Turned off here so that the shadow methods, which test this flag, draw nothing.
	if (!stencilKept)
		Params.stencilBuffer = false;
	WindowData.DeviceContext = Context.getDeviceContext();
	WindowData.RenderingContext = Context.getContext();
	WindowData.Window = window;
	return initContextState();
}
#else
IVideoDriver* createOpenGLDriverX11(const SQelvantaCreationParameters& params, io::IFileSystem* io, Display* display,
	x11::Window window, IVisualChooserX11* chooser)
{
	COpenGLDriver* driver = new COpenGLDriver(params, io);
	// The cast gives null both for no chooser and for a chooser of another kind. Context.create
	// then picks a configuration from the window's own visual.
	if (!driver->initDriver(display, window, dynamic_cast<CGLXVisualChooser*>(chooser)))
	{
		driver->drop();
		return 0;
	}
	return driver;
}

bool COpenGLDriver::initDriver(Display* display, x11::Window window, const CGLXVisualChooser* chooser)
{
	// Done before the context is made, because create compares each configuration's stencil buffer
	// with this flag when it has to search for one.
	if (chooser && !chooser->stencilKept())
		Params.stencilBuffer = false;
	if (!Context.create(display, window, Params, chooser))
		return false;
	WindowData.DeviceContext = display;
	WindowData.RenderingContext = Context.getContext();
	// An X window is a number, not a pointer. beginScene undoes this cast when the window data is
	// handed back to it.
	WindowData.Window = reinterpret_cast<void*>((uintptr_t)window);
	return initContextState();
}
#endif

// What the frame buffer turned out to have, then the driver's state on the current context.
bool COpenGLDriver::initContextState()
{
	// From here on Params describes what was obtained, not what was asked for. Later choices, such
	// as back or front buffer in setRenderTarget, depend on that.
	const SGLBufferInfo& info = Context.getBufferInfo();
	FrameBufferFormat = info.Format;
	Params.doubleBuffer = info.DoubleBuffer;
	Params.stereoBuffer = info.Stereo;
	if (Params.stencilBuffer && !info.StencilBits)
	{
		os::log("The window's visual has no stencil buffer, stencil shadows are disabled.", LOG_WARNING);
		// Without this the shadow passes would run with no stencil values to test and darken the
		// whole picture.
		Params.stencilBuffer = false;
	}
	if (Params.depthBits && !info.DepthBits)
		os::log("The window's visual has no depth buffer, depth tests have no effect.", LOG_WARNING);
	// The field is one byte wide, so larger values are capped at 255.
	Params.depthBits = (u8)(info.DepthBits > 255 ? 255 : info.DepthBits);
	AntiAlias = info.Samples;

	genericInit();
	// The interval is also set to 0 when sync is not wanted, which switches off a system default.
	// The message appears only if sync was asked for and could not be set.
	if (!Context.setSwapInterval(Params.vsync ? 1 : 0) && Params.vsync)
		os::log("No swap control is offered; vertical sync stays as the system sets it.", LOG_INFORMATION);
	testGLError("initialisation");
	return true;
}

void COpenGLDriver::genericInit()
{
	const c8* version = reinterpret_cast<const c8*>(glGetString(GL_VERSION));
	core::stringc versionText(version ? version : "");
	// Cuts the text at the first space from index 7 on, which keeps one word after a short number:
	// "4.6.0 Compatibility Profile" becomes "4.6.0 Compatibility".
	for (u32 i = 7; i < versionText.size(); ++i)
		if (versionText[i] == ' ')
		{
			versionText = versionText.subString(0, i);
			break;
		}
	Name = L"OpenGL ";
	Name += core::stringw(versionText.c_str());
	core::stringc nameLine("Using renderer: ");
	nameLine += versionText.c_str();
	os::log(nameLine.c_str(), LOG_INFORMATION);
	const c8* renderer = reinterpret_cast<const c8*>(glGetString(GL_RENDERER));
	const c8* vendor = reinterpret_cast<const c8*>(glGetString(GL_VENDOR));
	os::log(renderer ? renderer : "", vendor ? vendor : "", LOG_INFORMATION);
	VendorName = vendor ? vendor : "";

	for (const ITexture*& texture : CurrentTexture)
		texture = 0;
	// Comes before the first use of hasExtension, queryFeature and the Max limits in this method.
	initExtensions(Params.stencilBuffer);

	if (queryFeature(DriverFeature::ArbGlsl))
	{
		core::stringc glsl;
		// The version is one number with two digits after the point: 330 is written as "3.30".
		glsl += (u32)(ShaderLanguageVersion / 100);
		glsl += ".";
		glsl += (u32)(ShaderLanguageVersion % 100);
		os::log("GLSL version", glsl.c_str(), LOG_INFORMATION);
	}
	else
		os::log("GLSL not available.", LOG_INFORMATION);

	DriverAttributes->setAttribute("MaxTextures", (s32)MaxTextureUnits);
	DriverAttributes->setAttribute("MaxSupportedTextures", (s32)MaxSupportedTextures);
	DriverAttributes->setAttribute("MaxLights", (s32)MaxLights);
	DriverAttributes->setAttribute("MaxAnisotropy", (s32)MaxAnisotropy);
	DriverAttributes->setAttribute("MaxUserClipPlanes", (s32)MaxUserClipPlanes);
	DriverAttributes->setAttribute("MaxAuxBuffers", (s32)MaxAuxBuffers);
	DriverAttributes->setAttribute("MaxMultipleRenderTargets", (s32)MaxMultipleRenderTargets);
	// The attribute is signed, so a larger limit is capped instead of turning negative.
	DriverAttributes->setAttribute("MaxIndices", (s32)(MaxIndices > 0x7FFFFFFF ? 0x7FFFFFFF : MaxIndices));
	DriverAttributes->setAttribute("MaxTextureSize", (s32)MaxTextureSize);
	DriverAttributes->setAttribute("MaxGeometryVerticesOut", (s32)MaxGeometryVerticesOut);
	DriverAttributes->setAttribute("MaxTextureLODBias", MaxTextureLODBias);
	DriverAttributes->setAttribute("Version", (s32)Version);
	DriverAttributes->setAttribute("ShaderLanguageVersion", (s32)ShaderLanguageVersion);
	DriverAttributes->setAttribute("AntiAlias", (s32)AntiAlias);

	// glReadPixels in createScreenShot then writes its rows without padding. With OpenGL's default
	// of 4, a row of three 24-bit pixels would take 12 bytes instead of 9.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	// rows of 24-bit images are not padded either
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glViewport(0, 0, (GLsizei)ScreenSize.Width, (GLsizei)ScreenSize.Height);
	// The list gets one entry per hardware plane, so a plane index is valid for both or for
	// neither.
	UserClipPlanes.clear();
	for (u32 i = 0; i < MaxUserClipPlanes; ++i)
		UserClipPlanes.pushBack(SUserClipPlane());
	// setRenderStates3DMode below loads these matrices, so they need values first.
	for (core::matrix4& m : Matrices)
		m.makeIdentity();
	setAmbientLight(SColorf(0.f, 0.f, 0.f, 0.f));

	if (hasExtension(EXT_separate_specular_color))
		glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
	glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);

	// Correct output needs both halves, linear reads from sRGB textures and encoding on write.
	// With only one of them the picture would come out too dark or too bright, so SRGB stays
	// false.
	SRGB = Params.srgb && (hasExtension(ARB_framebuffer_sRGB) || hasExtension(EXT_framebuffer_sRGB))
		&& hasExtension(EXT_texture_sRGB);
	if (SRGB)
		glEnable(GL_FRAMEBUFFER_SRGB);

	glClearDepth(1.0);
	glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
	glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
	glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST);
	glDepthFunc(GL_LEQUAL);
	// Front faces are clockwise here, against OpenGL's default. Face culling in
	// setBasicRenderStates and the two passes of the shadow volumes depend on it.
	glFrontFace(GL_CW);
	extProvokingVertex(GL_FIRST_VERTEX_CONVENTION);

	// The renderers must be registered before the next call, which looks the material's type up in
	// their list.
	addOpenGLMaterialRenderers(this);
	setRenderStates3DMode();
	glAlphaFunc(GL_GREATER, 0.f);
	setFog(Fog.Color, Fog.Type, Fog.Start, Fog.End, Fog.Density, Fog.PixelFog, Fog.RangeFog);
	// Render-target images are stored bottom-up: v becomes 1 - v.
	TextureFlipMatrix.makeIdentity();
	// Entry 5 scales v and entry 9 shifts it, in the engine's layout: v = 0.25 gives -0.25 + 1 =
	// 0.75. textureMatrixToGL moves the shift to its place for OpenGL.
	TextureFlipMatrix[5] = -1.f;
	TextureFlipMatrix[9] = 1.f;
	// setRenderStates3DMode has just cleared this flag. Raising it again makes the first real draw
	// apply its whole material.
	ResetRenderStates = true;
	checkDebugErrors("generic initialisation");
}

// ==== 2. frame: begin, end, clearing ====

bool COpenGLDriver::beginScene(bool backBuffer, bool zBuffer, SColor color, const SDriverWindowData& videoData,
	core::rect<s32>* sourceRect)
{
	CNullDriver::beginScene(backBuffer, zBuffer, color, videoData, sourceRect);
	bool current;
	// All three handles are needed to draw into a host's window; if one is missing, the driver's
	// own window is used.
	if (videoData.Window && videoData.DeviceContext && videoData.RenderingContext)
#ifdef _WIN32
		current = Context.makeCurrent(videoData.DeviceContext, videoData.RenderingContext);
#else
		current = Context.makeCurrent(static_cast<Display*>(videoData.DeviceContext),
			(x11::Window)reinterpret_cast<uintptr_t>(videoData.Window), videoData.RenderingContext);
#endif
	else
		current = Context.makeCurrent();
	// Returns before clearing, since the clear would reach whatever context is current instead.
	if (!current)
		return false;
	clearBuffers(backBuffer, zBuffer, false, color);
	return true;
}

bool COpenGLDriver::endScene()
{
	CNullDriver::endScene();
	glFlush();
	if (!Context.getContext())
		return false;
	Context.swapBuffers();
	checkDebugErrors("end of frame");
	return true;
}

bool COpenGLDriver::clearBuffers(bool backBuffer, bool zBuffer, bool stencil, SColor color)
{
	GLbitfield mask = 0;
	if (backBuffer)
	{
		glClearColor(color.getRed() / 255.f, color.getGreen() / 255.f, color.getBlue() / 255.f,
			color.getAlpha() / 255.f);
		mask |= GL_COLOR_BUFFER_BIT;
	}
	if (zBuffer)
	{
		// glClear obeys the depth mask, so writing must be on or the depth buffer would keep its
		// old values.
		glDepthMask(GL_TRUE);
		// Records the changed mask. If the current material does not write depth, it now differs
		// from LastMaterial and setRenderStates3DMode applies it again.
		LastMaterial.ZWriteEnable = true;
		mask |= GL_DEPTH_BUFFER_BIT;
	}
	if (stencil)
		mask |= GL_STENCIL_BUFFER_BIT;
	if (!mask)
		return true;
	// A target copied from the frame buffer owns only its corner of the window.
	const bool copied = RenderTargetTexture && !static_cast<COpenGLTexture*>(RenderTargetTexture)->isFrameBufferObject();
	if (copied)
	{
		// glClear ignores the view port but obeys the scissor box, so the box is what limits it to
		// the target's corner.
		glEnable(GL_SCISSOR_TEST);
		glScissor(0, 0, (GLsizei)CurrentRendertargetSize.Width, (GLsizei)CurrentRendertargetSize.Height);
	}
	glClear(mask);
	if (copied)
		glDisable(GL_SCISSOR_TEST);
	return true;
}

void COpenGLDriver::clearZBuffer()
{
	clearBuffers(false, true, false, SColor(0));
}

// ==== 3. features and transforms ====

bool COpenGLDriver::queryFeature(DriverFeature feature) const
{
	// The range check guards the array access. A feature switched off by the application is
	// reported as missing even if OpenGL has it.
	if ((u32)feature >= DriverFeatureCount || !FeatureSwitches[(u32)feature])
		return false;
	return queryOpenGLFeature(feature);
}

const core::matrix4& COpenGLDriver::getTransform(TransformState state) const
{
	// An unknown state returns the shared NullTransform, so the reference is valid in both cases.
	return (u32)state < TransformStateCount ? Matrices[(u32)state] : NullTransform;
}

void COpenGLDriver::loadModelView()
{
	glMatrixMode(GL_MODELVIEW);
	// OpenGL converts a clip plane with the model-view matrix of the moment. The view matrix is
	// therefore loaded alone, the planes are sent, and only then is the world matrix multiplied
	// in. With the world matrix loaded first, the planes would move with each object.
	glLoadMatrixf(Matrices[(u32)TransformState::View].pointer());
	// clip planes are given in world space
	for (u32 i = 0; i < UserClipPlanes.size(); ++i)
		if (UserClipPlanes[i].Enabled)
			uploadClipPlane(i);
	glMultMatrixf(Matrices[(u32)TransformState::World].pointer());
}

void COpenGLDriver::setTransform(TransformState state, const core::matrix4& mat)
{
	if ((u32)state >= TransformStateCount)
		return;
	Matrices[(u32)state] = mat;
	// Tells setRenderStates2DMode that its projection may have been replaced and must be loaded
	// again.
	Transformation3DChanged = true;
	switch (state)
	{
	case TransformState::View:
	case TransformState::World:
		loadModelView();
		break;
	case TransformState::Projection:
		glMatrixMode(GL_PROJECTION);
		glLoadMatrixf(mat.pointer());
		break;
	default:
	{
		// The remaining states are the texture matrices, numbered from Texture0 on. A stage beyond
		// the hardware's units keeps its matrix in Matrices but sends nothing to OpenGL.
		const u32 stage = (u32)state - (u32)TransformState::Texture0;
		if (stage >= MaxTextureUnits || (stage && !MultiTextureExtension))
			break;
		extActiveTexture(GL_TEXTURE0 + stage);
		glMatrixMode(GL_TEXTURE);
		// A render target is stored bottom-up, so it needs the flip even under an identity matrix.
		// The answer comes from the stage cache, so the texture must be set before its matrix.
		const bool target = CurrentTexture[stage] && CurrentTexture[stage]->isRenderTarget();
		if (mat.isIdentity() && !target)
			glLoadIdentity();
		else
		{
			GLfloat gl[16];
			// The right-hand matrix acts first: the material's own matrix moves the coordinates,
			// then the flip turns the result over.
			textureMatrixToGL(target ? TextureFlipMatrix * mat : mat, gl);
			glLoadMatrixf(gl);
		}
		// Unit 0 is the resting state. Code such as setRenderStates2DMode sets texture parameters
		// without choosing a unit.
		if (stage)
			extActiveTexture(GL_TEXTURE0);
		break;
	}
	}
}

// ==== 4. materials ====

bool COpenGLDriver::setActiveTexture(u32 stage, const ITexture* texture)
{
	if (stage >= MaxSupportedTextures || stage >= MaterialMaxTextures || (stage && !MultiTextureExtension))
		return false;
	// The cache saves the GL calls when nothing changes. Code that binds a texture past it must
	// call restoreStageBinding, or this test would trust a binding that is gone.
	if (CurrentTexture[stage] == texture)
		return true;
	extActiveTexture(GL_TEXTURE0 + stage);
	// A stage holds a reference to its texture, so a texture dropped elsewhere lives on while it
	// is bound.
	if (texture)
		texture->grab();
	if (CurrentTexture[stage])
		CurrentTexture[stage]->drop();
	CurrentTexture[stage] = texture;
	bool result = true;
	if (texture && texture->getDriverType() != DRIVER_OPENGL)
	{
		glDisable(GL_TEXTURE_2D);
		// Gives back the reference taken above. The stage ends empty and disabled in cache and
		// OpenGL alike, and false tells the 2D methods not to draw.
		texture->drop();
		CurrentTexture[stage] = 0;
		os::log(ForeignTexture, LOG_ERROR);
		result = false;
	}
	else if (texture)
	{
		glEnable(GL_TEXTURE_2D);
		glBindTexture(GL_TEXTURE_2D, static_cast<const COpenGLTexture*>(texture)->getOpenGLTextureName());
	}
	else
		glDisable(GL_TEXTURE_2D);
	if (stage)
		extActiveTexture(GL_TEXTURE0);
	return result;
}

void COpenGLDriver::disableTextures(u32 fromStage)
{
	// Goes through setActiveTexture, so references are released and the cache stays in step with
	// OpenGL.
	for (u32 i = fromStage; i < MaxSupportedTextures && i < MaterialMaxTextures; ++i)
		setActiveTexture(i, 0);
}

void COpenGLDriver::restoreStageBinding(u32 stage)
{
	if (stage >= MaterialMaxTextures)
		return;
	// Binds again what the cache believes is bound, after other code has bound a texture of its
	// own on this unit. Whether texturing is enabled is left as it was.
	extActiveTexture(GL_TEXTURE0 + stage);
	glBindTexture(GL_TEXTURE_2D,
		CurrentTexture[stage] ? static_cast<const COpenGLTexture*>(CurrentTexture[stage])->getOpenGLTextureName() : 0);
	extActiveTexture(GL_TEXTURE0);
}

void COpenGLDriver::setMaterial(const SMaterial& material)
{
	Material = material;
	// The override changes the driver's copy; the caller's material stays as it is.
	OverrideMaterial.apply(Material);
	for (s32 i = (s32)MaxTextureUnits - 1; i >= 0; --i)
	{
		// The order matters: setTransform looks at the texture on the stage to decide about the
		// flip. No render state is set here, that waits for the next draw.
		setActiveTexture((u32)i, Material.getTexture((u32)i));
		setTransform((TransformState)((u32)TransformState::Texture0 + (u32)i), Material.getTextureMatrix((u32)i));
	}
}

void COpenGLDriver::setTextureEnvironment(u32 stage, GLint mode)
{
	if (stage && !MultiTextureExtension)
		return;
	extActiveTexture(GL_TEXTURE0 + stage);
	glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
	if (stage)
		extActiveTexture(GL_TEXTURE0);
}

void COpenGLDriver::setBasicRenderStates(const SMaterial& material, const SMaterial& lastmaterial, bool reset)
{
	// With reset set, lastmaterial does not describe the GL state and each group below is sent.
	// Otherwise only the groups that differ are sent.
	const u32 colorMaterial = (u32)material.ColorMaterial;
	if (reset || lastmaterial.ColorMaterial != material.ColorMaterial)
	{
		// Value 0 and values beyond the table both switch colour tracking off.
		if (colorMaterial == 0 || colorMaterial >= sizeof(ColorMaterialModes) / sizeof(ColorMaterialModes[0]))
			glDisable(GL_COLOR_MATERIAL);
		else
		{
			// The mode is chosen before tracking is enabled. In the other order the current colour
			// would at once overwrite the property of the old mode.
			glColorMaterial(GL_FRONT_AND_BACK, ColorMaterialModes[colorMaterial]);
			glEnable(GL_COLOR_MATERIAL);
		}
	}
	// The tracking mode is part of this test because a property that was tracked holds some vertex
	// colour afterwards, and its material value has to be sent again.
	if (reset || lastmaterial.Ambient != material.Ambient || lastmaterial.Diffuse != material.Diffuse
		|| lastmaterial.Emissive != material.Emissive || lastmaterial.ColorMaterial != material.ColorMaterial)
	{
		GLfloat color[4];
		// A property that follows the vertex colour is left out: with mode 5 neither ambient nor
		// diffuse is sent, with mode 2 only ambient is skipped.
		if (colorMaterial != 2 && colorMaterial != 5)
		{
			colorToFloats(material.Ambient, color);
			glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, color);
		}
		if (colorMaterial != 1 && colorMaterial != 5)
		{
			colorToFloats(material.Diffuse, color);
			glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, color);
		}
		if (colorMaterial != 3)
		{
			colorToFloats(material.Emissive, color);
			glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, color);
		}
	}
	if (reset || lastmaterial.Specular != material.Specular || lastmaterial.Shininess != material.Shininess
		|| lastmaterial.ColorMaterial != material.ColorMaterial)
	{
		// Black, so no highlight, unless the branch below fills in the material's specular colour.
		GLfloat color[4] = {0.f, 0.f, 0.f, 1.f};
		// OpenGL rejects an exponent outside 0 to 128.
		glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, core::clamp(material.Shininess, 0.f, 128.f));
		if (material.Shininess != 0.f && colorMaterial != 4)
		{
			// Separate specular adds the highlight after texturing, so a dark texture does not
			// swallow it. Without a highlight the single colour mode is enough.
			if (hasExtension(EXT_separate_specular_color))
				glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
			colorToFloats(material.Specular, color);
		}
		else if (hasExtension(EXT_separate_specular_color))
			glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
		glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, color);
	}

	// Filtering is set for every application: textures change under the material.
	for (u32 i = 0; i < MaxTextureUnits && i < MaterialMaxTextures; ++i)
	{
		const ITexture* texture = material.getTexture(i);
		if (!texture || (i && !MultiTextureExtension))
			continue;
		extActiveTexture(GL_TEXTURE0 + i);
		const SMaterialLayer& layer = material.Layers[i];
		if (hasExtension(EXT_texture_lod_bias))
		{
			// One step of LODBias is an eighth of a mipmap level: 8 gives a bias of 1.0, -4 gives
			// -0.5. The result is then held within the driver's limit.
			f32 bias = layer.LODBias ? layer.LODBias * 0.125f : 0.f;
			bias = core::clamp(bias, -MaxTextureLODBias, MaxTextureLODBias);
			glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
		}
		const bool linear = layer.BilinearFilter || layer.TrilinearFilter;
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
		// A mipmap filter on a texture without its levels makes it incomplete, and OpenGL then
		// draws as if texturing were off. Both the material and the texture must therefore agree
		// to mipmaps.
		if (material.UseMipMaps && texture->hasMipMaps())
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
				layer.TrilinearFilter ? GL_LINEAR_MIPMAP_LINEAR
					: layer.BilinearFilter ? GL_LINEAR_MIPMAP_NEAREST
										   : GL_NEAREST_MIPMAP_NEAREST);
		else
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
		// A value of 1 switches anisotropic filtering off; larger values are capped by what the
		// hardware offers.
		if (hasExtension(EXT_texture_filter_anisotropic))
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
				layer.AnisotropicFilter > 1 ? core::min_<s32>(MaxAnisotropy, layer.AnisotropicFilter) : 1);
	}
	extActiveTexture(GL_TEXTURE0);

	// Wireframe wins when a material asks for both lines and points.
	if (reset || lastmaterial.Wireframe != material.Wireframe || lastmaterial.PointCloud != material.PointCloud)
		glPolygonMode(GL_FRONT_AND_BACK, material.Wireframe ? GL_LINE : material.PointCloud ? GL_POINT : GL_FILL);
	if (reset || lastmaterial.GouraudShading != material.GouraudShading)
		glShadeModel(material.GouraudShading ? GL_SMOOTH : GL_FLAT);
	if (reset || lastmaterial.Lighting != material.Lighting)
	{
		if (material.Lighting)
			glEnable(GL_LIGHTING);
		else
			glDisable(GL_LIGHTING);
	}
	if (reset || lastmaterial.ZBuffer != material.ZBuffer)
	{
		// With the test disabled OpenGL writes no depth either, whatever the depth mask below
		// says.
		const u32 function = (u32)material.ZBuffer;
		if (function == 0 || function > (u32)DepthFunction::Always)
			glDisable(GL_DEPTH_TEST);
		else
		{
			glEnable(GL_DEPTH_TEST);
			glDepthFunc(DepthFunctions[function]);
		}
	}
	// depth writes every time: transparent renderers and the 2D mode change them
	IMaterialRenderer* renderer = (u32)material.Type < MaterialRendererList.size()
		? MaterialRendererList[(u32)material.Type].Renderer
		: 0;
	// A type without a renderer counts as opaque. Transparent materials write depth only with
	// AllowZWriteOnTransparent; otherwise they would hide transparent surfaces drawn behind them
	// later.
	const bool transparent = renderer && renderer->isTransparent();
	glDepthMask(material.ZWriteEnable && (AllowZWriteOnTransparent || !transparent) ? GL_TRUE : GL_FALSE);

	if (reset || lastmaterial.FrontfaceCulling != material.FrontfaceCulling
		|| lastmaterial.BackfaceCulling != material.BackfaceCulling)
	{
		// Culling both sides removes all polygons, but lines and points are still drawn.
		if (material.FrontfaceCulling && material.BackfaceCulling)
		{
			glCullFace(GL_FRONT_AND_BACK);
			glEnable(GL_CULL_FACE);
		}
		else if (material.BackfaceCulling)
		{
			glCullFace(GL_BACK);
			glEnable(GL_CULL_FACE);
		}
		else if (material.FrontfaceCulling)
		{
			glCullFace(GL_FRONT);
			glEnable(GL_CULL_FACE);
		}
		else
			glDisable(GL_CULL_FACE);
	}
	if (reset || lastmaterial.FogEnable != material.FogEnable)
	{
		if (material.FogEnable)
			glEnable(GL_FOG);
		else
			glDisable(GL_FOG);
	}
	if (reset || lastmaterial.NormalizeNormals != material.NormalizeNormals)
	{
		if (material.NormalizeNormals)
			glEnable(GL_NORMALIZE);
		else
			glDisable(GL_NORMALIZE);
	}
	if (reset || lastmaterial.ColorMask != material.ColorMask)
		glColorMask((material.ColorMask & (u8)ColorPlane::Red) ? GL_TRUE : GL_FALSE,
			(material.ColorMask & (u8)ColorPlane::Green) ? GL_TRUE : GL_FALSE,
			(material.ColorMask & (u8)ColorPlane::Blue) ? GL_TRUE : GL_FALSE,
			(material.ColorMask & (u8)ColorPlane::Alpha) ? GL_TRUE : GL_FALSE);

	if (queryFeature(DriverFeature::BlendOperation)
		&& (reset || lastmaterial.BlendOperation != material.BlendOperation))
	{
		const bool core = Version > 119;
		switch (material.BlendOperation)
		{
		case BlendOperation::None:
			glDisable(GL_BLEND);
			break;
		case BlendOperation::Subtract:
		case BlendOperation::ReverseSubtract:
			glEnable(GL_BLEND);
			if (hasExtension(EXT_blend_subtract) || core)
				extBlendEquation(material.BlendOperation == BlendOperation::Subtract ? GL_FUNC_SUBTRACT
																					 : GL_FUNC_REVERSE_SUBTRACT);
			break;
		case BlendOperation::Min:
		case BlendOperation::Max:
		case BlendOperation::MinFactor:
		case BlendOperation::MaxFactor:
		case BlendOperation::MinAlpha:
		case BlendOperation::MaxAlpha:
		{
			glEnable(GL_BLEND);
			// The six operations come down to two equations; the factor and alpha forms use the
			// same one as the plain form.
			const bool min = material.BlendOperation == BlendOperation::Min
				|| material.BlendOperation == BlendOperation::MinFactor
				|| material.BlendOperation == BlendOperation::MinAlpha;
			if (hasExtension(EXT_blend_minmax) || core)
				extBlendEquation(min ? GL_MIN : GL_MAX);
			break;
		}
		default:
			glEnable(GL_BLEND);
			extBlendEquation(GL_FUNC_ADD);
			break;
		}
	}

	if (queryFeature(DriverFeature::PolygonOffset)
		&& (reset || lastmaterial.PolygonOffsetFactor != material.PolygonOffsetFactor
			|| lastmaterial.PolygonOffsetDirection != material.PolygonOffsetDirection
			|| lastmaterial.Wireframe != material.Wireframe || lastmaterial.PointCloud != material.PointCloud))
	{
		// OpenGL has a separate offset switch for filled, line and point polygons. The one the
		// last material used is turned off first, or it would stay on after a change from
		// wireframe to filled.
		glDisable(lastmaterial.Wireframe ? GL_POLYGON_OFFSET_LINE
				: lastmaterial.PointCloud ? GL_POLYGON_OFFSET_POINT
										  : GL_POLYGON_OFFSET_FILL);
		if (material.PolygonOffsetFactor)
		{
			glEnable(material.Wireframe ? GL_POLYGON_OFFSET_LINE
					: material.PointCloud ? GL_POLYGON_OFFSET_POINT
										  : GL_POLYGON_OFFSET_FILL);
			// Front pulls the polygon towards the viewer. The slope part is fixed at 1 and the
			// material's factor is the constant part: a factor of 3 gives (-1, -3) for front and
			// (1, 3) for back.
			if (material.PolygonOffsetDirection == PolygonOffsetDirection::Front)
				glPolygonOffset(-1.f, -(f32)material.PolygonOffsetFactor);
			else
				glPolygonOffset(1.f, (f32)material.PolygonOffsetFactor);
		}
	}

	if (reset || lastmaterial.Thickness != material.Thickness)
	{
		glPointSize(core::clamp(material.Thickness, DimAliasedPoint[0], DimAliasedPoint[1]));
		// Smoothed lines have their own range of widths, which is used when the frame buffer is
		// antialiased.
		const f32* lineRange = AntiAlias ? DimSmoothedLine : DimAliasedLine;
		glLineWidth(core::clamp(material.Thickness, lineRange[0], lineRange[1]));
	}

	if (reset || lastmaterial.AntiAliasing != material.AntiAliasing)
	{
		if (hasExtension(ARB_multisample))
		{
			if (material.AntiAliasing & (u8)AntiAliasMode::AlphaToCoverage)
				glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
			else if (lastmaterial.AntiAliasing & (u8)AntiAliasMode::AlphaToCoverage)
				glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
			if (AntiAlias > 1 && (material.AntiAliasing & ((u8)AntiAliasMode::Simple | (u8)AntiAliasMode::Quality)))
			{
				glEnable(GL_MULTISAMPLE);
				if (hasExtension(NV_multisample_filter_hint))
					glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_NICEST);
			}
			else
				glDisable(GL_MULTISAMPLE);
		}
		// Exclusive or leaves a bit set where the two materials differ, so line and point
		// smoothing are switched independently.
		const u8 changed = material.AntiAliasing ^ lastmaterial.AntiAliasing;
		if (reset || (changed & (u8)AntiAliasMode::LineSmooth))
		{
			if (material.AntiAliasing & (u8)AntiAliasMode::LineSmooth)
				glEnable(GL_LINE_SMOOTH);
			else
				glDisable(GL_LINE_SMOOTH);
		}
		if (reset || (changed & (u8)AntiAliasMode::PointSmooth))
		{
			if (material.AntiAliasing & (u8)AntiAliasMode::PointSmooth)
				glEnable(GL_POINT_SMOOTH);
			else
				glDisable(GL_POINT_SMOOTH);
		}
	}

	// Like the filters above, wrap modes belong to the texture object and not to the stage. They
	// are sent on each application, because the stage may hold another texture under the same
	// material.
	setWrapMode(material);
	extActiveTexture(GL_TEXTURE0);
	checkDebugErrors("basic render states");
}

void COpenGLDriver::setWrapMode(const SMaterial& material)
{
	auto mode = [this](TextureClamp clamp) -> GLint {
		switch (clamp)
		{
		case TextureClamp::Repeat:
			return GL_REPEAT;
		case TextureClamp::Clamp:
			return GL_CLAMP;
		case TextureClamp::ClampToEdge:
			// Edge clamping came with OpenGL 1.2, border clamping with 1.3 and mirrored repeat
			// with 1.4, which the limits 101, 102 and 103 let through. Older versions need the
			// extension or fall back to a plain mode.
			return Version > 101 || hasExtension(SGIS_texture_edge_clamp) ? GL_CLAMP_TO_EDGE : GL_CLAMP;
		case TextureClamp::ClampToBorder:
			return Version > 102 || hasExtension(ARB_texture_border_clamp)
					|| hasExtension(SGIS_texture_border_clamp)
				? GL_CLAMP_TO_BORDER
				: GL_CLAMP;
		case TextureClamp::Mirror:
			return Version > 103 || hasExtension(ARB_texture_mirrored_repeat)
					|| hasExtension(IBM_texture_mirrored_repeat)
				? GL_MIRRORED_REPEAT
				: GL_REPEAT;
		case TextureClamp::MirrorClamp:
			// Without the extension the mirrored clamp modes lose their mirroring and become plain
			// clamping.
			return hasExtension(EXT_texture_mirror_clamp) || hasExtension(ATI_texture_mirror_once)
				? GL_MIRROR_CLAMP_EXT
				: GL_CLAMP;
		case TextureClamp::MirrorClampToEdge:
			return hasExtension(EXT_texture_mirror_clamp) || hasExtension(ATI_texture_mirror_once)
				? GL_MIRROR_CLAMP_TO_EDGE_EXT
				: GL_CLAMP;
		case TextureClamp::MirrorClampToBorder:
			return hasExtension(EXT_texture_mirror_clamp) ? GL_MIRROR_CLAMP_TO_BORDER_EXT : GL_CLAMP;
		}
		return GL_REPEAT;
	};
	for (u32 i = 0; i < MaxTextureUnits && i < MaterialMaxTextures; ++i)
	{
		// A stage without a texture is skipped; there is no texture object of ours to receive the
		// modes.
		if (!material.getTexture(i) || (i && !MultiTextureExtension))
			continue;
		extActiveTexture(GL_TEXTURE0 + i);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode(material.Layers[i].TextureWrapU));
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode(material.Layers[i].TextureWrapV));
	}
}

void COpenGLDriver::setRenderStates3DMode()
{
	// The 2D mode has replaced the projection and model-view matrices and the blend state, so all
	// of them are set again on return.
	if (CurrentRenderMode != Mode3D)
	{
		glDisable(GL_BLEND);
		glDisable(GL_ALPHA_TEST);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glMatrixMode(GL_MODELVIEW);
		glLoadMatrixf((Matrices[(u32)TransformState::View] * Matrices[(u32)TransformState::World]).pointer());
		glMatrixMode(GL_PROJECTION);
		glLoadMatrixf(Matrices[(u32)TransformState::Projection].pointer());
		// The 2D mode also changed material states, so the comparison with LastMaterial cannot be
		// relied on for the first 3D draw.
		ResetRenderStates = true;
		if (hasExtension(EXT_clip_volume_hint))
			glHint(GL_CLIP_VOLUME_CLIPPING_HINT_EXT, GL_NICEST);
	}
	const u32 type = (u32)Material.Type;
	const u32 lastType = (u32)LastMaterial.Type;
	if (ResetRenderStates || LastMaterial != Material)
	{
		// The old renderer undoes its own states before the new one sets any. Called later, it
		// would tear down what the new renderer has just set.
		if (lastType != type && lastType < MaterialRendererList.size() && MaterialRendererList[lastType].Renderer)
			MaterialRendererList[lastType].Renderer->onUnsetMaterial();
		// The renderer gets both materials and the reset flag, so it can limit itself to the
		// differences. LastMaterial must not be updated before this call.
		if (type < MaterialRendererList.size() && MaterialRendererList[type].Renderer)
			MaterialRendererList[type].Renderer->onSetMaterial(Material, LastMaterial, ResetRenderStates, this);
		LastMaterial = Material;
		ResetRenderStates = false;
	}
	// Runs for each draw, even if the material did not change, so that a renderer can refresh
	// values that vary per object.
	if (type < MaterialRendererList.size() && MaterialRendererList[type].Renderer)
		MaterialRendererList[type].Renderer->onRender(this, EVT_STANDARD);
	CurrentRenderMode = Mode3D;
	checkDebugErrors("3D mode");
}

void COpenGLDriver::setRenderStates2DMode(bool alpha, bool texture, bool alphaChannel)
{
	if (CurrentRenderMode != Mode2D || Transformation3DChanged)
	{
		// Leaving 3D lets the last material renderer undo what it set, such as shaders or extra
		// texture stages.
		if (CurrentRenderMode == Mode3D)
		{
			const u32 lastType = (u32)LastMaterial.Type;
			if (lastType < MaterialRendererList.size() && MaterialRendererList[lastType].Renderer)
				MaterialRendererList[lastType].Renderer->onUnsetMaterial();
		}
		if (Transformation3DChanged)
		{
			// Rebuilt only after a change of transform, render target or window size, since those
			// raise the flag.
			const core::dimension2d<u32>& size = getCurrentRenderTargetSize();
			core::matrix4 projection;
			// The negative height turns y downwards and the translation moves the origin to the
			// upper left. On a target of 800 by 600, pixel (0, 0) lands at (-1, 1) and (800, 600)
			// at (1, -1).
			projection.buildProjectionMatrixOrthoLH((f32)size.Width, -(f32)size.Height, -1.f, 1.f);
			projection.setTranslation(core::vector3df(-1.f, 1.f, 0.f));
			glMatrixMode(GL_PROJECTION);
			glLoadMatrixf(projection.pointer());
			glMatrixMode(GL_MODELVIEW);
			glLoadIdentity();
			// The small shift moves whole-number coordinates off the pixel borders, so that lines,
			// points and filled areas all cover the pixels their coordinates name.
			glTranslatef(0.375f, 0.375f, 0.f);
			extActiveTexture(GL_TEXTURE0);
			Transformation3DChanged = false;
		}
		if (!Material2DEnabled)
		{
			// Without a 2D material of the application the defaults are applied in full on entry,
			// and later calls in 2D mode rely on them.
			setBasicRenderStates(DefaultMaterial2D, LastMaterial, true);
			LastMaterial = DefaultMaterial2D;
		}
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		if (hasExtension(EXT_clip_volume_hint))
			glHint(GL_CLIP_VOLUME_CLIPPING_HINT_EXT, GL_FASTEST);
	}
	if (Material2DEnabled)
	{
		// The application's 2D material is compared on each call, as it may change between two
		// draws. Lighting is forced off in a copy because 2D vertices bring no normals.
		SMaterial material = Material2D;
		material.Lighting = false;
		setBasicRenderStates(material, LastMaterial, false);
		LastMaterial = material;
	}

	// Texture alpha means nothing without a texture, so the request is dropped.
	alphaChannel = alphaChannel && texture;
	if (alphaChannel || alpha)
	{
		glEnable(GL_BLEND);
		// The alpha test throws away fully transparent pixels before they are blended.
		glEnable(GL_ALPHA_TEST);
		glAlphaFunc(GL_GREATER, 0.f);
	}
	else
	{
		glDisable(GL_BLEND);
		glDisable(GL_ALPHA_TEST);
	}

	if (texture)
	{
		if (!Material2DEnabled)
		{
			// Nearest filtering keeps images drawn pixel for pixel sharp. These calls reach the
			// texture on unit 0, so it must be bound before this method runs.
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
		}
		// Keeps the material in step with the texture the 2D call has put on stage 0.
		Material.setTexture(0, const_cast<ITexture*>(CurrentTexture[0]));
		// Not a plain reset: setTransform still loads the flip when the image is a render target,
		// so it appears upright.
		setTransform(TransformState::Texture0, core::IdentityMatrix);
		// setTransform has just raised this flag, although only a texture matrix changed. Lowering
		// it saves rebuilding the 2D projection at the next call.
		Transformation3DChanged = false;

		const bool combine = hasExtension(ARB_texture_env_combine) || hasExtension(EXT_texture_env_combine);
		// Modulate multiplies texture and vertex alpha, which fits when both are wanted, and does
		// no harm when blending is off. If only one is wanted, the combiner takes alpha from that
		// source alone: with a vertex alpha of 128 and no texture alpha, a texel with alpha 0 is
		// still drawn half transparent.
		if ((alphaChannel && alpha) || !combine || (!alphaChannel && !alpha))
			glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
		else
		{
			glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
			glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
			glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, alphaChannel ? GL_TEXTURE : GL_PRIMARY_COLOR);
			glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
			glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
			glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
		}
	}
	CurrentRenderMode = Mode2D;
	checkDebugErrors("2D mode");
}

// ==== 5. vertex submission ====

void COpenGLDriver::getColorBuffer(const void* vertices, u32 vertexCount, E_VERTEX_TYPE vType)
{
	const u32 pitch = vertexPitch(vType);
	// Four bytes per vertex without gaps, which is why the colour pointer uses stride 0 for this
	// buffer. Each draw overwrites it, so it is valid for one draw only.
	ColorBuffer.resize((size_t)vertexCount * 4);
	const u8* source = static_cast<const u8*>(vertices) + offsetof(S3DVertex, Color);
	u8* target = ColorBuffer.data();
	for (u32 i = 0; i < vertexCount; ++i, source += pitch, target += 4)
	{
		std::memcpy(target, source, 4);
		toRGBA(target);
	}
}

void COpenGLDriver::drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
	u32 primitiveCount, E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType)
{
	// Nothing is counted or set for an empty list, nor for one that the limit check refuses.
	if (!primitiveCount || !vertexCount || !checkPrimitiveLimit(primitiveCount))
		return;
	CNullDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primitiveCount, vType, pType, iType);

	// An engine colour lies in memory as B, G, R, A, which this extension lets OpenGL read
	// directly. Without it the bytes must be reordered.
	const bool bgra = hasExtension(ARB_vertex_array_bgra) || hasExtension(EXT_vertex_array_bgra);
	// Null vertices mean that a buffer object is bound; uploadVertexBuffer has then already
	// converted the colours in it.
	if (vertices && !bgra)
		getColorBuffer(vertices, vertexCount, vType);

	// Applies the material and calls its renderer first, as that may change which textures are on
	// the stages tested further down.
	setRenderStates3DMode();
	extClientActiveTexture(GL_TEXTURE0);
	const bool points = pType == PrimitiveType::Points || pType == PrimitiveType::PointSprites;
	glEnableClientState(GL_COLOR_ARRAY);
	glEnableClientState(GL_VERTEX_ARRAY);
	if (!points)
	{
		glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		glEnableClientState(GL_NORMAL_ARRAY);
	}

	const GLsizei pitch = (GLsizei)vertexPitch(vType);
	// With a buffer object bound, base is null and the sums below become byte offsets into that
	// buffer.
	const u8* base = static_cast<const u8*>(vertices);
	// Three sources: engine colours in place, the converted copy without gaps, or colours
	// converted inside the buffer object, which keep the vertex stride.
	if (bgra)
		glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, pitch, base + offsetof(S3DVertex, Color));
	else if (vertices)
		glColorPointer(4, GL_UNSIGNED_BYTE, 0, ColorBuffer.data());
	else
		glColorPointer(4, GL_UNSIGNED_BYTE, pitch, base + offsetof(S3DVertex, Color));
	glNormalPointer(GL_FLOAT, pitch, base + offsetof(S3DVertex, Normal));
	glTexCoordPointer(2, GL_FLOAT, pitch, base + offsetof(S3DVertex, TCoords));
	glVertexPointer(3, GL_FLOAT, pitch, base + offsetof(S3DVertex, Pos));

	bool stage1 = false, stage2 = false;
	if (MultiTextureExtension && !points)
	{
		if (vType == EVT_2TCOORDS)
		{
			// The second coordinate set feeds texture unit 1.
			extClientActiveTexture(GL_TEXTURE1);
			glEnableClientState(GL_TEXTURE_COORD_ARRAY);
			glTexCoordPointer(2, GL_FLOAT, pitch, base + TCoords2Offset);
			stage1 = true;
		}
		else if (vType == EVT_TANGENTS)
		{
			extClientActiveTexture(GL_TEXTURE1);
			glEnableClientState(GL_TEXTURE_COORD_ARRAY);
			// Tangent and binormal travel as three-part texture coordinates on units 1 and 2,
			// where a vertex shader can pick them up.
			glTexCoordPointer(3, GL_FLOAT, pitch, base + TangentOffset);
			extClientActiveTexture(GL_TEXTURE2);
			glEnableClientState(GL_TEXTURE_COORD_ARRAY);
			glTexCoordPointer(3, GL_FLOAT, pitch, base + BinormalOffset);
			stage1 = stage2 = true;
		}
		else if (CurrentTexture[1])
		{
			// The vertex has only one set of coordinates, so a second texture uses it too. Without
			// this, unit 1 would get one fixed coordinate for all vertices.
			extClientActiveTexture(GL_TEXTURE1);
			glEnableClientState(GL_TEXTURE_COORD_ARRAY);
			glTexCoordPointer(2, GL_FLOAT, pitch, base + offsetof(S3DVertex, TCoords));
			stage1 = true;
		}
	}

	renderArray(indexList, primitiveCount, pType, iType);

	// Only what was enabled above is disabled. An array left on would make the next draw read
	// through a pointer whose memory may be gone.
	if (stage2)
	{
		extClientActiveTexture(GL_TEXTURE2);
		glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	}
	if (stage1)
	{
		extClientActiveTexture(GL_TEXTURE1);
		glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	}
	extClientActiveTexture(GL_TEXTURE0);
	glDisableClientState(GL_COLOR_ARRAY);
	glDisableClientState(GL_VERTEX_ARRAY);
	glDisableClientState(GL_NORMAL_ARRAY);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	checkDebugErrors("vertex submission");
}

void COpenGLDriver::renderArray(const void* indexList, u32 primitiveCount, PrimitiveType pType, E_INDEX_TYPE iType)
{
	// Any type other than 32 bit is read as 16-bit indices.
	const GLenum indexSize = iType == IndexType32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
	switch (pType)
	{
	case PrimitiveType::Points:
	case PrimitiveType::PointSprites:
	{
		const bool sprites = pType == PrimitiveType::PointSprites && hasExtension(ARB_point_sprite);
		if (sprites)
			glEnable(GL_POINT_SPRITE_ARB);
		const f32 size = core::clamp(Material.Thickness, DimAliasedPoint[0], DimAliasedPoint[1]);
		// These factors scale the size by the square root of 1 / (1 + distance): a point of size 8
		// is drawn with 4 pixels at distance 3. The two limits keep the result between 1 and the
		// clamped thickness.
		const GLfloat attenuation[] = {1.f, 1.f, 0.f};
		extPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
		extPointParameterf(GL_POINT_SIZE_MAX, size);
		extPointParameterf(GL_POINT_SIZE_MIN, 1.f);
		glPointSize(size);
		// Replaces the texture coordinate across each point, so that the sprite shows the whole
		// texture.
		if (sprites)
			glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, GL_TRUE);
		// Points ignore the index list and draw the first primitiveCount vertices in order.
		glDrawArrays(GL_POINTS, 0, (GLsizei)primitiveCount);
		if (sprites)
		{
			glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, GL_FALSE);
			glDisable(GL_POINT_SPRITE_ARB);
		}
		// Back to a constant size; the points drawn by drawPixel would otherwise shrink with
		// distance as well.
		const GLfloat none[] = {1.f, 0.f, 0.f};
		extPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, none);
		break;
	}
	case PrimitiveType::LineStrip:
		// Each line after the first adds one index, so 5 lines need 6.
		glDrawElements(GL_LINE_STRIP, (GLsizei)primitiveCount + 1, indexSize, indexList);
		break;
	case PrimitiveType::LineLoop:
		// The closing line returns to the first vertex, so lines and indices are equal in number.
		glDrawElements(GL_LINE_LOOP, (GLsizei)primitiveCount, indexSize, indexList);
		break;
	case PrimitiveType::Lines:
		glDrawElements(GL_LINES, (GLsizei)primitiveCount * 2, indexSize, indexList);
		break;
	case PrimitiveType::TriangleStrip:
		// The first triangle takes three indices and each further one adds a single index: 4
		// triangles need 6. The same holds for the fan.
		glDrawElements(GL_TRIANGLE_STRIP, (GLsizei)primitiveCount + 2, indexSize, indexList);
		break;
	case PrimitiveType::TriangleFan:
		glDrawElements(GL_TRIANGLE_FAN, (GLsizei)primitiveCount + 2, indexSize, indexList);
		break;
	case PrimitiveType::Triangles:
		glDrawElements(GL_TRIANGLES, (GLsizei)primitiveCount * 3, indexSize, indexList);
		break;
	case PrimitiveType::QuadStrip:
		// Neighbouring quads share two vertices, so 3 quads need 8 indices.
		glDrawElements(GL_QUAD_STRIP, (GLsizei)primitiveCount * 2 + 2, indexSize, indexList);
		break;
	case PrimitiveType::Quads:
		glDrawElements(GL_QUADS, (GLsizei)primitiveCount * 4, indexSize, indexList);
		break;
	case PrimitiveType::Polygon:
		// Here the count means the corners of a single polygon.
		glDrawElements(GL_POLYGON, (GLsizei)primitiveCount, indexSize, indexList);
		break;
	}
}

void COpenGLDriver::draw2DVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
	u32 primitiveCount, E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType)
{
	if (!primitiveCount || !vertexCount || !checkPrimitiveLimit(primitiveCount))
		return;
	CNullDriver::draw2DVertexPrimitiveList(vertices, vertexCount, indexList, primitiveCount, vType, pType, iType);

	const bool bgra = hasExtension(ARB_vertex_array_bgra) || hasExtension(EXT_vertex_array_bgra);
	if (vertices && !bgra)
		getColorBuffer(vertices, vertexCount, vType);

	// The 2D mode sets parameters on the bound texture and reads the stage cache, so stage 0 must
	// be right before it is called.
	setActiveTexture(0, Material.getTexture(0));
	bool alpha = false, alphaChannel = false;
	const u32 type = (u32)Material.Type;
	// The registered name decides which alpha counts, as the material renderers themselves are not
	// run in 2D. An unknown type gives an empty name and is drawn opaque.
	const c8* typeName = type < MaterialRendererList.size() ? MaterialRendererList[type].Name.c_str() : "";
	if (std::strcmp(typeName, "trans_vertex_alpha") == 0)
		alpha = true;
	else if (std::strcmp(typeName, "trans_alphach") == 0)
		alphaChannel = true;
	else if (std::strcmp(typeName, "onetexture_blend") == 0)
	{
		BlendFactor source, destination;
		ModulateFunc modulate;
		u32 alphaSource;
		// The one-texture blend material carries its settings packed in Param1. Only the alpha
		// source is used here; the 2D mode sets its own blend factors.
		unpackTextureBlendFunc(source, destination, modulate, alphaSource, Material.Param1);
		alpha = (alphaSource & (u32)AlphaSource::VertexColor) != 0;
		alphaChannel = (alphaSource & (u32)AlphaSource::Texture) != 0;
	}
	setRenderStates2DMode(alpha, Material.getTexture(0) != 0, alphaChannel);

	extClientActiveTexture(GL_TEXTURE0);
	const bool points = pType == PrimitiveType::Points || pType == PrimitiveType::PointSprites;
	glEnableClientState(GL_COLOR_ARRAY);
	glEnableClientState(GL_VERTEX_ARRAY);
	if (!points)
		glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	const GLsizei pitch = (GLsizei)vertexPitch(vType);
	const u8* base = static_cast<const u8*>(vertices);
	if (bgra)
		glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, pitch, base + offsetof(S3DVertex, Color));
	else if (vertices)
		glColorPointer(4, GL_UNSIGNED_BYTE, 0, ColorBuffer.data());
	else
		glColorPointer(4, GL_UNSIGNED_BYTE, pitch, base + offsetof(S3DVertex, Color));
	glTexCoordPointer(2, GL_FLOAT, pitch, base + offsetof(S3DVertex, TCoords));
	// Only x and y of the position are read; the stride skips z.
	glVertexPointer(2, GL_FLOAT, pitch, base + offsetof(S3DVertex, Pos));

	bool stage1 = false;
	// Unit 1 reads the second coordinate set if the vertex has one, else the first set again.
	if (MultiTextureExtension && !points && (vType == EVT_2TCOORDS || CurrentTexture[1]))
	{
		extClientActiveTexture(GL_TEXTURE1);
		glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		glTexCoordPointer(2, GL_FLOAT, pitch,
			base + (vType == EVT_2TCOORDS ? TCoords2Offset : offsetof(S3DVertex, TCoords)));
		stage1 = true;
	}
	renderArray(indexList, primitiveCount, pType, iType);
	if (stage1)
	{
		extClientActiveTexture(GL_TEXTURE1);
		glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	}
	extClientActiveTexture(GL_TEXTURE0);
	glDisableClientState(GL_COLOR_ARRAY);
	glDisableClientState(GL_VERTEX_ARRAY);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	checkDebugErrors("2D vertex submission");
}

// ==== 6. hardware buffers ====

COpenGLDriver::SHWBufferLink* COpenGLDriver::createBufferLink(const scene::IMeshBuffer* mb)
{
	if (!mb || !queryFeature(DriverFeature::VertexBufferObject) || !hasBuffers())
		return 0;
	// If neither part may live in a hardware buffer a link is useless, and returning 0 says there
	// is none.
	if (mb->getHardwareMappingHint_Vertex() == scene::MappingNever
		&& mb->getHardwareMappingHint_Index() == scene::MappingNever)
		return 0;
	SHWBufferLink_opengl* link = new SHWBufferLink_opengl(mb);
	// Entered in the map before the first upload. If that fails, deleteBufferLink releases the GL
	// names and leaves the rest to the base class.
	BufferLinks[mb] = link;
	// different from the buffer's ids, so the first refresh uploads both
	link->VertexChangeId = mb->getChangedID_Vertex() + 1;
	link->IndexChangeId = mb->getChangedID_Index() + 1;
	link->VertexMapping = mb->getHardwareMappingHint_Vertex();
	link->IndexMapping = mb->getHardwareMappingHint_Index();
	link->IdleFrames = 0;
	if (!refreshBufferLink(link))
	{
		deleteBufferLink(link);
		return 0;
	}
	return link;
}

bool COpenGLDriver::uploadVertexBuffer(SHWBufferLink_opengl* link)
{
	const scene::IMeshBuffer* mb = link->Buffer;
	const E_VERTEX_TYPE type = mb->getVertexType();
	// An unknown kind would get the pitch of the standard vertex and be uploaded wrongly, so it is
	// refused.
	if (type != EVT_STANDARD && type != EVT_2TCOORDS && type != EVT_TANGENTS)
		return false;
	const u32 pitch = vertexPitch(type);
	const u32 bytes = mb->getVertexCount() * pitch;
	const void* data = mb->getVertices();
	// Declared out here because data may point into it until the upload at the end is done. The
	// mesh buffer's own vertices keep the engine's colour order.
	std::vector<u8> converted;
	if (!hasExtension(ARB_vertex_array_bgra) && !hasExtension(EXT_vertex_array_bgra))
	{
		// colours in OpenGL's byte order, converted once per upload
		converted.assign(static_cast<const u8*>(data), static_cast<const u8*>(data) + bytes);
		for (u32 i = 0; i < mb->getVertexCount(); ++i)
			toRGBA(converted.data() + (size_t)i * pitch + offsetof(S3DVertex, Color));
		data = converted.data();
	}
	return uploadBuffer(GL_ARRAY_BUFFER, link->VertexBuffer, link->VertexSize, bytes, data, link->VertexMapping);
}

bool COpenGLDriver::uploadIndexBuffer(SHWBufferLink_opengl* link)
{
	const scene::IMeshBuffer* mb = link->Buffer;
	const u32 indexSize = mb->getIndexType() == IndexType32 ? 4 : mb->getIndexType() == IndexType16 ? 2 : 0;
	// An index type that is neither 16 nor 32 bit has no known size and is refused.
	if (!indexSize)
		return false;
	return uploadBuffer(GL_ELEMENT_ARRAY_BUFFER, link->IndexBuffer, link->IndexSize, mb->getIndexCount() * indexSize,
		mb->getIndices(), link->IndexMapping);
}

bool COpenGLDriver::uploadBuffer(GLenum target, GLuint& name, u32& size, u32 bytes, const void* data,
	scene::HardwareMapping mapping)
{
	// Empties the error queue, so the check at the end reports on this upload alone.
	while (glGetError() != GL_NO_ERROR)
		;
	if (!name)
	{
		extGenBuffers(1, &name);
		if (!name)
			return false;
		// Size 0 means that no storage exists yet and forces the allocating branch below.
		size = 0;
	}
	extBindBuffer(target, name);
	// Storage grows but does not shrink: with 4800 bytes allocated, an upload of 3600 is written
	// into the old storage and one of 6000 gets new storage.
	if (!size || size < bytes)
	{
		const GLenum usage = mapping == scene::MappingStatic ? GL_STATIC_DRAW
			: mapping == scene::MappingDynamic              ? GL_DYNAMIC_DRAW
															: GL_STREAM_DRAW;
		extBufferData(target, bytes, data, usage);
		size = bytes;
	}
	else
		extBufferSubData(target, 0, bytes, data);
	// Must be unbound: while a buffer is bound, OpenGL takes the pointers of ordinary draws from
	// memory as offsets into it.
	extBindBuffer(target, 0);
	return glGetError() == GL_NO_ERROR;
}

bool COpenGLDriver::refreshBufferLink(SHWBufferLink* base)
{
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(base);
	const scene::IMeshBuffer* mb = link->Buffer;
	// Uploads only if the mesh buffer reports a new change id or no GL buffer exists yet. A part
	// with MappingNever is left out and later drawn from memory.
	if (link->VertexMapping != scene::MappingNever
		&& (link->VertexChangeId != mb->getChangedID_Vertex() || !link->VertexBuffer))
	{
		link->VertexChangeId = mb->getChangedID_Vertex();
		if (!uploadVertexBuffer(link))
			return false;
	}
	if (link->IndexMapping != scene::MappingNever
		&& (link->IndexChangeId != mb->getChangedID_Index() || !link->IndexBuffer))
	{
		link->IndexChangeId = mb->getChangedID_Index();
		if (!uploadIndexBuffer(link))
			return false;
	}
	return true;
}

void COpenGLDriver::drawBufferLink(SHWBufferLink* base)
{
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(base);
	// Brings the buffers up to date before drawing; if that fails, nothing is drawn.
	if (!refreshBufferLink(link))
		return;
	link->IdleFrames = 0;
	const scene::IMeshBuffer* mb = link->Buffer;
	// The two parts are independent: vertices can come from a hardware buffer while the indices
	// come from memory, or the other way round.
	if (link->VertexBuffer)
		extBindBuffer(GL_ARRAY_BUFFER, link->VertexBuffer);
	if (link->IndexBuffer)
		extBindBuffer(GL_ELEMENT_ARRAY_BUFFER, link->IndexBuffer);
	// A null pointer tells drawVertexPrimitiveList to use the bound buffer. The indices are read
	// as a triangle list, so 36 of them give 12 triangles.
	drawVertexPrimitiveList(link->VertexBuffer ? 0 : mb->getVertices(), mb->getVertexCount(),
		link->IndexBuffer ? 0 : mb->getIndices(), mb->getIndexCount() / 3, mb->getVertexType(),
		PrimitiveType::Triangles, mb->getIndexType());
	if (link->VertexBuffer)
		extBindBuffer(GL_ARRAY_BUFFER, 0);
	if (link->IndexBuffer)
		extBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void COpenGLDriver::deleteBufferLink(SHWBufferLink* base)
{
	if (!base)
		return;
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(base);
	// The GL names go first, because the base class then releases the link that holds them.
	if (link->VertexBuffer)
		extDeleteBuffers(1, &link->VertexBuffer);
	if (link->IndexBuffer)
		extDeleteBuffers(1, &link->IndexBuffer);
	CNullDriver::deleteBufferLink(base);
}

// ==== 7. 2D drawing, 3D lines ====

bool COpenGLDriver::clip2D(core::rect<s32>& target, core::rect<s32>& source, const core::rect<s32>* clip) const
{
	const core::dimension2d<u32>& size = getCurrentRenderTargetSize();
	const core::rect<s32> screen(0, 0, (s32)size.Width, (s32)size.Height);
	// Clips first against the caller's rectangle, if there is one, then against the current
	// target.
	for (const core::rect<s32>* bounds : {clip, &screen})
	{
		if (!bounds)
			continue;
		// What is cut from the target is cut from the source too, so the image is not shifted or
		// scaled. A target starting at x = -10 on the screen gives left = 10: it starts at 0 and
		// shows the source from 10 pixels further in. This requires both rectangles to have the
		// same size.
		const s32 left = bounds->UpperLeftCorner.X - target.UpperLeftCorner.X;
		if (left > 0)
		{
			target.UpperLeftCorner.X += left;
			source.UpperLeftCorner.X += left;
		}
		const s32 top = bounds->UpperLeftCorner.Y - target.UpperLeftCorner.Y;
		if (top > 0)
		{
			target.UpperLeftCorner.Y += top;
			source.UpperLeftCorner.Y += top;
		}
		const s32 right = target.LowerRightCorner.X - bounds->LowerRightCorner.X;
		if (right > 0)
		{
			target.LowerRightCorner.X -= right;
			source.LowerRightCorner.X -= right;
		}
		const s32 bottom = target.LowerRightCorner.Y - bounds->LowerRightCorner.Y;
		if (bottom > 0)
		{
			target.LowerRightCorner.Y -= bottom;
			source.LowerRightCorner.Y -= bottom;
		}
		// Checked after each bound; false means nothing is left to draw.
		if (target.getWidth() < 1 || target.getHeight() < 1)
			return false;
	}
	return true;
}

void COpenGLDriver::draw2DImageColor(const ITexture* texture, const core::vector2d<s32>& destPos,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture)
{
	if (!texture || !sourceRect.isValid())
		return;
	// The image is drawn at its own size, as clip2D needs.
	core::rect<s32> target(destPos, sourceRect.getSize());
	core::rect<s32> source(sourceRect);
	if (!clip2D(target, source, clipRect))
		return;
	// Source rectangles are given in pixels of this size, so the texture coordinates are derived
	// from it.
	const core::dimension2d<u32>& ss = texture->getSourceSize();
	const f32 invW = 1.f / (f32)ss.Width, invH = 1.f / (f32)ss.Height;
	// A texture left on a higher stage would be mixed into the image.
	disableTextures(1);
	if (!setActiveTexture(0, texture))
		return;
	// A colour that is not fully opaque switches vertex alpha on. The texture must already be on
	// stage 0 here.
	setRenderStates2DMode(color.getAlpha() < 255, true, useAlphaChannelOfTexture);
	glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(), (GLubyte)color.getAlpha());
	glBegin(GL_QUADS);
	texturedQuad(target, source, invW, invH);
	glEnd();
	checkDebugErrors("2D image");
}

void COpenGLDriver::draw2DImageColors(const ITexture* texture, const core::rect<s32>& destRect,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, const SColor* const colors,
	bool useAlphaChannelOfTexture)
{
	if (!texture || !sourceRect.isValid() || !destRect.isValid())
		return;
	if (clipRect && !clipRect->isValid())
		return;
	const SColor white(0xFFFFFFFF);
	const SColor* c = colors ? colors : 0;
	// Without colours each corner is white, which leaves the texture as it is.
	const SColor corner[4] = {c ? c[0] : white, c ? c[1] : white, c ? c[2] : white, c ? c[3] : white};
	const bool alpha = corner[0].getAlpha() < 255 || corner[1].getAlpha() < 255 || corner[2].getAlpha() < 255
		|| corner[3].getAlpha() < 255;
	const core::dimension2d<u32>& ss = texture->getSourceSize();
	const f32 invW = 1.f / (f32)ss.Width, invH = 1.f / (f32)ss.Height;
	disableTextures(1);
	if (!setActiveTexture(0, texture))
		return;
	setRenderStates2DMode(alpha, true, useAlphaChannelOfTexture);
	if (clipRect)
	{
		glEnable(GL_SCISSOR_TEST);
		const s32 height = (s32)getCurrentRenderTargetSize().Height;
		// The image may be stretched, so it is clipped with the scissor box and not with clip2D.
		// The box counts from the bottom: on a target 600 high, a clip from y = 100 to 200 starts
		// at 600 - 200 = 400.
		glScissor(clipRect->UpperLeftCorner.X, height - clipRect->LowerRightCorner.Y, clipRect->getWidth(),
			clipRect->getHeight());
	}
	const f32 u0 = sourceRect.UpperLeftCorner.X * invW, v0 = sourceRect.UpperLeftCorner.Y * invH;
	const f32 u1 = sourceRect.LowerRightCorner.X * invW, v1 = sourceRect.LowerRightCorner.Y * invH;
	auto vertex = [](SColor color, f32 u, f32 v, s32 x, s32 y) {
		glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(),
			(GLubyte)color.getAlpha());
		glTexCoord2f(u, v);
		glVertex2f((GLfloat)x, (GLfloat)y);
	};
	glBegin(GL_QUADS);
	// The colours are numbered upper left, lower left, lower right, upper right. The quad is sent
	// the other way round, hence the order 0, 3, 2, 1.
	vertex(corner[0], u0, v0, destRect.UpperLeftCorner.X, destRect.UpperLeftCorner.Y);
	vertex(corner[3], u1, v0, destRect.LowerRightCorner.X, destRect.UpperLeftCorner.Y);
	vertex(corner[2], u1, v1, destRect.LowerRightCorner.X, destRect.LowerRightCorner.Y);
	vertex(corner[1], u0, v1, destRect.UpperLeftCorner.X, destRect.LowerRightCorner.Y);
	glEnd();
	if (clipRect)
		glDisable(GL_SCISSOR_TEST);
	checkDebugErrors("2D stretched image");
}

void COpenGLDriver::draw2DImageBatch(const ITexture* texture, const core::array<core::vector2d<s32> >& positions,
	const core::array<core::rect<s32> >& sourceRects, const core::rect<s32>* clipRect, SColor color,
	bool useAlphaChannelOfTexture)
{
	if (!texture)
		return;
	// If the lists differ in length, the surplus entries are ignored.
	const u32 count = core::min_(positions.size(), sourceRects.size());
	const core::dimension2d<u32>& ss = texture->getSourceSize();
	const f32 invW = 1.f / (f32)ss.Width, invH = 1.f / (f32)ss.Height;
	disableTextures(1);
	if (!setActiveTexture(0, texture))
		return;
	setRenderStates2DMode(color.getAlpha() < 255, true, useAlphaChannelOfTexture);
	glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(), (GLubyte)color.getAlpha());
	// All images go into one block, with texture, colour and states set once. Nothing inside the
	// loop may change a GL state, as OpenGL forbids that between glBegin and glEnd.
	glBegin(GL_QUADS);
	for (u32 i = 0; i < count; ++i)
	{
		if (!sourceRects[i].isValid())
			continue;
		core::rect<s32> target(positions[i], sourceRects[i].getSize());
		core::rect<s32> source(sourceRects[i]);
		// An image fully outside the clip area is skipped and the batch goes on.
		if (!clip2D(target, source, clipRect))
			continue;
		texturedQuad(target, source, invW, invH);
	}
	glEnd();
	checkDebugErrors("2D image batch");
}

void COpenGLDriver::draw2DRectangle(SColor color, const core::rect<s32>& position, const core::rect<s32>* clip)
{
	core::rect<s32> r = position;
	if (clip)
		r.clipAgainst(*clip);
	// Skips a rectangle that was given with swapped corners or that clipping has turned inside
	// out.
	if (!r.isValid())
		return;
	disableTextures(0);
	setRenderStates2DMode(color.getAlpha() < 255, false, false);
	glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(), (GLubyte)color.getAlpha());
	glRectf((GLfloat)r.UpperLeftCorner.X, (GLfloat)r.UpperLeftCorner.Y, (GLfloat)r.LowerRightCorner.X,
		(GLfloat)r.LowerRightCorner.Y);
	checkDebugErrors("2D rectangle");
}

void COpenGLDriver::draw2DRectangleGradient(const core::rect<s32>& position, SColor colorLeftUp, SColor colorRightUp,
	SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip)
{
	core::rect<s32> r = position;
	if (clip)
		r.clipAgainst(*clip);
	if (!r.isValid())
		return;
	disableTextures(0);
	// One corner that is not opaque is enough to need blending for the whole quad.
	setRenderStates2DMode(colorLeftUp.getAlpha() < 255 || colorRightUp.getAlpha() < 255
			|| colorLeftDown.getAlpha() < 255 || colorRightDown.getAlpha() < 255,
		false, false);
	auto vertex = [](SColor color, s32 x, s32 y) {
		glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(),
			(GLubyte)color.getAlpha());
		glVertex2f((GLfloat)x, (GLfloat)y);
	};
	glBegin(GL_QUADS);
	vertex(colorLeftUp, r.UpperLeftCorner.X, r.UpperLeftCorner.Y);
	vertex(colorRightUp, r.LowerRightCorner.X, r.UpperLeftCorner.Y);
	vertex(colorRightDown, r.LowerRightCorner.X, r.LowerRightCorner.Y);
	vertex(colorLeftDown, r.UpperLeftCorner.X, r.LowerRightCorner.Y);
	glEnd();
	checkDebugErrors("2D gradient");
}

void COpenGLDriver::draw2DLine(const core::vector2d<s32>& start, const core::vector2d<s32>& end, SColor color)
{
	// OpenGL draws nothing for a line of no length, so it becomes a single pixel. Negative
	// positions are sorted out before the conversion to unsigned.
	if (start == end)
	{
		if (start.X >= 0 && start.Y >= 0)
			drawPixel((u32)start.X, (u32)start.Y, color);
		return;
	}
	disableTextures(0);
	setRenderStates2DMode(color.getAlpha() < 255, false, false);
	glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(), (GLubyte)color.getAlpha());
	// the end point further right or down gets the half pixel that covers its last pixel
	const f32 sx = (f32)start.X + (start.X > end.X ? 0.5f : 0.f);
	const f32 sy = (f32)start.Y + (start.Y > end.Y ? 0.5f : 0.f);
	// From (10, 5) to (20, 5) the end is sent as 20.5 and the start stays at 10. Drawn in the
	// other direction, the start gets the half pixel instead.
	const f32 ex = (f32)end.X + (end.X > start.X ? 0.5f : 0.f);
	const f32 ey = (f32)end.Y + (end.Y > start.Y ? 0.5f : 0.f);
	glBegin(GL_LINES);
	glVertex2f(sx, sy);
	glVertex2f(ex, ey);
	glEnd();
	checkDebugErrors("2D line");
}

void COpenGLDriver::drawPixel(u32 x, u32 y, const SColor& color)
{
	const core::dimension2d<u32>& size = getCurrentRenderTargetSize();
	// Positions are unsigned and counted from the upper left, so only the far edges need a check.
	if (x >= size.Width || y >= size.Height)
		return;
	disableTextures(0);
	setRenderStates2DMode(color.getAlpha() < 255, false, false);
	glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(), (GLubyte)color.getAlpha());
	glBegin(GL_POINTS);
	glVertex2i((GLint)x, (GLint)y);
	glEnd();
}

void COpenGLDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
	// The line uses the current material and world matrix, so the caller sets both beforehand.
	setRenderStates3DMode();
	glBegin(GL_LINES);
	glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(), (GLubyte)color.getAlpha());
	glVertex3f(start.X, start.Y, start.Z);
	glVertex3f(end.X, end.Y, end.Z);
	glEnd();
	checkDebugErrors("3D line");
}

// ==== 8. stencil shadows ====

void COpenGLDriver::drawStencilShadowVolume(const core::array<core::vector3df>& triangles, bool zfail,
	u32 debugDataVisible)
{
	// Counts vertices, three for each triangle.
	const GLsizei count = (GLsizei)triangles.size();
	if (!Params.stencilBuffer || !count)
		return;
	// Lets the material's renderer undo its states. The reset flag then makes
	// setRenderStates3DMode set the whole material up again on a known base.
	if (CurrentRenderMode == Mode3D)
	{
		const u32 type = (u32)Material.Type;
		if (type < MaterialRendererList.size() && MaterialRendererList[type].Renderer)
			MaterialRendererList[type].Renderer->onUnsetMaterial();
	}
	ResetRenderStates = true;
	setRenderStates3DMode();
	disableTextures(0);
	// The states changed below are saved here and restored at the end, so LastMaterial still
	// describes OpenGL afterwards. The textures were switched off before this, through the stage
	// cache.
	glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
	glDisable(GL_LIGHTING);
	glDisable(GL_FOG);
	// Volume faces that lie exactly on a surface do not count as in front of it. Depth writing is
	// off because the volume is invisible and must not hide anything.
	glDepthFunc(GL_LESS);
	glDepthMask(GL_FALSE);
	if (debugDataVisible & 8)
		glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
	// Normally the volume only changes stencil values. With bit 4 or 8 set it is drawn visibly
	// instead and the stencil test is not enabled.
	if (!(debugDataVisible & (4 | 8)))
	{
		glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
		glEnable(GL_STENCIL_TEST);
	}
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(3, GL_FLOAT, sizeof(core::vector3df), triangles.pointer());
	glStencilMask(~0u);
	glStencilFunc(GL_ALWAYS, 0, ~0u);
	// With wrapping, the order of the faces does not matter: 0 minus 1 gives 255 in an 8-bit
	// buffer, and the matching plus 1 returns to 0. With clamping, the same pair would end at 1
	// and leave a false shadow.
	const bool wrap = hasExtension(EXT_stencil_wrap);
	const GLenum increment = wrap ? GL_INCR_WRAP : GL_INCR;
	const GLenum decrement = wrap ? GL_DECR_WRAP : GL_DECR;
	// Depth clamping keeps the parts of a volume beyond the near and far planes. If they were cut
	// off, the volume would be open and the counts wrong.
	if (hasExtension(NV_depth_clamp))
		glEnable(GL_DEPTH_CLAMP_NV);
	glEnable(GL_CULL_FACE);
	if (zfail)
	{
		// Counts where the depth test fails, that is behind the visible surface: back faces add 1,
		// front faces take 1 away. A surface inside the volume keeps 1, and this holds with the
		// camera inside the volume too.
		glCullFace(GL_FRONT);
		glStencilOp(GL_KEEP, increment, GL_KEEP);
		glDrawArrays(GL_TRIANGLES, 0, count);
		glCullFace(GL_BACK);
		glStencilOp(GL_KEEP, decrement, GL_KEEP);
		glDrawArrays(GL_TRIANGLES, 0, count);
	}
	else
	{
		// Counts in front of the visible surface: front faces add 1 and back faces take 1 away. A
		// surface inside the volume has only the front face before it and keeps 1; one behind the
		// volume returns to 0.
		glCullFace(GL_BACK);
		glStencilOp(GL_KEEP, GL_KEEP, increment);
		glDrawArrays(GL_TRIANGLES, 0, count);
		glCullFace(GL_FRONT);
		glStencilOp(GL_KEEP, GL_KEEP, decrement);
		glDrawArrays(GL_TRIANGLES, 0, count);
	}
	if (hasExtension(NV_depth_clamp))
		glDisable(GL_DEPTH_CLAMP_NV);
	glDisable(GL_POLYGON_OFFSET_FILL);
	glDisableClientState(GL_VERTEX_ARRAY);
	glPopAttrib();
	checkDebugErrors("stencil shadow volume");
}

void COpenGLDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
	SColor leftDownEdge, SColor rightDownEdge)
{
	if (!Params.stencilBuffer)
		return;
	disableTextures(0);
	glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT
		| GL_POLYGON_BIT);
	glDisable(GL_LIGHTING);
	glDisable(GL_FOG);
	glDepthMask(GL_FALSE);
	glShadeModel(GL_FLAT);
	// The last material may have masked out some colour planes, which would tint the shadow.
	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glEnable(GL_STENCIL_TEST);
	// Draws only where the volumes left a count other than 0. The stencil values themselves are
	// kept, so they last until the clear below.
	glStencilFunc(GL_NOTEQUAL, 0, ~0u);
	glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	// With both matrices at identity the corners from -1 to 1 cover the whole view port, whatever
	// the camera does.
	glLoadIdentity();
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	auto vertex = [](SColor color, f32 x, f32 y) {
		glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(),
			(GLubyte)color.getAlpha());
		// The depth test is not switched off here, so the quad sits close to the near plane, which
		// is at -1, to pass in front of the scene.
		glVertex3f(x, y, -0.9f);
	};
	glBegin(GL_QUADS);
	vertex(leftDownEdge, -1.f, -1.f);
	vertex(leftUpEdge, -1.f, 1.f);
	vertex(rightUpEdge, 1.f, 1.f);
	vertex(rightDownEdge, 1.f, -1.f);
	glEnd();
	// The counts add up over all volumes drawn before this call; clearing lets the next group
	// start at 0.
	if (clearStencilBuffer)
		clearBuffers(false, false, true, SColor(0));
	// The projection stack is still selected, so it is popped first and the model-view stack after
	// it.
	glPopMatrix();
	glMatrixMode(GL_MODELVIEW);
	glPopMatrix();
	glPopAttrib();
	// Makes the next 3D draw send its whole material again.
	ResetRenderStates = true;
	checkDebugErrors("stencil shadow");
}

// ==== 9. lights, fog, clip planes ====

void COpenGLDriver::assignHardwareLight(u32 lightIndex)
{
	// OpenGL transforms a light's position with the current model-view matrix. With an identity
	// world matrix only the view acts, so lights are placed in world space. The world transform
	// stays at identity, so callers must set theirs again before drawing.
	setTransform(TransformState::World, core::IdentityMatrix);
	s32 lidx = -1;
	// A light is free when it is disabled; OpenGL's own state serves as the list of used lights.
	for (u32 i = 0; i < MaxLights; ++i)
		if (!glIsEnabled(GL_LIGHT0 + i))
		{
			lidx = (s32)i;
			break;
		}
	// All lights are taken: the request keeps its old index and can get a light later, when
	// turnLightOn frees one.
	if (lidx < 0)
		return;
	const GLenum id = GL_LIGHT0 + (GLenum)lidx;
	RequestedLights[lightIndex].HardwareLightIndex = lidx;
	const SLight& light = RequestedLights[lightIndex].Light;
	GLfloat data[4];
	switch (light.Type)
	{
	case LightType::Spot:
		data[0] = light.Direction.X;
		data[1] = light.Direction.Y;
		data[2] = light.Direction.Z;
		// A last component of 0 marks a direction, 1 a position.
		data[3] = 0.f;
		glLightfv(id, GL_SPOT_DIRECTION, data);
		data[0] = light.Position.X;
		data[1] = light.Position.Y;
		data[2] = light.Position.Z;
		data[3] = 1.f;
		glLightfv(id, GL_POSITION, data);
		// OpenGL accepts an exponent of 0 to 128 and a cone of 0 to 90 degrees; values outside
		// would be errors and leave the old ones in place.
		glLightf(id, GL_SPOT_EXPONENT, core::clamp(light.Falloff, 0.f, 128.f));
		glLightf(id, GL_SPOT_CUTOFF, core::clamp(light.OuterCone, 0.f, 90.f));
		break;
	case LightType::Directional:
		// For a directional light OpenGL expects the vector towards the light, the opposite of the
		// way it shines.
		data[0] = -light.Direction.X;
		data[1] = -light.Direction.Y;
		data[2] = -light.Direction.Z;
		data[3] = 0.f;
		glLightfv(id, GL_POSITION, data);
		glLightf(id, GL_SPOT_EXPONENT, 0.f);
		// An angle of 180 means no cone. It is set each time because this hardware light may have
		// been a spot before.
		glLightf(id, GL_SPOT_CUTOFF, 180.f);
		break;
	default:
		data[0] = light.Position.X;
		data[1] = light.Position.Y;
		data[2] = light.Position.Z;
		data[3] = 1.f;
		glLightfv(id, GL_POSITION, data);
		glLightf(id, GL_SPOT_EXPONENT, 0.f);
		glLightf(id, GL_SPOT_CUTOFF, 180.f);
		break;
	}
	colorfToFloats(light.DiffuseColor, data);
	glLightfv(id, GL_DIFFUSE, data);
	colorfToFloats(light.SpecularColor, data);
	glLightfv(id, GL_SPECULAR, data);
	colorfToFloats(light.AmbientColor, data);
	glLightfv(id, GL_AMBIENT, data);
	// Brightness is divided by X + Y * distance + Z * distance squared: with (0, 0.01, 0) a light
	// has half its strength at distance 200.
	glLightf(id, GL_CONSTANT_ATTENUATION, light.Attenuation.X);
	glLightf(id, GL_LINEAR_ATTENUATION, light.Attenuation.Y);
	glLightf(id, GL_QUADRATIC_ATTENUATION, light.Attenuation.Z);
	glEnable(id);
	checkDebugErrors("light");
}

s32 COpenGLDriver::addDynamicLight(const SLight& light)
{
	CNullDriver::addDynamicLight(light);
	SRequestedLight requested;
	requested.Light = light;
	RequestedLights.pushBack(requested);
	const u32 index = RequestedLights.size() - 1;
	assignHardwareLight(index);
	// The index names the request, not the hardware light, and is returned even if no hardware
	// light was free.
	return (s32)index;
}

void COpenGLDriver::turnLightOn(s32 lightIndex, bool turnOn)
{
	if (lightIndex < 0 || (u32)lightIndex >= RequestedLights.size())
		return;
	SRequestedLight& requested = RequestedLights[(u32)lightIndex];
	// The wish is stored even if no hardware light is free, so that the light gets one as soon as
	// another is turned off.
	requested.DesireToBeOn = turnOn;
	if (turnOn)
	{
		if (requested.HardwareLightIndex == -1)
			assignHardwareLight((u32)lightIndex);
		return;
	}
	if (requested.HardwareLightIndex == -1)
		return;
	glDisable(GL_LIGHT0 + (GLenum)requested.HardwareLightIndex);
	requested.HardwareLightIndex = -1;
	// the freed hardware light goes to the first light waiting for one
	for (u32 i = 0; i < RequestedLights.size(); ++i)
		if (RequestedLights[i].DesireToBeOn && RequestedLights[i].HardwareLightIndex == -1 && i != (u32)lightIndex)
		{
			assignHardwareLight(i);
			break;
		}
}

void COpenGLDriver::deleteAllDynamicLights()
{
	// The lights must be disabled and not only forgotten, since assignHardwareLight takes an
	// enabled light for one in use.
	for (u32 i = 0; i < MaxLights; ++i)
		glDisable(GL_LIGHT0 + i);
	RequestedLights.clear();
	CNullDriver::deleteAllDynamicLights();
}

u32 COpenGLDriver::getMaximalDynamicLightAmount() const
{
	return MaxLights;
}

void COpenGLDriver::setAmbientLight(const SColorf& color)
{
	GLfloat data[4];
	colorfToFloats(color, data);
	glLightModelfv(GL_LIGHT_MODEL_AMBIENT, data);
}

void COpenGLDriver::setFog(SColor color, FogType fogType, f32 start, f32 end, f32 density, bool pixelFog,
	bool rangeFog)
{
	CNullDriver::setFog(color, fogType, start, end, density, pixelFog, rangeFog);
	// Before the context exists only the base class keeps the values; genericInit calls this again
	// with them.
	if (!Context.getContext())
		return;
	// Any type other than linear or squared exponential uses the plain exponential formula.
	glFogf(GL_FOG_MODE, (GLfloat)(fogType == FogType::Linear ? GL_LINEAR : fogType == FogType::Exp2 ? GL_EXP2 : GL_EXP));
	if (hasExtension(EXT_fog_coord))
		glFogi(GL_FOG_COORDINATE_SOURCE, GL_FRAGMENT_DEPTH);
	// Range fog measures the true distance to the eye, the other mode only the depth, with which
	// fog changes at the screen's edges as the camera turns.
	if (hasExtension(NV_fog_distance))
		glFogi(GL_FOG_DISTANCE_MODE_NV, rangeFog ? GL_EYE_RADIAL_NV : GL_EYE_PLANE_ABSOLUTE_NV);
	// Linear fog uses start and end, the exponential kinds only the density.
	if (fogType == FogType::Linear)
	{
		glFogf(GL_FOG_START, start);
		glFogf(GL_FOG_END, end);
	}
	else
		glFogf(GL_FOG_DENSITY, density);
	glHint(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST);
	GLfloat data[4];
	colorToFloats(color, data);
	glFogfv(GL_FOG_COLOR, data);
	checkDebugErrors("fog");
}

void COpenGLDriver::uploadClipPlane(u32 index)
{
	const core::plane3df& plane = UserClipPlanes[index].Plane;
	// OpenGL keeps the points whose value in this equation is 0 or more: a normal of (0, 1, 0)
	// with D = -5 keeps all that lies at y = 5 or above.
	const GLdouble equation[4] = {plane.Normal.X, plane.Normal.Y, plane.Normal.Z, plane.D};
	glClipPlane(GL_CLIP_PLANE0 + index, equation);
}

bool COpenGLDriver::setClipPlane(u32 index, const core::plane3df& plane, bool enable)
{
	if (index >= MaxUserClipPlanes || index >= UserClipPlanes.size())
		return false;
	UserClipPlanes[index].Plane = plane;
	enableClipPlane(index, enable);
	return true;
}

void COpenGLDriver::enableClipPlane(u32 index, bool enable)
{
	if (index >= MaxUserClipPlanes || index >= UserClipPlanes.size())
		return;
	if (enable)
	{
		if (!UserClipPlanes[index].Enabled)
		{
			uploadClipPlane(index);
			glEnable(GL_CLIP_PLANE0 + index);
		}
	}
	else
		glDisable(GL_CLIP_PLANE0 + index);
	UserClipPlanes[index].Enabled = enable;
}

// ==== 10. textures and render targets ====

ITexture* COpenGLDriver::makeTexture(IImage* image, const io::path& name, void* mipmapData)
{
	COpenGLTexture* texture = new COpenGLTexture(image, name, mipmapData, this);
	// A texture that OpenGL did not accept is destroyed here, and the caller gets 0.
	if (!texture->isValid())
	{
		os::log("Could not create OpenGL texture.", name, LOG_ERROR);
		texture->drop();
		return 0;
	}
	return texture;
}

void COpenGLDriver::removeTexture(ITexture* texture)
{
	if (!texture)
		return;
	// Leaves the target first, as its picture would otherwise be drawn into while it is being
	// removed.
	if (texture == RenderTargetTexture)
		setRenderTarget(0, false, false, SColor(0));
	// Each stage holding the texture gives its reference back and is disabled.
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
		if (CurrentTexture[i] == texture)
			setActiveTexture(i, 0);
	// Materials keep the pointer too. Without this the next draw would put a removed texture on a
	// stage again.
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
	{
		if (Material.getTexture(i) == texture)
			Material.setTexture(i, 0);
		if (LastMaterial.getTexture(i) == texture)
			LastMaterial.setTexture(i, 0);
	}
	CNullDriver::removeTexture(texture);
}

bool COpenGLDriver::testGLError(const c8* where) const
{
	bool any = false;
	// The limit ends the loop if glGetError keeps on reporting, as it can without a current
	// context.
	for (u32 guard = 0; guard < 32; ++guard)
	{
		const GLenum error = glGetError();
		if (error == GL_NO_ERROR)
			break;
		// The result is the same in every build; only the log lines depend on NDEBUG.
		any = true;
#ifndef NDEBUG
		core::stringc line("GL error ");
		line += (u32)error;
		line += " after ";
		line += where;
		os::log(line.c_str(), LOG_ERROR);
#else
		(void)where;
#endif
	}
	return any;
}

void COpenGLDriver::checkDebugErrors(const c8* block) const
{
#ifndef NDEBUG
	// Builds with NDEBUG ask nothing here, so errors stay queued for the next testGLError or
	// uploadBuffer.
	testGLError(block);
#else
	(void)block;
#endif
}

bool COpenGLDriver::checkFBOStatus() const
{
	// Judges the frame buffer object bound at this moment, so the caller has to bind it first.
	const GLenum status = extCheckFramebufferStatus(GL_FRAMEBUFFER);
	const c8* message = 0;
	switch (status)
	{
	case GL_FRAMEBUFFER_COMPLETE:
		return true;
	case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
		message = "FBO has one or several incomplete image attachments";
		break;
	case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
		message = "FBO missing an image attachment";
		break;
	case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
		message = "FBO has one or several image attachments with different dimensions";
		break;
	case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
		message = "FBO has one or several image attachments with different internal formats";
		break;
	case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
		message = "FBO has invalid draw buffer";
		break;
	case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
		message = "FBO has invalid read buffer";
		break;
	case GL_FRAMEBUFFER_UNSUPPORTED:
		message = "FBO format unsupported";
		break;
	case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
		message = "FBO wrong multisample setup";
		break;
	default:
		message = "FBO status unknown";
		break;
	}
	os::log(message, LOG_ERROR);
	os::log("FBO error", LOG_ERROR);
	return false;
}

void COpenGLDriver::releaseDepthTexture(COpenGLFBODepthTexture* depth)
{
	if (!depth)
		return;
	// the shared list holds one reference; the last render target using the buffer removes it
	if (depth->getReferenceCount() == 2)
		for (u32 i = 0; i < DepthTextures.size(); ++i)
			if (DepthTextures[i] == depth)
			{
				DepthTextures.erase(i);
				depth->drop();
				break;
			}
	// Gives back the caller's own reference. With a count of 3, another target still uses the
	// buffer, and this is all that happens.
	depth->drop();
}

ITexture* COpenGLDriver::addRenderTargetTexture(const core::dimension2d<u32>& size, const io::path& name,
	const ColorFormat format)
{
	if (!size.Width || !size.Height || size.Width > MaxTextureSize || size.Height > MaxTextureSize)
	{
		os::log("Could not create a render target of that size.", name, LOG_ERROR);
		return 0;
	}
	// Render targets are made without mipmaps. The application's setting is kept here and put back
	// at the end, on the failure paths as well.
	const bool mipmaps = getTextureCreationFlag(TextureCreationFlag::CreateMipMaps);
	setTextureCreationFlag(TextureCreationFlag::CreateMipMaps, false);
	ITexture* result = 0;
	if (queryFeature(DriverFeature::FramebufferObject) && hasFramebuffers())
	{
		COpenGLFBOTexture* texture = new COpenGLFBOTexture(size, name, this, format);
		if (texture->isValid())
		{
			addTexture(texture);
			// The texture list now holds the reference, so the pointer stays valid although this
			// one is given up.
			texture->drop();
			COpenGLFBODepthTexture* depth = 0;
			for (u32 i = 0; i < DepthTextures.size(); ++i)
				if (DepthTextures[i]->getSize() == texture->getSize())
				{
					// Targets of equal size share one depth buffer, so drawing into one of them
					// overwrites the depth values of the other.
					depth = DepthTextures[i];
					break;
				}
			if (!depth)
			{
				depth = new COpenGLFBODepthTexture(texture->getSize(), "depth1", this, false);
				// The list takes over the reference from new, so there is no drop on this path.
				if (depth->isValid())
					DepthTextures.pushBack(depth);
				else
				{
					depth->drop();
					depth = 0;
				}
			}
			if (depth && depth->attach(texture))
				result = texture;
			else
			{
				os::log("Could not complete the render target.", name, LOG_ERROR);
				// The texture was already in the list and has to be taken out again, or a later
				// search by name would find it.
				CNullDriver::removeTexture(texture);
				// a new shared buffer nobody uses goes too
				if (depth && depth->getReferenceCount() == 1)
					for (u32 i = 0; i < DepthTextures.size(); ++i)
						if (DepthTextures[i] == depth)
						{
							DepthTextures.erase(i);
							depth->drop();
							break;
						}
			}
		}
		else
		{
			os::log("Could not create the render target texture.", name, LOG_ERROR);
			texture->drop();
		}
	}
	else
	{
		// Copied from the frame buffer: it cannot be larger than the window.
		core::dimension2d<u32> limited(core::min_(size.Width, ScreenSize.Width), core::min_(size.Height, ScreenSize.Height));
		// A power of two has a single bit set: 256 & 255 is 0, 300 & 299 is not. Limiting to the
		// window can break this property (1024 becomes 800), so the size is then adjusted once
		// more.
		const bool powerOfTwo = (size.Width & (size.Width - 1)) == 0 && (size.Height & (size.Height - 1)) == 0;
		if (powerOfTwo)
			limited = limited.getOptimalSize(true, false, false);
		result = addTextureBySize(limited, name, A8R8G8B8);
		if (result)
			static_cast<COpenGLTexture*>(result)->setIsRenderTarget(true);
	}
	setTextureCreationFlag(TextureCreationFlag::CreateMipMaps, mipmaps);
	testGLError("render target");
	return result;
}

bool COpenGLDriver::setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color)
{
	// Both checks come before any change, so a refused texture leaves the current target in place.
	if (texture && texture->getDriverType() != DRIVER_OPENGL)
	{
		os::log(ForeignTexture, LOG_ERROR);
		return false;
	}
	if (texture && !texture->isRenderTarget())
	{
		os::log("Tried to set a texture that is no render target as render target.", LOG_ERROR);
		return false;
	}
	const bool several = CurrentTarget == RenderTargetKind::MultiRenderTextures;
	if (several)
	{
		// Takes the extra textures off the frame buffer object, which is still bound. Attachment 0
		// belongs to the object's own texture and stays; the others would turn up at its next use
		// as a single target.
		for (u32 i = 1; i < MRTargets.size(); ++i)
			if (MRTargets[i].TargetType == RenderTargetKind::RenderTexture)
				extFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, 0, 0);
		MRTargets.clear();
	}
	// After several targets the switch runs even for the same texture, because attachments and
	// draw buffers have changed.
	if (texture != RenderTargetTexture || several)
	{
		// The new target may be on this stage, and reading a texture while drawing into it is
		// undefined.
		setActiveTexture(0, 0);
		ResetRenderStates = true;
		if (RenderTargetTexture)
			static_cast<COpenGLTexture*>(RenderTargetTexture)->unbindRenderTarget();
		if (texture)
		{
			glViewport(0, 0, (GLsizei)texture->getSize().Width, (GLsizei)texture->getSize().Height);
			RenderTargetTexture = texture;
			static_cast<COpenGLTexture*>(texture)->bindRenderTarget();
			CurrentRendertargetSize = texture->getSize();
			CurrentTarget = RenderTargetKind::RenderTexture;
		}
		else
		{
			glViewport(0, 0, (GLsizei)ScreenSize.Width, (GLsizei)ScreenSize.Height);
			RenderTargetTexture = 0;
			// Size 0 stands for the window; getCurrentRenderTargetSize then answers with
			// ScreenSize.
			CurrentRendertargetSize.set(0, 0);
			CurrentTarget = RenderTargetKind::FrameBuffer;
			glDrawBuffer(Params.doubleBuffer ? GL_BACK_LEFT : GL_FRONT_LEFT);
		}
		// The stored view port must follow glViewport, since setViewPort skips a call that matches
		// it.
		ViewPort = core::rect<s32>(0, 0, (s32)getCurrentRenderTargetSize().Width,
			(s32)getCurrentRenderTargetSize().Height);
		// The 2D projection is built from the target's size.
		Transformation3DChanged = true;
	}
	// Clears after the switch, so the new target is meant. This also runs if the target did not
	// change.
	clearBuffers(clearBackBuffer, clearZBuffer, false, color);
	checkDebugErrors("render target");
	return true;
}

bool COpenGLDriver::setRenderTargetBuffer(RenderTargetKind target, bool clearTarget, bool clearZBuffer, SColor color)
{
	// Leaves any render texture first, since glDrawBuffer with these names applies to the window
	// only.
	if (target != CurrentTarget)
		setRenderTarget(0, false, false, SColor(0));
	if (target == RenderTargetKind::RenderTexture)
	{
		os::log("For render textures call setRenderTarget with the actual texture as first parameter.", LOG_ERROR);
		return false;
	}
	if (target == RenderTargetKind::MultiRenderTextures)
	{
		os::log("For multiple render textures call setRenderTarget with the texture array as first parameter.",
			LOG_ERROR);
		return false;
	}
	const bool dbl = Params.doubleBuffer;
	const s32 kind = (s32)target;
	bool ok = true;
	if (Params.stereoBuffer && target == RenderTargetKind::StereoRightBuffer)
		glDrawBuffer(dbl ? GL_BACK_RIGHT : GL_FRONT_RIGHT);
	else if (Params.stereoBuffer && target == RenderTargetKind::StereoBothBuffers)
		glDrawBuffer(dbl ? GL_BACK : GL_FRONT);
	else if (kind >= (s32)RenderTargetKind::AuxBuffer0 && kind - (s32)RenderTargetKind::AuxBuffer0 < (s32)MaxAuxBuffers)
		glDrawBuffer(GL_AUX0 + (GLenum)(kind - (s32)RenderTargetKind::AuxBuffer0));
	else
	{
		// Also the fallback for a buffer the window does not have: with one auxiliary buffer,
		// asking for the third selects the normal buffer and returns false.
		glDrawBuffer(dbl ? GL_BACK_LEFT : GL_FRONT_LEFT);
		ok = target == RenderTargetKind::FrameBuffer;
	}
	if (!ok)
		return false;
	// Recorded only on success, so a refused kind is tried again at the next call.
	CurrentTarget = target;
	clearBuffers(clearTarget, clearZBuffer, false, color);
	checkDebugErrors("render target buffer");
	return true;
}

bool COpenGLDriver::setRenderTargets(const core::array<IRenderTarget>& targets, bool clearBackBuffer,
	bool clearZBuffer, SColor color)
{
	if (targets.empty())
		return setRenderTarget(0, clearBackBuffer, clearZBuffer, color);
	if (CurrentTarget == RenderTargetKind::MultiRenderTextures)
	{
		// The same list in the same order needs no new attachments, just the clear.
		bool same = targets.size() == MRTargets.size();
		for (u32 i = 0; same && i < targets.size(); ++i)
			same = targets[i] == MRTargets[i];
		if (same)
		{
			clearBuffers(clearBackBuffer, clearZBuffer, false, color);
			return true;
		}
		setRenderTarget(0, clearBackBuffer, clearZBuffer, color);
	}

	// More targets than the hardware can write at once are dropped from the end.
	u32 count = core::min_(targets.size(), (u32)MaxMultipleRenderTargets);
	// All textures must have one size: that of the first texture if target 0 is one, else that of
	// the current target.
	core::dimension2d<u32> reference = getCurrentRenderTargetSize();
	if (targets[0].TargetType == RenderTargetKind::RenderTexture)
	{
		if (!targets[0].RenderTexture)
		{
			os::log("Missing render texture for MRT.", LOG_ERROR);
			return false;
		}
		reference = targets[0].RenderTexture->getSize();
	}
	for (u32 i = 0; i < count; ++i)
	{
		if (targets[i].TargetType != RenderTargetKind::RenderTexture)
			continue;
		const ITexture* texture = targets[i].RenderTexture;
		// The tests are in order: the pointer is checked before the driver type, and the type
		// before the cast to COpenGLTexture.
		const c8* problem = !texture                           ? "Missing render texture for MRT."
			: texture->getDriverType() != DRIVER_OPENGL        ? "Tried to set a texture not owned by this driver."
			: !static_cast<const COpenGLTexture*>(texture)->isFrameBufferObject()
			? "Tried to set a non FBO-RTT as render target."
			: texture->getSize() != reference ? "Render target texture has wrong size."
											  : 0;
		if (problem)
		{
			os::log(problem, LOG_WARNING);
			// The targets before the bad one are still used: if the third of four has a wrong
			// size, two remain.
			count = i;
			break;
		}
	}
	if (!count)
	{
		os::log("No valid MRTs.", LOG_ERROR);
		return false;
	}
	MRTargets.clear();
	for (u32 i = 0; i < count; ++i)
		MRTargets.pushBack(targets[i]);

	ITexture* first = 0;
	for (u32 i = 0; i < count && !first; ++i)
		if (targets[i].TargetType == RenderTargetKind::RenderTexture)
			first = targets[i].RenderTexture;
	// The first target takes the normal path, which sets view port, size and stored state; the
	// loop below only adds the others to it.
	if (targets[0].TargetType == RenderTargetKind::RenderTexture)
		setRenderTarget(first, false, false, SColor(0));
	else
		setRenderTargetBuffer(targets[0].TargetType, false, false, SColor(0));
	// setRenderTarget emptied the list when it left several targets
	MRTargets.clear();
	for (u32 i = 0; i < count; ++i)
		MRTargets.pushBack(targets[i]);

	if (count > 1)
	{
		// setRenderTarget has stored a single target; this overwrites it so that the next switch
		// removes the extra attachments.
		CurrentTarget = RenderTargetKind::MultiRenderTextures;
		std::vector<GLenum> buffers(count);
		for (u32 k = 0; k < count; ++k)
		{
			const IRenderTarget& t = targets[k];
			if (hasExtension(EXT_draw_buffers2))
			{
				// Colour planes and blending are set for each target by itself; without this
				// extension the material's settings hold for all.
				extColorMaskIndexed(k, (t.ColorMask & (u8)ColorPlane::Red) != 0, (t.ColorMask & (u8)ColorPlane::Green) != 0,
					(t.ColorMask & (u8)ColorPlane::Blue) != 0, (t.ColorMask & (u8)ColorPlane::Alpha) != 0);
				if (t.BlendOp != BlendOperation::None)
					extEnableIndexed(GL_BLEND, k);
				else
					extDisableIndexed(GL_BLEND, k);
			}
			if (hasExtension(AMD_draw_buffers_blend) || hasExtension(ARB_draw_buffers_blend))
			{
				const u32 src = (u32)t.BlendFuncSrc, dst = (u32)t.BlendFuncDst;
				// An unknown factor falls back to one for the source and zero for the destination,
				// so that the new colour simply replaces the old.
				extBlendFuncIndexed(k, src <= 10 ? BlendFactors[src] : GL_ONE, dst <= 10 ? BlendFactors[dst] : GL_ZERO);
				GLenum equation = GL_FUNC_ADD;
				switch (t.BlendOp)
				{
				case BlendOperation::Subtract:
					equation = GL_FUNC_SUBTRACT;
					break;
				case BlendOperation::ReverseSubtract:
					equation = GL_FUNC_REVERSE_SUBTRACT;
					break;
				case BlendOperation::Min:
				case BlendOperation::MinFactor:
				case BlendOperation::MinAlpha:
					equation = GL_MIN;
					break;
				case BlendOperation::Max:
				case BlendOperation::MaxFactor:
				case BlendOperation::MaxAlpha:
					equation = GL_MAX;
					break;
				default:
					break;
				}
				extBlendEquationIndexed(k, equation);
			}
			// Window buffers go by the number of their kind: 6 is the first auxiliary buffer, 7
			// the second.
			const s32 kind = (s32)t.TargetType;
			if (t.TargetType == RenderTargetKind::RenderTexture)
			{
				// The main target's texture is attached already; the others join the same frame
				// buffer object at their own index.
				if (t.RenderTexture != RenderTargetTexture)
					extFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + k, GL_TEXTURE_2D,
						static_cast<COpenGLTexture*>(t.RenderTexture)->getOpenGLTextureName(), 0);
				buffers[k] = GL_COLOR_ATTACHMENT0 + k;
			}
			else if (kind == 0 || kind == 3)
				buffers[k] = GL_BACK_LEFT;
			else if (kind == 4)
				buffers[k] = GL_BACK_RIGHT;
			else if (kind == 5)
				buffers[k] = GL_BACK;
			else
				buffers[k] = GL_AUX0 + (GLenum)(kind - 6);
		}
		// Entry k says where output k of a fragment shader is written.
		extDrawBuffers((GLsizei)count, buffers.data());
	}
	clearBuffers(clearBackBuffer, clearZBuffer, false, color);
	checkDebugErrors("multiple render targets");
	return true;
}

const core::dimension2d<u32>& COpenGLDriver::getCurrentRenderTargetSize() const
{
	// Callers can rely on one answer for both cases, without asking whether a render texture is
	// set.
	return CurrentRendertargetSize.Width == 0 ? ScreenSize : CurrentRendertargetSize;
}

// ==== 11. screenshots, occlusion queries, resize and view port, remaining answers ====

IImage* COpenGLDriver::createScreenShot(ColorFormat format, RenderTargetKind target)
{
	const s32 kind = (s32)target;
	if (kind == 1 || kind == 2 || kind == 5)
		return 0;
	if (format == Unknown)
		format = FrameBufferFormat;
	// float formats cannot be images
	if (isRenderTargetOnlyFormat(format))
		return 0;
	GLint filtering;
	GLenum pixelFormat, pixelType;
	COpenGLTexture::formatToGL(format, false, Version, filtering, pixelFormat, pixelType);
	// The picture has the size of the window, even while a smaller render target is in use.
	const core::dimension2d<u32> size = ScreenSize;
	CImage* image = new CImage(format, size);
	u8* pixels = static_cast<u8*>(image->lock());
	if (!pixels || !size.Width || !size.Height)
	{
		image->drop();
		return 0;
	}
	// The frame buffer's picture is read from the back buffer: it holds the frame being drawn
	// and, after a copying swap, the frame shown last. Front-buffer reads of a window give
	// nothing on servers without a real front buffer.
	GLenum buffer = Params.doubleBuffer ? GL_BACK : GL_FRONT;
	if (kind == 3)
		buffer = GL_FRONT_LEFT;
	else if (kind == 4)
		buffer = GL_FRONT_RIGHT;
	else if (kind >= 6)
		buffer = GL_AUX0 + (GLenum)(kind - 6);
	// Names such as GL_BACK are valid for the window's own frame buffer only, so a bound object
	// has to make way.
	if (RenderTargetTexture && static_cast<COpenGLTexture*>(RenderTargetTexture)->isFrameBufferObject())
		extBindFramebuffer(GL_FRAMEBUFFER, 0);
	glReadBuffer(buffer);
	// OpenGL delivers the lowest row first. This extension turns the rows during the read; without
	// it flipRows does so afterwards.
	const bool invert = hasExtension(MESA_pack_invert);
	if (invert)
		glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
	glReadPixels(0, 0, (GLsizei)size.Width, (GLsizei)size.Height, pixelFormat, pixelType, pixels);
	if (invert)
		glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
	glReadBuffer(GL_BACK);
	// Puts the render target back that was in use before the read.
	if (RenderTargetTexture)
		static_cast<COpenGLTexture*>(RenderTargetTexture)->bindRenderTarget();
	const bool failed = testGLError("screenshot");
	if (!invert)
		COpenGLTexture::flipRows(pixels, image->getPitch(), size.Height);
	image->unlock();
	if (failed)
	{
		os::log("Could not read the frame buffer.", LOG_ERROR);
		image->drop();
		return 0;
	}
	// The image was made with new, and its one reference passes to the caller.
	return image;
}

void COpenGLDriver::addOcclusionQuery(scene::ISceneNode* node, const scene::IMesh* mesh)
{
	if (!queryFeature(DriverFeature::OcclusionQuery))
		return;
	CNullDriver::addOcclusionQuery(node, mesh);
	const s32 index = findOcclusionQuery(node);
	// A node that already has a query object keeps it. The GL name is stored in the handle as a
	// number, with 0 for none.
	if (index != -1 && !OcclusionQueryList[index].Handle)
	{
		GLuint id = 0;
		extGenQueries(1, &id);
		OcclusionQueryList[index].Handle = reinterpret_cast<void*>((uintptr_t)id);
	}
}

void COpenGLDriver::removeOcclusionQuery(scene::ISceneNode* node)
{
	const s32 index = findOcclusionQuery(node);
	if (index == -1)
		return;
	if (OcclusionQueryList[index].Handle)
	{
		// The GL object is deleted before the base class removes the entry, as the name would be
		// lost with it.
		const GLuint id = (GLuint) reinterpret_cast<uintptr_t>(OcclusionQueryList[index].Handle);
		extDeleteQueries(1, &id);
		OcclusionQueryList[index].Handle = 0;
	}
	CNullDriver::removeOcclusionQuery(node);
}

void COpenGLDriver::runOcclusionQuery(scene::ISceneNode* node, bool visible)
{
	const s32 index = findOcclusionQuery(node);
	if (index == -1)
		return;
	const GLuint id = (GLuint) reinterpret_cast<uintptr_t>(OcclusionQueryList[index].Handle);
	// Samples drawn by the base call between begin and end are counted. Without a GL object the
	// call runs uncounted.
	if (id)
		extBeginQuery(GL_SAMPLES_PASSED, id);
	CNullDriver::runOcclusionQuery(node, visible);
	if (id)
		extEndQuery(GL_SAMPLES_PASSED);
	checkDebugErrors("occlusion query");
}

void COpenGLDriver::updateOcclusionQuery(scene::ISceneNode* node, bool block)
{
	const s32 index = findOcclusionQuery(node);
	if (index == -1)
		return;
	SOccQuery& query = OcclusionQueryList[index];
	// never run: nothing to read
	if (query.RunCount == 0xFFFFFFFF || !query.Handle || !queryFeature(DriverFeature::OcclusionQuery))
		return;
	const GLuint id = (GLuint) reinterpret_cast<uintptr_t>(query.Handle);
	// When blocking, the result counts as ready at once and the read below waits for it. Otherwise
	// OpenGL is asked, and a result that is not ready leaves the old one in place.
	GLint available = block ? GL_TRUE : GL_FALSE;
	if (!block)
		extGetQueryObjectiv(id, GL_QUERY_RESULT_AVAILABLE, &available);
	if (available == GL_TRUE)
	{
		// Keeps this value if OpenGL writes none.
		GLuint result = 0xFFFFFFFF;
		extGetQueryObjectuiv(id, GL_QUERY_RESULT, &result);
		query.Result = result;
	}
}

u32 COpenGLDriver::getOcclusionQueryResult(scene::ISceneNode* node) const
{
	return CNullDriver::getOcclusionQueryResult(node);
}

void COpenGLDriver::onResize(const core::dimension2d<u32>& size)
{
	CNullDriver::onResize(size);
	glViewport(0, 0, (GLsizei)size.Width, (GLsizei)size.Height);
	// The 2D projection is tied to the size and has to be built again.
	Transformation3DChanged = true;
}

void COpenGLDriver::setViewPort(const core::rect<s32>& area)
{
	if (area == ViewPort)
		return;
	core::rect<s32> vp = area;
	const core::dimension2d<u32>& size = getCurrentRenderTargetSize();
	vp.clipAgainst(core::rect<s32>(0, 0, (s32)size.Width, (s32)size.Height));
	// An area fully outside the target is ignored, and the old view port stays.
	if (vp.getHeight() <= 0 || vp.getWidth() <= 0)
		return;
	// OpenGL counts from the bottom: on a target 600 high, an area from y = 50 to 250 starts at
	// 600 - 50 - 200 = 350.
	glViewport(vp.UpperLeftCorner.X, (s32)size.Height - vp.UpperLeftCorner.Y - vp.getHeight(), vp.getWidth(),
		vp.getHeight());
	ViewPort = vp;
}

ColorFormat COpenGLDriver::getColorFormat() const
{
	return FrameBufferFormat;
}

const wchar_t* COpenGLDriver::getName() const
{
	return Name.c_str();
}

u32 COpenGLDriver::getMaximalPrimitiveCount() const
{
	return 0x7FFFFFFF;
}

EDriverType COpenGLDriver::getDriverType() const
{
	return DRIVER_OPENGL;
}

core::stringc COpenGLDriver::getVendorInfo()
{
	return VendorName;
}

core::dimension2du COpenGLDriver::getMaxTextureSize() const
{
	return core::dimension2du(MaxTextureSize, MaxTextureSize);
}

const SDriverWindowData& COpenGLDriver::getExposedVideoData()
{
	return WindowData;
}

// ==== 12. material renderer services ====

namespace
{
bool namedConstantRefused()
{
	// Shared by the named overloads below. They return false without touching their arguments,
	// since names are resolved by the services object of a shader material.
	os::log("Error: Please call services->setPixelShaderConstant(), not VideoDriver->setPixelShaderConstant().",
		LOG_INFORMATION);
	return false;
}
} // end namespace

bool COpenGLDriver::setVertexShaderConstant(const c8*, const f32*, int)
{
	return namedConstantRefused();
}

bool COpenGLDriver::setVertexShaderConstant(const c8*, const bool*, int)
{
	return namedConstantRefused();
}

bool COpenGLDriver::setVertexShaderConstant(const c8*, const s32*, int)
{
	return namedConstantRefused();
}

void COpenGLDriver::setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
	// One register holds four floats, so register startRegister + i reads from data[i * 4]: three
	// registers take 12 floats. Null data sends nothing.
	for (s32 i = 0; data && i < constantAmount; ++i)
		extProgramLocalParameter4fv(GL_VERTEX_PROGRAM_ARB, (GLuint)(startRegister + i), data + i * 4);
}

bool COpenGLDriver::setPixelShaderConstant(const c8*, const f32*, int)
{
	return namedConstantRefused();
}

bool COpenGLDriver::setPixelShaderConstant(const c8*, const bool*, int)
{
	return namedConstantRefused();
}

bool COpenGLDriver::setPixelShaderConstant(const c8*, const s32*, int)
{
	return namedConstantRefused();
}

void COpenGLDriver::setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
	// The same layout, sent to the fragment program.
	for (s32 i = 0; data && i < constantAmount; ++i)
		extProgramLocalParameter4fv(GL_FRAGMENT_PROGRAM_ARB, (GLuint)(startRegister + i), data + i * 4);
}

IVideoDriver* COpenGLDriver::getVideoDriver()
{
	return this;
}

// A new shader renderer registers itself when its programs were accepted; the registry then
// holds the only reference.
s32 COpenGLDriver::addAsmMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
	IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData)
{
	s32 type = -1;
	// The constructor gets type and replaces the -1 when it registers. The base material's
	// renderer is passed along with it.
	COpenGLShaderMaterialRenderer* renderer = new COpenGLShaderMaterialRenderer(this, type, vertexShaderProgram,
		pixelShaderProgram, callback, getMaterialRenderer((u32)baseMaterial), userData);
	// If the programs were refused, this was the only reference and the renderer is destroyed; the
	// caller then gets -1.
	renderer->drop();
	return type;
}

s32 COpenGLDriver::addProgramMaterial(const c8* vertexShaderProgram, const c8*, VertexShaderType,
	const c8* pixelShaderProgram, const c8*, PixelShaderType, const c8* geometryShaderProgram, const c8*,
	GeometryShaderType, PrimitiveType inType, PrimitiveType outType, u32 verticesOut,
	IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData, GPUShadingLanguage)
{
	s32 type = -1;
	// The unnamed parameters for entry points, shader targets and language are ignored; only the
	// three sources and the geometry settings are passed on.
	COpenGLSLMaterialRenderer* renderer = new COpenGLSLMaterialRenderer(this, type, vertexShaderProgram,
		pixelShaderProgram, geometryShaderProgram, inType, outType, verticesOut, callback,
		getMaterialRenderer((u32)baseMaterial), userData);
	renderer->drop();
	return type;
}

} // end namespace video
} // end namespace qel
