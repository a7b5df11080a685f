// A reader of whole scene files, registered with the scene manager.
#ifndef QEL_I_SCENE_LOADER_H_INCLUDED
#define QEL_I_SCENE_LOADER_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/qelString.h"

namespace qel
{
namespace io
{
class IReadFile;
}
namespace scene
{
class ISceneNode;
class ISceneUserDataSerializer;

//! Reads one scene file format into the scene manager's tree.
class ISceneLoader : public virtual IReferenceCounted
{
public:
	//! Whether the loader may read files with this name's extension.
	virtual bool isALoadableFileExtension(const io::path& filename) const = 0;

	//! Whether the loader may read this file, judged from its content.
	virtual bool isALoadableFileType(io::IReadFile* file) const = 0;

	//! Adds the file's nodes below root (the manager's root when null); false on failure.
	virtual bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = 0,
		ISceneNode* root = 0) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
