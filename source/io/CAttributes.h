// Factory of attribute collections.
#ifndef QEL_C_ATTRIBUTES_H_INCLUDED
#define QEL_C_ATTRIBUTES_H_INCLUDED

#include "io/IAttributes.h"

namespace qel
{
namespace video
{
class IVideoDriver;
} // end namespace video

namespace io
{

//! A new empty collection; texture names resolve through the driver when one is given.
IAttributes* createAttributes(video::IVideoDriver* driver = 0);

} // end namespace io
} // end namespace qel

#endif
