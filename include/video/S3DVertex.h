// The three vertex records of the engine's meshes, their kind codes and their comparisons.
// The records are tightly packed: drivers read them by byte offset and mesh writers dump them.
#ifndef QEL_S3D_VERTEX_H_INCLUDED
#define QEL_S3D_VERTEX_H_INCLUDED

#include "core/vector3d.h"
#include "core/vector2d.h"
#include "video/SColor.h"
#include <cstddef>
#include <type_traits>

namespace qel
{
namespace video
{

//! Kind code of a vertex record.
enum E_VERTEX_TYPE
{
	//! S3DVertex: position, normal, colour, one texture coordinate.
	EVT_STANDARD = 0,
	//! S3DVertex2TCoords: a second texture coordinate (light maps).
	EVT_2TCOORDS = 1,
	//! S3DVertexTangents: tangent and binormal for normal mapping.
	EVT_TANGENTS = 2
};

//! Names of the vertex kinds as written in files, in kind-code order, closed by a null.
const char* const sBuiltInVertexTypeNames[] = {"standard", "2tcoords", "tangents", 0};
static_assert(sizeof(sBuiltInVertexTypeNames) / sizeof(sBuiltInVertexTypeNames[0]) == EVT_TANGENTS + 2,
	"one name per vertex kind");

//! Standard vertex: 36 bytes.
struct S3DVertex
{
	//! All zero, colour included.
	constexpr S3DVertex() : Pos(), Normal(), Color(0), TCoords() {}

	constexpr S3DVertex(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv)
		: Pos(x, y, z), Normal(nx, ny, nz), Color(c), TCoords(tu, tv)
	{
	}

	constexpr S3DVertex(const core::vector3df& pos, const core::vector3df& normal, SColor color,
			const core::vector2df& tcoords)
		: Pos(pos), Normal(normal), Color(color), TCoords(tcoords)
	{
	}

	core::vector3df Pos;
	core::vector3df Normal;
	SColor Color;
	core::vector2df TCoords;

	static constexpr E_VERTEX_TYPE Kind = EVT_STANDARD;

	//! Kind code of this record.
	E_VERTEX_TYPE getType() const { return EVT_STANDARD; }

	//! Equal fields: vectors within 0.000001, colour as a 32-bit value.
	bool operator==(const S3DVertex& o) const
	{
		return Pos == o.Pos && Normal == o.Normal && Color == o.Color && TCoords == o.TCoords;
	}
	bool operator!=(const S3DVertex& o) const { return !(*this == o); }

	//! Strict order on position, normal, colour, texture coordinate (first unequal field decides).
	bool operator<(const S3DVertex& o) const
	{
		if (Pos != o.Pos)
			return Pos < o.Pos;
		if (Normal != o.Normal)
			return Normal < o.Normal;
		if (Color != o.Color)
			return Color.color < o.Color.color;
		return TCoords < o.TCoords;
	}
};

//! Vertex with a second texture coordinate: 44 bytes.
struct S3DVertex2TCoords : public S3DVertex
{
	constexpr S3DVertex2TCoords() : S3DVertex(), TCoords2() {}

	constexpr S3DVertex2TCoords(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv,
			f32 tu2, f32 tv2)
		: S3DVertex(x, y, z, nx, ny, nz, c, tu, tv), TCoords2(tu2, tv2)
	{
	}

	constexpr S3DVertex2TCoords(const core::vector3df& pos, const core::vector3df& normal, SColor color,
			const core::vector2df& tcoords, const core::vector2df& tcoords2)
		: S3DVertex(pos, normal, color, tcoords), TCoords2(tcoords2)
	{
	}

	//! The standard part of o with a zero second coordinate.
	explicit constexpr S3DVertex2TCoords(const S3DVertex& o) : S3DVertex(o), TCoords2() {}

	core::vector2df TCoords2;

	static constexpr E_VERTEX_TYPE Kind = EVT_2TCOORDS;

	E_VERTEX_TYPE getType() const { return EVT_2TCOORDS; }

	bool operator==(const S3DVertex2TCoords& o) const
	{
		return S3DVertex::operator==(o) && TCoords2 == o.TCoords2;
	}
	bool operator!=(const S3DVertex2TCoords& o) const { return !(*this == o); }

	//! The standard order, then the second coordinate (so two light-map corners stay apart).
	bool operator<(const S3DVertex2TCoords& o) const
	{
		if (S3DVertex::operator!=(o))
			return S3DVertex::operator<(o);
		return TCoords2 < o.TCoords2;
	}
};

//! Vertex with tangent and binormal: 60 bytes.
struct S3DVertexTangents : public S3DVertex
{
	constexpr S3DVertexTangents() : S3DVertex(), Tangent(), Binormal() {}

	constexpr S3DVertexTangents(f32 x, f32 y, f32 z, f32 nx = 0.0f, f32 ny = 0.0f, f32 nz = 0.0f,
			SColor c = 0xFFFFFFFF, f32 tu = 0.0f, f32 tv = 0.0f, f32 tanx = 0.0f, f32 tany = 0.0f,
			f32 tanz = 0.0f, f32 bx = 0.0f, f32 by = 0.0f, f32 bz = 0.0f)
		: S3DVertex(x, y, z, nx, ny, nz, c, tu, tv), Tangent(tanx, tany, tanz), Binormal(bx, by, bz)
	{
	}

	constexpr S3DVertexTangents(const core::vector3df& pos, const core::vector3df& normal, SColor color,
			const core::vector2df& tcoords, const core::vector3df& tangent = core::vector3df(),
			const core::vector3df& binormal = core::vector3df())
		: S3DVertex(pos, normal, color, tcoords), Tangent(tangent), Binormal(binormal)
	{
	}

	//! The standard part of o with zero tangent and binormal.
	explicit constexpr S3DVertexTangents(const S3DVertex& o) : S3DVertex(o), Tangent(), Binormal() {}

	core::vector3df Tangent;
	core::vector3df Binormal;

	static constexpr E_VERTEX_TYPE Kind = EVT_TANGENTS;

	E_VERTEX_TYPE getType() const { return EVT_TANGENTS; }

	bool operator==(const S3DVertexTangents& o) const
	{
		return S3DVertex::operator==(o) && Tangent == o.Tangent && Binormal == o.Binormal;
	}
	bool operator!=(const S3DVertexTangents& o) const { return !(*this == o); }

	//! The standard order, then tangent, then binormal.
	bool operator<(const S3DVertexTangents& o) const
	{
		if (S3DVertex::operator!=(o))
			return S3DVertex::operator<(o);
		if (Tangent != o.Tangent)
			return Tangent < o.Tangent;
		return Binormal < o.Binormal;
	}
};

//! Size in bytes of one vertex of a kind; 0 for an unknown kind code.
inline u32 getVertexPitchFromType(E_VERTEX_TYPE vertexType)
{
	switch (vertexType)
	{
	case EVT_STANDARD:
		return sizeof(S3DVertex);
	case EVT_2TCOORDS:
		return sizeof(S3DVertex2TCoords);
	case EVT_TANGENTS:
		return sizeof(S3DVertexTangents);
	}
	return 0;
}

// The same layout on every pointer width: floats and one 32-bit colour, no padding.
static_assert(sizeof(S3DVertex) == 36, "S3DVertex is 36 bytes");
static_assert(sizeof(S3DVertex2TCoords) == 44, "S3DVertex2TCoords is 44 bytes");
static_assert(sizeof(S3DVertexTangents) == 60, "S3DVertexTangents is 60 bytes");
static_assert(offsetof(S3DVertex, Pos) == 0 && offsetof(S3DVertex, Normal) == 12 &&
		offsetof(S3DVertex, Color) == 24 && offsetof(S3DVertex, TCoords) == 28,
	"S3DVertex field offsets");
// The derived records start with the 36 standard bytes; their sizes place the extra fields.
static_assert(sizeof(S3DVertex2TCoords) == sizeof(S3DVertex) + sizeof(core::vector2df),
	"TCoords2 at byte 36");
static_assert(sizeof(S3DVertexTangents) == sizeof(S3DVertex) + 2 * sizeof(core::vector3df),
	"Tangent at byte 36, Binormal at byte 48");
static_assert(std::is_trivially_copyable<S3DVertex>::value && std::is_trivially_copyable<S3DVertex2TCoords>::value &&
		std::is_trivially_copyable<S3DVertexTangents>::value,
	"vertices are copied as bytes");

} // end namespace video
} // end namespace qel

#endif
