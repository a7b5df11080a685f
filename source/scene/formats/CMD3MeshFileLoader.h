// Reader of MD3 key-frame models.
#ifndef QEL_C_MD3_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_MD3_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads MD3 files into a CAnimatedMeshMD3; shader names become textures found through the
//! scene manager's file system.
class CMD3MeshFileLoader : public IMeshLoader
{
public:
	explicit CMD3MeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "md3" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! Reads the file; null with a log line when it is malformed.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
