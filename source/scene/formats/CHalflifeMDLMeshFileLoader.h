// Reader of Half-Life studio models (MDL version 10).
#ifndef QEL_C_HALFLIFE_MDL_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_HALFLIFE_MDL_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads version 10 studio models into a skinned mesh: bones as joints, every vertex held fully
//! by its bone, the sequences of the file one after another as key frames, the paletted skins
//! (from the model or its "T.mdl" texture file) as textures, the first model of each body part.
class CHalflifeMDLMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) makes the skinned mesh and gives driver and file system.
	explicit CHalflifeMDLMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "mdl" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! The mesh, or null (with a log line) for a file of another kind or version, or a corrupt one.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
