// The mesh viewer control.
#ifndef QEL_C_GUI_MESH_VIEWER_H_INCLUDED
#define QEL_C_GUI_MESH_VIEWER_H_INCLUDED

#include "gui/IGUIMeshViewer.h"

namespace qel
{
namespace gui
{

// Draws a mesh inside a gui pane, using the viewer's own material. The setters only store what
// draw reads later.
class CGUIMeshViewer : public IGUIMeshViewer
{
public:
	CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIMeshViewer() override;

	void setMesh(scene::IAnimatedMesh* mesh) override;
	scene::IAnimatedMesh* getMesh() const override { return Mesh; }
	// Stored as a copy and used by draw for each buffer of the mesh.
	void setMaterial(const video::SMaterial& material) override { Material = material; }
	const video::SMaterial& getMaterial() const override { return Material; }

	void draw() override;

private:
	video::SMaterial Material;
	// Null until setMesh is called; draw then shows the bare pane.
	scene::IAnimatedMesh* Mesh;
};

} // end namespace gui
} // end namespace qel

#endif
