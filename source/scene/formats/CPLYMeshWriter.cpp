// Writer of meshes as text PLY files: Y and Z are exchanged back into the file's axes and each
// triangle's winding is reversed, as the reader expects.
#include "scene/formats/CPLYMeshWriter.h"
#include "os/qelLog.h"
#include "scene/IMesh.h"
#include "scene/formats/CMeshTextOut.h"

namespace qel
{
namespace scene
{

u32 CPLYMeshWriter::getType() const
{
	return makeMeshWriterType('p', 'l', 'y', 0);
}

bool CPLYMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32)
{
	if (!file || !mesh)
		return false;
	os::log("Writing mesh", file->getFileName(), LOG_INFORMATION);

	// The header states both totals ahead of the data, so the buffers are counted first. The loops
	// below must pass over the same null buffers and leftover indices, or the totals would not
	// match the lines written.
	u64 vertices = 0;
	u64 triangles = 0;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		if (const IMeshBuffer* buffer = mesh->getMeshBuffer(b))
		{
			vertices += buffer->getVertexCount();
			triangles += buffer->getIndexCount() / 3;
		}
	}

	CMeshTextOut out(file);
	out << "ply\nformat ascii 1.0\ncomment Qelvanta Engine " << QELVANTA_SDK_VERSION << "\nelement vertex "
		<< vertices << "\nproperty float x\nproperty float y\nproperty float z\nproperty float nx\n"
		<< "property float ny\nproperty float nz\nelement face " << triangles
		<< "\nproperty list uchar int vertex_indices\nend_header\n";

	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		for (u32 i = 0; buffer && i < buffer->getVertexCount(); ++i)
		{
			const core::vector3df& p = buffer->getPosition(i);
			const core::vector3df& n = buffer->getNormal(i);
			// Y and Z change places in positions and normals alike, so a point (1, 2, 3) is
			// written as 1 3 2.
			out << p.X << " " << p.Z << " " << p.Y << " " << n.X << " " << n.Z << " " << n.Y << "\n";
			out.flushIfLarge();
		}
	}

	// All buffers share one vertex list numbered from 0, so base is the number of vertices in the
	// buffers before this one.
	u64 base = 0;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		if (!buffer)
			continue;
		const u32 indices = buffer->getIndexCount() / 3 * 3;
		for (u32 i = 0; i < indices; i += 3)
		{
			// With base 4 the triangle 0, 1, 2 is written as "3 4 6 5"; the reader's reversed fan
			// turns that back into 4, 5, 6.
			out << "3 " << base + meshIndexAt(buffer, i) << " " << base + meshIndexAt(buffer, i + 2) << " "
				<< base + meshIndexAt(buffer, i + 1) << "\n";
			out.flushIfLarge();
		}
		base += buffer->getVertexCount();
	}
	return true;
}

} // end namespace scene
} // end namespace qel
