// The mesh manipulator of the video driver.
#ifndef QEL_C_MESH_MANIPULATOR_H_INCLUDED
#define QEL_C_MESH_MANIPULATOR_H_INCLUDED

#include "scene/IMeshManipulator.h"

namespace qel
{
namespace scene
{

// Declares the mesh operations behind the IMeshManipulator interface. One group returns nothing or
// a bool and works on the mesh or buffer passed in; the create group hands back a mesh pointer
// instead. The class adds no fields and its methods are const, so it keeps no state of its own
// between calls and they need no set order. Several operations come as a pair, one overload for a
// whole mesh and one for a single buffer.
class CMeshManipulator : public IMeshManipulator
{
public:
	void flipSurfaces(IMesh* mesh) const override;
	void recalculateNormals(IMesh* mesh, bool smooth, bool angleWeighted) const override;
	void recalculateNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted) const override;
	// The recalculateNormals parameter hides the methods of that name inside a body that keeps it,
	// so calling them there needs a qualified name.
	void recalculateTangents(IMesh* mesh, bool recalculateNormals, bool smooth, bool angleWeighted) const override;
	// The bool result exists for single buffers only; the mesh overload returns nothing.
	bool recalculateTangents(IMeshBuffer* buffer, bool recalculateNormals, bool smooth, bool angleWeighted) const override;
	void transform(IMesh* mesh, const core::matrix4& m) const override;
	void makePlanarTextureMapping(IMesh* mesh, f32 resolution) const override;
	void makePlanarTextureMapping(IMeshBuffer* buffer, f32 resolution) const override;
	void makePlanarTextureMapping(IMesh* mesh, f32 resolutionS, f32 resolutionT, u8 axis,
		const core::vector3df& offset) const override;
	void makePlanarTextureMapping(IMeshBuffer* buffer, f32 resolutionS, f32 resolutionT, u8 axis,
		const core::vector3df& offset) const override;
	// Returns the concrete SMesh, unlike the other create methods.
	SMesh* createMeshCopy(IMesh* mesh) const override;
	IMesh* createMeshWithTangents(IMesh* mesh, bool recalculateNormals, bool smooth, bool angleWeighted,
		bool recalculateTangents) const override;
	IMesh* createMeshWith2TCoords(IMesh* mesh) const override;
	IMesh* createMeshWith1TCoords(IMesh* mesh) const override;
	IMesh* createMeshUniquePrimitives(IMesh* mesh) const override;
	IMesh* createMeshWelded(IMesh* mesh, f32 tolerance) const override;
	s32 getPolyCount(IMesh* mesh) const override;
	s32 getPolyCount(IAnimatedMesh* mesh) const override;
	IAnimatedMesh* createAnimatedMesh(IMesh* mesh, AnimatedMeshType type) const override;
	IMesh* createForsythOptimizedMesh(const IMesh* mesh) const override;
};

//! New manipulator (one reference for the caller); the video driver creates one.
IMeshManipulator* createMeshManipulator();

//! The normal recalculation of one buffer, shared with the geometry creator.
void recalculateBufferNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted);

} // end namespace scene
} // end namespace qel

#endif
