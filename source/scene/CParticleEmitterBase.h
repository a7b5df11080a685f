// What all particle emitters share: the common settings, the emission rate and the set-up of new
// particles; each kind adds where its particles start.
#ifndef QEL_C_PARTICLE_EMITTER_BASE_H_INCLUDED
#define QEL_C_PARTICLE_EMITTER_BASE_H_INCLUDED

#include "core/qelArray.h"
#include "io/IAttributes.h"
#include "os/qelRandom.h"
#include "scene/IParticleEmitter.h"

namespace qel
{
namespace scene
{

//! The common settings of a new emitter, in the factories' order.
struct SParticleEmitterSettings
{
	core::vector3df Direction;
	u32 MinParticlesPerSecond;
	u32 MaxParticlesPerSecond;
	video::SColor MinStartColor;
	video::SColor MaxStartColor;
	u32 MinLifeTime;
	u32 MaxLifeTime;
	s32 MaxAngleDegrees;
	core::dimension2df MinStartSize;
	core::dimension2df MaxStartSize;
};

//! The vector turned by frand() x maxAngle degrees in the XY, then YZ, then XZ plane.
core::vector3df spreadDirection(const core::vector3df& direction, s32 maxAngleDegrees);

template <class TInterface>
class CParticleEmitterBase : public TInterface
{
public:
	explicit CParticleEmitterBase(const SParticleEmitterSettings& s)
		: Direction(s.Direction), MinParticlesPerSecond(s.MinParticlesPerSecond),
		  MaxParticlesPerSecond(s.MaxParticlesPerSecond), MinStartColor(s.MinStartColor),
		  MaxStartColor(s.MaxStartColor), MinLifeTime(s.MinLifeTime), MaxLifeTime(s.MaxLifeTime),
		  MaxAngleDegrees(s.MaxAngleDegrees), MinStartSize(s.MinStartSize), MaxStartSize(s.MaxStartSize)
	{
	}

	//! One particle per due amount at the kind's start position.
	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override
	{
		u32 amount = 0;
		if (!due(timeSinceLastCall, amount))
			return 0;
		Particles.setUsed(0);
		for (u32 i = 0; i < amount; ++i)
		{
			SParticle p;
			p.pos = startPosition();
			startParticle(p, now, Direction);
			Particles.pushBack(p);
		}
		outArray = Particles.pointer();
		return (s32)Particles.size();
	}

	void setDirection(const core::vector3df& newDirection) override { Direction = newDirection; }
	void setMinParticlesPerSecond(u32 minPPS) override { MinParticlesPerSecond = minPPS; }
	void setMaxParticlesPerSecond(u32 maxPPS) override { MaxParticlesPerSecond = maxPPS; }
	void setMinStartColor(const video::SColor& color) override { MinStartColor = color; }
	void setMaxStartColor(const video::SColor& color) override { MaxStartColor = color; }
	void setMaxStartSize(const core::dimension2df& size) override { MaxStartSize = size; }
	void setMinStartSize(const core::dimension2df& size) override { MinStartSize = size; }
	void setMinLifeTime(u32 lifeTimeMin) override { MinLifeTime = lifeTimeMin; }
	void setMaxLifeTime(u32 lifeTimeMax) override { MaxLifeTime = lifeTimeMax; }
	void setMaxAngleDegrees(s32 maxAngleDegrees) override { MaxAngleDegrees = maxAngleDegrees; }
	const core::vector3df& getDirection() const override { return Direction; }
	u32 getMinParticlesPerSecond() const override { return MinParticlesPerSecond; }
	u32 getMaxParticlesPerSecond() const override { return MaxParticlesPerSecond; }
	const video::SColor& getMinStartColor() const override { return MinStartColor; }
	const video::SColor& getMaxStartColor() const override { return MaxStartColor; }
	const core::dimension2df& getMaxStartSize() const override { return MaxStartSize; }
	const core::dimension2df& getMinStartSize() const override { return MinStartSize; }
	u32 getMinLifeTime() const override { return MinLifeTime; }
	u32 getMaxLifeTime() const override { return MaxLifeTime; }
	s32 getMaxAngleDegrees() const override { return MaxAngleDegrees; }

protected:
	//! Where the next particle starts (kinds that emit through emitt override this).
	virtual core::vector3df startPosition() { return core::vector3df(); }

	/** Adds the elapsed time and, once a particle interval has passed, gives the number of
	particles due (capped at twice the larger rate) and restarts the count. A rate of zero emits
	nothing. */
	bool due(u32 timeSinceLastCall, u32& amount)
	{
		Time += timeSinceLastCall;
		f32 pps = (f32)MinParticlesPerSecond;
		if (MaxParticlesPerSecond != MinParticlesPerSecond)
			pps += ((f32)MaxParticlesPerSecond - (f32)MinParticlesPerSecond) * os::Random::frand();
		if (!(pps > 0.f))
			return false;
		const f32 interval = 1000.f / pps;
		if (!((f32)Time > interval))
			return false;
		amount = (u32)((f32)Time / interval + 0.5f);
		Time = 0;
		const u32 cap = 2 * core::max_(MaxParticlesPerSecond, MinParticlesPerSecond);
		if (amount > cap)
			amount = cap;
		return true;
	}

	//! Sets time, movement, life, colour and size of a new particle moving along direction.
	void startParticle(SParticle& p, u32 now, const core::vector3df& direction) const
	{
		p.startTime = now;
		p.vector = MaxAngleDegrees ? spreadDirection(direction, MaxAngleDegrees) : direction;
		p.endTime = now + MinLifeTime;
		if (MaxLifeTime > MinLifeTime)
			p.endTime += (u32)os::Random::rand() % (MaxLifeTime - MinLifeTime);
		p.color = MinStartColor == MaxStartColor ? MinStartColor
			: MinStartColor.getInterpolated(MaxStartColor, os::Random::frand());
		p.startColor = p.color;
		p.startVector = p.vector;
		p.startSize = MinStartSize == MaxStartSize ? MinStartSize
			: MinStartSize.getInterpolated(MaxStartSize, os::Random::frand());
		p.size = p.startSize;
	}

	//! Direction, the four sizes, rates, colours, life times and, with angle, the maximum angle.
	void writeCommon(io::IAttributes* out, bool angle) const
	{
		out->addVector3d("Direction", Direction);
		out->addFloat("MinStartSizeWidth", MinStartSize.Width);
		out->addFloat("MinStartSizeHeight", MinStartSize.Height);
		out->addFloat("MaxStartSizeWidth", MaxStartSize.Width);
		out->addFloat("MaxStartSizeHeight", MaxStartSize.Height);
		out->addInt("MinParticlesPerSecond", (s32)MinParticlesPerSecond);
		out->addInt("MaxParticlesPerSecond", (s32)MaxParticlesPerSecond);
		out->addColor("MinStartColor", MinStartColor);
		out->addColor("MaxStartColor", MaxStartColor);
		out->addInt("MinLifeTime", (s32)MinLifeTime);
		out->addInt("MaxLifeTime", (s32)MaxLifeTime);
		if (angle)
			out->addInt("MaxAngleDegrees", MaxAngleDegrees);
	}

	//! Reads what writeCommon writes (the angle always), keeping the values in sound ranges.
	void readCommon(io::IAttributes* in)
	{
		Direction = in->getAttributeAsVector3d("Direction");
		if (Direction.getLength() == 0)
			Direction.set(0, 0.01f, 0);
		const struct
		{
			const c8* Name;
			f32* Value;
		} sizes[] = {{"MinStartSizeWidth", &MinStartSize.Width}, {"MinStartSizeHeight", &MinStartSize.Height},
			{"MaxStartSizeWidth", &MaxStartSize.Width}, {"MaxStartSizeHeight", &MaxStartSize.Height}};
		for (const auto& size : sizes)
			if (in->existsAttribute(size.Name))
				*size.Value = in->getAttributeAsFloat(size.Name);

		const s32 minPPS = in->getAttributeAsInt("MinParticlesPerSecond");
		const s32 maxPPS = in->getAttributeAsInt("MaxParticlesPerSecond");
		MinParticlesPerSecond = (u32)core::max_(1, minPPS);
		MaxParticlesPerSecond = (u32)core::min_(core::max_(maxPPS, 1), 200);
		MinParticlesPerSecond = core::min_(MinParticlesPerSecond, MaxParticlesPerSecond);
		MinStartColor = in->getAttributeAsColor("MinStartColor");
		MaxStartColor = in->getAttributeAsColor("MaxStartColor");
		// Negative life times in a file mean nothing sensible: read them as 0.
		MinLifeTime = (u32)core::max_(0, in->getAttributeAsInt("MinLifeTime"));
		MaxLifeTime = (u32)core::max_(0, in->getAttributeAsInt("MaxLifeTime"));
		MaxLifeTime = core::max_(MaxLifeTime, MinLifeTime);
		MinLifeTime = core::min_(MinLifeTime, MaxLifeTime);
		MaxAngleDegrees = in->getAttributeAsInt("MaxAngleDegrees");
	}

	core::vector3df Direction;
	u32 MinParticlesPerSecond, MaxParticlesPerSecond;
	video::SColor MinStartColor, MaxStartColor;
	u32 MinLifeTime, MaxLifeTime;
	s32 MaxAngleDegrees;
	core::dimension2df MinStartSize, MaxStartSize;
	//! Milliseconds since the last emission.
	u32 Time = 0;
	//! The particles of the last emission, handed out by emitt.
	core::array<SParticle> Particles;
};

} // end namespace scene
} // end namespace qel

#endif
