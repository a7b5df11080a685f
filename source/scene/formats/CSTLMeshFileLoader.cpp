// Reader of stereolithography meshes. STL data is right-handed: X is negated and every facet's
// corners are stored in reverse order.
#include "scene/formats/CSTLMeshFileLoader.h"
#include "scene/formats/meshFileChecks.h"
#include "core/plane3d.h"
#include "core/qelNumbers.h"
#include "io/IReadFile.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "scene/CMeshBuffer.h"
#include "scene/EHardwareBufferFlags.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include "scene/formats/CMeshReadBuffer.h"
#include "video/CFormatConverter.h"
#include <cmath>
#include <cstring>

namespace qel
{
namespace scene
{
namespace
{

constexpr u32 HeaderSize = 80;
constexpr u32 FacetSize = 50;
constexpr u32 WordSize = 64;

struct SFacet
{
	core::vector3df Normal;
	core::vector3df Corner[3];
	video::SColor Color = video::SColor(0xFFFFFFFF);
};

// Collects facets into buffers of at most 65,535 vertices.
class CStlBuilder
{
public:
	//! expected: the facets the file is known to hold (binary form), reserved buffer by buffer.
	explicit CStlBuilder(u32 expected = 0) : Mesh(new SMesh()), Expected(expected) { startBuffer(); }
	~CStlBuilder() { Mesh->drop(); }

	void add(SFacet f)
	{
		for (core::vector3df& corner : f.Corner)
			Finite.fix(corner);
		if (Buffer->Vertices.size() + 3 > MaxVerticesPer16BitBuffer)
			startBuffer();
		core::vector3df normal = f.Normal;
		if (!isFiniteVector(normal) || normal.equals(core::vector3df(0.f, 0.f, 0.f)))
			normal = core::plane3df(f.Corner[2], f.Corner[1], f.Corner[0]).Normal;
		const u16 n = static_cast<u16>(Buffer->Vertices.size());
		for (u32 k = 3; k-- > 0;)
			Buffer->Vertices.pushBack(video::S3DVertex(f.Corner[k], normal, f.Color, core::vector2df(0.f, 0.f)));
		for (u16 k = 0; k < 3; ++k)
			Buffer->Indices.pushBack(static_cast<u16>(n + k));
		++Added;
	}

	//! The mesh inside an animated mesh of type OBJ (one reference for the caller).
	IAnimatedMesh* finish(const io::path& name)
	{
		Finite.report("STL", name);
		for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
			Mesh->getMeshBuffer(i)->recalculateBoundingBox();
		Mesh->recalculateBoundingBox();
		SAnimatedMesh* animated = new SAnimatedMesh(Mesh, AnimatedMeshOBJ);
		animated->recalculateBoundingBox();
		return animated;
	}

private:
	void startBuffer()
	{
		Buffer = new SMeshBuffer();
		const u32 left = Expected > Added ? Expected - Added : 0;
		const u32 facets = left < MaxVerticesPer16BitBuffer / 3 ? left : MaxVerticesPer16BitBuffer / 3;
		Buffer->Vertices.reallocate(facets * 3);
		Buffer->Indices.reallocate(facets * 3);
		Mesh->addMeshBuffer(Buffer);
		Buffer->drop();
	}

	SMesh* Mesh;
	SMeshBuffer* Buffer = 0;
	u32 Expected;
	u32 Added = 0;
	SFiniteCoordinates Finite;
};

// Three numbers with X negated.
core::vector3df readVector(CMeshReadBuffer& in)
{
	c8 word[WordSize];
	f32 v[3];
	for (f32& c : v)
	{
		in.nextWord(word, WordSize);
		c = core::parseFloat(word);
	}
	return core::vector3df(-v[0], v[1], v[2]);
}

bool expect(CMeshReadBuffer& in, const c8* keyword)
{
	c8 word[WordSize];
	in.nextWord(word, WordSize);
	return !std::strcmp(word, keyword);
}

// The text form: one or more solids, each "solid" facets "endsolid", to the end of the file.
IAnimatedMesh* readText(io::IReadFile* file)
{
	CMeshReadBuffer in(file);
	c8 word[WordSize];
	CStlBuilder builder;
	for (bool first = true; in.nextWord(word, WordSize); first = false)
	{
		if (std::strcmp(word, "solid"))
		{
			if (first)
				return 0;
			os::log("STL text after the last solid ignored", file->getFileName(), LOG_WARNING);
			break;
		}
		in.skipLine(); // the solid's name
		while (in.nextWord(word, WordSize) && std::strcmp(word, "endsolid"))
		{
			SFacet f;
			if (std::strcmp(word, "facet") || !expect(in, "normal"))
				return 0;
			f.Normal = readVector(in);
			if (!expect(in, "outer") || !expect(in, "loop"))
				return 0;
			for (core::vector3df& corner : f.Corner)
			{
				if (!expect(in, "vertex"))
					return 0;
				corner = readVector(in);
			}
			if (!expect(in, "endloop") || !expect(in, "endfacet"))
				return 0;
			builder.add(f);
		}
		in.skipLine(); // the name after "endsolid"
	}
	return builder.finish(file->getFileName());
}

f32 floatAt(const u8* p)
{
	f32 f;
	std::memcpy(&f, p, 4);
	return f;
}

core::vector3df vectorAt(const u8* p)
{
	return core::vector3df(-floatAt(p), floatAt(p + 4), floatAt(p + 8));
}

// The facet count of the binary header; false when the file is too short to hold one.
bool readFacetCount(io::IReadFile* file, u32& count)
{
	u8 b[4];
	if (file->getSize() < static_cast<long>(HeaderSize + 4) || !file->seek(HeaderSize) || file->read(b, 4) != 4)
		return false;
	count = u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
	return true;
}

IAnimatedMesh* readBinary(io::IReadFile* file)
{
	u32 count = 0;
	if (!readFacetCount(file, count))
	{
		os::log("STL file too short for its header", file->getFileName(), LOG_ERROR);
		return 0;
	}
	// Only whole facets are read, and never more than the file holds.
	const u64 whole = (static_cast<u64>(file->getSize()) - HeaderSize - 4) / FacetSize;
	if (count > whole)
	{
		os::log("STL file ends before the facets its header counts", file->getFileName(), LOG_WARNING);
		count = static_cast<u32>(whole);
	}
	CMeshReadBuffer in(file);
	CStlBuilder builder(count);
	u8 data[FacetSize];
	for (u32 i = 0; i < count && in.read(data, FacetSize); ++i)
	{
		SFacet f;
		f.Normal = vectorAt(data);
		for (u32 k = 0; k < 3; ++k)
			f.Corner[k] = vectorAt(data + 12 + 12 * k);
		const u16 attribute = static_cast<u16>(data[48] | data[49] << 8);
		if (attribute & 0x8000)
			f.Color = video::SColor(video::A1R5G5B5toA8R8G8B8(attribute));
		builder.add(f);
	}
	return builder.finish(file->getFileName());
}

// Whether the file's size is exactly that of the binary form with the count in its header.
bool hasBinaryLayout(io::IReadFile* file)
{
	u32 count = 0;
	return readFacetCount(file, count) && count
		&& HeaderSize + 4 + u64(count) * FacetSize == static_cast<u64>(file->getSize());
}

} // namespace

bool CSTLMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "stl");
}

IAnimatedMesh* CSTLMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || isEmptyMeshFile(file, "STL"))
		return 0;
	if (file->getSize() <= 5)
	{
		logMeshFileFault(file, "STL", "too short for a mesh");
		return 0;
	}
	file->seek(0);
	c8 word[WordSize];
	{
		CMeshReadBuffer probe(file, WordSize);
		probe.nextWord(word, WordSize);
	}
	// Some binary files begin their header with "solid" too; their size gives them away (a text
	// file would need gigabytes to match the count its bytes 80 to 83 spell).
	if (std::strcmp(word, "solid") || hasBinaryLayout(file))
		return readBinary(file);

	file->seek(0);
	IAnimatedMesh* mesh = readText(file);
	if (!mesh)
		os::log("STL text breaks its keyword sequence", file->getFileName(), LOG_ERROR);
	return mesh;
}

} // end namespace scene
} // end namespace qel
