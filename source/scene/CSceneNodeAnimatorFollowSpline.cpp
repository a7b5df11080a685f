// Spline flight: the elapsed time picks a segment between two points and a parameter in it; the
// position blends the segment's ends and the tangents through their neighbours.
#include "scene/CSceneNodeAnimatorFollowSpline.h"
#include "io/IAttributeExchangingObject.h"
#include "io/IAttributes.h"
#include "scene/ISceneNode.h"
#include <cmath>

namespace qel
{
namespace scene
{
namespace
{
//! Folds an index that is at most one list length outside the list back into it.
s64 wrapOnce(s64 idx, s64 n)
{
	if (idx < 0)
		return idx + n;
	if (idx >= n)
		return idx - n;
	return idx;
}

//! Elapsed points are clamped so that their integer part always fits 64 bits.
constexpr f64 MaxElapsedPoints = 1e15;
}

CSceneNodeAnimatorFollowSpline::CSceneNodeAnimatorFollowSpline(s32 startTime,
	const core::array<core::vector3df>& points, f32 speed, f32 tightness, bool loop, bool pingpong)
	: ISceneNodeAnimatorFinishing(0), Points(points), Speed(speed), Tightness(tightness), StartTime(startTime),
	  Loop(loop), PingPong(pingpong)
{
}

void CSceneNodeAnimatorFollowSpline::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	const s64 n = Points.size();
	if (n == 0)
	{
		if (!Loop)
			HasFinished = true;
		return;
	}
	if (n == 1)
	{
		if ((s64)timeMs > StartTime)
		{
			node->setPosition(Points[0]);
			if (!Loop)
				HasFinished = true;
		}
		return;
	}

	// The clock is read as signed, as the start time is; 64 bits keep the difference exact.
	const f64 dt = ((s64)(s32)timeMs - StartTime) * (f64)Speed * 0.001;
	if (std::isnan(dt))
		return;
	const f64 clamped = core::clamp(dt, -MaxElapsedPoints, MaxElapsedPoints);
	const s64 k = (s64)std::floor(clamped);
	if (!Loop && k >= n - 1)
	{
		node->setPosition(Points[(u32)(n - 1)]);
		HasFinished = true;
		return;
	}

	const bool pong = PingPong && (k / (n - 1)) % 2 != 0;
	const f32 frac = (f32)(clamped - std::floor(clamped));
	const f32 u = pong ? 1.f - frac : frac;
	s64 idx;
	if (pong)
		idx = (n - 2) - k % (n - 1);
	else if (PingPong)
		idx = k % (n - 1);
	else
		idx = k % n;

	const core::vector3df& p0 = Points[(u32)wrapOnce(idx - 1, n)];
	const core::vector3df& p1 = Points[(u32)wrapOnce(idx, n)];
	const core::vector3df& p2 = Points[(u32)wrapOnce(idx + 1, n)];
	const core::vector3df& p3 = Points[(u32)wrapOnce(idx + 2, n)];

	const f32 u2 = u * u;
	const f32 u3 = u2 * u;
	const f32 h1 = 2.f * u3 - 3.f * u2 + 1.f;
	const f32 h2 = -2.f * u3 + 3.f * u2;
	const f32 h3 = u3 - 2.f * u2 + u;
	const f32 h4 = u3 - u2;
	const core::vector3df t1 = (p2 - p0) * Tightness;
	const core::vector3df t2 = (p3 - p1) * Tightness;
	node->setPosition(p1 * h1 + p2 * h2 + t1 * h3 + t2 * h4);
}

void CSceneNodeAnimatorFollowSpline::serializeAttributes(io::IAttributes* out,
	io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	out->addFloat("Speed", Speed);
	out->addFloat("Tightness", Tightness);
	out->addBool("Loop", Loop);
	out->addBool("PingPong", PingPong);
	u32 count = Points.size();
	// An editor gets one empty point to fill in.
	if (options && (options->Flags & io::ARWF_FOR_EDITOR))
		++count;
	for (u32 i = 0; i < count; ++i)
	{
		const core::stringc name = core::stringc("Point") + core::stringc(i + 1);
		out->addVector3d(name.c_str(), i < Points.size() ? Points[i] : core::vector3df(0, 0, 0));
	}
}

void CSceneNodeAnimatorFollowSpline::deserializeAttributes(io::IAttributes* in,
	io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	Speed = in->getAttributeAsFloat("Speed");
	Tightness = in->getAttributeAsFloat("Tightness");
	Loop = in->getAttributeAsBool("Loop");
	PingPong = in->getAttributeAsBool("PingPong");
	Points.clear();
	for (u32 i = 1;; ++i)
	{
		const core::stringc name = core::stringc("Point") + core::stringc(i);
		if (!in->existsAttribute(name.c_str()))
			break;
		Points.pushBack(in->getAttributeAsVector3d(name.c_str()));
	}
	// Drop the empty point(s) an editor left at the end, keeping at least two points.
	if (options && (options->Flags & io::ARWF_FOR_EDITOR))
		for (u32 i = 0; i < 2 && Points.size() > 2 && Points.getLast() == core::vector3df(0, 0, 0); ++i)
			Points.erase(Points.size() - 1);
}

ISceneNodeAnimator* CSceneNodeAnimatorFollowSpline::createClone(ISceneNode*, ISceneManager*)
{
	// A copy keeps the way it ends: a one-way flight does not turn into a loop.
	return new CSceneNodeAnimatorFollowSpline(StartTime, Points, Speed, Tightness, Loop, PingPong);
}

} // end namespace scene
} // end namespace qel
