// GLSL materials: compiling and linking the program, its uniform list, and the named-constant
// services its callback uses.
#include "video/opengl/COpenGLMaterialRenderers.h"
#include "video/opengl/COpenGLDriver.h"
#include "os/qelLog.h"

#include <cstring>
#include <vector>

namespace qel
{
namespace video
{

namespace
{
// Maps an engine primitive type to the GL constant used for the geometry stage's input or output
// setting. Point sprites share GL_POINTS with plain points, and a type without a case of its own
// ends up as GL_TRIANGLES.
GLenum geometryPrimitive(PrimitiveType type)
{
	switch (type)
	{
	case PrimitiveType::Points:
	case PrimitiveType::PointSprites:
		return GL_POINTS;
	case PrimitiveType::LineStrip:
		return GL_LINE_STRIP;
	case PrimitiveType::LineLoop:
		return GL_LINE_LOOP;
	case PrimitiveType::Lines:
		return GL_LINES;
	case PrimitiveType::TriangleStrip:
		return GL_TRIANGLE_STRIP;
	case PrimitiveType::TriangleFan:
		return GL_TRIANGLE_FAN;
	case PrimitiveType::Quads:
		return GL_QUADS;
	case PrimitiveType::QuadStrip:
		return GL_QUAD_STRIP;
	case PrimitiveType::Polygon:
		return GL_POLYGON;
	default:
		return GL_TRIANGLES;
	}
}

// Relies on the sampler constants being consecutive in GL, from GL_SAMPLER_1D through 2D, 3D, cube
// and 1D shadow to GL_SAMPLER_2D_SHADOW. Sampler types outside that block answer false, so the
// setters refuse them.
bool isSampler(GLenum type)
{
	return type >= GL_SAMPLER_1D && type <= GL_SAMPLER_2D_SHADOW;
}

//! The info log of a shader or program, empty when there is none.
std::vector<c8> infoLog(PFNGLGETSHADERIVPROC getiv, PFNGLGETSHADERINFOLOGPROC getLog, GLuint object)
{
	GLint length = 0;
	getiv(object, GL_INFO_LOG_LENGTH, &length);
	std::vector<c8> text;
	// GL counts the terminating zero in the length, so a length of 1 means an empty log.
	if (length > 1)
	{
		text.resize((size_t)length + 1, 0);
		GLsizei written = 0;
		getLog(object, length, &written, text.data());
		// Terminates the text at the reported length; a length outside the buffer's range yields
		// an empty string instead of a write out of bounds.
		text[(size_t)(written >= 0 && written <= length ? written : 0)] = 0;
	}
	return text;
}
} // end namespace

// Builds the whole program in a fixed order: create the program, compile and attach each given
// stage, set the geometry parameters, link, and only then register with the driver. Each failure
// returns early, leaving the object constructed but unregistered; whatever was created by then is
// released in the destructor.
COpenGLSLMaterialRenderer::COpenGLSLMaterialRenderer(COpenGLDriver* driver, s32& outMaterialTypeNr,
	const c8* vertexProgram, const c8* pixelProgram, const c8* geometryProgram, PrimitiveType inType,
	PrimitiveType outType, u32 verticesOut, IShaderConstantSetCallBack* callback, IMaterialRenderer* baseMaterial,
	s32 userData)
	: COpenGLMaterialRenderer(driver), CallBack(callback), BaseMaterial(baseMaterial), Program(0), UserData(userData)
{
	if (CallBack)
		CallBack->grab();
	if (BaseMaterial)
		BaseMaterial->grab();
	// Set before the first early return, so that every failed path reports -1 to the caller.
	outMaterialTypeNr = -1;
	// the entry points come from OpenGL 2.0 or GL_ARB_shader_objects; either may be missing
	if (!Driver->queryFeature(DriverFeature::ArbGlsl) || !Driver->pCreateProgram || !Driver->pCreateShader
		|| !Driver->pUseProgram || !Driver->pGetUniformLocation || !Driver->pGetActiveUniform)
	{
		os::log("GLSL shader materials are not available in this driver", LOG_INFORMATION);
		return;
	}
	Program = Driver->pCreateProgram();
	if (!Program)
		return;
	if (vertexProgram && !createShader(GL_VERTEX_SHADER, vertexProgram))
		return;
	if (pixelProgram && !createShader(GL_FRAGMENT_SHADER, pixelProgram))
		return;
	// Without geometry shader support the geometry text is skipped, not refused: the program is
	// still linked from the other stages.
	if (geometryProgram && Driver->queryFeature(DriverFeature::GeometryShader))
	{
		if (!createShader(GL_GEOMETRY_SHADER_EXT, geometryProgram))
			return;
		// These parameters take effect at link time, so they must be set before linkProgram runs.
		if (Driver->pProgramParameteri && Driver->Version >= 200)
		{
			Driver->pProgramParameteri(Program, GL_GEOMETRY_INPUT_TYPE_EXT, (GLint)geometryPrimitive(inType));
			Driver->pProgramParameteri(Program, GL_GEOMETRY_OUTPUT_TYPE_EXT, (GLint)geometryPrimitive(outType));
			const u32 maximum = Driver->MaxGeometryVerticesOut;
			// Zero asks for as many vertices as the driver allows, and larger requests are cut to
			// that limit. With a limit of 1024, 0 gives 1024, 4 stays 4 and 2000 becomes 1024.
			Driver->pProgramParameteri(Program, GL_GEOMETRY_VERTICES_OUT_EXT,
				(GLint)(verticesOut == 0 || verticesOut > maximum ? maximum : verticesOut));
		}
	}
	if (!linkProgram())
		return;
	outMaterialTypeNr = Driver->addMaterialRenderer(this, 0);
}

COpenGLSLMaterialRenderer::~COpenGLSLMaterialRenderer()
{
	if (CallBack)
		CallBack->drop();
	// The shaders are still attached here, so GL only marks them for deletion; they go away once
	// the program below is deleted.
	for (u32 i = 0; i < Shaders.size(); ++i)
		Driver->pDeleteShader(Shaders[i]);
	if (Program)
		Driver->pDeleteProgram(Program);
	UniformInfo.clear();
	if (BaseMaterial)
		BaseMaterial->drop();
}

// Compiles one stage and attaches it to Program, which must already exist. On failure the
// compiler's log is written out and false makes the constructor give up.
bool COpenGLSLMaterialRenderer::createShader(GLenum type, const c8* text)
{
	const GLuint shader = Driver->pCreateShader(type);
	if (!shader)
	{
		os::log("GLSL shader failed to compile", LOG_ERROR);
		return false;
	}
	// Stored before compiling, so that the destructor also deletes a shader that fails to compile.
	Shaders.pushBack(shader);
	Driver->pShaderSource(shader, 1, &text, 0);
	Driver->pCompileShader(shader);
	GLint status = 0;
	Driver->pGetShaderiv(shader, GL_COMPILE_STATUS, &status);
	if (!status)
	{
		os::log("GLSL shader failed to compile", LOG_ERROR);
		const std::vector<c8> log = infoLog(Driver->pGetShaderiv, Driver->pGetShaderInfoLog, shader);
		if (!log.empty() && log[0])
			os::log(log.data(), LOG_ERROR);
		return false;
	}
	Driver->pAttachShader(Program, shader);
	return true;
}

// Links the attached stages and then records name and type of each active uniform. The setters
// depend on this list: it decides which names are accepted and which GL call fits the type.
bool COpenGLSLMaterialRenderer::linkProgram()
{
	Driver->pLinkProgram(Program);
	GLint status = 0;
	Driver->pGetProgramiv(Program, GL_LINK_STATUS, &status);
	if (!status)
	{
		os::log("GLSL shader program failed to link", LOG_ERROR);
		const std::vector<c8> log = infoLog(Driver->pGetProgramiv, Driver->pGetProgramInfoLog, Program);
		if (!log.empty() && log[0])
			os::log(log.data(), LOG_ERROR);
		return false;
	}
	GLint count = 0;
	Driver->pGetProgramiv(Program, GL_ACTIVE_UNIFORMS, &count);
	// A program without active uniforms is valid; the list simply stays empty.
	if (count <= 0)
		return true;
	GLint maxLength = 0;
	Driver->pGetProgramiv(Program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
	if (maxLength <= 0)
	{
		os::log("GLSL: failed to retrieve uniform information", LOG_ERROR);
		return false;
	}
	std::vector<c8> name((size_t)maxLength + 1, 0);
	UniformInfo.clear();
	UniformInfo.reallocate((u32)count);
	for (GLint i = 0; i < count; ++i)
	{
		GLint size = 0;
		GLenum type = 0;
		GLsizei length = 0;
		// Cleared on each round, so that a query that writes nothing can't leave the previous
		// uniform's name behind.
		name[0] = 0;
		Driver->pGetActiveUniform(Program, (GLuint)i, maxLength, &length, &size, &type, name.data());
		name[(size_t)(length >= 0 && length <= maxLength ? length : 0)] = 0;
		SUniformInfo info;
		info.name = name.data();
		// an array is reported as its first element; it is set by its own name
		const u32 n = info.name.size();
		// For example "lights[0]" has 9 characters and is stored as its first 6, "lights". The
		// length test keeps at least one character of the name.
		if (n > 3 && std::strcmp(info.name.c_str() + n - 3, "[0]") == 0)
			info.name = info.name.subString(0, (s32)(n - 3));
		info.type = type;
		UniformInfo.pushBack(info);
	}
	return true;
}

void COpenGLSLMaterialRenderer::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices*)
{
	// the basic states first: on a reset they switch blending off, which the base renderer's
	// state must override
	Driver->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
	// With an unchanged type and no reset, the program and the base renderer's state are taken to
	// be still in place from the earlier call.
	if (material.Type != lastMaterial.Type || resetAllRenderstates)
	{
		if (Program)
			Driver->pUseProgram(Program);
		// Passing the material as its own predecessor together with a forced reset makes the base
		// renderer set its state in full, without relying on differences. It gets this object as
		// its services.
		if (BaseMaterial)
			BaseMaterial->onSetMaterial(material, material, true, this);
	}
	finishShaderMaterial(CallBack, material, Program != 0);
}

bool COpenGLSLMaterialRenderer::onRender(IMaterialRendererServices*, E_VERTEX_TYPE)
{
	// GL uniform calls act on the program in use, so the constants can only be set while the
	// program chosen in onSetMaterial is still current.
	if (CallBack && Program)
		CallBack->onSetConstants(this, UserData);
	return true;
}

void COpenGLSLMaterialRenderer::onUnsetMaterial()
{
	// Program 0 returns drawing to the fixed-function pipeline before the base renderer undoes its
	// own state.
	if (Program)
		Driver->pUseProgram(0);
	if (BaseMaterial)
		BaseMaterial->onUnsetMaterial();
}

bool COpenGLSLMaterialRenderer::isTransparent() const
{
	return BaseMaterial ? BaseMaterial->isTransparent() : false;
}

void COpenGLSLMaterialRenderer::setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates)
{
	Driver->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
}

// Searches the list built at link time and asks GL for the location only on a match. The returned
// pointer refers to an element of UniformInfo, so it is valid only while that list is unchanged. A
// null name gives null without a log line.
const COpenGLSLMaterialRenderer::SUniformInfo* COpenGLSLMaterialRenderer::findUniform(const c8* name, GLint& location)
{
	location = -1;
	if (!name)
		return 0;
	for (u32 i = 0; i < UniformInfo.size(); ++i)
		if (UniformInfo[i].name == name)
		{
			location = Driver->pGetUniformLocation(Program, name);
			return &UniformInfo[i];
		}
	// once per name: callbacks run before every draw
	for (u32 i = 0; i < ReportedNames.size(); ++i)
		if (ReportedNames[i] == name)
			return 0;
	ReportedNames.pushBack(core::stringc(name));
	os::log("GLSL: the program has no active uniform of this name", name, LOG_WARNING);
	return 0;
}

// Chooses the GL call by the uniform's declared type. The count is in single floats, while GL
// wants whole elements, hence the divisions: 6 floats for a vec3 array set 2 elements, and 32
// floats for a mat4 array set 2 matrices. Floats left over after the last whole element are
// ignored.
bool COpenGLSLMaterialRenderer::setFloats(const c8* name, const f32* floats, int count)
{
	GLint location;
	const SUniformInfo* info = findUniform(name, location);
	if (!info || !floats || count <= 0)
		return false;
	switch (info->type)
	{
	case GL_FLOAT:
		Driver->pUniform1fv(location, count, floats);
		return true;
	case GL_FLOAT_VEC2:
		Driver->pUniform2fv(location, count / 2, floats);
		return true;
	case GL_FLOAT_VEC3:
		Driver->pUniform3fv(location, count / 3, floats);
		return true;
	case GL_FLOAT_VEC4:
		Driver->pUniform4fv(location, count / 4, floats);
		return true;
	case GL_FLOAT_MAT2:
		// GL_FALSE means no transposing: the floats are read column by column.
		Driver->pUniformMatrix2fv(location, count / 4, GL_FALSE, floats);
		return true;
	case GL_FLOAT_MAT3:
		Driver->pUniformMatrix3fv(location, count / 9, GL_FALSE, floats);
		return true;
	case GL_FLOAT_MAT4:
		Driver->pUniformMatrix4fv(location, count / 16, GL_FALSE, floats);
		return true;
	default:
		if (isSampler(info->type))
		{
			// A sampler is set to a texture unit number, which GL accepts only as an integer. Only
			// the first float is used, so 1.0 selects unit 1.
			const GLint unit = (GLint)floats[0];
			Driver->pUniform1iv(location, 1, &unit);
			return true;
		}
		return false;
	}
}

bool COpenGLSLMaterialRenderer::setBools(const c8* name, const bool* bools, int count)
{
	GLint location;
	const SUniformInfo* info = findUniform(name, location);
	if (!info || !bools || count <= 0)
		return false;
	// GL has no uniform call that takes bool, so the values are widened to integers, true becoming
	// 1 and false 0.
	std::vector<GLint> values(bools, bools + count);
	switch (info->type)
	{
	case GL_BOOL:
		Driver->pUniform1iv(location, count, values.data());
		return true;
	case GL_BOOL_VEC2:
		Driver->pUniform2iv(location, count / 2, values.data());
		return true;
	case GL_BOOL_VEC3:
		Driver->pUniform3iv(location, count / 3, values.data());
		return true;
	case GL_BOOL_VEC4:
		Driver->pUniform4iv(location, count / 4, values.data());
		return true;
	default:
		return false;
	}
}

// Works like setFloats, with the count in single integers. A float or bool uniform is refused
// here, as no conversion between types takes place.
bool COpenGLSLMaterialRenderer::setInts(const c8* name, const s32* ints, int count)
{
	GLint location;
	const SUniformInfo* info = findUniform(name, location);
	if (!info || !ints || count <= 0)
		return false;
	switch (info->type)
	{
	case GL_INT:
		Driver->pUniform1iv(location, count, ints);
		return true;
	case GL_INT_VEC2:
		Driver->pUniform2iv(location, count / 2, ints);
		return true;
	case GL_INT_VEC3:
		Driver->pUniform3iv(location, count / 3, ints);
		return true;
	case GL_INT_VEC4:
		Driver->pUniform4iv(location, count / 4, ints);
		return true;
	default:
		if (isSampler(info->type))
		{
			// Only the first integer is used, as the texture unit; further values are ignored,
			// even for a sampler array.
			Driver->pUniform1iv(location, 1, ints);
			return true;
		}
		return false;
	}
}

// A linked GLSL program has one set of uniforms for all its stages, so the vertex and pixel
// variants lead to the same setters and reach the same uniforms.
bool COpenGLSLMaterialRenderer::setVertexShaderConstant(const c8* name, const f32* floats, int count)
{
	return setFloats(name, floats, count);
}

bool COpenGLSLMaterialRenderer::setVertexShaderConstant(const c8* name, const bool* bools, int count)
{
	return setBools(name, bools, count);
}

bool COpenGLSLMaterialRenderer::setVertexShaderConstant(const c8* name, const s32* ints, int count)
{
	return setInts(name, ints, count);
}

// Uniforms are addressed by name here, not by register number, so this form changes nothing and
// logs a warning on each call.
void COpenGLSLMaterialRenderer::setVertexShaderConstant(const f32*, s32, s32)
{
	os::log("Cannot set constant, please use high level shader call instead.", LOG_WARNING);
}

bool COpenGLSLMaterialRenderer::setPixelShaderConstant(const c8* name, const f32* floats, int count)
{
	return setFloats(name, floats, count);
}

bool COpenGLSLMaterialRenderer::setPixelShaderConstant(const c8* name, const bool* bools, int count)
{
	return setBools(name, bools, count);
}

bool COpenGLSLMaterialRenderer::setPixelShaderConstant(const c8* name, const s32* ints, int count)
{
	return setInts(name, ints, count);
}

void COpenGLSLMaterialRenderer::setPixelShaderConstant(const f32*, s32, s32)
{
	os::log("Cannot set constant, use high level shader call.", LOG_WARNING);
}

IVideoDriver* COpenGLSLMaterialRenderer::getVideoDriver()
{
	return Driver;
}

} // end namespace video
} // end namespace qel
