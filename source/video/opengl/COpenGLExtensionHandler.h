// What the current OpenGL context offers: its version, the extensions the driver knows, its
// limits, and every entry point beyond OpenGL 1.1. An entry point is fetched only when the
// version or extension that provides it is there (a lookup by name never fails on some
// implementations), and each wrapper does nothing when its entry point is missing.
#ifndef QEL_VIDEO_C_OPENGL_EXTENSION_HANDLER_H_INCLUDED
#define QEL_VIDEO_C_OPENGL_EXTENSION_HANDLER_H_INCLUDED

#include "video/EDriverFeatures.h"
#include "video/opengl/qelGL.h"

namespace qel
{
namespace video
{

// The extension names the driver looks for, in the order of COpenGLExtensionHandler::Ext.
#define QEL_GL_EXTENSIONS(X) \
	X(AMD_blend_minmax_factor) X(AMD_draw_buffers_blend) X(ARB_depth_texture) \
	X(ARB_draw_buffers) X(ARB_draw_buffers_blend) X(ARB_fragment_program) X(ARB_fragment_shader) \
	X(ARB_framebuffer_object) X(ARB_framebuffer_sRGB) X(ARB_geometry_shader4) X(ARB_half_float_pixel) \
	X(ARB_multisample) X(ARB_multitexture) X(ARB_occlusion_query) X(ARB_point_parameters) \
	X(ARB_point_sprite) X(ARB_provoking_vertex) X(ARB_shader_objects) X(ARB_shading_language_100) \
	X(ARB_texture_border_clamp) X(ARB_texture_compression) X(ARB_texture_env_add) \
	X(ARB_texture_env_combine) X(ARB_texture_env_dot3) X(ARB_texture_float) \
	X(ARB_texture_mirrored_repeat) X(ARB_texture_non_power_of_two) X(ARB_texture_rg) \
	X(ARB_vertex_array_bgra) X(ARB_vertex_buffer_object) X(ARB_vertex_program) X(ARB_vertex_shader) \
	X(ATI_draw_buffers) X(ATI_separate_stencil) X(ATI_texture_mirror_once) X(EXT_blend_logic_op) \
	X(EXT_blend_minmax) X(EXT_blend_subtract) X(EXT_clip_volume_hint) X(EXT_draw_buffers2) \
	X(EXT_fog_coord) X(EXT_framebuffer_object) X(EXT_framebuffer_sRGB) X(EXT_geometry_shader4) \
	X(EXT_packed_depth_stencil) X(EXT_point_parameters) X(EXT_provoking_vertex) \
	X(EXT_separate_specular_color) X(EXT_stencil_two_side) X(EXT_stencil_wrap) \
	X(EXT_texture_env_combine) X(EXT_texture_filter_anisotropic) X(EXT_texture_lod_bias) \
	X(EXT_texture_mirror_clamp) X(EXT_texture_sRGB) X(EXT_vertex_array_bgra) X(IBM_texture_mirrored_repeat) \
	X(MESA_pack_invert) X(NV_depth_clamp) X(NV_fog_distance) X(NV_fragment_program) \
	X(NV_geometry_program4) X(NV_geometry_shader4) X(NV_multisample_filter_hint) X(NV_occlusion_query) \
	X(NV_vertex_program1_1) X(SGIS_generate_mipmap) X(SGIS_texture_border_clamp) \
	X(SGIS_texture_edge_clamp) X(SGIX_blend_alpha_minmax)

class COpenGLExtensionHandler
{
public:
#define QEL_GL_ENUM_ENTRY(name) name,
	enum Ext : u32
	{
		QEL_GL_EXTENSIONS(QEL_GL_ENUM_ENTRY) ExtensionCount
	};
#undef QEL_GL_ENUM_ENTRY

	//! The names, one per Ext value.
	static const c8* const ExtensionNames[ExtensionCount];

	COpenGLExtensionHandler();
	virtual ~COpenGLExtensionHandler() {}

	//! Reads version, extensions, limits and entry points from the current context.
	void initExtensions(bool stencilBuffer);

	//! Only the parsing part: the version and the known extensions found in the two strings
	//! (either may be null). Used by initExtensions; needs no context.
	void scanStrings(const c8* version, const c8* extensions);

	//! "major.minor..." as major * 100 + minor (the first minor digit counts tenths); 0 for text
	//! that does not start with a number.
	static u16 parseVersion(const c8* text);

	//! Whether the handler can do the feature (before any switch of the driver).
	bool queryOpenGLFeature(DriverFeature feature) const;

	bool hasExtension(Ext extension) const { return FeatureAvailable[extension]; }

	// ---- wrappers: each does nothing (or answers 0) without its entry point ----
	void extActiveTexture(GLenum texture) const;
	void extClientActiveTexture(GLenum texture) const;

	bool hasBuffers() const { return pGenBuffers != 0; }
	void extGenBuffers(GLsizei n, GLuint* buffers) const;
	void extBindBuffer(GLenum target, GLuint buffer) const;
	void extBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) const;
	void extBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) const;
	void extDeleteBuffers(GLsizei n, const GLuint* buffers) const;

	bool hasFramebuffers() const { return pGenFramebuffers != 0; }
	void extGenFramebuffers(GLsizei n, GLuint* framebuffers) const;
	void extBindFramebuffer(GLenum target, GLuint framebuffer) const;
	void extDeleteFramebuffers(GLsizei n, const GLuint* framebuffers) const;
	void extFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) const;
	void extFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbuffertarget,
		GLuint renderbuffer) const;
	GLenum extCheckFramebufferStatus(GLenum target) const;
	void extGenRenderbuffers(GLsizei n, GLuint* renderbuffers) const;
	void extBindRenderbuffer(GLenum target, GLuint renderbuffer) const;
	void extRenderbufferStorage(GLenum target, GLenum internalformat, GLsizei width, GLsizei height) const;
	void extDeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) const;
	void extGenerateMipmap(GLenum target) const;
	void extDrawBuffers(GLsizei n, const GLenum* bufs) const;

	void extGenQueries(GLsizei n, GLuint* ids) const;
	void extDeleteQueries(GLsizei n, const GLuint* ids) const;
	void extBeginQuery(GLenum target, GLuint id) const;
	void extEndQuery(GLenum target) const;
	void extGetQueryObjectiv(GLuint id, GLenum pname, GLint* params) const;
	void extGetQueryObjectuiv(GLuint id, GLenum pname, GLuint* params) const;

	void extPointParameterf(GLenum pname, GLfloat param) const;
	void extPointParameterfv(GLenum pname, const GLfloat* params) const;
	void extBlendEquation(GLenum mode) const;
	void extProvokingVertex(GLenum mode) const;
	void extStencilOpSeparate(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass) const;
	void extColorMaskIndexed(GLuint buf, GLboolean r, GLboolean g, GLboolean b, GLboolean a) const;
	void extEnableIndexed(GLenum target, GLuint index) const;
	void extDisableIndexed(GLenum target, GLuint index) const;
	void extBlendFuncIndexed(GLuint buf, GLenum src, GLenum dst) const;
	void extBlendEquationIndexed(GLuint buf, GLenum mode) const;
	void extProgramLocalParameter4fv(GLenum target, GLuint index, const GLfloat* params) const;
	void extCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height,
		GLint border, GLsizei imageSize, const void* data) const;

	// Shader objects, held for the shader material renderers (core names from OpenGL 2.0,
	// the GL_ARB_shader_objects ones before).
	PFNGLCREATESHADERPROC pCreateShader;
	PFNGLSHADERSOURCEPROC pShaderSource;
	PFNGLCOMPILESHADERPROC pCompileShader;
	PFNGLCREATEPROGRAMPROC pCreateProgram;
	PFNGLATTACHSHADERPROC pAttachShader;
	PFNGLLINKPROGRAMPROC pLinkProgram;
	PFNGLUSEPROGRAMPROC pUseProgram;
	PFNGLDELETEPROGRAMPROC pDeleteProgram;
	PFNGLDELETESHADERPROC pDeleteShader;
	PFNGLGETSHADERIVPROC pGetShaderiv;
	PFNGLGETPROGRAMIVPROC pGetProgramiv;
	PFNGLGETSHADERINFOLOGPROC pGetShaderInfoLog;
	PFNGLGETPROGRAMINFOLOGPROC pGetProgramInfoLog;
	PFNGLGETUNIFORMLOCATIONPROC pGetUniformLocation;
	PFNGLUNIFORM1FVPROC pUniform1fv;
	PFNGLUNIFORM2FVPROC pUniform2fv;
	PFNGLUNIFORM3FVPROC pUniform3fv;
	PFNGLUNIFORM4FVPROC pUniform4fv;
	PFNGLUNIFORM1IVPROC pUniform1iv;
	PFNGLUNIFORM2IVPROC pUniform2iv;
	PFNGLUNIFORM3IVPROC pUniform3iv;
	PFNGLUNIFORM4IVPROC pUniform4iv;
	PFNGLUNIFORMMATRIX2FVPROC pUniformMatrix2fv;
	PFNGLUNIFORMMATRIX3FVPROC pUniformMatrix3fv;
	PFNGLUNIFORMMATRIX4FVPROC pUniformMatrix4fv;
	PFNGLGETACTIVEUNIFORMPROC pGetActiveUniform;
	PFNGLPROGRAMPARAMETERIARBPROC pProgramParameteri;
	// Assembly programs.
	PFNGLGENPROGRAMSARBPROC pGenPrograms;
	PFNGLBINDPROGRAMARBPROC pBindProgram;
	PFNGLPROGRAMSTRINGARBPROC pProgramString;
	PFNGLDELETEPROGRAMSARBPROC pDeletePrograms;

	// ---- what was found (values before detection in the comments) ----
	bool StencilBuffer;                 // false
	bool MultiTextureExtension;         // false
	bool TextureCompressionExtension;   // false
	u8 MaxSupportedTextures;            // 1
	u8 MaxTextureUnits;                 // 1
	u8 MaxLights;                       // 1
	u8 MaxAnisotropy;                   // 1
	u8 MaxUserClipPlanes;               // 0
	u8 MaxAuxBuffers;                   // 0
	u8 MaxMultipleRenderTargets;        // 1
	u32 MaxIndices;                     // 0xFFFF
	u32 MaxTextureSize;                 // 1
	u32 MaxGeometryVerticesOut;         // 0
	f32 MaxTextureLODBias;              // 0
	f32 DimAliasedLine[2];              // 1, 1
	f32 DimAliasedPoint[2];
	f32 DimSmoothedLine[2];
	f32 DimSmoothedPoint[2];
	u16 Version;                        // 0
	u16 ShaderLanguageVersion;          // 0
	bool OcclusionQuerySupport;         // false
	bool FeatureAvailable[ExtensionCount];

private:
	void fetchEntryPoints();
	void readLimits();

	PFNGLACTIVETEXTUREPROC pActiveTexture;
	PFNGLCLIENTACTIVETEXTUREARBPROC pClientActiveTexture;
	PFNGLGENBUFFERSPROC pGenBuffers;
	PFNGLBINDBUFFERPROC pBindBuffer;
	PFNGLBUFFERDATAPROC pBufferData;
	PFNGLBUFFERSUBDATAPROC pBufferSubData;
	PFNGLDELETEBUFFERSPROC pDeleteBuffers;
	PFNGLGENFRAMEBUFFERSPROC pGenFramebuffers;
	PFNGLBINDFRAMEBUFFERPROC pBindFramebuffer;
	PFNGLDELETEFRAMEBUFFERSPROC pDeleteFramebuffers;
	PFNGLFRAMEBUFFERTEXTURE2DPROC pFramebufferTexture2D;
	PFNGLFRAMEBUFFERRENDERBUFFERPROC pFramebufferRenderbuffer;
	PFNGLCHECKFRAMEBUFFERSTATUSPROC pCheckFramebufferStatus;
	PFNGLGENRENDERBUFFERSPROC pGenRenderbuffers;
	PFNGLBINDRENDERBUFFERPROC pBindRenderbuffer;
	PFNGLRENDERBUFFERSTORAGEPROC pRenderbufferStorage;
	PFNGLDELETERENDERBUFFERSPROC pDeleteRenderbuffers;
	PFNGLGENERATEMIPMAPPROC pGenerateMipmap;
	PFNGLDRAWBUFFERSPROC pDrawBuffers;
	PFNGLGENQUERIESPROC pGenQueries;
	PFNGLDELETEQUERIESPROC pDeleteQueries;
	PFNGLBEGINQUERYPROC pBeginQuery;
	PFNGLENDQUERYPROC pEndQuery;
	PFNGLGETQUERYIVPROC pGetQueryiv;
	PFNGLGETQUERYOBJECTIVPROC pGetQueryObjectiv;
	PFNGLGETQUERYOBJECTUIVPROC pGetQueryObjectuiv;
	PFNGLPOINTPARAMETERFPROC pPointParameterf;
	PFNGLPOINTPARAMETERFVPROC pPointParameterfv;
	PFNGLBLENDEQUATIONPROC pBlendEquation;
	PFNGLPROVOKINGVERTEXPROC pProvokingVertex;
	PFNGLSTENCILOPSEPARATEPROC pStencilOpSeparate;
	PFNGLCOLORMASKINDEXEDEXTPROC pColorMaskIndexed;
	PFNGLENABLEINDEXEDEXTPROC pEnableIndexed;
	PFNGLDISABLEINDEXEDEXTPROC pDisableIndexed;
	PFNGLBLENDFUNCIPROC pBlendFunci;
	PFNGLBLENDEQUATIONIPROC pBlendEquationi;
	PFNGLPROGRAMLOCALPARAMETER4FVARBPROC pProgramLocalParameter4fv;
	PFNGLCOMPRESSEDTEXIMAGE2DPROC pCompressedTexImage2D;
};

} // end namespace video
} // end namespace qel

#endif
