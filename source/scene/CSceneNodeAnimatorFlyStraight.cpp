// Straight flight: the position is the start plus the direction times the distance covered in the
// current lap; ping-pong laps alternate between the way out and the way back.
#include "scene/CSceneNodeAnimatorFlyStraight.h"
#include "io/IAttributes.h"
#include "scene/ISceneNode.h"

namespace qel
{
namespace scene
{

CSceneNodeAnimatorFlyStraight::CSceneNodeAnimatorFlyStraight(const core::vector3df& start,
	const core::vector3df& end, u32 timeForWay, bool loop, u32 startTime, bool pingpong)
	: ISceneNodeAnimatorFinishing(startTime + timeForWay), Start(start), End(end), TimeFactor(0.f),
	  StartTime(startTime), TimeForWay(timeForWay), Loop(loop), PingPong(pingpong)
{
	recalculateIntermediateValues();
}

void CSceneNodeAnimatorFlyStraight::recalculateIntermediateValues()
{
	Vector = End - Start;
	// A way that takes no time has no speed; animateNode puts the node at the end instead.
	TimeFactor = TimeForWay ? (f32)(Vector.getLength() / TimeForWay) : 0.f;
	Vector.normalize();
}

void CSceneNodeAnimatorFlyStraight::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	const u32 t = timeMs - StartTime;
	// 64 bits: twice the way may not fit 32.
	const u64 way = TimeForWay;
	core::vector3df pos;
	if (!Loop && !PingPong && t >= way)
	{
		pos = End;
		HasFinished = true;
	}
	else if (!Loop && PingPong && t >= 2 * way)
	{
		pos = Start;
		HasFinished = true;
	}
	else if (way == 0)
		pos = End;
	else
	{
		const core::vector3df offset = Vector * ((f32)(t % way) * TimeFactor);
		if (PingPong && t % (2 * way) >= way)
			pos = End - offset;
		else
			pos = Start + offset;
	}
	node->setPosition(pos);
}

void CSceneNodeAnimatorFlyStraight::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Start", Start);
	out->addVector3d("End", End);
	out->addInt("TimeForWay", (s32)TimeForWay);
	out->addBool("Loop", Loop);
	out->addBool("PingPong", PingPong);
}

void CSceneNodeAnimatorFlyStraight::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Start = in->getAttributeAsVector3d("Start");
	End = in->getAttributeAsVector3d("End");
	TimeForWay = (u32)in->getAttributeAsInt("TimeForWay");
	Loop = in->getAttributeAsBool("Loop");
	PingPong = in->getAttributeAsBool("PingPong");
	recalculateIntermediateValues();
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyStraight::createClone(ISceneNode*, ISceneManager*)
{
	return new CSceneNodeAnimatorFlyStraight(Start, End, TimeForWay, Loop, StartTime, PingPong);
}

} // end namespace scene
} // end namespace qel
