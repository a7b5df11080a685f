// Reader of MD3 key-frame models.
#include "scene/formats/CMD3MeshFileLoader.h"
#include "io/pathFunctions.h"
#include "scene/ISceneManager.h"
#include "scene/formats/CAnimatedMeshMD3.h"

namespace qel
{
namespace scene
{

// Turns a file into a mesh by letting a new CAnimatedMeshMD3 parse it with the scene manager's
// file system and driver, so the scene manager must outlive the loader.
CMD3MeshFileLoader::CMD3MeshFileLoader(ISceneManager* smgr) : SceneManager(smgr)
{
	setDebugName("CMD3MeshFileLoader IMeshLoader");
}

bool CMD3MeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "md3");
}

IAnimatedMesh* CMD3MeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return 0;
	CAnimatedMeshMD3* mesh = new CAnimatedMeshMD3();
	if (mesh->loadModelFile(0, file, SceneManager->getFileSystem(), SceneManager->getVideoDriver()))
		return mesh;
	// Releases the only reference, so a half-read mesh is freed.
	mesh->drop();
	return 0;
}

} // end namespace scene
} // end namespace qel
