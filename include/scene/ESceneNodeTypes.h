// Type codes of scene node kinds: four characters packed into 32 bits, first character lowest.
#ifndef QEL_E_SCENE_NODE_TYPES_H_INCLUDED
#define QEL_E_SCENE_NODE_TYPES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace scene
{

//! Packs four characters into a type code: c0 | c1 << 8 | c2 << 16 | c3 << 24.
constexpr u32 makeTypeCode(c8 c0, c8 c1, c8 c2, c8 c3)
{
	return (u32)(u8)c0 | ((u32)(u8)c1 << 8) | ((u32)(u8)c2 << 16) | ((u32)(u8)c3 << 24);
}

//! Node kinds; a factory may create kinds with codes of its own.
enum ESceneNodeType : u32
{
	SceneNodeRoot = makeTypeCode('s', 'm', 'n', 'g'),
	SceneNodeCube = makeTypeCode('c', 'u', 'b', 'e'),
	SceneNodeSphere = makeTypeCode('s', 'p', 'h', 'r'),
	SceneNodeText = makeTypeCode('t', 'e', 'x', 't'),
	SceneNodeWaterSurface = makeTypeCode('w', 'a', 't', 'r'),
	SceneNodeTerrain = makeTypeCode('t', 'e', 'r', 'r'),
	SceneNodeSkyBox = makeTypeCode('s', 'k', 'y', '_'),
	SceneNodeSkyDome = makeTypeCode('s', 'k', 'y', 'd'),
	SceneNodeShadowVolume = makeTypeCode('s', 'h', 'd', 'w'),
	SceneNodeOctree = makeTypeCode('o', 'c', 't', 'r'),
	SceneNodeMesh = makeTypeCode('m', 'e', 's', 'h'),
	SceneNodeLight = makeTypeCode('l', 'g', 'h', 't'),
	SceneNodeEmpty = makeTypeCode('e', 'm', 't', 'y'),
	SceneNodeDummyTransformation = makeTypeCode('d', 'm', 'm', 'y'),
	SceneNodeCamera = makeTypeCode('c', 'a', 'm', '_'),
	SceneNodeBillboard = makeTypeCode('b', 'i', 'l', 'l'),
	SceneNodeAnimatedMesh = makeTypeCode('a', 'm', 's', 'h'),
	SceneNodeParticleSystem = makeTypeCode('p', 't', 'c', 'l'),
	SceneNodeVolumeLight = makeTypeCode('v', 'o', 'l', 'l'),
	SceneNodeQuake3Shader = makeTypeCode('q', '3', 's', 'h'),
	//! Creation codes only: the camera they create reports SceneNodeCamera.
	SceneNodeCameraMaya = makeTypeCode('c', 'a', 'm', 'M'),
	SceneNodeCameraFPS = makeTypeCode('c', 'a', 'm', 'F'),
	SceneNodeUnknown = makeTypeCode('u', 'n', 'k', 'n'),
	//! Matches every node in the find-by-type searches.
	SceneNodeAny = makeTypeCode('a', 'n', 'y', '_')
};

} // end namespace scene
} // end namespace qel

#endif
