// Reader of the engine's own XML static-mesh format. Vertex and index text is parsed until it
// ends or stops being numbers; triangles that name a vertex the buffer does not have are dropped.
#include "scene/formats/CQelMeshFileLoader.h"
#include "core/qelNumbers.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "scene/CDynamicMeshBuffer.h"
#include "scene/ISceneManager.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include "video/IVideoDriver.h"
#include <cstring>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

bool isElement(io::IXMLReader* reader, const wchar_t* name)
{
	return reader->getNodeType() == io::NODE_ELEMENT && std::wcscmp(reader->getNodeName(), name) == 0;
}

// Skips the current element with its whole subtree.
void skipSection(io::IXMLReader* reader)
{
	if (reader->isEmptyElement())
		return;
	u32 depth = 1;
	while (depth > 0 && reader->readNext())
	{
		if (reader->getNodeType() == io::NODE_ELEMENT && !reader->isEmptyElement())
			++depth;
		else if (reader->getNodeType() == io::NODE_ELEMENT_END)
			--depth;
	}
}

// A count attribute; missing or negative reads as 0.
u32 countAttribute(io::IXMLReader* reader, const wchar_t* name)
{
	const s32 n = reader->getAttributeAsInt(name);
	return n > 0 ? static_cast<u32>(n) : 0;
}

// Number text of a vertex or index list, narrowed to 8 bits.
class CNumberText
{
public:
	explicit CNumberText(const wchar_t* text) : Text(text), P(Text.c_str()) {}

	//! Characters left, for bounding reservations by what the text can hold.
	u32 length() const { return Text.size(); }

	//! Whether only whitespace is left.
	bool atEnd()
	{
		skipSpace();
		return *P == 0;
	}

	//! The next real; false when the text does not continue with one.
	bool real(f32& out)
	{
		skipSpace();
		const c8* end = core::parseFloat(P, out);
		if (end == P)
			return false;
		P = end;
		return true;
	}

	//! Up to eight hexadecimal digits, then the rest of the token is passed over.
	bool colour(u32& out)
	{
		skipSpace();
		out = 0;
		u32 digits = 0;
		for (; digits < 8; ++digits, ++P)
		{
			const s32 d = hexDigit(*P);
			if (d < 0)
				break;
			out = out << 4 | static_cast<u32>(d);
		}
		while (*P && !isSpace(*P))
			++P;
		return digits > 0;
	}

private:
	static s32 hexDigit(c8 c)
	{
		if (c >= '0' && c <= '9')
			return c - '0';
		if (c >= 'a' && c <= 'f')
			return c - 'a' + 10;
		if (c >= 'A' && c <= 'F')
			return c - 'A' + 10;
		return -1;
	}
	static bool isSpace(c8 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
	void skipSpace()
	{
		while (isSpace(*P))
			++P;
	}

	core::stringc Text;
	const c8* P;
};

// Reals after the colour, by vertex kind: texture, second texture or tangent and binormal.
const u32 TrailingReals[] = {2, 4, 8};
static_assert(sizeof(TrailingReals) / sizeof(TrailingReals[0]) == video::EVT_TANGENTS + 1, "one count per vertex kind");

// Smallest text of one vertex: nine one-character tokens and their separators.
const u32 MinVertexText = 17;

void readVertices(CNumberText& text, u32 count, CDynamicMeshBuffer* buffer, SFiniteCoordinates& finite)
{
	IVertexBuffer& vertices = buffer->getVertexBuffer();
	const video::E_VERTEX_TYPE kind = buffer->getVertexType();
	vertices.reallocate(core::min_(count, text.length() / MinVertexText + 1));
	for (u32 i = 0; i < count && !text.atEnd(); ++i)
	{
		f32 f[14] = {};
		u32 argb = 0;
		bool complete = true;
		for (u32 k = 0; k < 6 && complete; ++k)
			complete = text.real(f[k]);
		complete = complete && text.colour(argb);
		for (u32 k = 6; k < 6 + TrailingReals[kind] && complete; ++k)
			complete = text.real(f[k]);
		if (!complete)
			return;
		for (f32& c : f)
			finite.fix(c);
		vertices.push_back(video::S3DVertex(f[0], f[1], f[2], f[3], f[4], f[5], video::SColor(argb), f[6], f[7]));
		video::S3DVertex& v = vertices.getLast();
		if (kind == video::EVT_2TCOORDS)
			static_cast<video::S3DVertex2TCoords&>(v).TCoords2.set(f[8], f[9]);
		else if (kind == video::EVT_TANGENTS)
		{
			static_cast<video::S3DVertexTangents&>(v).Tangent.set(f[8], f[9], f[10]);
			static_cast<video::S3DVertexTangents&>(v).Binormal.set(f[11], f[12], f[13]);
		}
	}
}

// Indices are written as integers but read as reals and truncated; what no u32 can hold is
// kept as an index that names no vertex.
void readIndices(CNumberText& text, u32 count, std::vector<u32>& out)
{
	out.clear();
	out.reserve(core::min_(count, text.length() / 2 + 1));
	for (u32 i = 0; i < count; ++i)
	{
		f32 f;
		if (!text.real(f))
			return;
		out.push_back(f >= 0.f && f < 4294967296.f ? static_cast<u32>(f) : 0xFFFFFFFFu);
	}
}

} // namespace

CQelMeshFileLoader::CQelMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs) : SceneManager(smgr), FileSystem(fs)
{
	setDebugName("CQelMeshFileLoader IMeshLoader");
}

bool CQelMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "xml", "qelmesh", "");
}

IAnimatedMesh* CQelMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (isEmptyMeshFile(file, "Mesh XML"))
		return 0;
	io::IXMLReader* reader = file && FileSystem ? FileSystem->createXmlReaderForFile(file) : 0;
	if (!reader)
		return 0;
	IAnimatedMesh* mesh = 0;
	while (reader->readNext())
	{
		if (reader->getNodeType() != io::NODE_ELEMENT)
			continue;
		if (isElement(reader, L"mesh"))
		{
			mesh = readMesh(reader, file->getFileName());
			break;
		}
		skipSection(reader);
	}
	reader->drop();
	if (!mesh)
		logMeshFileFault(file, "Mesh XML", "no mesh element, not a mesh of this engine");
	return mesh;
}

IAnimatedMesh* CQelMeshFileLoader::readMesh(io::IXMLReader* reader, const io::path& fileName)
{
	SMesh* mesh = new SMesh();
	Finite = SFiniteCoordinates();
	bool closed = reader->isEmptyElement();
	if (!closed)
	{
		while (reader->readNext())
		{
			if (reader->getNodeType() == io::NODE_ELEMENT_END && std::wcscmp(reader->getNodeName(), L"mesh") == 0)
			{
				closed = true;
				break;
			}
			if (reader->getNodeType() != io::NODE_ELEMENT)
				continue;
			// The stored boxes are not trusted; they are computed again below.
			if (isElement(reader, L"buffer"))
			{
				if (IMeshBuffer* buffer = readMeshBuffer(reader, fileName))
				{
					mesh->addMeshBuffer(buffer);
					buffer->drop();
				}
			}
			else
				skipSection(reader);
		}
	}
	if (!closed)
		os::log("Mesh XML file: ends before the mesh element does, kept what was read", fileName, LOG_WARNING);
	Finite.report("Mesh XML", fileName);
	mesh->recalculateBoundingBox();
	SAnimatedMesh* animated = new SAnimatedMesh(mesh);
	mesh->drop();
	return animated;
}

IMeshBuffer* CQelMeshFileLoader::readMeshBuffer(io::IXMLReader* reader, const io::path& fileName)
{
	if (reader->isEmptyElement())
		return 0;
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	video::SMaterial material;
	CDynamicMeshBuffer* buffer = 0;
	u32 vertexCount = 0;
	u32 indexCount = 0;
	std::vector<u32> indices;
	enum class Expect
	{
		Nothing,
		Vertices,
		Indices
	} expect = Expect::Nothing;

	while (reader->readNext())
	{
		const io::XmlNodeType type = reader->getNodeType();
		if (type == io::NODE_ELEMENT_END)
		{
			expect = Expect::Nothing;
			if (std::wcscmp(reader->getNodeName(), L"buffer") == 0)
				break;
			continue;
		}
		if (type == io::NODE_TEXT)
		{
			CNumberText text(reader->getNodeData());
			if (expect == Expect::Vertices)
				readVertices(text, vertexCount, buffer, Finite);
			else if (expect == Expect::Indices)
				readIndices(text, indexCount, indices);
			expect = Expect::Nothing;
			continue;
		}
		if (type != io::NODE_ELEMENT)
			continue;
		expect = Expect::Nothing;
		if (isElement(reader, L"material") && !reader->isEmptyElement())
		{
			io::IAttributes* attributes = FileSystem->createAttributes(driver);
			attributes->read(reader, true, L"material");
			if (driver)
				driver->fillMaterialStructureFromAttributes(material, attributes);
			attributes->drop();
		}
		else if (isElement(reader, L"vertices") && !buffer)
		{
			// The first list makes the buffer; an unknown kind makes none and its text is passed over.
			const core::stringc kindName(reader->getAttributeValueOrEmpty(L"type"));
			s32 kind = -1;
			for (s32 k = 0; video::sBuiltInVertexTypeNames[k]; ++k)
				if (kindName == video::sBuiltInVertexTypeNames[k])
					kind = k;
			if (kind < 0)
			{
				skipSection(reader);
				continue;
			}
			vertexCount = countAttribute(reader, L"vertexCount");
			buffer = new CDynamicMeshBuffer(static_cast<video::E_VERTEX_TYPE>(kind),
				vertexCount > MaxVerticesPer16BitBuffer ? video::IndexType32 : video::IndexType16);
			buffer->Material = material;
			if (!reader->isEmptyElement())
				expect = Expect::Vertices;
		}
		else if (isElement(reader, L"indices"))
		{
			indexCount = countAttribute(reader, L"indexCount");
			if (!reader->isEmptyElement())
				expect = Expect::Indices;
		}
		else
			skipSection(reader);
	}
	if (!buffer)
		return 0;

	// Whole triangles whose corners all name a vertex of the buffer.
	const u32 vertices = buffer->getVertexCount();
	IIndexBuffer& out = buffer->getIndexBuffer();
	out.reallocate(static_cast<u32>(indices.size() / 3 * 3));
	bool dropped = indices.size() % 3 != 0;
	for (size_t i = 0; i + 2 < indices.size(); i += 3)
	{
		if (indices[i] < vertices && indices[i + 1] < vertices && indices[i + 2] < vertices)
		{
			out.push_back(indices[i]);
			out.push_back(indices[i + 1]);
			out.push_back(indices[i + 2]);
		}
		else
			dropped = true;
	}
	if (dropped)
		os::log("Mesh file: indices that form no triangle of the buffer's vertices were dropped", fileName, LOG_WARNING);
	buffer->recalculateBoundingBox();
	return buffer;
}

} // end namespace scene
} // end namespace qel
