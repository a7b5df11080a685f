// The particle affectors.
#include "scene/CParticleAffectors.h"
#include "io/IAttributes.h"

namespace qel
{
namespace scene
{

namespace
{

//! Records now as the last time; false on the first call, which only records it.
bool advance(u32& lastTime, u32 now, u32& previous)
{
	// The old time has to be copied out before it is replaced, or each step would measure 0 ms.
	previous = lastTime;
	lastTime = now;
	// A stored time of 0 stands for "no call yet". Without this test the first step would span the
	// whole clock value, not a frame.
	return previous != 0;
}

} // end anonymous namespace

// ---------------------------------------------------------------------------------------------
// Attraction

void CParticleAttractionAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
	u32 previous = 0;
	// advance() stands first so that the time is recorded even while the affector is disabled.
	// Switched on again after a pause of 10 seconds, it then moves particles by the latest step
	// only, not by 10 seconds at once.
	if (!advance(LastTime, now, previous) || !Enabled)
		return;
	// Distance covered in this step: 50 ms at a Speed of 20 gives 0.05 * 20 = 1 unit.
	const f32 step = (f32)(now - previous) / 1000.f * Speed;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particlearray[i];
		// normalize leaves a zero vector alone, so a particle on the point stays put.
		core::vector3df d = (Point - p.pos).normalize() * step;
		if (!Attract)
			d = -d;
		if (AffectX)
			p.pos.X += d.X;
		if (AffectY)
			p.pos.Y += d.Y;
		if (AffectZ)
			p.pos.Z += d.Z;
	}
}

// Enabled and LastTime are not written. The names used here have to match those in
// deserializeAttributes, which looks values up by name.
void CParticleAttractionAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Point", Point);
	out->addFloat("Speed", Speed);
	out->addBool("AffectX", AffectX);
	out->addBool("AffectY", AffectY);
	out->addBool("AffectZ", AffectZ);
	out->addBool("Attract", Attract);
}

void CParticleAttractionAffector::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Point = in->getAttributeAsVector3d("Point");
	Speed = in->getAttributeAsFloat("Speed");
	AffectX = in->getAttributeAsBool("AffectX");
	AffectY = in->getAttributeAsBool("AffectY");
	AffectZ = in->getAttributeAsBool("AffectZ");
	Attract = in->getAttributeAsBool("Attract");
}

// ---------------------------------------------------------------------------------------------
// Fade-out

void CParticleFadeOutAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particlearray[i];
		// The test also keeps the unsigned subtraction below from wrapping to a huge remaining
		// time.
		if (p.endTime < now)
			continue; // dead, removed by the node in this step
		const f32 remaining = (f32)(p.endTime - now);
		// The factor falls to 0 at endTime, where TargetColor is reached: with 250 ms left of a
		// FadeOutTime of 1000 it is 0.25. Blending from startColor, not from the current colour,
		// keeps the fade from compounding over repeated calls.
		if (remaining < FadeOutTime)
			p.color = p.startColor.getInterpolated(TargetColor, remaining / FadeOutTime);
	}
}

void CParticleFadeOutAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addColor("TargetColor", TargetColor);
	out->addFloat("FadeOutTime", FadeOutTime);
}

void CParticleFadeOutAffector::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	TargetColor = in->getAttributeAsColor("TargetColor");
	// The setter turns a stored value of zero or less into 1 ms, so the division in affect() keeps
	// a positive divisor.
	setFadeOutTime(in->getAttributeAsFloat("FadeOutTime"));
}

// ---------------------------------------------------------------------------------------------
// Gravity

void CParticleGravityAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particlearray[i];
		// The times are unsigned, so a particle that starts later than now would get a huge age
		// without the comparison; it counts as age 0.
		const f32 age = now > p.startTime ? (f32)(now - p.startTime) : 0.f;
		// A force lost at once (0 ms or less) gives the gravity vector alone.
		f32 x = TimeForceLost > 0 ? age / TimeForceLost : 1.f;
		// Past TimeForceLost x stays at 1, so the movement rests at Gravity and does not run
		// beyond it. At age 500 with a TimeForceLost of 2000, x is 0.25: three quarters of
		// startVector and one quarter of Gravity.
		x = core::clamp(x, 0.f, 1.f);
		p.vector = p.startVector.getInterpolated(Gravity, 1.f - x);
	}
}

void CParticleGravityAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Gravity", Gravity);
	out->addFloat("TimeForceLost", TimeForceLost);
}

void CParticleGravityAffector::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Gravity = in->getAttributeAsVector3d("Gravity");
	TimeForceLost = in->getAttributeAsFloat("TimeForceLost");
}

// ---------------------------------------------------------------------------------------------
// Rotation

void CParticleRotationAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
	u32 previous = 0;
	// As with attraction, the time is recorded before Enabled is looked at.
	if (!advance(LastTime, now, previous) || !Enabled)
		return;
	// Seconds in this step. A Speed of 90 over 500 ms turns a particle by 45 degrees.
	const f64 dt = (f64)(now - previous) / 1000.0;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particlearray[i];
		// The turns build on each other in the order X, Y, Z. When more than one component is set,
		// another order would lead to another position.
		if (Speed.X != 0)
			p.pos.rotateYZBy(Speed.X * dt, PivotPoint);
		if (Speed.Y != 0)
			p.pos.rotateXZBy(Speed.Y * dt, PivotPoint);
		if (Speed.Z != 0)
			p.pos.rotateXYBy(Speed.Z * dt, PivotPoint);
	}
}

void CParticleRotationAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("PivotPoint", PivotPoint);
	out->addVector3d("Speed", Speed);
}

void CParticleRotationAffector::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	PivotPoint = in->getAttributeAsVector3d("PivotPoint");
	Speed = in->getAttributeAsVector3d("Speed");
}

// ---------------------------------------------------------------------------------------------
// Scale

void CParticleScaleAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particlearray[i];
		// A particle with no life span is at the end of it.
		const u32 life = p.endTime - p.startTime;
		// t goes from 0 at startTime to 1 at endTime. For a life from 1000 to 3000 and now at 1500
		// it is 0.25, so a start size of 2 with a ScaleTo of 8 gives 4.
		const f32 t = life ? (f32)(now - p.startTime) / (f32)life : 1.f;
		// The sum starts from startSize, since adding to size would pile up the growth on every
		// call.
		p.size = p.startSize + ScaleTo * t;
	}
}

void CParticleScaleAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	// The size is stored as two floats whose names differ from the member's, so a change of name
	// has to be made on the reading side too.
	out->addFloat("ScaleToWidth", ScaleTo.Width);
	out->addFloat("ScaleToHeight", ScaleTo.Height);
}

void CParticleScaleAffector::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	ScaleTo.Width = in->getAttributeAsFloat("ScaleToWidth");
	ScaleTo.Height = in->getAttributeAsFloat("ScaleToHeight");
}

} // end namespace scene
} // end namespace qel
