// Debug drawings a node can show (a bit set).
#ifndef QEL_E_DEBUG_SCENE_TYPES_H_INCLUDED
#define QEL_E_DEBUG_SCENE_TYPES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace scene
{

//! Bits of a node's debug data display.
enum EDebugSceneType : u32
{
	DebugOff = 0,
	DebugBoundingBox = 1,
	DebugNormals = 2,
	DebugSkeleton = 4,
	DebugWireOverlay = 8,
	DebugHalfTransparency = 16,
	DebugBufferBoxes = 32,
	DebugFull = 0xffffffff
};

} // end namespace scene
} // end namespace qel

#endif
