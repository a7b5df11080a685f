// The octree node: tree building over the mesh's buffers in one vertex kind, registration by
// material transparency, drawing the gathered index lists, debug boxes and attributes.
#include "scene/COctreeSceneNode.h"
#include "scene/sceneFileElements.h"
#include "io/IAttributes.h"
#include "os/qelClock.h"
#include "os/qelLog.h"
#include "scene/COctree.h"
#include "scene/IAnimatedMesh.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IMeshCache.h"
#include "scene/ISceneManager.h"
#include "scene/SViewFrustum.h"
#include "scene/sceneDrawing.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

//! What the node asks of its tree, whatever the vertex kind.
class COctreeSceneNode::ITree
{
public:
	// The node owns its tree through a pointer to this interface, so destruction has to reach
	// CTree from here.
	virtual ~ITree() = default;
	// Call this before hasIndices or draw: both answer from the lists the latest call filled, and
	// each call starts those lists afresh.
	virtual void collectIndices(const core::aabbox3df& box) = 0;
	virtual void collectBoxes(const core::aabbox3df& box, core::array<const core::aabbox3df*>& out) const = 0;
	//! Draws chunk i with the indices gathered for it; false when none were.
	virtual bool draw(video::IVideoDriver* driver, u32 i, const video::SMaterial& material) const = 0;
	virtual bool hasIndices(u32 i) const = 0;
	virtual u32 getCellCount() const = 0;
};

namespace
{
//! A vertex of any kind as the kind T: fields T lacks are dropped, fields the source lacks are 0.
template <class T>
T convertVertex(const IMeshBuffer* mb, u32 i);

// No type switch is needed: buildTree falls back to this kind only when no buffer is of the two
// larger ones, so the array's stride is that of S3DVertex.
template <>
video::S3DVertex convertVertex<video::S3DVertex>(const IMeshBuffer* mb, u32 i)
{
	return static_cast<const video::S3DVertex*>(mb->getVertices())[i];
}

template <>
video::S3DVertex2TCoords convertVertex<video::S3DVertex2TCoords>(const IMeshBuffer* mb, u32 i)
{
	// The array must be indexed in the source's own type, because the vertex sizes differ; only
	// the element picked is converted.
	switch (mb->getVertexType())
	{
	case video::EVT_2TCOORDS:
		return static_cast<const video::S3DVertex2TCoords*>(mb->getVertices())[i];
	case video::EVT_TANGENTS:
		return video::S3DVertex2TCoords(static_cast<const video::S3DVertexTangents*>(mb->getVertices())[i]);
	default:
		return video::S3DVertex2TCoords(static_cast<const video::S3DVertex*>(mb->getVertices())[i]);
	}
}

template <>
video::S3DVertexTangents convertVertex<video::S3DVertexTangents>(const IMeshBuffer* mb, u32 i)
{
	if (mb->getVertexType() == video::EVT_TANGENTS)
		return static_cast<const video::S3DVertexTangents*>(mb->getVertices())[i];
	// Each branch steps through the array with its own vertex size, then both yield the S3DVertex
	// part of the element.
	const video::S3DVertex& base = mb->getVertexType() == video::EVT_2TCOORDS
		? static_cast<const video::S3DVertex2TCoords*>(mb->getVertices())[i]
		: static_cast<const video::S3DVertex*>(mb->getVertices())[i];
	video::S3DVertexTangents v(base);
	v.Normal.set(0, 0, 0);
	return v;
}

//! Index i of a buffer whatever its width; indices beyond 16 bits become 0xFFFF, which the tree
//! drops as naming no vertex of its 16-bit chunk.
u16 readIndex(const IMeshBuffer* mb, u32 i)
{
	if (mb->getIndexType() == video::IndexType32)
	{
		const u32 v = static_cast<const u32*>(static_cast<const void*>(mb->getIndices()))[i];
		// Index 70000 becomes 0xFFFF instead of wrapping round to 4464, which could name a real
		// vertex. A chunk has at most 65,535 vertices, so its highest valid index is 65,534.
		return v < 0xFFFF ? (u16)v : (u16)0xFFFF;
	}
	return mb->getIndices()[i];
}

// Copies the mesh's buffers into chunks of one vertex kind and sorts their triangles into an
// octree. The cells hold only indices into those chunks, so the chunks must live as long as
// anything is drawn from the tree.
template <class T>
class CTree : public COctreeSceneNode::ITree
{
public:
	typedef Octree<T> Tree;

	CTree(IMesh* mesh, s32 minimalPolysPerNode)
	{
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		{
			const IMeshBuffer* mb = mesh->getMeshBuffer(b);
			if (!mb)
				continue;
			typename Tree::SMeshChunk* chunk = new typename Tree::SMeshChunk;
			// Null buffers take no number here, and buildTree skips them too when it copies
			// materials, so chunk i belongs to Materials[i]. With buffers 0, null and 2, the last
			// one becomes chunk 1 and uses material 1.
			chunk->MaterialId = (s32)Chunks.size();
			// A 16-bit chunk reaches only the first 65,535 vertices.
			const u32 vertexCount = core::min_(mb->getVertexCount(), (u32)0xFFFF);
			chunk->Vertices.reallocate(vertexCount);
			for (u32 i = 0; i < vertexCount; ++i)
				chunk->Vertices.pushBack(convertVertex<T>(mb, i));
			chunk->Indices.reallocate(mb->getIndexCount());
			for (u32 i = 0; i < mb->getIndexCount(); ++i)
				chunk->Indices.pushBack(readIndex(mb, i));
			chunk->recalculateBoundingBox();
			Chunks.pushBack(chunk);
		}
		// The chunks must be complete by now: the build reads their vertices and indices at once
		// and sizes each draw list to its chunk's index count.
		Cells.reset(new Tree(Chunks, minimalPolysPerNode));
	}

	~CTree() override
	{
		// Gives up the reference each chunk was created with. The octree keeps no pointer to the
		// chunks, so it may outlive them until the members are destroyed.
		for (u32 i = 0; i < Chunks.size(); ++i)
			Chunks[i]->drop();
	}

	void collectIndices(const core::aabbox3df& box) override { Cells->collectIndices(box); }

	void collectBoxes(const core::aabbox3df& box, core::array<const core::aabbox3df*>& out) const override
	{
		Cells->collectBoxes(box, out);
	}

	bool hasIndices(u32 i) const override
	{
		// The range test comes first, since the draw lists have just one entry per chunk.
		return i < Chunks.size() && Cells->getDrawLists()[i].Count > 0;
	}

	bool draw(video::IVideoDriver* driver, u32 i, const video::SMaterial& material) const override
	{
		if (!hasIndices(i))
			return false;
		const SDrawList& list = Cells->getDrawLists()[i];
		driver->setMaterial(material);
		// The whole vertex array is passed, but only the gathered indices select from it. The
		// octree stores whole triangles, so the division is exact: 36 indices are 12 triangles.
		driver->drawVertexPrimitiveList(Chunks[i]->Vertices.pointer(), Chunks[i]->Vertices.size(),
			list.Indices.pointer(), (u32)list.Count / 3, T::Kind, video::PrimitiveType::Triangles,
			video::IndexType16);
		return true;
	}

	u32 getCellCount() const override { return Cells->getCellCount(); }

private:
	core::array<typename Tree::SMeshChunk*> Chunks;
	std::unique_ptr<Tree> Cells;
};
}

// The threshold is compared with a cell's index count, not its triangles: at 512, a cell of 170
// triangles (510 indices) stays whole and one of 171 (513) may split.
COctreeSceneNode::COctreeSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, s32 minimalPolysPerNode)
	: CMeshNodeBase(parent, mgr, id, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
		  core::vector3df(1, 1, 1)),
	  VertexKind(-1), MinimalPolysPerNode(minimalPolysPerNode), PassCount(0)
{
}

// Defined here, where ITree is a complete type that the owning pointer can delete. clearTree also
// nulls Mesh, so the base destructor does not drop it a second time.
COctreeSceneNode::~COctreeSceneNode()
{
	clearTree();
}

u32 COctreeSceneNode::getCellCount() const
{
	return Tree ? Tree->getCellCount() : 0;
}

// Returns the node to its treeless state, but leaves MeshName and Box alone; buildTree overwrites
// both.
void COctreeSceneNode::clearTree()
{
	Tree.reset();
	VertexKind = -1;
	Materials.clear();
	if (Mesh)
		Mesh->drop();
	Mesh = 0;
}

bool COctreeSceneNode::buildTree(IMesh* mesh)
{
	if (!mesh)
		return false;
	MeshName = SceneManager->getMeshCache()->getMeshName(mesh).getPath();
	// Grab before clearing: the mesh passed in may be the one already held, and clearTree's drop
	// could otherwise free it. This reference then becomes the one Mesh holds.
	mesh->grab();
	clearTree();
	Mesh = mesh;

	const u32 start = os::Clock::getRealTime();
	Box = mesh->getBoundingBox();

	u32 indexCount = 0;
	if (mesh->getMeshBufferCount())
	{
		// A mesh without buffers skips this block: it is held and counts as set, but there is no
		// tree and render returns early.
		VertexKind = video::EVT_STANDARD;
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		{
			const IMeshBuffer* mb = mesh->getMeshBuffer(b);
			if (!mb)
				continue;
			// The last buffer that is not standard decides for the whole tree, and the others are
			// converted to its kind. Standard, tangents, then 2TCoords gives a 2TCoords tree.
			if (mb->getVertexType() != video::EVT_STANDARD)
				VertexKind = mb->getVertexType();
			// A copy, so changes made through getMaterial stay with this node and are lost at the
			// next build.
			Materials.pushBack(mb->getMaterial());
			indexCount += mb->getIndexCount();
		}
		switch (VertexKind)
		{
		case video::EVT_2TCOORDS:
			Tree.reset(new CTree<video::S3DVertex2TCoords>(mesh, MinimalPolysPerNode));
			break;
		case video::EVT_TANGENTS:
			Tree.reset(new CTree<video::S3DVertexTangents>(mesh, MinimalPolysPerNode));
			break;
		default:
			Tree.reset(new CTree<video::S3DVertex>(mesh, MinimalPolysPerNode));
			break;
		}
	}

	core::stringc line("Needed ");
	line += core::stringc(os::Clock::getRealTime() - start);
	line += "ms to create Octree SceneNode.(";
	line += core::stringc(getCellCount());
	line += " nodes, ";
	// Counts the triangles in the mesh's own index lists, including those the octree leaves out.
	line += core::stringc(indexCount / 3);
	line += " polys)";
	os::log(line.c_str(), LOG_INFORMATION);
	return true;
}

void COctreeSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
	{
		// Restarting the count at registration lets render recognise its first call of the frame.
		PassCount = 0;
		registerForMaterialPasses(SceneManager, this, Materials.pointer(), Materials.size());
	}
	ISceneNode::OnRegisterSceneNode();
}

void COctreeSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!Tree || !driver || !camera)
		return;

	const bool transparentPass = SceneManager->getSceneNodeRenderPass() == PassTransparent;
	++PassCount;
	driver->setTransform(video::TransformState::World, AbsoluteTransformation);
	updateShadow();

	// The view in the node's own space, where the cells' boxes are.
	SViewFrustum frustum(*camera->getViewFrustum());
	// The frustum is a copy, so moving it into node space leaves the camera's own as it was.
	if (!AbsoluteTransformation.isIdentity())
	{
		core::matrix4 inverse;
		if (AbsoluteTransformation.getInverse(inverse))
			frustum.transform(inverse);
	}
	// Cells are tested against the frustum's box, not its planes, so some cells outside the view
	// are still drawn.
	const core::aabbox3df& viewBox = frustum.getBoundingBox();
	// Gathers for all chunks whatever the pass; the loop below picks those that belong to it.
	Tree->collectIndices(viewBox);

	for (u32 i = 0; i < Materials.size(); ++i)
		if (Tree->hasIndices(i) && isTransparentMaterial(driver, Materials[i]) == transparentPass)
			Tree->draw(driver, i, Materials[i]);

	// A node with both solid and transparent materials renders twice a frame, and the debug boxes
	// are wanted once. They are in node space and rely on the world transform set above.
	if (PassCount == 1 && DebugDataVisible && Materials.size())
	{
		video::SMaterial m;
		m.Lighting = false;
		driver->setMaterial(m);
		if (DebugDataVisible & DebugBufferBoxes)
		{
			// These point into the tree's cells, so they are valid only until the tree is rebuilt.
			core::array<const core::aabbox3df*> boxes;
			Tree->collectBoxes(viewBox, boxes);
			for (u32 i = 0; i < boxes.size(); ++i)
				driver->draw3DBox(*boxes[i], video::SColor(255, 255, 255, 255));
		}
		if (DebugDataVisible & DebugBoundingBox)
			driver->draw3DBox(Box, video::SColor(0, 255, 0, 0));
	}
}

// The reference points into Materials, which a rebuild clears, so do not keep it across setMesh.
video::SMaterial& COctreeSceneNode::getMaterial(u32 i)
{
	if (i >= Materials.size())
		return ISceneNode::getMaterial(i);
	return Materials[i];
}

void COctreeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addInt("MinimalPolysPerNode", MinimalPolysPerNode);
	out->addString("Mesh", sceneFileName(SceneManager->getFileSystem(), MeshName, options).c_str());
}

void COctreeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	// Kept for the comparison below, because buildTree reads the new threshold from the member.
	const s32 oldThreshold = MinimalPolysPerNode;
	MinimalPolysPerNode = in->getAttributeAsInt("MinimalPolysPerNode");
	io::path name = in->getAttributeAsString("Mesh");
	// Without a name the current mesh is looked up again, so a changed threshold alone can still
	// rebuild the tree.
	if (name.empty())
		name = MeshName;

	IAnimatedMesh* animated = name.empty() ? 0 : SceneManager->getMesh(name);
	IMesh* mesh = animated ? animated->getMesh(0, 255, -1, -1) : 0;
	// Rebuilds only for a new name or threshold; otherwise the tree and the node's edited
	// materials survive.
	if (mesh && (name != MeshName || oldThreshold != MinimalPolysPerNode))
		buildTree(mesh);

	ISceneNode::deserializeAttributes(in, options);
}

} // end namespace scene
} // end namespace qel
