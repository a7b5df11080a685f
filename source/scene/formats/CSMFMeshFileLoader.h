// Reader of SMF text meshes (vertex and face lists).
#ifndef QEL_C_SMF_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_SMF_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads SMF files: "v" vertices, "f" polygons by 1-based vertex number, and per-vertex "n"
//! normals, "c" colours and "r" texture coordinates; one standard buffer (more past 65,535 vertices).
class CSMFMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) gives the mesh manipulator for normals.
	explicit CSMFMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "smf" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! The mesh, or null (with a log line) for a file without a single face.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
