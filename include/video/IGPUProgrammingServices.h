// Creation of shader materials: new material types drawn by vertex, pixel and geometry programs.
#ifndef QEL_VIDEO_I_GPU_PROGRAMMING_SERVICES_H_INCLUDED
#define QEL_VIDEO_I_GPU_PROGRAMMING_SERVICES_H_INCLUDED

#include "core/qelString.h"
#include "video/EMaterialTypes.h"
#include "video/EPrimitiveTypes.h"

namespace qel
{
namespace io
{
class IReadFile;
} // end namespace io

namespace video
{
class IShaderConstantSetCallBack;

//! Compile targets of vertex programs (not used by the OpenGL back end).
enum class VertexShaderType : s32
{
	VS_1_1 = 0,
	VS_2_0,
	VS_2_a,
	VS_3_0,
	VS_4_0,
	VS_4_1,
	VS_5_0
};

//! Compile targets of pixel programs.
enum class PixelShaderType : s32
{
	PS_1_1 = 0,
	PS_1_2,
	PS_1_3,
	PS_1_4,
	PS_2_0,
	PS_2_a,
	PS_2_b,
	PS_3_0,
	PS_4_0,
	PS_4_1,
	PS_5_0
};

//! Compile targets of geometry programs.
enum class GeometryShaderType : s32
{
	GS_4_0 = 0
};

//! Shading language of a high-level program.
enum class GPUShadingLanguage : s32
{
	Default = 0,
	Cg = 1
};

//! Makes material types from GPU programs; every call answers the new type or -1.
class IGPUProgrammingServices
{
public:
	virtual ~IGPUProgrammingServices()
	{
	}

	//! High-level program material from program texts (null skips a stage).
	virtual s32 addProgramMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
		VertexShaderType vsCompileTarget, const c8* pixelShaderProgram, const c8* pixelShaderEntryPointName,
		PixelShaderType psCompileTarget, const c8* geometryShaderProgram, const c8* geometryShaderEntryPointName,
		GeometryShaderType gsCompileTarget, PrimitiveType inType, PrimitiveType outType, u32 verticesOut,
		IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData,
		GPUShadingLanguage shadingLang) = 0;

	//! The same from named files (an empty name skips a stage).
	virtual s32 addProgramMaterialFromFiles(const io::path& vertexShaderProgramFileName,
		const c8* vertexShaderEntryPointName, VertexShaderType vsCompileTarget,
		const io::path& pixelShaderProgramFileName, const c8* pixelShaderEntryPointName,
		PixelShaderType psCompileTarget, const io::path& geometryShaderProgramFileName,
		const c8* geometryShaderEntryPointName, GeometryShaderType gsCompileTarget, PrimitiveType inType,
		PrimitiveType outType, u32 verticesOut, IShaderConstantSetCallBack* callback, MaterialType baseMaterial,
		s32 userData, GPUShadingLanguage shadingLang) = 0;

	//! The same from open files (null skips a stage).
	virtual s32 addProgramMaterialFromFiles(io::IReadFile* vertexShaderProgram, const c8* vertexShaderEntryPointName,
		VertexShaderType vsCompileTarget, io::IReadFile* pixelShaderProgram, const c8* pixelShaderEntryPointName,
		PixelShaderType psCompileTarget, io::IReadFile* geometryShaderProgram,
		const c8* geometryShaderEntryPointName, GeometryShaderType gsCompileTarget, PrimitiveType inType,
		PrimitiveType outType, u32 verticesOut, IShaderConstantSetCallBack* callback, MaterialType baseMaterial,
		s32 userData, GPUShadingLanguage shadingLang) = 0;

	//! Assembly program material from program texts.
	virtual s32 addAsmMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
		IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData) = 0;

	//! The same from open files.
	virtual s32 addAsmMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
		IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData) = 0;

	//! The same from named files.
	virtual s32 addAsmMaterialFromFiles(const io::path& vertexShaderProgramFileName,
		const io::path& pixelShaderProgramFileName, IShaderConstantSetCallBack* callback,
		MaterialType baseMaterial, s32 userData) = 0;
};

} // end namespace video
} // end namespace qel

#endif
