// The cache of loaded meshes: each animated mesh under the name it was loaded by.
#ifndef QEL_I_MESH_CACHE_H_INCLUDED
#define QEL_I_MESH_CACHE_H_INCLUDED

#include "IReferenceCounted.h"
#include "io/SNamedPath.h"

namespace qel
{
namespace scene
{

class IMesh;
class IAnimatedMesh;

//! Loaded meshes by name. Searches by mesh also match an entry whose frame 0 is the mesh given.
class IMeshCache : public virtual IReferenceCounted
{
public:
	//! Adds a mesh under a name and takes a reference to it.
	virtual void addMesh(const io::path& name, IAnimatedMesh* mesh) = 0;
	//! Removes the first entry matching the mesh and drops it; null is ignored.
	virtual void removeMesh(const IMesh* const mesh) = 0;
	//! Number of entries.
	virtual u32 getMeshCount() const = 0;
	//! Index of the first entry matching the mesh, or -1.
	virtual s32 getMeshIndex(const IMesh* const mesh) const = 0;
	//! Mesh of entry i, or null.
	virtual IAnimatedMesh* getMeshByIndex(u32 index) = 0;
	//! Mesh of the given name (compared in lookup form), or null.
	virtual IAnimatedMesh* getMeshByName(const io::path& name) = 0;
	//! Name of entry i, or an empty name.
	virtual const io::SNamedPath& getMeshName(u32 index) const = 0;
	//! Name of the first entry matching the mesh, or an empty name.
	virtual const io::SNamedPath& getMeshName(const IMesh* const mesh) const = 0;
	//! Renames entry i; false when out of range.
	virtual bool renameMesh(u32 index, const io::path& name) = 0;
	//! Renames the first entry matching the mesh; false when none.
	virtual bool renameMesh(const IMesh* const mesh, const io::path& name) = 0;
	//! True when a mesh of that name is cached.
	virtual bool isMeshLoaded(const io::path& name) = 0;
	//! Drops every mesh.
	virtual void clear() = 0;
	//! Drops every mesh that only the cache holds.
	virtual void clearUnusedMeshes() = 0;
};

} // end namespace scene
} // end namespace qel

#endif
