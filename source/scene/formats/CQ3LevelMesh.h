// A Quake 3 level read from its BSP file: five meshes by how faces are drawn, the brush models,
// the light maps as textures, and the entity text.
#ifndef QEL_C_Q3_LEVEL_MESH_H_INCLUDED
#define QEL_C_Q3_LEVEL_MESH_H_INCLUDED

#include "scene/IQ3LevelMesh.h"
#include "scene/CMeshBuffer.h"
#include "scene/SMesh.h"
#include "video/SMaterial.h"
#include <map>
#include <tuple>
#include <vector>

namespace qel
{
namespace io
{
class IFileSystem;
class IReadFile;
} // namespace io
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
namespace scene
{

//! How levels are built. The record is kept in the byte layout that "levelparameter.cfg" files
//! hold (120 bytes, read raw), so its fields are 32-bit numbers in that file's order.
struct SQ3LevelParameters
{
	//! Material type of faces with a light map ("lightmap_m4").
	s32 LightmapMaterialType = static_cast<s32>(video::MaterialType::LightmapM4);
	//! File vertex colours are multiplied by it (and clamped to 255).
	s32 VertexColorFactor = 4;
	s32 Unused0 = 256;
	//! Steps per side of each 3 x 3 piece of a curved surface (1 to 64).
	s32 PatchTessellation = 8;
	//! 1: timing messages of each loading step; 2: also start messages and shader lookups.
	s32 Verbosity = 0;
	//! Scratch values of the timing messages.
	s32 StartTime = 0;
	s32 EndTime = 0;
	//! Faces with equal materials share a buffer.
	s32 MergeBuffers = 1;
	//! Empty buffers, and untextured ones of the geometry mesh, are removed.
	s32 CleanMeshes = 1;
	//! Every ".shader" file of the script directory is read when a level mesh is made.
	s32 LoadAllShaders = 0;
	//! With LoadAllShaders, "sky.shader" too.
	s32 LoadSkyShader = 0;
	s32 Unused1 = 1;
	s32 Unused2 = 0;
	//! The lump directory and every number of the file are big-endian.
	s32 SwapHeader = 0;
	//! Folder of the shader scripts, zero-terminated.
	c8 ScriptDirectory[64] = "scripts";
};
static_assert(sizeof(SQ3LevelParameters) == 120, "level parameters keep the configuration file's layout");

class CQ3LevelMesh : public IQ3LevelMesh
{
public:
	CQ3LevelMesh(io::IFileSystem* fs, video::IVideoDriver* driver, const SQ3LevelParameters& parameters);
	~CQ3LevelMesh() override;

	//! Reads the level; false with a log line for a file that is not one or whose records leave it.
	bool loadFile(io::IReadFile* file);

	u32 getFrameCount() const override { return 1; }
	f32 getAnimationSpeed() const override { return AnimationSpeed; }
	void setAnimationSpeed(f32 fps) override { AnimationSpeed = fps; }
	//! Level mesh frame (see EQ3MeshIndex); null outside 0 to 4.
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	AnimatedMeshType getMeshType() const override { return AnimatedMeshBSP; }

	u32 getMeshBufferCount() const override { return Meshes[0]->getMeshBufferCount(); }
	IMeshBuffer* getMeshBuffer(u32 nr) const override { return Meshes[0]->getMeshBuffer(nr); }
	IMeshBuffer* getMeshBuffer(const video::SMaterial& m) const override { return Meshes[0]->getMeshBuffer(m); }
	const core::aabbox3df& getBoundingBox() const override { return Meshes[0]->getBoundingBox(); }
	void setBoundingBox(const core::aabbox3df& box) override { Meshes[0]->setBoundingBox(box); }
	void setMaterialFlag(video::MaterialFlag flag, bool value) override { Meshes[0]->setMaterialFlag(flag, value); }
	void setHardwareMappingHint(HardwareMapping hint, BufferSelector buffer = BufferVertexAndIndex) override
	{
		Meshes[0]->setHardwareMappingHint(hint, buffer);
	}
	void setDirty(BufferSelector buffer = BufferVertexAndIndex) override { Meshes[0]->setDirty(buffer); }

	const core::stringc& getEntitiesText() const override { return Entities; }
	IMesh* getModelMesh(u32 index) override;
	const quake3::ShaderList& getEntities() const override { return EntityList; }
	IMesh* getModelMesh(const quake3::IShader& entity) override;
	u32 getModelCount() const override { return static_cast<u32>(ModelMeshes.size()) + 1; }
	const quake3::IShader* getShader(const c8* name, bool fileNameIsValid = true) override;
	const quake3::IShader* getShader(u32 id) const override { return id < Shaders.size() ? &Shaders[id] : 0; }
	//! Appends the shaders of a script file read through the file system; false when it cannot be read.
	bool readShaderFile(const io::path& name);
	bool readShaderFile(io::IReadFile* file) override;
	bool readConfigFile(io::IReadFile* file) override;

private:
	struct SVertex
	{
		f32 Pos[3];
		f32 Surface[2];
		f32 Lightmap[2];
		f32 Normal[3];
		u8 Color[4];
	};
	struct SFace
	{
		s32 Texture, Effect, Type, FirstVertex, VertexCount, FirstMeshVertex, MeshVertexCount, Lightmap;
		s32 PatchWidth, PatchHeight;
	};
	struct SModel
	{
		s32 FirstFace, FaceCount;
	};
	struct SBufferKey
	{
		SMesh* Mesh;
		video::ITexture* Texture;
		video::ITexture* Lightmap;
		f32 Shader;
		bool operator<(const SBufferKey& o) const
		{
			return std::tie(Mesh, Texture, Lightmap, Shader) < std::tie(o.Mesh, o.Texture, o.Lightmap, o.Shader);
		}
	};

	bool readLumps(io::IReadFile* file);
	void loadAllShaders();
	//! Logs a message of the loading steps when the verbosity reaches level.
	void logStep(s32 level, const c8* text) const;
	void loadTextures();
	bool constructMeshes();
	bool addFace(const SFace& face, SMesh* const* targets);
	SMeshBufferLightMap* bufferFor(SMesh* mesh, const video::SMaterial& material, u32 extraVertices, bool staticHint);
	video::S3DVertex2TCoords convert(const SVertex& v) const;
	bool appendPatch(const SFace& face, SMeshBufferLightMap* buffer);
	//! Removes empty buffers (and untextured ones of plain meshes); the number of meshes changed.
	int cleanMeshes();

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	SQ3LevelParameters Parameters;
	io::path FileName;
	core::stringc Entities;
	// Records of the file while loading.
	std::vector<core::stringc> TextureNames;
	std::vector<SVertex> Vertices;
	std::vector<s32> MeshVertices;
	std::vector<u8> LightmapData;
	std::vector<SFace> Faces;
	std::vector<SModel> Models;
	s32 EffectCount = 0;
	// Textures and shader ids (-1: none) by texture record, and the light maps.
	std::vector<video::ITexture*> Textures;
	std::vector<s32> ShaderIds;
	std::vector<video::ITexture*> Lightmaps;
	SMesh* Meshes[Q3MeshCount];
	std::vector<SMesh*> ModelMeshes;
	// While building: the buffer of each mesh and texture pair that faces merge into.
	std::map<SBufferKey, SMeshBufferLightMap*> OpenBuffers;
	f32 AnimationSpeed = 25.f;
	quake3::ShaderList Shaders;
	quake3::ShaderList EntityList;
	//! Script files already looked for; each is tried once.
	std::vector<io::path> TriedScripts;
};

} // end namespace scene
} // end namespace qel

#endif
