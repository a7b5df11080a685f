// The shape emitters.
#include "scene/CParticleEmitters.h"

namespace qel
{
namespace scene
{

// Chooses where particles start for a point, box, sphere, ring or cylinder, and stores each
// shape's settings as attributes. For all but the point, the base emitt() gets the number of
// particles from due(), calls startPosition() for each and lets startParticle() fill in the rest.
// The point emitter runs these steps itself for a single particle. When a maximum angle is set,
// startParticle() sends the direction through spreadDirection(), which makes one random turn per
// plane and keeps the vector's length. Settings common to all shapes pass through writeCommon()
// and readCommon().
core::vector3df spreadDirection(const core::vector3df& direction, s32 maxAngleDegrees)
{
	core::vector3df v = direction;
	v.rotateXYBy(os::Random::frand() * maxAngleDegrees);
	v.rotateYZBy(os::Random::frand() * maxAngleDegrees);
	v.rotateXZBy(os::Random::frand() * maxAngleDegrees);
	return v;
}

// ---------------------------------------------------------------------------------------------
// Point

s32 CParticlePointEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	u32 amount = 0;
	// Only the yes or no of due() counts here, not the amount. The call also adds up the elapsed
	// time and restarts the count after an emission.
	if (!due(timeSinceLastCall, amount))
		return 0;
	Particle.pos.set(0, 0, 0);
	startParticle(Particle, now, Direction);
	// The same member is filled each time, so a pointer from an earlier call shows the new
	// particle after the next emission.
	outArray = &Particle;
	return 1;
}

void CParticlePointEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (out)
		writeCommon(out, true);
}

void CParticlePointEmitter::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (in)
		readCommon(in);
}

// ---------------------------------------------------------------------------------------------
// Box

core::vector3df CParticleBoxEmitter::startPosition()
{
	const core::vector3df extent = Box.getExtent();
	// Separate statements fix the order of the random draws; as arguments of one call they could
	// be evaluated in any order.
	const f32 x = Box.MinEdge.X + os::Random::frand() * extent.X;
	const f32 y = Box.MinEdge.Y + os::Random::frand() * extent.Y;
	const f32 z = Box.MinEdge.Z + os::Random::frand() * extent.Z;
	return core::vector3df(x, y, z);
}

void CParticleBoxEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	// Half the extent is stored, without the position: a box from (0, 0, 0) to (4, 2, 6) is
	// written as (2, 1, 3).
	out->addVector3d("Box", Box.getExtent() * 0.5f);
	writeCommon(out, true);
}

void CParticleBoxEmitter::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	core::vector3df half = in->getAttributeAsVector3d("Box");
	// The negated comparison catches NaN as well as zero and negative values, so each side of the
	// box gets a positive length.
	for (f32* c : {&half.X, &half.Y, &half.Z})
		if (!(*c > 0))
			*c = 1;
	// The box is rebuilt around the origin: a half extent of (2, 1, 3) reaches from (-2, -1, -3)
	// to (2, 1, 3).
	Box = core::aabbox3df(-half, half);
	readCommon(in);
}

// ---------------------------------------------------------------------------------------------
// Sphere

core::vector3df CParticleSphereEmitter::startPosition()
{
	// The offset lies on one axis so the turns keep it at distance d from the centre.
	const f32 d = os::Random::frand() * Radius;
	core::vector3df pos(Center.X + d, Center.Y, Center.Z);
	// Center is passed to each turn as the pivot; without it the point would swing around the
	// origin.
	pos.rotateXYBy(os::Random::frand() * 360.f, Center);
	pos.rotateYZBy(os::Random::frand() * 360.f, Center);
	pos.rotateXZBy(os::Random::frand() * 360.f, Center);
	return pos;
}

void CParticleSphereEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Center", Center);
	out->addFloat("Radius", Radius);
	writeCommon(out, true);
}

void CParticleSphereEmitter::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Center = in->getAttributeAsVector3d("Center");
	Radius = in->getAttributeAsFloat("Radius");
	readCommon(in);
}

// ---------------------------------------------------------------------------------------------
// Ring

core::vector3df CParticleRingEmitter::startPosition()
{
	const f32 r = RingThickness * os::Random::frand() * 0.5f;
	// A random bit picks the inner or outer half of the band. With Radius 10, RingThickness 4 and
	// a draw of 0.5, r is 1 and m is -9 or 11, which puts the particle 9 or 11 from Center.
	const f32 m = (os::Random::rand() & 1) ? r - Radius : Radius + r;
	core::vector3df pos(Center.X + m, Center.Y, Center.Z);
	pos.rotateXZBy(os::Random::frand() * 360.f, Center);
	return pos;
}

void CParticleRingEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Center", Center);
	out->addFloat("Radius", Radius);
	out->addFloat("RingThickness", RingThickness);
	writeCommon(out, true);
}

void CParticleRingEmitter::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Center = in->getAttributeAsVector3d("Center");
	Radius = in->getAttributeAsFloat("Radius");
	RingThickness = in->getAttributeAsFloat("RingThickness");
	readCommon(in);
}

// ---------------------------------------------------------------------------------------------
// Cylinder

core::vector3df CParticleCylinderEmitter::startPosition()
{
	const f32 d = OutlineOnly ? Radius : Radius * os::Random::frand();
	core::vector3df pos(Center.X + d, Center.Y, Center.Z);
	pos.rotateXZBy(os::Random::frand() * 360.f, Center);
	// The shift comes after the turn, which has Center as its pivot. Normal is used at its own
	// length: (0, 1, 0) with Length 5 and a draw of 0.5 lifts the start by 2.5.
	pos += Normal * (Length * os::Random::frand());
	return pos;
}

void CParticleCylinderEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Center", Center);
	out->addVector3d("Normal", Normal);
	// false leaves out the angle, which is written further down, so it does not appear twice.
	// readCommon() finds it by name wherever it stands.
	writeCommon(out, false);
	out->addFloat("Radius", Radius);
	out->addFloat("Length", Length);
	out->addInt("MaxAngleDegrees", MaxAngleDegrees);
	out->addBool("OutlineOnly", OutlineOnly);
}

void CParticleCylinderEmitter::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Center = in->getAttributeAsVector3d("Center");
	Normal = in->getAttributeAsVector3d("Normal");
	readCommon(in);
	Radius = in->getAttributeAsFloat("Radius");
	Length = in->getAttributeAsFloat("Length");
	OutlineOnly = in->getAttributeAsBool("OutlineOnly");
}

} // end namespace scene
} // end namespace qel
