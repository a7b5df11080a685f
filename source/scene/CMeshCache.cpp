// The mesh cache.
#include "scene/CMeshCache.h"

namespace qel
{
namespace scene
{

// Holds named meshes in one array, with one reference per entry that is taken on adding and
// dropped on removal, clearing or destruction. Lookup by name is a binary search over the order by
// name, while lookup by mesh is a linear scan that also accepts an entry's frame 0. Renaming sorts
// the array again, so an index obtained earlier may then name another mesh. Failed lookups give
// null, -1 or this shared empty name.
const io::SNamedPath CMeshCache::EmptyNamedPath;

CMeshCache::~CMeshCache()
{
	clear();
}

bool CMeshCache::matches(const MeshEntry& entry, const IMesh* mesh)
{
	if (entry.Mesh == mesh)
		return true;
	return entry.Mesh && entry.Mesh->getMesh(0) == mesh;
}

void CMeshCache::addMesh(const io::path& name, IAnimatedMesh* mesh)
{
	if (!mesh)
		return;
	mesh->grab();
	// Names are not checked for duplicates, so one name can have several entries.
	Meshes.pushBack(MeshEntry(name, mesh));
}

void CMeshCache::removeMesh(const IMesh* const mesh)
{
	if (!mesh)
		return;
	for (u32 i = 0; i < Meshes.size(); ++i)
	{
		if (matches(Meshes[i], mesh))
		{
			Meshes[i].Mesh->drop();
			Meshes.erase(i);
			return;
		}
	}
}

u32 CMeshCache::getMeshCount() const
{
	return Meshes.size();
}

s32 CMeshCache::getMeshIndex(const IMesh* const mesh) const
{
	for (u32 i = 0; i < Meshes.size(); ++i)
		if (matches(Meshes[i], mesh))
			return static_cast<s32>(i);
	return -1;
}

IAnimatedMesh* CMeshCache::getMeshByIndex(u32 index)
{
	return index < Meshes.size() ? Meshes[index].Mesh : 0;
}

IAnimatedMesh* CMeshCache::getMeshByName(const io::path& name)
{
	const s32 id = Meshes.binarySearch(MeshEntry(name));
	return id == -1 ? 0 : Meshes[id].Mesh;
}

const io::SNamedPath& CMeshCache::getMeshName(u32 index) const
{
	return index < Meshes.size() ? Meshes[index].NamedPath : EmptyNamedPath;
}

const io::SNamedPath& CMeshCache::getMeshName(const IMesh* const mesh) const
{
	if (!mesh)
		return EmptyNamedPath;
	const s32 id = getMeshIndex(mesh);
	return id == -1 ? EmptyNamedPath : Meshes[id].NamedPath;
}

bool CMeshCache::renameMesh(u32 index, const io::path& name)
{
	if (index >= Meshes.size())
		return false;
	Meshes[index].NamedPath.setPath(name);
	// The changed key may break the order that the name search depends on.
	Meshes.setSorted(false);
	Meshes.sort();
	return true;
}

bool CMeshCache::renameMesh(const IMesh* const mesh, const io::path& name)
{
	const s32 id = mesh ? getMeshIndex(mesh) : -1;
	return id != -1 && renameMesh(static_cast<u32>(id), name);
}

bool CMeshCache::isMeshLoaded(const io::path& name)
{
	return getMeshByName(name) != 0;
}

void CMeshCache::clear()
{
	for (u32 i = 0; i < Meshes.size(); ++i)
		Meshes[i].Mesh->drop();
	Meshes.clear();
}

void CMeshCache::clearUnusedMeshes()
{
	for (u32 i = 0; i < Meshes.size();)
	{
		// A count of 1 means only the cache still holds the mesh. After erasing, i stays put
		// because the next entry has moved into its slot.
		if (Meshes[i].Mesh->getReferenceCount() == 1)
		{
			Meshes[i].Mesh->drop();
			Meshes.erase(i);
		}
		else
			++i;
	}
}

} // end namespace scene
} // end namespace qel
