// The water surface: the source mesh and its copy, the wave, attributes.
#include "scene/CWaterSurfaceSceneNode.h"
#include "scene/sceneFileElements.h"
#include "io/IAttributes.h"
#include "scene/IMeshCache.h"
#include "scene/IMeshManipulator.h"
#include "scene/ISceneManager.h"
#include "scene/SMesh.h"
#include <cmath>

namespace qel
{
namespace scene
{

CWaterSurfaceSceneNode::CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh,
	ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
	const core::vector3df& rotation, const core::vector3df& scale)
	: CMeshSceneNode(mesh, parent, mgr, id, position, rotation, scale), SourceMesh(0), WaveLength(waveLength),
	  WaveSpeed(waveSpeed), WaveHeight(waveHeight)
{
	setMesh(mesh);
}

CWaterSurfaceSceneNode::~CWaterSurfaceSceneNode()
{
	if (SourceMesh)
		SourceMesh->drop();
}

void CWaterSurfaceSceneNode::setMesh(IMesh* mesh)
{
	CMeshSceneNode::setMesh(mesh);
	if (!mesh)
		return;
	mesh->grab();
	if (SourceMesh)
		SourceMesh->drop();
	SourceMesh = mesh;
	copySource();
}

void CWaterSurfaceSceneNode::copySource()
{
	IMeshManipulator* manipulator = SceneManager->getMeshManipulator();
	if (!manipulator)
		return; // without a driver the source is shown as it is and never moved
	IMesh* copy = manipulator->createMeshCopy(SourceMesh);
	copy->setHardwareMappingHint(MappingStatic, BufferIndex);
	Mesh->drop();
	Mesh = copy;
}

void CWaterSurfaceSceneNode::OnAnimate(u32 timeMs)
{
	if (Mesh && Mesh != SourceMesh && IsVisible)
	{
		// A zero speed or length stands still or flat instead of turning every height into NaN.
		const f32 time = WaveSpeed != 0.f ? timeMs / WaveSpeed : 0.f;
		const f32 perLength = WaveLength != 0.f ? 1.f / WaveLength : 0.f;
		const u32 bufferCount = core::min_(Mesh->getMeshBufferCount(), SourceMesh->getMeshBufferCount());
		for (u32 b = 0; b < bufferCount; ++b)
		{
			IMeshBuffer* target = Mesh->getMeshBuffer(b);
			const IMeshBuffer* source = SourceMesh->getMeshBuffer(b);
			const u32 count = core::min_(target->getVertexCount(), source->getVertexCount());
			for (u32 i = 0; i < count; ++i)
			{
				const core::vector3df& s = source->getPosition(i);
				target->getPosition(i).Y = s.Y + std::sin(s.X * perLength + time) * WaveHeight
					+ std::cos(s.Z * perLength + time) * WaveHeight;
			}
		}
		Mesh->setDirty(BufferVertex);
		SceneManager->getMeshManipulator()->recalculateNormals(Mesh, false, false);
	}
	CMeshSceneNode::OnAnimate(timeMs);
}

void CWaterSurfaceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	out->addFloat("WaveLength", WaveLength);
	out->addFloat("WaveSpeed", WaveSpeed);
	out->addFloat("WaveHeight", WaveHeight);
	CMeshSceneNode::serializeAttributes(out, options);
	// The copy is in no cache: the file names the source.
	if (SourceMesh)
		out->setAttribute("Mesh", sceneFileName(SceneManager->getFileSystem(),
			SceneManager->getMeshCache()->getMeshName(SourceMesh).getPath(), options).c_str());
}

void CWaterSurfaceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	WaveLength = in->getAttributeAsFloat("WaveLength");
	WaveSpeed = in->getAttributeAsFloat("WaveSpeed");
	WaveHeight = in->getAttributeAsFloat("WaveHeight");

	// The mesh node compares the file's mesh name with the source's, so the source is shown
	// while it reads; a different mesh comes back through setMesh with a copy of its own.
	if (Mesh && Mesh != SourceMesh)
	{
		SourceMesh->grab();
		Mesh->drop();
		Mesh = SourceMesh;
	}
	CMeshSceneNode::deserializeAttributes(in, options);
	if (Mesh && Mesh == SourceMesh)
		copySource();
}

} // end namespace scene
} // end namespace qel
