// Shader-material requests of the null driver: the file forms read their programs and hand the
// texts to the text forms, which answer -1 here; back ends with programs override the text forms.
#include "CNullDriver.h"

#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "os/qelLog.h"

namespace qel
{
namespace video
{

namespace
{
//! Opens a named program file; an empty name gives null silently, a failure logs message.
io::IReadFile* openProgramFile(io::IFileSystem* fileSystem, const io::path& name, const c8* message)
{
	// A missing file system is as silent as an empty name. Null alone therefore does not tell a
	// stage left out from one that failed to open.
	if (name.empty() || !fileSystem)
		return 0;
	io::IReadFile* file = fileSystem->openReadFile(name);
	if (!file)
		os::log(message, name, LOG_WARNING);
	return file;
}

// Null is accepted, so callers can release every stage without checking which ones were opened.
void dropFile(io::IReadFile* file)
{
	if (file)
		file->drop();
}
} // end anonymous namespace

// Gives the whole file as zero-terminated text. A null or empty file, or a failed read, gives
// false, and the callers then pass a null program for that stage.
bool CNullDriver::readProgramText(io::IReadFile* file, core::array<c8>& text)
{
	text.clear();
	if (!file)
		return false;
	const long size = file->getSize();
	if (size <= 0)
		return false;
	file->seek(0);
	// The extra element is for the terminator: a file of 10 bytes gives 11 elements.
	text.setUsed((u32)size + 1);
	const s32 read = file->read(text.pointer(), (u32)size);
	// The terminator follows the bytes really read, not the expected size: if only 7 of 10 bytes
	// arrive, it goes to index 7. After a failed read it goes to index 0, leaving an empty string.
	text[read > 0 ? (u32)read : 0] = 0;
	return read > 0;
}

// The end of the path for both high-level file forms when no back end overrides it. All arguments
// are ignored, so no reference to the callback is kept.
s32 CNullDriver::addProgramMaterial(const c8*, const c8*, VertexShaderType, const c8*, const c8*, PixelShaderType,
	const c8*, const c8*, GeometryShaderType, PrimitiveType, PrimitiveType, u32, IShaderConstantSetCallBack*,
	MaterialType, s32, GPUShadingLanguage)
{
	os::log("High level shader materials not available (yet) in this driver, sorry", LOG_INFORMATION);
	return -1;
}

// Turns names into open files and passes them to the overload that takes files. A stage whose file
// could not be opened arrives there as null, just like a stage with an empty name.
s32 CNullDriver::addProgramMaterialFromFiles(const io::path& vertexShaderProgramFileName,
	const c8* vertexShaderEntryPointName, VertexShaderType vsCompileTarget,
	const io::path& pixelShaderProgramFileName, const c8* pixelShaderEntryPointName, PixelShaderType psCompileTarget,
	const io::path& geometryShaderProgramFileName, const c8* geometryShaderEntryPointName,
	GeometryShaderType gsCompileTarget, PrimitiveType inType, PrimitiveType outType, u32 verticesOut,
	IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData, GPUShadingLanguage shadingLang)
{
	// a missing high-level program is left out; the request goes on with the others
	io::IReadFile* vsFile = openProgramFile(FileSystem, vertexShaderProgramFileName,
		"Could not open vertex shader program file");
	io::IReadFile* psFile = openProgramFile(FileSystem, pixelShaderProgramFileName,
		"Could not open pixel shader program file");
	io::IReadFile* gsFile = openProgramFile(FileSystem, geometryShaderProgramFileName,
		"Could not open geometry shader program file");

	const s32 result = addProgramMaterialFromFiles(vsFile, vertexShaderEntryPointName, vsCompileTarget, psFile,
		pixelShaderEntryPointName, psCompileTarget, gsFile, geometryShaderEntryPointName, gsCompileTarget, inType,
		outType, verticesOut, callback, baseMaterial, userData, shadingLang);

	// The files were opened here and are released here, after the call, since the overload still
	// has to read from them.
	dropFile(vsFile);
	dropFile(psFile);
	dropFile(gsFile);
	return result;
}

// Turns files into texts for addProgramMaterial. The files stay the caller's: they are read but
// not dropped, and their read position is changed.
s32 CNullDriver::addProgramMaterialFromFiles(io::IReadFile* vertexShaderProgram, const c8* vertexShaderEntryPointName,
	VertexShaderType vsCompileTarget, io::IReadFile* pixelShaderProgram, const c8* pixelShaderEntryPointName,
	PixelShaderType psCompileTarget, io::IReadFile* geometryShaderProgram, const c8* geometryShaderEntryPointName,
	GeometryShaderType gsCompileTarget, PrimitiveType inType, PrimitiveType outType, u32 verticesOut,
	IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData, GPUShadingLanguage shadingLang)
{
	// readProgramText rewinds, so one file given for several stages is read again for each
	core::array<c8> vs, ps, gs;
	// The texts live in these local arrays and are gone on return, so an override of
	// addProgramMaterial must copy whatever it needs later.
	const bool hasVs = readProgramText(vertexShaderProgram, vs);
	const bool hasPs = readProgramText(pixelShaderProgram, ps);
	const bool hasGs = readProgramText(geometryShaderProgram, gs);
	// A stage without text is passed as a null pointer, not as an empty string, while its entry
	// point and target are still handed on.
	return addProgramMaterial(hasVs ? vs.pointer() : 0, vertexShaderEntryPointName, vsCompileTarget,
		hasPs ? ps.pointer() : 0, pixelShaderEntryPointName, psCompileTarget, hasGs ? gs.pointer() : 0,
		geometryShaderEntryPointName, gsCompileTarget, inType, outType, verticesOut, callback, baseMaterial, userData,
		shadingLang);
}

// Takes the place of addProgramMaterial for assembly programs, with the same -1 for any request.
s32 CNullDriver::addAsmMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, MaterialType, s32)
{
	os::log("Shader materials not implemented yet in this driver, sorry.", LOG_INFORMATION);
	return -1;
}

// The two-stage counterpart of the high-level form. An unreadable file does not end the request
// here; its program becomes null. As above, the caller keeps its files.
s32 CNullDriver::addAsmMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
	IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData)
{
	core::array<c8> vs, ps;
	const bool hasVs = readProgramText(vertexShaderProgram, vs);
	const bool hasPs = readProgramText(pixelShaderProgram, ps);
	return addAsmMaterial(hasVs ? vs.pointer() : 0, hasPs ? ps.pointer() : 0, callback, baseMaterial, userData);
}

// Stricter than the high-level form with names: if the vertex file opens but the named pixel file
// does not, the result is -1 and addAsmMaterial is not called at all.
s32 CNullDriver::addAsmMaterialFromFiles(const io::path& vertexShaderProgramFileName,
	const io::path& pixelShaderProgramFileName, IShaderConstantSetCallBack* callback, MaterialType baseMaterial,
	s32 userData)
{
	// a named assembly program that cannot be opened ends the request
	io::IReadFile* vsFile = 0;
	// The name is tested here so that a null file afterwards can only mean failure; an empty name
	// leaves the stage null and the request goes on.
	if (!vertexShaderProgramFileName.empty())
	{
		vsFile = openProgramFile(FileSystem, vertexShaderProgramFileName, "Could not open vertex shader program file");
		if (!vsFile)
			return -1;
	}
	io::IReadFile* psFile = 0;
	if (!pixelShaderProgramFileName.empty())
	{
		psFile = openProgramFile(FileSystem, pixelShaderProgramFileName, "Could not open pixel shader program file");
		if (!psFile)
		{
			// The vertex file may already be open at this point, and this early return would
			// otherwise leak it.
			dropFile(vsFile);
			return -1;
		}
	}
	const s32 result = addAsmMaterialFromFiles(vsFile, psFile, callback, baseMaterial, userData);
	dropFile(vsFile);
	dropFile(psFile);
	return result;
}

} // end namespace video
} // end namespace qel
