// Reader of stereolithography meshes, text or binary.
#ifndef QEL_C_STL_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_STL_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{

//! Reads STL files into a static mesh of standard-vertex buffers (a further buffer every 21,845
//! facets, so that 16-bit indices reach every vertex).
class CSTLMeshFileLoader : public IMeshLoader
{
public:
	//! True for names whose extension is "stl" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! Reads the file; null for a file of 5 bytes or less or a broken text form.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // end namespace scene
} // end namespace qel

#endif
