// Depth and stencil buffers of the software rasteriser: one 32-bit cell per pixel. The depth
// buffer holds 1/w (0 is infinitely far, larger is nearer); the stencil buffer counts shadow
// volume crossings.
#ifndef QEL_VIDEO_C_TAVRINE_BUFFERS_H_INCLUDED
#define QEL_VIDEO_C_TAVRINE_BUFFERS_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/dimension2d.h"

#include <algorithm>
#include <vector>

namespace qel
{
namespace video
{

//! A block of width x height 32-bit cells.
template <class Cell>
class ICellBuffer : public virtual IReferenceCounted
{
public:
	//! Sets every cell to 0.
	virtual void clear() = 0;
	//! Replaces the block by a cleared one when the size differs.
	virtual void setSize(const core::dimension2du& size) = 0;
	//! Width and height in cells.
	virtual const core::dimension2du& getSize() const = 0;
	//! The cells, row by row.
	virtual Cell* lock() = 0;
	//! Ends an access started with lock.
	virtual void unlock() = 0;
	//! Bytes per row.
	virtual u32 getPitch() const = 0;
};

//! Depth cells (1/w).
typedef ICellBuffer<f32> IDepthBuffer;
//! Stencil cells.
typedef ICellBuffer<u32> IStencilBuffer;

//! The one implementation of both buffers.
template <class Cell>
class CCellBuffer : public ICellBuffer<Cell>
{
public:
	explicit CCellBuffer(const core::dimension2du& size)
	{
		setSize(size);
	}

	void clear() override
	{
		std::fill(Cells.begin(), Cells.end(), Cell(0));
	}
	void setSize(const core::dimension2du& size) override
	{
		if (size == Size && !Cells.empty())
			return;
		Size = size;
		Cells.assign((size_t)size.Width * size.Height + 1, Cell(0));
	}
	const core::dimension2du& getSize() const override
	{
		return Size;
	}
	Cell* lock() override
	{
		return Cells.data();
	}
	void unlock() override
	{
	}
	u32 getPitch() const override
	{
		return Size.Width * 4;
	}

private:
	core::dimension2du Size;
	// One spare cell so that an empty buffer still has an address.
	std::vector<Cell> Cells;
};

typedef CCellBuffer<f32> CDepthBuffer;
typedef CCellBuffer<u32> CStencilBuffer;

} // end namespace video
} // end namespace qel

#endif
