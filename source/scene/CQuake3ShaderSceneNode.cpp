// The Quake 3 shader node.
//
// Sections: waveforms; construction (copying the source, loading the stages); registration and
// drawing; the stage update; deformations; generators.
#include "scene/CQuake3ShaderSceneNode.h"
#include "core/quaternion.h"
#include "scene/IAnimatedMesh.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IMesh.h"
#include "scene/ISceneManager.h"
#include "scene/SMesh.h"
#include "scene/SViewFrustum.h"
#include "video/IVideoDriver.h"
#include <algorithm>
#include <cmath>

namespace qel
{
namespace scene
{
namespace
{
const f32 TwoPi = 6.2831853f;
// Shared by all nodes that use noise waves, so a value depends on how many were drawn before it;
// resetNoise starts the sequence again.
u32 NoiseState = 1768319334u;

f32 fract(f32 v)
{
	return v - std::floor(v);
}

//! floor(255 v) held to 0..255; values that are not numbers give 0.
u32 toByte(f32 v)
{
	const f32 scaled = std::floor(255.f * v);
	if (!(scaled > 0))
		return 0;
	return scaled >= 255 ? 255u : (u32)scaled;
}

//! Variable names the stage update reads.
enum Keyword : s32
{
	// Same order as Keywords below, because matchWord's index into that table is compared with
	// these values.
	KeyTcMod,
	KeyDeformVertexes,
	KeyRgbGen,
	KeyTcGen,
	KeyMap,
	KeyAlphaGen
};
const c8* const Keywords[] = {"tcmod", "deformvertexes", "rgbgen", "tcgen", "map", "alphagen", 0};

// Each value is the word's position in Operations, so a new one goes into both at the same place.
// The last two have no case in updateStage and therefore leave the sources and the buffer alone.
enum Operation : s32
{
	OpScroll,
	OpScale,
	OpRotate,
	OpStretch,
	OpTurb,
	OpTransform,
	OpTexture,
	OpLightmap,
	OpEnvironment,
	OpDollarLightmap,
	OpBulge,
	OpAutosprite,
	OpAutosprite2,
	OpNormal,
	OpWave,
	OpMove,
	OpIdentity,
	OpVertex,
	OpIdentityLighting,
	OpConst,
	OpExactVertex,
	OpLightingSpecular
};
const c8* const Operations[] = {"scroll", "scale", "rotate", "stretch", "turb", "transform", "texture", "lightmap",
	"environment", "$lightmap", "bulge", "autosprite", "autosprite2", "normal", "wave", "move", "identity", "vertex",
	"identitylighting", "const", "exactvertex", "lightingspecular", 0};

const quake3::SVarGroup& emptyGroup()
{
	static const quake3::SVarGroup group;
	return group;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Waveforms

f32 CQuake3ShaderSceneNode::noise()
{
	// Unsigned arithmetic wraps around; the low 15 bits, 0 to 32767, are then scaled to about
	// -1..1.
	NoiseState = NoiseState * 3631u + 1u;
	return (f32)(NoiseState & 0x7FFF) * 0.00006103888f - 1.f;
}

void CQuake3ShaderSceneNode::resetNoise()
{
	NoiseState = 1768319334u;
}

f32 CQuake3ShaderSceneNode::SStageFunction::evaluate(f32 t) const
{
	// x is the place within one cycle, 0..1; Frequency scales Phase as well as time. A sine with
	// Base 0.5, Amplitude 0.5, Phase 0 and Frequency 1 has x = 0.25 at t = 0.25, which gives 0.5 *
	// 1 + 0.5 = 1. The sawtooths run over 0..1, the other waves over about -1..1.
	const f32 x = fract((Phase + t) * Frequency);
	f32 w = 0;
	switch (Wave)
	{
	case Waveform::Sin: w = std::sin(TwoPi * x); break;
	case Waveform::Cos: w = std::cos(TwoPi * x); break;
	case Waveform::Square: w = x < 0.5f ? 1.f : -1.f; break;
	case Waveform::Triangle: w = x < 0.5f ? 4.f * x - 1.f : -4.f * x + 3.f; break;
	case Waveform::Sawtooth: w = x; break;
	case Waveform::InverseSawtooth: w = 1.f - x; break;
	case Waveform::Noise: w = noise(); break;
	}
	return Amplitude * w + Base;
}

void CQuake3ShaderSceneNode::readWaveform(SStageFunction& f, const core::stringc& text, u32& pos)
{
	if (text.empty())
		return;
	// The order has to follow Waveform, as the index is cast to it. An unknown word is not
	// skipped: "0 0.25 0 0.5" is taken as a sine with Base 0, Amplitude 0.25, Phase 0 and
	// Frequency 0.5.
	static const c8* const names[] = {"sin", "cos", "square", "triangle", "sawtooth", "inversesawtooth", "noise", 0};
	const s32 w = quake3::matchWord(text, pos, names);
	f.Wave = w < 0 ? Waveform::Sin : (Waveform)w;
	f.Base = quake3::readNumber(text, pos);
	f.Amplitude = quake3::readNumber(text, pos);
	f.Phase = quake3::readNumber(text, pos);
	f.Frequency = quake3::readNumber(text, pos);
}

// ---------------------------------------------------------------------------------------------
// Construction

CQuake3ShaderSceneNode::CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
	io::IFileSystem* fileSystem, const IMeshBuffer* sourceBuffer, const quake3::IShader* shader)
	: CMeshNodeBase(parent, mgr, id, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(1, 1, 1)),
	  Shader(*shader), SourceBuffer(sourceBuffer), WorkBuffer(new SMeshBuffer()), TimeSeconds(0)
{
	setDebugName("CQuake3ShaderSceneNode");
	setName(Shader.Name);
	SMesh* mesh = new SMesh();
	mesh->addMeshBuffer(WorkBuffer);
	// The mesh holds the buffer from here on; WorkBuffer stays usable as long as the mesh keeps
	// it.
	WorkBuffer->drop();
	Mesh = mesh;
	// Held until the destructor, since deformations and generators read the source again during
	// rendering.
	if (SourceBuffer)
		SourceBuffer->grab();
	copySourceBuffer(SourceBuffer && SourceBuffer->getMaterial().ColorMask != 0);
	loadStages(fileSystem);
	setAutomaticCulling(0);
}

CQuake3ShaderSceneNode::~CQuake3ShaderSceneNode()
{
	if (SourceBuffer)
		SourceBuffer->drop();
}

video::SColor CQuake3ShaderSceneNode::srcColor(u32 i) const
{
	switch (SourceBuffer->getVertexType())
	{
	case video::EVT_2TCOORDS:
		return static_cast<const video::S3DVertex2TCoords*>(SourceBuffer->getVertices())[i].Color;
	case video::EVT_TANGENTS:
		return static_cast<const video::S3DVertexTangents*>(SourceBuffer->getVertices())[i].Color;
	default:
		return static_cast<const video::S3DVertex*>(SourceBuffer->getVertices())[i].Color;
	}
}

core::vector2df CQuake3ShaderSceneNode::srcTCoords2(u32 i) const
{
	// Buffers of other vertex kinds have no second set; the first stands in.
	if (SourceBuffer->getVertexType() == video::EVT_2TCOORDS)
		return static_cast<const video::S3DVertex2TCoords*>(SourceBuffer->getVertices())[i].TCoords2;
	return SourceBuffer->getTCoords(i);
}

void CQuake3ShaderSceneNode::copySourceBuffer(bool recentre)
{
	if (!SourceBuffer)
		return;
	WorkBuffer->Material = SourceBuffer->getMaterial();
	const u32 vertexCount = SourceBuffer->getVertexCount();
	WorkBuffer->Indices.clear();
	if (SourceBuffer->getIndexType() == video::IndexType16)
	{
		const u16* indices = SourceBuffer->getIndices();
		for (u32 i = 0; i < SourceBuffer->getIndexCount(); ++i)
			WorkBuffer->Indices.pushBack(indices[i]);
	}
	else
	{
		// The work buffer has 16-bit indices: triangles beyond their reach are left out.
		const u32* indices = reinterpret_cast<const u32*>(SourceBuffer->getIndices());
		for (u32 i = 0; i + 2 < SourceBuffer->getIndexCount(); i += 3)
			if (indices[i] < 65536 && indices[i + 1] < 65536 && indices[i + 2] < 65536)
				for (u32 k = 0; k < 3; ++k)
					WorkBuffer->Indices.pushBack((u16)indices[i + k]);
	}
	WorkBuffer->Vertices.clear();
	WorkBuffer->Vertices.reallocate(vertexCount);
	// Source and work vertices keep the same numbering, which the deformations and generators
	// depend on when they use one index for both. Colours stay white until a generator sets them.
	for (u32 i = 0; i < vertexCount; ++i)
		WorkBuffer->Vertices.pushBack(video::S3DVertex(srcPos(i), srcNormal(i), video::SColor(255, 255, 255, 255),
			SourceBuffer->getTCoords(i)));
	WorkBuffer->recalculateBoundingBox();

	if (recentre && vertexCount)
	{
		// The node moves to the centre and the vertices move back by it: X from 100 to 140 becomes
		// -20 to 20 with the node at 120. resetPosition and the autosprites apply CentreOffset
		// again because srcPos still gives source coordinates.
		CentreOffset = WorkBuffer->getBoundingBox().getCenter();
		setPosition(CentreOffset);
		for (video::S3DVertex& v : WorkBuffer->Vertices)
			v.Pos -= CentreOffset;
		WorkBuffer->recalculateBoundingBox();
	}
	// The shader's address serves as a sort key for the solid pass; it is never drawn.
	WorkBuffer->Material.setTexture(0, (video::ITexture*)(void*)Shader.Groups);
}

void CQuake3ShaderSceneNode::loadStages(io::IFileSystem* fileSystem)
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	const quake3::SVarGroup* general = Shader.getGroup(1);
	bool mipmaps = false;
	const bool noMipmaps = general && general->hasVariable("nomipmaps") && driver;
	if (noMipmaps)
	{
		// The flag belongs to the driver, not to this node, so its old value is kept and put back
		// once the textures are loaded; a return in between would leave it changed.
		mipmaps = driver->getTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps);
		driver->setTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps, false);
	}
	const u32 groups = Shader.Groups ? Shader.Groups->Entries.size() : 0;
	// Stages run parallel to the shader's groups: Stages[j] belongs to Entries[j], and the text
	// outside braces (0) and the general settings (1) have a place too.
	Stages.setUsed(groups);
	for (SQ3Texture& s : Stages)
		s = SQ3Texture();

	// Three passes give "map" priority over "animmap", and that over "clampmap"; a stage that
	// already has an entry, even a null one, is passed over.
	for (u32 g = 0; g < groups; ++g)
	{
		const core::stringc& map = Shader.Groups->Entries[g].getContent("map");
		if (map.empty())
			continue;
		if (map == "$lightmap")
			Stages[g].Textures.pushBack(SourceBuffer ? SourceBuffer->getMaterial().getTexture(1) : 0);
		else
			quake3::loadTextureList(Stages[g].Textures, map, 0, fileSystem, driver);
	}
	for (u32 g = 0; g < groups; ++g)
	{
		const core::stringc& anim = Shader.Groups->Entries[g].getContent("animmap");
		if (!Stages[g].Textures.empty() || anim.empty())
			continue;
		u32 pos = 0;
		// The minimum keeps the rate from being 0, which updateStage takes as "not animated". For
		// "8 a.tga b.tga" readNumber leaves pos at 2, where the frame names start.
		Stages[g].FramesPerSecond = core::max_(0.0001f, quake3::readNumber(anim, pos));
		quake3::loadTextureList(Stages[g].Textures, anim, pos, fileSystem, driver);
	}
	for (u32 g = 0; g < groups; ++g)
	{
		const core::stringc& clamp = Shader.Groups->Entries[g].getContent("clampmap");
		if (!Stages[g].Textures.empty() || clamp.empty())
			continue;
		Stages[g].WrapMode = video::TextureClamp::ClampToEdge;
		quake3::loadTextureList(Stages[g].Textures, clamp, 0, fileSystem, driver);
	}
	if (noMipmaps)
		driver->setTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps, mipmaps);
}

// ---------------------------------------------------------------------------------------------
// Registration and drawing

ERenderPass CQuake3ShaderSceneNode::choosePass() const
{
	const quake3::SVarGroup* g = Shader.getGroup(1);
	const quake3::SVarGroup& general = g ? *g : emptyGroup();
	// Explicit sort words are asked first, so an additive shader with "flame" in its name still
	// goes to PassTransparent.
	if (general.hasVariable("sort", "opaque"))
		return PassSolid;
	if (general.hasVariable("sort", "additive"))
		return PassTransparent;
	if (Shader.Name.find("flame") >= 0 || general.hasVariable("surfaceparm", "water")
		|| general.hasVariable("sort", "underwater"))
		return PassTransparentEffect;
	// Without such words the first textured group from 2 on decides, by whether its blending
	// counts as transparent.
	for (u32 j = 2; j < Stages.size(); ++j)
	{
		if (Stages[j].Textures.empty())
			continue;
		quake3::SBlendSetting blend(1);
		quake3::readBlendFunction(Shader.Groups->Entries[j].getContent("blendfunc"), blend);
		quake3::readBlendFunction(Shader.Groups->Entries[j].getContent("alphafunc"), blend);
		return blend.Transparent ? PassTransparent : PassSolid;
	}
	return PassSolid;
}

void CQuake3ShaderSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
		SceneManager->registerNodeForRendering(this, choosePass());
	ISceneNode::OnRegisterSceneNode();
}

void CQuake3ShaderSceneNode::OnAnimate(u32 timeMs)
{
	// updateStage reads this value during render, so the shader's time stands still unless
	// OnAnimate runs between frames.
	TimeSeconds = (f32)timeMs * 0.001f;
	ISceneNode::OnAnimate(timeMs);
}

video::SMaterial& CQuake3ShaderSceneNode::getMaterial(u32 i)
{
	// The one work material is returned for any i; its slot 0, which held the sort key, is
	// overwritten.
	video::SMaterial& m = WorkBuffer->Material;
	m.setTexture(0, 0);
	if (i < Stages.size() && Stages[i].CurrentIndex != 0 && Stages[i].CurrentIndex < Stages[i].Textures.size())
		m.setTexture(0, Stages[i].Textures[Stages[i].CurrentIndex]);
	return m;
}

void CQuake3ShaderSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (!driver)
		return;
	const quake3::SVarGroup* g = Shader.getGroup(1);
	const quake3::SVarGroup& general = g ? *g : emptyGroup();

	// The stages share WorkBuffer, so each is updated and drawn before the next is touched. The
	// material is built here and not taken from the buffer, whose texture 0 may be the sort key.
	video::SMaterial material;
	material.Lighting = false;
	material.setTexture(1, 0);
	material.BackfaceCulling = quake3::readCulling(general.getContent("cull"));

	const bool offset = general.hasVariable("polygonoffset") != 0;
	core::matrix4 savedProjection;
	if (offset)
	{
		// The offset is made by slightly lowering the projection's depth scale. The saved matrix
		// returns near the end, so the wire overlay and the normals use the shifted one too, while
		// the bounding box does not.
		savedProjection = driver->getTransform(video::TransformState::Projection);
		core::matrix4 shifted = savedProjection;
		shifted[10] -= 0.0002f;
		driver->setTransform(video::TransformState::Projection, shifted);
	}

	driver->setTransform(video::TransformState::World, AbsoluteTransformation);
	updateShadow();

	// The first stage drawn writes depth and later ones do not, unless their group has
	// "depthwrite". Starting at 1 in the effect pass keeps the first stage from writing as well.
	s32 drawn = SceneManager->getSceneNodeRenderPass() == PassTransparentEffect ? 1 : 0;
	for (u32 j = 1; j < Stages.size(); ++j)
	{
		// Has to be fresh for each stage, as updateStage multiplies onto it.
		core::matrix4 textureMatrix;
		// Runs before the texture check: group 1 may have no texture, yet its "deformvertexes"
		// lines shape the buffer for the stages that follow.
		updateStage(j, textureMatrix);
		const SQ3Texture& stage = Stages[j];
		video::ITexture* texture = stage.CurrentIndex < stage.Textures.size() ? stage.Textures[stage.CurrentIndex] : 0;
		if (!texture)
			continue;
		const quake3::SVarGroup& group = Shader.Groups->Entries[j];
		material.setTexture(0, texture);
		material.ZBuffer = (video::DepthFunction)quake3::readDepthFunction(group.getContent("depthfunc"));
		material.ZWriteEnable = group.hasVariable("depthwrite") ? true : drawn == 0;
		quake3::SBlendSetting blend(1);
		quake3::readBlendFunction(group.getContent("blendfunc"), blend);
		// "alphafunc" comes second and, when recognised, replaces the Type that "blendfunc" chose.
		quake3::readBlendFunction(group.getContent("alphafunc"), blend);
		material.Type = blend.Type;
		material.Param1 = blend.Param;
		material.Layers[0].TextureWrapU = stage.WrapMode;
		material.Layers[0].TextureWrapV = stage.WrapMode;
		material.setTextureMatrix(0, textureMatrix);
		driver->setMaterial(material);
		driver->drawMeshBuffer(WorkBuffer);
		++drawn;
	}

	if (DebugDataVisible & DebugWireOverlay)
	{
		video::SMaterial wire;
		wire.Wireframe = true;
		wire.Lighting = false;
		wire.BackfaceCulling = material.BackfaceCulling;
		driver->setMaterial(wire);
		driver->drawMeshBuffer(WorkBuffer);
	}

	if (DebugDataVisible & DebugNormals)
	{
		IAnimatedMesh* arrow = SceneManager->addArrowMesh("__debugnormalq3", video::SColor(255, 236, 236, 0),
			video::SColor(255, 153, 153, 0), 4, 8, 8.f, 6.f, 0.5f, 1.f);
		if (!arrow)
			arrow = SceneManager->getMesh("__debugnormalq3");
		IMesh* mesh = arrow ? arrow->getMesh(0) : 0;
		if (mesh)
		{
			const core::vector3df translation = AbsoluteTransformation.getTranslation();
			for (u32 i = 0; i < WorkBuffer->Vertices.size(); ++i)
			{
				const video::S3DVertex& v = WorkBuffer->Vertices[i];
				core::matrix4 m;
				m.buildRotateFromTo(core::vector3df(0, 1, 0), v.Normal);
				m.setTranslation(v.Pos + translation);
				driver->setTransform(video::TransformState::World, m);
				video::SMaterial arrowMaterial;
				arrowMaterial.Lighting = true;
				static const video::SColor firstColours[] = {video::SColor(255, 255, 255, 255),
					video::SColor(255, 255, 0, 0), video::SColor(255, 0, 255, 0), video::SColor(255, 0, 0, 255)};
				// The first four vertices are marked white, red, green and blue, which shows their
				// order.
				arrowMaterial.Emissive = i < 4 ? firstColours[i] : v.Color;
				driver->setMaterial(arrowMaterial);
				for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
					driver->drawMeshBuffer(mesh->getMeshBuffer(b));
			}
			driver->setTransform(video::TransformState::World, AbsoluteTransformation);
		}
	}

	if (offset)
		driver->setTransform(video::TransformState::Projection, savedProjection);

	if (DebugDataVisible & DebugBoundingBox)
	{
		video::SMaterial m;
		m.Lighting = false;
		driver->setMaterial(m);
		driver->setTransform(video::TransformState::World, AbsoluteTransformation);
		driver->draw3DBox(getBoundingBox(), video::SColor(255, 255, 0, 0));
	}
}

// ---------------------------------------------------------------------------------------------
// The stage update

void CQuake3ShaderSceneNode::updateStage(u32 j, core::matrix4& tex)
{
	// Works through the group's variables in script order. Texture transforms are multiplied onto
	// tex and deformations change the buffer at once; colour, alpha and coordinate sources are
	// noted in f and carried out after the loop, so the last one named wins.
	if (j >= Stages.size())
		return;
	SQ3Texture& stage = Stages[j];
	if (stage.FramesPerSecond != 0.f && !stage.Textures.empty())
	{
		// A rate read from a script may be huge or not a number: such stages stay on frame 0.
		const f64 frame = std::floor((f64)stage.FramesPerSecond * (f64)TimeSeconds);
		// At 8 frames per second and 1.3 s, floor(10.4) = 10, and with 4 textures 10 mod 4 gives
		// frame 2.
		stage.CurrentIndex = frame > 0 && std::isfinite(frame) ? (u32)std::fmod(frame, (f64)stage.Textures.size()) : 0;
	}

	// One f serves the whole group; its Applied mark lets a second deformation add to the first.
	SStageFunction f;
	core::matrix4 r;
	const f32 t = TimeSeconds;
	const quake3::SVarGroup& group = Shader.Groups->Entries[j];
	for (const quake3::SVariable& variable : group.Variables)
	{
		u32 pos = 0;
		f.Keyword = quake3::matchWord(variable.Name, pos, Keywords);
		if (f.Keyword < 0)
			continue;
		// Reset for each "tcmod", so an operation without a case multiplies by identity and leaves
		// tex alone.
		if (f.Keyword == KeyTcMod)
			r.makeIdentity();
		const core::stringc& text = variable.Content;
		pos = 0;
		f.Operation = quake3::matchWord(text, pos, Operations);
		switch (f.Operation)
		{
		case OpStretch:
		case OpTurb:
		case OpWave:
		case OpIdentity:
		case OpVertex:
		case OpConst:
		case OpMove:
		case OpIdentityLighting:
			f.Wave = Waveform::Sin;
			break;
		default:
			break;
		}
		const bool deform = f.Keyword == KeyDeformVertexes;
		switch (f.Operation)
		{
		case OpScroll:
		{
			// Read into locals first: each readNumber moves pos, and C++ does not fix the order in
			// which a call's arguments are evaluated.
			const f32 a = quake3::readNumber(text, pos);
			const f32 b = quake3::readNumber(text, pos);
			r.setTextureTranslate(a * t, b * t);
			break;
		}
		case OpScale:
		{
			const f32 a = quake3::readNumber(text, pos);
			const f32 b = quake3::readNumber(text, pos);
			r.setTextureScale(a, b);
			break;
		}
		case OpRotate:
			r.setTextureRotationCenter(quake3::readNumber(text, pos) * t * core::DEGTORAD);
			break;
		case OpStretch:
		{
			readWaveform(f, text, pos);
			// The inverse, because scaling coordinates down makes the picture larger: a wave value
			// of 2 gives 0.5 and shows the texture at twice its size.
			const f32 s = 1.f / f.evaluate(t);
			r.setTextureScaleCenter(s, s);
			break;
		}
		case OpTurb:
			readWaveform(f, text, pos);
			// Turbulence is drawn as a rotation of Frequency degrees per second; the other
			// waveform values have no part in it.
			r.setTextureRotationCenter(f.Frequency * t * core::DEGTORAD);
			break;
		case OpTransform:
		{
			f32 m[6];
			for (f32& e : m)
				e = quake3::readNumber(text, pos);
			r.makeIdentity();
			for (f32& e : r.M)
				e = 0;
			// Gives u' = m[0] u + m[2] v + m[4] and v' = m[1] u + m[3] v + m[5], hence elements 8
			// and 9 for the offset.
			r[0] = m[0];
			r[1] = m[1];
			r[4] = m[2];
			r[5] = m[3];
			r[8] = m[4];
			r[9] = m[5];
			r[10] = 1;
			r[15] = 1;
			break;
		}
		case OpTexture: f.TexCoords = TexCoordSource::Texture; break;
		case OpLightmap:
		// Reached by "tcgen lightmap" and also by "map $lightmap", so a lightmap stage gets the
		// second coordinate set without a "tcgen" line.
		case OpDollarLightmap: f.TexCoords = TexCoordSource::Lightmap; break;
		case OpEnvironment: f.TexCoords = TexCoordSource::Environment; break;
		case OpBulge:
			// Base carries the width, which deformBulge divides by. The numbers are read after any
			// keyword but applied for "deformvertexes" alone.
			f.Base = quake3::readNumber(text, pos);
			f.Amplitude = quake3::readNumber(text, pos);
			f.Frequency = quake3::readNumber(text, pos);
			if (deform)
				deformBulge(f);
			break;
		case OpAutosprite:
			if (deform)
				deformAutosprite(f, false);
			break;
		case OpAutosprite2:
			if (deform)
				deformAutosprite(f, true);
			break;
		case OpNormal:
			f.Amplitude = quake3::readNumber(text, pos);
			f.Frequency = quake3::readNumber(text, pos);
			if (deform)
				deformNormal(f);
			break;
		case OpWave:
		case OpMove:
		case OpIdentity:
		case OpVertex:
		case OpIdentityLighting:
		{
			if (f.Operation == OpWave)
			{
				// In "deformvertexes wave 100 sin 0 3 0 0.5" the 100 goes to Wavelength before the
				// usual waveform starts; after other keywords no such number is expected.
				if (deform)
					f.Wavelength = quake3::readNumber(text, pos);
				readWaveform(f, text, pos);
			}
			else if (f.Operation == OpMove)
			{
				if (deform)
				{
					// Scripts name the up axis last; the engine's up axis is Y.
					f.X = quake3::readNumber(text, pos);
					f.Z = quake3::readNumber(text, pos);
					f.Y = quake3::readNumber(text, pos);
				}
				readWaveform(f, text, pos);
			}
			static const ColourSource sources[] = {ColourSource::Wave, ColourSource::Unknown, ColourSource::Identity,
				ColourSource::Vertex, ColourSource::IdentityLighting};
			// Move maps to Unknown, so "rgbgen move" or "alphagen move" leaves the source as it
			// was.
			const ColourSource source = sources[f.Operation == OpWave ? 0 : f.Operation == OpMove ? 1
					: f.Operation == OpIdentity                         ? 2
					: f.Operation == OpVertex                           ? 3
																		: 4];
			if (f.Keyword == KeyRgbGen && source != ColourSource::Unknown)
				f.Colour = source;
			else if (f.Keyword == KeyAlphaGen && source != ColourSource::Unknown)
				f.Alpha = source;
			else if (deform && f.Operation == OpWave)
				deformWave(f);
			else if (deform && f.Operation == OpMove)
				deformMove(f);
			break;
		}
		case OpConst:
			if (f.Keyword == KeyRgbGen)
			{
				f.Colour = ColourSource::Const;
				// Steps over a bracket that stands alone: in "const ( 1 0 0 )" pos goes from 6 to
				// 8, where the red value starts.
				if (pos + 1 <= text.size() && (text[pos] == '(' || text[pos] == ')')
					&& (pos + 1 == text.size() || text[pos + 1] == ' '))
					pos += 2;
				f.X = quake3::readNumber(text, pos);
				f.Y = quake3::readNumber(text, pos);
				f.Z = quake3::readNumber(text, pos);
			}
			else if (f.Keyword == KeyAlphaGen)
			{
				f.Alpha = ColourSource::Const;
				f.X = quake3::readNumber(text, pos);
			}
			break;
		default:
			break;
		}
		if (f.Keyword == KeyTcMod)
			tex = tex * r;
	}
	// Colour goes before alpha: generateColour writes the alpha channel too, and generateAlpha
	// then replaces that channel alone.
	generateColour(f);
	generateAlpha(f);
	generateTexCoords(f);
}

// ---------------------------------------------------------------------------------------------
// Deformations

void CQuake3ShaderSceneNode::resetPosition(SStageFunction& f, u32 i)
{
	// The first deformation of a group starts from the source, so motion does not build up from
	// frame to frame; later ones find Applied at 1 and add to it.
	if (f.Applied == 0)
		WorkBuffer->Vertices[i].Pos = srcPos(i) - CentreOffset;
}

void CQuake3ShaderSceneNode::finishDeformation(SStageFunction& f)
{
	f.Applied = 1;
	WorkBuffer->recalculateBoundingBox();
}

void CQuake3ShaderSceneNode::deformWave(SStageFunction& f)
{
	// Turned into a factor for the loop: with a wavelength of 100, a vertex at (10, 20, 20) gets a
	// Phase greater by 0.5, so the wave travels across the surface.
	f.Wavelength = 1.f / f.Wavelength;
	const f32 phase = f.Phase;
	// Without a source the count is 0, so the loop, which reads the source by index, is not
	// entered. The functions below guard themselves in the same way or return early.
	const u32 count = core::min_(WorkBuffer->Vertices.size(), SourceBuffer ? SourceBuffer->getVertexCount() : 0u);
	for (u32 i = 0; i < count; ++i)
	{
		resetPosition(f, i);
		video::S3DVertex& v = WorkBuffer->Vertices[i];
		f.Phase = phase + (v.Pos.X + v.Pos.Y + v.Pos.Z) * f.Wavelength;
		v.Pos += srcNormal(i) * f.evaluate(TimeSeconds);
	}
	finishDeformation(f);
}

void CQuake3ShaderSceneNode::deformMove(SStageFunction& f)
{
	const f32 value = f.evaluate(TimeSeconds);
	const core::vector3df move(f.X * value, f.Y * value, f.Z * value);
	const u32 count = core::min_(WorkBuffer->Vertices.size(), SourceBuffer ? SourceBuffer->getVertexCount() : 0u);
	for (u32 i = 0; i < count; ++i)
	{
		resetPosition(f, i);
		WorkBuffer->Vertices[i].Pos += move;
	}
	finishDeformation(f);
}

void CQuake3ShaderSceneNode::deformNormal(SStageFunction& f)
{
	f.Wave = Waveform::Sin;
	const u32 count = core::min_(WorkBuffer->Vertices.size(), SourceBuffer ? SourceBuffer->getVertexCount() : 0u);
	for (u32 i = 0; i < count; ++i)
	{
		const core::vector3df& p = srcPos(i);
		const core::vector3df& n = srcNormal(i);
		// Base and Phase are borrowed to tie the wave to the vertex: a swings round atan2(X, Y) of
		// the position, b round the normal's Y. Used as two angles they give a normal of length 1.
		// Positions stay as they are, so finishDeformation is not needed.
		f.Base = std::atan2(p.X, p.Y);
		f.Phase = p.Z + p.X;
		const f32 a = f.evaluate(TimeSeconds);
		f.Base = n.Y;
		f.Phase = n.X + n.Z;
		const f32 b = f.evaluate(TimeSeconds);
		WorkBuffer->Vertices[i].Normal.set(std::sin(b) * std::cos(a), std::sin(b) * std::sin(a), std::cos(b));
	}
}

void CQuake3ShaderSceneNode::deformBulge(SStageFunction& f)
{
	f.Wave = Waveform::Sin;
	const f32 k = 1.f / f.Base;
	const f32 phase = f.Phase;
	const u32 count = core::min_(WorkBuffer->Vertices.size(), SourceBuffer ? SourceBuffer->getVertexCount() : 0u);
	for (u32 i = 0; i < count; ++i)
	{
		// The phase follows the first texture coordinate, so the bulge travels along the texture's
		// X. Frequency enters twice, in the time passed to evaluate and again inside it.
		f.Phase = phase + k * SourceBuffer->getTCoords(i).X;
		const f32 c = f.evaluate(0.1f * f.Frequency * TimeSeconds);
		resetPosition(f, i);
		WorkBuffer->Vertices[i].Pos += srcNormal(i) * c;
	}
	finishDeformation(f);
}

void CQuake3ShaderSceneNode::deformAutosprite(SStageFunction& f, bool axisAligned)
{
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera || !SourceBuffer)
		return;
	const core::vector3df cameraPosition = axisAligned ? camera->getAbsolutePosition() : camera->getPosition();
	const u32 count = core::min_(WorkBuffer->Vertices.size(), SourceBuffer->getVertexCount());
	// Four vertices in a row form one sprite; of 10 vertices, 0 to 7 are turned and 8 and 9 are
	// left.
	for (u32 q = 0; q + 4 <= count; q += 4)
	{
		const core::vector3df centre = (srcPos(q) + srcPos(q + 1) + srcPos(q + 2) + srcPos(q + 3)) * 0.25f;
		core::matrix4 m;
		if (axisAligned)
		{
			core::vector3df edges[3] = {srcPos(q + 1) - srcPos(q), srcPos(q + 2) - srcPos(q), srcPos(q + 3) - srcPos(q)};
			// The vectors from a quad's first corner are two sides and the diagonal; the middle
			// one in the vector type's own order is handed on as the axis.
			std::sort(edges, edges + 3);
			m.buildAxisAlignedBillboard(cameraPosition, centre, CentreOffset, edges[1], srcNormal(q));
		}
		else
		{
			core::quaternion rotation;
			rotation.rotationFromTo(srcNormal(q), cameraPosition - centre);
			m = rotation.getMatrix();
			// CentreOffset goes into the matrix because the srcPos values transformed below are
			// not recentred.
			m.setRotationCenter(centre, CentreOffset);
		}
		for (u32 k = q; k < q + 4; ++k)
		{
			video::S3DVertex& v = WorkBuffer->Vertices[k];
			// Computed from the source, so this replaces what an earlier deformation of the same
			// group did to the position.
			m.transformVect(v.Pos, srcPos(k));
			m.rotateVect(v.Normal, srcNormal(k));
		}
	}
	// A deformation that follows in this group now adds to the turned sprite instead of starting
	// from the source.
	f.Applied = 1;
}

// ---------------------------------------------------------------------------------------------
// Generators

void CQuake3ShaderSceneNode::generateColour(const SStageFunction& f)
{
	const u32 count = core::min_(WorkBuffer->Vertices.size(), SourceBuffer ? SourceBuffer->getVertexCount() : 0u);
	video::SColor colour;
	switch (f.Colour)
	{
	case ColourSource::Wave:
	{
		const u32 v = toByte(f.evaluate(TimeSeconds));
		colour.set(255, v, v, v);
		break;
	}
	case ColourSource::Identity: colour.set(255, 255, 255, 255); break;
	case ColourSource::Const:
	{
		// Script numbers may be anything; a channel outside 0..1 (or not a number) is held to it.
		auto unit = [](f32 v) { return v > 0 ? (v < 1 ? v : 1.f) : 0.f; };
		colour = video::SColorf(unit(f.X), unit(f.Y), unit(f.Z), 1.f).toSColor();
		break;
	}
	case ColourSource::IdentityLighting: colour.set(255, 127, 127, 127); break;
	case ColourSource::Vertex:
		for (u32 i = 0; i < count; ++i)
			WorkBuffer->Vertices[i].Color = srcColor(i);
		return;
	// With no source to apply, the buffer keeps its colours, which may come from the stage drawn
	// before.
	default: return;
	}
	for (u32 i = 0; i < count; ++i)
		WorkBuffer->Vertices[i].Color = colour;
}

void CQuake3ShaderSceneNode::generateAlpha(const SStageFunction& f)
{
	const u32 count = core::min_(WorkBuffer->Vertices.size(), SourceBuffer ? SourceBuffer->getVertexCount() : 0u);
	u32 alpha = 0;
	switch (f.Alpha)
	{
	case ColourSource::Wave:
		alpha = toByte(f.evaluate(TimeSeconds));
		break;
	case ColourSource::Identity: alpha = 255; break;
	case ColourSource::Const:
	{
		// Unlike the wave, a constant wraps instead of being held: 1 gives 255, while 2 gives 510
		// & 0xFF = 254. The fmod keeps the value within reach of the s64 cast.
		const f64 scaled = std::trunc((f64)f.X * 255.0);
		alpha = std::isfinite(scaled) ? (u32)((s64)std::fmod(scaled, 4294967296.0) & 0xFF) : 0;
		break;
	}
	case ColourSource::Vertex:
		for (u32 i = 0; i < count; ++i)
			WorkBuffer->Vertices[i].Color.setAlpha(srcColor(i).getAlpha());
		return;
	default: return;
	}
	for (u32 i = 0; i < count; ++i)
		WorkBuffer->Vertices[i].Color.setAlpha(alpha);
}

void CQuake3ShaderSceneNode::generateTexCoords(const SStageFunction& f)
{
	const u32 count = core::min_(WorkBuffer->Vertices.size(), SourceBuffer ? SourceBuffer->getVertexCount() : 0u);
	switch (f.TexCoords)
	{
	case TexCoordSource::Texture:
		// Copied anew, as an earlier stage may have left lightmap or environment coordinates in
		// the shared buffer.
		for (u32 i = 0; i < count; ++i)
			WorkBuffer->Vertices[i].TCoords = SourceBuffer->getTCoords(i);
		break;
	case TexCoordSource::Lightmap:
		for (u32 i = 0; i < count; ++i)
			WorkBuffer->Vertices[i].TCoords = srcTCoords2(i);
		break;
	case TexCoordSource::Environment:
	{
		ICameraSceneNode* camera = SceneManager->getActiveCamera();
		if (!camera)
			break;
		const SViewFrustum* frustum = camera->getViewFrustum();
		const core::vector3df& c = frustum->cameraPosition;
		const core::matrix4& view = frustum->getTransform((u32)video::TransformState::View);
		for (u32 i = 0; i < count; ++i)
		{
			core::vector3df toCamera = c - srcPos(i);
			toCamera.normalize();
			core::vector3df d = toCamera + srcNormal(i);
			d.normalize();
			// d lies halfway between the normal and the direction to the camera. Its two products
			// with the view matrix are moved from -1..1 to 0..1, so a product of 0 lands on 0.5,
			// the middle of the texture.
			WorkBuffer->Vertices[i].TCoords.set((d.X * view[0] + d.Y * view[1] + d.Z * view[2] + 1.f) * 0.5f,
				(d.X * view[4] + d.Y * view[5] + d.Z * view[6] + 1.f) * 0.5f);
		}
		break;
	}
	}
}

} // end namespace scene
} // end namespace qel
