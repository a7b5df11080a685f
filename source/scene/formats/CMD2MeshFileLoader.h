// Reader of MD2 key-frame models.
#ifndef QEL_C_MD2_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_MD2_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace scene
{
class CAnimatedMeshMD2;

//! Reads MD2 files into a CAnimatedMeshMD2 (skins and GL command lists are not read).
class CMD2MeshFileLoader : public IMeshLoader
{
public:
	CMD2MeshFileLoader();

	//! True for names whose extension is "md2" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! Reads the file; null with a log line when the header or a table is malformed.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	bool loadFile(io::IReadFile* file, CAnimatedMeshMD2* mesh);
};

} // end namespace scene
} // end namespace qel

#endif
