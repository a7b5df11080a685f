// The terrain exports that copy engine lists into the host's arrays with a capacity.
#include "qelvanta-c.h"
#include "capiConvert.h"
#include "core/qelArray.h"
#include "scene/ITerrainSceneNode.h"

namespace
{

qel::scene::ITerrainSceneNode* terrain(QelTerrainSceneNode* handle)
{
	return reinterpret_cast<qel::scene::ITerrainSceneNode*>(handle);
}

//! Copies as much of list as fits into out (room for *count) and lowers *count to that.
template <class T, class Out>
void copyOut(const qel::core::array<T>& list, Out* out, uint32_t* count)
{
	if (!count)
		return;
	if (!out)
	{
		*count = 0;
		return;
	}
	const qel::u32 copied = list.size() < *count ? list.size() : *count;
	for (qel::u32 i = 0; i < copied; ++i)
		out[i] = static_cast<Out>(list[i]);
	*count = copied;
}

} // end namespace

extern "C"
{

QEL_CAPI int32_t TerrainSceneNodeGetIndicesForPatch(QelTerrainSceneNode* self, uint32_t* indices, uint32_t* count,
	int32_t patchX, int32_t patchZ, int32_t LOD) noexcept
{
	qel::core::array<qel::u32> list;
	const qel::s32 result = terrain(self)->getIndicesForPatch(list, patchX, patchZ, LOD);
	if (result < 0)
		list.clear();
	copyOut(list, indices, count);
	return result;
}

QEL_CAPI int32_t TerrainSceneNodeGetCurrentLODOfPatches(QelTerrainSceneNode* self, int32_t* LODs, uint32_t* count) noexcept
{
	qel::core::array<qel::s32> list;
	const qel::s32 result = terrain(self)->getCurrentLODOfPatches(list);
	copyOut(list, LODs, count);
	return result;
}

} // extern "C"
