// Reader of chunked binary 3DS meshes. The whole file is read into memory; every chunk is a
// window inside its parent, so a length past the end is cut to the parent, a length below the
// header ends the parent, and nesting deeper than MaxDepth is skipped.
#include "scene/formats/C3DSMeshFileLoader.h"
#include "scene/formats/meshFileChecks.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "scene/CMeshBuffer.h"
#include "scene/IMeshManipulator.h"
#include "scene/ISceneManager.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include "video/IVideoDriver.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

// Turns the bytes of a 3DS file into a static mesh in one pass. createMesh loads the data, checks
// the first chunk and hands its window to a CReader, whose readMain gathers materials and objects
// in file order. An object is composed as soon as its chunks end, so its face groups find just the
// materials that came before it. Composing expands faces into unshared vertices inside
// per-material buffers, and finish packs the buffers that hold geometry into the result. Current
// and Object are scratch records, reset for each new material and object.
constexpr u32 MaxDepth = 32;
// A 16-bit id and a 32-bit length; the stored length counts these six bytes too.
constexpr u32 ChunkHeader = 6;

enum EChunk : u16
{
	ChunkMain = 0x4D4D,
	ChunkVersion = 0x0002,
	ChunkVersionWord = 0x0001,
	ChunkMeshVersion = 0x3D3E,
	ChunkEditor = 0x3D3D,
	ChunkMaterial = 0xAFFF,
	ChunkObject = 0x4000,
	ChunkKeyframer = 0xB000,
	ChunkMatName = 0xA000,
	ChunkMatAmbient = 0xA010,
	ChunkMatDiffuse = 0xA020,
	ChunkMatSpecular = 0xA030,
	ChunkMatShininess = 0xA040,
	ChunkMatTransparency = 0xA050,
	ChunkMatTwoSided = 0xA081,
	ChunkMatWireframe = 0xA085,
	ChunkMatShading = 0xA100,
	ChunkMapFile = 0xA300,
	ChunkMapUScale = 0xA354,
	ChunkMapVScale = 0xA356,
	ChunkMapUOffset = 0xA358,
	ChunkMapVOffset = 0xA35A,
	ChunkTriMesh = 0x4100,
	ChunkVertices = 0x4110,
	ChunkFaces = 0x4120,
	ChunkFaceMaterial = 0x4130,
	ChunkTCoords = 0x4140,
	ChunkLocalMatrix = 0x4160,
};

// The five map chunks in map order: texture, specular, opacity, reflection, bump.
const u16 MapChunks[] = {0xA200, 0xA204, 0xA210, 0xA220, 0xA230};
constexpr u32 MapCount = sizeof(MapChunks) / sizeof(MapChunks[0]);
// The literal map numbers in readMaterial and loadMaterials depend on this count and on the
// table's order.
static_assert(MapCount == 5, "one chunk id per map");

//! A window of bytes read front to back; reads past its end give zero and report false.
struct SSpan
{
	// The window borrows its bytes, which must outlive it. P never passes End; otherwise left()
	// would wrap to a huge unsigned value.
	const u8* P;
	const u8* End;

	u64 left() const { return static_cast<u64>(End - P); }

	bool bytes(void* out, u32 n)
	{
		if (left() < n)
		{
			// A short read also gives up the rest of the window: with 3 bytes left, a 4-byte read
			// yields zeros and moves P to End.
			std::memset(out, 0, n);
			P = End;
			return false;
		}
		std::memcpy(out, P, n);
		P += n;
		return true;
	}

	u16 u16le()
	{
		u8 b[2];
		bytes(b, 2);
		// Built byte by byte so that the host's byte order does not matter: 34 12 in the file
		// gives 0x1234.
		return static_cast<u16>(b[0] | b[1] << 8);
	}

	u32 u32le()
	{
		u8 b[4];
		bytes(b, 4);
		return static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16
			| static_cast<u32>(b[3]) << 24;
	}

	f32 real()
	{
		const u32 bits = u32le();
		f32 v;
		// Copying the bits avoids an aliasing violation. The result may be NaN or infinite, so
		// colours go through channel and coordinates through Finite.
		std::memcpy(&v, &bits, 4);
		return v;
	}

	//! A zero-terminated name; an unterminated one ends at the window's end.
	core::stringc name()
	{
		const u8* zero = static_cast<const u8*>(std::memchr(P, 0, left()));
		const u8* stop = zero ? zero : End;
		core::stringc s(reinterpret_cast<const c8*>(P), static_cast<u32>(stop - P));
		P = zero ? zero + 1 : End;
		return s;
	}

	//! The next chunk header and its content window (cut to this window); false when none is
	//! left or its length is smaller than its header.
	bool chunk(u16& id, SSpan& content)
	{
		if (left() < ChunkHeader)
			return false;
		id = u16le();
		const u64 length = u32le();
		if (length < ChunkHeader)
			return false;
		// A stored length of 14 gives 8 content bytes; if only 5 remain, the window gets those 5.
		const u64 size = std::min<u64>(length - ChunkHeader, left());
		content = SSpan{P, P + size};
		// Moves past the content whether or not the caller reads it, so an unknown chunk is
		// skipped by ignoring it.
		P += size;
		return true;
	}
};

// Colour channel from a real in 0..1, truncated; out-of-range and NaN values are clamped.
u32 channel(f32 v)
{
	// NaN fails the comparison below and becomes 0; 0.5 gives 127.5, then 127. Clamping comes
	// before the cast because converting an out-of-range float to an integer is undefined.
	const f32 c = 255.f * v;
	return c > 0.f ? static_cast<u32>(std::min(c, 255.f)) : 0;
}

// One material as read. Maps and Strengths are indexed in MapChunks order; the textures are looked
// up later, in loadMaterials.
struct SMaterialRecord
{
	video::SMaterial Material;
	core::stringc Name;
	core::stringc Maps[MapCount];
	f32 Strengths[MapCount] = {};
	//! Index of the buffer that takes this material's faces; -1 until materials are loaded.
	s32 Buffer = -1;
};

// Faces holds face numbers within the current object, not vertex indices.
struct SGroup
{
	core::stringc Name;
	std::vector<u16> Faces;
};

class CReader
{
public:
	CReader(ISceneManager* smgr, io::IFileSystem* fs, const io::path& fileName)
		: SceneManager(smgr), FileSystem(fs), FileName(fileName)
	{
		video::IVideoDriver* driver = smgr->getVideoDriver();
		// The limit leaves room for one more triangle: 65535 gives 65532, and a buffer of 65532
		// vertices still takes three, so its highest index is 65534 and fits 16 bits. The test
		// below keeps a tiny driver limit from wrapping under zero.
		const u32 maxPrimitives = driver ? std::min<u32>(driver->getMaximalPrimitiveCount(), 65535) : 65535;
		VertexLimit = maxPrimitives > 3 ? maxPrimitives - 3 : 0;
	}

	~CReader()
	{
		for (SMeshBuffer* b : Buffers)
			b->drop();
	}

	void readMain(SSpan data, u32 depth)
	{
		if (!enter(depth))
			return;
		u16 id;
		SSpan c;
		while (data.chunk(id, c))
		{
			switch (id)
			{
			case ChunkVersion:
				if (c.u16le() != 3)
					os::log("3ds file version is other than 3.", LOG_ERROR);
				break;
			case ChunkEditor:
				readMain(c, depth + 1);
				break;
			case ChunkMaterial:
				// Starts from defaults, so that properties missing in this material do not carry
				// over from the one before.
				Current = SMaterialRecord();
				readMaterial(c, depth + 1, -1);
				addMaterial();
				break;
			case ChunkObject:
				readObject(c, depth + 1);
				break;
			default: // version words, keyframer data and unknown chunks are skipped
				break;
			}
		}
	}

	//! Builds the mesh from the buffers that received faces; the caller owns the result.
	IAnimatedMesh* finish()
	{
		Finite.report("3DS", FileName);
		SMesh* mesh = new SMesh();
		IMeshManipulator* manipulator = SceneManager->getMeshManipulator();
		for (SMeshBuffer* b : Buffers)
		{
			// loadMaterials makes a buffer even for a material no face uses; such buffers are left
			// out here. If none remains, the result is a mesh without buffers, not null.
			if (!b->getIndexCount() || !b->getVertexCount())
				continue;
			IMeshBuffer* result = b;
			IMesh* tangents = 0;
			// Parallax mapping needs vertices with tangents, which the manipulator delivers as a
			// new mesh. It takes a whole mesh, hence the temporary wrapper; if it returns nothing,
			// the plain buffer is used.
			if (b->Material.Type == video::MaterialType::ParallaxMapSolid && manipulator)
			{
				SMesh single;
				single.addMeshBuffer(b);
				tangents = manipulator->createMeshWithTangents(&single, false, false, false, true);
				if (tangents && tangents->getMeshBufferCount())
					result = tangents->getMeshBuffer(0);
			}
			result->recalculateBoundingBox();
			// Must come before tangents is dropped, since result may belong to that mesh.
			mesh->addMeshBuffer(result);
			if (tangents)
				tangents->drop();
		}
		mesh->recalculateBoundingBox();
		SAnimatedMesh* animated = new SAnimatedMesh(mesh, AnimatedMesh3DS);
		mesh->drop();
		return animated;
	}

private:
	bool enter(u32 depth)
	{
		// Depths 0 to 31 pass. The three recursive readers call this first, which bounds the stack
		// they use.
		if (depth < MaxDepth)
			return true;
		if (!DepthLogged)
			os::log("3ds chunks nest too deeply; the inner chunks are skipped.", FileName, LOG_WARNING);
		DepthLogged = true;
		return false;
	}

	//! A colour sub-chunk of c.
	static bool readColor(SSpan& c, video::SColor& out)
	{
		u16 id;
		SSpan v;
		if (!c.chunk(id, v))
			return false;
		if (id == 0x0010 || id == 0x0013)
		{
			// Separate declarators are evaluated left to right. As arguments of one call the reads
			// could run in another order and mix up the channels.
			const f32 r = v.real(), g = v.real(), b = v.real();
			out = video::SColor(255, channel(r), channel(g), channel(b));
			return true;
		}
		if (id == 0x0011 || id == 0x0012)
		{
			u8 rgb[3];
			v.bytes(rgb, 3);
			out = video::SColor(255, rgb[0], rgb[1], rgb[2]);
			return true;
		}
		os::log("Unknown size of color chunk in 3Ds file.", LOG_WARNING);
		return false;
	}

	//! Reads a percentage chunk's value given its id and content; false for another id.
	static bool percentage(u16 id, SSpan v, f32& out)
	{
		// The integer form counts hundredths, so 50 becomes 0.5; the real form is taken unscaled.
		if (id == 0x0030)
			out = v.u16le() / 100.f;
		else if (id == 0x0031)
			out = v.real();
		else
			return false;
		return true;
	}

	static bool readPercentage(SSpan& c, f32& out)
	{
		u16 id;
		SSpan v;
		if (!c.chunk(id, v))
			return false;
		if (percentage(id, v, out))
			return true;
		os::log("Unknown percentage chunk in 3Ds file.", LOG_WARNING);
		return false;
	}

	// Material sub-chunks into Current; map is the map whose sub-chunks are being read, or -1.
	void readMaterial(SSpan data, u32 depth, s32 map)
	{
		if (!enter(depth))
			return;
		video::SMaterial& m = Current.Material;
		u16 id;
		SSpan c;
		while (data.chunk(id, c))
		{
			f32 p = 0;
			switch (id)
			{
			case ChunkMatName:
			{
				const core::stringc name = c.name();
				if (!name.empty())
					Current.Name = name;
				break;
			}
			case ChunkMatAmbient: readColor(c, m.Ambient); break;
			case ChunkMatDiffuse: readColor(c, m.Diffuse); break;
			case ChunkMatSpecular: readColor(c, m.Specular); break;
			case ChunkMatShininess:
				// Runs opposite to the stored percentage: 0.25 gives 0.75 * 128 = 96.
				if (readPercentage(c, p))
					m.Shininess = (1.f - p) * 128.f;
				break;
			case ChunkMatTransparency:
				if (readPercentage(c, p))
				{
					// Zero sets the type back to Solid. A value above zero is kept in Param1, from
					// which compose derives the vertex alpha.
					m.Type = p > 0.f ? video::MaterialType::TransparentVertexAlpha : video::MaterialType::Solid;
					if (p > 0.f)
						m.Param1 = p;
				}
				break;
			case ChunkMatTwoSided: m.BackfaceCulling = false; break;
			case ChunkMatWireframe: m.Wireframe = true; break;
			case ChunkMatShading:
				// Modes 1 and 2 clear the wireframe flag, even if a wireframe chunk set it
				// earlier; unknown modes change nothing.
				switch (c.u16le())
				{
				case 0: m.Wireframe = true; break;
				case 1: m.Wireframe = m.GouraudShading = false; break;
				case 2:
					m.Wireframe = false;
					m.GouraudShading = true;
					break;
				default: break;
				}
				break;
			case ChunkMapFile:
				if (map >= 0)
					Current.Maps[map] = c.name();
				break;
			case ChunkMapUScale:
			case ChunkMapVScale:
			case ChunkMapUOffset:
			case ChunkMapVOffset:
				if (map >= 0)
				{
					// Positions in the 4x4 texture matrix: 0 and 5 scale, 8 and 9 shift. For
					// 0xA35A the difference is 6, half of it 3, so element 9 is written.
					static const u32 element[] = {0, 5, 8, 9};
					m.getTextureMatrix(map == 0 ? 0 : 1)[element[(id - ChunkMapUScale) / 2]] = c.real();
				}
				break;
			default:
			{
				// The position in the table becomes the map number, so 0xA210 gives 2.
				const u16* found = std::find(MapChunks, MapChunks + MapCount, id);
				if (found == MapChunks + MapCount)
					break;
				const s32 next = static_cast<s32>(found - MapChunks);
				// A leading percentage chunk is the map's strength.
				SSpan peek = c;
				u16 sub;
				SSpan v;
				// The look ahead uses a copy, so a first chunk that is no percentage stays in c
				// for the recursive call. Map 3 is tested before percentage runs, so no strength
				// is stored for it.
				if (peek.chunk(sub, v) && next != 3 && percentage(sub, v, Current.Strengths[next]))
					c = peek;
				readMaterial(c, depth + 1, next);
				break;
			}
			}
		}
	}

	void readObject(SSpan data, u32 depth)
	{
		Object = SObject();
		// The name precedes the sub-chunks and must be consumed first, or its text would be taken
		// for a chunk header.
		Object.Name = data.name();
		readObjectChunks(data, depth);
		compose();
	}

	void readObjectChunks(SSpan data, u32 depth)
	{
		if (!enter(depth))
			return;
		u16 id;
		SSpan c;
		while (data.chunk(id, c))
		{
			switch (id)
			{
			case ChunkTriMesh: readObjectChunks(c, depth + 1); break;
			case ChunkVertices:
			{
				const u16 n = c.u16le();
				// Three 4-byte reals per vertex. On a mismatch the position list is left as it
				// was.
				if (c.left() != n * 12ull)
				{
					core::stringc text("Invalid size of vertices found in 3ds file ");
					text += core::stringc(static_cast<u32>(n));
					os::log(text.c_str(), LOG_ERROR);
					break;
				}
				Object.Positions.resize(n);
				for (core::vector3df& v : Object.Positions)
				{
					v.X = c.real();
					v.Y = c.real();
					v.Z = c.real();
					Finite.fix(v);
				}
				break;
			}
			case ChunkFaces:
			{
				const u16 n = c.u16le();
				// A face takes 8 bytes: three vertex indices and a word that is read past. A count
				// of 100 with 80 bytes left gives 10 faces.
				const u32 count = static_cast<u32>(std::min<u64>(n, c.left() / 8));
				Object.Faces.resize(count * 3);
				for (u32 f = 0; f < count; ++f)
				{
					for (u32 k = 0; k < 3; ++k)
						Object.Faces[f * 3 + k] = c.u16le();
					c.u16le();
				}
				// Material groups follow the face records inside this same chunk, so reading goes
				// on where the loop stopped.
				readObjectChunks(c, depth + 1);
				break;
			}
			case ChunkFaceMaterial:
			{
				SGroup g;
				g.Name = c.name();
				const u16 n = c.u16le();
				g.Faces.resize(static_cast<size_t>(std::min<u64>(n, c.left() / 2)));
				for (u16& f : g.Faces)
					f = c.u16le();
				Object.Groups.push_back(std::move(g));
				break;
			}
			case ChunkTCoords:
			{
				const u16 n = c.u16le();
				if (c.left() != n * 8ull)
				{
					os::log("Invalid size of tcoords found in 3ds file.", LOG_WARNING);
					break;
				}
				Object.TCoords.resize(n);
				for (core::vector2df& t : Object.TCoords)
				{
					t.X = c.real();
					t.Y = c.real();
					Finite.fix(t);
				}
				break;
			}
			default: // vertex flags, smoothing groups, the local matrix and the colour are unused
				break;
			}
		}
	}

	// Tries the name as written, then its bare file name in the mesh's directory. The second path
	// is used only when the first does not exist, not when loading it fails.
	video::ITexture* findTexture(const core::stringc& name)
	{
		video::IVideoDriver* driver = SceneManager->getVideoDriver();
		video::ITexture* texture = 0;
		if (driver && FileSystem)
		{
			const io::path direct(name.c_str());
			if (FileSystem->fileExists(direct))
				texture = driver->getTextureFromPath(direct);
			else
			{
				const io::path beside =
					FileSystem->getDirectoryPart(FileName) + "/" + FileSystem->getNamePart(direct, true);
				if (FileSystem->fileExists(beside))
					texture = driver->getTextureFromPath(beside);
			}
		}
		if (!texture)
			os::log("Could not load a texture for entry in 3ds file", name.c_str(), LOG_WARNING);
		return texture;
	}

	//! Appends Current; face groups find the first material of their name through the index.
	void addMaterial()
	{
		// emplace keeps an existing entry, so the first of several equal names wins. The size is
		// taken before push_back and is therefore the new record's index.
		MaterialIndex.emplace(std::string(Current.Name.c_str(), Current.Name.size()), Materials.size());
		Materials.push_back(Current);
	}

	//! Gives every material read since the last call its buffer.
	void loadMaterials()
	{
		// LoadedMaterials remembers how far earlier calls came, so compose can call this for each
		// object without making buffers twice.
		for (; LoadedMaterials < Materials.size(); ++LoadedMaterials)
		{
			SMaterialRecord& r = Materials[LoadedMaterials];
			if (r.Buffer >= 0)
				continue;
			r.Buffer = static_cast<s32>(Buffers.size());
			SMeshBuffer* b = new SMeshBuffer();
			b->Material = r.Material;
			Buffers.push_back(b);
			video::SMaterial& m = b->Material;
			// The order of the maps matters: opacity replaces layer 0, reflection takes layer 0
			// and moves its texture to layer 1, and bump then takes layer 1. The last of these
			// three that is found decides the material type.
			video::ITexture* t;
			if (!r.Maps[0].empty() && (t = findTexture(r.Maps[0])))
				m.setTexture(0, t);
			if (!r.Maps[2].empty() && (t = findTexture(r.Maps[2])))
			{
				m.setTexture(0, t);
				m.Type = video::MaterialType::TransparentAddColor;
			}
			if (!r.Maps[3].empty() && (t = findTexture(r.Maps[3])))
			{
				m.setTexture(1, m.getTexture(0));
				m.setTexture(0, t);
				m.Type = video::MaterialType::Reflection2Layer;
			}
			if (!r.Maps[4].empty() && (t = findTexture(r.Maps[4])))
			{
				m.setTexture(1, t);
				// The driver needs no null check here, because findTexture returns a texture only
				// when there is one.
				SceneManager->getVideoDriver()->makeNormalMapTexture(t, 10.f * r.Strengths[4]);
				m.Type = video::MaterialType::ParallaxMapSolid;
				m.Param1 = 0.035f;
			}
		}
	}

	void compose()
	{
		loadMaterials();
		if (Object.Groups.empty())
		{
			SGroup all;
			// Without groups, all faces form one. A face chunk's count is 16 bits wide, so the
			// face numbers fit.
			all.Faces.resize(Object.Faces.size() / 3);
			for (size_t i = 0; i < all.Faces.size(); ++i)
				all.Faces[i] = static_cast<u16>(i);
			Object.Groups.push_back(std::move(all));
			if (Materials.empty())
			{
				os::log("No materials found in 3ds file.", LOG_INFORMATION);
				// Both this record and the group above keep a default name, so the lookup below
				// matches them.
				Current = SMaterialRecord();
				addMaterial();
				loadMaterials();
			}
		}
		const u32 faceCount = static_cast<u32>(Object.Faces.size() / 3);
		for (const SGroup& g : Object.Groups)
		{
			const auto named = MaterialIndex.find(std::string(g.Name.c_str(), g.Name.size()));
			SMaterialRecord* found = named == MaterialIndex.end() ? nullptr : &Materials[named->second];
			if (!found || found->Buffer < 0)
			{
				os::log("Found no matching material for Group in 3ds file.", LOG_WARNING);
				continue;
			}
			const video::SMaterial& m = found->Material;
			// The record's type is tested, not the buffer's, which the maps may have changed. A
			// Param1 of 0.5 gives alpha 127.
			video::SColor color = m.Diffuse;
			if (m.Type == video::MaterialType::TransparentVertexAlpha)
				color.setAlpha(channel(m.Param1));
			for (u16 face : g.Faces)
			{
				if (face >= faceCount)
					continue;
				SMeshBuffer* b = Buffers[found->Buffer];
				if (b->Vertices.size() > VertexLimit)
				{
					// The full buffer moves to the end; a fresh one takes its place.
					SMeshBuffer* fresh = new SMeshBuffer();
					fresh->Material = b->Material;
					// found->Buffer keeps its number, so further faces of this material go to the
					// fresh buffer, which has the same textures.
					Buffers[found->Buffer] = fresh;
					Buffers.push_back(b);
					b = fresh;
				}
				const u16 n = static_cast<u16>(b->Vertices.size());
				video::S3DVertex corner[3];
				for (u32 k = 0; k < 3; ++k)
				{
					const u16 i = Object.Faces[face * 3 + k];
					video::S3DVertex& v = corner[k];
					v.Color = color;
					// The file is Z up, so Y and Z swap. An index beyond the list leaves the
					// default position.
					if (i < Object.Positions.size())
						v.Pos.set(Object.Positions[i].X, Object.Positions[i].Z, Object.Positions[i].Y);
					if (i < Object.TCoords.size())
						v.TCoords.set(Object.TCoords[i].X, 1.f - Object.TCoords[i].Y);
				}
				// One flat normal per face. File corners (0,0,0), (1,0,0), (0,1,0) become (0,0,0),
				// (1,0,0), (0,0,1), and the product gives (0,1,0), which is the file's up
				// direction after the swap.
				const core::vector3df normal =
					(corner[2].Pos - corner[0].Pos).crossProduct(corner[1].Pos - corner[0].Pos).normalize();
				for (video::S3DVertex& v : corner)
				{
					v.Normal = normal;
					b->Vertices.pushBack(v);
				}
				// Swapping two axes mirrors the triangle, so its last two corners trade places to
				// keep the front side in front.
				b->Indices.pushBack(n);
				b->Indices.pushBack(static_cast<u16>(n + 2));
				b->Indices.pushBack(static_cast<u16>(n + 1));
			}
		}
		Object = SObject();
	}

	struct SObject
	{
		core::stringc Name;
		std::vector<core::vector3df> Positions;
		std::vector<core::vector2df> TCoords;
		std::vector<u16> Faces;
		std::vector<SGroup> Groups;
	};

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	io::path FileName;
	SFiniteCoordinates Finite;
	u32 VertexLimit;
	bool DepthLogged = false;
	SMaterialRecord Current;
	std::vector<SMaterialRecord> Materials;
	// Stores indices instead of pointers, because Materials may move its records when it grows.
	std::unordered_map<std::string, size_t> MaterialIndex;
	size_t LoadedMaterials = 0;
	// Holds one reference per entry, dropped in the destructor. Full buffers moved to the end have
	// no record pointing at them.
	std::vector<SMeshBuffer*> Buffers;
	SObject Object;
};

} // namespace

C3DSMeshFileLoader::C3DSMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs) : SceneManager(smgr), FileSystem(fs)
{
	if (FileSystem)
		FileSystem->grab();
}

C3DSMeshFileLoader::~C3DSMeshFileLoader()
{
	if (FileSystem)
		FileSystem->drop();
}

bool C3DSMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "3ds");
}

IAnimatedMesh* C3DSMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || isEmptyMeshFile(file, "3DS"))
		return 0;
	const long size = file->getSize() - file->getPos();
	if (size < static_cast<long>(ChunkHeader))
	{
		logMeshFileFault(file, "3DS", "too short for a chunk");
		return 0;
	}
	if (static_cast<unsigned long>(size) > 0xFFFFFFFFul)
		return 0;
	// The reader's spans point into this vector, so it has to live until finish returns.
	std::vector<u8> data(static_cast<size_t>(size));
	const s32 got = file->read(data.data(), static_cast<u32>(data.size()));
	// A failed read gives an empty window, which is then reported as a missing main chunk.
	SSpan all{data.data(), data.data() + (got > 0 ? got : 0)};
	u16 id;
	SSpan main;
	if (!all.chunk(id, main) || id != ChunkMain)
	{
		logMeshFileFault(file, "3DS", "does not begin with a main chunk");
		return 0;
	}
	// The main chunk holds all others: a file shorter than it was cut short.
	const u64 declared = static_cast<u64>(data[2]) | static_cast<u64>(data[3]) << 8 | static_cast<u64>(data[4]) << 16 |
		static_cast<u64>(data[5]) << 24;
	// At least a header was read by now, so got is positive and the cast keeps its value.
	if (declared > static_cast<u64>(got))
		logMeshFileFault(file, "3DS", "ends inside its chunks, kept what was read", LOG_WARNING);
	CReader reader(SceneManager, FileSystem, file->getFileName());
	reader.readMain(main, 0);
	return reader.finish();
}

} // end namespace scene
} // end namespace qel
