// The mesh triangle selector (triangles copied from a mesh, or re-read from an animated node's
// current frame) and the box selector (the 12 triangles of a node's bounding box).
#ifndef QEL_C_TRIANGLE_SELECTOR_H_INCLUDED
#define QEL_C_TRIANGLE_SELECTOR_H_INCLUDED

#include "core/qelArray.h"
#include "scene/ITriangleSelector.h"

namespace qel
{
namespace scene
{

class IMesh;
class IAnimatedMeshSceneNode;

class CTriangleSelector : public ITriangleSelector
{
public:
	//! Empty selector placed by node.
	explicit CTriangleSelector(ISceneNode* node);
	//! The triangles of mesh, placed by node.
	CTriangleSelector(const IMesh* mesh, ISceneNode* node);
	//! No triangles, only a box.
	CTriangleSelector(const core::aabbox3df& box, ISceneNode* node);
	//! The triangles of the node's current frame, re-read when the frame changes.
	explicit CTriangleSelector(IAnimatedMeshSceneNode* node);

	s32 getTriangleCount() const override { return (s32)Triangles.size(); }
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = 0) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3df& box, const core::matrix4* transform = 0) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3df& line, const core::matrix4* transform = 0) const override;
	ISceneNode* getSceneNodeForTriangle(u32) const override { return Node; }
	u32 getSelectorCount() const override { return 1; }
	ITriangleSelector* getSelector(u32 index) override { return index == 0 ? this : 0; }
	const ITriangleSelector* getSelector(u32 index) const override { return index == 0 ? this : 0; }

	//! Replaces the triangles by those of mesh.
	void buildFromMesh(const IMesh* mesh);
	//! Overwrites the stored triangles with those of mesh, as many as are stored.
	void refreshFromMesh(const IMesh* mesh);
	//! Re-reads an animated node's frame when its frame number changed.
	void refresh() const;

	//! The box of the stored corners (always containing the origin).
	const core::aabbox3df& getBox() const { return Box; }

protected:
	//! transform (or identity) times the node's absolute transformation.
	core::matrix4 placement(const core::matrix4* transform) const;
	//! The query box in the node's local space.
	core::aabbox3df localBox(const core::aabbox3df& box) const;

	ISceneNode* Node;
	mutable core::array<core::triangle3df> Triangles;
	mutable core::aabbox3df Box;
	IAnimatedMeshSceneNode* AnimatedMeshNode;
	mutable s32 LastFrame;
};

//! The 12 triangles of a node's current local box, whatever box or line is asked for.
class CTriangleBBSelector : public CTriangleSelector
{
public:
	explicit CTriangleBBSelector(ISceneNode* node);

	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = 0) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3df& box, const core::matrix4* transform = 0) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3df& line, const core::matrix4* transform = 0) const override;
};

} // end namespace scene
} // end namespace qel

#endif
