// Drawing helpers shared by the scene manager and the node kinds.
#ifndef QEL_SCENE_DRAWING_H_INCLUDED
#define QEL_SCENE_DRAWING_H_INCLUDED

#include "core/aabbox3d.h"
#include "video/SMaterial.h"

namespace qel
{
namespace video
{
class IVideoDriver;
}
namespace scene
{
class IMesh;
class IMeshBuffer;
class ISceneManager;
class ISceneNode;

//! Whether the driver draws the material's type as transparent.
bool isTransparentMaterial(video::IVideoDriver* driver, const video::SMaterial& material);

//! Registers a node for the solid pass when any of its materials is solid and for the transparent
//! pass when any is transparent (nothing without a driver).
void registerForMaterialPasses(ISceneManager* smgr, ISceneNode* node, const video::SMaterial* materials, u32 count);

//! Draws the debug data of a mesh for the bits of a node's debug display: its box, the buffer
//! boxes, the normals and a wireframe overlay (the world transformation is already set).
void drawMeshDebugData(ISceneManager* smgr, const IMesh* mesh, const core::aabbox3df& box, u32 debugBits);

} // end namespace scene
} // end namespace qel

#endif
