// The mesh viewer: a sunken pane with the mesh's first frame drawn in a view port of its own,
// turning about the vertical axis through the middle of its bounding box.
#include "gui/CGUIMeshViewer.h"
#include "gui/guiControls.h"
#include "os/qelClock.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "video/IVideoDriver.h"

#include <cmath>

namespace qel
{
namespace gui
{
namespace
{
//! Degrees the mesh turns per second.
const f32 TurnSpeed = 20.f;
//! Field of view of the viewer's camera, in radians.
const f32 FieldOfView = core::PI / 4.f;
}

CGUIMeshViewer::CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIMeshViewer(environment, parent, id, rectangle), Mesh(0)
{
	setDebugName("CGUIMeshViewer");
	// without lights in the view a lit mesh would be black
	Material.Lighting = false;
}

CGUIMeshViewer::~CGUIMeshViewer()
{
	hold(Mesh, (scene::IAnimatedMesh*)0);
}

void CGUIMeshViewer::setMesh(scene::IAnimatedMesh* mesh)
{
	hold(Mesh, mesh);
}

void CGUIMeshViewer::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : 0;
	if (!skin || !driver)
		return;

	skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_FACE), false, true, AbsoluteRect, &AbsoluteClippingRect);

	core::rect<s32> port(AbsoluteRect.UpperLeftCorner + core::position2di(2, 2),
		AbsoluteRect.LowerRightCorner - core::position2di(2, 2));
	port.clipAgainst(AbsoluteClippingRect);
	scene::IMesh* frame = Mesh ? Mesh->getMesh(0) : 0;
	// a box of infinite or undefined corners gives no camera to look at it from
	const bool finite = frame && std::isfinite(frame->getBoundingBox().getRadius())
		&& std::isfinite(frame->getBoundingBox().getCenter().getLengthSQ());
	if (finite && port.isValid() && port.getWidth() > 0 && port.getHeight() > 0)
	{
		const core::rect<s32> oldPort = driver->getViewPort();
		const core::matrix4 oldProjection = driver->getTransform(video::TransformState::Projection);
		const core::matrix4 oldView = driver->getTransform(video::TransformState::View);
		const core::matrix4 oldWorld = driver->getTransform(video::TransformState::World);

		// The camera looks along +z at the middle of the box from where the whole box fits.
		const core::aabbox3df& box = frame->getBoundingBox();
		const core::vector3df centre = box.getCenter();
		const f32 radius = core::max_(box.getRadius(), 0.001f);
		const f32 distance = radius / std::sin(FieldOfView / 2.f);
		// The view port may be clipped; the projection keeps the aspect of the whole rectangle.
		const f32 aspect = (f32)core::max_(AbsoluteRect.getWidth() - 4, 1) / (f32)core::max_(AbsoluteRect.getHeight() - 4, 1);
		core::matrix4 projection;
		projection.buildProjectionMatrixPerspectiveFovLH(FieldOfView, aspect, distance * 0.1f, distance + radius * 2.f);
		core::matrix4 view;
		view.buildCameraLookAtMatrixLH(centre - core::vector3df(0.f, 0.f, distance), centre, core::vector3df(0.f, 1.f, 0.f));
		core::matrix4 world;
		world.setRotationDegrees(core::vector3df(0.f, std::fmod((f32)os::Clock::getTime() * TurnSpeed / 1000.f, 360.f), 0.f));
		core::vector3df turned;
		world.rotateVect(turned, centre);
		world.setTranslation(centre - turned);

		driver->setViewPort(port);
		driver->setTransform(video::TransformState::Projection, projection);
		driver->setTransform(video::TransformState::View, view);
		driver->setTransform(video::TransformState::World, world);
		for (u32 i = 0; i < frame->getMeshBufferCount(); ++i)
		{
			scene::IMeshBuffer* buffer = frame->getMeshBuffer(i);
			if (!buffer)
				continue;
			driver->setMaterial(Material);
			driver->drawMeshBuffer(buffer);
		}
		driver->setTransform(video::TransformState::World, oldWorld);
		driver->setTransform(video::TransformState::View, oldView);
		driver->setTransform(video::TransformState::Projection, oldProjection);
		driver->setViewPort(oldPort);
	}
	IGUIElement::draw();
}

} // end namespace gui
} // end namespace qel
