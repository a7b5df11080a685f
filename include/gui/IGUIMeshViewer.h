// A view of a mesh inside a GUI rectangle: the first frame of the mesh, turning slowly, lit and
// projected in a view port of its own.
#ifndef QEL_I_GUI_MESH_VIEWER_H_INCLUDED
#define QEL_I_GUI_MESH_VIEWER_H_INCLUDED

#include "gui/IGUIElement.h"
#include "video/SMaterial.h"

namespace qel
{
namespace scene
{
class IAnimatedMesh;
}
namespace gui
{

class IGUIMeshViewer : public IGUIElement
{
public:
	IGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_MESH_VIEWER, environment, parent, id, rectangle)
	{
	}

	//! The mesh to show (held); null shows nothing.
	virtual void setMesh(scene::IAnimatedMesh* mesh) = 0;
	virtual scene::IAnimatedMesh* getMesh() const = 0;
	//! The material every buffer of the mesh is drawn with.
	virtual void setMaterial(const video::SMaterial& material) = 0;
	virtual const video::SMaterial& getMaterial() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
