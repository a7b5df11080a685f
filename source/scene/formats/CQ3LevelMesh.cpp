// A Quake 3 level read from its BSP file. Every lump is checked against the file's size, every
// face's vertex, index, texture, effect and light-map reference against its lump, and curved
// surfaces against a bound on their size, before any geometry is built; a level that fails a
// check is refused as a whole.
#include "scene/formats/CQ3LevelMesh.h"
#include "core/qelNumbers.h"
#include "io/IFileSystem.h"
#include "os/qelLog.h"
#include "scene/IQ3Shader.h"
#include "scene/formats/binaryFileRead.h"
#include "scene/formats/meshFileChecks.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace qel
{
namespace scene
{
namespace
{

// Indices into the lump directory that follows the header's first 8 bytes. The gaps are lumps that
// readLumps does not load, and LumpCount fixes the size of the whole directory, so it must cover
// entries that are never read too.
enum ELump
{
	LumpEntities = 0,
	LumpTextures = 1,
	LumpModels = 7,
	LumpVertices = 10,
	LumpMeshVertices = 11,
	LumpEffects = 12,
	LumpFaces = 13,
	LumpLightmaps = 14,
	LumpCount = 17
};

// Byte sizes of the records as they lie in the file. readLumps uses them as strides and reads each
// field at its own offset, so they are independent of the layout of the structures in memory.
const u32 TextureSize = 72;
const u32 ModelSize = 40;
const u32 VertexSize = 44;
const u32 EffectSize = 72;
const u32 FaceSize = 104;
const u32 LightmapSide = 128;
const u32 LightmapSize = LightmapSide * LightmapSide * 3;
// One buffer holds what 16-bit indices reach.
const u32 MaxBufferVertices = 65536;
// Vertices made for the whole level, curved surfaces included; real levels stay far below.
const u64 MaxLevelVertices = 1u << 21;

// The face types that the code tells apart. Polygons and meshes are both drawn through the mesh
// vertex list, patches are tessellated, and addFace skips billboards as well as any value not
// listed here.
enum EFaceType
{
	FacePolygon = 1,
	FacePatch = 2,
	FaceMesh = 3,
	FaceBillboard = 4
};

// A vertex in double precision for curved surfaces, where each output point is the result of two
// rounds of blending. Color holds alpha, red, green, blue in that order, because appendPatch both
// fills and reads it so.
struct SDoubleVertex
{
	f64 Pos[3], Normal[3], Color[4], T1[2], T2[2];
};

// Milliseconds of a steady clock, for the timing messages.
s32 nowMs()
{
	return static_cast<s32>(std::chrono::duration_cast<std::chrono::milliseconds>(
		std::chrono::steady_clock::now().time_since_epoch()).count());
}

// A 32-bit value of the file, big-endian when the header is marked as swapped.
u32 word(const u8* p, bool swapped)
{
	return swapped ? (static_cast<u32>(p[0]) << 24 | static_cast<u32>(p[1]) << 16 | static_cast<u32>(p[2]) << 8 | p[3])
				   : io::readLE32(p);
}

s32 integer(const u8* p, bool swapped)
{
	return static_cast<s32>(word(p, swapped));
}

f32 number(const u8* p, bool swapped)
{
	// The bits go through word first, so that a swapped file has its floats reordered just like
	// its integers. Values that are not finite or lie beyond one thousand million in either
	// direction become 0 instead of refusing the level.
	const u32 bits = word(p, swapped);
	f32 v;
	std::memcpy(&v, &bits, sizeof(v));
	// Keeps the arithmetic of curved surfaces and boxes finite.
	return std::isfinite(v) && v <= 1e9f && v >= -1e9f ? v : 0.f;
}

SDoubleVertex blend(const SDoubleVertex& a, const SDoubleVertex& b, const SDoubleVertex& c, f64 t)
{
	// Quadratic Bezier weights, which add up to 1 for any t. At t = 0 the result is a, at t = 1 it
	// is c, and at t = 0.5 it is a quarter of a, half of b and a quarter of c; b itself is in
	// general not touched by the curve.
	const f64 wa = (1 - t) * (1 - t), wb = 2 * t * (1 - t), wc = t * t;
	SDoubleVertex r;
	for (u32 i = 0; i < 3; ++i)
	{
		r.Pos[i] = a.Pos[i] * wa + b.Pos[i] * wb + c.Pos[i] * wc;
		r.Normal[i] = a.Normal[i] * wa + b.Normal[i] * wb + c.Normal[i] * wc;
	}
	for (u32 i = 0; i < 4; ++i)
		r.Color[i] = a.Color[i] * wa + b.Color[i] * wb + c.Color[i] * wc;
	for (u32 i = 0; i < 2; ++i)
	{
		r.T1[i] = a.T1[i] * wa + b.T1[i] * wb + c.T1[i] * wc;
		r.T2[i] = a.T2[i] * wa + b.T2[i] * wb + c.T2[i] * wc;
	}
	return r;
}

} // namespace

CQ3LevelMesh::CQ3LevelMesh(io::IFileSystem* fs, video::IVideoDriver* driver, const SQ3LevelParameters& parameters)
	: FileSystem(fs), Driver(driver), Parameters(parameters)
{
	setDebugName("CQ3LevelMesh");
	if (FileSystem)
		FileSystem->grab();
	if (Driver)
		Driver->grab();
	// The tessellation is held to 1 .. 64 because appendPatch divides by it and readLumps squares
	// it plus one. At 64 a single piece makes 65 * 65 = 4225 vertices, so a patch of up to 15
	// pieces still fits one buffer.
	if (Parameters.PatchTessellation < 1)
		Parameters.PatchTessellation = 1;
	if (Parameters.PatchTessellation > 64)
		Parameters.PatchTessellation = 64;
	// The record may come raw from a configuration file.
	Parameters.ScriptDirectory[sizeof(Parameters.ScriptDirectory) - 1] = 0;
	if (Parameters.LightmapMaterialType < 0)
		Parameters.LightmapMaterialType = static_cast<s32>(video::MaterialType::LightmapM4);
	// Every slot gets a mesh right away, even if no level is ever loaded: the destructor and
	// loadFile use the slots without testing for null.
	for (SMesh*& m : Meshes)
		m = new SMesh();
	// Shader 0 stands for textures marked as having none.
	quake3::IShader none;
	none.ID = 0;
	none.Name = "noshader";
	none.Groups = new quake3::SVarGroupList();
	none.Groups->Entries.pushBack(quake3::SVarGroup());
	none.Groups->Entries[0].set("noshader", "");
	none.Groups->Entries.pushBack(quake3::SVarGroup());
	Shaders.pushBack(none);
	if (Parameters.LoadAllShaders)
		loadAllShaders();
}

void CQ3LevelMesh::logStep(s32 level, const c8* text) const
{
	if (Parameters.Verbosity >= level)
		os::log(text, LOG_INFORMATION);
}

// Reads every shader script of the script directory up front. The listing mode and the current
// directory belong to the shared file system, so both are saved first and put back in reverse
// order, also when the directory cannot be entered.
void CQ3LevelMesh::loadAllShaders()
{
	if (!FileSystem)
		return;
	// The scripts are listed inside the mounted archives, where levels keep them.
	const io::EListingMode mode = FileSystem->setListingMode(io::LISTING_VIRTUAL);
	const io::path previous = FileSystem->getCurrentDirectory();
	const io::path folder = io::path("/") + Parameters.ScriptDirectory + "/";
	if (FileSystem->changeCurrentDirectory(folder))
	{
		if (io::IFileList* list = FileSystem->createDirectoryListing())
		{
			for (u32 i = 0; i < list->getCount(); ++i)
			{
				const io::path& name = list->getName(i);
				if (list->isDirectory(i) || name.find(".shader") < 0)
					continue;
				// The test looks for the text anywhere in the name, so a script called
				// "mysky.shader" is held back by the same switch as "sky.shader".
				if (name.find("sky.shader") >= 0 && !Parameters.LoadSkyShader)
					continue;
				readShaderFile(io::path(Parameters.ScriptDirectory) + "/" + name);
			}
			list->drop();
		}
	}
	FileSystem->changeCurrentDirectory(previous);
	FileSystem->setListingMode(mode);
}

CQ3LevelMesh::~CQ3LevelMesh()
{
	for (SMesh* m : Meshes)
		m->drop();
	for (SMesh* m : ModelMeshes)
		m->drop();
	if (Driver)
		Driver->drop();
	if (FileSystem)
		FileSystem->drop();
}

// The frame number selects one of the level's fixed meshes, not a moment of an animation. Numbers
// outside the range give null, and the other arguments have no effect.
IMesh* CQ3LevelMesh::getMesh(s32 frame, s32, s32, s32)
{
	return frame >= 0 && frame < Q3MeshCount ? Meshes[frame] : 0;
}

namespace
{
// A script's text; false for a file too large to be one (scripts are a few hundred kilobytes).
bool readScriptText(io::IReadFile* file, std::vector<u8>& text)
{
	// The limit of 16 MiB is tested before the read, so an oversized file costs no memory. A null
	// file also gives false, which lets the callers pass on what they were given.
	return file && readableSize(file) <= (16u << 20) && readFileRange(file, readableSize(file), 0, readableSize(file), text);
}
} // namespace

bool CQ3LevelMesh::readShaderFile(const io::path& name)
{
	io::IReadFile* file = FileSystem ? FileSystem->openReadFile(name) : 0;
	if (!file)
		return false;
	const bool ok = readShaderFile(file);
	file->drop();
	return ok;
}

bool CQ3LevelMesh::readShaderFile(io::IReadFile* file)
{
	std::vector<u8> text;
	if (!readScriptText(file, text))
		return false;
	// An empty script adds nothing but still counts as read, so the function returns true for it.
	if (!text.empty())
		quake3::readShaderScript(reinterpret_cast<const c8*>(text.data()), static_cast<u32>(text.size()), Shaders);
	return true;
}

bool CQ3LevelMesh::readConfigFile(io::IReadFile* file)
{
	std::vector<u8> text;
	if (!readScriptText(file, text))
		return false;
	const u32 before = EntityList.size();
	// Adds one entry whose ID is its position in EntityList. The parser's group list is grabbed
	// because the entry keeps pointing to it after the callback has returned.
	auto append = [this](quake3::SVarGroupList* groups, const core::stringc& name) {
		quake3::IShader entry;
		entry.ID = static_cast<s32>(EntityList.size());
		entry.Name = name;
		entry.Groups = groups;
		groups->grab();
		EntityList.pushBack(entry);
	};
	// At the end of a block the entry is named after the first variable of group 0, the text
	// outside the braces. On other events a list of exactly two groups is stored as
	// "configuration". The entry added last is afterwards renamed to the file's name.
	quake3::parseScript(reinterpret_cast<const c8*>(text.data()), static_cast<u32>(text.size()),
		[&](quake3::SVarGroupList* groups, quake3::ScriptEvent event) {
			if (event == quake3::ScriptEvent::BlockEnd)
			{
				if (groups->Entries.size() && groups->Entries[0].Variables.size())
					append(groups, groups->Entries[0].Variables[0].Name);
			}
			else if (groups->Entries.size() == 2)
				append(groups, "configuration");
		});
	if (EntityList.size() > before)
		EntityList.getLast().Name = file->getFileName().c_str();
	return true;
}

// Finds a shader by its lower-case name with forward slashes. The first pass searches what is
// loaded; if that fails, one script is read and the second pass searches again. The result points
// at an element of Shaders, the array that reading a script extends, which is why loadTextures
// keeps the ID and not the pointer.
const quake3::IShader* CQ3LevelMesh::getShader(const c8* name, bool fileNameIsValid)
{
	core::stringc search(name ? name : "");
	search.toLower();
	search.replace('\\', '/');
	for (u32 attempt = 0; attempt < 2; ++attempt)
	{
		for (u32 i = 0; i < Shaders.size(); ++i)
			if (Shaders[i].Name == search)
			{
				if (Parameters.Verbosity >= 2)
					os::log("quake3:getShader", (search + " found " + Shaders[i].Name).c_str(), LOG_INFORMATION);
				return &Shaders[i];
			}
		if (attempt)
			break;
		// With fileNameIsValid the name itself is the path of the script to open. Otherwise the
		// path comes from the name's last folder, and a name without a folder has no script to
		// look in.
		io::path script;
		if (fileNameIsValid)
			script = search.c_str();
		else
		{
			// "textures/base_wall/metal" is defined in "scripts/base_wall.shader".
			const s32 last = search.findLast('/');
			if (last <= 0)
				return 0;
			const s32 before = search.findLast('/', last - 1);
			const core::stringc folder = before < 0 ? core::stringc("/") + search.subString(0, last) : search.subString(before, last - before);
			script = io::path(Parameters.ScriptDirectory) + folder.c_str() + ".shader";
		}
		// Each script is tried once, whether or not it could be read. If it was read before, its
		// shaders were already covered by the search above, so another read would only add them
		// again; if it was missing, the file system is not asked for every texture that names it.
		if (std::find(TriedScripts.begin(), TriedScripts.end(), script) != TriedScripts.end())
			return 0;
		TriedScripts.push_back(script);
		if (!FileSystem || !FileSystem->fileExists(script))
		{
			if (Parameters.Verbosity >= 2)
				os::log("quake3:getShader", (core::stringc(script.c_str()) + " for " + search + " failed ").c_str(), LOG_INFORMATION);
			return 0;
		}
		if (Parameters.Verbosity >= 1)
			os::log("quake3:getShader Load shader", (core::stringc(script.c_str()) + " for " + search).c_str(), LOG_INFORMATION);
		if (!readShaderFile(script))
			return 0;
	}
	return 0;
}

IMesh* CQ3LevelMesh::getModelMesh(const quake3::IShader& entity)
{
	const quake3::SVarGroup* keys = entity.getGroup(1);
	const core::stringc model = keys ? keys->getContent("model") : core::stringc();
	// Only a value such as "*3" names a model of the level. The star alone is too short, and any
	// other text gives null.
	if (model.size() < 2 || model[0] != '*')
		return 0;
	return getModelMesh(core::parseUnsigned(model.c_str() + 1));
}

IMesh* CQ3LevelMesh::getModelMesh(u32 index)
{
	// Model 0 is the level itself and lives in Meshes, so ModelMeshes starts with model 1: "*3"
	// leads to element 2, and index 0 gives null.
	return index > 0 && index <= ModelMeshes.size() ? ModelMeshes[index - 1] : 0;
}

// Runs the load in a fixed order: lumps, textures, geometry, cleaning, boxes. Textures come before
// geometry because addFace sorts faces by their texture and shader, and cleaning comes before the
// boxes so that removed buffers do not enlarge them.
bool CQ3LevelMesh::loadFile(io::IReadFile* file)
{
	FileName = file->getFileName();
	if (!readLumps(file))
		return false;
	// One buffer serves all messages. finish logs whatever it holds at that moment, so each
	// closing message must be formatted before finish is called.
	c8 text[128];
	const int textureCount = static_cast<int>(TextureNames.size());
	const int lightmapCount = static_cast<int>(LightmapData.size() / LightmapSize);
	// Each step is timed when the verbosity asks for it; the messages keep the old tools' wording.
	auto start = [&](const c8* message) {
		logStep(2, message);
		Parameters.StartTime = nowMs();
	};
	auto finish = [&]() {
		Parameters.EndTime = nowMs();
		logStep(1, text);
	};

	std::snprintf(text, sizeof(text), "quake3::loadTextures start create %d textures and %d lightmaps", textureCount, lightmapCount);
	start(text);
	loadTextures();
	std::snprintf(text, sizeof(text), "quake3::loadTextures needed %04d ms to create %d textures and %d lightmaps",
		nowMs() - Parameters.StartTime, textureCount, lightmapCount);
	finish();

	std::snprintf(text, sizeof(text), "quake3::constructMesh start to create %d faces, %d vertices,%d mesh vertices",
		static_cast<int>(Faces.size()), static_cast<int>(Vertices.size()), static_cast<int>(MeshVertices.size()));
	start(text);
	if (!constructMeshes())
		return false;
	std::snprintf(text, sizeof(text), "quake3::constructMesh needed %04d ms to create %d faces, %d vertices,%d mesh vertices",
		nowMs() - Parameters.StartTime, static_cast<int>(Faces.size()), static_cast<int>(Vertices.size()),
		static_cast<int>(MeshVertices.size()));
	finish();

	if (Parameters.CleanMeshes)
	{
		const int meshCount = static_cast<int>(Q3MeshCount + ModelMeshes.size());
		std::snprintf(text, sizeof(text), "quake3::cleanMeshes start for %d meshes", meshCount);
		start(text);
		const int cleaned = cleanMeshes();
		std::snprintf(text, sizeof(text), "quake3::cleanMeshes needed %04d ms to clean %d of %d meshes",
			nowMs() - Parameters.StartTime, cleaned, meshCount);
		finish();
	}

	std::snprintf(text, sizeof(text), "quake3::calcBoundingBoxes start create %d textures and %d lightmaps", textureCount, lightmapCount);
	start(text);
	for (SMesh* m : Meshes)
	{
		for (u32 i = 0; i < m->getMeshBufferCount(); ++i)
			m->getMeshBuffer(i)->recalculateBoundingBox();
		m->recalculateBoundingBox();
	}
	// Mesh 0, when it has buffers of its own, ends with a box that also encloses the other level
	// meshes, so its box stands for the whole level. The model meshes keep separate boxes and are
	// not included.
	for (u32 i = 1; i < Q3MeshCount; ++i)
		if (Meshes[i]->getMeshBufferCount())
		{
			core::aabbox3df box = Meshes[0]->getBoundingBox();
			if (Meshes[0]->getMeshBufferCount())
				box.addInternalBox(Meshes[i]->getBoundingBox());
			else
				box = Meshes[i]->getBoundingBox();
			Meshes[0]->setBoundingBox(box);
		}
	for (SMesh* m : ModelMeshes)
	{
		for (u32 i = 0; i < m->getMeshBufferCount(); ++i)
			m->getMeshBuffer(i)->recalculateBoundingBox();
		m->recalculateBoundingBox();
	}
	std::snprintf(text, sizeof(text), "quake3::calcBoundingBoxes needed %04d ms to create %d textures and %d lightmaps",
		nowMs() - Parameters.StartTime, textureCount, lightmapCount);
	finish();

	// The records are needed only while building. OpenBuffers holds pointers without references,
	// and cleanMeshes may have released some of those buffers, so the map must not be used once
	// building is over.
	OpenBuffers.clear();
	TextureNames.clear();
	LightmapData.clear();
	Vertices.clear();
	MeshVertices.clear();
	Faces.clear();
	Models.clear();
	return true;
}

bool CQ3LevelMesh::readLumps(io::IReadFile* file)
{
	const u64 fileSize = readableSize(file);
	// Despite its name the flag applies to all 32-bit integers and floats of the level, not just
	// to the header. Vertex colours are single bytes and are copied as they are.
	const bool swapped = Parameters.SwapHeader != 0;
	// A 4-byte mark and a 4-byte version, then an offset and a length of 4 bytes each per lump: 8
	// + 8 * 17 = 144 bytes. The entry of LumpFaces, number 13, thus starts at byte 112, with its
	// length at 116.
	u8 header[8 + 8 * LumpCount];
	if (!file->seek(0) || !io::readExact(file, header, sizeof(header)) ||
		!((std::memcmp(header, "IBSP", 4) == 0 && (integer(header + 4, swapped) == 46 || integer(header + 4, swapped) == 47)) ||
			(std::memcmp(header, "RBSP", 4) == 0 && integer(header + 4, swapped) == 1)))
	{
		os::log("Could not load .bsp file, unknown header.", FileName, LOG_ERROR);
		return false;
	}
	std::vector<u8> lump[LumpCount];
	for (u32 i : {LumpEntities, LumpTextures, LumpModels, LumpVertices, LumpMeshVertices, LumpEffects, LumpFaces,
			 LumpLightmaps})
	{
		const s32 offset = integer(header + 8 + 8 * i, swapped);
		const s32 length = integer(header + 12 + 8 * i, swapped);
		// The sign is tested before the cast, since a negative length would turn into a huge
		// unsigned one.
		if (length < 0 || !readFileRange(file, fileSize, offset, static_cast<u64>(length), lump[i]))
		{
			logMeshFileFault(file, "BSP", "lump outside the file");
			return false;
		}
	}
	LightmapData.swap(lump[LumpLightmaps]);

	const std::vector<u8>& ent = lump[LumpEntities];
	u32 entLength = 0;
	// The entity text ends at its first zero byte or, if it has none, at the end of the lump.
	while (entLength < ent.size() && ent[entLength])
		++entLength;
	Entities = core::stringc(reinterpret_cast<const c8*>(ent.data()), entLength);
	// Each entity is one brace block of key-value lines.
	quake3::parseScript(Entities.c_str(), Entities.size(), [this](quake3::SVarGroupList* groups, quake3::ScriptEvent event) {
		// A finished entity has exactly two groups: number 0 for text outside the braces and
		// number 1 for its keys. getModelMesh relies on the same numbering when it looks up
		// "model" in group 1.
		if (event != quake3::ScriptEvent::BlockEnd || groups->Entries.size() != 2)
			return;
		quake3::IShader entity;
		entity.ID = static_cast<s32>(EntityList.size());
		entity.Name = groups->Entries[1].getContent("classname");
		entity.Groups = groups;
		groups->grab();
		EntityList.pushBack(entity);
	});

	// As in the loops below, the bound drops an incomplete record at the end of the lump. The name
	// takes at most 64 bytes and may fill them without a closing zero, hence the count instead of
	// a plain string copy.
	for (size_t i = 0; i + TextureSize <= lump[LumpTextures].size(); i += TextureSize)
	{
		const u8* p = &lump[LumpTextures][i];
		u32 n = 0;
		while (n < 64 && p[n])
			++n;
		TextureNames.push_back(core::stringc(reinterpret_cast<const c8*>(p), n));
	}
	for (size_t i = 0; i + VertexSize <= lump[LumpVertices].size(); i += VertexSize)
	{
		const u8* p = &lump[LumpVertices][i];
		SVertex v;
		// Ten floats fill bytes 0 to 39: three for the position, two for the surface coordinates,
		// two for the light-map coordinates and three for the normal. The four colour bytes follow
		// at 40, which makes up the 44 bytes of VertexSize.
		for (u32 k = 0; k < 10; ++k)
		{
			const f32 value = number(p + 4 * k, swapped);
			(k < 3 ? v.Pos[k] : k < 5 ? v.Surface[k - 3] : k < 7 ? v.Lightmap[k - 5] : v.Normal[k - 7]) = value;
		}
		std::memcpy(v.Color, p + 40, 4);
		Vertices.push_back(v);
	}
	for (size_t i = 0; i + 4 <= lump[LumpMeshVertices].size(); i += 4)
		MeshVertices.push_back(integer(&lump[LumpMeshVertices][i], swapped));
	EffectCount = static_cast<s32>(lump[LumpEffects].size() / EffectSize);
	// Each fog volume names its shader; reading it here makes its script part of the level.
	for (size_t i = 0; i + EffectSize <= lump[LumpEffects].size(); i += EffectSize)
	{
		const u8* p = &lump[LumpEffects][i];
		u32 n = 0;
		while (n < 64 && p[n])
			++n;
		getShader(core::stringc(reinterpret_cast<const c8*>(p), n).c_str(), true);
	}
	for (size_t i = 0; i + FaceSize <= lump[LumpFaces].size(); i += FaceSize)
	{
		const u8* p = &lump[LumpFaces][i];
		SFace f;
		f.Texture = integer(p, swapped);
		f.Effect = integer(p + 4, swapped);
		f.Type = integer(p + 8, swapped);
		f.FirstVertex = integer(p + 12, swapped);
		f.VertexCount = integer(p + 16, swapped);
		f.FirstMeshVertex = integer(p + 20, swapped);
		f.MeshVertexCount = integer(p + 24, swapped);
		f.Lightmap = integer(p + 28, swapped);
		// The patch size stands in the last 8 bytes of the 104-byte record; bytes 32 to 95 are not
		// used here.
		f.PatchWidth = integer(p + 96, swapped);
		f.PatchHeight = integer(p + 100, swapped);
		Faces.push_back(f);
	}
	for (size_t i = 0; i + ModelSize <= lump[LumpModels].size(); i += ModelSize)
		Models.push_back({integer(&lump[LumpModels][i + 24], swapped), integer(&lump[LumpModels][i + 28], swapped)});

	// References between the records, checked once here so that building needs no checks.
	const u64 vertexCount = Vertices.size();
	for (const SFace& f : Faces)
	{
		// The signs are tested first and the sum is formed in 64 bits, because a first vertex near
		// 2147483647 plus a small count would overflow a 32-bit sum and could pass the comparison.
		bool ok = f.FirstVertex >= 0 && f.VertexCount >= 0 &&
			static_cast<u64>(f.FirstVertex) + static_cast<u64>(f.VertexCount) <= vertexCount;
		if (ok && (f.Type == FacePolygon || f.Type == FaceMesh))
		{
			// Mesh vertices come in whole triangles and count from the face's own first vertex, so
			// each must be below VertexCount. The count itself is limited to one buffer, as
			// addFace never splits a face.
			ok = f.FirstMeshVertex >= 0 && f.MeshVertexCount >= 0 && f.MeshVertexCount % 3 == 0 &&
				static_cast<u64>(f.FirstMeshVertex) + static_cast<u64>(f.MeshVertexCount) <= MeshVertices.size() &&
				static_cast<u32>(f.VertexCount) <= MaxBufferVertices;
			for (s32 k = 0; ok && k < f.MeshVertexCount; ++k)
			{
				const s32 index = MeshVertices[static_cast<size_t>(f.FirstMeshVertex + k)];
				ok = index >= 0 && index < f.VertexCount;
			}
		}
		if (ok && f.Type == FacePatch)
		{
			// Odd sizes of at least 3, inside the face's vertices, and one buffer's worth of output.
			const u64 side = static_cast<u64>(Parameters.PatchTessellation) + 1;
			// Neighbouring pieces share a row or column of control points, so n pieces need 2n + 1
			// of them. A 5 x 3 patch has 2 * 1 = 2 pieces; at tessellation 8 each makes 9 * 9 = 81
			// vertices, 162 in all. The output must fit one buffer because appendPatch writes the
			// whole patch into one.
			ok = f.PatchWidth >= 3 && f.PatchHeight >= 3 && (f.PatchWidth & 1) && (f.PatchHeight & 1) &&
				f.PatchWidth <= 4097 && f.PatchHeight <= 4097 &&
				static_cast<u64>(f.PatchWidth) * static_cast<u64>(f.PatchHeight) <= static_cast<u64>(f.VertexCount) &&
				static_cast<u64>((f.PatchWidth - 1) / 2) * static_cast<u64>((f.PatchHeight - 1) / 2) * side * side <
					MaxBufferVertices;
		}
		if (!ok)
		{
			logMeshFileFault(file, "BSP", "face refers outside the level's records");
			return false;
		}
	}
	for (const SModel& m : Models)
		if (m.FirstFace < 0 || m.FaceCount < 0 ||
			static_cast<u64>(m.FirstFace) + static_cast<u64>(m.FaceCount) > Faces.size())
		{
			logMeshFileFault(file, "BSP", "model refers outside the faces");
			return false;
		}
	return true;
}

void CQ3LevelMesh::loadTextures()
{
	const std::vector<u8>& lightmaps = LightmapData;
	// Without a driver the textures and light maps stay null, but the lists keep their full length
	// and the shader IDs are still looked up, so faces are sorted by shader in the same way.
	if (!Driver)
	{
		Textures.assign(TextureNames.size(), 0);
		for (const core::stringc& name : TextureNames)
		{
			const quake3::IShader* shader = getShader(name.c_str(), false);
			ShaderIds.push_back(shader ? shader->ID : -1);
		}
		Lightmaps.assign(lightmaps.size() / LightmapSize, 0);
		return;
	}
	for (size_t i = 0; i < lightmaps.size() / LightmapSize; ++i)
	{
		std::vector<u8> pixels(lightmaps.begin() + static_cast<long>(i * LightmapSize),
			lightmaps.begin() + static_cast<long>((i + 1) * LightmapSize));
		video::IImage* image = Driver->createImageFromData(video::ColorFormat::R8G8B8,
			core::dimension2du(LightmapSide, LightmapSide), pixels.data(), false, false);
		// The level's file name and the light map's number together keep the texture names of
		// different levels and light maps apart.
		c8 name[1024];
		std::snprintf(name, sizeof(name), "%s.lightmap.%d", FileName.c_str(), static_cast<int>(i));
		Lightmaps.push_back(image ? Driver->addTextureFromImage(name, image) : 0);
		if (image)
			image->drop();
	}
	// A texture record that names a shader takes the texture of the shader's first stage (or of
	// the second when the first is the light map); the shader node draws the rest.
	for (const core::stringc& name : TextureNames)
	{
		const quake3::IShader* shader = getShader(name.c_str(), false);
		ShaderIds.push_back(shader ? shader->ID : -1);
		core::stringc load = name;
		if (shader)
		{
			load = "";
			const quake3::SVarGroup* stage = shader->getGroup(2);
			const core::stringc map = stage ? stage->getContent("map") : core::stringc();
			// The stage's map is compared without its extension: "textures/base_wall/metal.tga" is
			// cut to "textures/base_wall/metal" and then matches a record of that name in any
			// case. On a match the record's own name is loaded.
			const s32 dot = map.findLast('.');
			core::stringc lowerName = name;
			lowerName.toLower();
			if (map == "$lightmap")
			{
				if (const quake3::SVarGroup* next = shader->getGroup(3))
					load = next->getContent("map");
			}
			else if ((dot >= 0 ? map.subString(0, dot) : map) == lowerName)
				load = name;
		}
		core::array<video::ITexture*> found;
		if (!load.empty())
			quake3::loadTextureList(found, load, 0, FileSystem, Driver);
		// A slot is added even when nothing was found, because a face's texture number indexes
		// Textures and ShaderIds alike.
		Textures.push_back(found.empty() ? 0 : found[0]);
	}
}

video::S3DVertex2TCoords CQ3LevelMesh::convert(const SVertex& v) const
{
	video::S3DVertex2TCoords out;
	// The file's Y and Z axes are exchanged here, for normals as well as positions. Faces and the
	// control points of patches both pass through this method, so the exchange must not be
	// repeated elsewhere.
	out.Pos.set(v.Pos[0], v.Pos[2], v.Pos[1]);
	out.Normal.set(v.Normal[0], v.Normal[2], v.Normal[1]);
	out.Normal.normalize();
	out.TCoords.set(v.Surface[0], v.Surface[1]);
	out.TCoords2.set(v.Lightmap[0], v.Lightmap[1]);
	const s32 f = Parameters.VertexColorFactor;
	// Computed in 64 bits and clamped, so a large factor saturates instead of wrapping: with a
	// factor of 2, a channel of 200 gives 255 and one of 100 gives 200. Alpha is not scaled.
	auto scaled = [f](u8 c) { return static_cast<u32>(core::clamp<s64>(static_cast<s64>(c) * f, 0, 255)); };
	out.Color.set(v.Color[3], scaled(v.Color[0]), scaled(v.Color[1]), scaled(v.Color[2]));
	return out;
}

SMeshBufferLightMap* CQ3LevelMesh::bufferFor(SMesh* mesh, const video::SMaterial& material, u32 extraVertices, bool staticHint)
{
	// A face's material is fixed by its mesh, its two textures and its shader, so those find the
	// buffer to merge into without comparing whole materials.
	const SBufferKey key{mesh, material.getTexture(0), material.getTexture(1), material.Param2};
	if (Parameters.MergeBuffers)
	{
		const auto found = OpenBuffers.find(key);
		// The whole face must fit, so that its 16-bit indices stay valid: a buffer of 65000
		// vertices takes 536 more but not 1000. In the latter case a new buffer replaces the full
		// one under the key, and later faces go there.
		if (found != OpenBuffers.end() && found->second->Vertices.size() + extraVertices <= MaxBufferVertices)
			return found->second;
	}
	SMeshBufferLightMap* b = new SMeshBufferLightMap();
	b->Material = material;
	if (staticHint)
		b->setHardwareMappingHint(MappingStatic, BufferVertexAndIndex);
	mesh->addMeshBuffer(b);
	// The mesh now holds the only reference, so the pointer returned and the one kept in
	// OpenBuffers are valid as long as the mesh keeps the buffer.
	b->drop();
	OpenBuffers[key] = b;
	return b;
}

bool CQ3LevelMesh::constructMeshes()
{
	// Counts the vertices of all models together. Models may name the same faces more than once,
	// so the number of faces in the file alone does not limit the geometry.
	u64 made = 0;
	for (size_t model = 0; model < Models.size() || model == 0; ++model)
	{
		SMesh* targets[Q3MeshCount];
		if (model == 0)
			for (u32 i = 0; i < Q3MeshCount; ++i)
				targets[i] = Meshes[i];
		else
		{
			// Each later model gets a mesh even if it has no faces, which keeps the numbers used
			// by getModelMesh in step. Only target 0 is set; addFace skips null targets, so faces
			// meant for the other meshes are left out of models.
			ModelMeshes.push_back(new SMesh());
			targets[0] = ModelMeshes.back();
			for (u32 i = 1; i < Q3MeshCount; ++i)
				targets[i] = 0;
		}
		// A level without models is drawn as one: all its faces.
		const s32 first = Models.empty() ? 0 : Models[model].FirstFace;
		const s32 count = Models.empty() ? static_cast<s32>(Faces.size()) : Models[model].FaceCount;
		for (s32 f = first; f < first + count; ++f)
		{
			const SFace& face = Faces[static_cast<size_t>(f)];
			// A patch counts by its output, not its control points: 5 x 5 points at tessellation 8
			// make 4 pieces of 81 vertices, 324 in all. The test below stands before addFace, so
			// the face that passes the limit is never built.
			made += face.Type == FacePatch ? static_cast<u64>((face.PatchWidth - 1) / 2) * ((face.PatchHeight - 1) / 2) *
					(Parameters.PatchTessellation + 1) * (Parameters.PatchTessellation + 1)
											: static_cast<u64>(face.VertexCount);
			if (made > MaxLevelVertices)
			{
				os::log("BSP file: the level makes too many vertices", FileName, LOG_ERROR);
				return false;
			}
			addFace(face, targets);
		}
		if (Models.empty())
			break;
	}
	return true;
}

bool CQ3LevelMesh::addFace(const SFace& face, SMesh* const* targets)
{
	if (face.Type != FacePolygon && face.Type != FacePatch && face.Type != FaceMesh)
		return false; // billboards (flares) carry no geometry
	video::SMaterial material;
	material.Type = video::MaterialType::Solid;
	material.Wireframe = false;
	material.Lighting = false;
	material.BackfaceCulling = true;
	material.ZBuffer = video::DepthFunction::LessEqual;
	material.ZWriteEnable = true;
	material.Param1 = 0.f;
	video::ITexture* texture = 0;
	s32 shaderId = -1;
	// A texture number outside the list leaves the texture null and the shader at -1; a light map
	// outside its list likewise leaves the face solid with no second texture.
	if (face.Texture >= 0 && static_cast<size_t>(face.Texture) < Textures.size())
	{
		texture = Textures[static_cast<size_t>(face.Texture)];
		shaderId = ShaderIds[static_cast<size_t>(face.Texture)];
	}
	material.setTexture(0, texture);
	if (face.Lightmap >= 0 && static_cast<size_t>(face.Lightmap) < Lightmaps.size())
	{
		material.setTexture(1, Lightmaps[static_cast<size_t>(face.Lightmap)]);
		material.Type = static_cast<video::MaterialType>(Parameters.LightmapMaterialType);
	}
	// The shader number travels with the material in Param2. bufferFor uses it as part of its key,
	// so faces of different shaders are not merged even when they share both textures.
	material.Param2 = static_cast<f32>(shaderId);

	// Faces with a shader are drawn by the shader node; model meshes keep only plain faces.
	SMesh* own = shaderId >= 0 ? targets[Q3MeshShader]
		: (!Parameters.CleanMeshes || texture) ? targets[Q3MeshGeometry] : targets[Q3MeshUntextured];
	struct STarget
	{
		SMesh* Mesh;
		video::SMaterial Material;
	} list[2] = {{own, material}, {0, material}};
	// A face inside a fog volume is added a second time, to the fog mesh. This copy has no surface
	// texture, shows both sides and does not write depth, while the first copy keeps the face's
	// normal material.
	if (face.Effect >= 0 && face.Effect < EffectCount)
	{
		list[1].Mesh = targets[Q3MeshFog];
		list[1].Material.BackfaceCulling = false;
		list[1].Material.ZWriteEnable = false;
		list[1].Material.setTexture(0, 0);
	}
	const u32 side = static_cast<u32>(Parameters.PatchTessellation) + 1;
	// The exact number of vertices the face will append. bufferFor decides by it whether the face
	// still fits, so it must agree with what appendPatch and the loops below produce.
	const u32 extra = face.Type == FacePatch
		? static_cast<u32>((face.PatchWidth - 1) / 2) * static_cast<u32>((face.PatchHeight - 1) / 2) * side * side
		: static_cast<u32>(face.VertexCount);
	for (const STarget& t : list)
	{
		if (!t.Mesh)
			continue;
		SMeshBufferLightMap* buffer = bufferFor(t.Mesh, t.Material, extra, t.Mesh == targets[Q3MeshGeometry]);
		if (face.Type == FacePatch)
		{
			appendPatch(face, buffer);
			continue;
		}
		// Taken before the face's vertices are appended, because the file's indices count from the
		// face's first vertex: with 100 vertices already in the buffer, index 2 becomes 102.
		const u32 base = buffer->Vertices.size();
		for (s32 k = 0; k < face.MeshVertexCount; ++k)
			buffer->Indices.pushBack(static_cast<u16>(base + static_cast<u32>(MeshVertices[static_cast<size_t>(face.FirstMeshVertex + k)])));
		for (s32 k = 0; k < face.VertexCount; ++k)
			buffer->Vertices.pushBack(convert(Vertices[static_cast<size_t>(face.FirstVertex + k)]));
	}
	return true;
}

// Turns a grid of control points into flat triangles, one 3 x 3 piece at a time. Each piece is
// blended first down its three columns and then across them. Pieces do not share output vertices,
// but they blend the same control points along a common edge, so the surface stays closed there.
bool CQ3LevelMesh::appendPatch(const SFace& face, SMeshBufferLightMap* buffer)
{
	const s32 began = nowMs();
	const u32 w = static_cast<u32>(face.PatchWidth);
	const u32 h = static_cast<u32>(face.PatchHeight);
	const u32 L = static_cast<u32>(Parameters.PatchTessellation);
	std::vector<SDoubleVertex> control(w * h);
	for (u32 i = 0; i < w * h; ++i)
	{
		const video::S3DVertex2TCoords v = convert(Vertices[static_cast<size_t>(face.FirstVertex) + i]);
		SDoubleVertex& d = control[i];
		d.Pos[0] = v.Pos.X, d.Pos[1] = v.Pos.Y, d.Pos[2] = v.Pos.Z;
		d.Normal[0] = v.Normal.X, d.Normal[1] = v.Normal.Y, d.Normal[2] = v.Normal.Z;
		d.Color[0] = v.Color.getAlpha(), d.Color[1] = v.Color.getRed(), d.Color[2] = v.Color.getGreen(),
		d.Color[3] = v.Color.getBlue();
		d.T1[0] = v.TCoords.X, d.T1[1] = v.TCoords.Y;
		d.T2[0] = v.TCoords2.X, d.T2[1] = v.TCoords2.Y;
	}
	std::vector<SDoubleVertex> column[3];
	for (u32 pi = 0; pi < (h - 1) / 2; ++pi)
		for (u32 pj = 0; pj < (w - 1) / 2; ++pj)
		{
			// Piece (pi, pj): control rows 2pi .. 2pi + 2, columns 2pj .. 2pj + 2.
			auto at = [&](u32 r, u32 c) -> const SDoubleVertex& { return control[(2 * pi + r) * w + 2 * pj + c]; };
			// Each of the three control columns becomes a curve of L + 1 points. The loop over m
			// then blends points of equal k across the three curves, so k runs along the rows of
			// the control grid and m along its columns.
			for (u32 c = 0; c < 3; ++c)
			{
				column[c].resize(L + 1);
				for (u32 k = 0; k <= L; ++k)
					column[c][k] = blend(at(0, c), at(1, c), at(2, c), static_cast<f64>(k) / L);
			}
			const u32 base = buffer->Vertices.size();
			for (u32 m = 0; m <= L; ++m)
				for (u32 k = 0; k <= L; ++k)
				{
					const SDoubleVertex d = blend(column[0][k], column[1][k], column[2][k], static_cast<f64>(m) / L);
					video::S3DVertex2TCoords v;
					v.Pos.set(static_cast<f32>(d.Pos[0]), static_cast<f32>(d.Pos[1]), static_cast<f32>(d.Pos[2]));
					v.Normal.set(static_cast<f32>(d.Normal[0]), static_cast<f32>(d.Normal[1]), static_cast<f32>(d.Normal[2]));
					// A blend of unit normals pointing different ways is shorter than 1, so the
					// length is restored.
					v.Normal.normalize();
					// Adding a half before the cast rounds to the nearest value, so 127.6 becomes
					// 128 instead of 127. The clamp keeps 255.5 from reaching 256.
					auto channel = [](f64 c) { return static_cast<u32>(core::clamp(c + 0.5, 0.0, 255.0)); };
					v.Color.set(channel(d.Color[0]), channel(d.Color[1]), channel(d.Color[2]), channel(d.Color[3]));
					v.TCoords.set(static_cast<f32>(d.T1[0]), static_cast<f32>(d.T1[1]));
					v.TCoords2.set(static_cast<f32>(d.T2[0]), static_cast<f32>(d.T2[1]));
					buffer->Vertices.pushBack(v);
				}
			for (u32 m = 0; m < L; ++m)
				for (u32 k = 0; k < L; ++k)
				{
					// The first corner of a grid cell. Vertices were appended with k running
					// fastest, so the next m lies L + 1 further on: at L = 8 the cell at f gives
					// the triangles f, f + 9, f + 10 and f, f + 10, f + 1.
					const u32 f = base + k + (L + 1) * m;
					const u16 tri[6] = {static_cast<u16>(f), static_cast<u16>(f + L + 1), static_cast<u16>(f + L + 2),
						static_cast<u16>(f), static_cast<u16>(f + L + 2), static_cast<u16>(f + 1)};
					for (u16 i : tri)
						buffer->Indices.pushBack(i);
				}
		}
	if (Parameters.Verbosity >= 2)
	{
		c8 text[128];
		std::snprintf(text, sizeof(text), "quake3::createCurvedSurface_bezier needed %04d ms to create bezier patch.(%dx%d)",
			nowMs() - began, static_cast<int>(w), static_cast<int>(h));
		logStep(2, text);
	}
	return true;
}

// Removes buffers without vertices or indices and, in the geometry and model meshes, those without
// a first texture. The result counts the meshes that lost something, not the buffers removed.
int CQ3LevelMesh::cleanMeshes()
{
	int cleaned = 0;
	int index = 0;
	auto clean = [&](SMesh* mesh, bool needTexture) {
		u32 removed = 0;
		// Runs from the back so that erasing an element does not move those still to be visited.
		for (s32 i = static_cast<s32>(mesh->MeshBuffers.size()) - 1; i >= 0; --i)
		{
			IMeshBuffer* b = mesh->MeshBuffers[static_cast<u32>(i)];
			if (b->getVertexCount() == 0 || b->getIndexCount() == 0 || (needTexture && !b->getMaterial().getTexture(0)))
			{
				// Gives back the mesh's own reference, since erasing only takes the pointer out of
				// the list.
				b->drop();
				mesh->MeshBuffers.erase(static_cast<u32>(i));
				++removed;
			}
		}
		if (removed)
		{
			++cleaned;
			if (Parameters.Verbosity >= 2)
			{
				c8 text[128];
				std::snprintf(text, sizeof(text), "quake3::cleanMeshes cleaning mesh %d %d size", index, static_cast<int>(removed));
				logStep(2, text);
			}
		}
		++index;
	};
	for (u32 i = 0; i < Q3MeshCount; ++i)
		clean(Meshes[i], i == Q3MeshGeometry);
	for (SMesh* m : ModelMeshes)
		clean(m, true);
	return cleaned;
}

} // end namespace scene
} // end namespace qel
