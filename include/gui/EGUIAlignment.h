// How an edge of a GUI element follows its parent when the parent changes size.
#ifndef QEL_E_GUI_ALIGNMENT_H_INCLUDED
#define QEL_E_GUI_ALIGNMENT_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace gui
{

enum EGUIAlignment : s32
{
	//! Fixed distance to the parent's upper or left edge.
	EGUIA_UPPERLEFT = 0,
	//! Fixed distance to the parent's lower or right edge.
	EGUIA_LOWERRIGHT,
	//! Moves by half the parent's size change.
	EGUIA_CENTER,
	//! A fixed fraction of the parent's size.
	EGUIA_SCALE,
	EGUIA_COUNT
};

//! Names of the alignments as attributes write them, ended by a null entry.
const c8* const GUIAlignmentNames[] = {"upperLeft", "lowerRight", "center", "scale", 0};
static_assert(sizeof(GUIAlignmentNames) / sizeof(GUIAlignmentNames[0]) == EGUIA_COUNT + 1,
	"one name per alignment");

} // end namespace gui
} // end namespace qel

#endif
