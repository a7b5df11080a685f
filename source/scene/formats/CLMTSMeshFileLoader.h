// Reader of LMTS files (light-mapped tiled surfaces).
#ifndef QEL_C_LMTS_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_LMTS_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads LMTS files into one lightmapped buffer per subset; the mesh type is LMTS. Textures are
//! looked for in the folder of the scene parameter "LMTS_TexturePath" first.
class CLMTSMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) gives the driver, file system and parameters.
	explicit CLMTSMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "lmts" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! The mesh, or null (with a log line) for a file whose header or counts do not fit its size.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
