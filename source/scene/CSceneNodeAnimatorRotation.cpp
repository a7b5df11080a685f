// Continuous rotation: each frame adds the rate times the time since the previous frame.
#include "scene/CSceneNodeAnimatorRotation.h"
#include "io/IAttributes.h"
#include "scene/ISceneNode.h"
#include <cmath>

namespace qel
{
namespace scene
{

CSceneNodeAnimatorRotation::CSceneNodeAnimatorRotation(u32 time, const core::vector3df& rotation)
	: Rotation(rotation), StartTime(time)
{
}

void CSceneNodeAnimatorRotation::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	const u32 diff = timeMs - StartTime;
	if (diff == 0)
		return;
	core::vector3df rot = node->getRotation() + Rotation * (diff * 0.1f);
	// Only the positive side is wrapped; a negative rate keeps counting down.
	if (rot.X > 360.f)
		rot.X = std::fmod(rot.X, 360.f);
	if (rot.Y > 360.f)
		rot.Y = std::fmod(rot.Y, 360.f);
	if (rot.Z > 360.f)
		rot.Z = std::fmod(rot.Z, 360.f);
	node->setRotation(rot);
	StartTime = timeMs;
}

void CSceneNodeAnimatorRotation::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (out)
		out->addVector3d("Rotation", Rotation);
}

void CSceneNodeAnimatorRotation::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (in)
		Rotation = in->getAttributeAsVector3d("Rotation");
}

ISceneNodeAnimator* CSceneNodeAnimatorRotation::createClone(ISceneNode*, ISceneManager*)
{
	return new CSceneNodeAnimatorRotation(StartTime, Rotation);
}

} // end namespace scene
} // end namespace qel
