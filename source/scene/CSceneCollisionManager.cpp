// Collision manager: ray against triangles, picking by boxes and by triangles, screen mapping,
// and collide-and-slide of an ellipsoid in the space where it is a unit sphere.
#include "scene/CSceneCollisionManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/ITriangleSelector.h"
#include "scene/SViewFrustum.h"
#include "video/IVideoDriver.h"
#include <algorithm>
#include <cmath>

namespace qel
{
namespace scene
{

namespace
{
// Start value for the searches for a nearest hit: the largest finite float, so a hit at an
// ordinary distance is smaller.
const f32 FarAway = 3.4028235e38f;

bool finite(const core::vector3df& v)
{
	return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

// Takes its argument by value because normalize changes the vector it is called on; the caller's
// vector stays as it was.
core::vector3df normalised(core::vector3df v)
{
	return v.normalize();
}

//! Whether a node passes the id mask and debug-object filters.
bool accepted(const ISceneNode* node, s32 mask, bool noDebugObjects)
{
	if (noDebugObjects && node->isDebugObject())
		return false;
	// One shared bit is enough: mask 4 accepts id 5 but not id 3. Mask 0 turns the filter off.
	return mask == 0 || (node->getID() & mask) != 0;
}
} // namespace

// Holds a reference to the driver for its whole life, but only a plain pointer to the scene
// manager, which therefore has to outlive it. Both may be null, and the methods that need them
// check.
CSceneCollisionManager::CSceneCollisionManager(ISceneManager* smgr, video::IVideoDriver* driver)
	: SceneManager(smgr), Driver(driver)
{
	if (Driver)
		Driver->grab();
}

CSceneCollisionManager::~CSceneCollisionManager()
{
	if (Driver)
		Driver->drop();
}

// ---- ray against a selector ----

bool CSceneCollisionManager::getRayCollision(const core::line3df& ray, ITriangleSelector* selector,
	core::vector3df& outCollisionPoint, core::triangle3df& outTriangle, ISceneNode*& outNode)
{
	if (!selector || selector->getTriangleCount() <= 0)
		return false;
	// Triangles is a scratch array shared with slideStep. It is sized for the whole selector
	// before the fetch, which then reports in count how many entries it filled; only those may be
	// read.
	Triangles.setUsed((u32)selector->getTriangleCount());
	s32 count = 0;
	selector->getTriangles(Triangles.pointer(), (s32)Triangles.size(), count, ray);

	const core::vector3df dir = normalised(ray.getVector());
	// The line test below treats the ray as endless, so the length is needed to limit hits to the
	// stretch between start and end.
	const f32 lenSq = ray.getLengthSQ();
	const core::vector3df lo(std::min(ray.start.X, ray.end.X), std::min(ray.start.Y, ray.end.Y),
		std::min(ray.start.Z, ray.end.Z));
	const core::vector3df hi(std::max(ray.start.X, ray.end.X), std::max(ray.start.Y, ray.end.Y),
		std::max(ray.start.Z, ray.end.Z));
	f32 nearest = FarAway;
	bool found = false;
	for (s32 i = 0; i < count; ++i)
	{
		const core::triangle3df& t = Triangles[(u32)i];
		// A cheap test first: a triangle with all three corners beyond the same side of the ray's
		// bounding box cannot be hit.
		bool outside = false;
		for (u32 a = 0; a < 3 && !outside; ++a)
			outside = (t.pointA[a] < lo[a] && t.pointB[a] < lo[a] && t.pointC[a] < lo[a]) ||
				(t.pointA[a] > hi[a] && t.pointB[a] > hi[a] && t.pointC[a] > hi[a]);
		core::vector3df q;
		if (outside || !t.getIntersectionWithLine(ray.start, dir, q))
			continue;
		const f32 d1 = q.getDistanceFromSQ(ray.start);
		const f32 d2 = q.getDistanceFromSQ(ray.end);
		// A hit counts only if it is nearer to both ends than they are to each other. On a ray
		// from 0 to 10, a hit at 6 gives 36 and 16, both under 100, while one at -2 gives 4 and
		// 144 and is rejected. Hits exactly at either end are rejected too, and a ray of length
		// zero finds nothing.
		if (d1 < lenSq && d2 < lenSq && d1 < nearest)
		{
			nearest = d1;
			// The outputs are written only here, so they keep the caller's values when nothing is
			// hit. The triangle is copied, as the scratch array is overwritten by the next query.
			outTriangle = t;
			outCollisionPoint = q;
			outNode = selector->getSceneNodeForTriangle((u32)i);
			found = true;
		}
	}
	return found;
}

// ---- picking by boxes ----

struct CSceneCollisionManager::SBoxPick
{
	// Shortened to each new best hit, so that boxes farther away fail the line test early.
	core::line3df Ray;
	// Squared distance from the start of the ray to the best hit so far.
	f32 Best;
	ISceneNode* Result;
	s32 Mask;
	bool NoDebugObjects;
};

// Searches the descendants of root, or of the scene's root node if none is given. The root itself
// is not tested.
ISceneNode* CSceneCollisionManager::pickNodeByRayBB(const core::line3df& ray, s32 idBitMask, bool noDebugObjects,
	ISceneNode* root)
{
	if (!root && SceneManager)
		root = SceneManager->getRootSceneNode();
	if (!root)
		return 0;
	SBoxPick pick{ray, FarAway, 0, idBitMask, noDebugObjects};
	pickByBoxes(root, pick);
	return pick.Result;
}

void CSceneCollisionManager::pickByBoxes(ISceneNode* parent, SBoxPick& pick)
{
	// Taken once before the loop: the ray may be shortened while the children are visited, but its
	// direction stays the same.
	const core::vector3df dir = normalised(pick.Ray.getVector());
	for (ISceneNode* c : parent->getChildren())
	{
		// An invisible node is passed over together with everything below it, as is one whose
		// transformation cannot be inverted.
		if (!c->isVisible())
			continue;
		core::matrix4 w;
		if (!c->getAbsoluteTransformation().getInverse(w))
			continue;
		if (accepted(c, pick.Mask, pick.NoDebugObjects))
		{
			// The bounding box is aligned to the axes only in the node's own space, so the ray is
			// brought there instead of turning the box.
			core::line3df obj(pick.Ray);
			w.transformVect(obj.start);
			w.transformVect(obj.end);
			const core::aabbox3df& box = c->getBoundingBox();
			if (box.isPointInside(obj.start))
			{
				// Inside the box: the distance to where the ray leaves it, in object units.
				const core::vector3df d = normalised(obj.getVector());
				f32 nearT = -FarAway, farT = FarAway;
				for (u32 a = 0; a < 3; ++a)
				{
					// A ray parallel to this pair of sides never crosses them, and dividing by
					// zero would spoil the minimum and maximum.
					if (d[a] == 0)
						continue;
					const f32 ta = (box.MinEdge[a] - obj.start[a]) / d[a];
					const f32 tb = (box.MaxEdge[a] - obj.start[a]) / d[a];
					nearT = std::max(nearT, std::min(ta, tb));
					farT = std::min(farT, std::max(ta, tb));
				}
				// From inside, the entry normally lies behind the start, so the exit counts. For a
				// box from 0 to 10 along X and a start at 4 heading towards +X, the values are -4
				// and 6, so t is 6 and Best becomes 36.
				const f32 t = nearT > 0 ? nearT : farT;
				if (t * t < pick.Best)
				{
					pick.Best = t * t;
					pick.Result = c;
					pick.Ray.end = pick.Ray.start + dir * std::fabs(t);
				}
			}
			else if (box.intersectsWithLine(obj))
			{
				// The distance to the hit is measured in world space, so the faces are taken from
				// the box that encloses the transformed one.
				core::aabbox3df world = box;
				c->getAbsoluteTransformation().transformBoxEx(world);
				core::vector3df e[8];
				world.getEdges(e);
				// Corner numbers of three points on each face. Opposite faces stand next to each
				// other, which the skip at the end of the loop depends on.
				static const u8 faces[6][3] = {{0, 1, 5}, {6, 7, 3}, {2, 3, 1}, {4, 5, 7}, {1, 3, 7}, {2, 0, 4}};
				f32 bestBorder = FarAway, bestSq = FarAway;
				for (u32 f = 0; f < 6; ++f)
				{
					const core::plane3df plane(e[faces[f][0]], e[faces[f][1]], e[faces[f][2]]);
					// The start is outside the box, so the ray can only enter through a face that
					// it starts in front of.
					if (plane.classifyPointRelation(pick.Ray.start) != core::ISREL3D_FRONT)
						continue;
					core::vector3df q;
					if (plane.getIntersectionWithLine(pick.Ray.start, dir, q))
					{
						const f32 s = q.getDistanceFromSQ(pick.Ray.start);
						if (s < pick.Best)
						{
							// s has to be taken before this, as q now moves from world to object
							// space, where it can be compared with the sides of the box.
							w.transformVect(q);
							f32 border = 0;
							// Scores how well the point fits the box instead of asking for an
							// exact hit, which rounding could miss. On each axis it takes the
							// distance to the nearer side, then keeps the largest. For a box from
							// -1 to 1, (1, 0.5, 0) scores 1 and (3, 1, 0) scores 2, so the first
							// wins.
							for (u32 a = 0; a < 3; ++a)
								border = std::max(border,
									std::min(std::fabs(box.MinEdge[a] - q[a]), std::fabs(box.MaxEdge[a] - q[a])));
							if (border < bestBorder)
							{
								bestBorder = border;
								bestSq = s;
							}
						}
					}
					// The ray starts in front of this face, so it cannot also be in front of its opposite.
					if (f % 2 == 0)
						++f;
				}
				if (bestBorder < FarAway)
				{
					pick.Best = bestSq;
					pick.Result = c;
					pick.Ray.end = pick.Ray.start + dir * std::sqrt(bestSq);
				}
			}
		}
		// Children are searched even if this node was filtered out or missed, and they see the ray
		// as shortened so far.
		pickByBoxes(c, pick);
	}
}

ISceneNode* CSceneCollisionManager::pickNodeAtScreenPositionBB(const core::vector2di& pos, s32 idBitMask,
	bool noDebugObjects, ISceneNode* root)
{
	if (!SceneManager)
		return 0;
	const core::line3df ray = getRayFromScreenPosition(pos, SceneManager->getActiveCamera());
	// getRayFromScreenPosition answers with a line of length zero when it has no camera or driver
	// to work with.
	if (ray.start == ray.end)
		return 0;
	return pickNodeByRayBB(ray, idBitMask, noDebugObjects, root);
}

ISceneNode* CSceneCollisionManager::pickNodeInViewBB(ICameraSceneNode* camera, s32 idBitMask, bool noDebugObjects)
{
	if (!camera)
		return 0;
	core::line3df ray;
	ray.start = camera->getAbsolutePosition();
	// The ray follows the line of sight from the camera towards its target and ends at the far
	// distance, however near the target itself is.
	ray.end = ray.start + normalised(camera->getTarget() - ray.start) * camera->getFarValue();
	return pickNodeByRayBB(ray, idBitMask, noDebugObjects, 0);
}

// ---- picking by triangles ----

struct CSceneCollisionManager::STrianglePick
{
	core::line3df Ray;
	f32 Best;
	ISceneNode* Result;
	// This and Triangle point to the caller's outputs, which are written only for a hit that beats
	// the best one so far.
	core::vector3df* Point;
	core::triangle3df* Triangle;
	s32 Mask;
	bool NoDebugObjects;
};

ISceneNode* CSceneCollisionManager::pickNodeAndPointByRay(const core::line3df& ray, core::vector3df& outCollisionPoint,
	core::triangle3df& outTriangle, s32 idBitMask, ISceneNode* collisionRootNode, bool noDebugObjects)
{
	if (!collisionRootNode && SceneManager)
		collisionRootNode = SceneManager->getRootSceneNode();
	if (!collisionRootNode)
		return 0;
	STrianglePick pick{ray, FarAway, 0, &outCollisionPoint, &outTriangle, idBitMask, noDebugObjects};
	pickByTriangles(collisionRootNode, pick);
	return pick.Result;
}

// Walks the tree like pickByBoxes but measures to the triangles of each node's selector. A node
// without a selector is not tested itself, though its children still are.
void CSceneCollisionManager::pickByTriangles(ISceneNode* parent, STrianglePick& pick)
{
	for (ISceneNode* c : parent->getChildren())
	{
		ITriangleSelector* selector = c->getTriangleSelector();
		if (selector && c->isVisible() && accepted(c, pick.Mask, pick.NoDebugObjects))
		{
			core::matrix4 w;
			if (!c->getAbsoluteTransformation().getInverse(w))
				continue;
			core::line3df obj(pick.Ray);
			w.transformVect(obj.start);
			w.transformVect(obj.end);
			// Local results, so that a hit farther away than the best one cannot overwrite the
			// caller's point and triangle.
			core::vector3df point;
			core::triangle3df triangle;
			ISceneNode* hit = 0;
			// The box test in object space is the cheap one and comes first, so getRayCollision
			// fetches triangles only for nodes the ray may touch. The triangles are tested with
			// the ray in world space.
			if (c->getBoundingBox().intersectsWithLine(obj) &&
				getRayCollision(pick.Ray, selector, point, triangle, hit))
			{
				const f32 s = point.getDistanceFromSQ(pick.Ray.start);
				if (s < pick.Best)
				{
					pick.Best = s;
					pick.Result = c;
					*pick.Point = point;
					*pick.Triangle = triangle;
					// Later nodes are tested only up to this hit.
					pick.Ray.end = pick.Ray.start + normalised(pick.Ray.getVector()) * std::sqrt(s);
				}
			}
		}
		pickByTriangles(c, pick);
	}
}

// ---- screen mapping ----

core::line3df CSceneCollisionManager::getRayFromScreenPosition(const core::vector2di& pos, ICameraSceneNode* camera)
{
	// The zero-length line marks failure, and pickNodeAtScreenPositionBB checks for it.
	if (!SceneManager)
		return core::line3df(0, 0, 0, 0, 0, 0);
	if (!camera)
		camera = SceneManager->getActiveCamera();
	if (!camera || !Driver)
		return core::line3df(0, 0, 0, 0, 0, 0);
	const SViewFrustum* f = camera->getViewFrustum();
	// Three corners of the far plane are enough: any pixel is reached from the upper left one by a
	// share of the way across and a share of the way down.
	const core::vector3df leftUp = f->getFarLeftUp();
	const core::vector3df across = f->getFarRightUp() - leftUp;
	const core::vector3df down = f->getFarLeftDown() - leftUp;
	const core::rect<s32>& vp = Driver->getViewPort();
	// An empty viewport maps every pixel to its centre rather than dividing by zero.
	const f32 dx = vp.getWidth() > 0 ? pos.X / (f32)vp.getWidth() : 0.5f;
	// In a viewport of 800 by 600, pixel (200, 150) gives 0.25 for both shares, a quarter of the
	// way from the left and from the top.
	const f32 dy = vp.getHeight() > 0 ? pos.Y / (f32)vp.getHeight() : 0.5f;
	core::line3df ray;
	ray.start = f->cameraPosition;
	// An orthogonal camera has parallel rays, so the start moves sideways with the pixel. At the
	// centre both shares are 0.5 and the start is the camera position.
	if (camera->isOrthogonal())
		ray.start += across * (dx - 0.5f) + down * (dy - 0.5f);
	ray.end = leftUp + across * dx + down * dy;
	return ray;
}

core::vector2di CSceneCollisionManager::getScreenPositionFrom3D(const core::vector3df& pos, ICameraSceneNode* camera,
	bool useViewPort)
{
	if (!SceneManager || !Driver)
		return core::vector2di(-1000, -1000);
	if (!camera)
		camera = SceneManager->getActiveCamera();
	if (!camera)
		return core::vector2di(-1000, -1000);
	// Half the width and height, which serve both as the centre of the screen and as the scale of
	// the projected coordinates.
	s32 w, h;
	if (useViewPort)
	{
		w = Driver->getViewPort().getWidth() / 2;
		h = Driver->getViewPort().getHeight() / 2;
	}
	else
	{
		w = (s32)(Driver->getCurrentRenderTargetSize().Width / 2);
		h = (s32)(Driver->getCurrentRenderTargetSize().Height / 2);
	}
	// The view matrix acts first, then the projection, which leaves the perspective divisor in
	// v[3].
	const core::matrix4 t = camera->getProjectionMatrix() * camera->getViewMatrix();
	f32 v[4] = {pos.X, pos.Y, pos.Z, 1.0f};
	t.multiplyWith1x4(v);
	// A negative divisor means the point is behind the camera. Dividing by it would mirror the
	// point onto the screen, so a position far outside is returned instead.
	if (v[3] < 0)
		return core::vector2di(-10000, -10000);
	const f32 z = v[3] == 0 ? 1.0f : 1.0f / v[3];
	// With half sizes 400 and 300 and v of (1, 1, z, 2), the result is 400 + 200 = 600 and 300 -
	// 150 = 150. Y is subtracted because screen rows count downwards.
	return core::vector2di(w + core::round32(w * v[0] * z), h - core::round32(h * v[1] * z));
}

// ---- collide and slide ----

struct CSceneCollisionManager::SSlideState
{
	core::vector3df EllipsoidRadius;
	// The world velocity and position are in world units and serve only to gather triangles.
	// Velocity, BasePoint and the intersection are in the scaled space where the ellipsoid is a
	// unit sphere.
	core::vector3df WorldVelocity;
	core::vector3df WorldPosition;
	core::vector3df Velocity;
	core::vector3df NormalizedVelocity;
	core::vector3df BasePoint;
	bool FoundCollision = false;
	f32 NearestDistance = FarAway;
	core::vector3df IntersectionPoint;
	core::triangle3df IntersectionTriangle;
	s32 TriangleIndex = -1;
	// Counts how often a triangle became the nearest hit, over all slides of one sweep. slideStep
	// does not reset it; getSlidingPosition does so before the gravity sweep.
	s32 TriangleHits = 0;
	// Acts as a distance in the scaled space: the gap kept in front of a surface, and the length
	// below which a remaining movement is given up.
	f32 SlidingSpeed = 0;
	ITriangleSelector* Selector = 0;
};

namespace
{
using SSlideState = CSceneCollisionManager::SSlideState;

//! The smaller root of a r^2 + b r + c in (0, maxR), if any.
bool lowestRootBelow(f32 a, f32 b, f32 c, f32 maxR, f32& root)
{
	const f32 d = b * b - 4.0f * a * c;
	// No real root means no contact. A zero a would divide by zero; it occurs for a velocity of
	// zero or an edge parallel to the movement.
	if (d < 0 || a == 0)
		return false;
	const f32 sq = std::sqrt(d);
	f32 r1 = (-b - sq) * (1.0f / (2.0f * a));
	f32 r2 = (-b + sq) * (1.0f / (2.0f * a));
	// A negative a, as the edge test produces, reverses the order of the two roots. For 1, -3, 2
	// and a limit of 1.5 the roots are 1 and 2, and 1 is returned.
	if (r1 > r2)
		std::swap(r1, r2);
	if (r1 > 0 && r1 < maxR)
	{
		root = r1;
		return true;
	}
	if (r2 > 0 && r2 < maxR)
	{
		root = r2;
		return true;
	}
	return false;
}

//! Sweeps the unit sphere at BasePoint along Velocity against one triangle; true when it
//! becomes the nearest hit of the step.
bool sweepSphereTriangle(SSlideState& s, const core::triangle3df& tri)
{
	const core::plane3df plane = tri.getPlane();
	// Triangles are solid from one side only: one whose normal points along the movement is passed
	// through.
	if (plane.Normal.dotProduct(s.NormalizedVelocity) > 0)
		return false;
	const f32 dist = plane.getDistanceTo(s.BasePoint);
	const f32 nv = plane.Normal.dotProduct(s.Velocity);
	bool embedded = false;
	f32 t0, t1;
	// Movement parallel to the plane never changes the distance to it. The sphere either misses it
	// for the whole step or cuts it throughout, and then only corners and edges need testing.
	if (std::fabs(nv) <= 0.000001f)
	{
		// Written as a negated comparison, here and in the range test below, so that a NaN also
		// ends in no collision.
		if (!(std::fabs(dist) < 1.0f))
			return false;
		embedded = true;
		t0 = 0;
		t1 = 1;
	}
	else
	{
		// The times at which the sphere touches the plane on either side. With dist 3 and nv -4
		// they are 1 and 0.5; swapped, the contact begins at 0.5, where the centre is 3 - 2 = 1
		// away from the plane.
		t0 = (-1.0f - dist) * (1.0f / nv);
		t1 = (1.0f - dist) * (1.0f / nv);
		if (t0 > t1)
			std::swap(t0, t1);
		if (!(t0 <= 1.0f && t1 >= 0.0f))
			return false;
		t0 = core::clamp(t0, 0.0f, 1.0f);
		t1 = core::clamp(t1, 0.0f, 1.0f);
	}

	bool found = false;
	f32 t = 1.0f;
	core::vector3df point;
	if (!embedded)
	{
		// The point of the sphere that meets the plane first, at the moment of first contact. If
		// it lies within the triangle, no corner or edge can be touched earlier, so those tests
		// are skipped.
		const core::vector3df q = s.BasePoint - plane.Normal + s.Velocity * t0;
		if (tri.isPointInside(q))
		{
			found = true;
			t = t0;
			point = q;
		}
	}
	if (!found)
	{
		const f32 vv = s.Velocity.getLengthSQ();
		const core::vector3df corners[3] = {tri.pointA, tri.pointB, tri.pointC};
		for (const core::vector3df& p : corners)
		{
			if (found)
				break;
			// Solves for the time at which the moving centre is exactly 1 away from the corner.
			// For a centre at the origin, velocity (4, 0, 0) and corner (3, 0, 0), the equation is
			// 16, -24, 8 with roots 0.5 and 1, so contact is at 0.5.
			const f32 b = 2.0f * s.Velocity.dotProduct(s.BasePoint - p);
			const f32 c = p.getDistanceFromSQ(s.BasePoint) - 1.0f;
			f32 r;
			if (lowestRootBelow(vv, b, c, t, r))
			{
				t = r;
				found = true;
				point = p;
			}
		}
		// The edges are tested even after a corner hit. t has shrunk to that hit, so an edge can
		// only replace it by being reached earlier.
		for (u32 i = 0; i < 3; ++i)
		{
			const core::vector3df& from = corners[i];
			const core::vector3df e = corners[(i + 1) % 3] - from;
			const core::vector3df w = from - s.BasePoint;
			const f32 ee = e.getLengthSQ();
			const f32 ev = e.dotProduct(s.Velocity);
			const f32 ew = e.dotProduct(w);
			const f32 a = ev * ev - vv * ee;
			const f32 b = 2.0f * s.Velocity.dotProduct(w) * ee - 2.0f * ev * ew;
			const f32 c = ew * ew + (1.0f - w.getLengthSQ()) * ee;
			f32 r;
			// An edge of length zero is skipped, which also keeps the division below valid.
			if (ee > 0 && lowestRootBelow(a, b, c, t, r))
			{
				// The quadratic treats the edge as an endless line. f is the contact's place along
				// it, 0 at one corner and 1 at the next, and a contact outside that range is not
				// on the edge.
				const f32 f = (ev * r - ew) / ee;
				if (f >= 0 && f <= 1)
				{
					t = r;
					found = true;
					point = from + e * f;
				}
			}
		}
	}
	if (!found)
		return false;
	const f32 d = t * s.Velocity.getLength();
	// On a tie the earlier triangle stays the nearest.
	if (s.FoundCollision && !(d < s.NearestDistance))
		return false;
	s.NearestDistance = d;
	s.IntersectionPoint = point;
	s.FoundCollision = true;
	s.IntersectionTriangle = tri;
	++s.TriangleHits;
	return true;
}
} // namespace

// Moves the sphere by vel, and on a hit stops it just short of the surface and calls itself with
// the rest of the movement turned along that surface. pos and vel are in the scaled space.
core::vector3df CSceneCollisionManager::slideStep(SSlideState& s, s32 depth, const core::vector3df& pos,
	const core::vector3df& vel)
{
	// At most six sweeps, at depths 0 to 5. In a corner where the slides keep hitting something,
	// the rest of the movement is dropped.
	if (depth >= 6)
		return pos;
	const f32 close = s.SlidingSpeed;
	s.Velocity = vel;
	s.NormalizedVelocity = normalised(vel);
	s.BasePoint = pos;
	// Each slide looks for its own nearest hit, so the result of the previous one must be cleared
	// before the triangles are tested.
	s.FoundCollision = false;
	s.NearestDistance = FarAway;

	// The selector filters in world space, hence the world position and velocity here. The box
	// spans the whole movement and is widened by the radius on all sides.
	core::aabbox3df box(s.WorldPosition);
	box.addInternalPoint(s.WorldPosition + s.WorldVelocity);
	box.MinEdge -= s.EllipsoidRadius;
	box.MaxEdge += s.EllipsoidRadius;

	const s32 total = s.Selector->getTriangleCount();
	Triangles.setUsed((u32)std::max(0, total));
	core::matrix4 scale;
	// The selector applies this matrix to the triangles it returns. With a radius of (2, 4, 2),
	// the point (4, 4, 4) becomes (2, 1, 2).
	scale.setScale(core::vector3df(1.0f, 1.0f, 1.0f) / s.EllipsoidRadius);
	s32 count = 0;
	if (total > 0)
		s.Selector->getTriangles(Triangles.pointer(), total, count, box, &scale);
	for (s32 i = 0; i < count; ++i)
		if (sweepSphereTriangle(s, Triangles[(u32)i]))
			s.TriangleIndex = i;

	if (!s.FoundCollision)
		return pos + vel;

	const core::vector3df dest = pos + vel;
	core::vector3df newBase = pos;
	// Stops short of the contact by the gap: with a distance of 0.5 and a gap of 0.005 the sphere
	// moves 0.495. If it is already closer than the gap it stays where it is. The contact point is
	// pulled back by the same amount to keep the two consistent.
	if (s.NearestDistance >= close)
	{
		core::vector3df v = vel;
		v.setLength(s.NearestDistance - close);
		newBase = s.BasePoint + v;
		s.IntersectionPoint -= normalised(v) * close;
	}
	// The sliding plane passes through the contact and faces the centre of the sphere, and the
	// missed destination is projected onto it. With contact (0, 0, 0), normal (0, 1, 0) and
	// destination (3, -2, 0), the remaining movement is (3, 0, 0).
	const core::plane3df slidingPlane(s.IntersectionPoint, normalised(newBase - s.IntersectionPoint));
	const core::vector3df newDest = dest - slidingPlane.Normal * slidingPlane.getDistanceTo(dest);
	const core::vector3df newVel = newDest - s.IntersectionPoint;
	if (newVel.getLength() < close)
		return newBase;
	return slideStep(s, depth + 1, newBase, newVel);
}

core::vector3df CSceneCollisionManager::getSlidingPosition(ITriangleSelector* selector,
	const core::vector3df& position, const core::vector3df& radius, const core::vector3df& velocity,
	core::triangle3df& triout, core::vector3df& hitPosition, bool& outFalling, ISceneNode*& outNode, f32 slidingSpeed,
	const core::vector3df& gravity)
{
	// A radius of zero on any axis would divide by zero in the scaling. These early returns leave
	// all outputs unwritten.
	if (!selector || radius.X == 0 || radius.Y == 0 || radius.Z == 0)
		return position;
	// Non-finite input would only spread through every step; the body stays where it is.
	if (!finite(position) || !finite(radius) || !finite(velocity) || !finite(gravity) || !std::isfinite(slidingSpeed))
		return position;

	SSlideState s;
	s.WorldPosition = position;
	s.WorldVelocity = velocity;
	s.EllipsoidRadius = radius;
	s.Selector = selector;
	s.SlidingSpeed = slidingSpeed;

	// Dividing by the radius turns the ellipsoid into a unit sphere, so the sweep needs no
	// separate case for its shape. Results are multiplied back at the end.
	core::vector3df final = slideStep(s, 0, position / radius, velocity / radius);
	outFalling = false;
	if (gravity != core::vector3df(0, 0, 0))
	{
		// Gravity gets a sweep of its own, starting where the first one ended, so the selector's
		// box has to move there too.
		s.WorldPosition = final * radius;
		s.WorldVelocity = gravity;
		s.TriangleHits = 0;
		final = slideStep(s, 0, final, gravity / radius);
		// The body falls if the gravity sweep met nothing. Without gravity the flag stays false.
		outFalling = s.TriangleHits == 0;
	}
	// With gravity set, the counter covers only the second sweep. triout and outNode then describe
	// the ground contact and are left alone when there is none, even if the first sweep hit
	// something.
	if (s.TriangleHits > 0)
	{
		triout.set(s.IntersectionTriangle.pointA * radius, s.IntersectionTriangle.pointB * radius,
			s.IntersectionTriangle.pointC * radius);
		outNode = selector->getSceneNodeForTriangle((u32)std::max(0, s.TriangleIndex));
	}
	hitPosition = s.IntersectionPoint * radius;
	return final * radius;
}

} // end namespace scene
} // end namespace qel
