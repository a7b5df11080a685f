// The mesh node: registration by material transparency, drawing per pass, attributes, clone.
#include "scene/CMeshSceneNode.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMesh.h"
#include "scene/IMeshCache.h"
#include "scene/ISceneManager.h"
#include "scene/sceneDrawing.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{
namespace
{
// Draws a reference-counted mesh at a scene node, using either the node's own copies of the buffer
// materials or, in read-only mode, the mesh's materials directly. setMesh refills the copies, so
// Materials runs parallel to the mesh's buffers. OnRegisterSceneNode sorts the materials into
// solid and transparent and registers the node for up to two passes; render then draws the buffers
// that belong to the current pass. PassCount, zeroed at registration, lets render do its once-only
// work in the first call. Attributes store the mesh by its cache name, and loading resolves that
// name again.
const c8* const HardwareMappingNames[] = {"static", "dynamic", "stream"};
const c8* const BufferSelectorNames[] = {"vertex", "index", "vertexindex"};

//! Position + 1 of text in names ignoring case, 0 when absent.
s32 findNameIgnoringCase(const core::stringc& text, const c8* const* names, u32 count)
{
	// "Dynamic" matches index 1 and gives 2, which leaves 0 free to mean no match.
	for (u32 i = 0; i < count; ++i)
		if (text.equalsIgnoreCase(core::stringc(names[i])))
			return (s32)i + 1;
	return 0;
}
}

CMeshSceneNode::CMeshSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* mgr, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
	: CMeshNodeBase(parent, mgr, id, position, rotation, scale), PassCount(0),
	  ReadOnlyMaterials(false)
{
	setMesh(mesh);
}

const video::SMaterial& CMeshSceneNode::drawMaterial(u32 i) const
{
	if (ReadOnlyMaterials)
		return Mesh->getMeshBuffer(i)->getMaterial();
	// The buffer's material stands in when the mesh has more buffers than Materials has entries:
	// with 2 entries, buffer 2 uses its own.
	return i < Materials.size() ? Materials[i] : Mesh->getMeshBuffer(i)->getMaterial();
}

void CMeshSceneNode::OnRegisterSceneNode()
{
	if (IsVisible && Mesh)
	{
		video::IVideoDriver* driver = SceneManager->getVideoDriver();
		// Must be reset before the passes run, or render would take its next call for a later one
		// and skip the shadow update.
		PassCount = 0;
		bool solid = false;
		bool transparent = false;
		if (driver)
		{
			const u32 count = ReadOnlyMaterials ? Mesh->getMeshBufferCount() : Materials.size();
			// Stops once both kinds are found: solid, transparent, solid ends after two materials.
			for (u32 i = 0; i < count && !(solid && transparent); ++i)
			{
				const video::SMaterial& m = ReadOnlyMaterials ? Mesh->getMeshBuffer(i)->getMaterial() : Materials[i];
				if (isTransparentMaterial(driver, m))
					transparent = true;
				else
					solid = true;
			}
		}
		if (solid)
			SceneManager->registerNodeForRendering(this, PassSolid);
		if (transparent)
			SceneManager->registerNodeForRendering(this, PassTransparent);
	}
	// Runs even for a hidden node or one without a mesh.
	ISceneNode::OnRegisterSceneNode();
}

void CMeshSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (!Mesh || !driver)
		return;

	const bool isTransparentPass = SceneManager->getSceneNodeRenderPass() == PassTransparent;
	++PassCount;
	const bool firstCall = PassCount == 1;

	driver->setTransform(video::TransformState::World, AbsoluteTransformation);
	Box = Mesh->getBoundingBox();
	// A node in both passes is rendered twice, but its shadow volumes need rebuilding only once.
	if (firstCall)
		updateShadow();

	// This debug view draws every buffer at once, whatever its pass; a second call goes back to
	// the normal filter.
	if (firstCall && (DebugDataVisible & DebugHalfTransparency))
	{
		for (u32 g = 0; g < Mesh->getMeshBufferCount(); ++g)
		{
			// A copy, so the changed Type reaches neither Materials nor the mesh.
			video::SMaterial m = drawMaterial(g);
			m.Type = video::MaterialType::TransparentAddColor;
			driver->setMaterial(m);
			driver->drawMeshBuffer(Mesh->getMeshBuffer(g));
		}
	}
	else
	{
		for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
		{
			const video::SMaterial& material = drawMaterial(i);
			// Each buffer is drawn in one pass only: a transparent one gives true against false in
			// the solid pass and is skipped.
			if (isTransparentMaterial(driver, material) == isTransparentPass)
			{
				driver->setMaterial(material);
				driver->drawMeshBuffer(Mesh->getMeshBuffer(i));
			}
		}
	}

	if (firstCall && DebugDataVisible)
		drawMeshDebugData(SceneManager, Mesh, Box, DebugDataVisible);
}

const core::aabbox3df& CMeshSceneNode::getBoundingBox() const
{
	// Without a mesh, the stored Box is the fallback.
	return Mesh ? Mesh->getBoundingBox() : Box;
}

video::SMaterial& CMeshSceneNode::getMaterial(u32 i)
{
	if (Mesh && ReadOnlyMaterials && i < Mesh->getMeshBufferCount())
	{
		// A copy: changes to a read-only material are not drawn.
		ReadOnlyMaterial = Mesh->getMeshBuffer(i)->getMaterial();
		return ReadOnlyMaterial;
	}
	if (i >= Materials.size())
		return ISceneNode::getMaterial(i);
	return Materials[i];
}

u32 CMeshSceneNode::getMaterialCount() const
{
	if (Mesh && ReadOnlyMaterials)
		return Mesh->getMeshBufferCount();
	return Materials.size();
}

void CMeshSceneNode::setMesh(IMesh* mesh)
{
	if (!mesh)
		return;
	// Grabbing before dropping keeps the mesh alive when it is the one already held.
	mesh->grab();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;
	copyMaterials();
}

void CMeshSceneNode::copyMaterials()
{
	Materials.clear();
	if (!Mesh)
		return;
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		const IMeshBuffer* mb = Mesh->getMeshBuffer(i);
		// A null buffer still gets a default material, so later indices stay aligned with their
		// buffers.
		Materials.pushBack(mb ? mb->getMaterial() : video::SMaterial());
	}
}

void CMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	io::path name;
	if (Mesh)
		name = SceneManager->getMeshCache()->getMeshName(Mesh).getPath();
	if (options && (options->Flags & io::ARWF_USE_RELATIVE_PATHS) && options->Filename && !name.empty()
		&& SceneManager->getFileSystem())
	{
		io::IFileSystem* fs = SceneManager->getFileSystem();
		name = fs->makeRelativePath(name, fs->getDirectoryPart(options->Filename));
	}
	out->addString("Mesh", name.c_str());
	out->addBool("ReadOnlyMaterials", ReadOnlyMaterials);
}

void CMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	const io::path newMeshName = in->getAttributeAsString("Mesh");
	ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");

	const io::path oldMeshName = Mesh ? SceneManager->getMeshCache()->getMeshName(Mesh).getPath() : io::path();
	// An unchanged name skips setMesh, which would reset the node's materials to the buffers' own.
	// A failed load keeps the old mesh.
	if (!newMeshName.empty() && newMeshName != oldMeshName)
	{
		IAnimatedMesh* newAnimatedMesh = SceneManager->getMesh(newMeshName);
		if (newAnimatedMesh)
			setMesh(newAnimatedMesh->getMesh(0));
	}

	if (Mesh && in->existsAttribute("HardwareMappingHint") && in->existsAttribute("HardwareMappingBufferType"))
	{
		const s32 hint = findNameIgnoringCase(in->getAttributeAsString("HardwareMappingHint"), HardwareMappingNames, 3);
		const s32 buffer =
			findNameIgnoringCase(in->getAttributeAsString("HardwareMappingBufferType"), BufferSelectorNames, 3);
		// The casts rely on the enum values following the name tables from 1; an unknown name
		// passes 0.
		Mesh->setHardwareMappingHint((HardwareMapping)hint, (BufferSelector)buffer);
	}

	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CMeshSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CMeshSceneNode* nb = new CMeshSceneNode(Mesh, newParent, newManager, ID, RelativePosition, RelativeRotation,
		RelativeScale);
	nb->cloneMembers(this, newManager);
	nb->ReadOnlyMaterials = ReadOnlyMaterials;
	// Replaces the copies the constructor took from the buffers, so materials edited on this node
	// carry over.
	nb->Materials = Materials;
	// Has to follow cloneMembers, which creates the shadow child the clone is pointed at.
	shareShadowWith(nb);
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
