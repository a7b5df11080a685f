// Process-wide state of the foundation layer.
#include "qelTypes.h"
