// The mesh emitters.
#include "scene/CParticleMeshEmitters.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include <cmath>

namespace qel
{
namespace scene
{

// Starts particles at the vertices of a mesh, either at one random vertex per due particle or at
// every vertex. Both emitt() methods pass their mesh to emitFromMesh(): one a mesh it holds a
// reference to, the other the current frame of an animated node. due() runs before the mesh is
// looked at, so the time count goes on without a mesh too. On a return of 0 from these early
// checks outArray is left untouched.
template <class TInterface>
s32 CParticleMeshEmitterBase<TInterface>::emitFromMesh(const IMesh* mesh, u32 now, u32 timeSinceLastCall,
	SParticle*& outArray)
{
	u32 amount = 0;
	if (!this->due(timeSinceLastCall, amount))
		return 0;
	this->Particles.setUsed(0);
	const u32 bufferCount = mesh ? mesh->getMeshBufferCount() : 0;
	if (!bufferCount)
		return 0;

	// A modifier of 0 would divide by zero: the normals are then used as they are.
	const f32 modifier = NormalDirectionModifier != 0.f ? NormalDirectionModifier : 1.f;
	auto emitAt = [&](const IMeshBuffer* mb, u32 v, const core::vector3df& spreadFrom)
	{
		SParticle p;
		p.pos = mb->getPosition(v);
		// A larger modifier gives slower particles: a normal of (0, 1, 0) with 10 becomes (0, 0.1,
		// 0).
		const core::vector3df base = UseNormalDirection ? mb->getNormal(v) / modifier : this->Direction;
		this->startParticle(p, now, this->MaxAngleDegrees ? spreadFrom : base);
		this->Particles.pushBack(p);
	};

	for (u32 i = 0; i < amount; ++i)
	{
		if (EveryMeshVertex)
		{
			// Each due particle stands for a full pass over the mesh: an amount of 2 with buffers
			// of 100 and 50 vertices gives 300 particles.
			for (u32 b = 0; b < bufferCount; ++b)
			{
				const IMeshBuffer* mb = mesh->getMeshBuffer(b);
				for (u32 v = 0; mb && v < mb->getVertexCount(); ++v)
					emitAt(mb, v, UseNormalDirection ? mb->getNormal(v) / modifier : this->Direction);
			}
			continue;
		}
		// A negative MBNumber picks a random buffer each time. An index past the last buffer gives
		// a null buffer below, and that particle is left out.
		const u32 b = MBNumber < 0 ? (u32)os::Random::rand() % bufferCount : (u32)MBNumber;
		const IMeshBuffer* mb = b < bufferCount ? mesh->getMeshBuffer(b) : 0;
		if (!mb || !mb->getVertexCount())
			continue;
		emitAt(mb, (u32)os::Random::rand() % mb->getVertexCount(), this->Direction);
	}
	outArray = this->Particles.pointer();
	return (s32)this->Particles.size();
}

// The template body lives in this source file, so each interface used with it needs its own
// instantiation here, or linking fails.
template class CParticleMeshEmitterBase<IParticleMeshEmitter>;
template class CParticleMeshEmitterBase<IParticleAnimatedMeshSceneNodeEmitter>;

// ---------------------------------------------------------------------------------------------
// Mesh

CParticleMeshEmitter::CParticleMeshEmitter(IMesh* mesh, const SParticleMeshSettings& m,
	const SParticleEmitterSettings& s)
	: CParticleMeshEmitterBase(m, s)
{
	// setMesh() drops the mesh held before, so Mesh has to be null by this point.
	setMesh(mesh);
}

CParticleMeshEmitter::~CParticleMeshEmitter()
{
	if (Mesh)
		Mesh->drop();
}

void CParticleMeshEmitter::setMesh(IMesh* mesh)
{
	// Grabbing first matters when the same mesh is set again: dropping first could destroy it.
	if (mesh)
		mesh->grab();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;
}

s32 CParticleMeshEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	return emitFromMesh(Mesh, now, timeSinceLastCall, outArray);
}

// ---------------------------------------------------------------------------------------------
// Animated mesh

s32 CParticleAnimatedMeshSceneNodeEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	IAnimatedMesh* animated = Node ? Node->getMesh() : 0;
	// The frame is fetched anew on each call, so the particles follow the animation. Frame 3.9 is
	// rounded down to 3.
	IMesh* frame = animated ? animated->getMesh((s32)std::floor(Node->getFrameNr()), 255, Node->getStartFrame(),
		Node->getEndFrame()) : 0;
	return emitFromMesh(frame, now, timeSinceLastCall, outArray);
}

} // end namespace scene
} // end namespace qel
