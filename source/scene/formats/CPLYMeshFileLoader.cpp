// Reader of polygon files (PLY). The file's Y and Z axes are exchanged, and each polygon
// becomes a triangle fan around its first corner with reversed winding.
#include "scene/formats/CPLYMeshFileLoader.h"
#include "scene/formats/meshFileChecks.h"
#include "core/qelByteswap.h"
#include "core/qelNumbers.h"
#include "io/IReadFile.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "scene/CDynamicMeshBuffer.h"
#include "scene/IMeshManipulator.h"
#include "scene/ISceneManager.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include "scene/formats/CMeshReadBuffer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

constexpr u32 WordSize = 64;
constexpr bool HostBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// The values index the size table in sizeOf, so the order here and the order there must change
// together. List is a kind of its own because "list" stands in a property line where a type name
// would.
enum class EKind : u8
{
	Int8,
	Int16,
	Int32,
	Float32,
	Float64,
	List,
	Unknown
};

struct SType
{
	EKind Kind = EKind::Unknown;
	bool Unsigned = false;
};

struct STypeName
{
	const c8* Name;
	SType Type;
};

// Signed and unsigned names keep their signedness, so that a "uchar" of 200 reads as 200.
const STypeName TypeNames[] = {
	{"char", {EKind::Int8, false}}, {"uchar", {EKind::Int8, true}}, {"int8", {EKind::Int8, false}},
	{"uint8", {EKind::Int8, true}}, {"int16", {EKind::Int16, false}}, {"uint16", {EKind::Int16, true}},
	{"short", {EKind::Int16, false}}, {"ushort", {EKind::Int16, true}}, {"int", {EKind::Int32, false}},
	{"uint", {EKind::Int32, true}}, {"long", {EKind::Int32, false}}, {"ulong", {EKind::Int32, true}},
	{"int32", {EKind::Int32, false}}, {"uint32", {EKind::Int32, true}}, {"float", {EKind::Float32, false}},
	{"float32", {EKind::Float32, false}}, {"float64", {EKind::Float64, false}}, {"double", {EKind::Float64, false}},
	{"list", {EKind::List, false}},
};

// A name outside the table gives a default SType, whose kind is Unknown. Text files can still be
// read past such a property, while readProperty refuses it in binary ones.
SType typeNamed(const c8* name)
{
	for (const STypeName& t : TypeNames)
		if (!std::strcmp(t.Name, name))
			return t.Type;
	return SType();
}

// Bytes of one value in a binary file; 0 for lists and unknown kinds.
u32 sizeOf(EKind kind)
{
	// The assertion catches a kind added without a size, but not sizes listed in the wrong order.
	static const u8 sizes[] = {1, 2, 4, 4, 8, 0, 0};
	static_assert(sizeof(sizes) == static_cast<u32>(EKind::Unknown) + 1, "one size per kind");
	return sizes[static_cast<u32>(kind)];
}

bool isReal(EKind kind)
{
	return kind == EKind::Float32 || kind == EKind::Float64;
}

// What a property means to the reader.
enum class ERole : u8
{
	Skip,
	X,
	Y,
	Z,
	NX,
	NY,
	NZ,
	U,
	V,
	Red,
	Green,
	Blue,
	Alpha,
	Indices
};

struct SRoleName
{
	const c8* Name;
	ERole Role;
};

const SRoleName VertexRoles[] = {{"x", ERole::X}, {"y", ERole::Y}, {"z", ERole::Z}, {"nx", ERole::NX},
	{"ny", ERole::NY}, {"nz", ERole::NZ}, {"u", ERole::U}, {"v", ERole::V}, {"red", ERole::Red},
	{"green", ERole::Green}, {"blue", ERole::Blue}, {"alpha", ERole::Alpha}};

// CountType and ItemType are set only when Type is a list; for a single value they stay Unknown
// and Type alone says how to read it.
struct SProperty
{
	SType Type;
	SType CountType;
	SType ItemType;
	ERole Role = ERole::Skip;
};

struct SElement
{
	core::stringc Name;
	u32 Count = 0;
	bool FixedSize = true;
	//! Bytes of the fixed-size properties of one item.
	u32 ItemSize = 0;
	//! Fewest bytes one item takes in a binary file (list counts included).
	u32 MinItemSize = 0;
	//! Whether a property has a type whose size in a binary file is not known.
	bool UnknownType = false;
	std::vector<SProperty> Properties;
};

// Only single values get a vertex role and only lists get Indices. readVertex and readFace rely on
// this when they hand Type to readValue or CountType to readCount without checking the kind.
ERole roleOf(const core::stringc& element, const c8* name, bool list)
{
	if (element == "vertex" && !list)
	{
		for (const SRoleName& r : VertexRoles)
			if (!std::strcmp(r.Name, name))
				return r.Role;
	}
	if (element == "face" && list && (!std::strcmp(name, "vertex_indices") || !std::strcmp(name, "vertex_index")))
		return ERole::Indices;
	return ERole::Skip;
}

// A value as an index; negative, fractional beyond the range and NaN values name no vertex.
u32 toIndex(f64 v)
{
	// The fraction is cut off, so 2.7 names vertex 2. The fallback value is never below a 32-bit
	// vertex count, so finish drops each triangle that uses it.
	return v >= 0.0 && v < 4294967295.0 ? static_cast<u32>(v) : 0xFFFFFFFFu;
}

// A value as a float; beyond the float range infinity.
f32 toFloat(f64 v)
{
	// Converting a double beyond the float range is undefined in C++, hence the tests before the
	// cast. NaN fails both and passes through, to be caught by the finite checks in readVertex.
	if (v > 3.4028234663852886e38)
		return INFINITY;
	if (v < -3.4028234663852886e38)
		return -INFINITY;
	return static_cast<f32>(v);
}

// A colour channel: reals are fractions of 255, integers the channel itself.
u32 toChannel(f64 v, EKind kind)
{
	// A real 0.5 becomes 127.5 and then 127, while an integer 200 stays 200. Results are clamped
	// to 0 to 255, and NaN gives 0 because it fails the first comparison.
	const f64 c = isReal(kind) ? v * 255.0 : v;
	return c >= 0.0 ? (c < 255.0 ? static_cast<u32>(c) : 255u) : 0u;
}

template <class U>
U loadBits(const u8* p, bool swap)
{
	// The bytes are copied because p need not be aligned for U. Reals are loaded as integers too,
	// so that their bytes are swapped before the bits are taken as a float.
	U v;
	std::memcpy(&v, p, sizeof(U));
	return swap ? core::byteswap(v) : v;
}

// The state of one load.
class CPlyReader
{
public:
	CPlyReader(io::IReadFile* file, ISceneManager* smgr) : File(file), SceneManager(smgr), In(file) {}

	IAnimatedMesh* read();

private:
	bool readHeader();
	bool readProperty(SElement& element);
	f64 readValue(SType type);
	u64 readCount(SType type);
	void skipProperty(const SProperty& p);
	bool readElement(const SElement& e);
	void readVertex(const SElement& e);
	void readFace(const SElement& e);
	IAnimatedMesh* finish();

	io::IReadFile* File;
	ISceneManager* SceneManager;
	CMeshReadBuffer In;
	bool Binary = false;
	bool Swap = false;
	//! Set when a value was not in the file: past its end, or in text past the end of the line.
	bool Missing = false;
	std::vector<SElement> Elements;

	std::vector<video::S3DVertex> Vertices;
	std::vector<u32> Indices;
	std::vector<u32> Face;
	bool AllNormals = true;
	SFiniteCoordinates Finite;
};

bool CPlyReader::readHeader()
{
	c8 word[WordSize];
	In.nextWordInLine(word, WordSize);
	if (std::strcmp(word, "ply") || In.nextWordInLine(word, WordSize))
	{
		os::log("Not a valid PLY file", File->getFileName(), LOG_ERROR);
		return false;
	}
	In.skipLine();

	while (!In.atEnd())
	{
		if (!In.nextWordInLine(word, WordSize))
		{
			In.skipLine();
			continue;
		}
		if (!std::strcmp(word, "format"))
		{
			In.nextWordInLine(word, WordSize);
			if (!std::strcmp(word, "binary_little_endian") || !std::strcmp(word, "binary_big_endian"))
			{
				Binary = true;
				Swap = !std::strcmp(word, "binary_big_endian") != HostBigEndian;
			}
			else if (!std::strcmp(word, "ascii"))
				Binary = false;
			else
			{
				os::log("Unsupported PLY mesh format", word, LOG_ERROR);
				return false;
			}
			In.nextWordInLine(word, WordSize);
			if (std::strcmp(word, "1.0"))
				os::log("Unsupported PLY mesh version", word, LOG_WARNING);
		}
		else if (!std::strcmp(word, "element"))
		{
			SElement e;
			In.nextWordInLine(word, WordSize);
			e.Name = word;
			In.nextWordInLine(word, WordSize);
			e.Count = word[0] == '-' ? 0 : core::parseUnsigned(word);
			Elements.push_back(e);
		}
		else if (!std::strcmp(word, "property"))
		{
			if (Elements.empty())
				os::log("PLY property found before element", LOG_WARNING);
			else if (!readProperty(Elements.back()))
				return false;
		}
		else if (!std::strcmp(word, "end_header"))
		{
			// Checked here, as the format line may stand after the properties: a binary item of
			// unknown size could not be stepped over.
			for (const SElement& e : Elements)
				if (Binary && e.UnknownType)
				{
					os::log("Cannot read binary PLY file containing data types of unknown length", LOG_ERROR);
					return false;
				}
			In.skipLine();
			return true;
		}
		else if (std::strcmp(word, "comment"))
			os::log("Unknown item in PLY file", word, LOG_WARNING);
		In.skipLine();
	}
	os::log("Not a valid PLY file", File->getFileName(), LOG_ERROR);
	return false;
}

bool CPlyReader::readProperty(SElement& element)
{
	c8 word[WordSize];
	SProperty p;
	In.nextWordInLine(word, WordSize);
	p.Type = typeNamed(word);
	bool unknown = p.Type.Kind == EKind::Unknown;
	if (p.Type.Kind == EKind::List)
	{
		In.nextWordInLine(word, WordSize);
		p.CountType = typeNamed(word);
		In.nextWordInLine(word, WordSize);
		p.ItemType = typeNamed(word);
		unknown = sizeOf(p.CountType.Kind) == 0 || sizeOf(p.ItemType.Kind) == 0;
		element.FixedSize = false;
		element.MinItemSize += sizeOf(p.CountType.Kind);
	}
	else
	{
		element.ItemSize += sizeOf(p.Type.Kind);
		element.MinItemSize += sizeOf(p.Type.Kind);
	}
	element.UnknownType = element.UnknownType || unknown;
	In.nextWordInLine(word, WordSize);
	p.Role = roleOf(element.Name, word, p.Type.Kind == EKind::List);
	element.Properties.push_back(p);
	return true;
}

f64 CPlyReader::readValue(SType type)
{
	if (!Binary)
	{
		c8 word[WordSize];
		// nextWordInLine does not cross the line's end, so a short line yields zeros for its
		// missing values instead of taking them from the next item.
		if (!In.nextWordInLine(word, WordSize))
		{
			Missing = true;
			return 0.0;
		}
		if (isReal(type.Kind))
			return core::parseFloat(word);
		if (type.Kind == EKind::Unknown)
			return 0.0;
		return word[0] == '-' ? f64(core::parseSigned(word)) : f64(core::parseUnsigned(word));
	}

	u8 bytes[8];
	const u32 size = sizeOf(type.Kind);
	// After a failed read the bytes mean nothing. Callers must test Missing before they keep a
	// binary value.
	if (!In.read(bytes, size ? size : 1))
		Missing = true;
	switch (type.Kind)
	{
	case EKind::Int8: return type.Unsigned ? f64(bytes[0]) : f64(static_cast<s8>(bytes[0]));
	case EKind::Int16:
	{
		const u16 v = loadBits<u16>(bytes, Swap);
		return type.Unsigned ? f64(v) : f64(static_cast<s16>(v));
	}
	case EKind::Int32:
	{
		const u32 v = loadBits<u32>(bytes, Swap);
		return type.Unsigned ? f64(v) : f64(static_cast<s32>(v));
	}
	case EKind::Float32:
	{
		const u32 bits = loadBits<u32>(bytes, Swap);
		f32 f;
		std::memcpy(&f, &bits, 4);
		return f;
	}
	case EKind::Float64:
	{
		const u64 bits = loadBits<u64>(bytes, Swap);
		f64 f;
		std::memcpy(&f, &bits, 8);
		return f;
	}
	default: return 0.0;
	}
}

u64 CPlyReader::readCount(SType type)
{
	const f64 n = readValue(type);
	// Written so that NaN, negative numbers and fractions below 1 all give 0; larger counts are
	// capped at the highest 32-bit value.
	return n >= 1.0 ? (n < 4294967296.0 ? static_cast<u64>(n) : 0xFFFFFFFFull) : 0;
}

void CPlyReader::skipProperty(const SProperty& p)
{
	if (p.Type.Kind == EKind::List)
	{
		// The count has to be read even though the items are unwanted, since it alone tells how
		// far the list reaches. In text the loop also stops at the end of the line, whatever the
		// count says.
		const u64 n = readCount(p.CountType);
		if (Binary)
		{
			if (!In.skip(n * sizeOf(p.ItemType.Kind)))
				Missing = true;
			return;
		}
		c8 word[WordSize];
		for (u64 k = 0; k < n && In.nextWordInLine(word, WordSize); ++k)
		{
		}
		return;
	}
	if (!Binary)
	{
		c8 word[WordSize];
		In.nextWordInLine(word, WordSize);
	}
	else if (!In.skip(sizeOf(p.Type.Kind)))
		Missing = true;
}

void CPlyReader::readVertex(const SElement& e)
{
	video::S3DVertex v(0.f, 0.f, 0.f, 0.f, 1.f, 0.f, video::SColor(0xFFFFFFFF), 0.f, 0.f);
	bool normal = false;
	for (const SProperty& p : e.Properties)
	{
		if (p.Role == ERole::Skip)
		{
			skipProperty(p);
			continue;
		}
		const f64 x = readValue(p.Type);
		const f32 f = toFloat(x);
		switch (p.Role)
		{
		case ERole::X: v.Pos.X = f; break;
		case ERole::Y: v.Pos.Z = f; break;
		case ERole::Z: v.Pos.Y = f; break;
		case ERole::NX: v.Normal.X = f; normal = true; break;
		case ERole::NY: v.Normal.Z = f; normal = true; break;
		case ERole::NZ: v.Normal.Y = f; normal = true; break;
		case ERole::U: v.TCoords.X = f; break;
		case ERole::V: v.TCoords.Y = f; break;
		case ERole::Red: v.Color.setRed(toChannel(x, p.Type.Kind)); break;
		case ERole::Green: v.Color.setGreen(toChannel(x, p.Type.Kind)); break;
		case ERole::Blue: v.Color.setBlue(toChannel(x, p.Type.Kind)); break;
		case ERole::Alpha: v.Color.setAlpha(toChannel(x, p.Type.Kind)); break;
		default: break;
		}
	}
	if (Binary && Missing)
		return;
	// Coordinates that are not finite numbers would spoil every box and normal of the mesh.
	Finite.fix(v.Pos);
	Finite.fix(v.TCoords);
	if (!isFiniteVector(v.Normal))
	{
		v.Normal.set(0.f, 1.f, 0.f);
		normal = false;
	}
	AllNormals = AllNormals && normal;
	Vertices.push_back(v);
}

void CPlyReader::readFace(const SElement& e)
{
	Face.clear();
	for (const SProperty& p : e.Properties)
	{
		if (p.Role != ERole::Indices)
		{
			skipProperty(p);
			continue;
		}
		const u64 n = readCount(p.CountType);
		// Testing Missing ends the loop at the first absent value, so a huge count in a short file
		// costs nothing.
		for (u64 k = 0; k < n && !Missing; ++k)
		{
			const u32 index = toIndex(readValue(p.ItemType));
			if (!Missing)
				Face.push_back(index);
		}
		// In text a list cut short by the end of its line keeps the corners it has.
		if (!Binary)
			Missing = false;
	}
	if (Binary && Missing)
		return;
	// Corners a, b, c, d give the triangles a, c, b and a, d, c. Fewer than three corners give
	// none; writing the bound as k + 1 keeps an empty list from wrapping below zero.
	for (size_t k = 1; k + 1 < Face.size(); ++k)
	{
		Indices.push_back(Face[0]);
		Indices.push_back(Face[k + 1]);
		Indices.push_back(Face[k]);
	}
}

bool CPlyReader::readElement(const SElement& e)
{
	const bool vertex = e.Name == "vertex";
	const bool face = e.Name == "face";
	// Binary items without properties hold no bytes: nothing to read, however many they are.
	if (Binary && e.Properties.empty())
		return true;
	if (Binary && e.FixedSize && !vertex && !face)
		return In.skip(u64(e.Count) * e.ItemSize);
	if (vertex)
	{
		// Reserve no more than the rest of the file can hold.
		const u64 perItem = Binary ? (e.MinItemSize ? e.MinItemSize : 1) : 2 * e.Properties.size();
		const u64 fits = In.remaining() / (perItem ? perItem : 1);
		Vertices.reserve(Vertices.size() + static_cast<size_t>(e.Count < fits ? e.Count : fits));
	}
	for (u32 i = 0; i < e.Count; ++i)
	{
		if (In.atEnd())
			return false;
		// An item that consumed nothing would be read the same way for every count left.
		const u64 before = In.remaining();
		Missing = false;
		if (vertex)
			readVertex(e);
		else if (face)
			readFace(e);
		else if (Binary)
		{
			for (const SProperty& p : e.Properties)
				skipProperty(p);
		}
		if (Binary && Missing)
			return false;
		if (!Binary)
			In.skipLine();
		if (In.remaining() == before)
			return false;
	}
	return true;
}

IAnimatedMesh* CPlyReader::read()
{
	if (!readHeader())
		return 0;
	for (const SElement& e : Elements)
	{
		// A file that ends early still yields a mesh from the items read so far; later elements
		// are not tried because their start is unknown.
		if (!readElement(e))
		{
			os::log("PLY file ends before its elements", File->getFileName(), LOG_WARNING);
			break;
		}
	}
	return finish();
}

IAnimatedMesh* CPlyReader::finish()
{
	Finite.report("PLY", File->getFileName());

	// Triangles that name a vertex the file does not hold are left out.
	const u32 vertexCount = static_cast<u32>(Vertices.size());
	size_t kept = 0;
	for (size_t t = 0; t + 2 < Indices.size(); t += 3)
	{
		if (Indices[t] >= vertexCount || Indices[t + 1] >= vertexCount || Indices[t + 2] >= vertexCount)
			continue;
		for (size_t k = 0; k < 3; ++k)
			Indices[kept++] = Indices[t + k];
	}
	if (kept < Indices.size())
		os::log("PLY faces naming vertices the file does not hold left out", File->getFileName(), LOG_WARNING);

	CDynamicMeshBuffer* buffer = new CDynamicMeshBuffer(video::EVT_STANDARD,
		vertexCount > MaxVerticesPer16BitBuffer ? video::IndexType32 : video::IndexType16);
	IVertexBuffer& vb = buffer->getVertexBuffer();
	vb.set_used(vertexCount);
	std::copy(Vertices.begin(), Vertices.end(), vb.pointer());
	IIndexBuffer& ib = buffer->getIndexBuffer();
	ib.reallocate(static_cast<u32>(kept));
	for (size_t k = 0; k < kept; ++k)
		ib.push_back(Indices[k]);
	buffer->setHardwareMappingHint(MappingStatic);
	buffer->recalculateBoundingBox();
	if (!AllNormals)
		if (IMeshManipulator* manipulator = SceneManager ? SceneManager->getMeshManipulator() : 0)
			manipulator->recalculateNormals(buffer, false, false);

	SMesh* mesh = new SMesh();
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	mesh->recalculateBoundingBox();
	SAnimatedMesh* animated = new SAnimatedMesh(mesh, AnimatedMeshUnknown);
	mesh->drop();
	animated->recalculateBoundingBox();
	return animated;
}

} // namespace

CPLYMeshFileLoader::CPLYMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr)
{
}

bool CPLYMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "ply");
}

IAnimatedMesh* CPLYMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || isEmptyMeshFile(file, "PLY"))
		return 0;
	file->grab();
	IAnimatedMesh* mesh = CPlyReader(file, SceneManager).read();
	file->drop();
	return mesh;
}

} // end namespace scene
} // end namespace qel
