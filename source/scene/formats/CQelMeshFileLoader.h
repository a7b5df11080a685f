// Reader of the engine's own XML static-mesh format.
#ifndef QEL_C_QEL_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_QEL_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"
#include "scene/formats/meshFileChecks.h"
#include "io/IXMLReader.h"

namespace qel
{
namespace io
{
class IFileSystem;
}
namespace scene
{
class ISceneManager;
class IMeshBuffer;

//! Reads a "mesh" document into one static mesh of dynamic buffers; materials come through the
//! driver's attribute form.
class CQelMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager supplies the driver and the file system makes readers (neither grabbed).
	CQelMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);

	//! True for the extensions "xml" and "qelmesh" and for a name ending in '.'.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! Reads the file; null when it is not XML or has no "mesh" element.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	IAnimatedMesh* readMesh(io::IXMLReader* reader, const io::path& fileName);
	IMeshBuffer* readMeshBuffer(io::IXMLReader* reader, const io::path& fileName);
	//! Coordinates of the mesh being read that were not finite.
	SFiniteCoordinates Finite;

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};

} // end namespace scene
} // end namespace qel

#endif
