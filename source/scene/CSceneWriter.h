// Writes a scene tree as a scene file: the root's attributes, then every node with its attributes,
// materials, animators and the application's user data, nested as the tree is.
#ifndef QEL_C_SCENE_WRITER_H_INCLUDED
#define QEL_C_SCENE_WRITER_H_INCLUDED

#include "core/qelString.h"

namespace qel
{
namespace io
{
class IXMLWriter;
}
namespace scene
{
class ISceneManager;
class ISceneNode;
class ISceneUserDataSerializer;

//! Writes the header and the "qel_scene" element: the root's attributes and either node alone
//! (when it is given and not the root) or all of the root's children. File names are made
//! relative to the directory currentPath when it is not empty. Debug-object nodes are left out
//! together with their subtrees.
void writeSceneFile(ISceneManager* manager, io::IXMLWriter* writer, const io::path& currentPath,
	ISceneUserDataSerializer* userDataSerializer, ISceneNode* node);

} // end namespace scene
} // end namespace qel

#endif
