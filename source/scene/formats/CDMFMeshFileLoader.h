// Reader of DeleD map files (".dmf" text scenes).
#ifndef QEL_C_DMF_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_DMF_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads DeleD map files into two-coordinate buffers per material; the mesh type is unknown (0).
//! Scene parameters: "DMF_TexturePath" (a folder searched first), "DMF_IgnoreMaterialsDir"
//! (texture names by their base name only), "DMF_AlphaRef" (the alpha reference of transparent
//! textures, 0.5 when unset) and "DMF_FlipAlpha" (their alpha channel inverted).
class CDMFMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) gives the driver, file system and parameters.
	explicit CDMFMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "dmf" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! The mesh, or null (with a log line naming the line) for a malformed file.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
