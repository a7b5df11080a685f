// The node that plays an animated mesh: frame loop, speed, end callback, joints and transitions.
#ifndef QEL_I_ANIMATED_MESH_SCENE_NODE_H_INCLUDED
#define QEL_I_ANIMATED_MESH_SCENE_NODE_H_INCLUDED

#include "scene/IBoneSceneNode.h"
#include "scene/ISceneNode.h"

namespace qel
{
namespace scene
{
class IAnimatedMesh;
class IAnimatedMeshSceneNode;
class IMesh;
class IShadowVolumeSceneNode;

//! How the node and the bones of a skinned mesh relate.
enum EJointUpdateMode : u32
{
	//! Bones are not touched.
	JointModeNone = 0,
	//! Bones follow the animation.
	JointModeRead,
	//! Bones drive the mesh.
	JointModeControl
};

//! Told when a node that does not loop reaches the end of its frame loop.
class AnimationEndCallback : public virtual IReferenceCounted
{
public:
	virtual void OnAnimationEnd(IAnimatedMeshSceneNode* node) = 0;
};

class IAnimatedMeshSceneNode : public ISceneNode
{
public:
	IAnimatedMeshSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f))
		: ISceneNode(parent, mgr, id, position, rotation, scale)
	{
	}

	//! Jumps to a frame inside the loop.
	virtual void setCurrentFrame(f32 frame) = 0;
	//! Plays frames begin to end (in either order, clamped to the mesh); returns true.
	virtual bool setFrameLoop(s32 begin, s32 end) = 0;
	//! Frames per second (negative plays backwards).
	virtual void setAnimationSpeed(f32 framesPerSecond) = 0;
	virtual f32 getAnimationSpeed() const = 0;
	//! Adds a shadow volume child; null when the driver has no stencil buffer or no shadow node exists.
	virtual IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = 0, s32 id = -1,
		bool zfailmethod = true, f32 infinity = 1000.0f) = 0;
	//! The bone of a joint of a skinned mesh, or null.
	virtual IBoneSceneNode* getJointNode(const c8* jointName) = 0;
	virtual IBoneSceneNode* getJointNode(u32 jointID) = 0;
	//! Number of joints (0 for meshes without a skeleton).
	virtual u32 getJointCount() const = 0;
	//! Plays a standard MD2 animation; false for other meshes.
	virtual bool setMD2Animation(u32 anim) = 0;
	virtual bool setMD2Animation(const c8* animationName) = 0;
	//! The current frame.
	virtual f32 getFrameNr() const = 0;
	virtual s32 getStartFrame() const = 0;
	virtual s32 getEndFrame() const = 0;
	//! Whether the loop repeats.
	virtual void setLoopMode(bool playAnimationLooped) = 0;
	virtual bool getLoopMode() const = 0;
	//! Sets the end callback (referenced; null removes it).
	virtual void setAnimationEndCallback(AnimationEndCallback* callback = 0) = 0;
	//! Whether the node draws with the mesh's own materials.
	virtual void setReadOnlyMaterials(bool readonly) = 0;
	virtual bool isReadOnlyMaterials() const = 0;
	//! Replaces the mesh (null is ignored).
	virtual void setMesh(IAnimatedMesh* mesh) = 0;
	virtual IAnimatedMesh* getMesh() = 0;
	//! Transformation of an MD3 tag of the current frame, or null.
	virtual const core::matrix4* getMD3TagTransformation(const core::stringc& tagname) = 0;
	//! Sets how the bones relate to the animation.
	virtual void setJointMode(EJointUpdateMode mode) = 0;
	//! Blends between poses over this time when the frame jumps (0 ends blending).
	virtual void setTransitionTime(f32 seconds) = 0;
	//! Poses the bones at the current frame.
	virtual void animateJoints(bool calculateAbsolutePositions = true) = 0;
	//! Draws the mesh without the node's transformation.
	virtual void setRenderFromIdentity(bool on) = 0;
	//! Further lookups by name, same as getJointNode.
	virtual IBoneSceneNode* getMS3DJointNode(const c8* jointName) { return getJointNode(jointName); }
	virtual IBoneSceneNode* getXJointNode(const c8* jointName) { return getJointNode(jointName); }
};

} // end namespace scene
} // end namespace qel

#endif
