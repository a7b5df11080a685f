// Key lists of the skinned-mesh readers. Files often hold long runs of equal keys (a bone at rest
// through a whole sequence); only the run's ends matter for interpolation, so the keys between
// are never stored: a key that would be the third equal one in a row replaces the second.
#ifndef QEL_SCENE_MESH_KEYS_H_INCLUDED
#define QEL_SCENE_MESH_KEYS_H_INCLUDED

#include "scene/ISkinnedMesh.h"

namespace qel
{
namespace scene
{

inline bool sameKeyValue(const ISkinnedMesh::SPositionKey& a, const ISkinnedMesh::SPositionKey& b)
{
	return a.position.X == b.position.X && a.position.Y == b.position.Y && a.position.Z == b.position.Z;
}

inline bool sameKeyValue(const ISkinnedMesh::SScaleKey& a, const ISkinnedMesh::SScaleKey& b)
{
	return a.scale.X == b.scale.X && a.scale.Y == b.scale.Y && a.scale.Z == b.scale.Z;
}

inline bool sameKeyValue(const ISkinnedMesh::SRotationKey& a, const ISkinnedMesh::SRotationKey& b)
{
	return a.rotation.X == b.rotation.X && a.rotation.Y == b.rotation.Y && a.rotation.Z == b.rotation.Z
		&& a.rotation.W == b.rotation.W;
}

//! Appends a key to a joint's list, or moves the end of a run of equal keys to it.
template <class Key>
void appendKey(core::array<Key>& keys, const Key& key)
{
	const u32 n = keys.size();
	if (n >= 2 && sameKeyValue(keys[n - 2], keys[n - 1]) && sameKeyValue(keys[n - 1], key))
		keys[n - 1] = key;
	else
		keys.pushBack(key);
}

} // end namespace scene
} // end namespace qel

#endif
