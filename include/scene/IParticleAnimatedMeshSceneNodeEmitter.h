// Emitter of particles at the vertices of an animated mesh node's current frame.
#ifndef QEL_I_PARTICLE_ANIMATED_MESH_SCENE_NODE_EMITTER_H_INCLUDED
#define QEL_I_PARTICLE_ANIMATED_MESH_SCENE_NODE_EMITTER_H_INCLUDED

#include "scene/IParticleEmitter.h"

namespace qel
{
namespace scene
{

class IAnimatedMeshSceneNode;

class IParticleAnimatedMeshSceneNodeEmitter : public IParticleEmitter
{
public:
	//! The node whose current frame particles start at (not referenced; null allowed).
	virtual void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) = 0;
	virtual void setUseNormalDirection(bool useNormalDirection = true) = 0;
	virtual void setNormalDirectionModifier(f32 normalDirectionModifier) = 0;
	virtual void setEveryMeshVertex(bool everyMeshVertex = true) = 0;
	virtual const IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const = 0;
	virtual bool isUsingNormalDirection() const = 0;
	virtual f32 getNormalDirectionModifier() const = 0;
	virtual bool getEveryMeshVertex() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
