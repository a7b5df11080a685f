// The mesh families driven through the library's exports: buffers, meshes and animated meshes
// made here, and the cache, manipulator, writers and loaded meshes of a device. Every argument
// differs from its neighbours, so a swapped pair, a wrong overload or a wrong code shows.
#include "nullSceneFixture.h"
#include "qelvanta-c.h"
#include "QelvantaDevice.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "scene/CMeshBuffer.h"
#include "scene/IAnimatedMeshMD2.h"
#include "scene/IDynamicMeshBuffer.h"
#include "scene/IMeshCache.h"
#include "scene/IMeshManipulator.h"
#include "scene/IMeshWriter.h"
#include "scene/ISceneManager.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace qel
{
namespace scene
{
// The library keeps its own copy of this log helper hidden; buffers instantiated here need one.
void logMeshBufferOverflow(u32, u32) {}
} // namespace scene
} // namespace qel

namespace
{

using namespace qel;

// The cast keeps the address as it is. Taking the interface type as parameter matters: a derived
// pointer such as SMeshBuffer* is first converted to its IMeshBuffer base, and that address
// becomes the handle. hm and ha work the same way.
QelMeshBuffer* hb(scene::IMeshBuffer* b)
{
	return reinterpret_cast<QelMeshBuffer*>(b);
}
QelMesh* hm(scene::IMesh* m)
{
	return reinterpret_cast<QelMesh*>(m);
}
QelAnimatedMesh* ha(scene::IAnimatedMesh* m)
{
	return reinterpret_cast<QelAnimatedMesh*>(m);
}

// A null pointer ends this helper alone, because ASSERT_NE returns from the function it stands in;
// the calling test goes on. The text in what is then the hint to which check failed.
void expectVec(const QelVector3df* v, float x, float y, float z, const char* what = "")
{
	ASSERT_NE(v, nullptr) << what;
	EXPECT_FLOAT_EQ(v->X, x) << what;
	EXPECT_FLOAT_EQ(v->Y, y) << what;
	EXPECT_FLOAT_EQ(v->Z, z) << what;
}

// Overload for engine vectors, which come by reference and so need no null check.
void expectVec(const core::vector3df& v, float x, float y, float z, const char* what = "")
{
	EXPECT_FLOAT_EQ(v.X, x) << what;
	EXPECT_FLOAT_EQ(v.Y, y) << what;
	EXPECT_FLOAT_EQ(v.Z, z) << what;
}

//! A standard buffer of three distinct vertices and the triangle 0 2 1.
scene::SMeshBuffer* makeBuffer()
{
	// The caller owns the one reference and has to drop it or hand it on. The vertices go straight
	// into the list, so the bounding box does not cover them until it is recalculated.
	auto* b = new scene::SMeshBuffer();
	b->Vertices.pushBack(video::S3DVertex(1, 2, 3, 0, 0, 1, 0x11223344, 0.25f, 0.75f));
	b->Vertices.pushBack(video::S3DVertex(4, 5, 6, 0, 1, 0, 0x55667788, 0.5f, 0.125f));
	// Z is 10 and not 9, since (7, 8, 9) would lie on one line with the other two points and the
	// triangle would have no area.
	b->Vertices.pushBack(video::S3DVertex(7, 8, 10, 1, 0, 0, 0x99AABBCC, 0.375f, 0.625f));
	for (u16 i : {0, 2, 1})
		b->Indices.pushBack(i);
	return b;
}

//! The same three vertices as a native mesh file: its buffer is a dynamic mesh buffer.
const char* const NativeMesh = R"(<?xml version="1.0"?>
<mesh xmlns="urn:qelvanta:mesh" version="1.0">
	<buffer>
		<material><float name="Shininess" value="5.5" /></material>
		<vertices type="standard" vertexCount="3">
			1 2 3 0 0 1 11223344 0.25 0.75
			4 5 6 0 1 0 55667788 0.5 0.125
			7 8 10 1 0 0 99aabbcc 0.375 0.625
		</vertices>
		<indices indexCount="3">0 2 1</indices>
	</buffer>
</mesh>
)";

//! A headless device with the null driver, made through the exports.
class CapiMeshFamilies : public ::testing::Test
{
protected:
	// Google Test builds a new fixture for each test, so no test sees meshes cached by another.
	// Handle carries the reference; Device is the same object seen as the engine class, and Smgr
	// and Fs are borrowed from it.
	CapiMeshFamilies()
	{
		Handle = headlessNullDevice(QEL_LOG_ERROR);
		Device = reinterpret_cast<QelvantaDevice*>(Handle);
		Smgr = Device->getSceneManager();
		Fs = Device->getFileSystem();
	}
	// Runs even when an ASSERT ended the test early. Meshes from the cache and parts of the device
	// must not be used after it.
	~CapiMeshFamilies() override { DeviceDrop(&Handle); }

	//! A mesh read from text in memory under a name of its own (owned by the mesh cache).
	scene::IAnimatedMesh* loadText(const std::string& text, const char* name)
	{
		// The file reads from the caller's text, which has to stay alive until the mesh is loaded;
		// the file is dropped again before this returns.
		io::IReadFile* file = Fs->openMemoryReadFile(text.data(), static_cast<long>(text.size()), name);
		scene::IAnimatedMesh* mesh = Smgr->getMesh(file);
		// This gives back the reference from opening the file. The mesh gets no such drop here or
		// in the tests, as it belongs to the cache.
		file->drop();
		return mesh;
	}

	scene::IDynamicMeshBuffer* loadDynamicBuffer(const char* name)
	{
		// Meshes are cached by name, so a test that needs two separate buffers passes two
		// different names.
		scene::IAnimatedMesh* mesh = loadText(NativeMesh, name);
		// EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
		// returns a value. The callers assert the result themselves.
		EXPECT_NE(mesh, nullptr);
		// Null when the load failed or when the loader made a buffer of another kind, which the
		// dynamic_cast finds out.
		return mesh ? dynamic_cast<scene::IDynamicMeshBuffer*>(mesh->getMeshBuffer(0)) : nullptr;
	}

	// The one owned pointer of the four; the others are views into the device it stands for.
	QelDevice* Handle = nullptr;
	QelvantaDevice* Device = nullptr;
	scene::ISceneManager* Smgr = nullptr;
	io::IFileSystem* Fs = nullptr;
};

// The buffer exports of the two buffer families, so one check serves both.
#define QEL_BUFFER_EXPORTS(Family)                                            \
	struct Family##Exports                                                    \
	{                                                                         \
		using Handle = Qel##Family;                                           \
		static constexpr auto getMaterial = Family##GetMaterial;              \
		static constexpr auto getMaterialConst = Family##GetMaterialConst;    \
		static constexpr auto getVertexType = Family##GetVertexType;          \
		static constexpr auto getVerticesConst = Family##GetVerticesConst;    \
		static constexpr auto getVertices = Family##GetVertices;              \
		static constexpr auto getVertexCount = Family##GetVertexCount;        \
		static constexpr auto getIndexType = Family##GetIndexType;            \
		static constexpr auto getIndicesConst = Family##GetIndicesConst;      \
		static constexpr auto getIndices = Family##GetIndices;                \
		static constexpr auto getIndexCount = Family##GetIndexCount;          \
		static constexpr auto getBoundingBox = Family##GetBoundingBox;        \
		static constexpr auto setBoundingBox = Family##SetBoundingBox;        \
		static constexpr auto recalculate = Family##RecalculateBoundingBox;   \
		static constexpr auto getPositionConst = Family##GetPositionConst;    \
		static constexpr auto getPosition = Family##GetPosition;              \
		static constexpr auto getNormalConst = Family##GetNormalConst;        \
		static constexpr auto getNormal = Family##GetNormal;                  \
		static constexpr auto getTCoordsConst = Family##GetTCoordsConst;      \
		static constexpr auto getTCoords = Family##GetTCoords;                \
		static constexpr auto hintVertex = Family##GetHardwareMappingHint_Vertex; \
		static constexpr auto hintIndex = Family##GetHardwareMappingHint_Index; \
		static constexpr auto setHint = Family##SetHardwareMappingHint;       \
		static constexpr auto setDirty = Family##SetDirty;                    \
		static constexpr auto changedVertex = Family##GetChangedID_Vertex;    \
		static constexpr auto changedIndex = Family##GetChangedID_Index;      \
	};
// Makes MeshBufferExports, whose Handle is QelMeshBuffer and whose getNormal is
// MeshBufferGetNormal. The second line does the same for DynamicMeshBuffer, so the template below
// can take either family as its X, and an export missing from one family fails to compile.
QEL_BUFFER_EXPORTS(MeshBuffer)
QEL_BUFFER_EXPORTS(DynamicMeshBuffer)
#undef QEL_BUFFER_EXPORTS

//! The shared buffer exports on a buffer holding the three vertices of makeBuffer.
template <class X>
void checkBufferExports(typename X::Handle* h, scene::IMeshBuffer* engine)
{
	// Addresses are compared, so a material copied on the way out would fail. The checks below
	// write positions, box, hints and change IDs, so the function needs a fresh buffer: mapping
	// hints at MappingNever and both change IDs at 1.
	EXPECT_EQ(X::getMaterial(h), reinterpret_cast<QelMaterial*>(&engine->getMaterial()));
	EXPECT_EQ(X::getMaterialConst(h), reinterpret_cast<const QelMaterial*>(&engine->getMaterial()));
	EXPECT_EQ(X::getVertexType(h), 0);
	EXPECT_EQ(X::getVertexCount(h), 3u);
	EXPECT_EQ(static_cast<int>(X::getIndexType(h)), static_cast<int>(engine->getIndexType()));
	EXPECT_EQ(X::getIndexCount(h), 3u);
	EXPECT_EQ(X::getVertices(h), engine->getVertices());
	EXPECT_EQ(X::getVerticesConst(h), engine->getVertices());
	EXPECT_EQ(X::getIndices(h), engine->getIndices());
	EXPECT_EQ(X::getIndicesConst(h), engine->getIndices());
	// The C vertex struct is laid over the engine's memory, so this also checks that the layouts
	// agree: a wrong size or field order would make vertices 1 and 2 read wrong values.
	const QelVertex* vertices = static_cast<const QelVertex*>(X::getVerticesConst(h));
	EXPECT_EQ(vertices[1].Color, 0x55667788u);
	EXPECT_FLOAT_EQ(vertices[2].TCoords.Y, 0.625f);

	// Element accessors: their own vertex, the read-only and the writable form alike.
	expectVec(X::getPositionConst(h, 1), 4, 5, 6, "position 1");
	expectVec(X::getNormalConst(h, 2), 1, 0, 0, "normal 2");
	EXPECT_FLOAT_EQ(X::getTCoordsConst(h, 1)->X, 0.5f);
	EXPECT_FLOAT_EQ(X::getTCoordsConst(h, 1)->Y, 0.125f);
	// Writes go through the C pointers and are read back through the engine, which shows that the
	// writable forms point into the buffer. Vertex 2 is (7, -8, 10) from here on, and the
	// recalculated box below relies on it.
	X::getPosition(h, 2)->Y = -8;
	X::getNormal(h, 0)->X = 0.5f;
	X::getTCoords(h, 2)->X = 0.875f;
	expectVec(engine->getPosition(2), 7, -8, 10, "written position");
	expectVec(engine->getNormal(0), 0.5f, 0, 1, "written normal");
	EXPECT_FLOAT_EQ(engine->getTCoords(2).X, 0.875f);

	// Not the true bounds of the vertices, so the recalculation further down has something to
	// change.
	const QelAabbox3df box = {{-1, -2, -3}, {4, 5, 6}};
	X::setBoundingBox(h, &box);
	expectVec(engine->getBoundingBox().MinEdge, -1, -2, -3, "box min");
	expectVec(engine->getBoundingBox().MaxEdge, 4, 5, 6, "box max");
	// The two pointers have different types, so both are turned into plain addresses for the
	// comparison.
	EXPECT_EQ(static_cast<const void*>(X::getBoundingBox(h)), static_cast<const void*>(&engine->getBoundingBox()));
	X::recalculate(h);
	// From (1, 2, 3), (4, 5, 6) and (7, -8, 10): the smallest values are 1, -8, 3 and the largest
	// 7, 5, 10. Without the write to vertex 2 the largest Y would be 8.
	expectVec(&X::getBoundingBox(h)->MinEdge, 1, -8, 3, "recalculated min");
	expectVec(&X::getBoundingBox(h)->MaxEdge, 7, 5, 10, "recalculated max");

	// Hint and selector codes differ, so a swap sets the other part or another hint.
	X::setHint(h, QelHardwareMapping(3), QelBufferSelector(2));
	// Selector 2 means the index part and hint 3 is MappingStream; the vertex part has to keep its
	// starting hint.
	EXPECT_EQ(engine->getHardwareMappingHint_Index(), scene::MappingStream);
	EXPECT_EQ(engine->getHardwareMappingHint_Vertex(), scene::MappingNever);
	// Now the vertex part gets hint 2, and the index part must still hold the 3 from the call
	// before.
	X::setHint(h, QelHardwareMapping(2), QelBufferSelector(1));
	EXPECT_EQ(X::hintVertex(h), 2);
	EXPECT_EQ(X::hintIndex(h), 3);
	// Two marks for the indices and one for the vertices, so the counters that both start at 1 end
	// apart, at 3 and 2.
	X::setDirty(h, QelBufferSelector(2));
	X::setDirty(h, QelBufferSelector(2));
	X::setDirty(h, QelBufferSelector(1));
	EXPECT_EQ(X::changedVertex(h), 2u);
	EXPECT_EQ(X::changedIndex(h), 3u);
}

// One template runs over both families, each on a new buffer because the checks alter what they
// are given.
TEST_F(CapiMeshFamilies, BothBufferFamiliesReachTheirOwnOverloads)
{
	{
		SCOPED_TRACE("MeshBuffer");
		scene::SMeshBuffer* b = makeBuffer();
		checkBufferExports<MeshBufferExports>(hb(b), b);
		// Dropping takes the address of the handle and clears it, so it needs a variable of its
		// own. The result is true because this was the last reference.
		QelMeshBuffer* h = hb(b);
		EXPECT_TRUE(MeshBufferDrop(&h));
		EXPECT_EQ(h, nullptr);
	}
	{
		SCOPED_TRACE("DynamicMeshBuffer");
		// Borrowed from the mesh cache, so this block has no drop.
		scene::IDynamicMeshBuffer* b = loadDynamicBuffer("first.qelmesh");
		ASSERT_NE(b, nullptr);
		checkBufferExports<DynamicMeshBufferExports>(reinterpret_cast<QelDynamicMeshBuffer*>(b), b);
	}
}

TEST_F(CapiMeshFamilies, AppendCountsVerticesAndIndicesApart)
{
	scene::SMeshBuffer* b = makeBuffer();
	const video::S3DVertex more[2] = {video::S3DVertex(0, 0, 20, 0, 0, 1, 0xFF000000, 0, 0),
		video::S3DVertex(0, -4, 0, 0, 0, 1, 0xFF000000, 0, 0)};
	const u16 indices[3] = {1, 0, 1};
	// Two vertices and three indices: with equal counts a swap of the two arguments would go
	// unnoticed.
	MeshBufferAppend(hb(b), more, 2, indices, 3);
	ASSERT_EQ(b->getVertexCount(), 5u);
	ASSERT_EQ(b->getIndexCount(), 6u);
	// Appended indices are moved up by the number of vertices already there, which is 3: {1, 0, 1}
	// becomes {4, 3, 4}.
	EXPECT_EQ(b->Indices[3], 4);
	EXPECT_EQ(b->Indices[4], 3);
	// The new vertex at Z 20 lies outside the old vertices, so the box has to grow with the
	// append.
	EXPECT_FLOAT_EQ(b->BoundingBox.MaxEdge.Z, 20.f);
	// Appending another buffer is accepted and ignored, through either family.
	scene::SMeshBuffer* other = makeBuffer();
	// The other buffer holds three vertices, so a real append would raise the count to 8.
	MeshBufferAppendBuffer(hb(b), hb(other));
	EXPECT_EQ(b->getVertexCount(), 5u);
	scene::IDynamicMeshBuffer* d = loadDynamicBuffer("append.qelmesh");
	ASSERT_NE(d, nullptr);
	DynamicMeshBufferAppendMeshBuffer(reinterpret_cast<QelDynamicMeshBuffer*>(d), hb(other));
	EXPECT_EQ(d->getVertexCount(), 3u);
	other->drop();
	b->drop();
}

TEST_F(CapiMeshFamilies, VertexAndIndexBuffersOfADynamicBuffer)
{
	// The steps build on each other. The vertex count goes 3, 4, 6, 2 and the index count 3, 4, 6,
	// 4, 9, so a step added or moved changes the numbers expected after it.
	scene::IDynamicMeshBuffer* d = loadDynamicBuffer("parts.qelmesh");
	ASSERT_NE(d, nullptr);
	auto* dh = reinterpret_cast<QelDynamicMeshBuffer*>(d);
	QelVertexBuffer* vb = DynamicMeshBufferGetVertexBuffer(dh);
	QelIndexBuffer* ib = DynamicMeshBufferGetIndexBuffer(dh);
	// The handles are the addresses of the parts inside the dynamic buffer; they carry no
	// reference and are not dropped.
	ASSERT_EQ(vb, reinterpret_cast<QelVertexBuffer*>(&d->getVertexBuffer()));
	ASSERT_EQ(ib, reinterpret_cast<QelIndexBuffer*>(&d->getIndexBuffer()));

	EXPECT_EQ(VertexBufferGetType(vb), 0);
	// Position 12, normal 12, colour 4 and texture coordinates 8 bytes.
	EXPECT_EQ(VertexBufferStride(vb), 36u);
	EXPECT_EQ(VertexBufferSize(vb), 3u);
	const QelVertex v = {{-1, -2, -3}, {0, 1, 0}, 0xFEDCBA98, {0.5f, 0.25f}};
	VertexBufferPush_back(vb, &v);
	EXPECT_EQ(d->getVertexCount(), 4u);
	EXPECT_EQ(VertexBufferGetLast(vb)->Color, 0xFEDCBA98u);
	expectVec(&VertexBufferGetLast(vb)->Pos, -1, -2, -3, "last");
	// One export returns a typed pointer and the other an untyped one, to the same storage. The
	// typed form steps by 36 bytes, which fits as long as the vertices are standard ones.
	EXPECT_EQ(static_cast<void*>(VertexBufferPointer(vb)), VertexBufferGetData(vb));
	EXPECT_FLOAT_EQ(VertexBufferPointer(vb)[1].Pos.Y, 5.f);
	// Changing the type converts the stored vertices. Tangent and binormal add 24 bytes, so the
	// stride goes from 36 to 60 and the data must be read as QelVertexTangents from now on.
	VertexBufferSetType(vb, QelVertexType(2));
	EXPECT_EQ(d->getVertexType(), video::EVT_TANGENTS);
	EXPECT_EQ(VertexBufferStride(vb), 60u);
	const auto* tangents = static_cast<const QelVertexTangents*>(VertexBufferGetData(vb));
	// Vertex 3 is the one pushed above; its coordinate has come through the conversion.
	EXPECT_FLOAT_EQ(tangents[3].TCoords.Y, 0.25f);
	VertexBufferSet_used(vb, 6); // grows the count, where reallocating would not
	EXPECT_EQ(VertexBufferSize(vb), 6u);
	// Capacity and count are separate: room for 17 vertices, still 6 in use.
	VertexBufferReallocate(vb, 17);
	EXPECT_EQ(VertexBufferAllocated_size(vb), 17u);
	EXPECT_EQ(VertexBufferSize(vb), 6u);
	VertexBufferSet_used(vb, 2);
	EXPECT_EQ(VertexBufferSize(vb), 2u);
	// Set through the part and read through the whole buffer, which shows they share the state;
	// the index hint stays as it was.
	VertexBufferSetHardwareMappingHint(vb, QelHardwareMapping(3));
	EXPECT_EQ(d->getHardwareMappingHint_Vertex(), scene::MappingStream);
	EXPECT_EQ(VertexBufferGetHardwareMappingHint(vb), 3);
	EXPECT_EQ(d->getHardwareMappingHint_Index(), scene::MappingNever);
	VertexBufferSetDirty(vb);
	// The ID has moved from 1 to 2 by the one call above, so the pushes, the type change and the
	// resizing before it did not count as changes.
	EXPECT_EQ(VertexBufferGetChangedID(vb), 2u);
	EXPECT_EQ(d->getChangedID_Index(), 1u);

	EXPECT_EQ(IndexBufferGetType(ib), 0);
	EXPECT_EQ(IndexBufferStride(ib), 2u);
	IndexBufferPush_back(ib, 70000); // a 16-bit list keeps the low 16 bits
	// 70000 - 65536 = 4464.
	EXPECT_EQ(IndexBufferGetLast(ib), 70000u & 0xFFFF);
	// From here values above 65535 fit. The 4464 stored earlier stays 4464, as the bits cut off
	// before are gone.
	IndexBufferSetType(ib, QelIndexType(1));
	EXPECT_EQ(d->getIndexType(), video::IndexType32);
	EXPECT_EQ(IndexBufferStride(ib), 4u);
	IndexBufferPush_back(ib, 70001);
	IndexBufferPush_back(ib, 6);
	// The list is now 0, 2, 1, 4464, 70001, 6.
	EXPECT_EQ(IndexBufferSize(ib), 6u);
	IndexBufferSetValue(ib, 1, 5); // position 1 gets 5; a swap would write position 5
	EXPECT_EQ(d->getIndexBuffer().at(1), 5u);
	// Position 5 still has its 6; swapped arguments would have put 1 there.
	EXPECT_EQ(d->getIndexBuffer().at(5), 6u);
	EXPECT_EQ(static_cast<const u32*>(IndexBufferPointer(ib))[4], 70001u);
	EXPECT_EQ(IndexBufferGetData(ib), IndexBufferPointer(ib));
	// Cuts off 70001 and 6, which makes the 4464 at position 3 the last value.
	IndexBufferSet_used(ib, 4);
	EXPECT_EQ(IndexBufferGetLast(ib), 70000u & 0xFFFF);
	IndexBufferReallocate(ib, 33);
	// The count stays 4 here and grows to 9 with the next call, which sets the number in use and
	// not the capacity.
	EXPECT_EQ(IndexBufferAllocated_size(ib), 33u);
	EXPECT_EQ(IndexBufferSize(ib), 4u);
	IndexBufferSet_used(ib, 9);
	EXPECT_EQ(IndexBufferSize(ib), 9u);
	IndexBufferSetHardwareMappingHint(ib, QelHardwareMapping(1));
	EXPECT_EQ(d->getHardwareMappingHint_Index(), scene::MappingStatic);
	EXPECT_EQ(IndexBufferGetHardwareMappingHint(ib), 1);
	IndexBufferSetDirty(ib);
	IndexBufferSetDirty(ib);
	// Two marks on a counter that started at 1.
	EXPECT_EQ(IndexBufferGetChangedID(ib), 3u);

	// Replacing the parts: the dynamic buffer holds the other buffer's vertex and index lists.
	scene::IDynamicMeshBuffer* other = loadDynamicBuffer("other.qelmesh");
	ASSERT_NE(other, nullptr);
	auto* ovb = DynamicMeshBufferGetVertexBuffer(reinterpret_cast<QelDynamicMeshBuffer*>(other));
	auto* oib = DynamicMeshBufferGetIndexBuffer(reinterpret_cast<QelDynamicMeshBuffer*>(other));
	// After the two replacements vb and ib must not be used any more: the reference given up by
	// the dynamic buffer may have been their last.
	DynamicMeshBufferSetVertexBuffer(dh, ovb);
	DynamicMeshBufferSetIndexBuffer(dh, oib);
	EXPECT_EQ(DynamicMeshBufferGetVertexBuffer(dh), ovb);
	EXPECT_EQ(DynamicMeshBufferGetIndexBuffer(dh), oib);
	// The old lists had 2 vertices and 9 indices of 32 bits, so 3 vertices and a 16-bit type can
	// only come from the other buffer.
	EXPECT_EQ(d->getVertexCount(), 3u);
	EXPECT_EQ(d->getIndexType(), video::IndexType16);
	// The part is shared and not copied: one reference is held by the other buffer and one by this
	// one.
	EXPECT_EQ(d->getVertexBuffer().getReferenceCount(), 2);
	DynamicMeshBufferSetVertexBuffer(dh, nullptr);
	// A null part is ignored and the current one stays, so the dynamic buffer is not left without
	// vertices.
	EXPECT_EQ(DynamicMeshBufferGetVertexBuffer(dh), ovb);
}

TEST_F(CapiMeshFamilies, MeshExportsActOnEveryBuffer)
{
	auto* mesh = new scene::SMesh();
	scene::SMeshBuffer* a = makeBuffer();
	scene::SMeshBuffer* b = makeBuffer();
	// Different values make the two materials unequal, which the lookup by material needs to tell
	// the buffers apart.
	a->Material.Shininess = 5;
	b->Material.Shininess = 7;
	mesh->addMeshBuffer(a);
	mesh->addMeshBuffer(b);
	// The mesh took its own references when the buffers were added, so a and b stay usable until
	// the mesh is dropped at the end.
	a->drop();
	b->drop();
	QelMesh* h = hm(mesh);

	EXPECT_EQ(MeshGetMeshBufferCount(h), 2u);
	EXPECT_EQ(MeshGetMeshBufferByIndex(h, 1), hb(b));
	// An index equal to the count is out of range and gives null.
	EXPECT_EQ(MeshGetMeshBufferByIndex(h, 2), nullptr);
	EXPECT_EQ(MeshGetMeshBufferByMaterial(h, reinterpret_cast<const QelMaterial*>(&a->Material)), hb(a));
	video::SMaterial none;
	// A shininess between the two matches neither buffer, so the lookup has to come back empty.
	none.Shininess = 6;
	EXPECT_EQ(MeshGetMeshBufferByMaterial(h, reinterpret_cast<const QelMaterial*>(&none)), nullptr);

	const QelAabbox3df box = {{-3, -4, -5}, {6, 7, 8}};
	MeshSetBoundingBox(h, &box);
	expectVec(mesh->BoundingBox.MinEdge, -3, -4, -5, "min");
	expectVec(mesh->BoundingBox.MaxEdge, 6, 7, 8, "max");
	EXPECT_EQ(static_cast<const void*>(MeshGetBoundingBox(h)), static_cast<const void*>(&mesh->BoundingBox));

	// Flag codes are not 0 or 1, so a flag/value swap sets nothing or another flag.
	MeshSetMaterialFlag(h, QEL_MATERIAL_FLAG_LIGHTING, false);
	MeshSetMaterialFlag(h, QEL_MATERIAL_FLAG_WIREFRAME, true);
	// Both buffers are checked, since a call that reached the first alone would pass otherwise.
	// ZWriteEnable is named by neither call and has to keep its default of true.
	for (scene::SMeshBuffer* buffer : {a, b})
	{
		EXPECT_FALSE(buffer->Material.Lighting);
		EXPECT_TRUE(buffer->Material.Wireframe);
		EXPECT_TRUE(buffer->Material.ZWriteEnable);
	}
	// The hint goes to the index part and the dirty mark below to the vertex part, so each part
	// shows one change and one untouched value.
	MeshSetHardwareMappingHint(h, QelHardwareMapping(3), QelBufferSelector(2));
	MeshSetDirty(h, QelBufferSelector(1));
	for (scene::SMeshBuffer* buffer : {a, b})
	{
		EXPECT_EQ(buffer->MappingHint_Index, scene::MappingStream);
		EXPECT_EQ(buffer->MappingHint_Vertex, scene::MappingNever);
		EXPECT_EQ(buffer->ChangedID_Vertex, 2u);
		EXPECT_EQ(buffer->ChangedID_Index, 1u);
	}

	int marker = 0;
	// What counts is the address: it is set through the C interface and read back through both
	// sides.
	MeshSetUserData(h, &marker);
	EXPECT_EQ(MeshGetUserData(h), &marker);
	EXPECT_EQ(mesh->getUserData(), &marker);
	// True means the last reference went; the two buffers go with the mesh, so a and b are
	// dangling afterwards.
	EXPECT_TRUE(MeshDrop(&h));
}

//! An animated mesh that records what it was asked.
class RecordingAnimatedMesh : public scene::IAnimatedMesh
{
public:
	// The fixed answers differ, 3 buffers and 7 frames, so an export that asks for the wrong count
	// is seen.
	u32 getMeshBufferCount() const override { return 3; }
	// Null although the count is 3: this mesh is meant for counting and for argument checks, not
	// for walking over its buffers.
	scene::IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
	scene::IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
	void setMaterialFlag(video::MaterialFlag, bool) override {}
	void setHardwareMappingHint(scene::HardwareMapping, scene::BufferSelector) override {}
	void setDirty(scene::BufferSelector) override {}

	u32 getFrameCount() const override { return 7; }
	f32 getAnimationSpeed() const override { return Speed; }
	void setAnimationSpeed(f32 fps) override { Speed = fps; }
	scene::IMesh* getMesh(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) override
	{
		// Kept in parameter order, so the test can compare the list with the arguments as passed.
		Asked = {frame, detailLevel, startFrameLoop, endFrameLoop};
		return &Frame;
	}
	scene::AnimatedMeshType getMeshType() const override { return scene::AnimatedMeshSkinned; }

	core::aabbox3df Box;
	f32 Speed = 25;
	std::vector<s32> Asked;
	// Part of this object and not a mesh of its own on the heap, so it must not be dropped. The
	// test uses its address to recognise the returned frame.
	scene::SMesh Frame;
};

TEST(CapiAnimatedMesh, ExportsPassTheirArgumentsInOrder)
{
	// Made with new because the drop at the end deletes it.
	auto* mesh = new RecordingAnimatedMesh();
	QelAnimatedMesh* h = ha(mesh);
	EXPECT_EQ(AnimatedMeshGetMesh(h, 11, 22, 33, 44), hm(&mesh->Frame));
	EXPECT_EQ(mesh->Asked, (std::vector<s32>{11, 22, 33, 44}));
	EXPECT_EQ(AnimatedMeshGetFrameCount(h), 7u);
	AnimatedMeshSetAnimationSpeed(h, 12.5f);
	EXPECT_FLOAT_EQ(mesh->Speed, 12.5f);
	EXPECT_FLOAT_EQ(AnimatedMeshGetAnimationSpeed(h), 12.5f);
	// 11 is the code the C interface gives AnimatedMeshSkinned, which the recorder returns.
	EXPECT_EQ(AnimatedMeshGetMeshType(h), 11);
	// The same handle serves the Mesh family.
	EXPECT_EQ(MeshGetMeshBufferCount(qelAnimatedMeshAsMesh(h)), 3u);
	const QelAabbox3df box = {{-1, -2, -3}, {1, 2, 3}};
	MeshSetBoundingBox(qelAnimatedMeshAsMesh(h), &box);
	// The box set through the converted handle arrives in the same object, so the conversion leads
	// to the right base.
	expectVec(mesh->Box.MaxEdge, 1, 2, 3, "box through the Mesh family");
	EXPECT_TRUE(AnimatedMeshDrop(&h));
}

TEST_F(CapiMeshFamilies, AnimationsOfALoadedMeshThroughAllThreeFamilies)
{
	scene::IAnimatedMesh* mesh = Smgr->getMesh(QEL_TEST_DATA "/md2/walker.md2");
	ASSERT_NE(mesh, nullptr);
	QelAnimatedMesh* animated = ha(mesh);
	ASSERT_EQ(AnimatedMeshGetMeshType(animated), 1);
	// A host reuses the handle of an animated mesh whose type says MD2.
	auto* md2 = reinterpret_cast<QelAnimatedMeshMD2*>(animated);
	// Host code has no dynamic_cast and keeps the handle it has. That works only while the MD2
	// interface lies at the same address as the animated mesh, which this line checks.
	EXPECT_EQ(md2, reinterpret_cast<QelAnimatedMeshMD2*>(dynamic_cast<scene::IAnimatedMeshMD2*>(mesh)));

	ASSERT_EQ(AnimatedMeshMD2GetAnimationCount(md2), 2);
	EXPECT_STREQ(AnimatedMeshMD2GetAnimationName(md2, 0), "run");
	EXPECT_STREQ(AnimatedMeshMD2GetAnimationName(md2, 1), "attack");
	// Valid indices are 0 and 1; the count itself is already out of range.
	EXPECT_EQ(AnimatedMeshMD2GetAnimationName(md2, 2), nullptr);

	const struct
	{
		const char* name;
		bool found;
		// The names are case sensitive, so "Run" is not found, and its row lists the values the
		// outputs were preset with.
		int32_t begin, end, fps;
	} byName[] = {{"attack", true, 24, 35, 28}, {"run", true, 0, 23, 28}, {"Run", false, -7, -8, -9}};
	for (const auto& c : byName)
	{
		SCOPED_TRACE(c.name);
		// Preset again for each name, so that outputs left alone by a failed lookup can be told
		// from results, and values of the previous name cannot pass for new ones.
		int32_t begin = -7, end = -8, fps = -9;
		EXPECT_EQ(AnimatedMeshMD2GetFrameLoopByName(md2, c.name, &begin, &end, &fps), c.found);
		EXPECT_EQ((std::vector<int32_t>{begin, end, fps}), (std::vector<int32_t>{c.begin, c.end, c.fps}));
	}
	const struct
	{
		int32_t type;
		// These ranges do not come from the loaded file: its own "run" is 0 to 23, while the type
		// QEL_MD2_RUN gives 160 to 183.
		int32_t begin, end, fps;
	} byType[] = {{QEL_MD2_RUN, 160, 183, 40}, {QEL_MD2_BOOM, 792, 795, 20}, {QEL_MD2_STAND, 0, 159, 36},
		{QEL_MD2_ANIMATION_COUNT, -7, -8, -9}};
	for (const auto& c : byType)
	{
		SCOPED_TRACE(c.type);
		int32_t begin = -7, end = -8, fps = -9;
		// Nothing is returned here, so for the code past the last type the untouched presets are
		// the one sign that it was refused.
		AnimatedMeshMD2GetFrameLoopByType(md2, QelMD2AnimationType(c.type), &begin, &end, &fps);
		EXPECT_EQ((std::vector<int32_t>{begin, end, fps}), (std::vector<int32_t>{c.begin, c.end, c.fps}));
	}

	// The same handle through its base families.
	EXPECT_EQ(AnimatedMeshGetFrameCount(qelAnimatedMeshMD2AsAnimatedMesh(md2)), mesh->getFrameCount());
	EXPECT_EQ(MeshGetMeshBufferCount(qelAnimatedMeshMD2AsMesh(md2)), mesh->getMeshBufferCount());
	// The frame belongs to the animated mesh and is not dropped. Its 6 vertices are the corners of
	// two triangles, stored without sharing.
	QelMesh* frame = AnimatedMeshGetMesh(animated, 5, 255, 0, 9);
	ASSERT_NE(frame, nullptr);
	ASSERT_EQ(MeshGetMeshBufferCount(frame), 1u);
	EXPECT_EQ(MeshBufferGetVertexCount(MeshGetMeshBufferByIndex(frame, 0)), 6u); // one vertex per triangle corner
}

TEST_F(CapiMeshFamilies, MeshCacheFindsEntriesByIndexByNameAndByMesh)
{
	QelMeshCache* cache = reinterpret_cast<QelMeshCache*>(Smgr->getMeshCache());
	// The index checks below count from an empty cache.
	MeshCacheClear(cache);
	static union
	{
		// Gives the 64-byte blocks the alignment of a pointer; getpath is handed one block for
		// each path. Being static, they start zeroed and outlive the test body.
		void* align;
		unsigned char bytes[64];
	} names[6];
	// This path and the next are two spellings of one entry. They differ in case and slashes, and
	// the cache has to treat them as the same name.
	const QelPath* walker = getpath(&names[0], "Models\\Walker.MD2");
	const QelPath* walkerLookup = getpath(&names[1], "models/walker.md2");
	const QelPath* bObj = getpath(&names[2], "b.obj");
	const QelPath* zObj = getpath(&names[3], "z.obj");
	const QelPath* yObj = getpath(&names[4], "y.obj");

	auto* first = new scene::SMesh();
	auto* second = new scene::SMesh();
	auto* m1 = new scene::SAnimatedMesh(first);
	auto* m2 = new scene::SAnimatedMesh(second);
	// The animated meshes hold their frames, so the test can give up its own references and still
	// use the pointers while those meshes live.
	first->drop();
	second->drop();
	MeshCacheAddMesh(cache, walker, ha(m1));
	MeshCacheAddMesh(cache, bObj, ha(m2));
	m2->drop(); // the cache holds the only reference
	// One reference for the test and one for the cache. The difference from m2 matters when unused
	// meshes are cleared at the end.
	EXPECT_EQ(m1->getReferenceCount(), 2);
	EXPECT_EQ(MeshCacheGetMeshCount(cache), 2u);

	// A lookup by name sorts the entries by their lookup form: b.obj, then models/walker.md2.
	EXPECT_EQ(MeshCacheGetMeshByName(cache, walkerLookup), ha(m1));
	EXPECT_TRUE(MeshCacheIsMeshLoaded(cache, walker));
	// This index depends on the lookup above having sorted the entries: walker was added first and
	// stood at 0 until then.
	EXPECT_EQ(MeshCacheGetMeshIndex(cache, qelAnimatedMeshAsMesh(ha(m1))), 1);
	EXPECT_EQ(MeshCacheGetMeshIndex(cache, hm(second)), 0) << "frame 0 stands for its animated mesh";
	EXPECT_EQ(MeshCacheGetMeshByIndex(cache, 0), ha(m2));
	// Two entries, so index 2 is past the end.
	EXPECT_EQ(MeshCacheGetMeshByIndex(cache, 2), nullptr);
	const auto* name = reinterpret_cast<const io::SNamedPath*>(MeshCacheGetMeshNameByIndex(cache, 1));
	// The name keeps the path as it was given next to the lookup form, which is lower case with
	// forward slashes.
	EXPECT_STREQ(name->getPath().c_str(), "Models\\Walker.MD2");
	EXPECT_STREQ(name->getInternalName().c_str(), "models/walker.md2");
	name = reinterpret_cast<const io::SNamedPath*>(MeshCacheGetMeshName(cache, hm(second)));
	EXPECT_STREQ(name->getPath().c_str(), "b.obj");
	name = reinterpret_cast<const io::SNamedPath*>(MeshCacheGetMeshNameByIndex(cache, 9));
	// A bad index gives an entry with an empty path and not null, so the result can be read
	// without a check.
	EXPECT_TRUE(name->getPath().empty());

	// Renaming by index and by mesh: z.obj sorts after models/walker.md2, y.obj before z.obj.
	EXPECT_TRUE(MeshCacheRenameMeshByIndex(cache, 0, zObj));
	// There is no entry 7, so nothing is renamed and y.obj stays free for the rename below.
	EXPECT_FALSE(MeshCacheRenameMeshByIndex(cache, 7, yObj));
	// With z.obj in place of b.obj the entries sort as models/walker.md2, z.obj, so second moves
	// from 0 to 1 without another lookup by name.
	EXPECT_EQ(MeshCacheGetMeshIndex(cache, hm(second)), 1);
	// The entry is found by its frame mesh, first, and not by the animated mesh around it.
	EXPECT_TRUE(MeshCacheRenameMesh(cache, hm(first), yObj));
	EXPECT_TRUE(MeshCacheIsMeshLoaded(cache, yObj));
	EXPECT_FALSE(MeshCacheIsMeshLoaded(cache, walkerLookup));
	auto* stranger = new scene::SMesh();
	// A mesh that is not in the cache cannot be renamed, and the call reports that.
	EXPECT_FALSE(MeshCacheRenameMesh(cache, hm(stranger), zObj));
	stranger->drop();

	// The cache held the last reference to m2, and m2 the last one to second, so neither pointer
	// may be used after this.
	MeshCacheRemoveMesh(cache, hm(second));
	EXPECT_EQ(MeshCacheGetMeshCount(cache), 1u);
	MeshCacheClearUnusedMeshes(cache); // the test still holds m1
	EXPECT_EQ(MeshCacheGetMeshCount(cache), 1u);
	// With the test's reference gone the cache is the one holder left, and the entry now counts as
	// unused.
	m1->drop();
	MeshCacheClearUnusedMeshes(cache);
	EXPECT_EQ(MeshCacheGetMeshCount(cache), 0u);
}

//! Meshes for the manipulator: one buffer of a kind, filled by the case.
template <class V>
scene::SMesh* meshOf(std::initializer_list<V> vertices, std::initializer_list<u16> indices)
{
	auto* buffer = new scene::CMeshBuffer<V>();
	for (const V& v : vertices)
		buffer->Vertices.pushBack(v);
	for (u16 i : indices)
		buffer->Indices.pushBack(i);
	// The box of the buffer comes before that of the mesh, so that the mesh's box can be formed
	// from it.
	buffer->recalculateBoundingBox();
	auto* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	mesh->recalculateBoundingBox();
	// The caller owns the mesh and drops it; the buffer is by now held by the mesh alone.
	return mesh;
}

//! Two triangles sharing vertices 0 and 2, at right angles: the first (0 1 2) has a right angle
//! at vertex 0, the second (0 2 3) an angle of 45 degrees there.
scene::SMesh* bentPair()
{
	// The normals have length 5 on purpose: a Z of 5 read later means the normal was copied, and a
	// length of 1 that it was recalculated.
	return meshOf<video::S3DVertex>({video::S3DVertex(0, 0, 0, 0, 0, 5, 0xFF102030, 0, 0),
										video::S3DVertex(1, 0, 0, 0, 0, 5, 0xFF102030, 1, 0),
										video::S3DVertex(0, 1, 0, 0, 0, 5, 0xFF102030, 0, 1),
										video::S3DVertex(0, 1, 1, 0, 0, 5, 0xFF102030, 1, 1)},
		{0, 1, 2, 0, 2, 3});
}

//! One triangle of distinct coordinates.
scene::SMesh* oddTriangle()
{
	// The coordinates differ within each vertex, so a mapping that takes the wrong axis gives a
	// wrong number.
	return meshOf<video::S3DVertex>({video::S3DVertex(1, 2, 3, 0, 0, 1, 0xFF112233, 0.5f, 0.25f),
										video::S3DVertex(4, 5, 6, 0, 0, 1, 0xFF445566, 0.75f, 0.125f),
										video::S3DVertex(7, 8, 10, 0, 0, 1, 0xFF778899, 0.375f, 1)},
		{0, 1, 2});
}

scene::IMeshBuffer* firstBuffer(scene::IMesh* mesh)
{
	return mesh->getMeshBuffer(0);
}

// Right for standard vertices alone: other kinds have a larger stride, and tests that use them
// cast the data themselves. The reference is into the buffer, so writing to it edits the mesh.
video::S3DVertex& vertex(scene::IMesh* mesh, u32 i)
{
	return static_cast<video::S3DVertex*>(firstBuffer(mesh)->getVertices())[i];
}

TEST_F(CapiMeshFamilies, ManipulatorEditsVerticesAsAskedThroughMeshAndBufferForms)
{
	// Borrowed from the video driver, so it is not dropped.
	QelMeshManipulator* mm = reinterpret_cast<QelMeshManipulator*>(Device->getVideoDriver()->getMeshManipulator());
	ASSERT_NE(mm, nullptr);
	const QelVector3df factor = {2, 3, 5};
	const QelVector3df offset = {1, 2, 7};
	// Doubles X and moves by (10, 20, 30), the translation being in elements 12 to 14: vertex 0 at
	// (1, 2, 3) becomes (2 + 10, 2 + 20, 3 + 30) = (12, 22, 33).
	QelMatrix4 m = {{2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}};

	struct Case
	{
		const char* what;
		std::function<void(scene::SMesh*)> call;
		std::function<void(scene::SMesh*)> check;
	};
	// Each case pairs one export with a look at what it did to oddTriangle. The calls capture mm,
	// factor, offset and m by reference, so those have to outlive the table. The alpha cases
	// expect the other colour bytes unchanged: 0xFF445566 with alpha 0x40 is 0x40445566.
	const std::vector<Case> cases = {
		{"Scale", [&](scene::SMesh* s) { MeshManipulatorScale(mm, hm(s), &factor); },
			[](scene::SMesh* s) {
				// (4, 5, 6) times (2, 3, 5).
				expectVec(vertex(s, 1).Pos, 8, 15, 30);
				expectVec(s->BoundingBox.MaxEdge, 14, 24, 50, "mesh box follows");
			}},
		{"ScaleByBuffer", [&](scene::SMesh* s) { MeshManipulatorScaleByBuffer(mm, hb(firstBuffer(s)), &factor); },
			[](scene::SMesh* s) {
				expectVec(vertex(s, 2).Pos, 14, 24, 50);
				// The least corner (1, 2, 3) times the factor. The box read is the buffer's, as
				// this form is given no mesh.
				expectVec(firstBuffer(s)->getBoundingBox().MinEdge, 2, 6, 15, "buffer box follows");
			}},
		{"Transform", [&](scene::SMesh* s) { MeshManipulatorTransform(mm, hm(s), &m); },
			[](scene::SMesh* s) { expectVec(vertex(s, 0).Pos, 12, 22, 33); }},
		{"TransformByBuffer", [&](scene::SMesh* s) { MeshManipulatorTransformByBuffer(mm, hb(firstBuffer(s)), &m); },
			[](scene::SMesh* s) { expectVec(vertex(s, 1).Pos, 18, 25, 36); }},
		{"SetVertexColorAlpha", [&](scene::SMesh* s) { MeshManipulatorSetVertexColorAlpha(mm, hm(s), 0x40); },
			[](scene::SMesh* s) { EXPECT_EQ(vertex(s, 1).Color.color, 0x40445566u); }},
		{"SetVertexColorAlphaByBuffer",
			[&](scene::SMesh* s) { MeshManipulatorSetVertexColorAlphaByBuffer(mm, hb(firstBuffer(s)), 0x41); },
			[](scene::SMesh* s) { EXPECT_EQ(vertex(s, 2).Color.color, 0x41778899u); }},
		{"SetVertexColors", [&](scene::SMesh* s) { MeshManipulatorSetVertexColors(mm, hm(s), 0x12345678); },
			[](scene::SMesh* s) { EXPECT_EQ(vertex(s, 0).Color.color, 0x12345678u); }},
		{"SetVertexColorsByBuffer",
			[&](scene::SMesh* s) { MeshManipulatorSetVertexColorsByBuffer(mm, hb(firstBuffer(s)), 0x87654321); },
			[](scene::SMesh* s) { EXPECT_EQ(vertex(s, 2).Color.color, 0x87654321u); }},
		// resolutionS 0.5 and resolutionT 0.25; axis 1 (Y): ((X+1)*S + 0.5, 1 - (Z+7)*T).
		{"MakePlanarTextureMappingWithOffset",
			[&](scene::SMesh* s) { MeshManipulatorMakePlanarTextureMappingWithOffset(mm, hm(s), 0.5f, 0.25f, 1, &offset); },
			[](scene::SMesh* s) {
				// Vertex 0 is (1, 2, 3): (1 + 1) * 0.5 + 0.5 = 1.5 and 1 - (3 + 7) * 0.25 = -1.5.
				EXPECT_FLOAT_EQ(vertex(s, 0).TCoords.X, 1.5f);
				EXPECT_FLOAT_EQ(vertex(s, 0).TCoords.Y, -1.5f);
			}},
		// Axis 0 (X): ((Z+7)*S + 0.5, 0.5 - (Y+2)*T).
		{"MakePlanarTextureMappingWithOffsetByBuffer",
			[&](scene::SMesh* s) {
				MeshManipulatorMakePlanarTextureMappingWithOffsetByBuffer(mm, hb(firstBuffer(s)), 0.5f, 0.25f, 0, &offset);
			},
			[](scene::SMesh* s) {
				// Vertex 1 is (4, 5, 6): (6 + 7) * 0.5 + 0.5 = 7 and 0.5 - (5 + 2) * 0.25 = -1.25.
				EXPECT_FLOAT_EQ(vertex(s, 1).TCoords.X, 7.f);
				EXPECT_FLOAT_EQ(vertex(s, 1).TCoords.Y, -1.25f);
			}},
		// Axis 2 (Z): ((X+1)*S + 0.5, 0.5 - (Y+2)*T).
		{"MakePlanarTextureMappingWithOffset axis 2",
			[&](scene::SMesh* s) { MeshManipulatorMakePlanarTextureMappingWithOffset(mm, hm(s), 0.5f, 0.25f, 2, &offset); },
			[](scene::SMesh* s) {
				// Vertex 2 is (7, 8, 10): (7 + 1) * 0.5 + 0.5 = 4.5 and 0.5 - (8 + 2) * 0.25 = -2.
				EXPECT_FLOAT_EQ(vertex(s, 2).TCoords.X, 4.5f);
				EXPECT_FLOAT_EQ(vertex(s, 2).TCoords.Y, -2.f);
			}},
		{"FlipSurfaces", [&](scene::SMesh* s) { MeshManipulatorFlipSurfaces(mm, hm(s)); },
			[](scene::SMesh* s) {
				const u16* i = firstBuffer(s)->getIndices();
				// Turning a surface over swaps the last two indices of its triangle; the vertices
				// stay where they are.
				EXPECT_EQ((std::vector<u16>{i[0], i[1], i[2]}), (std::vector<u16>{0, 2, 1}));
			}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// A new mesh for each case, so that one edit does not feed into the numbers of the next.
		scene::SMesh* mesh = oddTriangle();
		c.call(mesh);
		c.check(mesh);
		mesh->drop();
	}
}

TEST_F(CapiMeshFamilies, ManipulatorPlanarMappingByMainAxisAndTextureScaling)
{
	QelMeshManipulator* mm = reinterpret_cast<QelMeshManipulator*>(Device->getVideoDriver()->getMeshManipulator());
	// The first triangle of the bent pair faces along Z: coordinates (X, Y) times the resolution.
	for (bool byBuffer : {false, true})
	{
		scene::SMesh* s = meshOf<video::S3DVertex>({video::S3DVertex(0, 0, 0, 0, 0, 1, 0, 0, 0),
														video::S3DVertex(2, 0, 0, 0, 0, 1, 0, 0, 0),
														video::S3DVertex(0, 4, 0, 0, 0, 1, 0, 0, 0)},
			{0, 1, 2});
		if (byBuffer)
			MeshManipulatorMakePlanarTextureMappingByBuffer(mm, hb(firstBuffer(s)), 0.5f);
		else
			MeshManipulatorMakePlanarTextureMapping(mm, hm(s), 0.25f);
		// The two forms get different resolutions, so the expected values differ too: 1 and 2 by
		// buffer, 0.5 and 1 by mesh. The sides of 2 and 4 show a swap of X and Y.
		const float r = byBuffer ? 0.5f : 0.25f;
		EXPECT_FLOAT_EQ(vertex(s, 1).TCoords.X, 2 * r);
		EXPECT_FLOAT_EQ(vertex(s, 2).TCoords.Y, 4 * r);
		s->drop();
	}
	// Level 1 scales the first coordinates, level 2 the second; mesh and buffer forms alike.
	const QelVector2df factor = {2, 3};
	for (u32 level : {1u, 2u})
		for (bool byBuffer : {false, true})
		{
			SCOPED_TRACE(testing::Message() << "level " << level << (byBuffer ? " by buffer" : ""));
			// One vertex used three times is enough, since texture coordinates are scaled vertex
			// by vertex and the triangle's shape plays no part.
			scene::SMesh* s = meshOf<video::S3DVertex2TCoords>(
				{video::S3DVertex2TCoords(0, 0, 0, 0, 0, 1, 0, 0.5f, 0.25f, 0.125f, 0.0625f)}, {0, 0, 0});
			if (byBuffer)
				MeshManipulatorScaleTCoordsByBuffer(mm, hb(firstBuffer(s)), &factor, level);
			else
				MeshManipulatorScaleTCoords(mm, hm(s), &factor, level);
			const auto& v = static_cast<video::S3DVertex2TCoords*>(firstBuffer(s)->getVertices())[0];
			// Level 1 gives 0.5 * 2 = 1 and 0.25 * 3 = 0.75, level 2 gives 0.125 * 2 = 0.25 and
			// 0.0625 * 3 = 0.1875. The set that was not asked for has to keep its values.
			EXPECT_FLOAT_EQ(v.TCoords.X, level == 1 ? 1.f : 0.5f);
			EXPECT_FLOAT_EQ(v.TCoords.Y, level == 1 ? 0.75f : 0.25f);
			EXPECT_FLOAT_EQ(v.TCoords2.X, level == 2 ? 0.25f : 0.125f);
			EXPECT_FLOAT_EQ(v.TCoords2.Y, level == 2 ? 0.1875f : 0.0625f);
			s->drop();
		}
}

TEST_F(CapiMeshFamilies, ManipulatorNormalsAndTangentsFollowTheirFlags)
{
	QelMeshManipulator* mm = reinterpret_cast<QelMeshManipulator*>(Device->getVideoDriver()->getMeshManipulator());
	// The equal sum (1, 0, 1) scaled to length 1 has 0.7071 in X and Z.
	const float half = std::sqrt(0.5f);
	// At vertex 0 the first triangle's normal lies along Z and the second's along X; averaging
	// weighs them equally, angle weighting 90 : 45 degrees.
	const struct
	{
		bool smooth, angleWeighted, byBuffer;
		// Weighted by angle the sum is (45, 0, 90), which scales to 1/√5 and 2/√5. Without
		// smoothing the shared vertex ends with the normal of the second triangle, along X,
		// whether or not the angle flag is set.
		float x, z;
	} normals[] = {{false, true, false, 1, 0}, {true, false, false, half, half}, {true, false, true, half, half},
		{true, true, true, 1 / std::sqrt(5.f), 2 / std::sqrt(5.f)}, {false, false, true, 1, 0}};
	for (const auto& c : normals)
	{
		SCOPED_TRACE(testing::Message() << "smooth " << c.smooth << ", angle-weighted " << c.angleWeighted
										<< (c.byBuffer ? ", by buffer" : ""));
		scene::SMesh* s = bentPair();
		if (c.byBuffer)
			MeshManipulatorRecalculateNormalsByBuffer(mm, hb(firstBuffer(s)), c.smooth, c.angleWeighted);
		else
			MeshManipulatorRecalculateNormals(mm, hm(s), c.smooth, c.angleWeighted);
		// The sign depends on which way the triangles face, so sizes are compared.
		EXPECT_NEAR(std::fabs(vertex(s, 0).Normal.X), c.x, 1e-5f);
		EXPECT_NEAR(std::fabs(vertex(s, 0).Normal.Y), 0, 1e-5f);
		EXPECT_NEAR(std::fabs(vertex(s, 0).Normal.Z), c.z, 1e-5f);
		s->drop();
	}

	// Tangents: recalculateNormals, smooth, angleWeighted; only tangent buffers take part.
	scene::SMesh* standard = bentPair();
	// A standard buffer has no place for tangents; the call says so by returning false.
	EXPECT_FALSE(MeshManipulatorRecalculateTangentsByBuffer(mm, hb(firstBuffer(standard)), true, false, false));
	// A copy with tangents computes them, and its normals too, only when asked.
	for (bool normalsFirst : {false, true})
	{
		SCOPED_TRACE(normalsFirst ? "normals, no tangents" : "tangents, not normals");
		QelMesh* t = MeshManipulatorCreateMeshWithTangents(mm, hm(standard), normalsFirst, false, false, !normalsFirst);
		ASSERT_NE(t, nullptr);
		const auto* v = static_cast<const QelVertexTangents*>(MeshBufferGetVerticesConst(MeshGetMeshBufferByIndex(t, 0)));
		// The sum is 0 when no tangent was computed and at least 1 for a vector of length 1, so
		// 0.5 separates the two.
		EXPECT_EQ(std::fabs(v[1].Tangent.X) + std::fabs(v[1].Tangent.Y) + std::fabs(v[1].Tangent.Z) > 0.5f,
			!normalsFirst);
		// The source's 5 is expected in both rounds, even when normals are asked for: without the
		// tangent step the normals flag has no effect.
		EXPECT_FLOAT_EQ(v[1].Normal.Z, 5.f);
		MeshDrop(&t);
	}
	const struct
	{
		bool normals, smooth, byBuffer;
	} tangents[] = {{true, false, false}, {false, true, false}, {true, true, true}, {false, false, true}};
	for (const auto& c : tangents)
	{
		SCOPED_TRACE(testing::Message() << "normals " << c.normals << ", smooth " << c.smooth
										<< (c.byBuffer ? ", by buffer" : ""));
		// With the flags off this converts the vertices and computes nothing, so the tangents
		// start at zero and what appears later comes from the call under test.
		QelMesh* t = MeshManipulatorCreateMeshWithTangents(mm, hm(standard), false, false, false, false);
		ASSERT_NE(t, nullptr);
		QelMeshBuffer* tb = MeshGetMeshBufferByIndex(t, 0);
		ASSERT_EQ(MeshBufferGetVertexType(tb), QEL_VERTEX_TANGENTS);
		// Stays valid across the recalculation, which works in place, so v shows the new values
		// without being fetched again.
		const auto* v = static_cast<const QelVertexTangents*>(MeshBufferGetVerticesConst(tb));
		expectVec(&v[1].Tangent, 0, 0, 0, "not recalculated yet");
		if (c.byBuffer)
			EXPECT_TRUE(MeshManipulatorRecalculateTangentsByBuffer(mm, tb, c.normals, c.smooth, false));
		else
			MeshManipulatorRecalculateTangents(mm, t, c.normals, c.smooth, false);
		// Vertex 1 belongs to one triangle, so its tangent should have length 1 whether or not
		// smoothing is on.
		EXPECT_NEAR(std::sqrt(v[1].Tangent.X * v[1].Tangent.X + v[1].Tangent.Y * v[1].Tangent.Y +
							  v[1].Tangent.Z * v[1].Tangent.Z),
			1, 1e-5f);
		EXPECT_FLOAT_EQ(v[1].Normal.Z, c.normals ? v[1].Normal.Z : 5.f);
		if (c.normals)
		{
			// The first triangle lies in the XY plane and is the one that uses vertex 1, so its
			// recalculated normal is along Z with length 1 in place of the source's 5.
			EXPECT_NEAR(std::fabs(v[1].Normal.Z), 1, 1e-5f);
		}
		MeshDrop(&t);
	}
	standard->drop();
}

TEST_F(CapiMeshFamilies, ManipulatorCreatesMeshesOfTheKindAsked)
{
	QelMeshManipulator* mm = reinterpret_cast<QelMeshManipulator*>(Device->getVideoDriver()->getMeshManipulator());
	scene::SMesh* source = bentPair();
	// Vertex 3 moved by 0.005 towards vertex 2 welds with it at 0.01 but not at 0.001.
	vertex(source, 3) = vertex(source, 2);
	// Vertex 3 has become a copy of vertex 2 in normal, colour and texture coordinates too, so
	// distance alone decides whether they weld.
	vertex(source, 3).Pos.X = 0.005f;
	QelMesh* h = hm(source);

	const struct
	{
		const char* what;
		std::function<QelMesh*()> make;
		int32_t vertexType;
		// Unique primitives give 2 triangles * 3 corners = 6 vertices, and welding at 0.01 merges
		// vertices 2 and 3 and leaves 3. The other forms keep the 4 of the source.
		uint32_t vertices;
	} made[] = {
		{"copy", [&] { return MeshManipulatorCreateMeshCopy(mm, h); }, 0, 4},
		{"tangents", [&] { return MeshManipulatorCreateMeshWithTangents(mm, h, true, true, false, true); }, 2, 4},
		{"2tcoords", [&] { return MeshManipulatorCreateMeshWith2TCoords(mm, h); }, 1, 4},
		{"1tcoords", [&] { return MeshManipulatorCreateMeshWith1TCoords(mm, h); }, 0, 4},
		{"unique", [&] { return MeshManipulatorCreateMeshUniquePrimitives(mm, h); }, 0, 6},
		{"welded 0.01", [&] { return MeshManipulatorCreateMeshWelded(mm, h, 0.01f); }, 0, 3},
		{"welded 0.001", [&] { return MeshManipulatorCreateMeshWelded(mm, h, 0.001f); }, 0, 4},
		{"forsyth", [&] { return MeshManipulatorCreateForsythOptimizedMesh(mm, h); }, 0, 4},
	};
	for (const auto& c : made)
	{
		SCOPED_TRACE(c.what);
		QelMesh* mesh = c.make();
		ASSERT_NE(mesh, nullptr);
		QelMeshBuffer* b = MeshGetMeshBufferByIndex(mesh, 0);
		ASSERT_NE(b, nullptr);
		EXPECT_EQ(MeshBufferGetVertexType(b), c.vertexType);
		EXPECT_EQ(MeshBufferGetVertexCount(b), c.vertices);
		// Still 2 after welding at 0.01: the second triangle then uses one vertex twice but stays
		// in the index list.
		EXPECT_EQ(MeshManipulatorGetPolyCount(mm, mesh), 2);
		// True shows that the test held the one reference to the new mesh.
		EXPECT_TRUE(MeshDrop(&mesh));
	}
	// Null input is answered with a count of 0, or with null where a mesh would be made.
	EXPECT_EQ(MeshManipulatorGetPolyCount(mm, nullptr), 0);
	EXPECT_EQ(MeshManipulatorCreateMeshCopy(mm, nullptr), nullptr);

	QelAnimatedMesh* animated = MeshManipulatorCreateAnimatedMesh(mm, h, QEL_ANIMATED_MESH_OBJ);
	ASSERT_NE(animated, nullptr);
	EXPECT_EQ(AnimatedMeshGetMeshType(animated), 3);
	EXPECT_EQ(AnimatedMeshGetFrameCount(animated), 1u);
	// The animated mesh wraps the source and does not copy it, so its one frame is the very handle
	// passed in.
	EXPECT_EQ(AnimatedMeshGetMesh(animated, 0, 255, -1, -1), h);
	EXPECT_EQ(MeshManipulatorGetPolyCountByAnimatedMesh(mm, animated), 2);
	// The wrapper goes here; source lives on through the test's own reference until the drop
	// below.
	EXPECT_TRUE(AnimatedMeshDrop(&animated));
	source->drop();
}

TEST_F(CapiMeshFamilies, WritersReportTheirCodeAndWriteWithTheirFlags)
{
	const struct
	{
		// The same code stands in the table twice, with flags 0 and 2. The text the output starts
		// with differs between them, so flags lost on the way would show.
		uint32_t code;
		int32_t flags;
		const char* start;
	} writers[] = {{0x006C7473, 0, "solid"}, {0x006C7473, 2, "binary "}, {0x00796C70, 0, "ply"}};
	scene::SMesh* mesh = oddTriangle();
	for (const auto& c : writers)
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.code << " flags " << c.flags);
		// Each writer is a new object owned by the test, which is why the drop at the end of the
		// round returns true.
		QelMeshWriter* writer = reinterpret_cast<QelMeshWriter*>(Smgr->createMeshWriter(c.code));
		ASSERT_NE(writer, nullptr);
		EXPECT_EQ(MeshWriterGetType(writer), c.code);
		// Fixed room for the output, ample for one triangle. The memory file writes into it
		// directly, so it has to outlive the file.
		std::vector<char> memory(4096, 0);
		io::IWriteFile* file = Fs->openMemoryWriteFile(memory.data(), static_cast<long>(memory.size()), "out");
		EXPECT_TRUE(MeshWriterWriteMesh(writer, reinterpret_cast<QelWriteFile*>(file), hm(mesh), c.flags));
		// Compares just as many characters as the expected start has; the rest of the output
		// depends on the format and is not looked at.
		EXPECT_EQ(std::string(memory.data(), std::strlen(c.start)), c.start);
		file->drop();
		int marker = 0;
		MeshWriterSetUserData(writer, &marker);
		EXPECT_EQ(MeshWriterGetUserData(writer), &marker);
		EXPECT_TRUE(MeshWriterDrop(&writer));
	}
	mesh->drop();
}

} // end namespace
