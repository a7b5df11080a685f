// The mesh cache: entries kept in one array, sorted by lookup name on demand.
#ifndef QEL_C_MESH_CACHE_H_INCLUDED
#define QEL_C_MESH_CACHE_H_INCLUDED

#include "scene/IMeshCache.h"
#include "scene/IAnimatedMesh.h"
#include "core/qelArray.h"

namespace qel
{
namespace scene
{

class CMeshCache : public IMeshCache
{
public:
	~CMeshCache() override;

	void addMesh(const io::path& name, IAnimatedMesh* mesh) override;
	void removeMesh(const IMesh* const mesh) override;
	u32 getMeshCount() const override;
	s32 getMeshIndex(const IMesh* const mesh) const override;
	IAnimatedMesh* getMeshByIndex(u32 index) override;
	IAnimatedMesh* getMeshByName(const io::path& name) override;
	const io::SNamedPath& getMeshName(u32 index) const override;
	const io::SNamedPath& getMeshName(const IMesh* const mesh) const override;
	bool renameMesh(u32 index, const io::path& name) override;
	bool renameMesh(const IMesh* const mesh, const io::path& name) override;
	bool isMeshLoaded(const io::path& name) override;
	void clear() override;
	void clearUnusedMeshes() override;

	//! One cached mesh and its name; ordered by lookup name.
	struct MeshEntry
	{
		MeshEntry(const io::path& name = io::path(), IAnimatedMesh* mesh = 0)
			: NamedPath(name), Mesh(mesh)
		{
		}

		bool operator<(const MeshEntry& other) const { return NamedPath < other.NamedPath; }

		io::SNamedPath NamedPath;
		IAnimatedMesh* Mesh;
	};

private:
	//! True when the entry's mesh or its frame 0 is the given mesh.
	static bool matches(const MeshEntry& entry, const IMesh* mesh);

	core::array<MeshEntry> Meshes;
	static const io::SNamedPath EmptyNamedPath;
};

} // end namespace scene
} // end namespace qel

#endif
