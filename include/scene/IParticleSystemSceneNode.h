// Particle systems: a scene node holding camera-facing particles, an emitter and affectors.
#ifndef QEL_I_PARTICLE_SYSTEM_SCENE_NODE_H_INCLUDED
#define QEL_I_PARTICLE_SYSTEM_SCENE_NODE_H_INCLUDED

#include "core/aabbox3d.h"
#include "core/qelList.h"
#include "scene/IParticleAffector.h"
#include "scene/IParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/IParticleAttractionAffector.h"
#include "scene/IParticleBoxEmitter.h"
#include "scene/IParticleCylinderEmitter.h"
#include "scene/IParticleFadeOutAffector.h"
#include "scene/IParticleGravityAffector.h"
#include "scene/IParticleMeshEmitter.h"
#include "scene/IParticleRingEmitter.h"
#include "scene/IParticleRotationAffector.h"
#include "scene/IParticleSphereEmitter.h"
#include "scene/ISceneNode.h"

namespace qel
{
namespace scene
{

class IParticleSystemSceneNode : public ISceneNode
{
public:
	IParticleSystemSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f))
		: ISceneNode(parent, mgr, id, position, rotation, scale)
	{
	}

	//! Deprecated: sets the emitter's start sizes and the size used for the bounding box.
	virtual void setParticleSize(const core::dimension2df& size = core::dimension2df(5.0f, 5.0f)) = 0;
	//! Global particles stay where they were emitted when the node moves.
	virtual void setParticlesAreGlobal(bool global = true) = 0;
	//! Removes all particles at once.
	virtual void clearParticles() = 0;
	//! Emits, affects, moves and removes particles for the time timeMs.
	virtual void doParticleSystem(u32 timeMs) = 0;
	virtual IParticleEmitter* getEmitter() = 0;
	//! Replaces the emitter (referenced; null allowed).
	virtual void setEmitter(IParticleEmitter* emitter) = 0;
	//! Appends an affector (referenced).
	virtual void addAffector(IParticleAffector* affector) = 0;
	virtual const core::list<IParticleAffector*>& getAffectors() const = 0;
	virtual void removeAllAffectors() = 0;

	// Factories: each returns a new object with one reference for the caller, not attached.

	//! Emitter at the vertices of an animated mesh node's current frame.
	virtual IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node,
		bool useNormalDirection = true, const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
		f32 normalDirectionModifier = 100.0f, s32 mbNumber = -1, bool everyMeshVertex = false,
		u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
		const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
		const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
		const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;
	//! Emitter inside a box.
	virtual IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box = core::aabbox3df(-10, 28, -10, 10, 30, 10),
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
		const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
		const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;
	//! Emitter in or on a cylinder.
	virtual IParticleCylinderEmitter* createCylinderEmitter(const core::vector3df& center, f32 radius,
		const core::vector3df& normal, f32 length, bool outlineOnly = false,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
		const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
		const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;
	//! Emitter at the vertices of a mesh.
	virtual IParticleMeshEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection = true,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), f32 normalDirectionModifier = 100.0f,
		s32 mbNumber = -1, bool everyMeshVertex = false, u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
		const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
		const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;
	//! Emitter of one particle at a time at the node's origin.
	virtual IParticleEmitter* createPointEmitter(const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
		u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
		const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
		const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
		const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;
	//! Emitter on a horizontal ring.
	virtual IParticleRingEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
		const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
		const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;
	//! Emitter around the centre of a sphere.
	virtual IParticleSphereEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
		const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
		u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
		const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
		u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0,
		const core::dimension2df& minStartSize = core::dimension2df(5.0f, 5.0f),
		const core::dimension2df& maxStartSize = core::dimension2df(5.0f, 5.0f)) = 0;
	//! Affector pulling particles to point (or pushing them away) at speed units per second.
	virtual IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed = 1.0f,
		bool attract = true, bool affectX = true, bool affectY = true, bool affectZ = true) = 0;
	//! Affector growing particles by scaleTo over their life.
	virtual IParticleAffector* createScaleParticleAffector(const core::dimension2df& scaleTo = core::dimension2df(1.0f, 1.0f)) = 0;
	//! Affector fading particles to targetColor in their last timeNeededToFadeOut ms.
	virtual IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor = video::SColor(0, 0, 0, 0),
		u32 timeNeededToFadeOut = 1000) = 0;
	//! Affector bending movement towards gravity within timeForceLost ms.
	virtual IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity = core::vector3df(0.0f, -0.03f, 0.0f),
		u32 timeForceLost = 1000) = 0;
	//! Affector turning particles about pivotPoint at speed degrees per second.
	virtual IParticleRotationAffector* createRotationAffector(const core::vector3df& speed = core::vector3df(5.0f, 5.0f, 5.0f),
		const core::vector3df& pivotPoint = core::vector3df(0.0f, 0.0f, 0.0f)) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
