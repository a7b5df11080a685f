// Vertex list of the dynamic mesh buffer: one typed array behind a small polymorphic list.
#ifndef QEL_C_VERTEX_BUFFER_H_INCLUDED
#define QEL_C_VERTEX_BUFFER_H_INCLUDED

#include "scene/IVertexBuffer.h"

namespace qel
{
namespace scene
{

class CVertexBuffer : public IVertexBuffer
{
public:
	//! An empty list of the given kind.
	explicit CVertexBuffer(video::E_VERTEX_TYPE vertexType);
	~CVertexBuffer() override;

	void* getData() override;
	video::E_VERTEX_TYPE getType() const override;
	//! Same kind: nothing; unknown kind: logged, the list stays as it is.
	void setType(video::E_VERTEX_TYPE vertexType) override;
	u32 stride() const override;
	u32 size() const override;
	void push_back(const video::S3DVertex& element) override;
	video::S3DVertex& at(u32 index) override;
	video::S3DVertex& getLast() override;
	void set_used(u32 usedNow) override;
	void reallocate(u32 new_size) override;
	u32 allocated_size() const override;
	video::S3DVertex* pointer() override;
	HardwareMapping getHardwareMappingHint() const override { return MappingHint; }
	void setHardwareMappingHint(HardwareMapping newMappingHint) override { MappingHint = newMappingHint; }
	void setDirty() override { ++ChangedID; }
	u32 getChangedID() const override { return ChangedID; }

	//! The typed list: one array of the current kind.
	class IVertexList
	{
	public:
		virtual ~IVertexList() {}
		virtual video::E_VERTEX_TYPE getType() const = 0;
		virtual u32 stride() const = 0;
		virtual u32 size() const = 0;
		virtual void push_back(const video::S3DVertex& element) = 0;
		virtual video::S3DVertex& at(u32 index) = 0;
		virtual void set_used(u32 usedNow) = 0;
		virtual void reallocate(u32 new_size) = 0;
		virtual u32 allocated_size() const = 0;
		virtual video::S3DVertex* pointer() = 0;
	};

private:
	CVertexBuffer(const CVertexBuffer&) = delete;
	CVertexBuffer& operator=(const CVertexBuffer&) = delete;

	IVertexList* Vertices;
	HardwareMapping MappingHint;
	u32 ChangedID;
};

} // end namespace scene
} // end namespace qel

#endif
