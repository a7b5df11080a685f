// Version, extension and limit detection, entry-point fetching and the feature answers of the
// OpenGL driver.
#include "video/opengl/COpenGLExtensionHandler.h"
#include "os/qelLog.h"

#include <cstdint>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
// The X headers come last: their macros clash with engine names.
#include <GL/glx.h>
#endif

namespace qel
{
namespace video
{

// Turns a listed name such as ARB_multitexture into the driver's spelling "GL_ARB_multitexture",
// and the trailing comma makes each expansion one array element.
#define QEL_GL_NAME_ENTRY(name) "GL_" #name,
// The position of a name here is also its index into FeatureAvailable: scanStrings sets flag i
// when name i matches, and the other methods read the flags through enumerators such as
// ARB_multitexture. Names and enumerators must therefore keep the same order.
const c8* const COpenGLExtensionHandler::ExtensionNames[ExtensionCount] = {QEL_GL_EXTENSIONS(QEL_GL_NAME_ENTRY)};
#undef QEL_GL_NAME_ENTRY
static_assert(sizeof(COpenGLExtensionHandler::ExtensionNames) / sizeof(const c8*) == COpenGLExtensionHandler::ExtensionCount,
	"one name per extension");

namespace
{
// Looks up one entry point by its exact name. On Windows, wglGetProcAddress needs a current OpenGL
// context, so this must not run before the context has been made current.
template <class T>
void fetch(T& pointer, const c8* name)
{
#ifdef _WIN32
	// wglGetProcAddress answers only for what opengl32.dll does not export itself; some drivers
	// return small numbers instead of null for unknown names.
	PROC found = wglGetProcAddress(name);
	// The result is compared as a signed integer so that an all-ones pointer reads as -1.
	const std::intptr_t code = reinterpret_cast<std::intptr_t>(found);
	// The values -1 to 3 all count as not found, and the lookup then falls back to the exports of
	// opengl32.dll. If that fails too, GetProcAddress yields null and the pointer ends up null.
	if (code >= -1 && code <= 3)
		found = GetProcAddress(GetModuleHandleW(L"opengl32.dll"), name);
	pointer = reinterpret_cast<T>(reinterpret_cast<void*>(found));
#else
	// GLX may return a non-null address even for a function the driver does not support, so a
	// non-null pointer proves nothing by itself. That is why callers go through fetchFirst with a
	// version or extension condition.
	pointer = reinterpret_cast<T>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
#endif
}

// The first name whose condition holds is fetched; the pointer stays null when none does.
template <class T>
void fetchFirst(T& pointer, bool c1, const c8* n1, bool c2 = false, const c8* n2 = 0, bool c3 = false, const c8* n3 = 0)
{
	pointer = 0;
	// The choice depends on the conditions alone, not on the outcome of a lookup. If c1 holds but
	// n1 cannot be found, n2 and n3 are not tried and the pointer is null.
	if (c1)
		fetch(pointer, n1);
	else if (c2)
		fetch(pointer, n2);
	else if (c3)
		fetch(pointer, n3);
}

// Squeezes a driver limit into a byte without wrapping: -1 gives 0, 16 stays 16, and 300 gives
// 255, where a plain cast would give 44.
u8 clampU8(GLint value)
{
	return value < 0 ? 0 : value > 255 ? 255 : (u8)value;
}
} // end namespace

// Sets the answers that hold until initExtensions has run: no entry points, no extensions, and the
// smallest usable limits. Some of these values also survive detection, because readLimits skips
// queries whose extension or version is absent.
COpenGLExtensionHandler::COpenGLExtensionHandler()
	: pCreateShader(0), pShaderSource(0), pCompileShader(0), pCreateProgram(0), pAttachShader(0), pLinkProgram(0),
	  pUseProgram(0), pDeleteProgram(0), pDeleteShader(0), pGetShaderiv(0), pGetProgramiv(0), pGetShaderInfoLog(0),
	  pGetProgramInfoLog(0), pGetUniformLocation(0), pUniform1fv(0), pUniform2fv(0), pUniform3fv(0), pUniform4fv(0),
	  pUniform1iv(0), pUniform2iv(0), pUniform3iv(0), pUniform4iv(0), pUniformMatrix2fv(0), pUniformMatrix3fv(0),
	  pUniformMatrix4fv(0), pGetActiveUniform(0), pProgramParameteri(0), pGenPrograms(0), pBindProgram(0), pProgramString(0),
	  pDeletePrograms(0), StencilBuffer(false), MultiTextureExtension(false), TextureCompressionExtension(false),
	  MaxSupportedTextures(1), MaxTextureUnits(1), MaxLights(1), MaxAnisotropy(1), MaxUserClipPlanes(0),
	  MaxAuxBuffers(0), MaxMultipleRenderTargets(1), MaxIndices(0xFFFF), MaxTextureSize(1), MaxGeometryVerticesOut(0),
	  MaxTextureLODBias(0.f), Version(0), ShaderLanguageVersion(0), OcclusionQuerySupport(false),
	  pActiveTexture(0), pClientActiveTexture(0), pGenBuffers(0), pBindBuffer(0), pBufferData(0), pBufferSubData(0),
	  pDeleteBuffers(0), pGenFramebuffers(0), pBindFramebuffer(0), pDeleteFramebuffers(0), pFramebufferTexture2D(0),
	  pFramebufferRenderbuffer(0), pCheckFramebufferStatus(0), pGenRenderbuffers(0), pBindRenderbuffer(0),
	  pRenderbufferStorage(0), pDeleteRenderbuffers(0), pGenerateMipmap(0), pDrawBuffers(0), pGenQueries(0),
	  pDeleteQueries(0), pBeginQuery(0), pEndQuery(0), pGetQueryiv(0), pGetQueryObjectiv(0), pGetQueryObjectuiv(0),
	  pPointParameterf(0), pPointParameterfv(0), pBlendEquation(0), pProvokingVertex(0), pStencilOpSeparate(0),
	  pColorMaskIndexed(0), pEnableIndexed(0), pDisableIndexed(0), pBlendFunci(0), pBlendEquationi(0),
	  pProgramLocalParameter4fv(0), pCompressedTexImage2D(0)
{
	// The list holds pointers to the four member arrays, so writing through the loop variable
	// changes the members themselves. Each pair is a minimum and a maximum, starting as the range
	// 1 to 1.
	for (f32* range : {DimAliasedLine, DimAliasedPoint, DimSmoothedLine, DimSmoothedPoint})
		range[0] = range[1] = 1.f;
	for (bool& available : FeatureAvailable)
		available = false;
}

// Packs a version text into major * 100 + minor, with a single digit for the minor part: "2.1"
// gives 201 and "4.6.0" gives 406. The version comparisons in this class use this form, so 1.3 is
// 103, not 130. A null text, or one without a digit, gives 0, which fails every minimum-version
// test.
u16 COpenGLExtensionHandler::parseVersion(const c8* text)
{
	if (!text)
		return 0;
	// Vendor texts may come first ("OpenGL ES 3.2 ..."): the first digit starts the number.
	while (*text && (*text < '0' || *text > '9'))
		++text;
	u32 major = 0;
	u32 digits = 0;
	// At most four digits are read, so the multiplication below cannot overflow a u32 however long
	// the number in the text is.
	while (*text >= '0' && *text <= '9' && digits < 4)
	{
		major = major * 10 + (u32)(*text++ - '0');
		++digits;
	}
	if (!digits)
		return 0;
	u32 minor = 0;
	// text[1] is read only after a '.', and text[2] only after a digit, so neither read passes the
	// terminating zero.
	if (*text == '.' && text[1] >= '0' && text[1] <= '9')
	{
		// tenths, rounded by the hundredths digit
		minor = (u32)(text[1] - '0');
		// Two-digit minors are reduced to one digit: "1.20" gives 102 and "1.15" also gives 102. A
		// 9 is not rounded up, so "2.97" gives 209 and the minor never reaches two digits.
		if (text[2] >= '5' && text[2] <= '9' && minor < 9)
			++minor;
	}
	const u32 value = major * 100 + minor;
	// A four-digit major can exceed the u16 range: 1234 becomes 123400, which is held at 65535
	// instead of wrapping to a small version.
	return value > 0xFFFF ? 0xFFFF : (u16)value;
}

// Fills Version and the extension flags from two plain strings without making any OpenGL call, so
// it needs no context. Both arguments may be null, which gives version 0 and no extensions.
void COpenGLExtensionHandler::scanStrings(const c8* version, const c8* extensions)
{
	Version = parseVersion(version);
	// Flags from an earlier scan are cleared first, since the loop below only ever sets them.
	for (bool& available : FeatureAvailable)
		available = false;
	// glGetString may return null, for instance without a current context, and an empty list lets
	// the loop end at once.
	const c8* p = extensions ? extensions : "";
	while (*p)
	{
		while (*p == ' ')
			++p;
		const c8* start = p;
		while (*p && *p != ' ')
			++p;
		const size_t length = (size_t)(p - start);
		// An empty token arises only when spaces end the string. p then stands on the terminating
		// zero, so continuing also ends the outer loop.
		if (!length)
			continue;
		// A token must match in length as well as in characters. Otherwise the 19 characters of
		// GL_ARB_draw_buffers would match the start of the 25-character GL_ARB_draw_buffers_blend
		// and report the wrong extension. Names that are not in the table are ignored.
		for (u32 i = 0; i < ExtensionCount; ++i)
			if (std::strlen(ExtensionNames[i]) == length && std::strncmp(ExtensionNames[i], start, length) == 0)
			{
				FeatureAvailable[i] = true;
				break;
			}
	}
	// These two start as copies of their flags. initExtensions may later clear
	// MultiTextureExtension while the flag itself stays set, so the member is the final answer for
	// multitexturing.
	MultiTextureExtension = FeatureAvailable[ARB_multitexture];
	TextureCompressionExtension = FeatureAvailable[ARB_texture_compression];
}

// Runs the whole detection and needs a current OpenGL context. The order matters: the strings
// decide which entry points are fetched, readLimits relies on the flags and the version, and the
// checks after it need both the fetched pointers and the limits.
void COpenGLExtensionHandler::initExtensions(bool stencilBuffer)
{
	scanStrings(reinterpret_cast<const c8*>(glGetString(GL_VERSION)),
		reinterpret_cast<const c8*>(glGetString(GL_EXTENSIONS)));
	// 102 stands for version 1.2. An older driver only causes a warning; detection carries on and
	// the version tests further down leave out what it lacks.
	if (Version < 102)
		os::log("OpenGL driver version is not 1.2 or better.", LOG_WARNING);
	else
		os::log("OpenGL driver version is 1.2 or better.", LOG_INFORMATION);
	StencilBuffer = stencilBuffer;
	fetchEntryPoints();
	readLimits();

	// Both functions are required, because the server and client texture units are selected
	// separately. The number of units used is capped at four: a driver with 8 gives 4, one with 2
	// gives 2.
	if (pActiveTexture && pClientActiveTexture)
		MaxTextureUnits = MaxSupportedTextures < 4 ? MaxSupportedTextures : 4;
	else
	{
		MultiTextureExtension = false;
		os::log("Failed to load OpenGL's multitexture extension, proceeding without.", LOG_WARNING);
	}
	// This also catches the failed load above when MaxTextureUnits still has its initial 1, in
	// which case both warnings are logged.
	if (MaxTextureUnits < 2)
	{
		MultiTextureExtension = false;
		os::log("Warning: OpenGL device only has one texture unit. Disabling multitexturing.", LOG_WARNING);
	}

	OcclusionQuerySupport = false;
	// The pointer is tested as well as the flag because the query below calls it directly, without
	// a wrapper that checks for null.
	if (FeatureAvailable[ARB_occlusion_query] && pGetQueryiv)
	{
		GLint bits = 0;
		// A driver may offer the query functions and still report zero counter bits, meaning that
		// it cannot count samples. Only a positive number counts as support, and bits stays 0 if
		// the call fails.
		pGetQueryiv(GL_SAMPLES_PASSED, GL_QUERY_COUNTER_BITS, &bits);
		OcclusionQuerySupport = bits > 0;
	}
	else if (FeatureAvailable[NV_occlusion_query])
	{
		GLint bits = 0;
		glGetIntegerv(GL_PIXEL_COUNTER_BITS_NV, &bits);
		OcclusionQuerySupport = bits > 0;
	}
	// Detection leaves no error behind for the driver's own checks.
	while (glGetError() != GL_NO_ERROR)
		;
}

// Fills the function pointers from Version and FeatureAvailable, so scanStrings must have run
// before. Core names are generally preferred where the version provides them, with extension names
// as the fallback. A pointer whose conditions all fail becomes null, and the ext wrappers then do
// nothing.
void COpenGLExtensionHandler::fetchEntryPoints()
{
	const bool* has = FeatureAvailable;
	// multi also holds from 1.3 on, but it is consulted only when the first condition has failed.
	// There it simply means that the ARB extension is present.
	const bool multi = Version >= 103 || has[ARB_multitexture];
	fetchFirst(pActiveTexture, Version >= 103, "glActiveTexture", multi, "glActiveTextureARB");
	fetchFirst(pClientActiveTexture, Version >= 103, "glClientActiveTexture", multi, "glClientActiveTextureARB");

	// Buffer objects depend on the extension alone, whatever the version. This is the same test
	// that queryOpenGLFeature uses for VertexBufferObject, so the answer and the pointers agree.
	const bool vbo = has[ARB_vertex_buffer_object];
	fetchFirst(pGenBuffers, vbo, "glGenBuffersARB");
	fetchFirst(pBindBuffer, vbo, "glBindBufferARB");
	fetchFirst(pBufferData, vbo, "glBufferDataARB");
	fetchFirst(pBufferSubData, vbo, "glBufferSubDataARB");
	fetchFirst(pDeleteBuffers, vbo, "glDeleteBuffersARB");

	// Frame buffers: the core/ARB names, else the EXT names.
	const bool fboCore = Version >= 300 || has[ARB_framebuffer_object];
	const bool fboExt = has[EXT_framebuffer_object];
	fetchFirst(pGenFramebuffers, fboCore, "glGenFramebuffers", fboExt, "glGenFramebuffersEXT");
	fetchFirst(pBindFramebuffer, fboCore, "glBindFramebuffer", fboExt, "glBindFramebufferEXT");
	fetchFirst(pDeleteFramebuffers, fboCore, "glDeleteFramebuffers", fboExt, "glDeleteFramebuffersEXT");
	fetchFirst(pFramebufferTexture2D, fboCore, "glFramebufferTexture2D", fboExt, "glFramebufferTexture2DEXT");
	fetchFirst(pFramebufferRenderbuffer, fboCore, "glFramebufferRenderbuffer", fboExt, "glFramebufferRenderbufferEXT");
	fetchFirst(pCheckFramebufferStatus, fboCore, "glCheckFramebufferStatus", fboExt, "glCheckFramebufferStatusEXT");
	fetchFirst(pGenRenderbuffers, fboCore, "glGenRenderbuffers", fboExt, "glGenRenderbuffersEXT");
	fetchFirst(pBindRenderbuffer, fboCore, "glBindRenderbuffer", fboExt, "glBindRenderbufferEXT");
	fetchFirst(pRenderbufferStorage, fboCore, "glRenderbufferStorage", fboExt, "glRenderbufferStorageEXT");
	fetchFirst(pDeleteRenderbuffers, fboCore, "glDeleteRenderbuffers", fboExt, "glDeleteRenderbuffersEXT");
	fetchFirst(pGenerateMipmap, fboCore, "glGenerateMipmap", fboExt, "glGenerateMipmapEXT");
	// Without any frame buffer extension none of them is trusted, even those of a high version.
	if (!has[ARB_framebuffer_object] && !fboExt)
	{
		// With these cleared, the wrappers agree with queryOpenGLFeature, which answers
		// FramebufferObject from the same two extension flags and not from the version.
		pGenFramebuffers = 0;
		pBindFramebuffer = 0;
		pDeleteFramebuffers = 0;
		pFramebufferTexture2D = 0;
		pFramebufferRenderbuffer = 0;
		pCheckFramebufferStatus = 0;
		pGenRenderbuffers = 0;
		pBindRenderbuffer = 0;
		pRenderbufferStorage = 0;
		pDeleteRenderbuffers = 0;
		pGenerateMipmap = 0;
	}
	// Three generations of the same function are tried: core since 2.0, then ARB, then ATI.
	fetchFirst(pDrawBuffers, Version >= 200, "glDrawBuffers", has[ARB_draw_buffers], "glDrawBuffersARB",
		has[ATI_draw_buffers], "glDrawBuffersATI");

	const bool queries = has[ARB_occlusion_query];
	fetchFirst(pGenQueries, queries, "glGenQueriesARB");
	fetchFirst(pDeleteQueries, queries, "glDeleteQueriesARB");
	fetchFirst(pBeginQuery, queries, "glBeginQueryARB");
	fetchFirst(pEndQuery, queries, "glEndQueryARB");
	fetchFirst(pGetQueryiv, queries, "glGetQueryivARB");
	fetchFirst(pGetQueryObjectiv, queries, "glGetQueryObjectivARB");
	fetchFirst(pGetQueryObjectuiv, queries, "glGetQueryObjectuivARB");

	fetchFirst(pPointParameterf, Version >= 104, "glPointParameterf", has[ARB_point_parameters],
		"glPointParameterfARB", has[EXT_point_parameters], "glPointParameterfEXT");
	fetchFirst(pPointParameterfv, Version >= 104, "glPointParameterfv", has[ARB_point_parameters],
		"glPointParameterfvARB", has[EXT_point_parameters], "glPointParameterfvEXT");
	// Either blend extension is enough, since both define the same glBlendEquationEXT.
	fetchFirst(pBlendEquation, Version >= 104, "glBlendEquation",
		has[EXT_blend_minmax] || has[EXT_blend_subtract], "glBlendEquationEXT");
	fetchFirst(pProvokingVertex, has[ARB_provoking_vertex], "glProvokingVertex", has[EXT_provoking_vertex],
		"glProvokingVertexEXT");
	fetchFirst(pStencilOpSeparate, Version >= 200, "glStencilOpSeparate", has[ATI_separate_stencil],
		"glStencilOpSeparateATI");
	const bool buffers2 = has[EXT_draw_buffers2];
	fetchFirst(pColorMaskIndexed, buffers2, "glColorMaskIndexedEXT");
	fetchFirst(pEnableIndexed, buffers2, "glEnableIndexedEXT");
	fetchFirst(pDisableIndexed, buffers2, "glDisableIndexedEXT");
	// The ARB and AMD functions differ in name but take the same arguments, buffer index first, so
	// one pointer type fits both.
	fetchFirst(pBlendFunci, has[ARB_draw_buffers_blend], "glBlendFunciARB", has[AMD_draw_buffers_blend],
		"glBlendFuncIndexedAMD");
	fetchFirst(pBlendEquationi, has[ARB_draw_buffers_blend], "glBlendEquationiARB", has[AMD_draw_buffers_blend],
		"glBlendEquationIndexedAMD");
	// Vertex and fragment assembly programs share these functions and differ only in the target
	// passed, so either extension is reason enough to fetch them.
	const bool programs = has[ARB_vertex_program] || has[ARB_fragment_program];
	fetchFirst(pProgramLocalParameter4fv, programs, "glProgramLocalParameter4fvARB");
	fetchFirst(pGenPrograms, programs, "glGenProgramsARB");
	fetchFirst(pBindProgram, programs, "glBindProgramARB");
	fetchFirst(pProgramString, programs, "glProgramStringARB");
	fetchFirst(pDeletePrograms, programs, "glDeleteProgramsARB");
	fetchFirst(pCompressedTexImage2D, Version >= 103, "glCompressedTexImage2D", has[ARB_texture_compression],
		"glCompressedTexImage2DARB");

	// Before OpenGL 2.0 the shader objects come from GL_ARB_shader_objects, whose entry points
	// take the same arguments (a GLhandleARB is an unsigned int here, and the query tokens are
	// the same numbers), so one set of pointers serves both.
	static_assert(sizeof(GLhandleARB) == sizeof(GLuint), "shader object handles are names");
	// The version decides first: a 2.0 driver that also lists GL_ARB_shader_objects gets the core
	// functions. The whole group below uses the same two conditions, so core and ARB objects are
	// never mixed.
	const bool glsl = Version >= 200, arbObjects = has[ARB_shader_objects];
	fetchFirst(pCreateShader, glsl, "glCreateShader", arbObjects, "glCreateShaderObjectARB");
	fetchFirst(pShaderSource, glsl, "glShaderSource", arbObjects, "glShaderSourceARB");
	fetchFirst(pCompileShader, glsl, "glCompileShader", arbObjects, "glCompileShaderARB");
	fetchFirst(pCreateProgram, glsl, "glCreateProgram", arbObjects, "glCreateProgramObjectARB");
	fetchFirst(pAttachShader, glsl, "glAttachShader", arbObjects, "glAttachObjectARB");
	fetchFirst(pLinkProgram, glsl, "glLinkProgram", arbObjects, "glLinkProgramARB");
	fetchFirst(pUseProgram, glsl, "glUseProgram", arbObjects, "glUseProgramObjectARB");
	// The ARB extension has one delete function for shaders and programs alike, so this pointer
	// and the next share a fallback name. The same holds below for the parameter and info log
	// queries.
	fetchFirst(pDeleteProgram, glsl, "glDeleteProgram", arbObjects, "glDeleteObjectARB");
	fetchFirst(pDeleteShader, glsl, "glDeleteShader", arbObjects, "glDeleteObjectARB");
	fetchFirst(pGetShaderiv, glsl, "glGetShaderiv", arbObjects, "glGetObjectParameterivARB");
	fetchFirst(pGetProgramiv, glsl, "glGetProgramiv", arbObjects, "glGetObjectParameterivARB");
	fetchFirst(pGetShaderInfoLog, glsl, "glGetShaderInfoLog", arbObjects, "glGetInfoLogARB");
	fetchFirst(pGetProgramInfoLog, glsl, "glGetProgramInfoLog", arbObjects, "glGetInfoLogARB");
	fetchFirst(pGetUniformLocation, glsl, "glGetUniformLocation", arbObjects, "glGetUniformLocationARB");
	fetchFirst(pUniform1fv, glsl, "glUniform1fv", arbObjects, "glUniform1fvARB");
	fetchFirst(pUniform2fv, glsl, "glUniform2fv", arbObjects, "glUniform2fvARB");
	fetchFirst(pUniform3fv, glsl, "glUniform3fv", arbObjects, "glUniform3fvARB");
	fetchFirst(pUniform4fv, glsl, "glUniform4fv", arbObjects, "glUniform4fvARB");
	fetchFirst(pUniform1iv, glsl, "glUniform1iv", arbObjects, "glUniform1ivARB");
	fetchFirst(pUniform2iv, glsl, "glUniform2iv", arbObjects, "glUniform2ivARB");
	fetchFirst(pUniform3iv, glsl, "glUniform3iv", arbObjects, "glUniform3ivARB");
	fetchFirst(pUniform4iv, glsl, "glUniform4iv", arbObjects, "glUniform4ivARB");
	fetchFirst(pUniformMatrix2fv, glsl, "glUniformMatrix2fv", arbObjects, "glUniformMatrix2fvARB");
	fetchFirst(pUniformMatrix3fv, glsl, "glUniformMatrix3fv", arbObjects, "glUniformMatrix3fvARB");
	fetchFirst(pUniformMatrix4fv, glsl, "glUniformMatrix4fv", arbObjects, "glUniformMatrix4fvARB");
	fetchFirst(pGetActiveUniform, glsl, "glGetActiveUniform", arbObjects, "glGetActiveUniformARB");
	// Used as the second condition, this is reached only without the ARB extension, so there it
	// stands for the EXT or NV one.
	const bool geometry = has[ARB_geometry_shader4] || has[EXT_geometry_shader4] || has[NV_geometry_shader4];
	fetchFirst(pProgramParameteri, has[ARB_geometry_shader4], "glProgramParameteriARB", geometry,
		"glProgramParameteriEXT");}

// Reads the driver's limits through core OpenGL calls. num is set to 0 before each query because a
// failed glGetIntegerv leaves it untouched, and the previous limit would otherwise be taken for
// the new one. Queries that need an extension or a version are guarded, and their members keep the
// earlier value when skipped.
void COpenGLExtensionHandler::readLimits()
{
	GLint num = 0;
	const bool* has = FeatureAvailable;
	// MultiTextureExtension still holds what scanStrings found at this point; initExtensions may
	// withdraw it only after this method has returned.
	if (Version > 102 || MultiTextureExtension)
	{
		glGetIntegerv(GL_MAX_TEXTURE_UNITS, &num);
		MaxSupportedTextures = clampU8(num);
	}
	if (Version > 199 || has[ARB_vertex_shader])
	{
		num = 0;
		glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &num);
		// Shaders can often sample more textures than the fixed pipeline has units, so the larger
		// count wins: 4 units and 16 image units give 16. The value is only ever raised here.
		if (clampU8(num) > MaxSupportedTextures)
			MaxSupportedTextures = clampU8(num);
	}
	// A failed or zero answer still leaves one texture, which keeps the later minimum in
	// initExtensions at one or more.
	if (MaxSupportedTextures < 1)
		MaxSupportedTextures = 1;
	num = 0;
	glGetIntegerv(GL_MAX_LIGHTS, &num);
	MaxLights = clampU8(num);
	if (has[EXT_texture_filter_anisotropic])
	{
		num = 0;
		glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &num);
		MaxAnisotropy = clampU8(num);
	}
	if (Version > 101)
	{
		num = 0;
		glGetIntegerv(GL_MAX_ELEMENTS_INDICES, &num);
		// The constructor's 0xFFFF remains when the driver gives no positive answer.
		MaxIndices = num > 0 ? (u32)num : MaxIndices;
	}
	num = 0;
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &num);
	MaxTextureSize = num > 0 ? (u32)num : 1;
	// This can be asked in the middle of detection because the geometry shader answer depends only
	// on extension flags, which are already complete.
	if (queryOpenGLFeature(DriverFeature::GeometryShader))
	{
		num = 0;
		glGetIntegerv(GL_MAX_GEOMETRY_OUTPUT_VERTICES_EXT, &num);
		MaxGeometryVerticesOut = num > 0 ? (u32)num : 0;
	}
	if (has[EXT_texture_lod_bias])
		glGetFloatv(GL_MAX_TEXTURE_LOD_BIAS_EXT, &MaxTextureLODBias);
	num = 0;
	glGetIntegerv(GL_MAX_CLIP_PLANES, &num);
	MaxUserClipPlanes = clampU8(num);
	num = 0;
	glGetIntegerv(GL_AUX_BUFFERS, &num);
	MaxAuxBuffers = clampU8(num);
	if (has[ARB_draw_buffers] || has[ATI_draw_buffers])
	{
		num = 0;
		glGetIntegerv(GL_MAX_DRAW_BUFFERS, &num);
		// One render target is the floor, since ordinary drawing already has one; a reported 8
		// gives 8.
		MaxMultipleRenderTargets = num > 0 ? clampU8(num) : 1;
	}
	// Each of these calls writes two floats, the smallest and the largest size, so the arrays must
	// hold at least two elements.
	glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, DimAliasedLine);
	glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, DimAliasedPoint);
	glGetFloatv(GL_SMOOTH_LINE_WIDTH_RANGE, DimSmoothedLine);
	glGetFloatv(GL_SMOOTH_POINT_SIZE_RANGE, DimSmoothedPoint);

	if (has[ARB_shading_language_100] || Version > 199)
	{
		// Errors left by earlier queries are drained first, so that the check after glGetString
		// sees only an error caused by that call.
		while (glGetError() != GL_NO_ERROR)
			;
		const GLubyte* text = glGetString(GL_SHADING_LANGUAGE_VERSION);
		// A driver that does not know the token, or returns no text, is taken to offer shading
		// language 1.00. The number has the form parseVersion produces, where "1.20" would give
		// 102.
		if (glGetError() == GL_INVALID_ENUM || !text)
			ShaderLanguageVersion = 100;
		else
			ShaderLanguageVersion = parseVersion(reinterpret_cast<const c8*>(text));
	}
}

// Answers from stored state without calling OpenGL, so it needs no current context, but the
// answers are only meaningful once initExtensions has run. Several features share one answer
// because they rest on the same extensions.
bool COpenGLExtensionHandler::queryOpenGLFeature(DriverFeature feature) const
{
	const bool* has = FeatureAvailable;
	switch (feature)
	{
	// These are reported for every driver, whatever its version or extensions.
	case DriverFeature::RenderToTarget:
	case DriverFeature::HardwareTransformAndLight:
	case DriverFeature::BilinearFilter:
	case DriverFeature::MipMap:
	case DriverFeature::TextureNonSquare:
	case DriverFeature::ColorMask:
	case DriverFeature::TextureMatrix:
		return true;
	case DriverFeature::MultiTexture:
		return MultiTextureExtension;
	case DriverFeature::MipMapAutoUpdate:
		// Frame buffer support counts as well, because those extensions bring glGenerateMipmap,
		// which is fetched together with their other functions.
		return has[SGIS_generate_mipmap] || queryOpenGLFeature(DriverFeature::FramebufferObject);
	case DriverFeature::StencilBuffer:
		return StencilBuffer;
	case DriverFeature::VertexShader1_1:
	case DriverFeature::ArbVertexProgram1:
		return has[ARB_vertex_program] || has[NV_vertex_program1_1];
	case DriverFeature::VertexShader2_0:
	case DriverFeature::PixelShader2_0:
	case DriverFeature::ArbGlsl:
		// 199 lies just below 200, the packed form of OpenGL 2.0, where the shading language
		// became core.
		return has[ARB_shading_language_100] || Version > 199;
	case DriverFeature::PixelShader1_1:
	case DriverFeature::PixelShader1_2:
	case DriverFeature::ArbFragmentProgram1:
		return has[ARB_fragment_program] || has[NV_fragment_program];
	case DriverFeature::TextureNonPowerOf2:
		return has[ARB_texture_non_power_of_two];
	case DriverFeature::FramebufferObject:
		return has[EXT_framebuffer_object] || has[ARB_framebuffer_object];
	case DriverFeature::VertexBufferObject:
		return has[ARB_vertex_buffer_object];
	case DriverFeature::AlphaToCoverage:
		// The multisample extension itself defines the alpha-to-coverage state, so no separate
		// flag is needed.
		return has[ARB_multisample];
	case DriverFeature::MultipleRenderTargets:
		return has[ARB_draw_buffers] || has[ATI_draw_buffers];
	case DriverFeature::MrtBlend:
	case DriverFeature::MrtColorMask:
		return has[EXT_draw_buffers2];
	case DriverFeature::MrtBlendFunction:
		return has[ARB_draw_buffers_blend] || has[AMD_draw_buffers_blend];
	case DriverFeature::GeometryShader:
		return has[ARB_geometry_shader4] || has[EXT_geometry_shader4] || has[NV_geometry_program4]
			|| has[NV_geometry_shader4];
	case DriverFeature::OcclusionQuery:
		// The extension alone is not enough: OcclusionQuerySupport is true only if the driver
		// reported counter bits during initExtensions.
		return has[ARB_occlusion_query] && OcclusionQuerySupport;
	case DriverFeature::PolygonOffset:
		// core since OpenGL 1.1
		return Version > 100;
	case DriverFeature::BlendOperation:
		return Version > 119 || has[EXT_blend_minmax] || has[EXT_blend_subtract] || has[EXT_blend_logic_op];
	default:
		return false;
	}
}

// ---- wrappers ----

void COpenGLExtensionHandler::extActiveTexture(GLenum texture) const
{
	// Both tests are needed: the pointer may be valid although initExtensions has switched
	// multitexturing off, for example because there is only one unit.
	if (MultiTextureExtension && pActiveTexture)
		pActiveTexture(texture);
}

void COpenGLExtensionHandler::extClientActiveTexture(GLenum texture) const
{
	if (MultiTextureExtension && pClientActiveTexture)
		pClientActiveTexture(texture);
}

void COpenGLExtensionHandler::extGenBuffers(GLsizei n, GLuint* buffers) const
{
	// Without the function the array is not written, so a caller that may run on such a driver
	// should set the names to 0 beforehand.
	if (pGenBuffers)
		pGenBuffers(n, buffers);
}

void COpenGLExtensionHandler::extBindBuffer(GLenum target, GLuint buffer) const
{
	if (pBindBuffer)
		pBindBuffer(target, buffer);
}

void COpenGLExtensionHandler::extBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) const
{
	if (pBufferData)
		pBufferData(target, size, data, usage);
}

void COpenGLExtensionHandler::extBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) const
{
	if (pBufferSubData)
		pBufferSubData(target, offset, size, data);
}

void COpenGLExtensionHandler::extDeleteBuffers(GLsizei n, const GLuint* buffers) const
{
	if (pDeleteBuffers)
		pDeleteBuffers(n, buffers);
}

void COpenGLExtensionHandler::extGenFramebuffers(GLsizei n, GLuint* framebuffers) const
{
	// As with buffers, the names are left as they were when the function is absent.
	if (pGenFramebuffers)
		pGenFramebuffers(n, framebuffers);
}

void COpenGLExtensionHandler::extBindFramebuffer(GLenum target, GLuint framebuffer) const
{
	if (pBindFramebuffer)
		pBindFramebuffer(target, framebuffer);
}

void COpenGLExtensionHandler::extDeleteFramebuffers(GLsizei n, const GLuint* framebuffers) const
{
	if (pDeleteFramebuffers)
		pDeleteFramebuffers(n, framebuffers);
}

void COpenGLExtensionHandler::extFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget,
	GLuint texture, GLint level) const
{
	if (pFramebufferTexture2D)
		pFramebufferTexture2D(target, attachment, textarget, texture, level);
}

void COpenGLExtensionHandler::extFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbuffertarget,
	GLuint renderbuffer) const
{
	if (pFramebufferRenderbuffer)
		pFramebufferRenderbuffer(target, attachment, renderbuffertarget, renderbuffer);
}

GLenum COpenGLExtensionHandler::extCheckFramebufferStatus(GLenum target) const
{
	// The 0 for a missing function differs from GL_FRAMEBUFFER_COMPLETE, so a caller comparing
	// against that value sees the buffer as not usable.
	return pCheckFramebufferStatus ? pCheckFramebufferStatus(target) : 0;
}

void COpenGLExtensionHandler::extGenRenderbuffers(GLsizei n, GLuint* renderbuffers) const
{
	if (pGenRenderbuffers)
		pGenRenderbuffers(n, renderbuffers);
}

void COpenGLExtensionHandler::extBindRenderbuffer(GLenum target, GLuint renderbuffer) const
{
	if (pBindRenderbuffer)
		pBindRenderbuffer(target, renderbuffer);
}

void COpenGLExtensionHandler::extRenderbufferStorage(GLenum target, GLenum internalformat, GLsizei width,
	GLsizei height) const
{
	if (pRenderbufferStorage)
		pRenderbufferStorage(target, internalformat, width, height);
}

void COpenGLExtensionHandler::extDeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) const
{
	if (pDeleteRenderbuffers)
		pDeleteRenderbuffers(n, renderbuffers);
}

void COpenGLExtensionHandler::extGenerateMipmap(GLenum target) const
{
	if (pGenerateMipmap)
		pGenerateMipmap(target);
}

void COpenGLExtensionHandler::extDrawBuffers(GLsizei n, const GLenum* bufs) const
{
	if (pDrawBuffers)
		pDrawBuffers(n, bufs);
}

void COpenGLExtensionHandler::extGenQueries(GLsizei n, GLuint* ids) const
{
	// The ids stay unwritten when occlusion queries are not available.
	if (pGenQueries)
		pGenQueries(n, ids);
}

void COpenGLExtensionHandler::extDeleteQueries(GLsizei n, const GLuint* ids) const
{
	if (pDeleteQueries)
		pDeleteQueries(n, ids);
}

void COpenGLExtensionHandler::extBeginQuery(GLenum target, GLuint id) const
{
	if (pBeginQuery)
		pBeginQuery(target, id);
}

void COpenGLExtensionHandler::extEndQuery(GLenum target) const
{
	if (pEndQuery)
		pEndQuery(target);
}

void COpenGLExtensionHandler::extGetQueryObjectiv(GLuint id, GLenum pname, GLint* params) const
{
	// params is not touched without the function. A loop that waits here for a result to become
	// available needs a starting value that ends it, or a check of the OcclusionQuery feature
	// first.
	if (pGetQueryObjectiv)
		pGetQueryObjectiv(id, pname, params);
}

void COpenGLExtensionHandler::extGetQueryObjectuiv(GLuint id, GLenum pname, GLuint* params) const
{
	// The same applies as for the signed variant: the caller's value is kept when there is no
	// function to call.
	if (pGetQueryObjectuiv)
		pGetQueryObjectuiv(id, pname, params);
}

void COpenGLExtensionHandler::extPointParameterf(GLenum pname, GLfloat param) const
{
	if (pPointParameterf)
		pPointParameterf(pname, param);
}

void COpenGLExtensionHandler::extPointParameterfv(GLenum pname, const GLfloat* params) const
{
	if (pPointParameterfv)
		pPointParameterfv(pname, params);
}

void COpenGLExtensionHandler::extBlendEquation(GLenum mode) const
{
	if (pBlendEquation)
		pBlendEquation(mode);
}

void COpenGLExtensionHandler::extProvokingVertex(GLenum mode) const
{
	if (pProvokingVertex)
		pProvokingVertex(mode);
}

void COpenGLExtensionHandler::extStencilOpSeparate(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass) const
{
	// The core and ATI functions take the same four arguments in the same order, so the call does
	// not depend on which one was fetched.
	if (pStencilOpSeparate)
		pStencilOpSeparate(face, sfail, dpfail, dppass);
}

void COpenGLExtensionHandler::extColorMaskIndexed(GLuint buf, GLboolean r, GLboolean g, GLboolean b, GLboolean a) const
{
	if (pColorMaskIndexed)
		pColorMaskIndexed(buf, r, g, b, a);
}

void COpenGLExtensionHandler::extEnableIndexed(GLenum target, GLuint index) const
{
	if (pEnableIndexed)
		pEnableIndexed(target, index);
}

void COpenGLExtensionHandler::extDisableIndexed(GLenum target, GLuint index) const
{
	if (pDisableIndexed)
		pDisableIndexed(target, index);
}

void COpenGLExtensionHandler::extBlendFuncIndexed(GLuint buf, GLenum src, GLenum dst) const
{
	// The pointer may hold the ARB or the AMD function. It is null when neither blend extension is
	// present, which is also when MrtBlendFunction is answered with false.
	if (pBlendFunci)
		pBlendFunci(buf, src, dst);
}

void COpenGLExtensionHandler::extBlendEquationIndexed(GLuint buf, GLenum mode) const
{
	if (pBlendEquationi)
		pBlendEquationi(buf, mode);
}

void COpenGLExtensionHandler::extProgramLocalParameter4fv(GLenum target, GLuint index, const GLfloat* params) const
{
	if (pProgramLocalParameter4fv)
		pProgramLocalParameter4fv(target, index, params);
}

void COpenGLExtensionHandler::extCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat,
	GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const void* data) const
{
	// Without the function nothing is uploaded and no OpenGL error is raised, so the caller has to
	// find out beforehand whether compressed textures are supported.
	if (pCompressedTexImage2D)
		pCompressedTexImage2D(target, level, internalformat, width, height, border, imageSize, data);
}

} // end namespace video
} // end namespace qel
