// The octree node: a static mesh drawn through an octree of its triangles, so that each frame
// only the cells overlapping the camera's view box are submitted.
#ifndef QEL_C_OCTREE_SCENE_NODE_H_INCLUDED
#define QEL_C_OCTREE_SCENE_NODE_H_INCLUDED

#include "core/qelArray.h"
#include "scene/CMeshNodeBase.h"

#include <memory>

namespace qel
{
namespace scene
{

class COctreeSceneNode : public CMeshNodeBase
{
public:
	//! A node without a tree until a mesh is set.
	COctreeSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, s32 minimalPolysPerNode = 512);
	~COctreeSceneNode() override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	//! Registers for the solid pass, the transparent pass or both, as the materials need.
	void OnRegisterSceneNode() override;
	//! Draws the gathered triangles of the chunks whose transparency matches the pass.
	void render() override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	video::SMaterial& getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return Materials.size(); }
	ESceneNodeType getType() const override { return SceneNodeOctree; }

	//! Builds the tree of the mesh; null keeps the old tree.
	void setMesh(IMesh* mesh) override { buildTree(mesh); }
	void setReadOnlyMaterials(bool) override {}
	bool isReadOnlyMaterials() const override { return false; }

	//! Vertex kind of the tree in use, -1 without a tree.
	s32 getVertexKind() const { return VertexKind; }
	//! Cells of the tree in use, 0 without a tree.
	u32 getCellCount() const;

	//! The tree's interface whatever its vertex kind.
	class ITree;

private:
	bool buildTree(IMesh* mesh);
	void clearTree();

	io::path MeshName;
	core::aabbox3df Box;
	core::array<video::SMaterial> Materials;
	s32 VertexKind;
	std::unique_ptr<ITree> Tree;
	s32 MinimalPolysPerNode;
	s32 PassCount;
};

} // end namespace scene
} // end namespace qel

#endif
