// One texture cut into a grid of equal images (tree views draw their icons from one).
#ifndef QEL_I_GUI_IMAGE_LIST_H_INCLUDED
#define QEL_I_GUI_IMAGE_LIST_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/rect.h"
#include "core/dimension2d.h"

namespace qel
{
namespace gui
{

class IGUIImageList : public virtual IReferenceCounted
{
public:
	//! Draws image index at pos.
	virtual void draw(s32 index, const core::position2di& destPos, const core::rect<s32>* clip = 0) = 0;

	//! Number of images.
	virtual s32 getImageCount() const = 0;

	//! Size of one image.
	virtual core::dimension2di getImageSize() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
