// The scene exports that do more than forward one call: host arrays wrapped as engine arrays
// without ownership, the node search with a capacity, and a matrix answered by pointer.
#include "qelvanta-c.h"
#include "capiConvert.h"
#include "core/qelArray.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNodeAnimator.h"

namespace
{

qel::scene::ISceneManager* manager(QelSceneManager* handle)
{
	return reinterpret_cast<qel::scene::ISceneManager*>(handle);
}

//! Animators cross the interface as their attribute-exchanging base.
QelAttributeExchangingObject* toHandle(qel::scene::ISceneNodeAnimator* animator)
{
	return reinterpret_cast<QelAttributeExchangingObject*>(static_cast<qel::io::IAttributeExchangingObject*>(animator));
}

//! The host's elements seen as an engine array that leaves their storage to the host.
template <class T>
class Borrowed
{
public:
	Borrowed(const T* elements, qel::u32 count)
	{
		array.setPointer(const_cast<T*>(elements), count, false, false);
	}
	Borrowed(const Borrowed&) = delete;
	Borrowed& operator=(const Borrowed&) = delete;

	qel::core::array<T> array;
};

} // end namespace

extern "C"
{

QEL_CAPI void SceneManagerGetSceneNodesFromType(QelSceneManager* self, QelSceneNodeType type, QelSceneNode** nodes,
	uint32_t* count, QelSceneNode* start) noexcept
{
	if (!nodes || !count || *count == 0)
		return;
	qel::core::array<qel::scene::ISceneNode*> found;
	manager(self)->getSceneNodesFromType(static_cast<qel::scene::ESceneNodeType>(type), found,
		reinterpret_cast<qel::scene::ISceneNode*>(start));
	const qel::u32 copied = found.size() < *count ? found.size() : *count;
	for (qel::u32 i = 0; i < copied; ++i)
		nodes[i] = reinterpret_cast<QelSceneNode*>(found[i]);
	*count = copied;
}

QEL_CAPI QelAttributeExchangingObject* SceneManagerCreateTextureAnimator(QelSceneManager* self, QelTexture** textures,
	uint32_t count, int32_t timePerFrame, bool loop) noexcept
{
	if (!textures || count == 0)
		return nullptr;
	static_assert(sizeof(QelTexture*) == sizeof(qel::video::ITexture*), "texture handles are texture pointers");
	const Borrowed<qel::video::ITexture*> list(reinterpret_cast<qel::video::ITexture* const*>(textures), count);
	return toHandle(manager(self)->createTextureAnimator(list.array, timePerFrame, loop));
}

QEL_CAPI QelAttributeExchangingObject* SceneManagerCreateFollowSplineAnimator(QelSceneManager* self, int32_t startTime,
	const QelVector3df* points, uint32_t count, float speed, float tightness, bool loop, bool pingPong) noexcept
{
	if (!points || count == 0)
		return nullptr;
	const Borrowed<qel::core::vector3df> list(reinterpret_cast<const qel::core::vector3df*>(points), count);
	return toHandle(manager(self)->createFollowSplineAnimator(startTime, list.array, speed, tightness, loop, pingPong));
}

QEL_CAPI const QelMatrix4* AnimatedMeshSceneNodeGetMD3TagTransformation(QelAnimatedMeshSceneNode* self,
	const QelStringc* tagname) noexcept
{
	return reinterpret_cast<const QelMatrix4*>(reinterpret_cast<qel::scene::IAnimatedMeshSceneNode*>(self)
		->getMD3TagTransformation(*reinterpret_cast<const qel::core::stringc*>(tagname)));
}

} // extern "C"
