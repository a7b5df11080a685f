// Writer of meshes as text PLY files.
#ifndef QEL_C_PLY_MESH_WRITER_H_INCLUDED
#define QEL_C_PLY_MESH_WRITER_H_INCLUDED

#include "scene/IMeshWriter.h"

namespace qel
{
namespace scene
{

//! Writes any mesh as one text PLY vertex list with positions and normals and one face list.
class CPLYMeshWriter : public IMeshWriter
{
public:
	//! The code "ply".
	u32 getType() const override;

	//! Writes the mesh (the flags are ignored); false for a null file or mesh.
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;
};

} // end namespace scene
} // end namespace qel

#endif
