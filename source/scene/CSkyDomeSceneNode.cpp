// The sky dome: mesh generation, drawing around the camera, attributes and clone.
#include "scene/CSkyDomeSceneNode.h"
#include "io/IAttributes.h"
#include "os/qelLog.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"
#include <cmath>

namespace qel
{
namespace scene
{

// Sets up an unlit material without depth use, then builds the mesh last, since generateMesh needs
// the buffer and all five shape values. The node holds its own reference to the buffer until the
// destructor drops it.
CSkyDomeSceneNode::CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f32 texturePercentage,
	f32 spherePercentage, f32 radius, ISceneNode* parent, ISceneManager* mgr, s32 id)
	: ISceneNode(parent, mgr, id), Buffer(new SMeshBuffer()), HorizontalResolution(horiRes),
	  VerticalResolution(vertRes), TexturePercentage(texturePercentage), SpherePercentage(spherePercentage),
	  Radius(radius)
{
	setAutomaticCulling(CullingOff);
	video::SMaterial& mat = Buffer->getMaterial();
	mat.Lighting = false;
	mat.ZBuffer = video::DepthFunction::Off;
	mat.ZWriteEnable = false;
	mat.AntiAliasing = 0;
	mat.setTexture(0, texture);
	Buffer->setBoundingBox(core::aabbox3df(0, 0, 0, 0, 0, 0));
	generateMesh();
}

CSkyDomeSceneNode::~CSkyDomeSceneNode()
{
	Buffer->drop();
}

// Lays out h + 1 columns of v + 1 vertices, each running from the pole downwards, then joins
// neighbouring columns with triangles. It starts from an empty buffer, so it can run again
// whenever the shape values change. The material and bounding box are left alone.
void CSkyDomeSceneNode::generateMesh()
{
	Buffer->Vertices.clear();
	Buffer->Indices.clear();

	// 1 reaches from the pole to the horizon and 2 covers the whole sphere. The limited value goes
	// back into the member, so it is also what gets serialized and cloned.
	SpherePercentage = core::min_(core::abs_(SpherePercentage), 2.f);
	// A column needs two rings and the circle one segment; a 16-bit buffer holds 65536 vertices.
	const u32 h = core::max_(HorizontalResolution, 1u);
	const u32 v = core::max_(VerticalResolution, 1u);
	// The sum is done in 64 bits because 65536 * 65536 would wrap to 0 in 32 bits and pass the
	// test. 255 by 255 gives exactly 65536 vertices and is still accepted.
	if ((u64(h) + 1) * (u64(v) + 1) > 65536)
	{
		os::log("Sky dome resolution too high for one buffer", LOG_WARNING);
		// The buffer was cleared above, so it stays empty, while the members keep the requested
		// resolutions.
		return;
	}

	const f32 azimuthStep = 6.2831855f / h;
	const f32 elevationStep = SpherePercentage * 1.5707964f / v;
	// Spreads TexturePercentage over the rings: 0.9 with 8 rings is 0.1125 per ring, and the last
	// one ends at 0.9.
	const f32 tcV = TexturePercentage / v;

	// The extra column lies where the first one does but has a U of 1 instead of 0. Sharing the
	// first column would squeeze the whole texture backwards into the last segment.
	Buffer->Vertices.reallocate((h + 1) * (v + 1));
	// Each segment has one triangle at the pole and two for each of the v - 1 rings below, so 3 +
	// 6 * (v - 1) indices. With v = 8 and h = 16 that makes 720.
	Buffer->Indices.reallocate((6 * v - 3) * h);
	f32 azimuth = 0.f;
	for (u32 k = 0; k <= h; ++k)
	{
		// Every column starts straight up at the pole, so the pole is stored h + 1 times, each
		// copy with its own U.
		f32 elevation = 1.5707964f;
		const f32 tcU = (f32)k / (f32)h;
		const f32 sinA = std::sin(azimuth);
		const f32 cosA = std::cos(azimuth);
		for (u32 j = 0; j <= v; ++j)
		{
			const f32 cosE = Radius * std::cos(elevation);
			const core::vector3df pos(cosE * sinA, Radius * std::sin(elevation), cosE * cosA);
			// Turned inwards, as the dome is seen from inside.
			core::vector3df normal = -pos;
			normal.normalize();
			Buffer->Vertices.pushBack(
				video::S3DVertex(pos, normal, video::SColor(255, 255, 255, 255), core::vector2df(tcU, j * tcV)));
			elevation -= elevationStep;
		}
		azimuth += azimuthStep;
	}

	// The vertices per column, so k * s is the pole vertex of column k and (k + 1) * s that of the
	// next.
	const u32 s = v + 1;
	for (u32 k = 0; k < h; ++k)
	{
		// k * s + v + 2 is the first ring vertex of the next column. With v = 2 and k = 0 the pole
		// triangle is 4, 1, 0.
		Buffer->Indices.pushBack((u16)(k * s + v + 2));
		Buffer->Indices.pushBack((u16)(k * s + 1));
		Buffer->Indices.pushBack((u16)(k * s));
		// Two triangles for each quad below the pole triangle. With v = 2, k = 0 and j = 1 they
		// are 5, 2, 1 and 4, 5, 1. With v = 1 there are none.
		for (u32 j = 1; j < v; ++j)
		{
			Buffer->Indices.pushBack((u16)(k * s + v + 2 + j));
			Buffer->Indices.pushBack((u16)(k * s + j + 1));
			Buffer->Indices.pushBack((u16)(k * s + j));

			Buffer->Indices.pushBack((u16)((k + 1) * s + j));
			Buffer->Indices.pushBack((u16)(k * s + v + 2 + j));
			Buffer->Indices.pushBack((u16)(k * s + j));
		}
	}
	Buffer->setHardwareMappingHint(MappingStatic, BufferVertexAndIndex);
	Buffer->setDirty();
}

void CSkyDomeSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
		SceneManager->registerNodeForRendering(this, PassSkyBox);
	ISceneNode::OnRegisterSceneNode();
}

void CSkyDomeSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	// An orthogonal camera gets no dome at all, where the sky box falls back to a 2D image.
	if (!driver || !camera || camera->isOrthogonal())
		return;

	core::matrix4 mat(AbsoluteTransformation);
	// Only the position follows the camera. Nothing is scaled to its range, so Radius, times any
	// node scale, has to fit inside the far plane to be seen.
	mat.setTranslation(camera->getAbsolutePosition());
	driver->setTransform(video::TransformState::World, mat);
	driver->setMaterial(Buffer->getMaterial());
	driver->drawMeshBuffer(Buffer);

	if (DebugDataVisible)
	{
		// A separate material, so the debug drawing leaves the dome's own unchanged. The world
		// transformation set above still applies.
		video::SMaterial m;
		m.Lighting = false;
		driver->setMaterial(m);
		if (DebugDataVisible & DebugNormals)
		{
			io::IAttributes* params = SceneManager->getParameters();
			driver->drawMeshBufferNormals(Buffer, params->getAttributeAsFloat("DEBUG_Normal_Length"),
				params->getAttributeAsColor("DEBUG_Normal_Color"));
		}
		if (DebugDataVisible & DebugWireOverlay)
		{
			m.Wireframe = true;
			driver->setMaterial(m);
			driver->drawMeshBuffer(Buffer);
		}
	}
}

video::SMaterial& CSkyDomeSceneNode::getMaterial(u32)
{
	return Buffer->getMaterial();
}

void CSkyDomeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addInt("HorizontalResolution", (s32)HorizontalResolution);
	out->addInt("VerticalResolution", (s32)VerticalResolution);
	out->addFloat("TexturePercentage", TexturePercentage);
	out->addFloat("SpherePercentage", SpherePercentage);
	out->addFloat("Radius", Radius);
}

void CSkyDomeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	// A negative resolution from a file means as little as there can be.
	HorizontalResolution = (u32)core::max_(in->getAttributeAsInt("HorizontalResolution"), 1);
	// Limited before the cast: -5 becomes 1, whereas casting it directly would give 4294967291 and
	// exceed the vertex limit.
	VerticalResolution = (u32)core::max_(in->getAttributeAsInt("VerticalResolution"), 1);
	TexturePercentage = in->getAttributeAsFloat("TexturePercentage");
	SpherePercentage = in->getAttributeAsFloat("SpherePercentage");
	Radius = in->getAttributeAsFloat("Radius");
	ISceneNode::deserializeAttributes(in, options);
	// Runs after all five values are read, and also brings SpherePercentage into its range.
	generateMesh();
}

ISceneNode* CSkyDomeSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CSkyDomeSceneNode* nb = new CSkyDomeSceneNode(Buffer->getMaterial().getTexture(0), HorizontalResolution,
		VerticalResolution, TexturePercentage, SpherePercentage, Radius, newParent, newManager, ID);
	nb->cloneMembers(this, newManager);
	// The clone has built its own buffer from the same values. Its constructor took over only the
	// texture, so the other material settings are copied here.
	nb->Buffer->getMaterial() = Buffer->getMaterial();
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
