// Reader of MS3D models into skinned meshes with joints, key frames and vertex weights.
#ifndef QEL_C_MS3D_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_MS3D_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads MS3D files (versions 3 and 4) into a skinned mesh: one buffer per material (more when a
//! material holds over 65,532 vertices), joints with rotation and position keys.
class CMS3DMeshFileLoader : public IMeshLoader
{
public:
	//! The loader reaches the driver through the scene manager (not grabbed).
	explicit CMS3DMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "ms3d" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! Reads the file; null for a file that is not MS3D, of another version, or corrupt.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
