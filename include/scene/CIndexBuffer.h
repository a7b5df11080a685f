// Index list of the dynamic mesh buffer: 16- or 32-bit indices behind a small polymorphic list.
#ifndef QEL_C_INDEX_BUFFER_H_INCLUDED
#define QEL_C_INDEX_BUFFER_H_INCLUDED

#include "scene/IIndexBuffer.h"

namespace qel
{
namespace scene
{

class CIndexBuffer : public IIndexBuffer
{
public:
	//! An empty list of the given width.
	explicit CIndexBuffer(video::E_INDEX_TYPE indexType);
	~CIndexBuffer() override;

	void* getData() override;
	video::E_INDEX_TYPE getType() const override;
	void setType(video::E_INDEX_TYPE indexType) override;
	u32 stride() const override;
	u32 size() const override;
	void push_back(const u32& element) override;
	u32 at(u32 index) const override;
	u32 getLast() override;
	void setValue(u32 index, u32 value) override;
	void set_used(u32 usedNow) override;
	void reallocate(u32 new_size) override;
	u32 allocated_size() const override;
	void* pointer() override;
	HardwareMapping getHardwareMappingHint() const override { return MappingHint; }
	void setHardwareMappingHint(HardwareMapping newMappingHint) override { MappingHint = newMappingHint; }
	void setDirty() override { ++ChangedID; }
	u32 getChangedID() const override { return ChangedID; }

	//! The typed list: one array of the current width.
	class IIndexList
	{
	public:
		virtual ~IIndexList() {}
		virtual video::E_INDEX_TYPE getType() const = 0;
		virtual u32 stride() const = 0;
		virtual u32 size() const = 0;
		virtual void push_back(u32 element) = 0;
		virtual u32 at(u32 index) const = 0;
		virtual void setValue(u32 index, u32 value) = 0;
		virtual void set_used(u32 usedNow) = 0;
		virtual void reallocate(u32 new_size) = 0;
		virtual u32 allocated_size() const = 0;
		virtual void* pointer() = 0;
	};

private:
	CIndexBuffer(const CIndexBuffer&) = delete;
	CIndexBuffer& operator=(const CIndexBuffer&) = delete;

	IIndexList* Indices;
	HardwareMapping MappingHint;
	u32 ChangedID;
};

} // end namespace scene
} // end namespace qel

#endif
