// Reader of Wavefront OBJ text meshes with their MTL material libraries. OBJ files are
// right-handed: X of positions and normals is negated and V is stored as 1 - v.
#include "scene/formats/COBJMeshFileLoader.h"
#include "scene/formats/meshFileChecks.h"
#include "scene/ISceneManager.h"
#include "core/qelNumbers.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "scene/CMeshBuffer.h"
#include "scene/EHardwareBufferFlags.h"
#include "scene/IMeshManipulator.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

// Word buffer sizes: names, numbers of v/vn/vt lines, MTL numbers, the -clamp value.
constexpr u32 NameSize = 512;
constexpr u32 NumberSize = 256;
constexpr u32 ShortNumberSize = 16;
constexpr u32 ClampSize = 8;
// Longest digit run kept of one face-corner field.
constexpr u32 FieldSize = 16;

inline bool isSpace(c8 c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool isLineEnd(c8 c)
{
	return c == '\n' || c == '\r';
}

inline bool isDigit(c8 c)
{
	return c >= '0' && c <= '9';
}

// Text of one file with a terminating zero after its end, so the number parsers always stop.
// Every scan also stops at End.
struct SText
{
	std::vector<c8> Data;
	const c8* Begin = 0;
	const c8* End = 0;

	bool read(io::IReadFile* file)
	{
		const long size = file->getSize();
		if (size <= 0 || size > 0x7fffffffL)
			return false;
		Data.resize(static_cast<size_t>(size) + 1);
		const s32 got = file->read(Data.data(), static_cast<u32>(size));
		if (got <= 0)
			return false;
		Data[static_cast<size_t>(got)] = 0;
		Begin = Data.data();
		End = Begin + got;
		return true;
	}

	//! Moves past the current line's end and all white space after it.
	const c8* nextLine(const c8* p) const
	{
		while (p < End && !isLineEnd(*p))
			++p;
		while (p < End && isSpace(*p))
			++p;
		return p;
	}

	//! Skips the word at p and the blanks after it (not past the line end).
	const c8* nextWordStart(const c8* p) const
	{
		while (p < End && !isSpace(*p))
			++p;
		while (p < End && isSpace(*p) && !isLineEnd(*p))
			++p;
		return p;
	}

	//! Skips the word at p, then copies the following word of the line into out (truncated to
	//! size - 1 characters); returns the start of that word.
	const c8* nextWord(const c8* p, c8* out, u32 size) const
	{
		p = nextWordStart(p);
		u32 n = 0;
		for (const c8* q = p; q < End && !isSpace(*q) && n + 1 < size; ++q)
			out[n++] = *q;
		out[n] = 0;
		return p;
	}

	//! Reads the next word of the line as a number; the word is cut to size - 1 characters.
	f32 nextFloat(const c8*& p, u32 size) const
	{
		p = nextWordStart(p);
		f32 value;
		const c8* end = core::parseFloat(p, value);
		if (end && static_cast<u32>(end - p) + 1 < size)
			return value;
		c8 word[NumberSize];
		size = size < NumberSize ? size : NumberSize;
		u32 n = 0;
		for (const c8* q = p; q < End && !isSpace(*q) && n + 1 < size; ++q)
			word[n++] = *q;
		word[n] = 0;
		return core::parseFloat(word);
	}
};

// (s32)value that saturates instead of overflowing.
s32 toS32(f32 value)
{
	if (!(value == value))
		return 0;
	if (value >= 2147483647.f)
		return 0x7fffffff;
	if (value <= -2147483648.f)
		return static_cast<s32>(0x80000000u);
	return static_cast<s32>(value);
}

// Index of a vertex in a buffer by the vertex's exact contents (-0 and +0 count as equal).
class CVertexLookup
{
public:
	void clear()
	{
		std::vector<u64>().swap(Slots);
		Count = 0;
	}

	//! The index of an equal vertex in buffer, appending v first when there is none.
	u16 indexOf(const video::S3DVertex& v, SMeshBuffer* buffer)
	{
		if ((Count + 1) * 2 > Slots.size())
			grow(buffer);
		const u32 mask = static_cast<u32>(Slots.size()) - 1;
		const u32 h = hash(v);
		for (u32 i = h & mask;; i = (i + 1) & mask)
		{
			// A slot holds the vertex's hash above its index + 1; 0 is empty.
			const u64 slot = Slots[i];
			const u32 index = static_cast<u32>(slot);
			if (!index)
			{
				const u32 added = buffer->Vertices.size();
				buffer->Vertices.pushBack(v);
				Slots[i] = (u64(h) << 32) | (added + 1);
				++Count;
				return static_cast<u16>(added);
			}
			if (static_cast<u32>(slot >> 32) == h && same(buffer->Vertices[index - 1], v))
				return static_cast<u16>(index - 1);
		}
	}

private:
	static u32 bits(f32 f)
	{
		u32 b;
		f = f == 0.f ? 0.f : f;
		std::memcpy(&b, &f, 4);
		return b;
	}

	static u32 hash(const video::S3DVertex& v)
	{
		const u32 words[9] = {bits(v.Pos.X), bits(v.Pos.Y), bits(v.Pos.Z), bits(v.Normal.X), bits(v.Normal.Y),
			bits(v.Normal.Z), v.Color.color, bits(v.TCoords.X), bits(v.TCoords.Y)};
		u64 h = 0x9e3779b97f4a7c15ull;
		for (u32 w : words)
			h = (h ^ w) * 0x100000001b3ull;
		return static_cast<u32>(h ^ (h >> 29));
	}

	static bool same(const video::S3DVertex& a, const video::S3DVertex& b)
	{
		return a.Pos.X == b.Pos.X && a.Pos.Y == b.Pos.Y && a.Pos.Z == b.Pos.Z && a.Normal.X == b.Normal.X
			&& a.Normal.Y == b.Normal.Y && a.Normal.Z == b.Normal.Z && a.Color == b.Color
			&& a.TCoords.X == b.TCoords.X && a.TCoords.Y == b.TCoords.Y;
	}

	void grow(SMeshBuffer* buffer)
	{
		// Small at first: a file may hold very many records of a few vertices each.
		Slots.assign(Slots.empty() ? 16 : Slots.size() * 2, 0);
		const u32 mask = static_cast<u32>(Slots.size()) - 1;
		for (u32 k = 0; k < buffer->Vertices.size(); ++k)
		{
			const u32 h = hash(buffer->Vertices[k]);
			u32 i = h & mask;
			while (Slots[i])
				i = (i + 1) & mask;
			Slots[i] = (u64(h) << 32) | (k + 1);
		}
	}

	std::vector<u64> Slots;
	u32 Count = 0;
};

// One material-and-group pair with the buffers its faces go to.
struct SObjMtl
{
	SObjMtl() : Buffer(new SMeshBuffer())
	{
		video::SMaterial& m = Buffer->Material;
		m.Shininess = 0.f;
		m.Ambient = video::SColor(255, 51, 51, 51);
		m.Diffuse = video::SColor(255, 204, 204, 204);
		m.Specular = video::SColor(255, 255, 255, 255);
	}

	//! A record with the same name, group and material and no geometry.
	SObjMtl(const SObjMtl& o) : Buffer(new SMeshBuffer()), Name(o.Name), Group(o.Group)
	{
		Buffer->Material = o.Buffer->Material;
	}

	SObjMtl& operator=(const SObjMtl&) = delete;

	~SObjMtl()
	{
		if (Buffer)
			Buffer->drop();
		for (SMeshBuffer* b : Full)
			b->drop();
	}

	//! Makes room for count more vertices: a full buffer is put aside and a new one started.
	void reserveVertices(u32 count)
	{
		if (u64(Buffer->Vertices.size()) + count <= MaxVerticesPer16BitBuffer)
			return;
		Full.push_back(Buffer);
		SMeshBuffer* next = new SMeshBuffer();
		next->Material = Buffer->Material;
		Buffer = next;
		Lookup.clear();
	}

	CVertexLookup Lookup;
	SMeshBuffer* Buffer;
	std::vector<SMeshBuffer*> Full;
	core::stringc Name;
	core::stringc Group;
	bool NeedsNormals = false;
};

// The state of one load: the element lists, the records and the options.
class CObjReader
{
public:
	CObjReader(ISceneManager* smgr, io::IFileSystem* fs) : SceneManager(smgr), FileSystem(fs)
	{
		addRecord(new SObjMtl());
		Current = Materials[0];
		if (io::IAttributes* params = smgr ? smgr->getParameters() : 0)
		{
			IgnoreGroups = params->getAttributeAsBool("OBJ_IgnoreGroups");
			IgnoreMaterialFiles = params->getAttributeAsBool("OBJ_IgnoreMaterialFiles");
			TexturePath = params->getAttributeAsString("OBJ_TexturePath");
		}
	}

	~CObjReader()
	{
		for (SObjMtl* m : Materials)
			delete m;
	}

	IAnimatedMesh* read(io::IReadFile* file);

private:
	//! Appends a record and indexes it by its name and group.
	void addRecord(SObjMtl* m)
	{
		Materials.push_back(m);
		const std::string name(m->Name.c_str(), m->Name.size());
		ByNameAndGroup.emplace(name + '\0' + m->Group.c_str(), m);
		LastByName[name] = m;
	}

	void readFace(const SText& t, const c8* p);
	void chooseMaterial();
	void readMaterialLibrary(const c8* name);
	void readMaterials(const SText& t);
	const c8* readTextureMap(const SText& t, const c8* p, SObjMtl* m);
	void loadTexture(const core::stringc& name, s32 kind, SObjMtl* m);
	IAnimatedMesh* finish();

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	bool IgnoreGroups = false;
	bool IgnoreMaterialFiles = false;
	core::stringc TexturePath;
	io::path Directory;
	io::path FileName;
	SFiniteCoordinates Finite;

	std::vector<core::vector3df> Positions;
	std::vector<core::vector3df> Normals;
	std::vector<core::vector2df> TCoords;
	std::vector<SObjMtl*> Materials;
	// The first record of each name-and-group pair and the last record of each name.
	std::unordered_map<std::string, SObjMtl*> ByNameAndGroup;
	std::unordered_map<std::string, SObjMtl*> LastByName;
	// Libraries read during this load; naming one again adds nothing new.
	std::unordered_set<std::string> Libraries;
	SObjMtl* Current;
	core::stringc PendingName;
	core::stringc PendingGroup;
	bool MaterialChanged = false;
	std::vector<video::S3DVertex> Corners;
};

IAnimatedMesh* CObjReader::read(io::IReadFile* file)
{
	SText t;
	if (isEmptyMeshFile(file, "OBJ") || !t.read(file))
		return 0;
	FileName = file->getFileName();
	Directory = FileSystem->getDirectoryPart(file->getFileName()) + "/";

	c8 word[NameSize];
	const c8* p = t.Begin;
	while (p < t.End && isSpace(*p))
		++p;
	while (p < t.End)
	{
		switch (*p)
		{
		case 'v':
		{
			const c8 second = p + 1 < t.End ? p[1] : 0;
			if (second == ' ' || second == '\t' || second == 'n')
			{
				const f32 x = t.nextFloat(p, NumberSize);
				const f32 y = t.nextFloat(p, NumberSize);
				const f32 z = t.nextFloat(p, NumberSize);
				(second == 'n' ? Normals : Positions).push_back(core::vector3df(-x, y, z));
				Finite.fix(second == 'n' ? Normals.back() : Positions.back());
			}
			else if (second == 't')
			{
				const f32 u = t.nextFloat(p, NumberSize);
				const f32 v = t.nextFloat(p, NumberSize);
				TCoords.push_back(core::vector2df(u, 1.f - v));
				Finite.fix(TCoords.back());
			}
			break;
		}
		case 'f':
			if (MaterialChanged)
				chooseMaterial();
			readFace(t, p);
			break;
		case 'g':
			p = t.nextWord(p, word, NameSize);
			if (!IgnoreGroups)
				PendingGroup = word[0] ? word : "default";
			MaterialChanged = true;
			break;
		case 'u':
			p = t.nextWord(p, word, NameSize);
			PendingName = word;
			MaterialChanged = true;
			break;
		case 'm':
			if (!IgnoreMaterialFiles)
			{
				p = t.nextWord(p, word, NameSize);
				readMaterialLibrary(word);
			}
			break;
		default: // s (smoothing groups), comments, object names, lines and points
			break;
		}
		p = t.nextLine(p);
	}
	return finish();
}

void CObjReader::chooseMaterial()
{
	MaterialChanged = false;
	const std::string name(PendingName.c_str(), PendingName.size());
	const auto same = ByNameAndGroup.find(name + '\0' + PendingGroup.c_str());
	if (same != ByNameAndGroup.end())
	{
		Current = same->second;
		return;
	}
	const auto named = LastByName.find(name);
	if (named == LastByName.end() && PendingGroup.empty())
		return;
	SObjMtl* copy = new SObjMtl(named != LastByName.end() ? *named->second : *Materials[0]);
	copy->Group = PendingGroup;
	addRecord(copy);
	Current = copy;
}

// One field of a face corner: the digits and '-' of its text, at most FieldSize - 1 of them,
// read as an optional sign and digits (parsing stops at a '-' after the first character).
struct SCornerField
{
	u32 Length = 0;
	bool Negative = false;
	bool Stopped = false;
	s64 Value = 0;

	void add(c8 c)
	{
		if (Length + 1 >= FieldSize)
			return;
		if (c == '-')
		{
			if (Length == 0)
				Negative = true;
			else
				Stopped = true;
		}
		else if (!Stopped)
			Value = Value * 10 + (c - '0');
		++Length;
	}

	//! Missing (-1) when empty or zero; k > 0 is element k - 1, k < 0 counts back from the end of
	//! the list; an index outside the list gives -2.
	s64 resolve(size_t count) const
	{
		s64 k = Negative ? -Value : Value;
		k = k > 0x7fffffff ? 0x7fffffff : k < -0x7fffffffll - 1 ? -0x7fffffffll - 1 : k;
		if (!Length || !k)
			return -1;
		const s64 index = k > 0 ? k - 1 : static_cast<s64>(count) + k;
		return index >= 0 && index < static_cast<s64>(count) ? index : -2;
	}
};

void CObjReader::readFace(const SText& t, const c8* p)
{
	video::S3DVertex v;
	v.Color = Current->Buffer->Material.Diffuse;
	const size_t counts[3] = {Positions.size(), TCoords.size(), Normals.size()};
	bool missingNormal = false;

	Corners.clear();
	p = t.nextWordStart(p);
	while (p < t.End && !isLineEnd(*p))
	{
		s64 index[3] = {-1, -1, -1};
		SCornerField field;
		u32 n = 0;
		for (; p < t.End && !isSpace(*p); ++p)
		{
			if (*p == '/')
			{
				index[n] = field.resolve(counts[n]);
				n = (n + 1) % 3;
				field = SCornerField();
			}
			else if (isDigit(*p) || *p == '-')
				field.add(*p);
		}
		index[n] = field.resolve(counts[n]);
		while (p < t.End && isSpace(*p) && !isLineEnd(*p))
			++p;

		// A corner naming no position or an element outside its list is left out.
		if (index[0] < 0 || index[1] == -2 || index[2] == -2)
			continue;
		v.Pos = Positions[static_cast<size_t>(index[0])];
		v.TCoords = index[1] >= 0 ? TCoords[static_cast<size_t>(index[1])] : core::vector2df(0.f, 0.f);
		if (index[2] >= 0)
			v.Normal = Normals[static_cast<size_t>(index[2])];
		else
		{
			v.Normal.set(0.f, 0.f, 0.f);
			missingNormal = true;
		}
		Corners.push_back(v);
	}
	if (Corners.empty())
		return;
	if (Corners.size() > MaxVerticesPer16BitBuffer)
	{
		os::log("OBJ face with more corners than one buffer holds skipped", LOG_WARNING);
		return;
	}
	if (missingNormal)
		Current->NeedsNormals = true;

	// All corners of a face stay in one buffer.
	Current->reserveVertices(static_cast<u32>(Corners.size()));
	SMeshBuffer* buffer = Current->Buffer;
	u16 first = 0;
	u16 previous = 0;
	for (size_t i = 0; i < Corners.size(); ++i)
	{
		const u16 index = Current->Lookup.indexOf(Corners[i], buffer);
		if (i == 0)
			first = index;
		else if (i >= 2)
		{
			// Fan with reversed winding: c(i), c(i-1), c0.
			buffer->Indices.pushBack(index);
			buffer->Indices.pushBack(previous);
			buffer->Indices.pushBack(first);
		}
		previous = index;
	}
}

void CObjReader::readMaterialLibrary(const c8* name)
{
	const io::path written(name);
	const io::path filePart = FileSystem->getNamePart(written);
	io::path found = Directory + filePart;
	if (FileSystem->fileExists(written))
		found = written;
	else if (FileSystem->fileExists(Directory + written))
		found = Directory + written;
	else if (FileSystem->fileExists(filePart))
		found = filePart;

	if (!Libraries.insert(std::string(found.c_str(), found.size())).second)
		return;
	io::IReadFile* file = FileSystem->openReadFile(found);
	if (!file)
	{
		os::log("Could not open material file", written, LOG_WARNING);
		return;
	}
	SText t;
	if (t.read(file))
		readMaterials(t);
	else
		os::log("Skipping empty material file", written, LOG_WARNING);
	file->drop();
}

void CObjReader::readMaterials(const SText& t)
{
	SObjMtl* m = 0;
	c8 word[NameSize];
	const c8* p = t.Begin;
	while (p < t.End && isSpace(*p))
		++p;
	while (p < t.End)
	{
		const c8 second = p + 1 < t.End ? p[1] : 0;
		if (*p == 'n')
		{
			if (m)
				addRecord(m);
			m = new SObjMtl();
			p = t.nextWord(p, word, NameSize);
			m->Name = word;
		}
		else if (m)
		{
			video::SMaterial& mat = m->Buffer->Material;
			switch (*p)
			{
			case 'K':
			{
				video::SColor* target = second == 'a' ? &mat.Ambient
					: second == 'd' ? &mat.Diffuse
					: second == 's' ? &mat.Specular
					: second == 'e' ? &mat.Emissive : 0;
				if (!target)
					break;
				const s32 r = toS32(t.nextFloat(p, ShortNumberSize) * 255.f);
				const s32 g = toS32(t.nextFloat(p, ShortNumberSize) * 255.f);
				const s32 b = toS32(t.nextFloat(p, ShortNumberSize) * 255.f);
				target->set(255, r & 0xff, g & 0xff, b & 0xff);
				break;
			}
			case 'N':
				if (second == 's')
					mat.Shininess = t.nextFloat(p, ShortNumberSize) * 0.128f;
				break;
			case 'd':
			case 'T':
			{
				// Tf: the mean of its three values stands for the dissolve value.
				const bool tf = *p == 'T';
				if (tf && second != 'f')
					break;
				f32 value = t.nextFloat(p, ShortNumberSize);
				if (tf)
				{
					value += t.nextFloat(p, ShortNumberSize);
					value += t.nextFloat(p, ShortNumberSize);
					value /= 3.f;
				}
				const s32 alpha = toS32(value * 255.f);
				mat.Diffuse.setAlpha(alpha < 0 ? 0 : static_cast<u32>(alpha));
				if (value < 1.f)
					mat.Type = video::MaterialType::TransparentVertexAlpha;
				break;
			}
			case 'b':
			case 'm':
				p = readTextureMap(t, p, m);
				break;
			default: // illum, Ni and everything unknown
				break;
			}
		}
		p = t.nextLine(p);
	}
	if (m)
		addRecord(m);
}

enum ETextureKind
{
	TextureDiffuse,
	TextureBump,
	TextureOpacity,
	TextureReflection
};

bool isWord(const c8* word, const c8* name)
{
	return core::stringc(word).equalsIgnoreCase(name);
}

const c8* CObjReader::readTextureMap(const SText& t, const c8* p, SObjMtl* m)
{
	video::SMaterial& mat = m->Buffer->Material;
	c8 word[NameSize];
	u32 n = 0;
	for (const c8* q = p; q < t.End && !isSpace(*q) && n + 1 < NameSize; ++q)
		word[n++] = *q;
	word[n] = 0;
	const s32 kind = isWord(word, "map_bump") || isWord(word, "bump") ? TextureBump
		: isWord(word, "map_d") || isWord(word, "map_opacity") ? TextureOpacity
		: isWord(word, "map_refl") ? TextureReflection : TextureDiffuse;

	bool clamp = false;
	p = t.nextWord(p, word, NameSize);
	while (word[0] == '-')
	{
		c8 value[NameSize];
		bool taken = false;
		if (!std::strcmp(word, "-bm"))
		{
			p = t.nextWord(p, value, NameSize);
			mat.Param1 = core::parseFloat(value);
		}
		else if (!std::strcmp(word, "-blendu") || !std::strcmp(word, "-blendv") || !std::strcmp(word, "-cc")
			|| !std::strcmp(word, "-texres") || !std::strcmp(word, "-type"))
			p = t.nextWord(p, value, NameSize);
		else if (!std::strcmp(word, "-clamp"))
		{
			p = t.nextWord(p, value, ClampSize);
			clamp = std::strcmp(value, "off") != 0;
		}
		else if (!std::strcmp(word, "-mm"))
		{
			p = t.nextWord(p, value, NameSize);
			p = t.nextWord(p, value, NameSize);
		}
		else if (!std::strcmp(word, "-o") || !std::strcmp(word, "-s") || !std::strcmp(word, "-t"))
		{
			p = t.nextWord(p, value, NameSize);
			for (u32 i = 0; i < 2 && !taken; ++i)
			{
				p = t.nextWord(p, word, NameSize);
				taken = !isDigit(word[0]);
			}
		}
		if (!taken)
			p = t.nextWord(p, word, NameSize);
	}
	if (kind == TextureBump && isDigit(word[0]))
	{
		mat.Param1 = core::parseFloat(word);
		p = t.nextWord(p, word, NameSize);
	}
	if (clamp)
		mat.setFlag(video::MaterialFlag::TextureWrap, true);

	core::stringc name(word);
	name.replace('\\', '/');
	if (!name.empty())
		loadTexture(name, kind, m);
	return p;
}

void CObjReader::loadTexture(const core::stringc& name, s32 kind, SObjMtl* m)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!driver)
		return;
	video::ITexture* texture = 0;
	bool isNew = false;
	if (!TexturePath.empty())
	{
		const io::path candidate = TexturePath + "/" + name;
		if (FileSystem->fileExists(candidate))
		{
			isNew = !driver->findTexture(candidate);
			texture = driver->getTextureFromPath(candidate);
		}
	}
	if (!texture)
	{
		const io::path candidate = FileSystem->fileExists(name) ? io::path(name) : Directory + name;
		isNew = !driver->findTexture(candidate);
		texture = driver->getTextureFromPath(candidate);
	}
	if (!texture)
		return;

	video::SMaterial& mat = m->Buffer->Material;
	switch (kind)
	{
	case TextureDiffuse: mat.setTexture(0, texture); break;
	case TextureBump:
		if (isNew)
			driver->makeNormalMapTexture(texture, 6.0f);
		mat.setTexture(1, texture);
		mat.Type = video::MaterialType::ParallaxMapSolid;
		mat.Param1 = 0.035f;
		break;
	case TextureOpacity:
		mat.setTexture(0, texture);
		mat.Type = video::MaterialType::TransparentAddColor;
		break;
	default: break;
	}
	mat.Diffuse.set(mat.Diffuse.getAlpha(), 255, 255, 255);
}

IAnimatedMesh* CObjReader::finish()
{
	IMeshManipulator* manipulator = SceneManager ? SceneManager->getMeshManipulator() : 0;
	SMesh* mesh = new SMesh();
	for (SObjMtl* m : Materials)
	{
		m->Full.push_back(m->Buffer);
		m->Buffer = 0;
		for (SMeshBuffer*& buffer : m->Full)
		{
			if (!buffer->getIndexCount())
				continue;
			buffer->recalculateBoundingBox();
			if (m->NeedsNormals && manipulator)
				manipulator->recalculateNormals(buffer, false, false);
			if (buffer->Material.Type == video::MaterialType::ParallaxMapSolid && manipulator)
			{
				SMesh single;
				single.addMeshBuffer(buffer);
				IMesh* tangents = manipulator->createMeshWithTangents(&single, false, false, false, true);
				if (tangents && tangents->getMeshBufferCount())
					mesh->addMeshBuffer(tangents->getMeshBuffer(0));
				if (tangents)
					tangents->drop();
			}
			else
				mesh->addMeshBuffer(buffer);
		}
	}

	IAnimatedMesh* result = 0;
	if (!mesh->getMeshBufferCount())
		os::log("OBJ file: no faces", FileName, LOG_ERROR);
	else
	{
		Finite.report("OBJ", FileName);
		mesh->recalculateBoundingBox();
		SAnimatedMesh* animated = new SAnimatedMesh(mesh, AnimatedMeshOBJ);
		animated->recalculateBoundingBox();
		result = animated;
	}
	mesh->drop();
	return result;
}

} // namespace

COBJMeshFileLoader::COBJMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs) : SceneManager(smgr), FileSystem(fs)
{
	if (FileSystem)
		FileSystem->grab();
}

COBJMeshFileLoader::~COBJMeshFileLoader()
{
	if (FileSystem)
		FileSystem->drop();
}

bool COBJMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "obj");
}

IAnimatedMesh* COBJMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || !FileSystem)
		return 0;
	CObjReader reader(SceneManager, FileSystem);
	return reader.read(file);
}

} // end namespace scene
} // end namespace qel
