// Reader of LightWave objects (LWO2 and the older LWOB).
#ifndef QEL_C_LWO_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_LWO_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class ISceneManager;

//! Reads LWO2 and LWOB objects: points, face polygons, surfaces with colour and their colour
//! texture (LWO2 image blocks or LWOB "TIMG"), UV maps. One buffer per surface; mesh type 3DS.
class CLWOMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) gives the driver and file system for textures.
	explicit CLWOMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "lwo" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! The mesh, or null (with a log line) for a file that is not an LWO2/LWOB form or is corrupt.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
