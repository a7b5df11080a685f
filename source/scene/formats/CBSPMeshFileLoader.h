// Reader of Quake 3 levels (BSP files), usually opened from a mounted .pk3 archive whose textures
// the level then finds through the file system.
#ifndef QEL_C_BSP_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_BSP_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"
#include "scene/formats/CQ3LevelMesh.h"

namespace qel
{
namespace io
{
class IFileSystem;
}
namespace scene
{
class ISceneManager;

class CBSPMeshFileLoader : public IMeshLoader
{
public:
	CBSPMeshFileLoader(io::IFileSystem* fs, ISceneManager* smgr);

	//! True for names whose extension is "bsp", "shader" or "cfg", in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! Reads a level (a CQ3LevelMesh), or null with a log line. A ".shader" file gives a level
	//! mesh holding only its shaders, a ".cfg" file one holding its configuration entries;
	//! "levelparameter.cfg" replaces the parameters and gives null.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! How the levels this loader reads are built.
	SQ3LevelParameters& getParameters() { return Parameters; }

private:
	io::IFileSystem* FileSystem;
	ISceneManager* SceneManager;
	SQ3LevelParameters Parameters;
};

} // end namespace scene
} // end namespace qel

#endif
