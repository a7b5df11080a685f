// Reader of Quake 3 levels.
#include "scene/formats/CBSPMeshFileLoader.h"
#include "io/pathFunctions.h"
#include "scene/ISceneManager.h"

namespace qel
{
namespace scene
{

CBSPMeshFileLoader::CBSPMeshFileLoader(io::IFileSystem* fs, ISceneManager* smgr) : FileSystem(fs), SceneManager(smgr)
{
	setDebugName("CBSPMeshFileLoader IMeshLoader");
}

bool CBSPMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "bsp");
}

IAnimatedMesh* CBSPMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return 0;
	CQ3LevelMesh* level = new CQ3LevelMesh(FileSystem, SceneManager ? SceneManager->getVideoDriver() : 0, Parameters);
	// The scripts most levels' textures refer to, read before the level's own.
	for (const c8* script : {"scripts/common.shader", "scripts/sfx.shader", "scripts/gfx.shader",
			 "scripts/liquid.shader", "scripts/models.shader", "scripts/walls.shader"})
		level->getShader(script, true);
	if (level->loadFile(file))
		return level;
	level->drop();
	return 0;
}

} // end namespace scene
} // end namespace qel
