// The built-in font image, compiled into the library from source/gui/data/defaultFont.bmp
// (made by tools/font/makeDefaultFont.py).
#ifndef QEL_BUILT_IN_FONT_H_INCLUDED
#define QEL_BUILT_IN_FONT_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace gui
{
extern const u8 BuiltInFontData[];
extern const u32 BuiltInFontSize;
}
}

#endif
