// Skeletal animated mesh: a joint hierarchy with position, scale and rotation key frames and
// vertex weights, skinned in software into SSkinMeshBuffers.
#ifndef QEL_I_SKINNED_MESH_H_INCLUDED
#define QEL_I_SKINNED_MESH_H_INCLUDED

#include "core/matrix4.h"
#include "core/qelArray.h"
#include "core/qelString.h"
#include "core/quaternion.h"
#include "scene/IAnimatedMesh.h"
#include "scene/SSkinMeshBuffer.h"

namespace qel
{
namespace scene
{

//! How key frames are read between keys.
enum EInterpolationMode : u32
{
	//! The value of the next key.
	InterpolationConstant = 0,
	//! Linear for positions and scales, slerp for rotations.
	InterpolationLinear = 1
};

//! A mesh animated by a skeleton.
class ISkinnedMesh : public IAnimatedMesh
{
public:
	struct SPositionKey
	{
		f32 frame = 0;
		core::vector3df position;
	};

	struct SScaleKey
	{
		f32 frame = 0;
		core::vector3df scale;
	};

	struct SRotationKey
	{
		f32 frame = 0;
		core::quaternion rotation = core::quaternion(0, 0, 0, 0);
	};

	//! Binds vertex vertex_id of buffer buffer_id to a joint with a strength.
	struct SWeight
	{
		u16 buffer_id = 0;
		u32 vertex_id = 0;
		f32 strength = 0;

		// Set up by finalize: the vertex's moved flag and its bind-pose position and normal.
		bool* Moved = 0;
		core::vector3df StaticPos;
		core::vector3df StaticNormal;
	};

	//! One joint of the skeleton; owned by the mesh.
	struct SJoint
	{
		core::stringc Name;
		//! Bind pose relative to the parent.
		core::matrix4 LocalMatrix;
		//! Child joints (not owned).
		core::array<SJoint*> Children;
		//! Indices of buffers that move rigidly with this joint.
		core::array<u32> AttachedMeshes;
		core::array<SPositionKey> PositionKeys;
		core::array<SScaleKey> ScaleKeys;
		core::array<SRotationKey> RotationKeys;
		core::array<SWeight> Weights;
		core::matrix4 GlobalMatrix;
		core::matrix4 GlobalAnimatedMatrix;
		core::matrix4 LocalAnimatedMatrix;
		core::vector3df Animatedposition;
		core::vector3df Animatedscale = core::vector3df(1, 1, 1);
		core::quaternion Animatedrotation;
		//! Inverse of the bind pose; computed by finalize unless a reader set it.
		core::matrix4 GlobalInversedMatrix;
		//! The joint whose keys drive this one; itself after finalize.
		SJoint* UseAnimationFrom = 0;
		bool GlobalSkinningSpace = false;
		//! Where the previous key search ended, per key kind.
		s32 positionHint = -1;
		s32 scaleHint = -1;
		s32 rotationHint = -1;
	};

	//! Number of joints.
	virtual u32 getJointCount() const = 0;
	//! Name of joint number, or null out of range.
	virtual const c8* getJointName(u32 number) const = 0;
	//! Index of the joint with exactly this name, or -1.
	virtual s32 getJointNumber(const c8* name) const = 0;
	//! Drives the joints from the same-named joints of another mesh; false if any has no partner.
	virtual bool useAnimationFrom(const ISkinnedMesh* mesh) = 0;
	//! Whether skinning also moves the normals.
	virtual void updateNormalsWhenAnimating(bool on) = 0;
	//! Constant or linear key interpolation.
	virtual void setInterpolationMode(EInterpolationMode mode) = 0;
	//! Poses the joints at frame, blended with the previous pose by blend (1: the new pose).
	virtual void animateMesh(f32 frame, f32 blend) = 0;
	//! Moves the weighted vertices to the current pose.
	virtual void skinMesh() = 0;
	//! Converts every buffer to tangent vertices and computes their tangent frames.
	virtual void convertMeshToTangents() = 0;
	//! Leaves skinning to the driver; returns the state in force.
	virtual bool setHardwareSkinning(bool on) = 0;
	//! The buffers.
	virtual core::array<SSkinMeshBuffer*>& getMeshBuffers() = 0;
	//! Every joint.
	virtual core::array<SJoint*>& getAllJoints() = 0;
	virtual const core::array<SJoint*>& getAllJoints() const = 0;
	//! Prepares the built mesh for animation; call once after building.
	virtual void finalize() = 0;
	//! Appends a new standard-vertex buffer owned by the mesh.
	virtual SSkinMeshBuffer* addMeshBuffer() = 0;
	//! Appends a joint, as a child of parent when given.
	virtual SJoint* addJoint(SJoint* parent = 0) = 0;
	//! Append a zeroed record to a joint; null for a null joint.
	virtual SWeight* addWeight(SJoint* joint) = 0;
	virtual SPositionKey* addPositionKey(SJoint* joint) = 0;
	virtual SScaleKey* addScaleKey(SJoint* joint) = 0;
	virtual SRotationKey* addRotationKey(SJoint* joint) = 0;
	//! Whether the mesh has no animation.
	virtual bool isStatic() = 0;
	//! Box of the current pose.
	virtual void updateBoundingBox() = 0;
};

} // end namespace scene
} // end namespace qel

#endif
