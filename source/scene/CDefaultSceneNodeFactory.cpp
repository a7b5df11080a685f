// The built-in node factory.
#include "scene/CDefaultSceneNodeFactory.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IDummyTransformationSceneNode.h"
#include "scene/ILightSceneNode.h"
#include "scene/IMeshSceneNode.h"
#include "scene/IParticleSystemSceneNode.h"
#include "scene/ITerrainSceneNode.h"
#include "scene/ITextSceneNode.h"
#include "gui/IGUIEnvironment.h"
#include "scene/IVolumeLightSceneNode.h"
#include "scene/IBillboardSceneNode.h"
#include "scene/ISceneManager.h"

namespace qel
{
namespace scene
{

// Maps scene node kinds to text names and creates nodes of a requested kind through the scene
// manager. The constructor fills one table of kind and name pairs, and the lookups by index, kind
// or name read it without changing it. Creation by name first turns the name into a kind, then
// goes through the same switch as creation by kind. Being in the table does not mean a kind can be
// created: "shadowVolume" and "quake3Shader" are listed, yet creating them gives null.
CDefaultSceneNodeFactory::CDefaultSceneNodeFactory(ISceneManager* mgr) : Manager(mgr)
{
	// Order matters where a kind appears twice, because lookup by kind stops at the first match:
	// "octree" must stay ahead of its alias "octTree" to remain the name reported for that kind.
	static const SSceneNodeTypePair kinds[] = {
		{SceneNodeCube, "cube"},
		{SceneNodeSphere, "sphere"},
		{SceneNodeText, "text"},
		{SceneNodeWaterSurface, "waterSurface"},
		{SceneNodeTerrain, "terrain"},
		{SceneNodeSkyBox, "skyBox"},
		{SceneNodeSkyDome, "skyDome"},
		{SceneNodeShadowVolume, "shadowVolume"},
		{SceneNodeOctree, "octree"},
		{SceneNodeOctree, "octTree"},
		{SceneNodeMesh, "mesh"},
		{SceneNodeLight, "light"},
		{SceneNodeEmpty, "empty"},
		{SceneNodeDummyTransformation, "dummyTransformation"},
		{SceneNodeCamera, "camera"},
		{SceneNodeBillboard, "billBoard"},
		{SceneNodeAnimatedMesh, "animatedMesh"},
		{SceneNodeParticleSystem, "particleSystem"},
		{SceneNodeVolumeLight, "volumeLight"},
		{SceneNodeCameraMaya, "cameraMaya"},
		{SceneNodeCameraFPS, "cameraFPS"},
		{SceneNodeQuake3Shader, "quake3Shader"},
	};
	for (const SSceneNodeTypePair& kind : kinds)
		SupportedSceneNodeTypes.pushBack(kind);
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(ESceneNodeType type, ISceneNode* parent)
{
	// Without a parent the node goes under the scene root, so the cases below can pass the parent
	// on unchecked.
	if (!parent)
		parent = Manager->getRootSceneNode();
	const core::vector3df origin(0, 0, 0);

	switch (type)
	{
	case SceneNodeCube:
		return Manager->addCubeSceneNode(10, parent);
	case SceneNodeSphere:
		return Manager->addSphereSceneNode(5, 16, parent);
	case SceneNodeMesh:
		return Manager->addMeshSceneNode(0, parent, -1, origin, origin, core::vector3df(1, 1, 1), true);
	case SceneNodeOctree:
		// The cast gives the null a pointer type, so that overload resolution can choose by it;
		// the terrain case does the same with a file pointer.
		return Manager->addOctreeSceneNode((IMesh*)0, parent, -1, 128, true);
	case SceneNodeLight:
		return Manager->addLightSceneNode(parent);
	case SceneNodeEmpty:
		return Manager->addEmptySceneNode(parent);
	case SceneNodeDummyTransformation:
		return Manager->addDummyTransformationSceneNode(parent);
	case SceneNodeCamera:
		return Manager->addCameraSceneNode(parent);
	case SceneNodeCameraMaya:
		return Manager->addCameraSceneNodeMaya(parent);
	case SceneNodeCameraFPS:
		return Manager->addCameraSceneNodeFPS(parent);
	case SceneNodeBillboard:
		return Manager->addBillboardSceneNode(parent);
	case SceneNodeAnimatedMesh:
		return Manager->addAnimatedMeshSceneNode(0, parent, -1, origin, origin, core::vector3df(1, 1, 1), true);
	case SceneNodeWaterSurface:
		return Manager->addWaterSurfaceSceneNode(0, 2.0f, 300.0f, 10.0f, parent);
	case SceneNodeSkyBox:
		return Manager->addSkyBoxSceneNode(0, 0, 0, 0, 0, 0, parent);
	case SceneNodeSkyDome:
		return Manager->addSkyDomeSceneNode(0, 16, 8, 0.9f, 2.0f, 1000.0f, parent);
	case SceneNodeParticleSystem:
		return Manager->addParticleSystemSceneNode(true, parent);
	case SceneNodeVolumeLight:
		return Manager->addVolumeLightSceneNode(parent);
	case SceneNodeText:
	{
		// A scene file's text node shows with the GUI's built-in font.
		gui::IGUIEnvironment* gui = Manager->getGUIEnvironment();
		// Without a GUI environment the font is passed as null, and the node is still requested.
		return Manager->addTextSceneNode(gui ? gui->getBuiltInFont() : 0, L"", video::SColor(100, 255, 255, 255),
			parent);
	}
	case SceneNodeTerrain:
		return Manager->addTerrainSceneNode((io::IReadFile*)0, parent, -1, origin, origin, core::vector3df(1, 1, 1),
			video::SColor(255, 255, 255, 255), 5, 17, 0, true);
	default:
		// Shadow volumes and shader nodes need data a factory cannot supply.
		return 0;
	}
}

// A null or unlisted name becomes SceneNodeUnknown, which has no case in the switch, so the result
// is null.
ISceneNode* CDefaultSceneNodeFactory::addSceneNode(const c8* typeName, ISceneNode* parent)
{
	return addSceneNode(getTypeFromName(typeName), parent);
}

// Valid indices run from 0 to 21 and count table entries, not distinct kinds: 8 and 9 both give
// SceneNodeOctree.
ESceneNodeType CDefaultSceneNodeFactory::getCreateableSceneNodeType(u32 idx) const
{
	return idx < SupportedSceneNodeTypes.size() ? SupportedSceneNodeTypes[idx].Type : SceneNodeUnknown;
}

// The returned text belongs to the factory's table, so it must not be freed or used after the
// factory is gone.
const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(u32 idx) const
{
	return idx < SupportedSceneNodeTypes.size() ? SupportedSceneNodeTypes[idx].TypeName.c_str() : 0;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(ESceneNodeType type) const
{
	// Binding by reference is essential: with a copy, the returned pointer would outlive its
	// string.
	for (const SSceneNodeTypePair& kind : SupportedSceneNodeTypes)
		if (kind.Type == type)
			return kind.TypeName.c_str();
	return 0;
}

// Both spellings of the octree name lead to the same kind, so "octTree" is accepted here although
// lookup by kind answers "octree".
ESceneNodeType CDefaultSceneNodeFactory::getTypeFromName(const c8* name) const
{
	if (!name)
		return SceneNodeUnknown;
	for (const SSceneNodeTypePair& kind : SupportedSceneNodeTypes)
		if (kind.TypeName == name)
			return kind.Type;
	return SceneNodeUnknown;
}

} // end namespace scene
} // end namespace qel
