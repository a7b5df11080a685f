// Writer of meshes as Collada 1.4.1 documents.
#ifndef QEL_C_COLLADA_MESH_WRITER_H_INCLUDED
#define QEL_C_COLLADA_MESH_WRITER_H_INCLUDED

#include "scene/IMeshWriter.h"

namespace qel
{
namespace scene
{

//! Writes a mesh's current frame: per buffer a geometry of triangles with positions, normals,
//! texture coordinates and vertex colours, a Phong effect with its diffuse colour or texture, and
//! one node of the visual scene instancing them all.
class CColladaMeshWriter : public IMeshWriter
{
public:
	//! The code "coll".
	u32 getType() const override;

	//! Writes the mesh as UTF-8 text; the flags are ignored. False for a null file or mesh.
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;
};

} // end namespace scene
} // end namespace qel

#endif
