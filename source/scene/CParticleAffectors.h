// The particle affectors: attraction, fade-out, gravity, rotation and scale.
#ifndef QEL_C_PARTICLE_AFFECTORS_H_INCLUDED
#define QEL_C_PARTICLE_AFFECTORS_H_INCLUDED

#include "scene/IParticleAttractionAffector.h"
#include "scene/IParticleFadeOutAffector.h"
#include "scene/IParticleGravityAffector.h"
#include "scene/IParticleRotationAffector.h"

namespace qel
{
namespace scene
{

//! The enabled flag every affector has.
template <class TInterface>
class CParticleAffectorBase : public TInterface
{
public:
	void setEnabled(bool enabled) override { Enabled = enabled; }
	bool getEnabled() const override { return Enabled; }

protected:
	// A new affector works at once. The flag does not block the call itself: affect() in each
	// class below tests it.
	bool Enabled = true;
};

// Moves particles towards Point or away from it at a steady speed. Only pos is changed; the
// particle's own movement vector stays as it was.
class CParticleAttractionAffector : public CParticleAffectorBase<IParticleAttractionAffector>
{
public:
	CParticleAttractionAffector(const core::vector3df& point, f32 speed, bool attract, bool affectX, bool affectY,
		bool affectZ)
		: Point(point), Speed(speed), AffectX(affectX), AffectY(affectY), AffectZ(affectZ), Attract(attract)
	{
	}
	void affect(u32 now, SParticle* particlearray, u32 count) override;
	void setPoint(const core::vector3df& point) override { Point = point; }
	void setAttract(bool attract) override { Attract = attract; }
	void setAffectX(bool affect) override { AffectX = affect; }
	void setAffectY(bool affect) override { AffectY = affect; }
	void setAffectZ(bool affect) override { AffectZ = affect; }
	const core::vector3df& getPoint() const override { return Point; }
	bool getAttract() const override { return Attract; }
	bool getAffectX() const override { return AffectX; }
	bool getAffectY() const override { return AffectY; }
	bool getAffectZ() const override { return AffectZ; }
	void setSpeed(f32 speed) override { Speed = speed; }
	f32 getSpeed() const override { return Speed; }
	EParticleAffectorType getType() const override { return ParticleAffectorAttract; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	core::vector3df Point;
	// Units per second. A negative value reverses the motion, just as switching Attract does.
	f32 Speed;
	// The axis flags mask the finished step, and the remaining axes are not lengthened to make up
	// for it: a step of (3, 4, 0) without AffectY moves the particle 3 along X.
	bool AffectX, AffectY, AffectZ, Attract;
	// Time of the latest affect() call in milliseconds, 0 before the first.
	u32 LastTime = 0;
};

// Blends particles into TargetColor during the last FadeOutTime milliseconds of their life. The
// colour follows from startColor and endTime alone, so nothing is remembered between calls and the
// step length does not matter.
class CParticleFadeOutAffector : public CParticleAffectorBase<IParticleFadeOutAffector>
{
public:
	// A fade time of 0 becomes 1 ms because affect() divides by it.
	CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime)
		: TargetColor(targetColor), FadeOutTime(fadeOutTime ? (f32)fadeOutTime : 1.0f)
	{
	}
	void affect(u32 now, SParticle* particlearray, u32 count) override;
	void setTargetColor(const video::SColor& targetColor) override { TargetColor = targetColor; }
	// Zero, negative and NaN values all fail the comparison and become 1 ms; a fraction such as
	// 0.5 is kept.
	void setFadeOutTime(f32 fadeOutTime) override { FadeOutTime = fadeOutTime > 0 ? fadeOutTime : 1.0f; }
	const video::SColor& getTargetColor() const override { return TargetColor; }
	f32 getFadeOutTime() const override { return FadeOutTime; }
	EParticleAffectorType getType() const override { return ParticleAffectorFadeOut; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	video::SColor TargetColor;
	// Milliseconds, greater than 0 after construction, the setter and loading.
	f32 FadeOutTime;
};

// Leads each particle from its start movement over to Gravity as it ages. The vector is computed
// anew from startVector on each enabled call, so changes that another affector made to it before
// are overwritten.
class CParticleGravityAffector : public CParticleAffectorBase<IParticleGravityAffector>
{
public:
	CParticleGravityAffector(const core::vector3df& gravity, f32 timeForceLost)
		: TimeForceLost(timeForceLost), Gravity(gravity)
	{
	}
	void affect(u32 now, SParticle* particlearray, u32 count) override;
	void setTimeForceLost(f32 timeForceLost) override { TimeForceLost = timeForceLost; }
	void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
	f32 getTimeForceLost() const override { return TimeForceLost; }
	const core::vector3df& getGravity() const override { return Gravity; }
	EParticleAffectorType getType() const override { return ParticleAffectorGravity; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	// Milliseconds until nothing of the start movement is left. It is stored unchecked; affect()
	// tests for zero or less before it divides.
	f32 TimeForceLost;
	// A movement vector, not an acceleration: once the start force is lost, the particle moves
	// with exactly this vector.
	core::vector3df Gravity;
};

// Turns particle positions around PivotPoint. The movement vector is not turned along with them.
class CParticleRotationAffector : public CParticleAffectorBase<IParticleRotationAffector>
{
public:
	CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint)
		: PivotPoint(pivotPoint), Speed(speed)
	{
	}
	void affect(u32 now, SParticle* particlearray, u32 count) override;
	void setPivotPoint(const core::vector3df& point) override { PivotPoint = point; }
	void setSpeed(const core::vector3df& speed) override { Speed = speed; }
	const core::vector3df& getPivotPoint() const override { return PivotPoint; }
	const core::vector3df& getSpeed() const override { return Speed; }
	EParticleAffectorType getType() const override { return ParticleAffectorRotate; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	core::vector3df PivotPoint;
	// Degrees per second for each axis: X turns in the YZ plane, Y in XZ and Z in XY. A component
	// of 0 leaves out its turn.
	core::vector3df Speed;
	// Start of the next step in milliseconds; 0 until affect() has been called.
	u32 LastTime = 0;
};

// Changes the particle size evenly over the life span. It implements the general affector
// interface, which leaves the constructor and deserializeAttributes as the ways to set ScaleTo.
class CParticleScaleAffector : public CParticleAffectorBase<IParticleAffector>
{
public:
	explicit CParticleScaleAffector(const core::dimension2df& scaleTo) : ScaleTo(scaleTo) {}
	void affect(u32 now, SParticle* particlearray, u32 count) override;
	EParticleAffectorType getType() const override { return ParticleAffectorScale; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	// The amount added to the start size by the end of life, not the final size. Negative values
	// shrink the particle.
	core::dimension2df ScaleTo;
};

} // end namespace scene
} // end namespace qel

#endif
