// The X11 types that the device's headers name, declared without the X headers: their macros
// (None, Always, Bool, Status, ...) clash with names of the engine, so only .cpp files include
// them, after every engine header.
#ifndef QEL_X11_TYPES_H_INCLUDED
#define QEL_X11_TYPES_H_INCLUDED

typedef struct _XDisplay Display;
union _XEvent;
struct _XImage;

namespace qel
{
namespace x11
{
//! Windows, atoms, colour maps and cursors are resource identifiers (XID) of the server.
typedef unsigned long Window;
typedef unsigned long Atom;
typedef unsigned long Colormap;
typedef unsigned long Cursor;
} // end namespace x11
} // end namespace qel

#endif
