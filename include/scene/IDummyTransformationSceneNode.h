// A node that places its children by a free matrix instead of position, rotation and scale.
#ifndef QEL_I_DUMMY_TRANSFORMATION_SCENE_NODE_H_INCLUDED
#define QEL_I_DUMMY_TRANSFORMATION_SCENE_NODE_H_INCLUDED

#include "scene/ISceneNode.h"

namespace qel
{
namespace scene
{

//! Children are transformed by getRelativeTransformationMatrix.
class IDummyTransformationSceneNode : public ISceneNode
{
public:
	IDummyTransformationSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id)
		: ISceneNode(parent, mgr, id)
	{
	}

	//! The writable relative transformation.
	virtual core::matrix4& getRelativeTransformationMatrix() = 0;
};

} // end namespace scene
} // end namespace qel

#endif
