// Emitter of particles at the vertices of a mesh.
#ifndef QEL_I_PARTICLE_MESH_EMITTER_H_INCLUDED
#define QEL_I_PARTICLE_MESH_EMITTER_H_INCLUDED

#include "scene/IParticleEmitter.h"

namespace qel
{
namespace scene
{

class IMesh;

class IParticleMeshEmitter : public IParticleEmitter
{
public:
	//! The mesh whose vertices particles start at (referenced; null allowed).
	virtual void setMesh(IMesh* mesh) = 0;
	//! Moves particles along the vertex normals instead of the direction.
	virtual void setUseNormalDirection(bool useNormalDirection = true) = 0;
	//! The normals are divided by this value.
	virtual void setNormalDirectionModifier(f32 normalDirectionModifier) = 0;
	//! Emits at every vertex each time instead of at one random vertex.
	virtual void setEveryMeshVertex(bool everyMeshVertex = true) = 0;
	//! Buffer to emit from; -1 picks one at random.
	virtual void setMBNumber(s32 mbNumber) = 0;
	virtual const IMesh* getMesh() const = 0;
	virtual bool isUsingNormalDirection() const = 0;
	virtual f32 getNormalDirectionModifier() const = 0;
	virtual bool getEveryMeshVertex() const = 0;
	virtual s32 getMBNumber() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
