// A glowing light cone: a mesh of the geometry creator drawn in the transparent pass.
#ifndef QEL_I_VOLUME_LIGHT_SCENE_NODE_H_INCLUDED
#define QEL_I_VOLUME_LIGHT_SCENE_NODE_H_INCLUDED

#include "scene/ISceneNode.h"
#include "video/SColor.h"

namespace qel
{
namespace scene
{

//! The volume light; each change of its values rebuilds its mesh.
class IVolumeLightSceneNode : public ISceneNode
{
public:
	IVolumeLightSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
		const core::vector3df& rotation, const core::vector3df& scale)
		: ISceneNode(parent, mgr, id, position, rotation, scale)
	{
	}

	//! Subdivisions of the cone across and along its foot.
	virtual void setSubDivideU(const u32 inU) = 0;
	virtual void setSubDivideV(const u32 inV) = 0;
	virtual u32 getSubDivideU() const = 0;
	virtual u32 getSubDivideV() const = 0;

	//! Colours at the foot and at the tail of the cone.
	virtual void setFootColor(const video::SColor inColor) = 0;
	virtual void setTailColor(const video::SColor inColor) = 0;
	virtual video::SColor getFootColor() const = 0;
	virtual video::SColor getTailColor() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
