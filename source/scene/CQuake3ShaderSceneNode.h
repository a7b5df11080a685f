// The Quake 3 shader node: one mesh buffer of a level drawn in the stages its shader definition
// describes, with the stages' textures, blending, texture-coordinate generators and modifiers,
// colour and alpha generators and vertex deformations driven by the scene time.
//
// Sections of CQuake3ShaderSceneNode.cpp: construction (copying the source, loading the
// stages), registration and drawing, the stage update, deformations, generators.
#ifndef QEL_C_QUAKE3_SHADER_SCENE_NODE_H_INCLUDED
#define QEL_C_QUAKE3_SHADER_SCENE_NODE_H_INCLUDED

#include "scene/CMeshBuffer.h"
#include "scene/CMeshNodeBase.h"
#include "scene/IQ3Shader.h"

namespace qel
{
namespace io
{
class IFileSystem;
}
namespace scene
{

class CQuake3ShaderSceneNode : public CMeshNodeBase
{
public:
	CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, io::IFileSystem* fileSystem,
		const IMeshBuffer* sourceBuffer, const quake3::IShader* shader);
	~CQuake3ShaderSceneNode() override;

	void OnRegisterSceneNode() override;
	void OnAnimate(u32 timeMs) override;
	void render() override;
	const core::aabbox3df& getBoundingBox() const override { return WorkBuffer->getBoundingBox(); }
	video::SMaterial& getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return Stages.size(); }
	ESceneNodeType getType() const override { return SceneNodeQuake3Shader; }

	void setMesh(IMesh*) override {}
	void setReadOnlyMaterials(bool) override {}
	bool isReadOnlyMaterials() const override { return true; }

	//! What the texture-coordinate, colour and alpha generators read from, and the waveforms.
	enum class Waveform : s32
	{
		Sin,
		Cos,
		Square,
		Triangle,
		Sawtooth,
		InverseSawtooth,
		Noise
	};
	enum class TexCoordSource : s32
	{
		Texture,
		Lightmap,
		Environment
	};
	enum class ColourSource : s32
	{
		Unknown = -1,
		Wave,
		Identity,
		Vertex,
		Const,
		IdentityLighting
	};

	//! The working record of one stage update.
	struct SStageFunction
	{
		s32 Keyword = -1;
		s32 Operation = -1;
		Waveform Wave = Waveform::Sin;
		TexCoordSource TexCoords = TexCoordSource::Texture;
		ColourSource Colour = ColourSource::Identity;
		ColourSource Alpha = ColourSource::Unknown;
		f32 Base = 0, Amplitude = 1, Phase = 0, Frequency = 1;
		f32 Wavelength = 1;
		f32 X = 0, Y = 0, Z = 0;
		s32 Applied = 0;

		//! The waveform's value at time t.
		f32 evaluate(f32 t) const;
	};

	//! Reads a waveform name (sin when missing) and base, amplitude, phase and frequency.
	static void readWaveform(SStageFunction& function, const core::stringc& text, u32& pos);
	//! The shared noise sequence; resetNoise starts it again.
	static f32 noise();
	static void resetNoise();

	//! One entry per shader group.
	struct SQ3Texture
	{
		core::array<video::ITexture*> Textures;
		u32 CurrentIndex = 0;
		f32 FramesPerSecond = 0;
		video::TextureClamp WrapMode = video::TextureClamp::Repeat;
	};

	const core::array<SQ3Texture>& getStages() const { return Stages; }
	const SMeshBuffer* getWorkBuffer() const { return WorkBuffer; }
	const core::vector3df& getCentreOffset() const { return CentreOffset; }
	//! Runs the update of group j at the current time; tex receives the texture matrix.
	void updateStage(u32 j, core::matrix4& tex);
	//! The pass the node registers for.
	ERenderPass choosePass() const;

private:
	void copySourceBuffer(bool recentre);
	void loadStages(io::IFileSystem* fileSystem);

	// Source vertex access for both vertex kinds.
	const core::vector3df& srcPos(u32 i) const { return SourceBuffer->getPosition(i); }
	const core::vector3df& srcNormal(u32 i) const { return SourceBuffer->getNormal(i); }
	video::SColor srcColor(u32 i) const;
	core::vector2df srcTCoords2(u32 i) const;

	void resetPosition(SStageFunction& f, u32 i);
	void finishDeformation(SStageFunction& f);
	void deformWave(SStageFunction& f);
	void deformMove(SStageFunction& f);
	void deformNormal(SStageFunction& f);
	void deformBulge(SStageFunction& f);
	void deformAutosprite(SStageFunction& f, bool axisAligned);
	void generateColour(const SStageFunction& f);
	void generateAlpha(const SStageFunction& f);
	void generateTexCoords(const SStageFunction& f);

	//! A copy sharing the definition's groups, so the node does not depend on where the reader keeps it.
	quake3::IShader Shader;
	const IMeshBuffer* SourceBuffer;
	SMeshBuffer* WorkBuffer;
	core::vector3df CentreOffset;
	core::array<SQ3Texture> Stages;
	f32 TimeSeconds;
};

} // end namespace scene
} // end namespace qel

#endif
