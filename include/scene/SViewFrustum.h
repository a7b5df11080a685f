// View frustum of a camera: six clip planes with outward normals, the bounding box of the visible
// volume and the camera's view and projection matrices. Used for culling and picking.
#ifndef QEL_SCENE_SVIEWFRUSTUM_H_INCLUDED
#define QEL_SCENE_SVIEWFRUSTUM_H_INCLUDED

#include "core/matrix4.h"
#include <cstddef>

namespace qel
{
namespace scene
{

struct SViewFrustum
{
	//! Plane indices.
	enum VFPLANES
	{
		VF_FAR_PLANE = 0,
		VF_NEAR_PLANE,
		VF_LEFT_PLANE,
		VF_RIGHT_PLANE,
		VF_BOTTOM_PLANE,
		VF_TOP_PLANE,
		VF_PLANE_COUNT
	};

	//! Transformation state whose matrix getTransform returns as the projection (any other: the view).
	static constexpr u32 PROJECTION_STATE = 2;

	SViewFrustum() {}
	//! Frustum with the planes of projection x view.
	explicit SViewFrustum(const core::matrix4& mat) { setFrom(mat); }

	//! Extracts the six planes from projection x view, normalises them with outward normals and
	//! recalculates the bounding box. A plane whose normal comes out zero (a degenerate matrix) is
	//! left as the neutral plane (zero normal, D = 0), which culls nothing.
	void setFrom(const core::matrix4& mat)
	{
		planes[VF_LEFT_PLANE] = core::plane3df(core::vector3df(mat[3] + mat[0], mat[7] + mat[4], mat[11] + mat[8]),
			mat[15] + mat[12]);
		planes[VF_RIGHT_PLANE] = core::plane3df(core::vector3df(mat[3] - mat[0], mat[7] - mat[4], mat[11] - mat[8]),
			mat[15] - mat[12]);
		planes[VF_TOP_PLANE] = core::plane3df(core::vector3df(mat[3] - mat[1], mat[7] - mat[5], mat[11] - mat[9]),
			mat[15] - mat[13]);
		planes[VF_BOTTOM_PLANE] = core::plane3df(core::vector3df(mat[3] + mat[1], mat[7] + mat[5], mat[11] + mat[9]),
			mat[15] + mat[13]);
		planes[VF_FAR_PLANE] = core::plane3df(core::vector3df(mat[3] - mat[2], mat[7] - mat[6], mat[11] - mat[10]),
			mat[15] - mat[14]);
		planes[VF_NEAR_PLANE] = core::plane3df(core::vector3df(mat[2], mat[6], mat[10]), mat[14]);

		for (core::plane3df& p : planes)
		{
			const f32 length = p.Normal.getLength();
			if (length == 0.f)
			{
				p.D = 0.f;
				continue;
			}
			const f32 len = -core::reciprocal(length);
			p.Normal *= len;
			p.D *= len;
		}
		recalculateBoundingBox();
	}

	//! Transforms the planes and the camera position, then recalculates the bounding box.
	void transform(const core::matrix4& mat)
	{
		for (core::plane3df& p : planes)
			mat.transformPlane(p);
		mat.transformVect(cameraPosition);
		recalculateBoundingBox();
	}

	//! Corners of the far and near planes; (0, 0, 0) where the three planes do not meet.
	core::vector3df getFarLeftUp() const { return corner(VF_FAR_PLANE, VF_TOP_PLANE, VF_LEFT_PLANE); }
	core::vector3df getFarLeftDown() const { return corner(VF_FAR_PLANE, VF_BOTTOM_PLANE, VF_LEFT_PLANE); }
	core::vector3df getFarRightUp() const { return corner(VF_FAR_PLANE, VF_TOP_PLANE, VF_RIGHT_PLANE); }
	core::vector3df getFarRightDown() const { return corner(VF_FAR_PLANE, VF_BOTTOM_PLANE, VF_RIGHT_PLANE); }
	core::vector3df getNearLeftUp() const { return corner(VF_NEAR_PLANE, VF_TOP_PLANE, VF_LEFT_PLANE); }
	core::vector3df getNearLeftDown() const { return corner(VF_NEAR_PLANE, VF_BOTTOM_PLANE, VF_LEFT_PLANE); }
	core::vector3df getNearRightUp() const { return corner(VF_NEAR_PLANE, VF_TOP_PLANE, VF_RIGHT_PLANE); }
	core::vector3df getNearRightDown() const { return corner(VF_NEAR_PLANE, VF_BOTTOM_PLANE, VF_RIGHT_PLANE); }

	//! Box around the camera position and the four far corners.
	const core::aabbox3df& getBoundingBox() const { return boundingBox; }

	//! Resets the box to the camera position and adds the four far corners.
	void recalculateBoundingBox()
	{
		boundingBox.reset(cameraPosition);
		boundingBox.addInternalPoint(getFarLeftUp());
		boundingBox.addInternalPoint(getFarRightUp());
		boundingBox.addInternalPoint(getFarLeftDown());
		boundingBox.addInternalPoint(getFarRightDown());
	}

	//! The projection matrix for state 2, the view matrix for any other state.
	core::matrix4& getTransform(u32 state) { return Matrices[state == PROJECTION_STATE ? 1 : 0]; }
	const core::matrix4& getTransform(u32 state) const { return Matrices[state == PROJECTION_STATE ? 1 : 0]; }

	//! Moves the end points that lie outside a plane onto it, plane by plane; true if any moved.
	//! A segment parallel to a plane it lies outside of has no point on it and stays as it is.
	bool clipLine(core::line3df& line) const
	{
		bool wasClipped = false;
		for (const core::plane3df& p : planes)
		{
			if (p.classifyPointRelation(line.start) == core::ISREL3D_FRONT && moveOnto(p, line, line.start))
				wasClipped = true;
			if (p.classifyPointRelation(line.end) == core::ISREL3D_FRONT && moveOnto(p, line, line.end))
				wasClipped = true;
		}
		return wasClipped;
	}

	core::vector3df cameraPosition;
	core::plane3df planes[VF_PLANE_COUNT];
	core::aabbox3df boundingBox;
	//! View (0) and projection (1) matrices.
	core::matrix4 Matrices[2];

private:
	core::vector3df corner(u32 a, u32 b, u32 c) const
	{
		core::vector3df p;
		if (planes[a].getIntersectionWithPlanes(planes[b], planes[c], p))
			return p;
		return core::vector3df(0, 0, 0);
	}

	static bool moveOnto(const core::plane3df& p, const core::line3df& line, core::vector3df& point)
	{
		const core::vector3df v = line.end - line.start;
		if (p.Normal.dotProduct(v) == 0.f)
			return false;
		point = line.start + v * p.getKnownIntersectionWithLine(line.start, line.end);
		return true;
	}
};

// The C interface hands the record out by address; the layout is the same for both pointer widths.
static_assert(offsetof(SViewFrustum, cameraPosition) == 0, "SViewFrustum layout");
static_assert(offsetof(SViewFrustum, planes) == 12, "SViewFrustum layout");
static_assert(offsetof(SViewFrustum, boundingBox) == 108, "SViewFrustum layout");
static_assert(offsetof(SViewFrustum, Matrices) == 132, "SViewFrustum layout");
static_assert(sizeof(SViewFrustum) == 260, "SViewFrustum layout");

} // end namespace scene
} // end namespace qel

#endif
