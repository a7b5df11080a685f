// Reader of MY3D files (chunked meshes exported from a modelling tool).
#ifndef QEL_C_MY3D_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_MY3D_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads MY3D files into buffers per mesh and material; the mesh type is unknown (0). Textures are
//! looked for in the folder of the scene parameter "MY3D_TexturePath" first.
class CMY3DMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) gives the driver, file system and parameters.
	explicit CMY3DMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "my3d" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! The mesh, or null (with a log line) for a file whose chunks or counts do not fit its size.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
