// Reader of OCT scenes (lightmapped level geometry).
#ifndef QEL_C_OCT_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_OCT_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads OCT files into one lightmapped buffer per texture and lightmap pair; the mesh type is OCT.
class COCTMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) gives the driver and file system for textures.
	explicit COCTMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "oct" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! The mesh, or null (with a log line) for a file whose counts do not fit its size.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
