// The particle system node: simulates its particles while registered and draws them as one
// camera-facing triangle list.
#ifndef QEL_C_PARTICLE_SYSTEM_SCENE_NODE_H_INCLUDED
#define QEL_C_PARTICLE_SYSTEM_SCENE_NODE_H_INCLUDED

#include "core/qelArray.h"
#include "scene/CMeshBuffer.h"
#include "scene/IParticleSystemSceneNode.h"

namespace qel
{
namespace scene
{

// Owns an emitter, a list of affectors and the living particles. Registration for rendering drives
// doParticleSystem, which emits, affects, moves and removes particles and stores their bounding
// box in Buffer; render then turns each particle into one quad in the same Buffer. The create
// functions only build emitters and affectors, which take effect once they are given to setEmitter
// or addAffector. Reading attributes rebuilds both from their saved entries.
class CParticleSystemSceneNode : public IParticleSystemSceneNode
{
public:
	//! Most particles one node holds: four vertices each stay addressable by 16-bit indices.
	static constexpr u32 MaxParticles = 16250;

	CParticleSystemSceneNode(bool createDefaultEmitter, ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale);
	~CParticleSystemSceneNode() override;

	void OnRegisterSceneNode() override;
	void render() override;
	// The box is the one stored by the last simulation step, so changes made since then, such as
	// clearing the particles, show up only after the next one.
	const core::aabbox3df& getBoundingBox() const override { return Buffer->getBoundingBox(); }
	// There is a single material for all particles, so the index is ignored.
	video::SMaterial& getMaterial(u32) override { return Buffer->Material; }
	u32 getMaterialCount() const override { return 1; }
	ESceneNodeType getType() const override { return SceneNodeParticleSystem; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	void setParticleSize(const core::dimension2df& size) override;
	// Switches only the flag. Positions already stored are not converted, so living particles are
	// read in the other space from then on; clear them first if that jump matters.
	void setParticlesAreGlobal(bool global) override { ParticlesAreGlobal = global; }
	// Keeps the emitter, the affectors and the last step time, so emission simply carries on with
	// the next step.
	void clearParticles() override { Particles.setUsed(0); }
	// Normally called from OnRegisterSceneNode with the current clock time. Other callers should
	// use the same time base, since each step lasts from the previous time given to the new one.
	void doParticleSystem(u32 timeMs) override;
	// Returns the pointer without a grab, and null if there is no emitter. Whoever wants to keep
	// it beyond the next setEmitter needs a reference of their own.
	IParticleEmitter* getEmitter() override { return Emitter; }
	void setEmitter(IParticleEmitter* emitter) override;
	void addAffector(IParticleAffector* affector) override;
	// The list holds the node's own references. It is handed out to be read, and addAffector and
	// removeAllAffectors keep the reference counts right.
	const core::list<IParticleAffector*>& getAffectors() const override { return AffectorList; }
	void removeAllAffectors() override;

	// None of the create functions repeats default arguments here. They exist on the interface
	// only, so a call that leaves arguments out has to go through an IParticleSystemSceneNode.
	IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node,
		bool useNormalDirection, const core::vector3df& direction, f32 normalDirectionModifier, s32 mbNumber,
		bool everyMeshVertex, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
		const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
		s32 maxAngleDegrees, const core::dimension2df& minStartSize,
		const core::dimension2df& maxStartSize) override;
	IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
		u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
		const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees,
		const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize) override;
	IParticleCylinderEmitter* createCylinderEmitter(const core::vector3df& center, f32 radius,
		const core::vector3df& normal, f32 length, bool outlineOnly, const core::vector3df& direction,
		u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
		const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees,
		const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize) override;
	IParticleMeshEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
		f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
		u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
		u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees, const core::dimension2df& minStartSize,
		const core::dimension2df& maxStartSize) override;
	IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
		u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
		u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees, const core::dimension2df& minStartSize,
		const core::dimension2df& maxStartSize) override;
	IParticleRingEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
		const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
		const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
		s32 maxAngleDegrees, const core::dimension2df& minStartSize,
		const core::dimension2df& maxStartSize) override;
	IParticleSphereEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
		const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
		const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
		s32 maxAngleDegrees, const core::dimension2df& minStartSize,
		const core::dimension2df& maxStartSize) override;
	IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed, bool attract,
		bool affectX, bool affectY, bool affectZ) override;
	IParticleAffector* createScaleParticleAffector(const core::dimension2df& scaleTo) override;
	IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
		u32 timeNeededToFadeOut) override;
	IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost) override;
	IParticleRotationAffector* createRotationAffector(const core::vector3df& speed,
		const core::vector3df& pivotPoint) override;

	//! The living particles (for inspection).
	const core::array<SParticle>& getParticles() const { return Particles; }

private:
	//! Grows the vertex and index storage to hold count quads; it never shrinks.
	void reallocateBuffers(u32 count);
	//! A placeholder emitter of the given kind for reading attributes into (null for none).
	IParticleEmitter* createEmitterOfType(s32 kind);
	//! A default-valued affector of the given kind (null for none).
	IParticleAffector* createAffectorOfType(s32 kind);

	// Holds one reference, or is null when nothing is emitted.
	IParticleEmitter* Emitter = 0;
	// Holds one reference per entry, in the order in which the affectors are applied.
	core::list<IParticleAffector*> AffectorList;
	// Positions are in world space while ParticlesAreGlobal is set and relative to the node
	// otherwise. The order changes whenever an expired particle is replaced by the last one.
	core::array<SParticle> Particles;
	// Serves the margin of the bounding box and the saved attributes; the size of each drawn quad
	// comes from the particle itself.
	core::dimension2df ParticleSize;
	// Time of the previous step in milliseconds; 0 stands for no step so far.
	u32 LastEmitTime = 0;
	// Never null between construction and destruction. It holds the quads, the material and the
	// bounding box, and its vertex storage is reused from frame to frame.
	SMeshBuffer* Buffer;
	bool ParticlesAreGlobal = true;
};

} // end namespace scene
} // end namespace qel

#endif
