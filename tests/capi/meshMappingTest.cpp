// The mesh families' mapping: every export's probe call made on a recording buffer, vertex and
// index list, MD2 mesh (which is also an animated mesh and a mesh), mesh cache and writer. The
// manipulator's exports take real meshes (its per-vertex helpers walk them) and are checked on
// real meshes in meshFamiliesTest.cpp.
#include "mappingCheck.h"
#include "io/SNamedPath.h"
#include "scene/IAnimatedMeshMD2.h"
#include "scene/IDynamicMeshBuffer.h"
#include "scene/IMeshCache.h"
#include "scene/IMeshWriter.h"

#include <gtest/gtest.h>

namespace
{

using namespace qel;
using qel::capi::probe::checkFamily;
using qel::capi::probe::line;
using qel::capi::probe::Recording;

// Each override logs its C++ member name through rec(), and line() adds the arguments where there
// are any, so a test can see which member an export reached. There is no real vertex list behind
// it: push_back, set_used and reallocate change nothing that size() or allocated_size() would
// report.
class RecordingVertexBuffer : public scene::IVertexBuffer, public Recording
{
public:
	// The comma operator logs the call first and then yields the result. This form is needed
	// wherever the return type is not one that rec()'s own result can supply, such as pointers,
	// enumerators and references.
	void* getData() override { return rec("getData"), nullptr; }
	// The fixed answers differ between the recorders: tangents here, two-coordinate vertices in
	// RecordingBuffer. A call that lands on the wrong object therefore also gives a different
	// type.
	video::E_VERTEX_TYPE getType() const override { return rec("getType"), video::EVT_TANGENTS; }
	void setType(video::E_VERTEX_TYPE vertexType) override { rec(line("setType", vertexType)); }
	// The number returned is whatever rec() hands back, not a byte size or an element count. Do
	// not derive offsets or loop bounds from it.
	u32 stride() const override { return rec("stride"); }
	u32 size() const override { return rec("size"); }
	void push_back(const video::S3DVertex& element) override { rec(line("push_back", element)); }
	// The index is logged but never used for a lookup, so every index yields the same Vertex and
	// none can be out of range.
	video::S3DVertex& at(u32 index) override { return rec(line("at", index)), Vertex; }
	video::S3DVertex& getLast() override { return rec("getLast"), Vertex; }
	void set_used(u32 usedNow) override { rec(line("set_used", usedNow)); }
	void reallocate(u32 newSize) override { rec(line("reallocate", newSize)); }
	u32 allocated_size() const override { return rec("allocated_size"); }
	// Gives the address of the single Vertex, whereas getData() gives null, so the two accessors
	// differ in their result as well as in their log entry.
	video::S3DVertex* pointer() override { return rec("pointer"), &Vertex; }
	scene::HardwareMapping getHardwareMappingHint() const override { return rec("getHardwareMappingHint"), scene::MappingStream; }
	void setHardwareMappingHint(scene::HardwareMapping hint) override { rec(line("setHardwareMappingHint", hint)); }
	void setDirty() override { rec("setDirty"); }
	u32 getChangedID() const override { return rec("getChangedID"); }

	// Backs at(), getLast() and pointer(). It has to be a member because those calls hand out
	// references and addresses that must outlive the call.
	video::S3DVertex Vertex;
};

// Works like the vertex recorder, but elements pass as u32 whatever index type is set, and at()
// and getLast() return by value. No element member is needed here to keep a reference valid.
class RecordingIndexBuffer : public scene::IIndexBuffer, public Recording
{
public:
	void* getData() override { return rec("getData"), nullptr; }
	video::E_INDEX_TYPE getType() const override { return rec("getType"), video::IndexType32; }
	void setType(video::E_INDEX_TYPE indexType) override { rec(line("setType", indexType)); }
	u32 stride() const override { return rec("stride"); }
	u32 size() const override { return rec("size"); }
	void push_back(const u32& element) override { rec(line("push_back", element)); }
	u32 at(u32 index) const override { return rec(line("at", index)); }
	u32 getLast() override { return rec("getLast"); }
	void setValue(u32 index, u32 value) override { rec(line("setValue", index, value)); }
	void set_used(u32 usedNow) override { rec(line("set_used", usedNow)); }
	void reallocate(u32 newSize) override { rec(line("reallocate", newSize)); }
	u32 allocated_size() const override { return rec("allocated_size"); }
	void* pointer() override { return rec("pointer"), nullptr; }
	// Static here and stream in the vertex recorder, so the hints of the two lists cannot be
	// confused.
	scene::HardwareMapping getHardwareMappingHint() const override { return rec("getHardwareMappingHint"), scene::MappingStatic; }
	void setHardwareMappingHint(scene::HardwareMapping hint) override { rec(line("setHardwareMappingHint", hint)); }
	void setDirty() override { rec("setDirty"); }
	u32 getChangedID() const override { return rec("getChangedID"); }
};

//! A dynamic buffer serves both buffer families; the read-only overloads record "...Const".
class RecordingBuffer : public scene::IDynamicMeshBuffer, public Recording
{
public:
	// The read-only and writable overloads share one C++ name and return the same object, so the
	// logged text is the only thing that tells them apart. The "Const" suffix must match the
	// expected strings in the MeshBuffers test.
	const video::SMaterial& getMaterial() const override { return rec("getMaterialConst"), Material; }
	video::SMaterial& getMaterial() override { return rec("getMaterial"), Material; }
	video::E_VERTEX_TYPE getVertexType() const override { return rec("getVertexType"), video::EVT_2TCOORDS; }
	const void* getVertices() const override { return rec("getVerticesConst"), nullptr; }
	void* getVertices() override { return rec("getVertices"), nullptr; }
	u32 getVertexCount() const override { return rec("getVertexCount"); }
	video::E_INDEX_TYPE getIndexType() const override { return rec("getIndexType"), video::IndexType32; }
	const u16* getIndices() const override { return rec("getIndicesConst"), nullptr; }
	u16* getIndices() override { return rec("getIndices"), nullptr; }
	u32 getIndexCount() const override { return rec("getIndexCount"); }
	const core::aabbox3df& getBoundingBox() const override { return rec("getBoundingBox"), Box; }
	void setBoundingBox(const core::aabbox3df& box) override { rec(line("setBoundingBox", box)); }
	void recalculateBoundingBox() override { rec("recalculateBoundingBox"); }
	// Positions and normals both return the shared Vector, for any index. The returned address
	// cannot show which accessor ran; only the logged name and index can.
	const core::vector3df& getPosition(u32 i) const override { return rec(line("getPositionConst", i)), Vector; }
	core::vector3df& getPosition(u32 i) override { return rec(line("getPosition", i)), Vector; }
	const core::vector3df& getNormal(u32 i) const override { return rec(line("getNormalConst", i)), Vector; }
	core::vector3df& getNormal(u32 i) override { return rec(line("getNormal", i)), Vector; }
	const core::vector2df& getTCoords(u32 i) const override { return rec(line("getTCoordsConst", i)), TCoords; }
	core::vector2df& getTCoords(u32 i) override { return rec(line("getTCoords", i)), TCoords; }
	// Logs the two pointers and the two counts in parameter order and copies nothing, so Vertices
	// and Indices stay as they were.
	void append(const void* const vertices, u32 numVertices, const u16* const indices, u32 numIndices) override
	{
		rec(line("append", vertices, numVertices, indices, numIndices));
	}
	// Logged as "appendBuffer" because the C++ name is overloaded. With plain "append" here, a
	// buffer append could not be told from the raw-array append by name.
	void append(const IMeshBuffer* const other) override { rec(line("appendBuffer", other)); }
	// Dynamic for vertices and stream for indices: two different answers, so an export that asked
	// for the wrong half would return the wrong hint.
	scene::HardwareMapping getHardwareMappingHint_Vertex() const override
	{
		return rec("getHardwareMappingHint_Vertex"), scene::MappingDynamic;
	}
	scene::HardwareMapping getHardwareMappingHint_Index() const override
	{
		return rec("getHardwareMappingHint_Index"), scene::MappingStream;
	}
	void setHardwareMappingHint(scene::HardwareMapping hint, scene::BufferSelector buffer) override
	{
		rec(line("setHardwareMappingHint", hint, buffer));
	}
	void setDirty(scene::BufferSelector buffer) override { rec(line("setDirty", buffer)); }
	u32 getChangedID_Vertex() const override { return rec("getChangedID_Vertex"); }
	u32 getChangedID_Index() const override { return rec("getChangedID_Index"); }
	// A const member that returns a non-const reference, which is why Vertices and Indices are
	// declared mutable.
	scene::IVertexBuffer& getVertexBuffer() const override { return rec("getVertexBuffer"), Vertices; }
	scene::IIndexBuffer& getIndexBuffer() const override { return rec("getIndexBuffer"), Indices; }
	// Only logs the pointer and takes no hold of it. Vertices remains the buffer's list
	// afterwards, which the address comparisons at the end of the MeshBuffers test depend on,
	// since they run after the set exports have been checked. setVertexBuffer and setIndexBuffer
	// must both stay free of side effects for that reason.
	void setVertexBuffer(scene::IVertexBuffer* buffer) override { rec(line("setVertexBuffer", buffer)); }
	void setIndexBuffer(scene::IIndexBuffer* buffer) override { rec(line("setIndexBuffer", buffer)); }

	// These members exist to give the reference-returning overrides something that lives as long
	// as the buffer. Their values are never set by the setters above; setBoundingBox, for one,
	// leaves Box alone.
	video::SMaterial Material;
	core::aabbox3df Box;
	core::vector3df Vector;
	core::vector2df TCoords;
	// Held by value, so their addresses are fixed for the buffer's lifetime and they are destroyed
	// along with it.
	mutable RecordingVertexBuffer Vertices;
	mutable RecordingIndexBuffer Indices;
};

//! An MD2 mesh serves the Mesh, AnimatedMesh and AnimatedMeshMD2 families.
class RecordingMD2 : public scene::IAnimatedMeshMD2, public Recording
{
public:
	u32 getMeshBufferCount() const override { return rec("getMeshBufferCount"); }
	// The two getMeshBuffer overloads are logged as "ByIndex" and "ByMaterial", following the
	// export names, because C cannot overload. Both return null, so callers must not use the
	// result as a buffer.
	scene::IMeshBuffer* getMeshBuffer(u32 nr) const override { return rec(line("getMeshBufferByIndex", nr)), nullptr; }
	scene::IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override
	{
		return rec(line("getMeshBufferByMaterial", material)), nullptr;
	}
	const core::aabbox3df& getBoundingBox() const override { return rec("getBoundingBox"), Box; }
	void setBoundingBox(const core::aabbox3df& box) override { rec(line("setBoundingBox", box)); }
	void setMaterialFlag(video::MaterialFlag flag, bool value) override { rec(line("setMaterialFlag", flag, value)); }
	void setHardwareMappingHint(scene::HardwareMapping hint, scene::BufferSelector buffer) override
	{
		rec(line("setHardwareMappingHint", hint, buffer));
	}
	void setDirty(scene::BufferSelector buffer) override { rec(line("setDirty", buffer)); }

	u32 getFrameCount() const override { return rec("getFrameCount"); }
	f32 getAnimationSpeed() const override { return rec("getAnimationSpeed"); }
	void setAnimationSpeed(f32 fps) override { rec(line("setAnimationSpeed", fps)); }
	scene::IMesh* getMesh(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) override
	{
		// The four arguments are logged in the order frame, detail level, loop start, loop end.
		// Three of them are plain s32 values next to one another, so a swap in an export would
		// compile and show up only in this text.
		return rec(line("getMesh", frame, detailLevel, startFrameLoop, endFrameLoop)), nullptr;
	}
	scene::AnimatedMeshType getMeshType() const override { return rec("getMeshType"), scene::AnimatedMeshMD2; }

	void getFrameLoop(scene::MD2AnimationType type, s32& outBegin, s32& outEnd, s32& outFPS) const override
	{
		// Logs the addresses of the three outputs, which shows that the caller's own variables
		// were passed through and in which order. Nothing is written to them, so they keep the
		// values they had before the call.
		rec(line("getFrameLoopByType", type, &outBegin, &outEnd, &outFPS));
	}
	bool getFrameLoop(const c8* name, s32& outBegin, s32& outEnd, s32& outFPS) const override
	{
		return rec(line("getFrameLoopByName", name, &outBegin, &outEnd, &outFPS));
	}
	s32 getAnimationCount() const override { return rec("getAnimationCount"); }
	// Any index gives the same string literal, which has static storage and so stays valid after
	// the mesh is gone.
	const c8* getAnimationName(s32 index) const override { return rec(line("getAnimationName", index)), "name"; }

	core::aabbox3df Box;
};

// Stores no meshes: addMesh and removeMesh only log, the lookups return null, and clear() has
// nothing to release. Where a member is overloaded, the variant taking an index is logged with
// "ByIndex" and the one taking a mesh pointer keeps the plain name.
class RecordingCache : public scene::IMeshCache, public Recording
{
public:
	void addMesh(const io::path& name, scene::IAnimatedMesh* mesh) override { rec(line("addMesh", name, mesh)); }
	void removeMesh(const scene::IMesh* const mesh) override { rec(line("removeMesh", mesh)); }
	u32 getMeshCount() const override { return rec("getMeshCount"); }
	s32 getMeshIndex(const scene::IMesh* const mesh) const override { return rec(line("getMeshIndex", mesh)); }
	scene::IAnimatedMesh* getMeshByIndex(u32 index) override { return rec(line("getMeshByIndex", index)), nullptr; }
	scene::IAnimatedMesh* getMeshByName(const io::path& name) override { return rec(line("getMeshByName", name)), nullptr; }
	// Both getMeshName overloads return the one Name member, so a reference from either stays
	// valid while the cache exists, even for an index that matches no mesh.
	const io::SNamedPath& getMeshName(u32 index) const override { return rec(line("getMeshNameByIndex", index)), Name; }
	const io::SNamedPath& getMeshName(const scene::IMesh* const mesh) const override
	{
		return rec(line("getMeshName", mesh)), Name;
	}
	bool renameMesh(u32 index, const io::path& name) override { return rec(line("renameMeshByIndex", index, name)); }
	bool renameMesh(const scene::IMesh* const mesh, const io::path& name) override
	{
		return rec(line("renameMesh", mesh, name));
	}
	bool isMeshLoaded(const io::path& name) override { return rec(line("isMeshLoaded", name)); }
	void clear() override { rec("clear"); }
	void clearUnusedMeshes() override { rec("clearUnusedMeshes"); }

	io::SNamedPath Name;
};

// Logs the file, mesh and flags without opening or writing anything. The value of getType() comes
// from rec() and is not a real writer type code.
class RecordingWriter : public scene::IMeshWriter, public Recording
{
public:
	u32 getType() const override { return rec("getType"); }
	bool writeMesh(io::IWriteFile* file, scene::IMesh* mesh, s32 flags) override
	{
		return rec(line("writeMesh", file, mesh, flags));
	}
};

// Checks one object as two families. The exports of MeshBuffer and DynamicMeshBuffer lead to the
// same virtual members, so both are expected to leave the same log entries.
TEST(CapiMapping, MeshBuffers)
{
	RecordingBuffer buffer;
	// Keys are export names without their family prefix; values are the names RecordingBuffer
	// logs. A member belongs here only if both families export it under the same suffix.
	const std::map<std::string, qel::capi::probe::Mapping> common = {
		{"GetMaterial", {"getMaterial"}},
		{"GetMaterialConst", {"getMaterialConst"}},
		{"GetVertexType", {"getVertexType"}},
		{"GetVerticesConst", {"getVerticesConst"}},
		{"GetVertices", {"getVertices"}},
		{"GetVertexCount", {"getVertexCount"}},
		{"GetIndexType", {"getIndexType"}},
		{"GetIndicesConst", {"getIndicesConst"}},
		{"GetIndices", {"getIndices"}},
		{"GetIndexCount", {"getIndexCount"}},
		{"GetBoundingBox", {"getBoundingBox"}},
		{"SetBoundingBox", {"setBoundingBox"}},
		{"RecalculateBoundingBox", {"recalculateBoundingBox"}},
		{"GetPositionConst", {"getPositionConst"}},
		{"GetPosition", {"getPosition"}},
		{"GetNormalConst", {"getNormalConst"}},
		{"GetNormal", {"getNormal"}},
		{"GetTCoordsConst", {"getTCoordsConst"}},
		{"GetTCoords", {"getTCoords"}},
		{"Append", {"append"}},
		{"GetHardwareMappingHint_Vertex", {"getHardwareMappingHint_Vertex"}},
		{"GetHardwareMappingHint_Index", {"getHardwareMappingHint_Index"}},
		{"SetHardwareMappingHint", {"setHardwareMappingHint"}},
		{"SetDirty", {"setDirty"}},
		{"GetChangedID_Vertex", {"getChangedID_Vertex"}},
		{"GetChangedID_Index", {"getChangedID_Index"}},
	};
	std::map<std::string, qel::capi::probe::Mapping> plain, dynamic;
	// Adds the prefix for each family: "GetMaterial" becomes "MeshBufferGetMaterial" in one table
	// and "DynamicMeshBufferGetMaterial" in the other, both expecting "getMaterial". The 26 shared
	// rows grow to 27 for plain and 31 for dynamic with the additions below.
	for (const auto& [member, mapping] : common)
	{
		plain["MeshBuffer" + member] = mapping;
		dynamic["DynamicMeshBuffer" + member] = mapping;
	}
	// Kept out of the shared table because the suffix differs: AppendBuffer in one family,
	// AppendMeshBuffer in the other. Both reach the overload that logs "appendBuffer".
	plain["MeshBufferAppendBuffer"] = {"appendBuffer"};
	dynamic["DynamicMeshBufferAppendMeshBuffer"] = {"appendBuffer"};
	dynamic["DynamicMeshBufferGetVertexBuffer"] = {"getVertexBuffer"};
	dynamic["DynamicMeshBufferGetIndexBuffer"] = {"getIndexBuffer"};
	dynamic["DynamicMeshBufferSetVertexBuffer"] = {"setVertexBuffer"};
	dynamic["DynamicMeshBufferSetIndexBuffer"] = {"setIndexBuffer"};
	// The same object is passed twice, once as the recorder that holds the log and once as the
	// interface pointer the exports work on. The cast selects the interface base, whose address
	// may differ from that of the Recording base.
	checkFamily("MeshBuffer", buffer, static_cast<scene::IMeshBuffer*>(&buffer), plain);
	checkFamily("DynamicMeshBuffer", buffer, static_cast<scene::IDynamicMeshBuffer*>(&buffer), dynamic);

	// The parts of a dynamic buffer are the buffer's own objects.
	auto* handle = reinterpret_cast<QelDynamicMeshBuffer*>(static_cast<scene::IDynamicMeshBuffer*>(&buffer));
	// The static_cast to the interface comes first because reinterpret_cast does not adjust an
	// address between base classes. Comparing handles proves more than the log does: the export
	// must return the very list inside the buffer, not a copy or another object.
	EXPECT_EQ(DynamicMeshBufferGetVertexBuffer(handle),
		reinterpret_cast<QelVertexBuffer*>(static_cast<scene::IVertexBuffer*>(&buffer.Vertices)));
	EXPECT_EQ(DynamicMeshBufferGetIndexBuffer(handle),
		reinterpret_cast<QelIndexBuffer*>(static_cast<scene::IIndexBuffer*>(&buffer.Indices)));
}

// The two lists have near-identical interfaces but separate recorders and tables. Export names
// keep the C++ spelling with only the first letter raised, so push_back is found under "Push_back"
// and set_used under "Set_used".
TEST(CapiMapping, VertexAndIndexBuffers)
{
	RecordingVertexBuffer vertices;
	checkFamily("VertexBuffer", vertices, static_cast<scene::IVertexBuffer*>(&vertices),
		{
			{"VertexBufferGetData", {"getData"}},
			{"VertexBufferGetType", {"getType"}},
			{"VertexBufferSetType", {"setType"}},
			{"VertexBufferStride", {"stride"}},
			{"VertexBufferSize", {"size"}},
			{"VertexBufferPush_back", {"push_back"}},
			{"VertexBufferGetLast", {"getLast"}},
			{"VertexBufferSet_used", {"set_used"}},
			{"VertexBufferReallocate", {"reallocate"}},
			{"VertexBufferAllocated_size", {"allocated_size"}},
			{"VertexBufferPointer", {"pointer"}},
			{"VertexBufferGetHardwareMappingHint", {"getHardwareMappingHint"}},
			{"VertexBufferSetHardwareMappingHint", {"setHardwareMappingHint"}},
			{"VertexBufferSetDirty", {"setDirty"}},
			{"VertexBufferGetChangedID", {"getChangedID"}},
		});
	RecordingIndexBuffer indices;
	// Differs from the vertex table by one row, SetValue, which logs the index before the new
	// value.
	checkFamily("IndexBuffer", indices, static_cast<scene::IIndexBuffer*>(&indices),
		{
			{"IndexBufferGetData", {"getData"}},
			{"IndexBufferGetType", {"getType"}},
			{"IndexBufferSetType", {"setType"}},
			{"IndexBufferStride", {"stride"}},
			{"IndexBufferSize", {"size"}},
			{"IndexBufferPush_back", {"push_back"}},
			{"IndexBufferGetLast", {"getLast"}},
			{"IndexBufferSetValue", {"setValue"}},
			{"IndexBufferSet_used", {"set_used"}},
			{"IndexBufferReallocate", {"reallocate"}},
			{"IndexBufferAllocated_size", {"allocated_size"}},
			{"IndexBufferPointer", {"pointer"}},
			{"IndexBufferGetHardwareMappingHint", {"getHardwareMappingHint"}},
			{"IndexBufferSetHardwareMappingHint", {"setHardwareMappingHint"}},
			{"IndexBufferSetDirty", {"setDirty"}},
			{"IndexBufferGetChangedID", {"getChangedID"}},
		});
}

// One recorder is viewed through three interfaces in turn. Each table lists only the exports under
// that family's own prefix, so inherited members such as getMeshBufferCount appear under Mesh and
// are not repeated for AnimatedMesh or AnimatedMeshMD2.
TEST(CapiMapping, MeshAnimatedMeshAndMD2)
{
	RecordingMD2 mesh;
	checkFamily("Mesh", mesh, static_cast<scene::IMesh*>(&mesh),
		{
			{"MeshGetMeshBufferCount", {"getMeshBufferCount"}},
			{"MeshGetMeshBufferByIndex", {"getMeshBufferByIndex"}},
			{"MeshGetMeshBufferByMaterial", {"getMeshBufferByMaterial"}},
			{"MeshGetBoundingBox", {"getBoundingBox"}},
			{"MeshSetBoundingBox", {"setBoundingBox"}},
			{"MeshSetMaterialFlag", {"setMaterialFlag"}},
			{"MeshSetHardwareMappingHint", {"setHardwareMappingHint"}},
			{"MeshSetDirty", {"setDirty"}},
		});
	checkFamily("AnimatedMesh", mesh, static_cast<scene::IAnimatedMesh*>(&mesh),
		{
			{"AnimatedMeshGetFrameCount", {"getFrameCount"}},
			{"AnimatedMeshGetAnimationSpeed", {"getAnimationSpeed"}},
			{"AnimatedMeshSetAnimationSpeed", {"setAnimationSpeed"}},
			{"AnimatedMeshGetMesh", {"getMesh"}},
			{"AnimatedMeshGetMeshType", {"getMeshType"}},
		});
	// The two getFrameLoop overloads differ only in their first parameter, an animation type or a
	// name, so the expected strings carry "ByType" and "ByName" to show which was chosen.
	checkFamily("AnimatedMeshMD2", mesh, static_cast<scene::IAnimatedMeshMD2*>(&mesh),
		{
			{"AnimatedMeshMD2GetFrameLoopByType", {"getFrameLoopByType"}},
			{"AnimatedMeshMD2GetFrameLoopByName", {"getFrameLoopByName"}},
			{"AnimatedMeshMD2GetAnimationCount", {"getAnimationCount"}},
			{"AnimatedMeshMD2GetAnimationName", {"getAnimationName"}},
		});
}

TEST(CapiMapping, MeshCacheAndWriter)
{
	RecordingCache cache;
	// The paired rows matter most here: GetMeshName and RenameMesh each exist in an index form and
	// a mesh pointer form, and crossing them would otherwise look like a successful call.
	checkFamily("MeshCache", cache, static_cast<scene::IMeshCache*>(&cache),
		{
			{"MeshCacheAddMesh", {"addMesh"}},
			{"MeshCacheRemoveMesh", {"removeMesh"}},
			{"MeshCacheGetMeshCount", {"getMeshCount"}},
			{"MeshCacheGetMeshIndex", {"getMeshIndex"}},
			{"MeshCacheGetMeshByIndex", {"getMeshByIndex"}},
			{"MeshCacheGetMeshByName", {"getMeshByName"}},
			{"MeshCacheGetMeshNameByIndex", {"getMeshNameByIndex"}},
			{"MeshCacheGetMeshName", {"getMeshName"}},
			{"MeshCacheRenameMeshByIndex", {"renameMeshByIndex"}},
			{"MeshCacheRenameMesh", {"renameMesh"}},
			{"MeshCacheIsMeshLoaded", {"isMeshLoaded"}},
			{"MeshCacheClear", {"clear"}},
			{"MeshCacheClearUnusedMeshes", {"clearUnusedMeshes"}},
		});
	RecordingWriter writer;
	checkFamily("MeshWriter", writer, static_cast<scene::IMeshWriter*>(&writer),
		{
			{"MeshWriterGetType", {"getType"}},
			{"MeshWriterWriteMesh", {"writeMesh"}},
		});
}

} // end namespace
