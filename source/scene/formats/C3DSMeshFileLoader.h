// Reader of chunked binary 3DS meshes: materials with their maps and the triangle objects.
#ifndef QEL_C_3DS_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_3DS_MESH_FILE_LOADER_H_INCLUDED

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

//! Reads 3DS files into a static mesh of standard-vertex buffers, one per material (more when a
//! material holds over 65,532 vertices), with flat normals.
class C3DSMeshFileLoader : public IMeshLoader
{
public:
	//! The loader reaches the driver and the file system through the scene manager (not grabbed).
	C3DSMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
	~C3DSMeshFileLoader() override;

	//! True for names whose extension is "3ds" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! Reads the file; null when its first chunk is not the main chunk.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};

} // end namespace scene
} // end namespace qel

#endif
