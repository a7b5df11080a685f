// Writer of meshes as Wavefront OBJ text with an MTL material library beside it.
#ifndef QEL_C_OBJ_MESH_WRITER_H_INCLUDED
#define QEL_C_OBJ_MESH_WRITER_H_INCLUDED

#include "scene/IMeshWriter.h"

namespace qel
{
namespace io
{
class IFileSystem;
}
namespace scene
{
class ISceneManager;

//! Writes any mesh as OBJ; the library is named after the mesh's name in the mesh cache.
class COBJMeshWriter : public IMeshWriter
{
public:
	//! The scene manager (not grabbed) supplies the mesh cache; the file system is held.
	COBJMeshWriter(ISceneManager* smgr, io::IFileSystem* fs);
	~COBJMeshWriter() override;

	//! The code "obj".
	u32 getType() const override;

	//! Writes the mesh and its materials; false only for a null file or mesh.
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};

} // end namespace scene
} // end namespace qel

#endif
