// Reader of polygon files (PLY) in text, binary little-endian and binary big-endian form.
#ifndef QEL_C_PLY_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_PLY_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads PLY files into one dynamic buffer of standard vertices (32-bit indices above 65,535
//! vertices); polygons become triangle fans.
class CPLYMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) supplies the mesh manipulator for missing normals.
	explicit CPLYMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "ply" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! Reads the file; null when its header is not a PLY header it can read.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
