// Reader of Wavefront OBJ text meshes with their MTL material libraries.
#ifndef QEL_C_OBJ_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_OBJ_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace io
{
class IFileSystem;
}
namespace scene
{
class ISceneManager;

//! Reads OBJ files into a static mesh: one standard-vertex buffer per material-and-group pair
//! (more when a pair holds over 65,535 distinct vertices).
class COBJMeshFileLoader : public IMeshLoader
{
public:
	//! The loader reads its options and textures through the scene manager (not grabbed).
	COBJMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
	~COBJMeshFileLoader() override;

	//! True for names whose extension is "obj" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! Reads the file; null when it is empty or holds no face.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};

} // end namespace scene
} // end namespace qel

#endif
