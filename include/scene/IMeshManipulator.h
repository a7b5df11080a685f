// Tools that reshape meshes: normals, tangents, texture mapping, copies with other vertex kinds,
// welding and vertex-cache reordering, plus per-vertex edits through apply().
#ifndef QEL_I_MESH_MANIPULATOR_H_INCLUDED
#define QEL_I_MESH_MANIPULATOR_H_INCLUDED

#include "IReferenceCounted.h"
#include "scene/IAnimatedMesh.h"
#include "core/matrix4.h"

namespace qel
{
namespace scene
{

struct SMesh;

//! Every operation accepts null and then does nothing or returns null (0 for counts).
class IMeshManipulator : public virtual IReferenceCounted
{
public:
	//! Reverses the winding of every triangle.
	virtual void flipSurfaces(IMesh* mesh) const = 0;

	//! Recomputes the normals of every buffer (face normals, or averaged over shared indices).
	virtual void recalculateNormals(IMesh* mesh, bool smooth = false, bool angleWeighted = false) const = 0;
	virtual void recalculateNormals(IMeshBuffer* buffer, bool smooth = false, bool angleWeighted = false) const = 0;

	//! Recomputes tangents and binormals of tangent-vertex buffers; the buffer form is false for other kinds.
	virtual void recalculateTangents(IMesh* mesh, bool recalculateNormals = false, bool smooth = false,
		bool angleWeighted = false) const = 0;
	virtual bool recalculateTangents(IMeshBuffer* buffer, bool recalculateNormals = false, bool smooth = false,
		bool angleWeighted = false) const = 0;

	//! Transforms every position as a point.
	virtual void transform(IMesh* mesh, const core::matrix4& m) const = 0;

	//! Texture coordinates from positions, projected along each triangle's main axis.
	virtual void makePlanarTextureMapping(IMesh* mesh, f32 resolution = 0.001f) const = 0;
	virtual void makePlanarTextureMapping(IMeshBuffer* buffer, f32 resolution = 0.001f) const = 0;

	//! Texture coordinates from positions, projected along a fixed axis (0 X, 1 Y, 2 Z).
	virtual void makePlanarTextureMapping(IMesh* mesh, f32 resolutionS, f32 resolutionT, u8 axis,
		const core::vector3df& offset) const = 0;
	virtual void makePlanarTextureMapping(IMeshBuffer* buffer, f32 resolutionS, f32 resolutionT, u8 axis,
		const core::vector3df& offset) const = 0;

	//! New mesh with copies of every buffer.
	virtual SMesh* createMeshCopy(IMesh* mesh) const = 0;

	//! New mesh of tangent vertices, equal vertices shared.
	virtual IMesh* createMeshWithTangents(IMesh* mesh, bool recalculateNormals = false, bool smooth = false,
		bool angleWeighted = false, bool recalculateTangents = true) const = 0;

	//! New mesh of two-coordinate vertices (the second coordinate copied from the first).
	virtual IMesh* createMeshWith2TCoords(IMesh* mesh) const = 0;

	//! New mesh of standard vertices.
	virtual IMesh* createMeshWith1TCoords(IMesh* mesh) const = 0;

	//! New mesh in which every triangle has its own three vertices.
	virtual IMesh* createMeshUniquePrimitives(IMesh* mesh) const = 0;

	//! New mesh in which vertices equal within the tolerance are merged.
	virtual IMesh* createMeshWelded(IMesh* mesh, f32 tolerance = core::ROUNDING_ERROR_f32) const = 0;

	//! Number of triangles of a mesh, or of frame 0 of an animated mesh.
	virtual s32 getPolyCount(IMesh* mesh) const = 0;
	virtual s32 getPolyCount(IAnimatedMesh* mesh) const = 0;

	//! New animated mesh holding the mesh as its one frame.
	virtual IAnimatedMesh* createAnimatedMesh(IMesh* mesh, AnimatedMeshType type = AnimatedMeshUnknown) const = 0;

	//! New mesh with triangles reordered for a post-transform vertex cache (16-bit buffers only).
	virtual IMesh* createForsythOptimizedMesh(const IMesh* mesh) const = 0;

	// --- per-vertex edits ------------------------------------------------------------------------

	//! Calls func on every vertex (as its own record kind); with boundingBoxUpdate the box follows.
	template <class Functor>
	bool apply(const Functor& func, IMeshBuffer* buffer, bool boundingBoxUpdate = false) const
	{
		if (!buffer)
			return true;
		const u32 count = buffer->getVertexCount();
		switch (buffer->getVertexType())
		{
		case video::EVT_STANDARD:
			applyTo(func, static_cast<video::S3DVertex*>(buffer->getVertices()), count);
			break;
		case video::EVT_2TCOORDS:
			applyTo(func, static_cast<video::S3DVertex2TCoords*>(buffer->getVertices()), count);
			break;
		case video::EVT_TANGENTS:
			applyTo(func, static_cast<video::S3DVertexTangents*>(buffer->getVertices()), count);
			break;
		}
		buffer->setDirty(BufferVertex);
		if (boundingBoxUpdate)
		{
			core::aabbox3df box(core::vector3df(0, 0, 0));
			if (count)
				box.reset(buffer->getPosition(0));
			for (u32 i = 1; i < count; ++i)
				box.addInternalPoint(buffer->getPosition(i));
			buffer->setBoundingBox(box);
		}
		return true;
	}

	//! apply on every buffer; with boundingBoxUpdate the mesh box becomes the union of the buffer boxes.
	template <class Functor>
	bool apply(const Functor& func, IMesh* mesh, bool boundingBoxUpdate = false) const
	{
		if (!mesh)
			return true;
		bool result = true;
		core::aabbox3df box(core::vector3df(0, 0, 0));
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		{
			result &= apply(func, mesh->getMeshBuffer(i), boundingBoxUpdate);
			if (boundingBoxUpdate)
			{
				if (i == 0)
					box = mesh->getMeshBuffer(i)->getBoundingBox();
				else
					box.addInternalBox(mesh->getMeshBuffer(i)->getBoundingBox());
			}
		}
		if (boundingBoxUpdate)
			mesh->setBoundingBox(box);
		return result;
	}

	//! Sets the alpha of every vertex colour.
	template <class T>
	void setVertexColorAlpha(T* target, s32 alpha) const
	{
		apply([alpha](video::S3DVertex& v) { v.Color.setAlpha(static_cast<u32>(alpha)); }, target);
	}

	//! Sets every vertex colour.
	template <class T>
	void setVertexColors(T* target, video::SColor color) const
	{
		apply([color](video::S3DVertex& v) { v.Color = color; }, target);
	}

	//! Multiplies every position component-wise.
	template <class T>
	void scale(T* target, const core::vector3df& factor) const
	{
		apply([factor](video::S3DVertex& v) { v.Pos *= factor; }, target, true);
	}

	//! Multiplies the first (level 1) or second (level 2) texture coordinates.
	template <class T>
	void scaleTCoords(T* target, const core::vector2df& factor, u32 level = 1) const
	{
		apply(SScaleTCoords{factor, level}, target);
	}

	//! Transforms every position as a point.
	template <class T>
	void transform(T* target, const core::matrix4& m) const
	{
		apply([&m](video::S3DVertex& v) { m.transformVect(v.Pos); }, target, true);
	}

private:
	//! A functor taking the standard part serves every kind; one with overloads gets the exact kind.
	template <class Functor, class V>
	static void applyTo(const Functor& func, V* vertices, u32 count)
	{
		for (u32 i = 0; i < count; ++i)
			func(vertices[i]);
	}

	struct SScaleTCoords
	{
		core::vector2df Factor;
		u32 Level;
		void operator()(video::S3DVertex& v) const
		{
			if (Level == 1)
				v.TCoords *= Factor;
		}
		void operator()(video::S3DVertex2TCoords& v) const
		{
			if (Level == 1)
				v.TCoords *= Factor;
			else if (Level == 2)
				v.TCoords2 *= Factor;
		}
	};
};

} // end namespace scene
} // end namespace qel

#endif
