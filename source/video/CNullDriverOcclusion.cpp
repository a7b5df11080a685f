// Occlusion-query bookkeeping: one query per scene node, drawn with the node's mesh; results
// come from the back end.
#include "CNullDriver.h"

#include "sceneSeam.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"

namespace qel
{
namespace video
{

namespace
{
//! Updates after which a query that is never run again is dropped.
constexpr u32 OcclusionQueryMaxIdleUpdates = 1000;
//! Result and run count of a query that has none yet.
constexpr u32 NoValue = 0xFFFFFFFF;
} // end anonymous namespace

// Each entry holds one reference on its node and, if set, one on its mesh; the copy constructor,
// assignment and destructor keep the counts balanced when the array copies entries. RunCount
// starts at NoValue, which updateAllOcclusionQueries takes as "not run yet".
CNullDriver::SOccQuery::SOccQuery(scene::ISceneNode* node, const scene::IMesh* mesh)
	: Node(node), Mesh(mesh), Handle(0), Result(NoValue), RunCount(NoValue)
{
	sceneSeam::grab(Node);
	if (Mesh)
		Mesh->grab();
}

CNullDriver::SOccQuery::SOccQuery(const SOccQuery& other)
	: Node(other.Node), Mesh(other.Mesh), Handle(other.Handle), Result(other.Result), RunCount(other.RunCount)
{
	sceneSeam::grab(Node);
	if (Mesh)
		Mesh->grab();
}

CNullDriver::SOccQuery& CNullDriver::SOccQuery::operator=(const SOccQuery& other)
{
	if (this == &other)
		return *this;
	// The new references are taken before the old ones are released, so an object shared by both
	// entries cannot lose its last reference in between.
	sceneSeam::grab(other.Node);
	if (other.Mesh)
		other.Mesh->grab();
	sceneSeam::drop(Node);
	if (Mesh)
		Mesh->drop();
	Node = other.Node;
	Mesh = other.Mesh;
	Handle = other.Handle;
	Result = other.Result;
	RunCount = other.RunCount;
	return *this;
}

CNullDriver::SOccQuery::~SOccQuery()
{
	sceneSeam::drop(Node);
	if (Mesh)
		Mesh->drop();
}

s32 CNullDriver::findOcclusionQuery(const scene::ISceneNode* node) const
{
	for (u32 i = 0; i < OcclusionQueryList.size(); ++i)
		if (OcclusionQueryList[i].Node == node)
			return (s32)i;
	return -1;
}

void CNullDriver::addOcclusionQuery(scene::ISceneNode* node, const scene::IMesh* mesh)
{
	if (!node)
		return;
	if (!mesh)
		mesh = sceneSeam::occlusionMesh(node);
	// A node without any mesh gets no query, which lets runOcclusionQuery and the replacement
	// below use Mesh without a null check.
	if (!mesh)
		return;

	const s32 index = findOcclusionQuery(node);
	if (index == -1)
	{
		OcclusionQueryList.pushBack(SOccQuery(node, mesh));
		sceneSeam::setOcclusionCulling(node, true);
	}
	else if (OcclusionQueryList[index].Mesh != mesh)
	{
		// Only the mesh changes for a node already listed; its handle, last result and run count
		// stay.
		mesh->grab();
		OcclusionQueryList[index].Mesh->drop();
		OcclusionQueryList[index].Mesh = mesh;
	}
}

void CNullDriver::removeOcclusionQuery(scene::ISceneNode* node)
{
	const s32 index = findOcclusionQuery(node);
	if (index == -1)
		return;
	// The flag is cleared while the entry still holds its reference; erasing the entry may release
	// the node.
	sceneSeam::setOcclusionCulling(node, false);
	OcclusionQueryList.erase((u32)index);
}

void CNullDriver::removeAllOcclusionQueries()
{
	// Going backwards, each removal takes the last entry, so no remaining index shifts.
	for (s32 i = (s32)OcclusionQueryList.size() - 1; i >= 0; --i)
		removeOcclusionQuery(OcclusionQueryList[i].Node);
}

void CNullDriver::runOcclusionQuery(scene::ISceneNode* node, bool visible)
{
	const s32 index = findOcclusionQuery(node);
	if (index == -1)
		return;
	// Zero marks the query as run and restarts its idle count.
	OcclusionQueryList[index].RunCount = 0;
	if (!visible)
	{
		// the geometry touches neither colour nor depth
		SMaterial mat;
		mat.Lighting = false;
		mat.AntiAliasing = 0;
		mat.ColorMask = 0;
		mat.GouraudShading = false;
		mat.ZWriteEnable = false;
		setMaterial(mat);
	}
	setTransform(TransformState::World, sceneSeam::absoluteTransformation(node));
	const scene::IMesh* mesh = OcclusionQueryList[index].Mesh;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		const scene::IMeshBuffer* mb = mesh->getMeshBuffer(i);
		// A visible run uses each buffer's own material; otherwise the one set above serves for
		// all buffers.
		if (visible)
			setMaterial(mb->getMaterial());
		drawMeshBuffer(mb);
	}
}

void CNullDriver::runAllOcclusionQueries(bool visible)
{
	for (u32 i = 0; i < OcclusionQueryList.size(); ++i)
		runOcclusionQuery(OcclusionQueryList[i].Node, visible);
}

void CNullDriver::updateOcclusionQuery(scene::ISceneNode*, bool)
{
}

void CNullDriver::updateAllOcclusionQueries(bool block)
{
	// The index advances only when the entry stays, because a removal moves the next entry into
	// slot i.
	for (u32 i = 0; i < OcclusionQueryList.size();)
	{
		SOccQuery& query = OcclusionQueryList[i];
		if (query.RunCount == NoValue)
		{
			++i;
			continue;
		}
		updateOcclusionQuery(query.Node, block);
		++OcclusionQueryList[i].RunCount;
		// RunCount is the number of updates since the last run: at 1000 the query stays, and the
		// next update makes it 1001 and removes it.
		if (OcclusionQueryList[i].RunCount > OcclusionQueryMaxIdleUpdates)
			removeOcclusionQuery(OcclusionQueryList[i].Node);
		else
			++i;
	}
}

u32 CNullDriver::getOcclusionQueryResult(scene::ISceneNode* node) const
{
	const s32 index = findOcclusionQuery(node);
	// NoValue can mean either an unknown node or a query still without a result.
	return index != -1 ? OcclusionQueryList[index].Result : NoValue;
}

} // end namespace video
} // end namespace qel
