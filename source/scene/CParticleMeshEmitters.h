// Emitters at mesh vertices: of a fixed mesh, or of an animated mesh node's current frame.
#ifndef QEL_C_PARTICLE_MESH_EMITTERS_H_INCLUDED
#define QEL_C_PARTICLE_MESH_EMITTERS_H_INCLUDED

#include "scene/CParticleEmitterBase.h"
#include "scene/IParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/IParticleMeshEmitter.h"

namespace qel
{
namespace scene
{

//! The vertex choice and movement settings of both mesh emitters.
struct SParticleMeshSettings
{
	// createMeshEmitter and createAnimatedMeshSceneNodeEmitter fill this struct by position, so
	// the order of the fields must match their brace lists. The two bools could trade places
	// without a compile error.
	bool UseNormalDirection;
	f32 NormalDirectionModifier;
	s32 MBNumber;
	bool EveryMeshVertex;
};

// Holds the settings and accessors once for two emitters that implement different interfaces. The
// accessors are marked override, so a TInterface only compiles here if it, or
// CParticleEmitterBase, declares matching virtual functions. A derived emitter supplies emitt and
// can hand whatever mesh it has to emitFromMesh.
template <class TInterface>
class CParticleMeshEmitterBase : public CParticleEmitterBase<TInterface>
{
public:
	CParticleMeshEmitterBase(const SParticleMeshSettings& m, const SParticleEmitterSettings& s)
		: CParticleEmitterBase<TInterface>(s), UseNormalDirection(m.UseNormalDirection),
		  NormalDirectionModifier(m.NormalDirectionModifier), MBNumber(m.MBNumber), EveryMeshVertex(m.EveryMeshVertex)
	{
	}

	void setUseNormalDirection(bool useNormalDirection) override { UseNormalDirection = useNormalDirection; }
	void setNormalDirectionModifier(f32 modifier) override { NormalDirectionModifier = modifier; }
	void setEveryMeshVertex(bool everyMeshVertex) override { EveryMeshVertex = everyMeshVertex; }
	bool isUsingNormalDirection() const override { return UseNormalDirection; }
	f32 getNormalDirectionModifier() const override { return NormalDirectionModifier; }
	bool getEveryMeshVertex() const override { return EveryMeshVertex; }

protected:
	//! The common emission over the vertices of mesh (null or empty: nothing).
	s32 emitFromMesh(const IMesh* mesh, u32 now, u32 timeSinceLastCall, SParticle*& outArray);

	bool UseNormalDirection;
	f32 NormalDirectionModifier;
	// The fixed-mesh emitter can change this later through setMBNumber; the animated one declares
	// no setter and gets it through its constructor.
	s32 MBNumber;
	bool EveryMeshVertex;
};

class CParticleMeshEmitter : public CParticleMeshEmitterBase<IParticleMeshEmitter>
{
public:
	CParticleMeshEmitter(IMesh* mesh, const SParticleMeshSettings& m, const SParticleEmitterSettings& s);
	~CParticleMeshEmitter() override;

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;
	void setMesh(IMesh* mesh) override;
	void setMBNumber(s32 mbNumber) override { MBNumber = mbNumber; }
	const IMesh* getMesh() const override { return Mesh; }
	s32 getMBNumber() const override { return MBNumber; }
	EParticleEmitterType getType() const override { return ParticleEmitterMesh; }

private:
	IMesh* Mesh = 0;
};

// Stores the node rather than a mesh, so one emitter can follow a mesh that changes from frame to
// frame.
class CParticleAnimatedMeshSceneNodeEmitter : public CParticleMeshEmitterBase<IParticleAnimatedMeshSceneNodeEmitter>
{
public:
	CParticleAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node, const SParticleMeshSettings& m,
		const SParticleEmitterSettings& s)
		: CParticleMeshEmitterBase(m, s), Node(node)
	{
	}

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;
	// Copies the bare pointer without a grab, as the constructor does, and the class declares no
	// destructor to drop it. The caller must keep the node alive while it is set here, or pass
	// null first.
	void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) override { Node = node; }
	const IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const override { return Node; }
	EParticleEmitterType getType() const override { return ParticleEmitterAnimatedMesh; }

private:
	IAnimatedMeshSceneNode* Node;
};

} // end namespace scene
} // end namespace qel

#endif
