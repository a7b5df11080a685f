// The billboard.
#include "scene/CBillboardSceneNode.h"
#include "io/IAttributes.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

// Keeps a quad of four vertices whose texture coordinates, indices and colours stay stored between
// frames, while render() recomputes the corner positions and normals in world space from the
// active camera. The setSize overloads replace zero sizes and refresh the bounding box, and both
// the constructor and attribute loading pass their values through them. Colours are held only in
// the vertices, so reading or saving them takes them back from there.
CBillboardSceneNode::CBillboardSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
	const core::vector3df& position, const core::dimension2d<f32>& size, video::SColor colorTop,
	video::SColor colorBottom)
	: IBillboardSceneNode(parent, mgr, id, position), TopEdgeWidth(0.f)
{
	setSize(size);

	// Both triangles share the diagonal from corner 0 to corner 2 and run in the same winding
	// direction, so culling treats them alike.
	static const u16 quad[6] = {0, 2, 1, 0, 3, 2};
	for (u32 i = 0; i < 6; ++i)
		indices[i] = quad[i];

	vertices[0].TCoords.set(1.0f, 1.0f);
	vertices[1].TCoords.set(1.0f, 0.0f);
	vertices[2].TCoords.set(0.0f, 0.0f);
	vertices[3].TCoords.set(0.0f, 1.0f);
	setColor(colorTop, colorBottom);
}

void CBillboardSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
		SceneManager->registerNodeForRendering(this);
	ISceneNode::OnRegisterSceneNode();
}

void CBillboardSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera || !driver)
		return;

	// Only the position is taken from the node's transformation; its rotation and scale do not
	// affect the quad.
	const core::vector3df pos = getAbsolutePosition();
	const core::vector3df campos = camera->getAbsolutePosition();
	// The camera's viewing direction is used, not the line from camera to billboard, so billboards
	// seen by one camera lie in parallel planes.
	core::vector3df view = camera->getTarget() - campos;
	view.normalize();

	const core::vector3df up = camera->getUpVector();
	core::vector3df horizontal = up.crossProduct(view);
	// The cross product is zero when the camera looks along its up vector. Swapping X and Y then
	// gives a usable side axis: up (0, 1, 0) yields (1, 0, 0).
	if (horizontal.getLength() == 0)
		horizontal.set(up.Y, up.X, up.Z);
	horizontal.normalize();
	// Must come before the next line, while horizontal still has length 1. With a bottom width of
	// 4 and a top width of 2, the corners lie 2 and 1 units from the centre line.
	core::vector3df topHorizontal = horizontal * 0.5f * TopEdgeWidth;
	horizontal *= 0.5f * Size.Width;

	// This axis points down the screen: with up +Y and view +Z, horizontal is +X and vertical is
	// -Y. Adding it below therefore gives the bottom corners.
	core::vector3df vertical = horizontal.crossProduct(view);
	vertical.normalize();
	vertical *= 0.5f * Size.Height;

	// Reversed only after the cross products, which need the forward direction; the normals then
	// point back towards the camera.
	view *= -1.0f;
	for (video::S3DVertex& v : vertices)
		v.Normal = view;

	vertices[0].Pos = pos + horizontal + vertical;
	vertices[1].Pos = pos + topHorizontal - vertical;
	vertices[2].Pos = pos - topHorizontal - vertical;
	vertices[3].Pos = pos - horizontal + vertical;

	if (DebugDataVisible & DebugBoundingBox)
	{
		driver->setTransform(video::TransformState::World, AbsoluteTransformation);
		video::SMaterial m;
		m.Lighting = false;
		driver->setMaterial(m);
		driver->draw3DBox(Box, video::SColor(0, 208, 195, 152));
	}

	// The corners are already in world space, so the node's transformation must not be applied
	// again. This also replaces the one set for the debug box.
	driver->setTransform(video::TransformState::World, core::IdentityMatrix);
	driver->setMaterial(Material);
	driver->drawIndexedTriangleList(vertices, 4, indices, 2);
}

void CBillboardSceneNode::updateBox(f32 width)
{
	// Height 12 and width 6 give 18 / 6 = 3, so the box is a cube from -3 to 3 on each axis.
	const f32 avg = (Size.Height + width) / 6;
	Box.MinEdge.set(-avg, -avg, -avg);
	Box.MaxEdge.set(avg, avg, avg);
}

void CBillboardSceneNode::setSize(const core::dimension2d<f32>& size)
{
	Size = size;
	if (core::equals(Size.Width, 0.0f))
		Size.Width = 1.0f;
	// Taken after the zero check, so a width of 0 makes both edges 1.
	TopEdgeWidth = Size.Width;
	if (core::equals(Size.Height, 0.0f))
		Size.Height = 1.0f;
	updateBox(Size.Width);
}

void CBillboardSceneNode::setSize(f32 height, f32 bottomEdgeWidth, f32 topEdgeWidth)
{
	Size.set(bottomEdgeWidth, height);
	TopEdgeWidth = topEdgeWidth;
	if (core::equals(Size.Height, 0.0f))
		Size.Height = 1.0f;
	// The widths are judged as a pair: 0 and 0 become 1 and 1, while 0 and 4 stay as given.
	if (core::equals(Size.Width, 0.f) && core::equals(TopEdgeWidth, 0.f))
	{
		Size.Width = 1.0f;
		TopEdgeWidth = 1.0f;
	}
	updateBox(core::max_(Size.Width, TopEdgeWidth));
}

void CBillboardSceneNode::getSize(f32& height, f32& bottomEdgeWidth, f32& topEdgeWidth) const
{
	height = Size.Height;
	bottomEdgeWidth = Size.Width;
	topEdgeWidth = TopEdgeWidth;
}

void CBillboardSceneNode::setColor(const video::SColor& overallColor)
{
	for (video::S3DVertex& v : vertices)
		v.Color = overallColor;
}

void CBillboardSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
	// Corners 0 and 3 are the bottom edge, 1 and 2 the top; getColor and the attribute code rely
	// on this order.
	vertices[0].Color = bottomColor;
	vertices[1].Color = topColor;
	vertices[2].Color = topColor;
	vertices[3].Color = bottomColor;
}

void CBillboardSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
	bottomColor = vertices[0].Color;
	topColor = vertices[1].Color;
}

void CBillboardSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addFloat("Width", Size.Width);
	out->addFloat("TopEdgeWidth", TopEdgeWidth);
	out->addFloat("Height", Size.Height);
	out->addColor("Shade_Top", vertices[1].Color);
	out->addColor("Shade_Down", vertices[0].Color);
}

void CBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	ISceneNode::deserializeAttributes(in, options);
	if (!in)
		return;
	Size.Width = in->getAttributeAsFloat("Width");
	Size.Height = in->getAttributeAsFloat("Height");
	const bool hasTopEdge = in->existsAttribute("TopEdgeWidth");
	// Data without a top edge width describes a rectangle, so the bottom width stands in for it.
	const f32 topEdge = hasTopEdge ? in->getAttributeAsFloat("TopEdgeWidth") : Size.Width;
	if (topEdge != Size.Width)
		setSize(Size.Height, Size.Width, topEdge);
	else
		setSize(Size); // an equal top edge is the plain size, box included
	setColor(in->getAttributeAsColor("Shade_Top"), in->getAttributeAsColor("Shade_Down"));
}

ISceneNode* CBillboardSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CBillboardSceneNode* nb = new CBillboardSceneNode(newParent, newManager, ID, RelativePosition, Size);
	nb->cloneMembers(this, newManager);
	nb->Material = Material;
	// The constructor made the top edge equal to the bottom one, so a differing top width has to
	// be copied afterwards.
	nb->TopEdgeWidth = TopEdgeWidth;
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
