// Shadow volumes: mesh gathering, adjacency, silhouette extrusion per light, stencil drawing.
#include "scene/CShadowVolumeSceneNode.h"
#include "scene/CMeshNodeBase.h"
#include "core/triangle3d.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IMesh.h"
#include "scene/ISceneManager.h"
#include "scene/SViewFrustum.h"
#include "video/IVideoDriver.h"
#include "video/SLight.h"

namespace qel
{
namespace scene
{

// Builds stencil shadow volumes from a mesh and draws them under the parent's transform.
// updateShadowVolumes merges the mesh buffers into one position and index list, refreshes the edge
// neighbours when needed and calls createShadowVolume for each light that qualifies. Geometry
// stays in the parent's space, so lights are brought into it before use. Volume slots are kept
// between updates, and ShadowVolumesUsed tells how many hold current data. render runs the update
// itself if none happened since the last draw. The functions at the end manage the single shadow a
// mesh node keeps in its slot.
CShadowVolumeSceneNode::CShadowVolumeSceneNode(const IMesh* shadowMesh, ISceneNode* parent, ISceneManager* mgr,
	s32 id, bool zfailmethod, f32 infinity)
	: IShadowVolumeSceneNode(parent, mgr, id), ShadowMesh(0), Box(0, 0, 0, 0, 0, 0), IndexCount(0), VertexCount(0),
	  ShadowVolumesUsed(0), Infinity(infinity), UseZFailMethod(zfailmethod), AdjacencyDirty(true),
	  UpdatedThisFrame(false)
{
	setAutomaticCulling(CullingOff);
	setShadowMesh(shadowMesh);
}

CShadowVolumeSceneNode::~CShadowVolumeSceneNode()
{
	if (ShadowMesh)
		ShadowMesh->drop();
}

void CShadowVolumeSceneNode::setShadowMesh(const IMesh* mesh)
{
	// Must come first: dropping and then grabbing the same mesh could destroy it in between.
	if (mesh == ShadowMesh)
		return;
	if (ShadowMesh)
		ShadowMesh->drop();
	ShadowMesh = mesh;
	if (ShadowMesh)
	{
		ShadowMesh->grab();
		Box = ShadowMesh->getBoundingBox();
	}
	else
		Box.reset(0, 0, 0);
	AdjacencyDirty = true;
}

void CShadowVolumeSceneNode::updateShadowVolumes()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	// Set ahead of the early return, so that render does not repeat an update that found nothing
	// to build.
	UpdatedThisFrame = true;
	ShadowVolumesUsed = 0;
	if (!ShadowMesh || !driver || !Parent || !driver->getDynamicLightCount())
		return;

	// The previous counts reveal a mesh that changed size without a call to setShadowMesh.
	const s32 oldIndexCount = IndexCount;
	const s32 oldVertexCount = VertexCount;
	VertexCount = 0;
	IndexCount = 0;

	u32 totalVertices = 0;
	u32 totalIndices = 0;
	for (u32 b = 0; b < ShadowMesh->getMeshBufferCount(); ++b)
	{
		totalVertices += ShadowMesh->getMeshBuffer(b)->getVertexCount();
		totalIndices += ShadowMesh->getMeshBuffer(b)->getIndexCount();
	}
	// These sizes are upper bounds; the index list is trimmed below, once rejected buffers and
	// incomplete triangles are known.
	Vertices.setUsed(totalVertices);
	Indices.setUsed(totalIndices);

	// All buffers in one list of positions; indices are moved past the earlier buffers'
	// vertices. A buffer with an index outside its vertices contributes no triangles.
	for (u32 b = 0; b < ShadowMesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* mb = ShadowMesh->getMeshBuffer(b);
		const u32 vertexCount = mb->getVertexCount();
		// Rounds down to whole triangles: 8 indices give 8 / 3 * 3 = 6, and the last two are
		// ignored.
		const u32 indexCount = mb->getIndexCount() / 3 * 3;
		const bool wide = mb->getIndexType() == video::IndexType32;
		const u16* narrowIndices = mb->getIndices();
		// The buffer hands out a 16-bit pointer for either width; only the index type tells how to
		// read it.
		const u32* wideIndices = (const u32*)(const void*)narrowIndices;
		bool valid = true;
		for (u32 i = 0; i < indexCount && valid; ++i)
			valid = (wide ? wideIndices[i] : narrowIndices[i]) < vertexCount;
		if (valid)
			for (u32 i = 0; i < indexCount; ++i)
				Indices[IndexCount++] = (wide ? wideIndices[i] : narrowIndices[i]) + VertexCount;
		// Positions are appended even for a rejected buffer, and only after its indices used
		// VertexCount as their offset. With 4 vertices in the first buffer, index 2 of the second
		// becomes 6.
		for (u32 i = 0; i < vertexCount; ++i)
			Vertices[VertexCount++] = mb->getPosition(i);
	}
	Indices.setUsed(IndexCount);
	FaceData.setUsed(IndexCount / 3);

	// The neighbour search is costly, so an animated mesh that moves its vertices but keeps its
	// counts goes on using the old result.
	if (AdjacencyDirty || VertexCount != oldVertexCount || IndexCount != oldIndexCount)
		calculateAdjacency();

	core::matrix4 toParent;
	Parent->getAbsoluteTransformation().getInverse(toParent);
	const core::vector3df parentPos = Parent->getAbsolutePosition();

	for (u32 i = 0; i < driver->getDynamicLightCount(); ++i)
	{
		const video::SLight& light = driver->getDynamicLight(i);
		if (!light.CastShadows)
			continue;
		if (light.Type == video::LightType::Directional)
		{
			// Parallel rays: one direction for every vertex, at any distance.
			core::vector3df direction = light.Direction;
			toParent.rotateVect(direction);
			direction.normalize();
			if (!direction.equals(core::vector3df(0, 0, 0)))
				createShadowVolume(direction, true);
		}
		else if ((light.Position - parentPos).getLengthSQ() <= light.Radius * light.Radius * 4.0f)
		{
			// The test above compares squares and admits lights up to twice their radius from the
			// parent: a radius of 50 gives 2500 * 4 = 10000, a distance of 100.
			core::vector3df position = light.Position;
			toParent.transformVect(position);
			createShadowVolume(position, false);
		}
	}
}

// Searches the other triangles for each edge and takes the first that contains both end positions,
// so the cost grows with the square of the triangle count. Entry t * 3 + e belongs to the edge
// from corner e to the next, with edge 2 running from corner 2 back to corner 0.
void CShadowVolumeSceneNode::calculateAdjacency()
{
	AdjacencyDirty = false;
	Adjacency.setUsed(IndexCount);
	const u32 faceCount = (u32)IndexCount / 3;
	for (u32 t = 0; t < faceCount; ++t)
	{
		for (u32 e = 0; e < 3; ++e)
		{
			const core::vector3df& a = Vertices[Indices[t * 3 + e]];
			const core::vector3df& b = Vertices[Indices[t * 3 + (e + 1) % 3]];
			// The triangle's own index means that no neighbour was found; createShadowVolume reads
			// it as an open edge.
			u32 neighbour = t;
			// Positions, not indices, are compared: unshared duplicates still make neighbours.
			for (u32 o = 0; o < faceCount && neighbour == t; ++o)
			{
				if (o == t)
					continue;
				bool hasA = false;
				bool hasB = false;
				for (u32 c = 0; c < 3; ++c)
				{
					const core::vector3df& corner = Vertices[Indices[o * 3 + c]];
					hasA = hasA || corner.equals(a);
					hasB = hasB || corner.equals(b);
				}
				if (hasA && hasB)
					neighbour = o;
			}
			Adjacency[t * 3 + e] = neighbour;
		}
	}
}

void CShadowVolumeSceneNode::createShadowVolume(const core::vector3df& light, bool directional)
{
	if ((u32)ShadowVolumesUsed >= ShadowVolumes.size())
	{
		ShadowVolumes.pushBack(SShadowVolume());
		ShadowBBox.pushBack(core::aabbox3df());
	}
	// The references are taken after both arrays have grown, since growing may move their
	// elements.
	SShadowVolume& volume = ShadowVolumes[ShadowVolumesUsed];
	core::aabbox3df& box = ShadowBBox[ShadowVolumesUsed];
	++ShadowVolumesUsed;
	volume.setUsed(0);
	volume.reallocate((u32)IndexCount * 5, false);

	const u32 faceCount = (u32)IndexCount / 3;
	// Starts at a mesh vertex rather than the origin, which would stretch the box when the mesh
	// lies far from it.
	box.reset(faceCount ? Vertices[Indices[0]] : core::vector3df(0, 0, 0));

	// A point moved away from the light by Infinity.
	auto extrude = [this, &light, directional](const core::vector3df& v) {
		// For a light at (0, 10, 0) and a vertex at (0, 4, 0), away is (0, -6, 0), normalized to
		// (0, -1, 0); an Infinity of 1000 moves the vertex to (0, -996, 0).
		core::vector3df away = directional ? light : v - light;
		away.normalize();
		return v + away * Infinity;
	};

	// Triangles turned away from the light form the cast side; its outline is the silhouette.
	for (u32 t = 0; t < faceCount; ++t)
	{
		const core::vector3df& a = Vertices[Indices[t * 3]];
		const core::vector3df& b = Vertices[Indices[t * 3 + 1]];
		const core::vector3df& c = Vertices[Indices[t * 3 + 2]];
		const core::vector3df towardLight = directional ? -light : light - a;
		// The test takes a viewing direction. Looking toward the light, the triangles seen from
		// the front are those turned away from it, so true marks the cast side.
		FaceData[t] = core::triangle3df(a, b, c).isFrontFacing(towardLight);
		if (UseZFailMethod && FaceData[t])
		{
			// Front cap on the mesh, back cap pushed out; both face out of the volume.
			volume.pushBack(c);
			volume.pushBack(b);
			volume.pushBack(a);
			// The mesh winding already faces away from the light, as the far cap must, so only the
			// near cap is listed backwards.
			const core::vector3df a1 = extrude(a), b1 = extrude(b), c1 = extrude(c);
			volume.pushBack(a1);
			volume.pushBack(b1);
			volume.pushBack(c1);
			box.addInternalPoint(a1);
			box.addInternalPoint(b1);
			box.addInternalPoint(c1);
		}
	}

	// A separate pass, because an edge is judged by its neighbour's flag and all flags must be set
	// first.
	Edges.setUsed(0);
	for (u32 t = 0; t < faceCount; ++t)
	{
		if (!FaceData[t])
			continue;
		for (u32 e = 0; e < 3; ++e)
		{
			// An edge between two cast-side triangles is interior and skipped. Open edges and
			// those bordering a lit triangle are kept, in the winding order of the cast side,
			// which gives the side walls a consistent facing.
			const u32 neighbour = Adjacency[t * 3 + e];
			if (neighbour == t || !FaceData[neighbour])
			{
				Edges.pushBack(Indices[t * 3 + e]);
				Edges.pushBack(Indices[t * 3 + (e + 1) % 3]);
			}
		}
	}

	for (u32 i = 0; i < Edges.size(); i += 2)
	{
		const core::vector3df& p = Vertices[Edges[i]];
		const core::vector3df& q = Vertices[Edges[i + 1]];
		const core::vector3df p1 = extrude(p);
		const core::vector3df q1 = extrude(q);
		// The wall p, q, q1, p1 is split along the diagonal from q to p1 into two triangles.
		volume.pushBack(p);
		volume.pushBack(q);
		volume.pushBack(p1);
		volume.pushBack(q);
		volume.pushBack(q1);
		volume.pushBack(p1);
	}
}

void CShadowVolumeSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
		SceneManager->registerNodeForRendering(this, PassShadow);
	ISceneNode::OnRegisterSceneNode();
}

void CShadowVolumeSceneNode::render()
{
	if (!UpdatedThisFrame)
		updateShadowVolumes();
	UpdatedThisFrame = false;
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (!ShadowVolumesUsed || !driver || !Parent)
		return;
	driver->setTransform(video::TransformState::World, Parent->getAbsoluteTransformation());

	// A depth-fail volume whose far end lies beyond the far plane would lose its back cap to
	// clipping and shadow everything behind it; such a volume is drawn empty.
	const ICameraSceneNode* camera = SceneManager->getActiveCamera();
	SViewFrustum frustum;
	const bool checkFarPlane = UseZFailMethod && camera;
	if (checkFarPlane)
	{
		core::matrix4 toParent;
		Parent->getAbsoluteTransformation().getInverse(toParent);
		// Works on a copy, since the transform into the parent's space, where the boxes are, must
		// not alter the camera's frustum.
		frustum = *camera->getViewFrustum();
		frustum.transform(toParent);
	}

	const SShadowVolume empty;
	for (s32 i = 0; i < ShadowVolumesUsed; ++i)
	{
		bool drawIt = true;
		if (checkFarPlane)
		{
			core::vector3df edges[8];
			ShadowBBox[i].getEdges(edges);
			core::vector3df farthest = edges[0];
			// Squared distances order the corners just as well and save the square roots.
			f32 maxDistance = frustum.cameraPosition.getDistanceFromSQ(edges[0]);
			for (u32 j = 1; j < 8; ++j)
			{
				const f32 distance = frustum.cameraPosition.getDistanceFromSQ(edges[j]);
				if (distance > maxDistance)
				{
					farthest = edges[j];
					maxDistance = distance;
				}
			}
			drawIt = frustum.planes[SViewFrustum::VF_FAR_PLANE].classifyPointRelation(farthest) != core::ISREL3D_FRONT;
		}
		driver->drawStencilShadowVolume(drawIt ? ShadowVolumes[i] : empty, UseZFailMethod, DebugDataVisible);
	}
}

ISceneNode* CShadowVolumeSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CShadowVolumeSceneNode* nb =
		new CShadowVolumeSceneNode(ShadowMesh, newParent, newManager, ID, UseZFailMethod, Infinity);
	nb->cloneMembers(this, newManager);
	return finishClone(nb, newParent);
}

IShadowVolumeSceneNode* CShadowVolumeSceneNode::replaceShadow(ISceneNode* node, IShadowVolumeSceneNode*& slot,
	const IMesh* shadowMesh, s32 id, bool zfailmethod, f32 infinity)
{
	video::IVideoDriver* driver = node->getSceneManager()->getVideoDriver();
	// Checked before the slot is touched, so a refused request leaves the present shadow in place.
	if (!driver || !driver->queryFeature(video::DriverFeature::StencilBuffer))
		return 0;
	if (slot)
	{
		// The old shadow leaves the tree too: two shadows of one mesh would darken it twice.
		IShadowVolumeSceneNode* old = slot;
		slot = 0;
		// Two references are given up here: remove detaches the node from its parent, and drop
		// releases the one the slot held.
		old->remove();
		old->drop();
	}
	slot = new CShadowVolumeSceneNode(shadowMesh, node, node->getSceneManager(), id, zfailmethod, infinity);
	return slot;
}

IShadowVolumeSceneNode* CShadowVolumeSceneNode::findShadowChild(ISceneNode* node)
{
	for (ISceneNode* child : node->getChildren())
		if (child->getType() == SceneNodeShadowVolume)
			return static_cast<IShadowVolumeSceneNode*>(child);
	return 0;
}

// The mesh, cube and sphere nodes' shadow child.
IShadowVolumeSceneNode* CMeshNodeBase::addShadowVolumeSceneNode(const IMesh* shadowMesh, s32 id, bool zfailmethod,
	f32 infinity)
{
	// A null shadowMesh means that the node's own mesh casts the shadow.
	return CShadowVolumeSceneNode::replaceShadow(this, Shadow, shadowMesh ? shadowMesh : Mesh, id, zfailmethod,
		infinity);
}

void CMeshNodeBase::shareShadowWith(CMeshNodeBase* clone) const
{
	if (!Shadow || clone->Shadow)
		return;
	// The clone's children already include its own copy of the shadow; the slot takes an extra
	// reference to match the drop in replaceShadow.
	clone->Shadow = CShadowVolumeSceneNode::findShadowChild(clone);
	if (clone->Shadow)
		clone->Shadow->grab();
}

} // end namespace scene
} // end namespace qel
