// The mesh manipulator: in-place tools, copies with other vertex kinds, welding and the
// vertex-cache reordering. Buffers are read through their index width: a 32-bit list is never
// read as 16-bit, and results that would need more than 65535 vertices in one 16-bit buffer
// continue in further buffers with the same material.
#include "scene/CMeshManipulator.h"
#include "scene/CMeshBuffer.h"
#include "scene/SMesh.h"
#include "scene/SAnimatedMesh.h"
#include "core/qelMap.h"
#include "os/qelLog.h"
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

// --- reading buffers ---------------------------------------------------------------------------

//! The index list of a buffer, whatever its width.
struct SIndexView
{
	// getIndices() returns a 16-bit pointer for either width, so a 32-bit list has to be cast back
	// before it is read. One of the two pointers is set and the other stays null. The view only
	// borrows the buffer's memory and must not be used after the index list is reallocated.
	explicit SIndexView(const IMeshBuffer* buffer)
		: I16(0), I32(0), Count(buffer->getIndexCount())
	{
		if (buffer->getIndexType() == video::IndexType32)
			I32 = reinterpret_cast<const u32*>(static_cast<const void*>(buffer->getIndices()));
		else
			I16 = buffer->getIndices();
	}

	// A non-null I32 marks the wide list; 16-bit values are widened, so callers always work with
	// u32.
	u32 operator[](u32 i) const { return I32 ? I32[i] : I16[i]; }

	//! Number of indices that form whole triangles.
	u32 triangleIndices() const { return Count - Count % 3; }

	const u16* I16;
	const u32* I32;
	u32 Count;
};

//! Calls f with the buffer's vertices as a pointer to their own record kind; false for an unknown kind.
template <class F>
bool withVertices(IMeshBuffer* buffer, F&& f)
{
	// The call to f is compiled for all three record kinds, so f has to be a generic callable that
	// accepts each pointer type. It runs at most once per buffer.
	switch (buffer->getVertexType())
	{
	case video::EVT_STANDARD:
		f(static_cast<video::S3DVertex*>(buffer->getVertices()));
		return true;
	case video::EVT_2TCOORDS:
		f(static_cast<video::S3DVertex2TCoords*>(buffer->getVertices()));
		return true;
	case video::EVT_TANGENTS:
		f(static_cast<video::S3DVertexTangents*>(buffer->getVertices()));
		return true;
	}
	return false;
}

//! A new mesh filled by append(result, sourceBuffer, typedVertices) for every buffer of the source;
//! buffers of an unknown vertex kind are passed to skipped(sourceBuffer).
template <class Append, class Skipped>
SMesh* buildFromBuffers(const IMesh* mesh, Append&& append, Skipped&& skipped)
{
	// The caller receives the new mesh together with its initial reference and has to drop it when
	// done.
	SMesh* result = new SMesh;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		IMeshBuffer* source = mesh->getMeshBuffer(b);
		if (!withVertices(source, [&](auto* v) { append(result, source, v); }))
			skipped(source);
	}
	return result;
}

// Unknown vertex kinds are passed over silently here. They leave no buffer in the result, so later
// buffers can have lower numbers than in the source.
template <class Append>
SMesh* buildFromBuffers(const IMesh* mesh, Append&& append)
{
	return buildFromBuffers(mesh, append, [](IMeshBuffer*) {});
}

//! True when the triangle at index t only names existing vertices (bad lists are skipped, not followed).
inline bool readTriangle(const SIndexView& idx, u32 t, u32 vertexCount, u32 (&out)[3])
{
	// Reads three entries without checking the list's end, so t + 2 must be below the index count.
	// Callers ensure this by stepping up to triangleIndices(): of 8 indices, only the first 6 are
	// used.
	out[0] = idx[t];
	out[1] = idx[t + 1];
	out[2] = idx[t + 2];
	return out[0] < vertexCount && out[1] < vertexCount && out[2] < vertexCount;
}

// --- geometry of one triangle ------------------------------------------------------------------

//! Normalised (b - a) x (c - a).
inline core::vector3df faceNormal(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c)
{
	// The winding decides the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and swapping the last
	// two corners gives (0,0,-1).
	core::vector3df n = (b - a).crossProduct(c - a);
	n.normalize();
	return n;
}

//! acos of num / den; a degenerate corner (den 0) weighs nothing.
inline f32 cornerAngle(f32 num, f32 den)
{
	if (den == 0.f)
		return 0.f;
	// Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
	return std::acos(core::clamp(num / den, -1.f, 1.f));
}

//! The corner angles at A, B and C.
core::vector3df angleWeights(const core::vector3df& A, const core::vector3df& B, const core::vector3df& C)
{
	// Law of cosines on squared edge lengths, where a lies opposite A and so on. For A(0,0,0),
	// B(1,0,0), C(0,1,0) the squares are a = 2, b = 1, c = 1. The corner at A gets acos(0 / 2),
	// which is 90 degrees, and B gets acos(2 / 2.828), which is 45 degrees.
	const f32 a = B.getDistanceFromSQ(C);
	const f32 asqrt = std::sqrt(a);
	const f32 b = A.getDistanceFromSQ(C);
	const f32 bsqrt = std::sqrt(b);
	const f32 c = A.getDistanceFromSQ(B);
	const f32 csqrt = std::sqrt(c);
	return core::vector3df(cornerAngle(b + c - a, 2.f * bsqrt * csqrt), cornerAngle(c + a - b, 2.f * asqrt * csqrt),
		cornerAngle(b + a - c, 2.f * bsqrt * asqrt));
}

//! Tangent frame of the corner at p0 with neighbours p1, p2.
void cornerFrame(core::vector3df& normal, core::vector3df& tangent, core::vector3df& binormal,
	const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2, const core::vector2df& t0,
	const core::vector2df& t1, const core::vector2df& t2)
{
	// The edges run p1 to p0 and p0 to p2, and with these signs the cross product below has the
	// same direction as faceNormal(p0, p1, p2).
	const core::vector3df e1 = p0 - p1;
	const core::vector3df e2 = p2 - p0;
	normal = e2.crossProduct(e1);
	normal.normalize();
	// Weighting the edges by the X differences cancels any change of X, so the binormal runs along
	// constant texture X; the tangent likewise runs along constant texture Y.
	binormal = e1 * (t2.X - t0.X) - e2 * (t0.X - t1.X);
	binormal.normalize();
	tangent = e1 * (t2.Y - t0.Y) - e2 * (t0.Y - t1.Y);
	tangent.normalize();
	// With positions (0,0,0), (1,0,0), (0,1,0) and matching texture coordinates, the tangent
	// starts as (-1,0,0) and the binormal as (0,1,0). Their cross product points against the
	// normal (0,0,1), so they end up as (1,0,0) and (0,-1,0).
	if (tangent.crossProduct(binormal).dotProduct(normal) < 0.f)
	{
		tangent *= -1.f;
		binormal *= -1.f;
	}
}

// --- in-place tools ----------------------------------------------------------------------------

template <class V>
void recalculateNormalsT(V* v, u32 vertexCount, const SIndexView& idx, bool smooth, bool angleWeighted)
{
	const u32 count = idx.triangleIndices();
	u32 t3[3];
	// Flat mode writes the face normal straight to the corners. A vertex shared by several
	// triangles therefore keeps the normal of the last one in the list, and a vertex no triangle
	// uses keeps its old normal.
	if (!smooth)
	{
		for (u32 i = 0; i < count; i += 3)
		{
			if (!readTriangle(idx, i, vertexCount, t3))
				continue;
			const core::vector3df n = faceNormal(v[t3[0]].Pos, v[t3[1]].Pos, v[t3[2]].Pos);
			v[t3[0]].Normal = n;
			v[t3[1]].Normal = n;
			v[t3[2]].Normal = n;
		}
		return;
	}
	// Smooth mode accumulates, so old normals must be cleared first or they would mix into the
	// sums.
	for (u32 i = 0; i < vertexCount; ++i)
		v[i].Normal.set(0.f, 0.f, 0.f);
	for (u32 i = 0; i < count; i += 3)
	{
		if (!readTriangle(idx, i, vertexCount, t3))
			continue;
		const core::vector3df& A = v[t3[0]].Pos;
		const core::vector3df& B = v[t3[1]].Pos;
		const core::vector3df& C = v[t3[2]].Pos;
		const core::vector3df n = faceNormal(A, B, C);
		// Without angle weighting each triangle counts equally at its corners. With it, a face
		// split into two triangles at a corner contributes by its total angle there, not twice.
		const core::vector3df w = angleWeighted ? angleWeights(A, B, C) : core::vector3df(1.f, 1.f, 1.f);
		v[t3[0]].Normal += n * w.X;
		v[t3[1]].Normal += n * w.Y;
		v[t3[2]].Normal += n * w.Z;
	}
	for (u32 i = 0; i < vertexCount; ++i)
		v[i].Normal.normalize();
}

void recalculateTangentsT(video::S3DVertexTangents* v, u32 vertexCount, const SIndexView& idx,
	bool recalculateNormals, bool smooth, bool angleWeighted)
{
	const u32 count = idx.triangleIndices();
	u32 t3[3];
	core::vector3df normal, tangent, binormal;
	if (!smooth)
	{
		for (u32 i = 0; i < count; i += 3)
		{
			if (!readTriangle(idx, i, vertexCount, t3))
				continue;
			// Each corner takes its turn as c0, and the modulo keeps the winding: k = 2 reads
			// corners 2, 0, 1. All three frames therefore see the same face direction.
			for (u32 k = 0; k < 3; ++k)
			{
				video::S3DVertexTangents& c0 = v[t3[k]];
				const video::S3DVertexTangents& c1 = v[t3[(k + 1) % 3]];
				const video::S3DVertexTangents& c2 = v[t3[(k + 2) % 3]];
				cornerFrame(normal, tangent, binormal, c0.Pos, c1.Pos, c2.Pos, c0.TCoords, c1.TCoords, c2.TCoords);
				if (recalculateNormals)
					c0.Normal = normal;
				c0.Tangent = tangent;
				c0.Binormal = binormal;
			}
		}
		return;
	}
	// Sums start from zero. Normals are cleared only when they are to be rebuilt; otherwise the
	// existing ones must survive untouched.
	for (u32 i = 0; i < vertexCount; ++i)
	{
		if (recalculateNormals)
			v[i].Normal.set(0.f, 0.f, 0.f);
		v[i].Tangent.set(0.f, 0.f, 0.f);
		v[i].Binormal.set(0.f, 0.f, 0.f);
	}
	for (u32 i = 0; i < count; i += 3)
	{
		if (!readTriangle(idx, i, vertexCount, t3))
			continue;
		const core::vector3df& A = v[t3[0]].Pos;
		const core::vector3df& B = v[t3[1]].Pos;
		const core::vector3df& C = v[t3[2]].Pos;
		// a triangle with two equal corners has no tangent frame
		if (A == B || A == C || B == C)
			continue;
		const core::vector3df w = angleWeighted ? angleWeights(A, B, C) : core::vector3df(1.f, 1.f, 1.f);
		const f32 weight[3] = {w.X, w.Y, w.Z};
		for (u32 k = 0; k < 3; ++k)
		{
			video::S3DVertexTangents& c0 = v[t3[k]];
			const video::S3DVertexTangents& c1 = v[t3[(k + 1) % 3]];
			const video::S3DVertexTangents& c2 = v[t3[(k + 2) % 3]];
			cornerFrame(normal, tangent, binormal, c0.Pos, c1.Pos, c2.Pos, c0.TCoords, c1.TCoords, c2.TCoords);
			// Adds this triangle's frame to the vertex; the loop at the end brings the sums back
			// to unit length.
			c0.Tangent += tangent * weight[k];
			c0.Binormal += binormal * weight[k];
			if (recalculateNormals)
				c0.Normal += normal * weight[k];
		}
	}
	for (u32 i = 0; i < vertexCount; ++i)
	{
		v[i].Tangent.normalize();
		v[i].Binormal.normalize();
		if (recalculateNormals)
			v[i].Normal.normalize();
	}
}

// --- building new buffers ----------------------------------------------------------------------

//! Converts a vertex of any kind to kind Out: standard part kept, further fields as the kinds allow.
template <class Out>
struct SConvert
{
	// Slices the source down to its standard part and builds Out from that. When the source
	// already is of kind Out, the plain overload below is the better match, so its extra fields
	// are kept.
	template <class In>
	Out operator()(const In& v) const { return Out(static_cast<const video::S3DVertex&>(v)); }
	Out operator()(const Out& v) const { return v; }
};

//! Two-coordinate copies take their second coordinate from the first unless the source has one.
template <>
struct SConvert<video::S3DVertex2TCoords>
{
	template <class In>
	video::S3DVertex2TCoords operator()(const In& v) const
	{
		// For a source with tangents, the tangent and binormal are dropped here.
		return video::S3DVertex2TCoords(v.Pos, v.Normal, v.Color, v.TCoords, v.TCoords);
	}
	video::S3DVertex2TCoords operator()(const video::S3DVertex2TCoords& v) const { return v; }
};

template <>
struct SConvert<video::S3DVertex>
{
	// Going through the base reference leaves behind second texture coordinates and tangent
	// frames.
	template <class In>
	video::S3DVertex operator()(const In& v) const { return static_cast<const video::S3DVertex&>(v); }
};

//! Writes triangles into 16-bit buffers of kind T, starting a further buffer with the same
//! material whenever the next triangle might not fit.
template <class T>
class CBufferWriter
{
public:
	// The material is held by reference, so the source buffer has to outlive the writer. No buffer
	// exists until the first reserve().
	CBufferWriter(SMesh* mesh, const video::SMaterial& material)
		: Mesh(mesh), Material(material), Current(0)
	{
	}

	// Delivers the last buffer when the writer leaves scope. After an explicit finish() this does
	// nothing, because Current is null by then.
	~CBufferWriter() { finish(); }

	//! The buffer that can take `vertices` more vertices; true when a new one was started.
	bool reserve(u32 vertices)
	{
		// Room is checked for a whole triangle at once, so its three corners never end up in
		// different buffers.
		if (Current && Current->Vertices.size() + vertices <= MaxVerticesPer16BitBuffer)
			return false;
		finish();
		Current = new CMeshBuffer<T>;
		Current->Material = Material;
		return true;
	}

	u16 addVertex(const T& v)
	{
		// Needs a preceding reserve(), which supplies the buffer and keeps the returned index
		// within 16 bits.
		Current->Vertices.pushBack(v);
		return static_cast<u16>(Current->Vertices.size() - 1);
	}

	void addIndex(u16 i) { Current->Indices.pushBack(i); }

	CMeshBuffer<T>* current() { return Current; }

	//! Hands the current buffer to the mesh.
	void finish()
	{
		if (!Current)
			return;
		// The box is computed while the vertices are complete; callers that copy a buffer whole
		// put the source's box in its place afterwards.
		Current->recalculateBoundingBox();
		Mesh->addMeshBuffer(Current);
		// Gives up the writer's own reference, leaving the buffer to the mesh.
		Current->drop();
		Current = 0;
	}

private:
	SMesh* Mesh;
	const video::SMaterial& Material;
	CMeshBuffer<T>* Current;
};

//! Triangles of a buffer converted to kind Out; equal vertices share one index per output buffer.
template <class Out, class In>
void appendConverted(SMesh* mesh, const IMeshBuffer* source, const In* v)
{
	const SIndexView idx(source);
	const u32 vertexCount = source->getVertexCount();
	const u32 count = idx.triangleIndices();
	CBufferWriter<Out> writer(mesh, source->getMaterial());
	// Vertices are matched by value, not by source index, so equal vertices that were stored
	// separately are merged as well.
	core::map<Out, u16> known;
	const SConvert<Out> convert;
	// Starts a buffer before any triangle is seen. A source without usable triangles thus still
	// yields one empty buffer with its material.
	writer.reserve(0);
	writer.current()->Vertices.reallocate(core::min_(vertexCount, MaxVerticesPer16BitBuffer));
	writer.current()->Indices.reallocate(count);
	u32 t3[3];
	for (u32 i = 0; i < count; i += 3)
	{
		if (!readTriangle(idx, i, vertexCount, t3))
			continue;
		// Indices count from zero in each buffer, so entries remembered from the previous one
		// would point at the wrong vertices.
		if (writer.reserve(3))
			known.clear();
		for (u32 k = 0; k < 3; ++k)
		{
			const Out value = convert(v[t3[k]]);
			typename core::map<Out, u16>::Node* node = known.find(value);
			if (node)
				writer.addIndex(node->getValue());
			else
			{
				const u16 n = writer.addVertex(value);
				known.insert(value, n);
				writer.addIndex(n);
			}
		}
	}
}

//! Triangles of (v, index list) copied; vertices shared by source index within each output buffer.
template <class T, class IndexAt>
void appendByIndex(CBufferWriter<T>& writer, const T* v, u32 vertexCount, u32 indexCount, IndexAt indexAt)
{
	// Maps a source index to its index in the current output buffer; 0xFFFFFFFF means not copied
	// yet.
	core::array<u32> remap;
	u32 t3[3];
	for (u32 i = 0; i + 2 < indexCount; i += 3)
	{
		for (u32 k = 0; k < 3; ++k)
			t3[k] = indexAt(i + k);
		// Checked before reserve(), so a bad triangle neither starts a buffer nor leaves stray
		// vertices behind.
		if (t3[0] >= vertexCount || t3[1] >= vertexCount || t3[2] >= vertexCount)
			continue;
		// The writer must come in without a current buffer. The first good triangle then starts
		// one, and that is what sizes and fills remap; later buffers reset it in the same way.
		if (writer.reserve(3))
		{
			remap.setUsed(vertexCount);
			for (u32 j = 0; j < vertexCount; ++j)
				remap[j] = 0xFFFFFFFF;
		}
		for (u32 k = 0; k < 3; ++k)
		{
			if (remap[t3[k]] == 0xFFFFFFFF)
				remap[t3[k]] = writer.addVertex(v[t3[k]]);
			writer.addIndex(static_cast<u16>(remap[t3[k]]));
		}
	}
}

template <class T>
void appendCopy(SMesh* mesh, const IMeshBuffer* source, const T* v)
{
	const SIndexView idx(source);
	const u32 vertexCount = source->getVertexCount();
	CBufferWriter<T> writer(mesh, source->getMaterial());
	// Indices run from 0 to vertexCount - 1, so one vertex more than the writer's usual limit
	// still fits: with 65536 vertices the highest index is 65535.
	if (vertexCount <= MaxVerticesPer16BitBuffer + 1)
	{
		// Every index of the source fits 16 bits: a verbatim copy.
		writer.reserve(0);
		CMeshBuffer<T>* buffer = writer.current();
		buffer->Vertices.reallocate(vertexCount);
		for (u32 i = 0; i < vertexCount; ++i)
			buffer->Vertices.pushBack(v[i]);
		buffer->Indices.reallocate(idx.Count);
		for (u32 i = 0; i < idx.Count; ++i)
			buffer->Indices.pushBack(static_cast<u16>(idx[i]));
		// Must happen before getLast(), which would otherwise not find this buffer at the end of
		// the list. The source's box then replaces the computed one.
		writer.finish();
		mesh->MeshBuffers.getLast()->setBoundingBox(source->getBoundingBox());
		return;
	}
	appendByIndex(writer, v, vertexCount, idx.Count, [&idx](u32 i) { return idx[i]; });
}

template <class T>
void appendUniquePrimitives(SMesh* mesh, const IMeshBuffer* source, const T* v)
{
	const SIndexView idx(source);
	const u32 vertexCount = source->getVertexCount();
	const u32 count = idx.triangleIndices();
	// Each index becomes a vertex of its own, so the index count decides whether a single buffer
	// suffices. Only then does the source's box describe the whole output; split buffers keep
	// their computed boxes.
	const bool single = count <= MaxVerticesPer16BitBuffer;
	CBufferWriter<T> writer(mesh, source->getMaterial());
	u32 t3[3];
	writer.reserve(0);
	writer.current()->Vertices.reallocate(core::min_(count, MaxVerticesPer16BitBuffer));
	writer.current()->Indices.reallocate(core::min_(count, MaxVerticesPer16BitBuffer));
	for (u32 i = 0; i < count; i += 3)
	{
		if (!readTriangle(idx, i, vertexCount, t3))
			continue;
		// The return value is not needed, because nothing is shared between triangles and there is
		// no table to reset.
		writer.reserve(3);
		for (u32 k = 0; k < 3; ++k)
			writer.addIndex(writer.addVertex(v[t3[k]]));
	}
	writer.finish();
	if (single)
		mesh->MeshBuffers.getLast()->setBoundingBox(source->getBoundingBox());
}

//! Welding match: positions and normals (and tangent frames) within the tolerance, texture
//! coordinates within 0.000001, colours equal.
inline bool weldMatch(const video::S3DVertex& a, const video::S3DVertex& b, f32 tolerance)
{
	return a.Pos.equals(b.Pos, tolerance) && a.Normal.equals(b.Normal, tolerance) && a.TCoords == b.TCoords &&
		a.Color == b.Color;
}
inline bool weldMatch(const video::S3DVertex2TCoords& a, const video::S3DVertex2TCoords& b, f32 tolerance)
{
	return weldMatch(static_cast<const video::S3DVertex&>(a), b, tolerance) && a.TCoords2 == b.TCoords2;
}
inline bool weldMatch(const video::S3DVertexTangents& a, const video::S3DVertexTangents& b, f32 tolerance)
{
	return weldMatch(static_cast<const video::S3DVertex&>(a), b, tolerance) && a.Tangent.equals(b.Tangent, tolerance) &&
		a.Binormal.equals(b.Binormal, tolerance);
}

//! Grid cell of a position for the welding search; cells are twice the tolerance wide, so two
//! positions within the tolerance lie in the same or neighbouring cells.
struct SWeldCell
{
	s64 X, Y, Z;
	bool operator==(const SWeldCell& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
	bool operator<(const SWeldCell& o) const
	{
		// Orders by X, then Y, then Z, which gives the map one consistent order for its keys.
		return X != o.X ? X < o.X : (Y != o.Y ? Y < o.Y : Z < o.Z);
	}
};

// floor keeps cells equally wide across zero: with a cell size of 0.2, 0.5 falls in cell 2 and
// -0.1 in cell -1. The limits keep the cast within s64 and leave room for the neighbour offsets of
// 1.
inline s64 weldCellOf(f32 p, f64 cellSize)
{
	const f64 q = std::floor(p / cellSize);
	if (!(q > -4e18)) // also NaN: such positions never match, any cell will do
		return -(s64(1) << 61);
	if (q > 4e18)
		return s64(1) << 61;
	return static_cast<s64>(q);
}

//! For every vertex i the first earlier vertex j it matches (or i itself): the result of comparing
//! each vertex with all earlier ones, found through a grid instead of a quadratic search.
template <class T>
void findFirstMatches(const T* v, u32 vertexCount, f32 tolerance, core::array<u32>& first)
{
	// The lower bound avoids division by zero for a tolerance of 0. A tolerance of 0.01 gives
	// cells 0.02 wide.
	const f64 cellSize = 2.0 * core::max_(f64(std::fabs(tolerance)), 1e-6);
	core::map<SWeldCell, core::array<u32>> grid;
	first.setUsed(vertexCount);
	for (u32 i = 0; i < vertexCount; ++i)
	{
		const SWeldCell home{weldCellOf(v[i].Pos.X, cellSize), weldCellOf(v[i].Pos.Y, cellSize),
			weldCellOf(v[i].Pos.Z, cellSize)};
		first[i] = i;
		for (s64 dx = -1; dx <= 1; ++dx)
			for (s64 dy = -1; dy <= 1; ++dy)
				for (s64 dz = -1; dz <= 1; ++dz)
				{
					// Visits the 27 cells around and including the home cell. Their contents are
					// only candidates; weldMatch() decides.
					typename core::map<SWeldCell, core::array<u32>>::Node* node =
						grid.find(SWeldCell{home.X + dx, home.Y + dy, home.Z + dz});
					if (!node)
						continue;
					// each list is in vertex order: its first match is its earliest
					for (u32 j : node->getValue())
					{
						// Only an earlier match than the best so far is of interest, and as the
						// list ascends, nothing after this point can be one.
						if (j >= first[i])
							break;
						if (weldMatch(v[i], v[j], tolerance))
						{
							first[i] = j;
							break;
						}
					}
				}
		// The vertex enters the grid only after its own search, so every candidate is an earlier
		// vertex.
		typename core::map<SWeldCell, core::array<u32>>::Node* node = grid.find(home);
		if (!node)
		{
			grid.insert(home, core::array<u32>());
			// Looked up again because the list to append to is the one stored in the map.
			node = grid.find(home);
		}
		node->getValue().pushBack(i);
	}
}

template <class T>
void appendWelded(SMesh* mesh, const IMeshBuffer* source, const T* v, f32 tolerance)
{
	const u32 vertexCount = source->getVertexCount();
	core::array<u32> first;
	findFirstMatches(v, vertexCount, tolerance, first);
	core::array<T> kept;
	core::array<u32> redirect;
	redirect.setUsed(vertexCount);
	for (u32 i = 0; i < vertexCount; ++i)
	{
		// A match may itself have been redirected. With positions 0, 0.9 and 1.8 and a tolerance
		// of 1, vertex 2 matches 1 and vertex 1 matches 0, so all three end at kept vertex 0.
		// first[i] is below i, so its redirect is already known.
		if (first[i] == i)
		{
			redirect[i] = kept.size();
			kept.pushBack(v[i]);
		}
		else
			redirect[i] = redirect[first[i]];
	}
	const SIndexView idx(source);
	CBufferWriter<T> writer(mesh, source->getMaterial());
	// The decision rests on the vertices left after welding, so a source with more than 65536 can
	// still fit one buffer.
	if (kept.size() <= MaxVerticesPer16BitBuffer + 1)
	{
		writer.reserve(0);
		CMeshBuffer<T>* buffer = writer.current();
		buffer->Vertices.swap(kept);
		buffer->Indices.reallocate(idx.Count);
		for (u32 i = 0; i < idx.Count; ++i)
		{
			const u32 index = idx[i];
			// The output keeps as many indices as the source; one beyond the source's vertices
			// becomes 0.
			buffer->Indices.pushBack(static_cast<u16>(index < vertexCount ? redirect[index] : 0));
		}
		writer.finish();
		mesh->MeshBuffers.getLast()->setBoundingBox(source->getBoundingBox());
		return;
	}
	// Here a bad index turns into 0xFFFFFFFF, which lies beyond the kept vertices, so
	// appendByIndex() leaves out its whole triangle.
	appendByIndex(writer, kept.pointer(), kept.size(), idx.Count,
		[&](u32 i) { return idx[i] < vertexCount ? redirect[idx[i]] : 0xFFFFFFFF; });
}

// --- vertex-cache optimisation ------------------------------------------------------------------

constexpr u32 ForsythCacheSize = 32;

// A vertex as the words of its fields, floats with -0 made 0, for exact hashing and equality.
template <class T>
struct SVertexKey
{
	static constexpr u32 Words = sizeof(T) / 4;
	explicit SVertexKey(const T& v)
	{
		static_assert(sizeof(T) % 4 == 0, "vertex fields are 32-bit words");
		std::memcpy(W, &v, sizeof(T));
		// Every word but the colour (word 6 of every kind) is a float.
		for (u32 i = 0; i < Words; ++i)
			if (i != 6 && W[i] == 0x80000000u)
				W[i] = 0;
	}
	bool operator==(const SVertexKey& o) const { return std::memcmp(W, o.W, sizeof(W)) == 0; }
	u32 W[Words];
};

struct SVertexKeyHash
{
	template <class K>
	size_t operator()(const K& k) const
	{
		// Float words often end in zero bits: every word is mixed through all bits.
		u64 h = 0;
		for (u32 w : k.W)
		{
			h = (h + w) * 0x9E3779B97F4A7C15ull;
			h ^= h >> 32;
		}
		return (size_t)h;
	}
};

struct SForsythVertex
{
	u32 UseCount;
	u32 FirstUse; // start of the vertex's run in the use list
};

//! A cache entry keeps the vertex's use list at hand; only the corners of the triangle just
//! drawn change their counts, and they are read afresh when they move to the front.
struct SForsythCached
{
	u32 Vertex;
	u32 UseCount;
	u32 FirstUse;
};

//! One entry of a vertex's list of triangles still to draw: the triangle and its corners, so
//! that scoring it touches the vertex scores only.
struct SForsythUse
{
	u32 Triangle;
	u32 Ind[3];
};

// Each triangle's score is the sum of its corners' scores, and a vertex's score changes only in
// a rescoring round that also rescores every undrawn triangle using it. So a stored triangle
// score always equals the sum of its corners' current scores: triangles keep no score of their
// own, it is summed (in corner order, the same float result) where it is compared.
class CForsyth
{
public:
	CForsyth(const SIndexView& idx, u32 vertexCount)
	{
		for (u32 i = 0; i < ForsythCacheSize; ++i)
			CacheTable[i] = cacheScore(static_cast<s32>(i));
		for (u32 i = 1; i < ValenceTableSize; ++i)
			ValenceTable[i] = valenceScore(i);
		const u32 count = idx.triangleIndices();
		Corners.setUsed(count);
		Vertices.setUsed(vertexCount);
		Scores.setUsed(vertexCount);
		for (u32 i = 0; i < vertexCount; ++i)
			Vertices[i] = SForsythVertex{0, 0};
		u32 used = 0;
		for (u32 i = 0; i < count; i += 3)
		{
			u32* c = Corners.pointer() + used;
			if (!readTriangle(idx, i, vertexCount, *reinterpret_cast<u32(*)[3]>(c)))
				continue;
			for (u32 k = 0; k < 3; ++k)
				++Vertices[c[k]].UseCount;
			used += 3;
		}
		Corners.setUsed(used);
		const u32 triangleCount = used / 3;
		Drawn.setUsed(triangleCount);
		for (u32 t = 0; t < triangleCount; ++t)
			Drawn[t] = 0;
		// the use lists of all vertices in one array, each vertex owning a run of UseCount slots
		u32 start = 0;
		for (u32 i = 0; i < vertexCount; ++i)
		{
			Vertices[i].FirstUse = start;
			start += Vertices[i].UseCount;
		}
		Uses.setUsed(start);
		core::array<u32> filled;
		filled.setUsed(vertexCount);
		for (u32 i = 0; i < vertexCount; ++i)
			filled[i] = 0;
		for (u32 t = 0; t < triangleCount; ++t)
		{
			const u32* c = Corners.pointer() + 3 * t;
			const SForsythUse use{t, {c[0], c[1], c[2]}};
			for (u32 k = 0; k < 3; ++k)
				Uses[Vertices[c[k]].FirstUse + filled[c[k]]++] = use;
		}
		for (u32 i = 0; i < vertexCount; ++i)
			Scores[i] = score(Vertices[i].UseCount, -1);
	}

	u32 triangleCount() const { return Drawn.size(); }

	//! Calls emit(corners) with the three vertex indices of every triangle in drawing order.
	template <class Emit>
	void run(Emit&& emit)
	{
		u32 current = 0;
		const u32 triangleCount = Drawn.size();
		if (!triangleCount)
			return;
		const u32* corners = Corners.pointer();
		u32 tri[3] = {corners[0], corners[1], corners[2]};
		bool found = true; // whether current is a triangle still to draw, with its corners in tri
		for (;;)
		{
			if (!found && !Drawn[current])
			{
				tri[0] = corners[3 * current];
				tri[1] = corners[3 * current + 1];
				tri[2] = corners[3 * current + 2];
			}
			else if (!found)
			{
				f32 best = 0.f;
				for (u32 t = 0; t < triangleCount; ++t)
				{
					if (Drawn[t])
						continue;
					const f32 s = triangleScore(corners + 3 * t);
					if (s > best)
					{
						best = s;
						current = t;
						found = true;
					}
				}
				if (!found)
					break;
				tri[0] = corners[3 * current];
				tri[1] = corners[3 * current + 1];
				tri[2] = corners[3 * current + 2];
			}
			emit(tri);
			Drawn[current] = 1;
			for (u32 k = 0; k < 3; ++k)
				removeTriangle(tri[k], current);
			found = addToCache(tri, current);
		}
	}

private:
	static constexpr u32 ValenceTableSize = 64;

	//! Score part of a cache position (-1 = not cached).
	static f32 cacheScore(s32 cachePos)
	{
		if (cachePos < 0)
			return 0.f;
		// The three front places hold the vertices of the triangle just drawn. They share a fixed
		// score below the 1.0 of place 3, so the order of corners within that triangle does not
		// matter.
		if (cachePos < 3)
			return 0.75f;
		const f32 scaler = 1.f / (ForsythCacheSize - 3);
		// Falls from 1 at place 3 to about 0.006 at place 31, the last one.
		return std::pow(1.f - (cachePos - 3) * scaler, 1.5f);
	}

	//! Score part of the number of triangles still to draw.
	static f32 valenceScore(u32 useCount)
	{
		// Favours vertices that are nearly finished: one remaining triangle gives 2, four give 1,
		// sixteen give 0.5.
		return 2.f * std::pow(static_cast<f32>(useCount), -0.5f);
	}

	//! Both parts come from tables filled with the same formulas.
	f32 score(u32 useCount, s32 cachePos) const
	{
		if (!useCount)
			return -1.f;
		const f32 cachePart = cachePos < 0 ? 0.f : CacheTable[cachePos];
		return cachePart + (useCount < ValenceTableSize ? ValenceTable[useCount] : valenceScore(useCount));
	}

	f32 triangleScore(const u32* c) const
	{
		const f32* s = Scores.pointer();
		return s[c[0]] + s[c[1]] + s[c[2]];
	}

	//! Takes triangle t out of the vertex's list, keeping the order of the others.
	void removeTriangle(u32 vi, u32 t)
	{
		SForsythVertex& v = Vertices[vi];
		SForsythUse* list = Uses.pointer() + v.FirstUse;
		for (u32 i = 0; i < v.UseCount; ++i)
		{
			if (list[i].Triangle == t)
			{
				for (u32 j = i + 1; j < v.UseCount; ++j)
					list[j - 1] = list[j];
				--v.UseCount;
				return;
			}
		}
	}

	//! Moves the triangle's corners to the front of the LRU cache, first, second, then third (so
	//! the third ends in front), rescores the cached vertices and makes the best triangle among
	//! those of the cached vertices the current one, its corners in tri. False when there is none:
	//! then the current triangle is 0.
	bool addToCache(u32 (&tri)[3], u32& current)
	{
		// Three moves to the front leave the distinct corners, last moved first, followed by
		// the other entries in their old order; what no longer fits is evicted (its score stays).
		const SForsythCached* old = Cache[Front];
		Front ^= 1;
		SForsythCached* next = Cache[Front];
		const u32 c0 = tri[0], c1 = tri[1], c2 = tri[2];
		u32 n = 0;
		auto toFront = [&](u32 vi) {
			const SForsythVertex& v = Vertices[vi];
			next[n++] = SForsythCached{vi, v.UseCount, v.FirstUse};
		};
		toFront(c2);
		if (c1 != c2)
			toFront(c1);
		if (c0 != c1 && c0 != c2)
			toFront(c0);
		for (u32 i = 0; i < CacheUsed && n < ForsythCacheSize; ++i)
		{
			const u32 vert = old[i].Vertex;
			if (vert != c0 && vert != c1 && vert != c2)
				next[n++] = old[i];
		}
		CacheUsed = n;
		// New scores by cache position; a vertex with no triangles left scores -1 and has nothing
		// to offer, so only the others are searched.
		u32 live[ForsythCacheSize];
		u32 liveCount = 0, candidates = 0;
		for (u32 i = 0; i < n; ++i)
		{
			const u32 use = next[i].UseCount;
			if (!use)
			{
				Scores[next[i].Vertex] = -1.f;
				continue;
			}
			Scores[next[i].Vertex] = CacheTable[i] + (use < ValenceTableSize ? ValenceTable[use] : valenceScore(use));
			live[liveCount++] = i;
			candidates += use;
		}
		// Every triangle of a cached vertex is scored; the first with the highest score above 0,
		// in cache order then list order, wins (a triangle seen again gives the same score).
		if (CandidateScores.size() < candidates + 4)
		{
			CandidateScores.setUsed(candidates + 4);
			CandidateUses.setUsed(candidates + 4);
		}
		f32* score = CandidateScores.pointer();
		const SForsythUse** use = CandidateUses.pointer();
		u32 at = 0;
		for (u32 l = 0; l < liveCount; ++l)
		{
			const SForsythCached& v = next[live[l]];
			const SForsythUse* list = Uses.pointer() + v.FirstUse;
			for (u32 j = 0; j < v.UseCount; ++j, ++at)
			{
				score[at] = triangleScore(list[j].Ind);
				use[at] = list + j;
			}
		}
		// the maximum over four independent lanes (padding scores 0 cannot win)
		for (u32 i = candidates; i < candidates + 4; ++i)
			score[i] = 0.f;
		f32 best[4] = {0.f, 0.f, 0.f, 0.f};
		for (u32 i = 0; i < candidates; i += 4)
			for (u32 k = 0; k < 4; ++k)
				best[k] = score[i + k] > best[k] ? score[i + k] : best[k];
		const f32 top = std::max(std::max(best[0], best[1]), std::max(best[2], best[3]));
		if (top > 0.f)
			for (u32 i = 0; i < candidates; ++i)
				if (score[i] == top)
				{
					current = use[i]->Triangle;
					for (u32 k = 0; k < 3; ++k)
						tri[k] = use[i]->Ind[k];
					return true;
				}
		current = 0;
		return false;
	}

	f32 CacheTable[ForsythCacheSize];
	f32 ValenceTable[ValenceTableSize] = {};
	core::array<SForsythVertex> Vertices;
	core::array<f32> Scores;
	core::array<u32> Corners; // three per triangle
	core::array<u8> Drawn;
	core::array<SForsythUse> Uses;
	core::array<f32> CandidateScores;
	core::array<const SForsythUse*> CandidateUses;
	SForsythCached Cache[2][ForsythCacheSize]; // the current cache is Cache[Front]
	u32 Front = 0;
	u32 CacheUsed = 0;
};

template <class T>
void appendForsyth(SMesh* mesh, const IMeshBuffer* source, const T* v)
{
	const SIndexView idx(source);
	CMeshBuffer<T>* buffer = new CMeshBuffer<T>;
	buffer->Material = source->getMaterial();
	buffer->Vertices.reallocate(source->getVertexCount());
	buffer->Indices.reallocate(idx.triangleIndices());
	// Equal output vertices share one index: equal field by field, exactly (0 and -0 alike).
	// First every source vertex is mapped to the first one equal to it, in one pass through an
	// open-addressing table (each slot keeps its key's hash); then output indices are handed out
	// by first use of those.
	const u32 vertexCount = source->getVertexCount();
	u32 tableSize = 16;
	while (tableSize < 2 * vertexCount)
		tableSize *= 2;
	struct SSlot
	{
		u32 Hash;
		u32 Vertex; // ~0u: empty
	};
	std::vector<SSlot> table(tableSize, SSlot{0, ~0u});
	std::vector<u32> firstEqual(vertexCount);
	for (u32 i = 0; i < vertexCount; ++i)
	{
		const SVertexKey<T> key(v[i]);
		const u32 hash = static_cast<u32>(SVertexKeyHash()(key));
		u32 at = hash & (tableSize - 1);
		while (table[at].Vertex != ~0u && !(table[at].Hash == hash && SVertexKey<T>(v[table[at].Vertex]) == key))
			at = (at + 1) & (tableSize - 1);
		if (table[at].Vertex == ~0u)
			table[at] = SSlot{hash, i};
		firstEqual[i] = table[at].Vertex;
	}
	std::vector<s32> outIndexOf(vertexCount, -1);
	CForsyth forsyth(idx, vertexCount);
	buffer->Indices.setUsed(forsyth.triangleCount() * 3);
	u16* outIndex = buffer->Indices.pointer();
	forsyth.run([&](const u32* tri) {
		for (u32 k = 0; k < 3; ++k)
		{
			const u32 first = firstEqual[tri[k]];
			s32& out = outIndexOf[first];
			if (out < 0)
			{
				out = static_cast<s32>(buffer->Vertices.size());
				buffer->Vertices.pushBack(v[tri[k]]);
			}
			*outIndex++ = static_cast<u16>(out);
		}
	});
	buffer->setBoundingBox(source->getBoundingBox());
	mesh->addMeshBuffer(buffer);
	buffer->drop();
}

template <class Out>
IMesh* createConverted(IMesh* mesh)
{
	if (!mesh)
		return 0;
	SMesh* result = buildFromBuffers(mesh, [](SMesh* r, IMeshBuffer* s, auto* v) { appendConverted<Out>(r, s, v); });
	// Buffer boxes were computed from the triangles actually converted, so the mesh box is rebuilt
	// from them instead of copied from the source.
	result->recalculateBoundingBox();
	return result;
}

} // end anonymous namespace

// --- shared with the geometry creator ------------------------------------------------------------

void recalculateBufferNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted)
{
	if (!buffer)
		return;
	const SIndexView idx(buffer);
	const u32 vertexCount = buffer->getVertexCount();
	withVertices(buffer, [&](auto* v) { recalculateNormalsT(v, vertexCount, idx, smooth, angleWeighted); });
	// Marks the vertices as changed so that a copy held in hardware can be refreshed.
	buffer->setDirty(BufferVertex);
}

IMeshManipulator* createMeshManipulator()
{
	return new CMeshManipulator;
}

// --- in-place tools --------------------------------------------------------------------------------

void CMeshManipulator::flipSurfaces(IMesh* mesh) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		const u32 count = buffer->getIndexCount() - buffer->getIndexCount() % 3;
		if (buffer->getIndexType() == video::IndexType32)
		{
			u32* idx = reinterpret_cast<u32*>(static_cast<void*>(buffer->getIndices()));
			// Swapping two corners reverses the winding: (0, 1, 2) becomes (0, 2, 1). Vertex
			// normals are not touched.
			for (u32 i = 0; i < count; i += 3)
				std::swap(idx[i + 1], idx[i + 2]);
		}
		else
		{
			u16* idx = buffer->getIndices();
			for (u32 i = 0; i < count; i += 3)
				std::swap(idx[i + 1], idx[i + 2]);
		}
		buffer->setDirty(BufferIndex);
	}
}

void CMeshManipulator::recalculateNormals(IMesh* mesh, bool smooth, bool angleWeighted) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		recalculateBufferNormals(mesh->getMeshBuffer(b), smooth, angleWeighted);
}

void CMeshManipulator::recalculateNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted) const
{
	recalculateBufferNormals(buffer, smooth, angleWeighted);
}

void CMeshManipulator::recalculateTangents(IMesh* mesh, bool recalculateNormals, bool smooth, bool angleWeighted) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		recalculateTangents(mesh->getMeshBuffer(b), recalculateNormals, smooth, angleWeighted);
}

bool CMeshManipulator::recalculateTangents(IMeshBuffer* buffer, bool recalculateNormals, bool smooth,
	bool angleWeighted) const
{
	// Only tangent vertices have fields for the result, so other kinds are refused before the cast
	// below.
	if (!buffer || buffer->getVertexType() != video::EVT_TANGENTS)
		return false;
	const SIndexView idx(buffer);
	recalculateTangentsT(static_cast<video::S3DVertexTangents*>(buffer->getVertices()), buffer->getVertexCount(), idx,
		recalculateNormals, smooth, angleWeighted);
	buffer->setDirty(BufferVertex);
	return true;
}

void CMeshManipulator::transform(IMesh* mesh, const core::matrix4& m) const
{
	// Only positions go through the matrix; normals and tangent frames keep their values.
	apply([&m](video::S3DVertex& v) { m.transformVect(v.Pos); }, mesh, true);
}

void CMeshManipulator::makePlanarTextureMapping(IMesh* mesh, f32 resolution) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		makePlanarTextureMapping(mesh->getMeshBuffer(b), resolution);
}

void CMeshManipulator::makePlanarTextureMapping(IMeshBuffer* buffer, f32 resolution) const
{
	if (!buffer)
		return;
	const SIndexView idx(buffer);
	const u32 vertexCount = buffer->getVertexCount();
	const u32 count = idx.triangleIndices();
	u32 t3[3];
	for (u32 i = 0; i < count; i += 3)
	{
		if (!readTriangle(idx, i, vertexCount, t3))
			continue;
		core::vector3df n = faceNormal(buffer->getPosition(t3[0]), buffer->getPosition(t3[1]), buffer->getPosition(t3[2]));
		// Absolute values make opposite faces choose the same projection.
		n.set(std::fabs(n.X), std::fabs(n.Y), std::fabs(n.Z));
		for (u32 k = 0; k < 3; ++k)
		{
			const core::vector3df& p = buffer->getPosition(t3[k]);
			core::vector2df& tc = buffer->getTCoords(t3[k]);
			// The texture is projected along the largest normal component. For a face pointing up,
			// position (2, 0, 3) with resolution 0.5 gives (1, 1.5). Ties fall to the X/Y
			// projection, and a vertex shared by several triangles keeps the mapping of the last
			// one.
			if (n.X > n.Y && n.X > n.Z)
				tc.set(p.Y * resolution, p.Z * resolution);
			else if (n.Y > n.X && n.Y > n.Z)
				tc.set(p.X * resolution, p.Z * resolution);
			else
				tc.set(p.X * resolution, p.Y * resolution);
		}
	}
	buffer->setDirty(BufferVertex);
}

void CMeshManipulator::makePlanarTextureMapping(IMesh* mesh, f32 resolutionS, f32 resolutionT, u8 axis,
	const core::vector3df& offset) const
{
	if (!mesh)
		return;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		makePlanarTextureMapping(mesh->getMeshBuffer(b), resolutionS, resolutionT, axis, offset);
}

void CMeshManipulator::makePlanarTextureMapping(IMeshBuffer* buffer, f32 resolutionS, f32 resolutionT, u8 axis,
	const core::vector3df& offset) const
{
	// Axis is 0 for X, 1 for Y and 2 for Z; other values leave the buffer unchanged.
	if (!buffer || axis > 2)
		return;
	const SIndexView idx(buffer);
	const u32 vertexCount = buffer->getVertexCount();
	const u32 count = idx.triangleIndices();
	u32 t3[3];
	for (u32 i = 0; i < count; i += 3)
	{
		if (!readTriangle(idx, i, vertexCount, t3))
			continue;
		for (u32 k = 0; k < 3; ++k)
		{
			const core::vector3df p = buffer->getPosition(t3[k]) + offset;
			core::vector2df& tc = buffer->getTCoords(t3[k]);
			// The second coordinate decreases as the position grows. With both resolutions 1, axis
			// 2 maps (0.5, 0.25, 0) to (1, 0.25), and axis 1 maps (0.5, 0, 0.25) to (1, 0.75).
			if (axis == 0)
				tc.set(p.Z * resolutionS + 0.5f, 0.5f - p.Y * resolutionT);
			else if (axis == 1)
				tc.set(p.X * resolutionS + 0.5f, 1.f - p.Z * resolutionT);
			else
				tc.set(p.X * resolutionS + 0.5f, 0.5f - p.Y * resolutionT);
		}
	}
	buffer->setDirty(BufferVertex);
}

// --- new meshes ------------------------------------------------------------------------------------

SMesh* CMeshManipulator::createMeshCopy(IMesh* mesh) const
{
	if (!mesh)
		return 0;
	SMesh* result = buildFromBuffers(mesh, [](SMesh* r, IMeshBuffer* s, auto* v) { appendCopy(r, s, v); });
	// Keeps the source's own box, which may have been set by hand, instead of computing a new one.
	result->BoundingBox = mesh->getBoundingBox();
	return result;
}

IMesh* CMeshManipulator::createMeshWithTangents(IMesh* mesh, bool recalculateNormals, bool smooth, bool angleWeighted,
	bool recalculateTangents) const
{
	IMesh* result = createConverted<video::S3DVertexTangents>(mesh);
	// The parameter hides the method of the same name, hence this->. Without this step, vertices
	// converted from other kinds have no computed tangents.
	if (result && recalculateTangents)
		this->recalculateTangents(result, recalculateNormals, smooth, angleWeighted);
	return result;
}

IMesh* CMeshManipulator::createMeshWith2TCoords(IMesh* mesh) const
{
	return createConverted<video::S3DVertex2TCoords>(mesh);
}

IMesh* CMeshManipulator::createMeshWith1TCoords(IMesh* mesh) const
{
	return createConverted<video::S3DVertex>(mesh);
}

IMesh* CMeshManipulator::createMeshUniquePrimitives(IMesh* mesh) const
{
	if (!mesh)
		return 0;
	SMesh* result =
		buildFromBuffers(mesh, [](SMesh* r, IMeshBuffer* s, auto* v) { appendUniquePrimitives(r, s, v); });
	result->BoundingBox = mesh->getBoundingBox();
	return result;
}

IMesh* CMeshManipulator::createMeshWelded(IMesh* mesh, f32 tolerance) const
{
	if (!mesh)
		return 0;
	SMesh* result = buildFromBuffers(
		mesh, [tolerance](SMesh* r, IMeshBuffer* s, auto* v) { appendWelded(r, s, v, tolerance); },
		[](IMeshBuffer*) { os::log("Cannot create welded mesh, vertex type unsupported", LOG_ERROR); });
	result->BoundingBox = mesh->getBoundingBox();
	return result;
}

s32 CMeshManipulator::getPolyCount(IMesh* mesh) const
{
	if (!mesh)
		return 0;
	s32 count = 0;
	// Leftover indices do not count: 7 indices make 2 triangles.
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		count += static_cast<s32>(mesh->getMeshBuffer(b)->getIndexCount() / 3);
	return count;
}

s32 CMeshManipulator::getPolyCount(IAnimatedMesh* mesh) const
{
	if (!mesh || !mesh->getFrameCount())
		return 0;
	// Frame 0 stands for the whole animation.
	return getPolyCount(mesh->getMesh(0));
}

IAnimatedMesh* CMeshManipulator::createAnimatedMesh(IMesh* mesh, AnimatedMeshType type) const
{
	return new SAnimatedMesh(mesh, type);
}

IMesh* CMeshManipulator::createForsythOptimizedMesh(const IMesh* mesh) const
{
	if (!mesh)
		return 0;
	// Checks every buffer before building anything, so a refusal leaves no half-built mesh to
	// release. Callers must be ready for null even when they passed a mesh.
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		if (mesh->getMeshBuffer(b)->getIndexType() != video::IndexType16)
		{
			os::log("Cannot optimize a mesh with 32bit indices", LOG_ERROR);
			return 0;
		}
	}
	SMesh* result = buildFromBuffers(mesh, [](SMesh* r, IMeshBuffer* s, auto* v) { appendForsyth(r, s, v); });
	result->BoundingBox = mesh->getBoundingBox();
	return result;
}

} // end namespace scene
} // end namespace qel
