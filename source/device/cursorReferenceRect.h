// The reference rectangle that cursor positions are measured in, shared by every cursor control.
#ifndef QEL_CURSOR_REFERENCE_RECT_H_INCLUDED
#define QEL_CURSOR_REFERENCE_RECT_H_INCLUDED

#include "core/rect.h"

namespace qel
{
namespace gui
{

//! The rectangle a cursor control keeps for rect: a zero or odd side grows by one pixel, so the
//! centre lies on a whole pixel and relative positions never divide by zero.
inline core::recti evenReferenceRect(const core::recti& rect)
{
	core::recti even = rect;
	const s32 height = even.getHeight();
	if (height == 0 || (height & 1))
		even.LowerRightCorner.Y += 1;
	const s32 width = even.getWidth();
	if (width == 0 || (width & 1))
		even.LowerRightCorner.X += 1;
	return even;
}

} // end namespace gui
} // end namespace qel

#endif
