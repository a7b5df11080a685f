// Writer of meshes as stereolithography files, text or binary.
#ifndef QEL_C_STL_MESH_WRITER_H_INCLUDED
#define QEL_C_STL_MESH_WRITER_H_INCLUDED

#include "scene/IMeshWriter.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Writes any mesh as STL, named after the mesh's name in the mesh cache; positions unchanged.
class CSTLMeshWriter : public IMeshWriter
{
public:
	//! Flag of writeMesh that selects the binary form.
	static constexpr s32 WriteBinary = 2;

	//! Holds the scene manager, whose mesh cache names the meshes.
	explicit CSTLMeshWriter(ISceneManager* smgr);
	~CSTLMeshWriter() override;

	//! The code "stl".
	u32 getType() const override;

	//! Writes the mesh in binary form when flags is WriteBinary, else as text; false for a null
	//! file or mesh.
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

private:
	CSTLMeshWriter(const CSTLMeshWriter&) = delete;
	CSTLMeshWriter& operator=(const CSTLMeshWriter&) = delete;

	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
