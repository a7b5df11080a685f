// Application hook that stores its own data beside each node of a scene file and reads it back.
#ifndef QEL_I_SCENE_USER_DATA_SERIALIZER_H_INCLUDED
#define QEL_I_SCENE_USER_DATA_SERIALIZER_H_INCLUDED

#include "IReferenceCounted.h"

namespace qel
{
namespace io
{
class IAttributes;
}
namespace scene
{
class ISceneNode;

//! Supplied by the application to saveScene and loadScene.
class ISceneUserDataSerializer : public virtual IReferenceCounted
{
public:
	//! Told after a node has been read completely (attributes, materials, animators, children).
	virtual void OnCreateNode(ISceneNode* node) = 0;

	//! Receives the "userData" block read for a node.
	virtual void OnReadUserData(ISceneNode* forSceneNode, io::IAttributes* userData) = 0;

	//! A new attribute set to store with the node, or null for none; the writer drops it.
	virtual io::IAttributes* createUserData(ISceneNode* forSceneNode) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
