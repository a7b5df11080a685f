// Writer of meshes in the engine's own XML static-mesh format.
#ifndef QEL_C_QEL_MESH_WRITER_H_INCLUDED
#define QEL_C_QEL_MESH_WRITER_H_INCLUDED

#include "scene/IMeshWriter.h"
#include "core/aabbox3d.h"

namespace qel
{
namespace io
{
class IFileSystem;
class IXMLWriter;
}
namespace video
{
class IVideoDriver;
}
namespace scene
{
class IMeshBuffer;

//! Writes any mesh: its box, then per buffer the box, the material as attributes, vertices and indices.
class CQelMeshWriter : public IMeshWriter
{
public:
	//! Holds the driver (materials to attributes) and the file system (XML writers).
	CQelMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fs);
	~CQelMeshWriter() override;

	//! The code "qelm".
	u32 getType() const override;

	//! Writes the mesh; the flags are ignored. False for a null file or mesh or when no XML writer can be made.
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

private:
	void writeBoundingBox(io::IXMLWriter* writer, const core::aabbox3df& box);
	void writeMeshBuffer(io::IXMLWriter* writer, const IMeshBuffer* buffer);

	video::IVideoDriver* Driver;
	io::IFileSystem* FileSystem;
};

} // end namespace scene
} // end namespace qel

#endif
