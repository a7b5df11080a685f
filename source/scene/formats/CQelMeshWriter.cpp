// Writer of meshes in the engine's own XML static-mesh format: one line of text per vertex,
// 25 indices per line, reals in the six-decimal form.
#include "scene/formats/CQelMeshWriter.h"
#include "core/qelNumbers.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IWriteFile.h"
#include "io/IXMLWriter.h"
#include "os/qelLog.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "video/IVideoDriver.h"
#include <charconv>

namespace qel
{
namespace scene
{
namespace
{

// Names the format; readers do not check it.
const wchar_t* const MeshNamespace = L"urn:qelvanta:mesh";

// Indices per line of the index text.
const u32 IndicesPerLine = 25;

// The space goes in only when the line already holds text, so a line never starts with one and
// several calls can build up the same line, as vertexLine does with its position, texture and
// tangent values.
void appendReals(core::stringc& line, const f32* values, u32 count)
{
	for (u32 i = 0; i < count; ++i)
	{
		if (!line.empty())
			line += " ";
		line += core::formatFloat6(values[i]);
	}
}

// Colour as alpha, red, green, blue: eight lower-case hexadecimal digits.
void appendColour(core::stringc& line, video::SColor colour)
{
	// The buffer starts as eight zeros plus a terminator, and the digits are copied over its right
	// end, so leading zeros survive. For 0x00FF8040, to_chars yields "ff8040", n is 6, and copying
	// from position 2 leaves "00ff8040".
	c8 digits[9] = "00000000";
	c8 hex[8];
	const auto r = std::to_chars(hex, hex + sizeof(hex), colour.color, 16);
	const u32 n = static_cast<u32>(r.ptr - hex);
	for (u32 i = 0; i < n; ++i)
		digits[8 - n + i] = hex[i];
	// This space is unconditional, unlike the one in appendReals, so the colour has to follow
	// other values on the line.
	line += " ";
	line += digits;
}

// One vertex line: position, normal, colour, texture coordinates, then what the kind adds.
core::stringc vertexLine(const IMeshBuffer* buffer, u32 i)
{
	// The step between vertices depends on the buffer's vertex type, so the address is computed in
	// bytes; indexing an S3DVertex array would land inside the wrong vertex for the larger kinds.
	const u32 pitch = video::getVertexPitchFromType(buffer->getVertexType());
	const video::S3DVertex& v =
		*reinterpret_cast<const video::S3DVertex*>(static_cast<const u8*>(buffer->getVertices()) + pitch * i);
	core::stringc line;
	const f32 head[] = {v.Pos.X, v.Pos.Y, v.Pos.Z, v.Normal.X, v.Normal.Y, v.Normal.Z};
	appendReals(line, head, 6);
	appendColour(line, v.Color);
	const f32 uv[] = {v.TCoords.X, v.TCoords.Y};
	appendReals(line, uv, 2);
	// The vertex type decides which downcast is valid, since v refers to the common base part. A
	// standard vertex matches neither branch and its line ends after the first texture
	// coordinates.
	if (buffer->getVertexType() == video::EVT_2TCOORDS)
	{
		const video::S3DVertex2TCoords& t = static_cast<const video::S3DVertex2TCoords&>(v);
		const f32 uv2[] = {t.TCoords2.X, t.TCoords2.Y};
		appendReals(line, uv2, 2);
	}
	else if (buffer->getVertexType() == video::EVT_TANGENTS)
	{
		const video::S3DVertexTangents& t = static_cast<const video::S3DVertexTangents&>(v);
		const f32 tb[] = {t.Tangent.X, t.Tangent.Y, t.Tangent.Z, t.Binormal.X, t.Binormal.Y, t.Binormal.Z};
		appendReals(line, tb, 6);
	}
	return line;
}

core::stringw vectorText(const core::vector3df& v)
{
	core::stringc text;
	const f32 c[] = {v.X, v.Y, v.Z};
	appendReals(text, c, 3);
	return core::stringw(text);
}

} // namespace

CQelMeshWriter::CQelMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fs) : Driver(driver), FileSystem(fs)
{
	// Both pointers may be null: without a driver the material elements are left out, and without
	// a file system writeMesh returns false. The references taken here are given back in the
	// destructor.
	setDebugName("CQelMeshWriter IMeshWriter");
	if (Driver)
		Driver->grab();
	if (FileSystem)
		FileSystem->grab();
}

CQelMeshWriter::~CQelMeshWriter()
{
	if (Driver)
		Driver->drop();
	if (FileSystem)
		FileSystem->drop();
}

u32 CQelMeshWriter::getType() const
{
	return makeMeshWriterType('q', 'e', 'l', 'm');
}

bool CQelMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32)
{
	if (!file || !mesh)
		return false;
	// A missing file system and a failed creation both end up as a null writer, so one check
	// handles the two cases.
	io::IXMLWriter* writer = FileSystem ? FileSystem->createXmlWriterForFile(file) : 0;
	if (!writer)
	{
		os::log("Could not write file", file->getFileName(), LOG_INFORMATION);
		return false;
	}
	os::log("Writing mesh", file->getFileName(), LOG_INFORMATION);

	writer->writeHeader();
	writer->openElement(L"mesh", false, L"xmlns", MeshNamespace, L"version", L"1.0");
	writer->writeLineBreak();
	const core::stringw comment = core::stringw(L" This file contains a static mesh in the Qelvanta Engine format with ") +
		core::stringw(mesh->getMeshBufferCount()) + L" materials.";
	writer->writeComment(comment.c_str());
	writer->writeLineBreak();
	writeBoundingBox(writer, mesh->getBoundingBox());
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		// A null entry produces no buffer element and no line break.
		if (const IMeshBuffer* buffer = mesh->getMeshBuffer(i))
		{
			writeMeshBuffer(writer, buffer);
			writer->writeLineBreak();
		}
	}
	writer->closeElement(L"mesh");
	// The writer was created for this call, so its reference is released here, after the root
	// element has been closed.
	writer->drop();
	return true;
}

void CQelMeshWriter::writeBoundingBox(io::IXMLWriter* writer, const core::aabbox3df& box)
{
	const core::stringw minEdge = vectorText(box.MinEdge);
	const core::stringw maxEdge = vectorText(box.MaxEdge);
	writer->openElement(L"boundingBox", true, L"minEdge", minEdge.c_str(), L"maxEdge", maxEdge.c_str());
	writer->writeLineBreak();
}

void CQelMeshWriter::writeMeshBuffer(io::IXMLWriter* writer, const IMeshBuffer* buffer)
{
	writer->openElement(L"buffer");
	writer->writeLineBreak();
	writeBoundingBox(writer, buffer->getBoundingBox());

	if (Driver)
	{
		// The attributes object belongs to this function once created and is dropped after
		// writing. If the driver returns null, the buffer simply has no material element.
		if (io::IAttributes* attributes = Driver->createAttributesFromMaterial(buffer->getMaterial()))
		{
			attributes->write(writer, false, L"material");
			attributes->drop();
		}
	}

	const u32 vertexCount = buffer->getVertexCount();
	const core::stringw kind(video::sBuiltInVertexTypeNames[buffer->getVertexType()]);
	const core::stringw count(vertexCount);
	writer->openElement(L"vertices", false, L"type", kind.c_str(), L"vertexCount", count.c_str());
	writer->writeLineBreak();
	for (u32 i = 0; i < vertexCount; ++i)
	{
		writer->writeText(core::stringw(vertexLine(buffer, i)).c_str());
		writer->writeLineBreak();
	}
	writer->closeElement(L"vertices");
	writer->writeLineBreak();

	const u32 indexCount = buffer->getIndexCount();
	const core::stringw indexCountText(indexCount);
	writer->openElement(L"indices", false, L"indexCount", indexCountText.c_str());
	writer->writeLineBreak();
	const bool wide = buffer->getIndexType() == video::IndexType32;
	// getIndices is typed for 16-bit indices whatever the real width, so the same address is also
	// viewed as 32-bit. The index type chooses which view is read; the wrong one would split or
	// join indices.
	const u16* indices16 = buffer->getIndices();
	const u32* indices32 = reinterpret_cast<const u32*>(indices16);
	core::stringc line;
	for (u32 i = 0; i < indexCount; ++i)
	{
		c8 digits[12];
		// The largest 32-bit index has ten digits, so twelve characters are enough. to_chars adds
		// no terminator, hence the append with an explicit length.
		const auto r = std::to_chars(digits, digits + sizeof(digits), wide ? indices32[i] : u32(indices16[i]));
		line.append(digits, static_cast<u32>(r.ptr - digits));
		// A space follows an index unless it completes a line. With 30 indices, the one at i = 24
		// triggers the write of a full line, and the other five stay in the text for the step
		// after the loop.
		if ((i + 1) % IndicesPerLine != 0)
		{
			line += " ";
			continue;
		}
		writer->writeText(core::stringw(line).c_str());
		writer->writeLineBreak();
		line = "";
	}
	// Writes the unfinished last line, which keeps its trailing space. An exact multiple of 25 was
	// fully written in the loop, while a count of zero still gets one line break and no text.
	if (indexCount % IndicesPerLine != 0 || indexCount == 0)
	{
		if (!line.empty())
			writer->writeText(core::stringw(line).c_str());
		writer->writeLineBreak();
	}
	writer->closeElement(L"indices");
	writer->writeLineBreak();
	writer->closeElement(L"buffer");
}

} // end namespace scene
} // end namespace qel
