// Video driver types: which renderer a device creates.
#ifndef QEL_E_DRIVER_TYPES_H_INCLUDED
#define QEL_E_DRIVER_TYPES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace video
{

//! Kinds of video driver. No other value names a driver.
enum EDriverType : s32
{
	//! Renders nothing; every other operation works.
	DRIVER_NULL = 0,
	//! The simple, fast software renderer.
	DRIVER_SOFTWARE = 1,
	//! The perspective-correct software rasteriser.
	DRIVER_TAVRINE = 2,
	//! OpenGL (compatibility profile).
	DRIVER_OPENGL = 3
};

//! Number of driver types.
constexpr int DRIVER_TYPE_COUNT = 4;

} // end namespace video
} // end namespace qel

#endif
