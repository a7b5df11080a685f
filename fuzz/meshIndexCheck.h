// Shared check of the key-frame, level and skinned mesh harnesses: every buffer of a mesh that a
// reader returned indexes only its own vertices.
#ifndef QEL_FUZZ_MESH_INDEX_CHECK_H_INCLUDED
#define QEL_FUZZ_MESH_INDEX_CHECK_H_INCLUDED

#include "meshFormatFuzz.h"
#include "scene/IMesh.h"

namespace qel
{
namespace fuzz
{

inline void abortOnForeignIndex(const scene::IMesh* mesh)
{
	for (u32 b = 0; mesh && b < mesh->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		for (u32 i = 0; i < buffer->getIndexCount(); ++i)
			if (indexAt(buffer, i) >= buffer->getVertexCount())
				std::abort();
	}
}

} // end namespace fuzz
} // end namespace qel

#endif
