// Every header with a record that crosses the C interface. Each header asserts its own sizes for
// the pointer width it is compiled for; this file only pulls them in (one include per line).
#include "qelTypes.h"
#include "core/vector2d.h"
#include "core/dimension2d.h"
#include "core/rect.h"
#include "video/SColor.h"
#include "core/qelString.h"
#include "IEventReceiver.h"
#include "io/SNamedPath.h"
