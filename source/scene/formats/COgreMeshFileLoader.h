// Reader of Ogre binary meshes (".mesh").
#ifndef QEL_C_OGRE_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_OGRE_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads the geometry of Ogre binary meshes: shared and per-submesh vertex data (positions,
//! normals, colours, first texture coordinates), 16- and 32-bit index lists, one buffer per submesh
//! (more past 65,535 vertices), textures from the material script beside the mesh; mesh type 3DS.
class COgreMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) gives the file system and driver.
	explicit COgreMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "mesh" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! The mesh, or null (with a log line) for a file that is not an Ogre binary mesh or is corrupt.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
