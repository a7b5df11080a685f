// Vertex and index lists of the dynamic mesh buffer.
#include "scene/CVertexBuffer.h"
#include "scene/CIndexBuffer.h"
#include "core/qelArray.h"
#include "os/qelLog.h"

namespace qel
{
namespace scene
{

namespace
{

// Stores vertices and indices in arrays whose element type is chosen at run time. Two templates
// implement the list interfaces over core::array, the create functions turn an enum value into an
// instance, and the vertex and index buffers forward element and size calls to the one list each
// owns. Changing the type fills a second list from the first and then swaps the pointer. An
// unknown type makes the constructors fall back to a default, so the forwarding calls can use the
// list without a null check.
template <class T>
class CSpecificVertexList : public CVertexBuffer::IVertexList
{
public:
	video::E_VERTEX_TYPE getType() const override { return T::Kind; }
	u32 stride() const override { return sizeof(T); }
	u32 size() const override { return Vertices.size(); }
	// Only the S3DVertex part comes in; what the additional fields of a larger vertex type hold is
	// decided by T's constructor.
	void push_back(const video::S3DVertex& element) override { Vertices.pushBack(T(element)); }
	video::S3DVertex& at(u32 index) override { return Vertices[index]; }
	void set_used(u32 usedNow) override { Vertices.setUsed(usedNow); }
	void reallocate(u32 new_size) override { Vertices.reallocate(new_size); }
	u32 allocated_size() const override { return Vertices.allocatedSize(); }
	// The pointer has the base type while the elements lie sizeof(T) bytes apart. Walk it in steps
	// of stride() bytes, as plain pointer arithmetic fits only when T is S3DVertex itself.
	video::S3DVertex* pointer() override { return Vertices.pointer(); }

	core::array<T> Vertices;
};

CVertexBuffer::IVertexList* createVertexList(video::E_VERTEX_TYPE vertexType)
{
	switch (vertexType)
	{
	case video::EVT_STANDARD:
		return new CSpecificVertexList<video::S3DVertex>;
	case video::EVT_2TCOORDS:
		return new CSpecificVertexList<video::S3DVertex2TCoords>;
	case video::EVT_TANGENTS:
		return new CSpecificVertexList<video::S3DVertexTangents>;
	}
	// Null stands for an unknown type; both callers test for it, the constructor to choose a
	// default and setType() to keep what it has.
	return 0;
}

template <class T>
class CSpecificIndexList : public CIndexBuffer::IIndexList
{
public:
	// The type follows from the element width, so this template is meant for 2-byte and 4-byte
	// integers only.
	video::E_INDEX_TYPE getType() const override { return sizeof(T) == 2 ? video::IndexType16 : video::IndexType32; }
	u32 stride() const override { return sizeof(T); }
	u32 size() const override { return Indices.size(); }
	// The cast keeps the low bits without a check: 70000 pushed into a 16-bit list is stored as
	// 70000 - 65536 = 4464.
	void push_back(u32 element) override { Indices.pushBack(static_cast<T>(element)); }
	u32 at(u32 index) const override { return Indices[index]; }
	void setValue(u32 index, u32 value) override { Indices[index] = static_cast<T>(value); }
	void set_used(u32 usedNow) override { Indices.setUsed(usedNow); }
	void reallocate(u32 new_size) override { Indices.reallocate(new_size); }
	u32 allocated_size() const override { return Indices.allocatedSize(); }
	// Untyped because the width varies; read getType() or stride() before casting.
	void* pointer() override { return Indices.pointer(); }

	core::array<T> Indices;
};

CIndexBuffer::IIndexList* createIndexList(video::E_INDEX_TYPE indexType)
{
	switch (indexType)
	{
	case video::IndexType16:
		return new CSpecificIndexList<u16>;
	case video::IndexType32:
		return new CSpecificIndexList<u32>;
	}
	return 0;
}

} // end anonymous namespace

// --- vertex buffer -------------------------------------------------------------------------------

CVertexBuffer::CVertexBuffer(video::E_VERTEX_TYPE vertexType)
	: Vertices(createVertexList(vertexType)), MappingHint(MappingNever), ChangedID(1)
{
	if (!Vertices)
	{
		os::log("Unknown vertex type, using standard vertices", LOG_ERROR);
		Vertices = createVertexList(video::EVT_STANDARD);
	}
}

CVertexBuffer::~CVertexBuffer()
{
	delete Vertices;
}

void* CVertexBuffer::getData() { return Vertices->pointer(); }
video::E_VERTEX_TYPE CVertexBuffer::getType() const { return Vertices->getType(); }

void CVertexBuffer::setType(video::E_VERTEX_TYPE vertexType)
{
	// Asking for the current type changes nothing, so pointers into the list stay valid in that
	// case.
	if (vertexType == Vertices->getType())
		return;
	IVertexList* list = createVertexList(vertexType);
	if (!list)
	{
		os::log("Unknown vertex type, vertex buffer left unchanged", LOG_ERROR);
		return;
	}
	const u32 count = Vertices->size();
	list->reallocate(count);
	// The copy goes through the base vertex, so position, normal and the other shared fields
	// survive while tangents or second coordinates do not. Switching away and back does not
	// restore them.
	for (u32 i = 0; i < count; ++i)
		list->push_back(Vertices->at(i));
	// Pointers and references obtained earlier from getData(), pointer() or at() end here and must
	// be fetched again.
	delete Vertices;
	Vertices = list;
}

u32 CVertexBuffer::stride() const { return Vertices->stride(); }
u32 CVertexBuffer::size() const { return Vertices->size(); }
void CVertexBuffer::push_back(const video::S3DVertex& element) { Vertices->push_back(element); }
video::S3DVertex& CVertexBuffer::at(u32 index) { return Vertices->at(index); }
// The buffer must not be empty: with size 0 the unsigned index wraps to 4294967295.
video::S3DVertex& CVertexBuffer::getLast() { return Vertices->at(Vertices->size() - 1); }
void CVertexBuffer::set_used(u32 usedNow) { Vertices->set_used(usedNow); }
void CVertexBuffer::reallocate(u32 new_size) { Vertices->reallocate(new_size); }
u32 CVertexBuffer::allocated_size() const { return Vertices->allocated_size(); }
video::S3DVertex* CVertexBuffer::pointer() { return Vertices->pointer(); }

// --- index buffer --------------------------------------------------------------------------------

CIndexBuffer::CIndexBuffer(video::E_INDEX_TYPE indexType)
	: Indices(createIndexList(indexType)), MappingHint(MappingNever), ChangedID(1)
{
	if (!Indices)
	{
		os::log("Unknown index type, using 16-bit indices", LOG_ERROR);
		Indices = createIndexList(video::IndexType16);
	}
}

CIndexBuffer::~CIndexBuffer()
{
	delete Indices;
}

void* CIndexBuffer::getData() { return Indices->pointer(); }
video::E_INDEX_TYPE CIndexBuffer::getType() const { return Indices->getType(); }

void CIndexBuffer::setType(video::E_INDEX_TYPE indexType)
{
	if (indexType == Indices->getType())
		return;
	IIndexList* list = createIndexList(indexType);
	if (!list)
	{
		os::log("Unknown index type, index buffer left unchanged", LOG_ERROR);
		return;
	}
	const u32 count = Indices->size();
	list->reallocate(count);
	// Going from 16 to 32 bits keeps each value. Going the other way passes through the narrowing
	// cast in push_back(), so only indices up to 65535 survive unchanged.
	for (u32 i = 0; i < count; ++i)
		list->push_back(Indices->at(i));
	delete Indices;
	Indices = list;
}

u32 CIndexBuffer::stride() const { return Indices->stride(); }
u32 CIndexBuffer::size() const { return Indices->size(); }
void CIndexBuffer::push_back(const u32& element) { Indices->push_back(element); }
u32 CIndexBuffer::at(u32 index) const { return Indices->at(index); }
// Needs at least one index, for the same wrap as in the vertex buffer's getLast().
u32 CIndexBuffer::getLast() { return Indices->at(Indices->size() - 1); }
void CIndexBuffer::setValue(u32 index, u32 value) { Indices->setValue(index, value); }
void CIndexBuffer::set_used(u32 usedNow) { Indices->set_used(usedNow); }
void CIndexBuffer::reallocate(u32 new_size) { Indices->reallocate(new_size); }
u32 CIndexBuffer::allocated_size() const { return Indices->allocated_size(); }
void* CIndexBuffer::pointer() { return Indices->pointer(); }

} // end namespace scene
} // end namespace qel
