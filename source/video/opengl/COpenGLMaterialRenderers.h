// The material renderers of the OpenGL driver: the base of the fixed-function ones, the
// renderer of assembly programs with its two built-in users (normal and parallax maps), and the
// renderer of GLSL programs, which is the services object of its own callbacks.
#ifndef QEL_VIDEO_C_OPENGL_MATERIAL_RENDERERS_H_INCLUDED
#define QEL_VIDEO_C_OPENGL_MATERIAL_RENDERERS_H_INCLUDED

#include "video/IMaterialRenderer.h"
#include "video/IMaterialRendererServices.h"
#include "video/IShaderConstantSetCallBack.h"
#include "video/EPrimitiveTypes.h"
#include "video/opengl/qelGL.h"
#include "core/qelArray.h"
#include "core/qelString.h"

namespace qel
{
namespace video
{
class COpenGLDriver;

//! Base of every OpenGL material renderer: the driver it configures (not owned).
class COpenGLMaterialRenderer : public IMaterialRenderer
{
public:
	explicit COpenGLMaterialRenderer(COpenGLDriver* driver) : Driver(driver) {}

protected:
	//! The common end of a shader material's onSetMaterial: the callback sees the material and
	//! (with bindTextures) the material's four textures are bound.
	void finishShaderMaterial(IShaderConstantSetCallBack* callback, const SMaterial& material, bool bindTextures);

	COpenGLDriver* Driver;
};

//! ARB vertex and fragment programs on top of a base renderer's fixed state.
class COpenGLShaderMaterialRenderer : public COpenGLMaterialRenderer
{
public:
	//! Compiles the programs (either may be null) and registers itself; outMaterialTypeNr
	//! receives the new type, or -1 when a program was refused.
	COpenGLShaderMaterialRenderer(COpenGLDriver* driver, s32& outMaterialTypeNr, const c8* vertexProgram,
		const c8* pixelProgram, IShaderConstantSetCallBack* callback, IMaterialRenderer* baseRenderer, s32 userData);
	~COpenGLShaderMaterialRenderer() override;

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	bool onRender(IMaterialRendererServices* service, E_VERTEX_TYPE vtxtype) override;
	void onUnsetMaterial() override;
	bool isTransparent() const override;

	//! The fog variants of a fragment program: as written, linear, exponential, squared.
	enum
	{
		FogVariants = 4
	};

protected:
	//! For subclasses that set the callback and compile later.
	COpenGLShaderMaterialRenderer(COpenGLDriver* driver, IShaderConstantSetCallBack* callback,
		IMaterialRenderer* baseRenderer, s32 userData);

	//! Compiles both programs; true when neither was refused (a missing one is no refusal).
	bool init(const c8* vertexProgram, const c8* pixelProgram);
	bool createVertexProgram(const c8* program);
	bool createPixelProgram(const c8* program);
	bool compile(GLuint& name, GLenum target, const c8* program, const c8* stage);
	void deletePrograms();

	IShaderConstantSetCallBack* CallBack;
	IMaterialRenderer* BaseMaterial;
	GLuint VertexShader;
	GLuint PixelShader[FogVariants];
	s32 UserData;
};

//! Per-pixel lighting by two lights through a tangent-space normal map (texture 1).
class COpenGLNormalMapRenderer : public COpenGLShaderMaterialRenderer, public IShaderConstantSetCallBack
{
public:
	//! Registers itself in every case; the programs are compiled once per driver and borrowed
	//! by the later variants.
	COpenGLNormalMapRenderer(COpenGLDriver* driver, s32& outMaterialTypeNr, IMaterialRenderer* baseMaterial);
	~COpenGLNormalMapRenderer() override;

	void onSetConstants(IMaterialRendererServices* services, s32 userData) override;
	s32 getRenderCapability() const override;

protected:
	COpenGLNormalMapRenderer(COpenGLDriver* driver, IMaterialRenderer* baseMaterial);
	//! Borrows the programs of the renderer registered at firstType, or compiles its own;
	//! registers itself either way.
	void setUp(s32& outMaterialTypeNr, u32 firstType, const c8* vertexProgram, const c8* pixelProgram);
	//! The two lights' registers, shared with the parallax renderer.
	void setLightConstants(IMaterialRendererServices* services);

	bool CompiledShaders;
};

//! The normal map's lighting with texture coordinates shifted by the height in the normal map's
//! alpha channel along the eye vector.
class COpenGLParallaxMapRenderer : public COpenGLNormalMapRenderer
{
public:
	COpenGLParallaxMapRenderer(COpenGLDriver* driver, s32& outMaterialTypeNr, IMaterialRenderer* baseMaterial);

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onSetConstants(IMaterialRendererServices* services, s32 userData) override;

private:
	f32 CurrentScale;
};

//! GLSL programs; the renderer is the services object its callback receives.
class COpenGLSLMaterialRenderer : public COpenGLMaterialRenderer, public IMaterialRendererServices
{
public:
	COpenGLSLMaterialRenderer(COpenGLDriver* driver, s32& outMaterialTypeNr, const c8* vertexProgram,
		const c8* pixelProgram, const c8* geometryProgram, PrimitiveType inType, PrimitiveType outType,
		u32 verticesOut, IShaderConstantSetCallBack* callback, IMaterialRenderer* baseMaterial, s32 userData);
	~COpenGLSLMaterialRenderer() override;

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	bool onRender(IMaterialRendererServices* service, E_VERTEX_TYPE vtxtype) override;
	void onUnsetMaterial() override;
	bool isTransparent() const override;

	void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
		bool resetAllRenderstates) override;
	bool setVertexShaderConstant(const c8* name, const f32* floats, int count) override;
	bool setVertexShaderConstant(const c8* name, const bool* bools, int count) override;
	bool setVertexShaderConstant(const c8* name, const s32* ints, int count) override;
	void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount) override;
	bool setPixelShaderConstant(const c8* name, const f32* floats, int count) override;
	bool setPixelShaderConstant(const c8* name, const bool* bools, int count) override;
	bool setPixelShaderConstant(const c8* name, const s32* ints, int count) override;
	void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount) override;
	IVideoDriver* getVideoDriver() override;

	struct SUniformInfo
	{
		core::stringc name;
		GLenum type;
	};

private:
	bool createShader(GLenum type, const c8* text);
	bool linkProgram();
	//! The uniform of that name and its location; null (after one log line per name) when the
	//! program has none.
	const SUniformInfo* findUniform(const c8* name, GLint& location);
	bool setFloats(const c8* name, const f32* floats, int count);
	bool setBools(const c8* name, const bool* bools, int count);
	bool setInts(const c8* name, const s32* ints, int count);

	IShaderConstantSetCallBack* CallBack;
	IMaterialRenderer* BaseMaterial;
	GLuint Program;
	core::array<GLuint> Shaders;
	core::array<SUniformInfo> UniformInfo;
	core::array<core::stringc> ReportedNames;
	s32 UserData;
};

} // end namespace video
} // end namespace qel

#endif
