// Reader of Collada 1.4 and 1.5 documents into skinned meshes.
#ifndef QEL_C_COLLADA_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_COLLADA_MESH_FILE_LOADER_H_INCLUDED

#include "scene/IMeshLoader.h"

namespace qel
{
namespace io
{
class IFileSystem;
}
namespace scene
{
class ISceneManager;

//! Reads the visual scene of a Collada document: every node becomes a joint, geometry instanced
//! on nodes is placed by the node's transform (and follows it when the file is animated),
//! skin controllers give vertex weights and inverse bind matrices, animations give joint keys.
//! With the scene parameter "COLLADA_CreateSceneInstances" set, the node tree with its lights
//! and cameras is also added to the scene manager as empty, light and camera nodes.
class CColladaMeshFileLoader : public IMeshLoader
{
public:
	//! Neither the scene manager nor the file system is grabbed.
	CColladaMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);

	//! True for names whose extension is "dae" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! The mesh of the document, or null (with a log line) for a file that is not Collada.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};

} // end namespace scene
} // end namespace qel

#endif
