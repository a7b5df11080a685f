// A mesh file reader registered with the scene manager.
#ifndef QEL_I_MESH_LOADER_H_INCLUDED
#define QEL_I_MESH_LOADER_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/qelString.h"

namespace qel
{
namespace io
{
class IReadFile;
}
namespace scene
{
class IAnimatedMesh;

//! Reads one mesh format.
class IMeshLoader : public virtual IReferenceCounted
{
public:
	//! Whether the loader may read files with this name's extension.
	virtual bool isALoadableFileExtension(const io::path& filename) const = 0;

	//! Reads a mesh from the file (one reference for the caller), or null.
	virtual IAnimatedMesh* createMesh(io::IReadFile* file) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
