// Circle flight: the position is the centre plus cos/sin of the elapsed angle along two unit
// vectors perpendicular to the axis.
#include "scene/CSceneNodeAnimatorFlyCircle.h"
#include "io/IAttributes.h"
#include "scene/ISceneNode.h"
#include <cmath>

namespace qel
{
namespace scene
{

CSceneNodeAnimatorFlyCircle::CSceneNodeAnimatorFlyCircle(u32 time, const core::vector3df& center, f32 radius,
	f32 speed, const core::vector3df& direction, f32 radiusEllipsoid)
	: Center(center), Direction(direction), Radius(radius), RadiusEllipsoid(radiusEllipsoid), Speed(speed),
	  StartTime(time)
{
	init();
}

void CSceneNodeAnimatorFlyCircle::init()
{
	// A zero axis has no plane around it; fall back to the vertical axis.
	if (Direction.equals(core::vector3df(0, 0, 0)))
		Direction.set(0, 1, 0);
	Direction.normalize();
	const core::vector3df aux = Direction.Y != 0 ? core::vector3df(50, 0, 0) : core::vector3df(0, 50, 0);
	VecV = aux.crossProduct(Direction).normalize();
	VecU = VecV.crossProduct(Direction).normalize();
}

void CSceneNodeAnimatorFlyCircle::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	// Before the start the angle runs backwards rather than wrapping around.
	const f32 t = timeMs < StartTime ? (f32)(s32)(timeMs - StartTime) : (f32)(timeMs - StartTime);
	const f32 angle = t * Speed;
	const f32 r2 = RadiusEllipsoid == 0.f ? Radius : RadiusEllipsoid;
	node->setPosition(Center + VecU * (std::cos(angle) * Radius) + VecV * (std::sin(angle) * r2));
}

void CSceneNodeAnimatorFlyCircle::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Center", Center);
	out->addFloat("Radius", Radius);
	out->addFloat("Speed", Speed);
	out->addVector3d("Direction", Direction);
	out->addFloat("RadiusEllipsoid", RadiusEllipsoid);
}

void CSceneNodeAnimatorFlyCircle::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Center = in->getAttributeAsVector3d("Center");
	Radius = in->getAttributeAsFloat("Radius");
	Speed = in->getAttributeAsFloat("Speed");
	Direction = in->getAttributeAsVector3d("Direction");
	StartTime = 0;
	RadiusEllipsoid = in->getAttributeAsFloat("RadiusEllipsoid");
	init();
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyCircle::createClone(ISceneNode*, ISceneManager*)
{
	return new CSceneNodeAnimatorFlyCircle(StartTime, Center, Radius, Speed, Direction, RadiusEllipsoid);
}

} // end namespace scene
} // end namespace qel
