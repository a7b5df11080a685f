// Drawing helpers shared by the scene manager and the node kinds.
#include "scene/sceneDrawing.h"
#include "io/IAttributes.h"
#include "scene/EDebugSceneTypes.h"
#include "scene/IMesh.h"
#include "scene/ISceneManager.h"
#include "video/IMaterialRenderer.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

// Sorts nodes into render passes by material and draws debug views of a mesh, both through the
// scene manager's driver. Transparency is decided by the renderer the driver has for the
// material's type, and a type without a renderer counts as solid. The pass registration relies on
// that answer for each material it examines.
bool isTransparentMaterial(video::IVideoDriver* driver, const video::SMaterial& material)
{
	const video::IMaterialRenderer* renderer = driver->getMaterialRenderer((u32)material.Type);
	return renderer && renderer->isTransparent();
}

void registerForMaterialPasses(ISceneManager* smgr, ISceneNode* node, const video::SMaterial* materials, u32 count)
{
	video::IVideoDriver* driver = smgr->getVideoDriver();
	bool solid = false;
	bool transparent = false;
	// Stops as soon as both kinds have been seen, as further materials cannot change the result. A
	// null driver or a count of zero registers nothing; a mixed node is registered once for each
	// pass.
	for (u32 i = 0; driver && i < count && !(solid && transparent); ++i)
	{
		if (isTransparentMaterial(driver, materials[i]))
			transparent = true;
		else
			solid = true;
	}
	if (solid)
		smgr->registerNodeForRendering(node, PassSolid);
	if (transparent)
		smgr->registerNodeForRendering(node, PassTransparent);
}

void drawMeshDebugData(ISceneManager* smgr, const IMesh* mesh, const core::aabbox3df& box, u32 debugBits)
{
	video::IVideoDriver* driver = smgr->getVideoDriver();
	video::SMaterial m;
	m.Lighting = false;
	m.AntiAliasing = 0;
	driver->setMaterial(m);

	if (debugBits & DebugBoundingBox)
		driver->draw3DBox(box, video::SColor(255, 255, 255, 255));
	if (debugBits & DebugBufferBoxes)
		for (u32 g = 0; g < mesh->getMeshBufferCount(); ++g)
			driver->draw3DBox(mesh->getMeshBuffer(g)->getBoundingBox(), video::SColor(255, 190, 128, 128));
	if (debugBits & DebugNormals)
	{
		io::IAttributes* params = smgr->getParameters();
		const f32 length = params->getAttributeAsFloat("DEBUG_Normal_Length");
		const video::SColor color = params->getAttributeAsColor("DEBUG_Normal_Color");
		for (u32 g = 0; g < mesh->getMeshBufferCount(); ++g)
			driver->drawMeshBufferNormals(mesh->getMeshBuffer(g), length, color);
	}
	if (debugBits & DebugWireOverlay)
	{
		// Reuses the unlit material with wireframe switched on. This comes last because the
		// changed material stays set on the driver.
		m.Wireframe = true;
		driver->setMaterial(m);
		for (u32 g = 0; g < mesh->getMeshBufferCount(); ++g)
			driver->drawMeshBuffer(mesh->getMeshBuffer(g));
	}
}

} // end namespace scene
} // end namespace qel
