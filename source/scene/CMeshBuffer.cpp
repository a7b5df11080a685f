// Out-of-line helpers of the mesh buffer templates.
#include "scene/CMeshBuffer.h"
#include "os/qelLog.h"

namespace qel
{
namespace scene
{

void logMeshBufferOverflow(u32 vertexCount, u32 addedVertices)
{
	core::stringc text("Mesh buffer append refused, 16-bit indices cannot address ");
	text += u64(vertexCount) + addedVertices;
	text += " vertices";
	os::log(text.c_str(), LOG_WARNING);
}

} // end namespace scene
} // end namespace qel
