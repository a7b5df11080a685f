// A mesh file writer, created by the scene manager from a four-character type code.
#ifndef QEL_I_MESH_WRITER_H_INCLUDED
#define QEL_I_MESH_WRITER_H_INCLUDED

#include "IReferenceCounted.h"

namespace qel
{
namespace io
{
class IWriteFile;
}
namespace scene
{
class IMesh;

//! Four-character type code of a mesh writer, first character in the lowest byte.
constexpr u32 makeMeshWriterType(c8 a, c8 b, c8 c, c8 d)
{
	return u32(u8(a)) | (u32(u8(b)) << 8) | (u32(u8(c)) << 16) | (u32(u8(d)) << 24);
}

//! Writes meshes in one file format.
class IMeshWriter : public virtual IReferenceCounted
{
public:
	//! The writer's type code, such as "obj" (0x006A626F).
	virtual u32 getType() const = 0;

	//! Writes the mesh into the file; flags are the writer's own options.
	virtual bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
