// The particle system node.
#include "scene/CParticleSystemSceneNode.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "os/qelClock.h"
#include "os/qelLog.h"
#include "scene/CParticleAffectors.h"
#include "scene/CParticleEmitters.h"
#include "scene/CParticleMeshEmitters.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

// Buffer is created here with one reference that belongs to the node; the destructor drops it. It
// exists before the body runs, so getBoundingBox and getMaterial can use it from the start.
CParticleSystemSceneNode::CParticleSystemSceneNode(bool createDefaultEmitter, ISceneNode* parent,
	ISceneManager* mgr, s32 id, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
	: IParticleSystemSceneNode(parent, mgr, id, position, rotation, scale), ParticleSize(5.f, 5.f),
	  Buffer(new SMeshBuffer())
{
	// The new emitter already carries one reference, which the node takes over, so it is stored
	// directly instead of through setEmitter, whose extra grab would never be dropped. The virtual
	// call made inside a constructor runs this class's own createBoxEmitter.
	if (createDefaultEmitter)
		Emitter = createBoxEmitter(core::aabbox3df(-10, 0, -10, 5, 30, 10), core::vector3df(0.0f, 0.03f, 0.0f), 5, 10,
			video::SColor(255, 0, 0, 0), video::SColor(255, 255, 255, 255), 2000, 4000, 0,
			core::dimension2df(5.f, 5.f), core::dimension2df(5.f, 5.f));
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
	if (Emitter)
		Emitter->drop();
	removeAllAffectors();
	Buffer->drop();
}

// ---------------------------------------------------------------------------------------------
// Emitter and affectors

void CParticleSystemSceneNode::setEmitter(IParticleEmitter* emitter)
{
	// Setting the current emitter again must do nothing: the drop below could otherwise destroy
	// the object just before it is grabbed.
	if (emitter == Emitter)
		return;
	if (Emitter)
		Emitter->drop();
	Emitter = emitter;
	// The node adds its own reference, so a caller that created the emitter still has to drop its
	// own. Null is allowed and leaves the node without emission, while living particles go on
	// moving and ageing.
	if (Emitter)
		Emitter->grab();
}

// Takes one reference per entry. An affector added twice is grabbed twice, runs twice in every
// step and is dropped twice by removeAllAffectors.
void CParticleSystemSceneNode::addAffector(IParticleAffector* affector)
{
	if (!affector)
		return;
	affector->grab();
	AffectorList.pushBack(affector);
}

// Gives back the reference taken for each entry before clearing, since the list holds plain
// pointers and clearing it releases nothing by itself.
void CParticleSystemSceneNode::removeAllAffectors()
{
	for (IParticleAffector* affector : AffectorList)
		affector->drop();
	AffectorList.clear();
}

// Passes one size to the emitter as both limits, so new particles have no size range left to vary
// in. An emitter set later does not receive it.
void CParticleSystemSceneNode::setParticleSize(const core::dimension2df& size)
{
	os::log("setParticleSize is deprecated, use setMinStartSize/setMaxStartSize in emitter.", LOG_WARNING);
	if (Emitter)
	{
		Emitter->setMaxStartSize(size);
		Emitter->setMinStartSize(size);
	}
	// Kept even without an emitter, because doParticleSystem derives the margin of the bounding
	// box from it and serializeAttributes writes it out.
	ParticleSize = size;
}

// ---------------------------------------------------------------------------------------------
// Factories

namespace
{

// Gathers the ten arguments that the emitter factories share into one struct.
SParticleEmitterSettings settings(const core::vector3df& direction, u32 minPPS, u32 maxPPS,
	const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
	s32 maxAngleDegrees, const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize)
{
	// Filled by position, so this order must match the field order of SParticleEmitterSettings.
	// Neighbours of the same type, such as minPPS and maxPPS, could be swapped without a compile
	// error.
	return SParticleEmitterSettings{direction, minPPS, maxPPS, minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax,
		maxAngleDegrees, minStartSize, maxStartSize};
}

} // end anonymous namespace

// Expands to a call that picks up parameters of the surrounding function by name. Each factory
// using it must therefore spell these ten parameters exactly so, and renaming one breaks the
// build. It is undefined again after the last emitter factory.
#define QEL_EMITTER_SETTINGS                                                                                     \
	settings(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor, lifeTimeMin, \
		lifeTimeMax, maxAngleDegrees, minStartSize, maxStartSize)

// Like the other factories, this returns a new object whose first reference belongs to the caller,
// and it does not attach it. The caller passes it to setEmitter or addAffector, which grab it, and
// then drops its own reference.
IParticleAnimatedMeshSceneNodeEmitter* CParticleSystemSceneNode::createAnimatedMeshSceneNodeEmitter(
	IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
	f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
	u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
	u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees, const core::dimension2df& minStartSize,
	const core::dimension2df& maxStartSize)
{
	return new CParticleAnimatedMeshSceneNodeEmitter(node,
		SParticleMeshSettings{useNormalDirection, normalDirectionModifier, mbNumber, everyMeshVertex},
		QEL_EMITTER_SETTINGS);
}

IParticleBoxEmitter* CParticleSystemSceneNode::createBoxEmitter(const core::aabbox3df& box,
	const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
	const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
	s32 maxAngleDegrees, const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize)
{
	return new CParticleBoxEmitter(box, QEL_EMITTER_SETTINGS);
}

IParticleCylinderEmitter* CParticleSystemSceneNode::createCylinderEmitter(const core::vector3df& center, f32 radius,
	const core::vector3df& normal, f32 length, bool outlineOnly, const core::vector3df& direction,
	u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees,
	const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize)
{
	return new CParticleCylinderEmitter(center, radius, normal, length, outlineOnly, QEL_EMITTER_SETTINGS);
}

IParticleMeshEmitter* CParticleSystemSceneNode::createMeshEmitter(IMesh* mesh, bool useNormalDirection,
	const core::vector3df& direction, f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
	u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees,
	const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize)
{
	return new CParticleMeshEmitter(mesh,
		SParticleMeshSettings{useNormalDirection, normalDirectionModifier, mbNumber, everyMeshVertex},
		QEL_EMITTER_SETTINGS);
}

IParticleEmitter* CParticleSystemSceneNode::createPointEmitter(const core::vector3df& direction,
	u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees,
	const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize)
{
	return new CParticlePointEmitter(QEL_EMITTER_SETTINGS);
}

IParticleRingEmitter* CParticleSystemSceneNode::createRingEmitter(const core::vector3df& center, f32 radius,
	f32 ringThickness, const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
	const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
	s32 maxAngleDegrees, const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize)
{
	return new CParticleRingEmitter(center, radius, ringThickness, QEL_EMITTER_SETTINGS);
}

IParticleSphereEmitter* CParticleSystemSceneNode::createSphereEmitter(const core::vector3df& center, f32 radius,
	const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
	const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
	s32 maxAngleDegrees, const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize)
{
	return new CParticleSphereEmitter(center, radius, QEL_EMITTER_SETTINGS);
}

#undef QEL_EMITTER_SETTINGS

IParticleAttractionAffector* CParticleSystemSceneNode::createAttractionAffector(const core::vector3df& point,
	f32 speed, bool attract, bool affectX, bool affectY, bool affectZ)
{
	return new CParticleAttractionAffector(point, speed, attract, affectX, affectY, affectZ);
}

IParticleAffector* CParticleSystemSceneNode::createScaleParticleAffector(const core::dimension2df& scaleTo)
{
	return new CParticleScaleAffector(scaleTo);
}

IParticleFadeOutAffector* CParticleSystemSceneNode::createFadeOutParticleAffector(const video::SColor& targetColor,
	u32 timeNeededToFadeOut)
{
	return new CParticleFadeOutAffector(targetColor, timeNeededToFadeOut);
}

IParticleGravityAffector* CParticleSystemSceneNode::createGravityAffector(const core::vector3df& gravity,
	u32 timeForceLost)
{
	// The affector's constructor is given the time as a float, hence the cast from whole
	// milliseconds.
	return new CParticleGravityAffector(gravity, (f32)timeForceLost);
}

IParticleRotationAffector* CParticleSystemSceneNode::createRotationAffector(const core::vector3df& speed,
	const core::vector3df& pivotPoint)
{
	return new CParticleRotationAffector(speed, pivotPoint);
}

// ---------------------------------------------------------------------------------------------
// Simulation

void CParticleSystemSceneNode::OnRegisterSceneNode()
{
	// The simulation runs before the test below, so particles born in this step are drawn in the
	// same frame and a node whose last particle has just expired is not registered. It also runs
	// for an invisible node, whose particles keep ageing although none are added.
	doParticleSystem(os::Clock::getTime());
	if (IsVisible && !Particles.empty())
		SceneManager->registerNodeForRendering(this);
	ISceneNode::OnRegisterSceneNode();
}

// Advances the system to the given time in a fixed order: emit, affect, remove expired particles,
// move the rest, then rebuild the bounding box. Calling it twice with the same time gives a second
// step of length 0.
void CParticleSystemSceneNode::doParticleSystem(u32 time)
{
	// Zero means that no step has run yet. The first call only records the time, as otherwise the
	// whole clock value would count as elapsed time and the emitter would be asked for all of it
	// at once.
	if (LastEmitTime == 0)
	{
		LastEmitTime = time;
		return;
	}
	// A clock set back gives no step rather than a wrapped, enormous one.
	const u32 diff = time > LastEmitTime ? time - LastEmitTime : 0;
	LastEmitTime = time;

	// LastEmitTime has already moved on, so the time spent invisible or without an emitter is not
	// made up for with a burst of particles later.
	if (Emitter && IsVisible)
	{
		SParticle* array = 0;
		s32 newParticles = Emitter->emitt(time, diff, array);
		if (newParticles > 0 && array)
		{
			// Cannot wrap below zero, because this loop is the only place that adds particles and
			// it never passes the limit. With 16200 alive and 100 new ones, room is 50 and the
			// other 50 are discarded.
			const u32 room = MaxParticles - Particles.size();
			const u32 count = core::min_((u32)newParticles, room);
			for (u32 i = 0; i < count; ++i)
			{
				// Works on a copy, so the array handed out by the emitter is not altered.
				SParticle p = array[i];
				AbsoluteTransformation.rotateVect(p.startVector);
				// Global particles are placed in the world once, at birth, and no longer follow
				// the node. Local ones keep the emitter's position, and render adds the node's
				// translation in each frame.
				if (ParticlesAreGlobal)
					AbsoluteTransformation.transformVect(p.pos);
				Particles.pushBack(p);
			}
		}
	}

	// Affectors run in the order they were added, each seeing the changes of those before it. They
	// run before expired particles are removed, so an affector may meet one whose endTime has
	// already passed.
	for (IParticleAffector* affector : AffectorList)
		affector->affect(time, Particles.pointer(), Particles.size());

	core::aabbox3df box;
	// The box starts as a single point at the node, in the same space as the particle positions.
	// The node's own place is therefore inside it even when no particle is alive.
	if (ParticlesAreGlobal)
		box.reset(AbsoluteTransformation.getTranslation());
	else
		box.reset(0, 0, 0);

	// The index advances only when a particle is kept, because removal puts another, unchecked
	// particle into the same slot.
	for (u32 i = 0; i < Particles.size();)
	{
		SParticle& p = Particles[i];
		// A particle whose endTime equals the current time lives through this step.
		if (p.endTime < time)
		{
			// Fills the gap with the last particle, which removes in constant time but does not
			// keep the particles in order. If the expired one is itself the last, it is copied
			// onto itself and then cut off.
			p = Particles[Particles.size() - 1];
			Particles.setUsed(Particles.size() - 1);
			continue;
		}
		// The velocity is in units per millisecond: 0.03 over a step of 16 ms moves a particle by
		// 0.48.
		p.pos += p.vector * (f32)diff;
		box.addInternalPoint(p.pos);
		++i;
	}

	// Positions are only the centres of the quads, so the box grows by half the longer side of
	// ParticleSize, for example 2.5 for 5 by 5. The sizes of the single particles are not
	// consulted.
	const f32 m = core::max_(ParticleSize.Width, ParticleSize.Height) * 0.5f;
	box.MinEdge -= core::vector3df(m, m, m);
	box.MaxEdge += core::vector3df(m, m, m);

	// Box users expect the node's own space, so a box gathered from world positions is taken back
	// through the inverse transformation. Without an inverse it is stored as it is.
	if (ParticlesAreGlobal)
	{
		core::matrix4 inverse;
		if (AbsoluteTransformation.getInverse(inverse))
			inverse.transformBoxEx(box);
	}
	Buffer->setBoundingBox(box);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CParticleSystemSceneNode::reallocateBuffers(u32 count)
{
	// Existing vertices are kept and only the missing ones are added. Texture coordinates are the
	// same for every quad, so they are written once here and render never touches them again.
	const u32 oldVertices = Buffer->Vertices.size();
	if (count * 4 > oldVertices)
	{
		Buffer->Vertices.reallocate(count * 4);
		for (u32 i = oldVertices; i < count * 4; i += 4)
		{
			static const f32 tcoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
			for (const auto& tc : tcoords)
			{
				video::S3DVertex v;
				v.TCoords.set(tc[0], tc[1]);
				Buffer->Vertices.pushBack(v);
			}
		}
	}
	const u32 oldIndices = Buffer->Indices.size();
	if (count * 6 > oldIndices)
	{
		Buffer->Indices.reallocate(count * 6);
		// Continues with the first vertex of the next quad. If 12 indices exist, that is two
		// quads, so b starts at 8 and the next six indices are 8, 10, 9, 8, 11, 10.
		for (u32 b = oldIndices / 6 * 4; Buffer->Indices.size() < count * 6; b += 4)
		{
			static const u16 quad[6] = {0, 2, 1, 0, 3, 2};
			// The cast loses nothing while count stays within MaxParticles: 16250 quads use
			// vertices 0 to 64999, and 16 bits reach 65535.
			for (u16 q : quad)
				Buffer->Indices.pushBack((u16)(b + q));
		}
	}
}

// Rebuilds the quads from the current camera on each call, as their corners depend on the view.
// The particles themselves are only read.
void CParticleSystemSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera || !driver)
		return;

	// The first three entries of each matrix row, read across the rows, are the camera's axes in
	// world space. Building the quads from them makes them face the camera without a rotation for
	// each particle, and the negated view axis serves as their normal.
	const core::matrix4& m = camera->getViewMatrix();
	const core::vector3df normal(-m[2], -m[6], -m[10]);
	const core::vector3df right(m[0], m[4], m[8]);
	const core::vector3df up(m[1], m[5], m[9]);

	const u32 count = Particles.size();
	// Must come before the loop, which writes through pointers into the vertex array and relies on
	// four vertices being there for each particle.
	reallocateBuffers(count);
	for (u32 k = 0; k < count; ++k)
	{
		const SParticle& p = Particles[k];
		const core::vector3df h = right * (0.5f * p.size.Width);
		const core::vector3df v = up * (-0.5f * p.size.Height);
		video::S3DVertex* quad = &Buffer->Vertices[4 * k];
		// The corner order has to agree with the texture coordinates and indices from
		// reallocateBuffers. With right along X, up along Y and a particle of 4 by 2 at the
		// origin, h is (2, 0, 0) and v is (0, -1, 0), which gives the corners (2, -1), (2, 1),
		// (-2, 1) and (-2, -1).
		quad[0].Pos = p.pos + h + v;
		quad[1].Pos = p.pos + h - v;
		quad[2].Pos = p.pos - h - v;
		quad[3].Pos = p.pos - h + v;
		for (u32 c = 0; c < 4; ++c)
		{
			quad[c].Color = p.color;
			quad[c].Normal = normal;
		}
	}

	// Local particles follow the node's translation only, never its rotation or scale.
	core::matrix4 world;
	if (!ParticlesAreGlobal)
		world.setTranslation(AbsoluteTransformation.getTranslation());
	driver->setTransform(video::TransformState::World, world);
	driver->setMaterial(Buffer->Material);
	// The buffers may hold more quads than are alive, left from a fuller frame, so the counts come
	// from the particles and not from the array sizes: four vertices and two triangles each.
	driver->drawVertexPrimitiveList(Buffer->Vertices.pointer(), count * 4, Buffer->Indices.pointer(), count * 2,
		video::EVT_STANDARD, video::PrimitiveType::Triangles, video::IndexType16);

	if (DebugDataVisible & DebugBoundingBox)
	{
		// The stored box is in the node's space, so it needs the full transformation here, unlike
		// the particles above.
		driver->setTransform(video::TransformState::World, AbsoluteTransformation);
		video::SMaterial debug;
		debug.Lighting = false;
		driver->setMaterial(debug);
		driver->draw3DBox(Buffer->getBoundingBox(), video::SColor(0, 255, 255, 255));
	}
}

// ---------------------------------------------------------------------------------------------
// Attributes

IParticleEmitter* CParticleSystemSceneNode::createEmitterOfType(s32 kind)
{
	// The defaults of the factories live on the interface.
	IParticleSystemSceneNode& node = *this;
	const core::vector3df origin(0, 0, 0);
	const core::vector3df up(0, 1, 0);
	switch (kind)
	{
	case ParticleEmitterPoint:
		return node.createPointEmitter();
	// The node is null here, as is the mesh in the mesh case below: the attributes are only read
	// into the emitter afterwards, and the caller has to assign the source itself.
	case ParticleEmitterAnimatedMesh:
		return node.createAnimatedMeshSceneNodeEmitter(0);
	case ParticleEmitterBox:
		return node.createBoxEmitter();
	case ParticleEmitterCylinder:
		return node.createCylinderEmitter(origin, 10, up, 10);
	case ParticleEmitterMesh:
		return node.createMeshEmitter(0);
	case ParticleEmitterRing:
		return node.createRingEmitter(origin, 10, 0);
	case ParticleEmitterSphere:
		return node.createSphereEmitter(origin, 10);
	default:
		return 0;
	}
}

// Works like createEmitterOfType: the result carries one reference that the caller must drop, and
// an unknown kind gives null.
IParticleAffector* CParticleSystemSceneNode::createAffectorOfType(s32 kind)
{
	IParticleSystemSceneNode& node = *this;
	switch (kind)
	{
	case ParticleAffectorAttract:
		return node.createAttractionAffector(core::vector3df(0, 0, 0));
	case ParticleAffectorFadeOut:
		return node.createFadeOutParticleAffector();
	case ParticleAffectorGravity:
		return node.createGravityAffector();
	case ParticleAffectorRotate:
		return node.createRotationAffector();
	case ParticleAffectorScale:
		return node.createScaleParticleAffector();
	default:
		return 0;
	}
}

// The order of the entries is part of the format. The emitter's attributes follow its "Emitter"
// entry and each affector's follow an "Affector" entry, and deserializeAttributes finds the
// stretches by these two names.
void CParticleSystemSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addBool("GlobalParticles", ParticlesAreGlobal);
	out->addFloat("ParticleWidth", ParticleSize.Width);
	out->addFloat("ParticleHeight", ParticleSize.Height);

	if (Emitter)
	{
		// The type is written as an index into the name table, so the enum values and the order of
		// the names must stay in step.
		out->addEnum("Emitter", (s32)Emitter->getType(), ParticleEmitterTypeNames);
		Emitter->serializeAttributes(out, options);
	}
	else
		out->addEnum("Emitter", "", ParticleEmitterTypeNames);

	for (IParticleAffector* affector : AffectorList)
	{
		out->addEnum("Affector", (s32)affector->getType(), ParticleAffectorTypeNames);
		affector->serializeAttributes(out, options);
	}
	// An editor gets one extra entry at the end as a place to choose a further affector. If it is
	// read back unchanged, its kind matches no case in createAffectorOfType and nothing is added.
	if (options && (options->Flags & io::ARWF_FOR_EDITOR))
		out->addEnum("Affector", ParticleAffectorNone, ParticleAffectorTypeNames);
}

namespace
{

//! Copies the attribute at index from one set into another, keeping its kind where a particle
//! object could use it.
void copyAttribute(io::IAttributes* from, s32 index, io::IAttributes* to)
{
	const c8* name = from->getAttributeName(index);
	// The typed kinds are copied as they are, so a value such as a vector or a float does not pass
	// through text. Other kinds go across as strings.
	switch (from->getAttributeType(index))
	{
	case io::ATTR_INT:
		to->addInt(name, from->getAttributeAsInt(index));
		break;
	case io::ATTR_FLOAT:
		to->addFloat(name, from->getAttributeAsFloat(index));
		break;
	case io::ATTR_BOOL:
		to->addBool(name, from->getAttributeAsBool(index));
		break;
	case io::ATTR_COLOR:
		to->addColor(name, from->getAttributeAsColor(index));
		break;
	case io::ATTR_VECTOR3D:
		to->addVector3d(name, from->getAttributeAsVector3d(index));
		break;
	default:
		to->addString(name, from->getAttributeAsString(index).c_str());
		break;
	}
}

} // end anonymous namespace

// Replaces the emitter and all affectors by those described in the attributes. Particles already
// alive are left in place.
void CParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	ISceneNode::deserializeAttributes(in, options);
	if (!in)
		return;
	ParticlesAreGlobal = in->getAttributeAsBool("GlobalParticles");
	ParticleSize.Width = in->getAttributeAsFloat("ParticleWidth");
	ParticleSize.Height = in->getAttributeAsFloat("ParticleHeight");
	// Without an "Emitter" entry the current emitter and affectors stay as they are; only the
	// values read above have changed.
	if (!in->existsAttribute("Emitter"))
		return;

	setEmitter(0);
	IParticleEmitter* emitter = createEmitterOfType(in->getAttributeAsEnumeration("Emitter", ParticleEmitterTypeNames));
	if (emitter)
	{
		emitter->deserializeAttributes(in, options);
		setEmitter(emitter);
		// Creation gave one reference and setEmitter took a second, so this drop leaves the node
		// as the only owner.
		emitter->drop();
	}
	removeAllAffectors();

	// The affectors follow the emitter, each an "Affector" entry followed by its own attributes;
	// names repeat between affectors, so each one reads a copy of its own stretch.
	const s32 count = (s32)in->getAttributeCount();
	// Take the entries Emitter, a, Affector, b, c, Affector, d at 0 to 6. The first scan stops at
	// 0 and the second at 2; the first affector then gets the copies of 3 and 4, and the next one
	// starts at 5 and gets 6.
	s32 i = 0;
	while (i < count && core::stringc(in->getAttributeName(i)) != "Emitter")
		++i;
	while (++i < count && core::stringc(in->getAttributeName(i)) != "Affector")
		;
	io::IFileSystem* fs = SceneManager->getFileSystem();
	// On entry to each round, i stands on an "Affector" entry. The copying loop inside moves it to
	// the next one or to the end, which is what ends this loop.
	while (i < count && fs)
	{
		IParticleAffector* affector = createAffectorOfType(in->getAttributeAsEnumeration(i, ParticleAffectorTypeNames));
		io::IAttributes* own = fs->createAttributes();
		// Runs even if the kind was unknown and no affector was created, since i has to get past
		// that stretch to reach the next entry.
		while (++i < count && core::stringc(in->getAttributeName(i)) != "Affector")
			copyAttribute(in, i, own);
		if (affector)
		{
			affector->deserializeAttributes(own, options);
			addAffector(affector);
			// addAffector has taken its own reference, so the one from creation is given back; own
			// is dropped as well, once its values have been read.
			affector->drop();
		}
		own->drop();
	}
}

} // end namespace scene
} // end namespace qel
