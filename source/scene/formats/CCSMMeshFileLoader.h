// Reader of Cartography Shop 4 binary meshes (lightmapped level geometry).
#ifndef QEL_C_CSM_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_CSM_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads CSM files into one lightmapped buffer per surface; the mesh type is CSM. Textures are
//! looked for in the folder of the scene parameter "CSM_TexturePath" first.
class CCSMMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) gives the driver, file system and parameters.
	explicit CCSMMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "csm" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! The mesh, or null (with a log line) for a file whose counts do not fit its size.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
