// The shape emitters: point, box, sphere, ring and cylinder.
#ifndef QEL_C_PARTICLE_EMITTERS_H_INCLUDED
#define QEL_C_PARTICLE_EMITTERS_H_INCLUDED

#include "scene/CParticleEmitterBase.h"
#include "scene/IParticleBoxEmitter.h"
#include "scene/IParticleCylinderEmitter.h"
#include "scene/IParticleRingEmitter.h"
#include "scene/IParticleSphereEmitter.h"

namespace qel
{
namespace scene
{

//! One particle per call at the origin, however long the step.
class CParticlePointEmitter : public CParticleEmitterBase<IParticleEmitter>
{
public:
	explicit CParticlePointEmitter(const SParticleEmitterSettings& s) : CParticleEmitterBase(s) {}
	// Replaces the base version entirely, so startPosition() and the Particles array play no part
	// for this emitter.
	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;
	EParticleEmitterType getType() const override { return ParticleEmitterPoint; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	// A member because emitt() hands out its address; a local particle would be gone before the
	// caller could read it.
	SParticle Particle{};
};

// Starts particles at random places within an axis-aligned box. Counting, life time, colour and
// size are left to the base class.
class CParticleBoxEmitter : public CParticleEmitterBase<IParticleBoxEmitter>
{
public:
	CParticleBoxEmitter(const core::aabbox3df& box, const SParticleEmitterSettings& s)
		: CParticleEmitterBase(s), Box(box)
	{
	}
	// The box is taken as given. Only loading from attributes replaces sides that are not
	// positive.
	void setBox(const core::aabbox3df& box) override { Box = box; }
	const core::aabbox3df& getBox() const override { return Box; }
	EParticleEmitterType getType() const override { return ParticleEmitterBox; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

protected:
	// Called by the base emitt() once for each due particle, with one random draw per axis.
	core::vector3df startPosition() override;

private:
	core::aabbox3df Box;
};

// Starts particles at a random distance of up to Radius from Center, in a direction made by three
// random turns.
class CParticleSphereEmitter : public CParticleEmitterBase<IParticleSphereEmitter>
{
public:
	CParticleSphereEmitter(const core::vector3df& center, f32 radius, const SParticleEmitterSettings& s)
		: CParticleEmitterBase(s), Center(center), Radius(radius)
	{
	}
	void setCenter(const core::vector3df& center) override { Center = center; }
	// Not checked. With a radius of 0 each particle starts exactly at Center.
	void setRadius(f32 radius) override { Radius = radius; }
	const core::vector3df& getCenter() const override { return Center; }
	f32 getRadius() const override { return Radius; }
	EParticleEmitterType getType() const override { return ParticleEmitterSphere; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

protected:
	// Uses four random draws, one for the distance and three for the angles.
	core::vector3df startPosition() override;

private:
	core::vector3df Center;
	f32 Radius;
};

// Starts particles in a flat band around Center. The band lies in the XZ plane, so each start has
// the height of Center.
class CParticleRingEmitter : public CParticleEmitterBase<IParticleRingEmitter>
{
public:
	// Radius and thickness have the same type, so the compiler does not notice if a caller swaps
	// them.
	CParticleRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
		const SParticleEmitterSettings& s)
		: CParticleEmitterBase(s), Center(center), Radius(radius), RingThickness(ringThickness)
	{
	}
	void setCenter(const core::vector3df& center) override { Center = center; }
	void setRadius(f32 radius) override { Radius = radius; }
	void setRingThickness(f32 ringThickness) override { RingThickness = ringThickness; }
	const core::vector3df& getCenter() const override { return Center; }
	f32 getRadius() const override { return Radius; }
	f32 getRingThickness() const override { return RingThickness; }
	EParticleEmitterType getType() const override { return ParticleEmitterRing; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

protected:
	// Uses three draws: the offset from Radius, the side of the band and the angle around Center.
	core::vector3df startPosition() override;

private:
	core::vector3df Center;
	f32 Radius;
	// Full width of the band, half of it on each side of Radius. A value of 0 leaves a thin
	// circle.
	f32 RingThickness;
};

// Starts particles on a disc or circle around Center in the XZ plane and then shifts them along
// Normal by up to Length. Center therefore marks the middle of one end, not of the whole body.
class CParticleCylinderEmitter : public CParticleEmitterBase<IParticleCylinderEmitter>
{
public:
	// The order is radius, normal, length, which differs from the order of the members.
	CParticleCylinderEmitter(const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length,
		bool outlineOnly, const SParticleEmitterSettings& s)
		: CParticleEmitterBase(s), Center(center), Normal(normal), Radius(radius), Length(length),
		  OutlineOnly(outlineOnly)
	{
	}
	void setCenter(const core::vector3df& center) override { Center = center; }
	void setNormal(const core::vector3df& normal) override { Normal = normal; }
	void setRadius(f32 radius) override { Radius = radius; }
	void setLength(f32 length) override { Length = length; }
	void setOutlineOnly(bool outlineOnly) override { OutlineOnly = outlineOnly; }
	const core::vector3df& getCenter() const override { return Center; }
	const core::vector3df& getNormal() const override { return Normal; }
	f32 getRadius() const override { return Radius; }
	f32 getLength() const override { return Length; }
	bool getOutlineOnly() const override { return OutlineOnly; }
	EParticleEmitterType getType() const override { return ParticleEmitterCylinder; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

protected:
	core::vector3df startPosition() override;

private:
	core::vector3df Center;
	// Stored without normalizing. It needs a length of 1 if Length is to be the real distance
	// between the two ends.
	core::vector3df Normal;
	f32 Radius;
	f32 Length;
	// When set, particles start at exactly Radius from the axis point; otherwise the distance is
	// drawn between 0 and Radius. The shift along Normal is random in both cases.
	bool OutlineOnly;
};

} // end namespace scene
} // end namespace qel

#endif
