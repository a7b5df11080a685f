// The skinned mesh: building, finalising, key-frame animation and software skinning.
#include "scene/CSkinnedMesh.h"
#include "os/qelLog.h"
#include "scene/CBoneSceneNode.h"
#include "scene/CMeshManipulator.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include <cmath>
#include <unordered_set>

namespace qel
{
namespace scene
{
namespace
{
// Builds a jointed mesh, samples its key frames and deforms its vertices in software. Joints,
// weights, keys and buffers are added first; finalize then finds the roots, binds the weights to
// vertices, cleans the keys and computes the bind pose. For each frame animateMesh turns keys into
// local joint matrices, and skinMesh chains these into global ones and moves the vertices.
// LastAnimatedFrame and SkinnedLastFrame let both steps skip work already done, so code that
// changes the pose has to reset them. Bone scene nodes can read the joint pose or replace it
// between the two steps.
bool sameValue(const ISkinnedMesh::SPositionKey& a, const ISkinnedMesh::SPositionKey& b)
{
	return a.position == b.position;
}
bool sameValue(const ISkinnedMesh::SScaleKey& a, const ISkinnedMesh::SScaleKey& b)
{
	return a.scale == b.scale;
}
bool sameValue(const ISkinnedMesh::SRotationKey& a, const ISkinnedMesh::SRotationKey& b)
{
	return a.rotation.equals(b.rotation);
}

//! Drops redundant and out-of-order keys and pins the list to frames 0 and endFrame.
template <class Key>
void cleanKeys(core::array<Key>& keys, f32 endFrame)
{
	// The middle of three equal keys adds nothing: each key is compared with the two kept before
	// it, and replaces the last of them when all three are equal. One pass, so long runs of equal
	// keys (which files may hold by the hundred thousand) cost linear time.
	u32 kept = 0;
	for (u32 i = 0; i < keys.size(); ++i)
	{
		// Four equal keys at frames 0, 10, 20 and 30 shrink to 0 and 20 at the third key and to 0
		// and 30 at the fourth, so both ends of the flat stretch survive.
		if (kept >= 2 && sameValue(keys[kept - 2], keys[kept - 1]) && sameValue(keys[kept - 1], keys[i]))
			keys[kept - 1] = keys[i];
		else
			keys[kept++] = keys[i];
	}
	keys.setUsed(kept);
	// Frames must strictly increase: a key not after the last one kept is dropped.
	kept = keys.empty() ? 0 : 1;
	// Frames 0, 5, 3, 8 become 0, 5, 8; of two keys on the same frame the earlier one in the list
	// stays. findKey relies on this order.
	for (u32 i = 1; i < keys.size(); ++i)
		if (keys[i].frame > keys[kept - 1].frame)
			keys[kept++] = keys[i];
	keys.setUsed(kept);
	if (keys.empty())
		return;
	// Pinning keeps the frames increasing: a first key before frame 0 stays first.
	if (keys[0].frame > 0)
	{
		Key first = keys[0];
		first.frame = 0;
		keys.insert(first, 0);
	}
	// With a last key at 40 and endFrame 100, a copy at 100 holds the value to the end. Without it
	// findKey would return -1 from frame 41 on, and the joint would keep whatever value it had
	// before.
	if (keys.getLast().frame < endFrame)
	{
		Key last = keys.getLast();
		last.frame = endFrame;
		keys.pushBack(last);
	}
}

//! Index of the key that ends the span holding frame, starting from the hint; -1 past the last key.
template <class Key>
s32 findKey(const core::array<Key>& keys, f32 frame, s32& hint)
{
	// The span of key i runs from just after key i - 1 up to and including key i: with keys at 0,
	// 10 and 20, frame 12 gives 2 and frame 10 gives 1. The hint may come from a bone node or from
	// another key list, so its range is checked before use.
	const s32 count = (s32)keys.size();
	if (hint >= 0 && hint < count)
	{
		if (hint > 0 && keys[hint - 1].frame < frame && frame <= keys[hint].frame)
			return hint;
		// Forward playback usually moves on to the next span, which saves the scan below.
		if (hint + 1 < count && keys[hint].frame < frame && frame <= keys[hint + 1].frame)
			return ++hint;
	}
	// After a jump or a wrap to the start, the first key at or after the frame is searched from
	// the front. A frame at or before the first key yields 0.
	for (s32 i = 0; i < count; ++i)
	{
		if (frame <= keys[i].frame)
		{
			hint = i;
			return i;
		}
	}
	return -1;
}

//! Fraction of the way from key a back to key b at frame; 0 for a span of no length.
f32 spanFraction(f32 frame, f32 aFrame, f32 bFrame)
{
	// The later key is a and the earlier one b, so the fraction runs backwards: with a at 20 and b
	// at 10, frame 12 gives (12 - 20) / (10 - 20) = 0.8, that is, 80 percent of the way back to b.
	const f32 span = bFrame - aFrame;
	return span != 0 ? (frame - aFrame) / span : 0.f;
}

template <class Key, class Value, class Field, class Blend>
void interpolateKeys(const core::array<Key>& keys, f32 frame, s32& hint, bool linear, Value& value, Field field,
	Blend blend)
{
	// An empty list or a frame past the last key leaves value untouched, so the caller has to fill
	// it with a usable default beforehand.
	if (keys.empty())
		return;
	const s32 i = findKey(keys, frame, hint);
	if (i < 0)
		return;
	// Without linear interpolation the key that ends the span counts: between keys at 10 and 20,
	// frame 12 already shows the value of key 20. Index 0 has no earlier key to blend with.
	if (!linear || i == 0)
	{
		value = keys[i].*field;
		return;
	}
	const Key& a = keys[i];
	const Key& b = keys[i - 1];
	value = blend(a.*field, b.*field, spanFraction(frame, a.frame, b.frame));
}

core::vector3df lerpVector(const core::vector3df& a, const core::vector3df& b, f32 t)
{
	return a + (b - a) * t;
}

core::quaternion slerpRotation(const core::quaternion& a, const core::quaternion& b, f32 t)
{
	core::quaternion q;
	q.slerp(a, b, t, 0.05f);
	return q;
}
} // namespace

// LastAnimatedFrame starts at -1 so that a first request for frame 0 is not taken for one already
// done. Skinning writes to the mesh's own buffers through SkinningBuffers.
CSkinnedMesh::CSkinnedMesh()
	: SkinningBuffers(&LocalBuffers), EndFrame(0.f), FramesPerSecond(25.f), LastAnimatedFrame(-1.f),
	  SkinnedLastFrame(false), InterpolationMode(InterpolationLinear), HasAnimation(false),
	  PreparedForSkinning(false), AnimateNormals(true), HardwareSkinning(false)
{
}

// AllJoints owns the joints, while RootJoints and the Children lists merely point at them; each
// buffer gives back the reference it was created with.
CSkinnedMesh::~CSkinnedMesh()
{
	for (u32 i = 0; i < AllJoints.size(); ++i)
		delete AllJoints[i];
	for (u32 i = 0; i < LocalBuffers.size(); ++i)
		LocalBuffers[i]->drop();
}

// --- the animated-mesh surface -----------------------------------------------------------------

u32 CSkinnedMesh::getFrameCount() const
{
	return (u32)std::floor(EndFrame);
}

// Poses this mesh in place and returns it, so the result of one call is overwritten by a later
// call with another frame. Frame -1 returns the mesh in its present pose.
IMesh* CSkinnedMesh::getMesh(s32 frame, s32, s32, s32)
{
	if (frame == -1)
		return this;
	animateMesh((f32)frame, 1.f);
	skinMesh();
	return this;
}

IMeshBuffer* CSkinnedMesh::getMeshBuffer(u32 nr) const
{
	return nr < LocalBuffers.size() ? LocalBuffers[nr] : 0;
}

// Compares whole materials; of several buffers with an equal material the first is returned, and
// null if none matches.
IMeshBuffer* CSkinnedMesh::getMeshBuffer(const video::SMaterial& material) const
{
	for (u32 i = 0; i < LocalBuffers.size(); ++i)
		if (LocalBuffers[i]->getMaterial() == material)
			return LocalBuffers[i];
	return 0;
}

void CSkinnedMesh::setMaterialFlag(video::MaterialFlag flag, bool newvalue)
{
	for (u32 i = 0; i < LocalBuffers.size(); ++i)
		LocalBuffers[i]->Material.setFlag(flag, newvalue);
}

void CSkinnedMesh::setHardwareMappingHint(HardwareMapping newMappingHint, BufferSelector buffer)
{
	for (u32 i = 0; i < LocalBuffers.size(); ++i)
		LocalBuffers[i]->setHardwareMappingHint(newMappingHint, buffer);
}

void CSkinnedMesh::setDirty(BufferSelector buffer)
{
	for (u32 i = 0; i < LocalBuffers.size(); ++i)
		LocalBuffers[i]->setDirty(buffer);
}

// --- joints ------------------------------------------------------------------------------------

const c8* CSkinnedMesh::getJointName(u32 number) const
{
	return number < AllJoints.size() ? AllJoints[number]->Name.c_str() : 0;
}

s32 CSkinnedMesh::getJointNumber(const c8* name) const
{
	if (!name)
		return -1;
	for (u32 i = 0; i < AllJoints.size(); ++i)
		if (AllJoints[i]->Name == name)
			return (s32)i;
	return -1;
}

// Links each joint to the joint of the same name in the other mesh; if a name occurs twice there,
// the last one wins. Nameless joints never match, and a joint without a match has no key source
// and rests at its LocalMatrix. The links are plain pointers to joints owned by the other mesh,
// which therefore has to outlive them. True means that no joint was left unmatched.
bool CSkinnedMesh::useAnimationFrom(const ISkinnedMesh* mesh)
{
	if (!mesh)
		return false;
	bool unmatched = false;
	const core::array<SJoint*>& others = mesh->getAllJoints();
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		SJoint* joint = AllJoints[i];
		joint->UseAnimationFrom = 0;
		if (!joint->Name.empty())
			for (u32 j = 0; j < others.size(); ++j)
				if (others[j]->Name == joint->Name)
					joint->UseAnimationFrom = others[j];
		if (!joint->UseAnimationFrom)
			unmatched = true;
	}
	// The keys now come from elsewhere, so HasAnimation and EndFrame have to be worked out again.
	checkForAnimation();
	return !unmatched;
}

// --- building ----------------------------------------------------------------------------------

SSkinMeshBuffer* CSkinnedMesh::addMeshBuffer()
{
	// The mesh keeps the creation reference and drops it in its destructor; the caller gets a
	// pointer without a reference of its own.
	SSkinMeshBuffer* buffer = new SSkinMeshBuffer();
	LocalBuffers.pushBack(buffer);
	return buffer;
}

// A joint is linked only from its parent's Children list; whether it is a root is settled later,
// in finalize.
ISkinnedMesh::SJoint* CSkinnedMesh::addJoint(SJoint* parent)
{
	SJoint* joint = new SJoint;
	AllJoints.pushBack(joint);
	if (parent)
		parent->Children.pushBack(joint);
	return joint;
}

// The result points into the joint's weight array, and adding another weight may move that array,
// so it should be filled in before the next call. The same holds for the three key methods below.
ISkinnedMesh::SWeight* CSkinnedMesh::addWeight(SJoint* joint)
{
	if (!joint)
		return 0;
	joint->Weights.pushBack(SWeight());
	return &joint->Weights.getLast();
}

ISkinnedMesh::SPositionKey* CSkinnedMesh::addPositionKey(SJoint* joint)
{
	if (!joint)
		return 0;
	joint->PositionKeys.pushBack(SPositionKey());
	return &joint->PositionKeys.getLast();
}

ISkinnedMesh::SScaleKey* CSkinnedMesh::addScaleKey(SJoint* joint)
{
	if (!joint)
		return 0;
	joint->ScaleKeys.pushBack(SScaleKey());
	return &joint->ScaleKeys.getLast();
}

ISkinnedMesh::SRotationKey* CSkinnedMesh::addRotationKey(SJoint* joint)
{
	if (!joint)
		return 0;
	joint->RotationKeys.pushBack(SRotationKey());
	return &joint->RotationKeys.getLast();
}

// --- finalising --------------------------------------------------------------------------------

void CSkinnedMesh::finalize()
{
	LastAnimatedFrame = -1;
	SkinnedLastFrame = false;
	for (u32 i = 0; i < LocalBuffers.size(); ++i)
	{
		LocalBuffers[i]->BoundingBoxNeedsRecalculated = true;
		LocalBuffers[i]->recalculateBoundingBox();
	}

	// Roots are the joints nobody lists as a child; rebuilt on every call so that AllJoints
	// (which owns the joints) is never cut down.
	RootJoints.clear();
	// A hash set keeps the search for roots linear in the number of joints and child links.
	std::unordered_set<const SJoint*> children;
	for (u32 j = 0; j < AllJoints.size(); ++j)
		for (u32 c = 0; c < AllJoints[j]->Children.size(); ++c)
			children.insert(AllJoints[j]->Children[c]);
	for (u32 i = 0; i < AllJoints.size(); ++i)
		if (!children.count(AllJoints[i]))
			RootJoints.pushBack(AllJoints[i]);

	// Each joint plays its own keys again, which undoes an earlier useAnimationFrom; that call
	// therefore belongs after finalize.
	for (u32 i = 0; i < AllJoints.size(); ++i)
		AllJoints[i]->UseAnimationFrom = AllJoints[i];

	Vertices_Moved.clear();
	for (u32 i = 0; i < LocalBuffers.size(); ++i)
	{
		Vertices_Moved.pushBack(core::array<bool>());
		Vertices_Moved.getLast().setUsed(LocalBuffers[i]->getVertexCount());
	}
	clearMovedFlags();

	checkForAnimation();

	if (HasAnimation)
	{
		for (u32 i = 0; i < AllJoints.size(); ++i)
		{
			cleanKeys(AllJoints[i]->PositionKeys, EndFrame);
			cleanKeys(AllJoints[i]->ScaleKeys, EndFrame);
			cleanKeys(AllJoints[i]->RotationKeys, EndFrame);
		}
	}

	for (u32 i = 0; i < RootJoints.size(); ++i)
		calculateGlobalMatrices(RootJoints[i], 0);

	// Attached buffers carry no weights for this; they follow their joint rigidly through their
	// transformation, here in the bind pose that calculateGlobalMatrices has just set.
	for (u32 i = 0; i < AllJoints.size(); ++i)
		for (u32 m : AllJoints[i]->AttachedMeshes)
			if (m < LocalBuffers.size())
				LocalBuffers[m]->Transformation = AllJoints[i]->GlobalAnimatedMatrix;

	buildBoxFromBuffers();
}

// Decides whether the mesh can move and where its animation ends, and on the first positive answer
// prepares the weights for skinning. finalize and useAnimationFrom both call it, since both change
// where keys come from.
void CSkinnedMesh::checkForAnimation()
{
	HasAnimation = false;
	for (u32 i = 0; i < AllJoints.size() && !HasAnimation; ++i)
	{
		const SJoint* source = AllJoints[i]->UseAnimationFrom;
		if (source && (source->PositionKeys.size() || source->ScaleKeys.size() || source->RotationKeys.size()))
			HasAnimation = true;
	}
	// Weights alone are enough: without any key, bone nodes can still move the joints, and
	// skinMesh must not turn the mesh away.
	for (u32 i = 0; i < AllJoints.size() && !HasAnimation; ++i)
		if (AllJoints[i]->Weights.size())
			HasAnimation = true;

	if (HasAnimation)
	{
		// The end is the latest last key over all tracks: last keys at 40, 55 and 30 give 55. A
		// mesh with weights but no keys ends at 0.
		EndFrame = 0;
		for (u32 i = 0; i < AllJoints.size(); ++i)
		{
			const SJoint* source = AllJoints[i]->UseAnimationFrom;
			if (!source)
				continue;
			if (source->PositionKeys.size() && source->PositionKeys.getLast().frame > EndFrame)
				EndFrame = source->PositionKeys.getLast().frame;
			if (source->ScaleKeys.size() && source->ScaleKeys.getLast().frame > EndFrame)
				EndFrame = source->ScaleKeys.getLast().frame;
			if (source->RotationKeys.size() && source->RotationKeys.getLast().frame > EndFrame)
				EndFrame = source->RotationKeys.getLast().frame;
		}
	}

	// This runs once per mesh, because the static positions have to be taken from the buffers
	// before skinning overwrites them.
	if (HasAnimation && !PreparedForSkinning)
	{
		PreparedForSkinning = true;
		const bool haveVertexZero = LocalBuffers.size() && LocalBuffers[0]->getVertexCount();
		for (u32 i = 0; i < AllJoints.size(); ++i)
		{
			SJoint* joint = AllJoints[i];
			for (u32 j = 0; j < joint->Weights.size(); ++j)
			{
				SWeight& w = joint->Weights[j];
				bool bad = false;
				if (w.buffer_id >= LocalBuffers.size())
				{
					os::log("Skinned Mesh: Weight buffer id too large", LOG_WARNING);
					bad = true;
				}
				else if (w.vertex_id >= LocalBuffers[w.buffer_id]->getVertexCount())
				{
					os::log("Skinned Mesh: Weight vertex id too large", LOG_WARNING);
					bad = true;
				}
				if (bad)
				{
					w.buffer_id = 0;
					w.vertex_id = 0;
					// Without a vertex 0 there is nothing the weight could safely point at.
					if (!haveVertexZero)
						w.strength = 0;
				}
			}
		}

		clearMovedFlags();
		for (u32 i = 0; i < AllJoints.size(); ++i)
		{
			for (SWeight& w : AllJoints[i]->Weights)
			{
				// A weight skipped here stays unbound and is erased by normalizeWeights.
				if (w.strength <= 0 || w.buffer_id >= Vertices_Moved.size())
					continue;
				// All weights of one vertex share this flag, which tells skinJoint whether an
				// earlier weight has already written the vertex in this pass. The pointer goes
				// into Vertices_Moved, so that storage has to stay where it is while weights use
				// it.
				w.Moved = &Vertices_Moved[w.buffer_id][w.vertex_id];
				// Each pass starts from these copies; starting from the buffer would add one pose
				// on top of the last.
				w.StaticPos = LocalBuffers[w.buffer_id]->getPosition(w.vertex_id);
				w.StaticNormal = LocalBuffers[w.buffer_id]->getNormal(w.vertex_id);
			}
		}
		normalizeWeights();
	}
	SkinnedLastFrame = false;
}

// Scales the strengths so that those on each vertex add up to 1; otherwise the blended position
// would shrink towards the origin or overshoot. Strengths 0.5 and 1.5 on one vertex sum to 2 and
// become 0.25 and 0.75.
void CSkinnedMesh::normalizeWeights()
{
	// Weights that pull nowhere go (so do weights never bound to a vertex).
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		core::array<SWeight>& weights = AllJoints[i]->Weights;
		// The index stays put after an erase, because the next weight has moved into the freed
		// place.
		for (u32 j = 0; j < weights.size();)
		{
			if (weights[j].strength <= 0 || !weights[j].Moved)
				weights.erase(j);
			else
				++j;
		}
	}

	// One sum per vertex of each buffer, collected over all joints before any strength changes,
	// since a vertex may be pulled by several joints.
	core::array<core::array<f32>> sums;
	for (u32 b = 0; b < LocalBuffers.size(); ++b)
	{
		sums.pushBack(core::array<f32>());
		sums.getLast().setUsed(LocalBuffers[b]->getVertexCount());
		for (u32 v = 0; v < sums.getLast().size(); ++v)
			sums.getLast()[v] = 0;
	}
	for (u32 i = 0; i < AllJoints.size(); ++i)
		for (const SWeight& w : AllJoints[i]->Weights)
			sums[w.buffer_id][w.vertex_id] += w.strength;
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		for (SWeight& w : AllJoints[i]->Weights)
		{
			const f32 sum = sums[w.buffer_id][w.vertex_id];
			if (sum != 0 && sum != 1)
				w.strength /= sum;
		}
	}
}

// Sets the bind pose from the parent down: a child's matrix builds on its parent's GlobalMatrix,
// so the parent has to be done first. The animated matrices start out equal to the bind pose.
void CSkinnedMesh::calculateGlobalMatrices(SJoint* joint, const SJoint* parent)
{
	joint->GlobalMatrix = parent ? parent->GlobalMatrix * joint->LocalMatrix : joint->LocalMatrix;
	joint->LocalAnimatedMatrix = joint->LocalMatrix;
	joint->GlobalAnimatedMatrix = joint->GlobalMatrix;
	// An inverse that is already set is kept; an identity counts as not set and is derived from
	// the bind pose.
	if (joint->GlobalInversedMatrix.isIdentity())
		joint->GlobalMatrix.getInverse(joint->GlobalInversedMatrix);
	for (u32 i = 0; i < joint->Children.size(); ++i)
		calculateGlobalMatrices(joint->Children[i], joint);
}

// --- animating ---------------------------------------------------------------------------------

void CSkinnedMesh::getFrameData(f32 frame, SJoint* joint, core::vector3df& position, s32& positionHint,
	core::vector3df& scale, s32& scaleHint, core::quaternion& rotation, s32& rotationHint)
{
	// A joint without a source leaves the three values as the caller passed them.
	const SJoint* source = joint->UseAnimationFrom;
	if (!source)
		return;
	const bool linear = InterpolationMode == InterpolationLinear;
	interpolateKeys(source->PositionKeys, frame, positionHint, linear, position, &SPositionKey::position, lerpVector);
	interpolateKeys(source->ScaleKeys, frame, scaleHint, linear, scale, &SScaleKey::scale, lerpVector);
	interpolateKeys(source->RotationKeys, frame, rotationHint, linear, rotation, &SRotationKey::rotation,
		slerpRotation);
}

void CSkinnedMesh::animateMesh(f32 frame, f32 blend)
{
	// The frame alone decides, so a second call for the same frame with another blend changes
	// nothing.
	if (!HasAnimation || LastAnimatedFrame == frame)
		return;
	LastAnimatedFrame = frame;
	SkinnedLastFrame = false;
	// Nothing of the new pose is wanted, yet the frame already counts as animated.
	if (blend <= 0.f)
		return;

	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		SJoint* joint = AllJoints[i];
		const core::vector3df oldPosition = joint->Animatedposition;
		const core::vector3df oldScale = joint->Animatedscale;
		const core::quaternion oldRotation = joint->Animatedrotation;

		// Starting from the old values means that a track without keys keeps its present value
		// instead of falling to a default.
		core::vector3df position = oldPosition;
		core::vector3df scale = oldScale;
		core::quaternion rotation = oldRotation;
		getFrameData(frame, joint, position, joint->positionHint, scale, joint->scaleHint, rotation,
			joint->rotationHint);

		if (blend == 1.f)
		{
			joint->Animatedposition = position;
			joint->Animatedscale = scale;
			joint->Animatedrotation = rotation;
		}
		else
		{
			// The blend moves from the present pose towards the new one: with 0.25, a joint at X 0
			// whose key says 8 goes to 2.
			joint->Animatedposition = core::lerp(oldPosition, position, blend);
			joint->Animatedscale = core::lerp(oldScale, scale, blend);
			joint->Animatedrotation.slerp(oldRotation, rotation, blend, 0.05f);
		}
	}

	// Just the local matrices are built here; the global ones follow in skinMesh, so bone nodes
	// can step in between.
	buildAllLocalAnimatedMatrices();
	updateBoundingBox();
}

void CSkinnedMesh::buildAllLocalAnimatedMatrices()
{
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		SJoint* joint = AllJoints[i];
		const SJoint* source = joint->UseAnimationFrom;
		if (source && (source->PositionKeys.size() || source->ScaleKeys.size() || source->RotationKeys.size()))
		{
			// Keys are relative to the parent, so a global space taken over from a bone is
			// switched off.
			joint->GlobalSkinningSpace = false;
			joint->Animatedrotation.getMatrixTransposed(joint->LocalAnimatedMatrix);
			core::matrix4& m = joint->LocalAnimatedMatrix;
			m[12] += joint->Animatedposition.X;
			m[13] += joint->Animatedposition.Y;
			m[14] += joint->Animatedposition.Z;
			if (joint->ScaleKeys.size())
			{
				// The loops cover elements 0 to 11 and leave the translation in 12 to 14 unscaled.
				const f32 s[3] = {joint->Animatedscale.X, joint->Animatedscale.Y, joint->Animatedscale.Z};
				for (u32 row = 0; row < 3; ++row)
					for (u32 c = 0; c < 4; ++c)
						m[4 * row + c] *= s[row];
			}
		}
		else
		{
			// Without keys the joint returns to its rest position, which also discards a matrix
			// set by transferJointsToMesh.
			joint->LocalAnimatedMatrix = joint->LocalMatrix;
		}
	}
	SkinnedLastFrame = false;
}

void CSkinnedMesh::buildAllGlobalAnimatedMatrices(SJoint* joint, const SJoint* parent)
{
	// A joint in global skinning space already holds its place relative to the mesh, so the
	// parent's matrix must not be applied to it.
	if (!parent || joint->GlobalSkinningSpace)
		joint->GlobalAnimatedMatrix = joint->LocalAnimatedMatrix;
	else
		joint->GlobalAnimatedMatrix = parent->GlobalAnimatedMatrix * joint->LocalAnimatedMatrix;
	for (u32 i = 0; i < joint->Children.size(); ++i)
		buildAllGlobalAnimatedMatrices(joint->Children[i], joint);
}

// --- skinning ----------------------------------------------------------------------------------

void CSkinnedMesh::clearMovedFlags()
{
	for (u32 b = 0; b < Vertices_Moved.size(); ++b)
		for (u32 v = 0; v < Vertices_Moved[b].size(); ++v)
			Vertices_Moved[b][v] = false;
}

// Brings the vertices in line with the joint matrices, whether these came from animateMesh or from
// bone nodes. With hardware skinning the joint matrices are still updated, but the vertices are
// left alone.
void CSkinnedMesh::skinMesh()
{
	if (!HasAnimation || SkinnedLastFrame)
		return;
	for (u32 i = 0; i < RootJoints.size(); ++i)
		buildAllGlobalAnimatedMatrices(RootJoints[i], 0);
	SkinnedLastFrame = true;

	if (!HardwareSkinning)
	{
		for (u32 i = 0; i < AllJoints.size(); ++i)
			for (u32 m : AllJoints[i]->AttachedMeshes)
				if (m < SkinningBuffers->size())
					(*SkinningBuffers)[m]->Transformation = AllJoints[i]->GlobalAnimatedMatrix;

		// The flags have to be cleared before the walk; a flag left set would add the new pose to
		// the old position.
		clearMovedFlags();
		for (u32 i = 0; i < RootJoints.size(); ++i)
			skinJoint(RootJoints[i]);

		for (u32 i = 0; i < SkinningBuffers->size(); ++i)
			(*SkinningBuffers)[i]->setDirty(BufferVertex);
	}
	updateBoundingBox();
}

// Adds the joint's share to each vertex it pulls, then descends. Suppose a joint is bound at X 5
// and now stands at 7: a vertex bound at 6 is at 1 relative to the joint and moves to 8. With
// strength 0.5 the first weight stores 4, and a resting joint with the other 0.5 adds 3, which
// gives 7.
void CSkinnedMesh::skinJoint(SJoint* joint)
{
	if (joint->Weights.size())
	{
		// The inverse takes a vertex from the bind pose into the joint's space and the animated
		// matrix takes it out again, so in the bind pose the product leaves vertices where they
		// are.
		const core::matrix4 pull = joint->GlobalAnimatedMatrix * joint->GlobalInversedMatrix;
		core::vector3df p, n;
		for (const SWeight& w : joint->Weights)
		{
			SSkinMeshBuffer* buffer = (*SkinningBuffers)[w.buffer_id];
			video::S3DVertex* v = buffer->getVertex(w.vertex_id);
			pull.transformVect(p, w.StaticPos);
			if (AnimateNormals)
				pull.rotateVect(n, w.StaticNormal);
			if (*w.Moved)
			{
				v->Pos += p * w.strength;
				if (AnimateNormals)
					v->Normal += n * w.strength;
			}
			else
			{
				*w.Moved = true;
				v->Pos = p * w.strength;
				if (AnimateNormals)
					v->Normal = n * w.strength;
			}
			// The vertex has moved, so the box that updateBoundingBox reads next is out of date.
			buffer->BoundingBoxNeedsRecalculated = true;
		}
	}
	for (u32 i = 0; i < joint->Children.size(); ++i)
		skinJoint(joint->Children[i]);
}

// Switches between skinning here and in the driver, and returns the resulting state; asking for
// the present state does nothing.
bool CSkinnedMesh::setHardwareSkinning(bool on)
{
	if (HardwareSkinning == on)
		return HardwareSkinning;
	if (on && PreparedForSkinning)
	{
		// The driver skins from the bind pose: put it back into the buffers (weights are bound
		// to their vertices only once the mesh was prepared for skinning).
		for (u32 i = 0; i < AllJoints.size(); ++i)
		{
			for (const SWeight& w : AllJoints[i]->Weights)
			{
				SSkinMeshBuffer* buffer = LocalBuffers[w.buffer_id];
				buffer->getPosition(w.vertex_id) = w.StaticPos;
				buffer->getNormal(w.vertex_id) = w.StaticNormal;
				buffer->BoundingBoxNeedsRecalculated = true;
			}
		}
	}
	HardwareSkinning = on;
	return HardwareSkinning;
}

void CSkinnedMesh::buildBoxFromBuffers()
{
	if (LocalBuffers.empty())
	{
		BoundingBox.reset(0, 0, 0);
		return;
	}
	for (u32 i = 0; i < LocalBuffers.size(); ++i)
	{
		// The box is a copy, so the buffer's own box stays in the buffer's space while the copy is
		// moved by the transformation.
		core::aabbox3df box = LocalBuffers[i]->getBoundingBox();
		LocalBuffers[i]->Transformation.transformBoxEx(box);
		if (i == 0)
			BoundingBox = box;
		else
			BoundingBox.addInternalBox(box);
	}
}

void CSkinnedMesh::updateBoundingBox()
{
	// Starts afresh for each pose, as extending the old box could only make it grow.
	BoundingBox.reset(0, 0, 0);
	for (u32 i = 0; i < SkinningBuffers->size(); ++i)
	{
		SSkinMeshBuffer* buffer = (*SkinningBuffers)[i];
		buffer->recalculateBoundingBox();
		core::aabbox3df box = buffer->getBoundingBox();
		buffer->Transformation.transformBoxEx(box);
		BoundingBox.addInternalBox(box);
	}
}

void CSkinnedMesh::convertMeshToTangents()
{
	CMeshManipulator manipulator;
	for (u32 i = 0; i < LocalBuffers.size(); ++i)
	{
		// The buffer needs vertices with room for tangents before the manipulator can fill them
		// in.
		LocalBuffers[i]->convertToTangents();
		manipulator.recalculateTangents(LocalBuffers[i], true, false, false);
	}
}

// --- bone nodes --------------------------------------------------------------------------------

void CSkinnedMesh::transferJointsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
	for (u32 i = 0; i < AllJoints.size() && i < jointChildSceneNodes.size(); ++i)
	{
		const IBoneSceneNode* bone = jointChildSceneNodes[i];
		if (!bone)
			continue;
		SJoint* joint = AllJoints[i];
		joint->LocalAnimatedMatrix.setRotationDegrees(bone->getRotation());
		joint->LocalAnimatedMatrix.setTranslation(bone->getPosition());
		core::matrix4 scale;
		scale.setScale(bone->getScale());
		// The scale is multiplied on the right, so it acts before rotation and translation and
		// does not stretch the bone's offset.
		joint->LocalAnimatedMatrix *= scale;
		joint->positionHint = bone->positionHint;
		joint->scaleHint = bone->scaleHint;
		joint->rotationHint = bone->rotationHint;
		joint->GlobalSkinningSpace = bone->getSkinningSpace() == BoneSkinningGlobal;
	}
	// The pose no longer belongs to any frame, so both marks are reset; otherwise the same frame
	// would not be animated again and skinMesh would return early.
	LastAnimatedFrame = -1;
	SkinnedLastFrame = false;
}

// Hands over just the key search positions, so the joints' pose and the frame marks stay as they
// are.
void CSkinnedMesh::transferOnlyJointsHintsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
	for (u32 i = 0; i < AllJoints.size() && i < jointChildSceneNodes.size(); ++i)
	{
		const IBoneSceneNode* bone = jointChildSceneNodes[i];
		if (!bone)
			continue;
		AllJoints[i]->positionHint = bone->positionHint;
		AllJoints[i]->scaleHint = bone->scaleHint;
		AllJoints[i]->rotationHint = bone->rotationHint;
	}
}

// The reverse of transferJointsToMesh: it reads the local matrices, so it can run after
// animateMesh without skinning first.
void CSkinnedMesh::recoverJointsFromMesh(core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
	for (u32 i = 0; i < AllJoints.size() && i < jointChildSceneNodes.size(); ++i)
	{
		IBoneSceneNode* bone = jointChildSceneNodes[i];
		if (!bone)
			continue;
		const SJoint* joint = AllJoints[i];
		bone->setPosition(joint->LocalAnimatedMatrix.getTranslation());
		bone->setRotation(joint->LocalAnimatedMatrix.getRotationDegrees());
		bone->setScale(joint->LocalAnimatedMatrix.getScale());
		bone->positionHint = joint->positionHint;
		bone->scaleHint = joint->scaleHint;
		bone->rotationHint = joint->rotationHint;
		// The absolute transformation is refreshed at once, so code that reads the bone next sees
		// the new pose.
		bone->updateAbsolutePosition();
	}
}

void CSkinnedMesh::addJoints(core::array<IBoneSceneNode*>& jointChildSceneNodes, IAnimatedMeshSceneNode* node,
	ISceneManager* smgr)
{
	// All bones are created before any is linked, because a parent may come later in the list than
	// its child. The array has to be empty on entry: joint i is expected at index i below.
	for (u32 i = 0; i < AllJoints.size(); ++i)
		jointChildSceneNodes.pushBack(new CBoneSceneNode(0, smgr, 0, i, AllJoints[i]->Name.c_str()));

	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		ISceneNode* parent = node;
		// A joint that is in nobody's Children list is a root, and its bone hangs directly under
		// the mesh node.
		for (u32 j = 0; j < AllJoints.size(); ++j)
			if (AllJoints[j]->Children.linearSearch(AllJoints[i]) != -1)
				parent = jointChildSceneNodes[j];
		jointChildSceneNodes[i]->setParent(parent);
		// The creation reference is given up once the bone has a parent; the array keeps a plain
		// pointer.
		jointChildSceneNodes[i]->drop();
	}
}

} // end namespace scene
} // end namespace qel
