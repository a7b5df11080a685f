// Reader of chunked binary B3D files. The file is read once into memory; every chunk's end is
// clamped to its parent's, every record must fit in its chunk, and every loop consumes at least a
// chunk header or a record, so no chunk size can make a read leave the data or loop forever.
#include "scene/formats/CB3DMeshFileLoader.h"
#include "scene/formats/meshFileChecks.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "scene/CSkinnedMesh.h"
#include "scene/ISceneManager.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace qel
{
namespace scene
{
namespace
{

// Largest file read; a declared size beyond it is refused before anything is allocated.
constexpr long MaxFileSize = 0x20000000L;
// A 16-bit index names at most this many vertices of one buffer.
constexpr u32 MaxBufferVertices = 65536;

// Compares exactly four bytes, because a chunk's tag is stored as four raw characters with no
// terminating zero; a string comparison would run on past it.
bool isTag(const c8* tag, const c8* name)
{
	return std::memcmp(tag, name, 4) == 0;
}

// Positions and scales compare with a tolerance, rotations exactly.
bool sameKeyValue(const core::vector3df& a, const core::vector3df& b)
{
	return a.equals(b, 0.000001f);
}

bool sameKeyValue(const core::quaternion& a, const core::quaternion& b)
{
	return a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.W == b.W;
}

// The copy of a value kept for later comparisons: rotations are normalised.
core::vector3df keptValue(const core::vector3df& v)
{
	return v;
}

// Takes its argument by value, so normalising changes just the copy used for comparisons; the key
// itself stores the rotation as it was read.
core::quaternion keptValue(core::quaternion q)
{
	return q.normalize();
}

// Reduces a run of equal key values of one channel to its first and last key.
template <class TKey, class TValue>
struct SKeyReducer
{
	// The pointer to member lets one reducer fill position, scale or rotation keys, which differ
	// in the field that holds their value.
	explicit SKeyReducer(TValue TKey::*member) : Member(member) {}

	// Older and Newer hold the last two values kept. Once they are equal a run is open, and a
	// further equal value just moves the last key's frame forward. Value A at frames 0, 1, 2, 3
	// and then B at frame 4 leaves keys at 0, 3 and 4: frame 1 is appended, then moved to 2 and 3,
	// and B ends the run. Dropping frame 3 instead would make interpolation towards B start too
	// early.
	void add(core::array<TKey>& keys, f32 frame, const TValue& x)
	{
		if (Last >= 0 && sameKeyValue(Older, Newer))
		{
			if (sameKeyValue(x, Newer))
				keys[Last].frame = frame;
			else
			{
				Older = Newer;
				append(keys, frame, x);
				Newer = keptValue(x);
			}
		}
		else if (Last < 0 && First)
		{
			append(keys, frame, x);
			// The first key is never moved; the run starts with the next one.
			Last = -1;
			Older = keptValue(x);
			First = false;
		}
		else
		{
			// On the second key Last is still -1 and Older already holds the first value. Shifting
			// here would overwrite it with Newer, which has not been set yet.
			if (Last >= 0)
				Older = Newer;
			append(keys, frame, x);
			Newer = keptValue(x);
		}
	}

	void append(core::array<TKey>& keys, f32 frame, const TValue& x)
	{
		keys.pushBack(TKey());
		keys.getLast().frame = frame;
		keys.getLast().*Member = x;
		// Remembers an index, not a pointer, since a later pushBack may move the array's storage.
		// Counting from the array's end also works when the joint already has keys from an earlier
		// KEYS chunk.
		Last = static_cast<s32>(keys.size()) - 1;
	}

	TValue TKey::*Member;
	s32 Last = -1;
	TValue Older;
	TValue Newer;
	bool First = true;
};

} // namespace

CB3DMeshFileLoader::CB3DMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr)
{
}

bool CB3DMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "b3d");
}

// Returns 0 for a null, empty or malformed file, otherwise a finalized mesh whose reference passes
// to the caller. File and AnimatedMesh are set for the duration of the call and used by the chunk
// readers without null checks, so those readers must not run outside it.
IAnimatedMesh* CB3DMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return 0;
	if (isEmptyMeshFile(file, "B3D"))
		return 0;
	File = file;
	AnimatedMesh = new CSkinnedMesh();
	warnTextures = true;
	meshVertexStart = 0;
	finite = SFiniteCoordinates();

	bool ok = false;
	// The size counts from the current position, so a stream already advanced to the model's start
	// works. Fewer than 8 bytes cannot hold even one chunk header.
	const long size = file->getSize() - file->getPos();
	if (size < 8 || size > MaxFileSize)
		os::log("File is not a b3d file. Loading failed (No header found)", file->getFileName(), LOG_ERROR);
	else
	{
		Data.assign(static_cast<size_t>(size), 0);
		const s32 got = file->read(Data.data(), static_cast<u32>(size));
		// After a short or failed read, Data shrinks to the bytes that really arrived, so parsing
		// never sees the zero fill as file content; with nothing read, the header check in
		// readFile rejects it.
		Data.resize(got > 0 ? static_cast<size_t>(got) : 0);
		ok = readFile();
	}
	// Runs after success and failure alike: the tables index into each other and belong to one
	// file, so leftovers would shift the ids of the next one.
	Data.clear();
	Data.shrink_to_fit();
	chunkStack.clear();
	baseVertices.clear();
	bufferVertexOf.clear();
	bufferOf.clear();
	materials.clear();
	textures.clear();

	CSkinnedMesh* mesh = AnimatedMesh;
	AnimatedMesh = 0;
	File = 0;
	if (!ok)
	{
		// A failed load may have left joints and buffers half built; dropping the mesh releases
		// them together.
		mesh->drop();
		return 0;
	}
	finite.report("B3D", file->getFileName());
	mesh->finalize();
	return mesh;
}

// ---------------------------------------------------------------- reading primitives

u32 CB3DMeshFileLoader::chunkEnd() const
{
	// With no chunk open the limit is the end of the data, which is what lets the outermost chunk
	// be pushed by the same code as nested ones.
	if (chunkStack.empty())
		return static_cast<u32>(Data.size());
	const SB3dChunk& c = chunkStack.getLast();
	return static_cast<u32>(c.start) + static_cast<u32>(c.length);
}

bool CB3DMeshFileLoader::fits(u64 bytes) const
{
	// Pos is tested first because the subtraction is unsigned and would wrap to a huge value if
	// Pos were past the end. The 64-bit parameter keeps products such as 4 * count from wrapping.
	return Pos <= chunkEnd() && bytes <= chunkEnd() - Pos;
}

bool CB3DMeshFileLoader::readInt(s32& v)
{
	// On failure both v and Pos stay untouched, so callers preset a default and may ignore the
	// result. The bytes are combined lowest first, which gives the same value on any host byte
	// order.
	if (!fits(4))
		return false;
	u32 u = static_cast<u32>(Data[Pos]) | static_cast<u32>(Data[Pos + 1]) << 8 | static_cast<u32>(Data[Pos + 2]) << 16
		| static_cast<u32>(Data[Pos + 3]) << 24;
	std::memcpy(&v, &u, 4);
	Pos += 4;
	return true;
}

bool CB3DMeshFileLoader::readFloat(f32& v)
{
	s32 bits;
	if (!readInt(bits))
		return false;
	// Copies the bit pattern unchanged, so infinities and values that are not numbers come through
	// and must be handled by the callers.
	std::memcpy(&v, &bits, 4);
	return true;
}

bool CB3DMeshFileLoader::readFloats(f32* v, u32 count)
{
	// All or nothing: the whole run is checked first, so the single reads below cannot fail and a
	// short chunk leaves v with the caller's defaults.
	if (!fits(4ull * count))
		return false;
	for (u32 i = 0; i < count; ++i)
		readFloat(v[i]);
	return true;
}

void CB3DMeshFileLoader::readString(core::stringc& s)
{
	// Texts stop at their zero byte, and never run past the chunk.
	s = "";
	const u32 end = chunkEnd();
	u32 p = Pos;
	while (p < end && Data[p])
		++p;
	s = core::stringc(reinterpret_cast<const c8*>(Data.data()) + Pos, p - Pos);
	// Steps over the zero byte if one was found. Even an empty text therefore consumes a byte
	// while any remain, which keeps the texture and brush loops moving.
	Pos = p < end ? p + 1 : end;
}

// Returns false when fewer than 8 bytes are left in the open chunk, which is how the loops over
// child chunks end. On success Pos stands just behind the header, and the matching reader must
// close the chunk with skipChunk.
bool CB3DMeshFileLoader::pushChunk()
{
	if (!fits(8))
		return false;
	SB3dChunk c;
	std::memcpy(c.tag, &Data[Pos], 4);
	c.start = static_cast<s32>(Pos);
	Pos += 4;
	s32 size;
	readInt(size);
	// Still the parent's end, since c is not on the stack yet. With a parent ending at 100, a
	// chunk starting at 60 that declares 50 bytes would end at 118, so its length is cut to 40.
	// The length includes the 8 header bytes.
	const u32 parentEnd = chunkEnd();
	const u64 end = static_cast<u64>(c.start) + 8 + static_cast<u64>(size < 0 ? 0 : size);
	if (size < 0 || end > parentEnd)
	{
		os::log("B3D chunk reaches past its parent, cut short", File->getFileName(), LOG_WARNING);
		c.length = static_cast<s32>(parentEnd - static_cast<u32>(c.start));
	}
	else
		c.length = size + 8;
	chunkStack.pushBack(c);
	return true;
}

void CB3DMeshFileLoader::skipChunk()
{
	// Jumps to the chunk's end however much of it was read, so a reader may stop early and its
	// siblings still start in the right place. The end must be taken before the erase, which makes
	// the parent current again.
	Pos = chunkEnd();
	chunkStack.erase(chunkStack.size() - 1);
}

// ---------------------------------------------------------------- chunks

bool CB3DMeshFileLoader::readFile()
{
	chunkStack.clear();
	normalsInFile = false;
	hasVertexColors = false;
	Pos = 0;

	if (Data.size() < 8 || !isTag(reinterpret_cast<const c8*>(Data.data()), "BB3D"))
	{
		os::log("File is not a b3d file. Loading failed (No header found)", File->getFileName(), LOG_ERROR);
		return false;
	}
	// The file header is itself a chunk, so its length bounds all that follows; the size test
	// above guarantees that this push succeeds. The version is read to step past it and is not
	// checked.
	pushChunk();
	s32 version;
	readInt(version);

	while (pushChunk())
	{
		// Points into the stack's storage, which may move when a nested reader pushes a chunk, so
		// it must not be used after a reader has been called.
		const c8* tag = chunkStack.getLast().tag;
		bool ok = true;
		if (isTag(tag, "TEXS"))
			ok = readChunkTEXS();
		else if (isTag(tag, "BRUS"))
			ok = readChunkBRUS();
		else if (isTag(tag, "NODE"))
			ok = readChunkNODE(0, 0);
		else
		{
			os::log("Unknown chunk found in mesh base - skipping");
			skipChunk();
		}
		if (!ok)
			return false;
	}
	return true;
}

bool CB3DMeshFileLoader::readChunkTEXS()
{
	while (Pos < chunkEnd())
	{
		// Brushes refer to textures by their position in this list, so the file's order is kept.
		// An entry that is cut short is dropped, while those before it remain.
		SB3dTexture t;
		readString(t.name);
		t.name.replace('\\', '/');
		f32 v[5];
		if (!readInt(t.flags) || !readInt(t.blend) || !readFloats(v, 5))
		{
			os::log("B3D texture entry cut short", File->getFileName(), LOG_WARNING);
			break;
		}
		t.posX = v[0];
		t.posY = v[1];
		t.scaleX = v[2];
		t.scaleY = v[3];
		t.angle = v[4];
		textures.pushBack(t);
	}
	skipChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkBRUS()
{
	s32 n = 0;
	readInt(n);
	// The brushes follow until the chunk ends; a chunk with none is legal, so the count is checked
	// against each brush rather than against the chunk.
	if (n < 0)
	{
		os::log("B3D brush texture count out of range", File->getFileName(), LOG_ERROR);
		return false;
	}
	// Four ids are kept per brush, and the rest are read and discarded so that the next brush
	// starts at the right byte: a count of 6 gives used 4 and extra 2.
	const u32 used = n < 4 ? static_cast<u32>(n) : 4;
	const u32 extra = static_cast<u32>(n) - used;

	while (Pos < chunkEnd())
	{
		core::stringc name;
		readString(name);
		SB3dMaterial m;
		f32 colour[5];
		// Also makes sure all n texture ids are present, so the reads in the two loops below
		// cannot fail and leave t unset.
		if (!readFloats(colour, 5) || !readInt(m.blend) || !readInt(m.fx) || !fits(4ull * static_cast<u32>(n)))
		{
			os::log("B3D brush entry cut short", File->getFileName(), LOG_WARNING);
			break;
		}
		m.red = colour[0];
		m.green = colour[1];
		m.blue = colour[2];
		// Alpha decides transparency and scales vertex alpha: kept to [0, 1], and a value that is
		// not a number counts as opaque.
		m.alpha = std::isnan(colour[3]) ? 1.f : std::min(std::max(colour[3], 0.f), 1.f);
		m.shininess = colour[4];

		for (u32 i = 0; i < used; ++i)
		{
			// The unsigned comparison turns both negative ids and ids past the list into -1, the
			// mark of an empty slot. The list must already be filled, so textures are found when
			// TEXS comes before BRUS.
			s32 t;
			readInt(t);
			m.textures[i] = static_cast<u32>(t) < textures.size() ? t : -1;
		}
		for (u32 i = 0; i < extra; ++i)
		{
			s32 t;
			readInt(t);
			if (warnTextures && t != -1)
			{
				os::log("Too many textures used in one material", File->getFileName(), LOG_WARNING);
				warnTextures = false;
			}
		}

		// A texture meant for the second unit moves there; then empty slots close up.
		if (m.textures[0] >= 0 && (textures[m.textures[0]].flags & 0x10000))
			std::swap(m.textures[0], m.textures[1]);
		// Moves used slots to the front in order: with four slots, {-1, 5, -1, 7} becomes {5, 7,
		// -1, -1}. A lone texture that was just moved to the second slot therefore returns to the
		// first, while two textures keep their exchanged order.
		u32 filled = 0;
		for (u32 i = 0; i < video::MaterialMaxTextures; ++i)
			if (m.textures[i] >= 0)
				std::swap(m.textures[filled++], m.textures[i]);

		video::SMaterial& mat = m.material;
		const SB3dTexture* first = m.textures[0] >= 0 ? &textures[m.textures[0]] : 0;
		const SB3dTexture* second = m.textures[1] >= 0 ? &textures[m.textures[1]] : 0;
		// The cases run by precedence: a second texture decides first, then the first texture's
		// flags, then the brush's alpha. A first texture with both bits 2 and 4 set thus takes the
		// blended type of bit 2.
		if (second)
		{
			if (m.alpha == 1.f)
			{
				mat.Type = second->blend == 5 ? video::MaterialType::LightmapM2 : video::MaterialType::Lightmap;
				mat.Lighting = false;
			}
			else
			{
				mat.Type = video::MaterialType::TransparentVertexAlpha;
				// Blended surfaces leave the depth buffer alone, as they would otherwise hide
				// geometry drawn later behind them.
				mat.ZWriteEnable = false;
			}
		}
		else if (first && (first->flags & 2))
		{
			mat.Type = video::MaterialType::TransparentAlphaChannel;
			mat.ZWriteEnable = false;
		}
		else if (first && (first->flags & 4))
			mat.Type = video::MaterialType::TransparentAlphaChannelRef;
		else if (first && (first->flags & 0xC0))
			mat.Type = video::MaterialType::SphereMap;
		else if (m.alpha != 1.f)
		{
			mat.Type = video::MaterialType::TransparentVertexAlpha;
			mat.ZWriteEnable = false;
		}
		else
			mat.Type = video::MaterialType::Solid;

		mat.Diffuse = video::SColorf(m.red, m.green, m.blue, m.alpha).toSColor();
		mat.ColorMaterial = video::ColorMaterialMode::None;
		if (m.fx & 1)
		{
			mat.Ambient = video::SColor(255, 255, 255, 255);
			mat.Lighting = false;
		}
		else
			mat.Ambient = mat.Diffuse;
		if (m.fx & 2)
			mat.ColorMaterial = video::ColorMaterialMode::DiffuseAndAmbient;
		if (m.fx & 4)
			mat.GouraudShading = false;
		if (m.fx & 0x10)
			mat.BackfaceCulling = false;
		// Comes after the type selection on purpose, because it replaces whatever type was chosen
		// above.
		if (m.fx & 0x20)
		{
			mat.Type = video::MaterialType::TransparentVertexAlpha;
			mat.ZWriteEnable = false;
		}
		mat.Shininess = m.shininess;
		materials.pushBack(m);
	}
	skipChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkNODE(ISkinnedMesh::SJoint* parent, u32 depth)
{
	// Each nesting level costs a recursive call, so the cap bounds stack use. The skipped node
	// loses its whole subtree, but loading goes on.
	if (depth >= MaxNodeDepth)
	{
		os::log("B3D nodes nested too deeply - skipping", File->getFileName(), LOG_WARNING);
		skipChunk();
		return true;
	}
	ISkinnedMesh::SJoint* joint = AnimatedMesh->addJoint(parent);
	readString(joint->Name);

	// The defaults form an identity transformation (no offset, scale 1, rotation w 1), which stays
	// in place if the ten values are cut short.
	f32 v[10] = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
	if (!readFloats(v, 10))
		os::log("B3D node transformation cut short", File->getFileName(), LOG_WARNING);
	joint->Animatedposition.set(v[0], v[1], v[2]);
	joint->Animatedscale.set(v[3], v[4], v[5]);
	// The file stores the rotation's w first, in v[6], while the constructor takes it last.
	joint->Animatedrotation = core::quaternion(v[7], v[8], v[9], v[6]);

	core::matrix4 translation;
	translation.setTranslation(joint->Animatedposition);
	core::matrix4 rotation;
	joint->Animatedrotation.getMatrixTransposed(rotation);
	core::matrix4 scale;
	scale.setScale(joint->Animatedscale);
	// The right-hand factor acts first, as in parent times local below: scale, then rotate, then
	// translate. GlobalMatrix must be ready before the child chunks are read, since child joints
	// and this node's vertices are transformed with it.
	joint->LocalMatrix = translation * rotation * scale;
	joint->GlobalMatrix = parent ? parent->GlobalMatrix * joint->LocalMatrix : joint->LocalMatrix;

	while (pushChunk())
	{
		const c8* tag = chunkStack.getLast().tag;
		bool ok = true;
		if (isTag(tag, "NODE"))
			ok = readChunkNODE(joint, depth + 1);
		else if (isTag(tag, "MESH"))
		{
			// Vertex ids in the file count from 0 in each mesh, while baseVertices holds the
			// vertices of all meshes. If 100 are stored already, id 5 of this mesh means entry
			// 105. The value holds until the next MESH chunk, so BONE chunks in child nodes
			// resolve against it too.
			meshVertexStart = baseVertices.size();
			ok = readChunkMESH(joint);
		}
		else if (isTag(tag, "BONE"))
			ok = readChunkBONE(joint);
		else if (isTag(tag, "KEYS"))
			ok = readChunkKEYS(joint);
		else if (isTag(tag, "ANIM"))
			ok = readChunkANIM();
		else
		{
			os::log("Unknown chunk found in node chunk - skipping");
			skipChunk();
		}
		if (!ok)
			return false;
	}
	skipChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkMESH(ISkinnedMesh::SJoint* joint)
{
	s32 brushId = -1;
	readInt(brushId);
	// Both flags describe the current mesh's vertices and are set again by its VRTS chunk; without
	// the reset, one mesh with normals would stop them being computed for the next.
	normalsInFile = false;
	hasVertexColors = false;

	while (pushChunk())
	{
		const c8* tag = chunkStack.getLast().tag;
		bool ok = true;
		if (isTag(tag, "VRTS"))
			ok = readChunkVRTS(joint);
		else if (isTag(tag, "TRIS"))
		{
			SSkinMeshBuffer* buffer = AnimatedMesh->addMeshBuffer();
			if (SB3dMaterial* m = brush(brushId))
			{
				// Must precede the copy, since the buffer receives its textures as part of the
				// material.
				loadTextures(*m);
				buffer->Material = m->material;
			}
			ok = readChunkTRIS(buffer, AnimatedMesh->getMeshBufferCount() - 1, brushId);
		}
		else
		{
			os::log("Unknown chunk found in mesh - skipping");
			skipChunk();
		}
		if (!ok)
			return false;
	}
	skipChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkVRTS(ISkinnedMesh::SJoint* joint)
{
	s32 flags = 0, sets = 0, setSize = 0;
	readInt(flags);
	readInt(sets);
	readInt(setSize);
	// These limits keep a vertex within 3 + 3 + 4 + 2 * 3 = 16 floats, the size of the array v
	// below.
	if (sets < 0 || setSize < 0 || sets > 2 || setSize > 3)
	{
		os::log("tex_coord_sets or tex_coord_set_size too big", File->getFileName(), LOG_ERROR);
		return false;
	}
	u32 size = 3;
	if (flags & 1)
	{
		normalsInFile = true;
		size += 3;
	}
	if (flags & 2)
	{
		hasVertexColors = true;
		size += 4;
	}
	size += static_cast<u32>(sets * setSize);
	// Counts whole vertices and ignores a remainder. With normals and one set of two coordinates a
	// vertex has 8 floats, so 100 bytes give 25 floats and 3 vertices. The size is at least 3, so
	// the division is always defined.
	const u32 count = (chunkEnd() - Pos) / 4 / size;
	baseVertices.reallocate(baseVertices.size() + count + 1);
	bufferVertexOf.reallocate(bufferVertexOf.size() + count + 1);
	bufferOf.reallocate(bufferOf.size() + count + 1);

	f32 v[3 + 3 + 4 + 6];
	for (u32 i = 0; i < count; ++i)
	{
		readFloats(v, size);
		const f32* p = v + 3;
		core::vector3df normal;
		video::SColorf colour(1, 1, 1, 1);
		if (flags & 1)
		{
			normal.set(p[0], p[1], p[2]);
			p += 3;
		}
		if (flags & 2)
		{
			colour = video::SColorf(p[0], p[1], p[2], p[3]);
			p += 4;
		}
		// Sets with one coordinate stay at (0, 0), and a third coordinate is ignored.
		core::vector2df tc[2];
		for (s32 set = 0; set < 2 && set < sets; ++set)
			if (setSize >= 2)
				tc[set].set(p[set * setSize], p[set * setSize + 1]);

		video::S3DVertex2TCoords vertex(core::vector3df(v[0], v[1], v[2]), normal, colour.toSColor(), tc[0], tc[1]);
		// Vertices are stored in the model's space, not the node's, so buffers need no further
		// node matrix. The normal is rotated without the translation.
		joint->GlobalMatrix.transformVect(vertex.Pos);
		joint->GlobalMatrix.rotateVect(vertex.Normal);
		// after the node's matrix, which may itself hold values that are not numbers
		finite.fix(vertex.Pos);
		finite.fix(vertex.TCoords);
		finite.fix(vertex.TCoords2);
		if (!isFiniteVector(vertex.Normal))
			vertex.Normal.set(0.f, 0.f, 0.f);
		baseVertices.pushBack(vertex);
		// The three arrays run parallel, indexed by base vertex id; -1 means the vertex has not
		// been placed in a mesh buffer yet.
		bufferVertexOf.pushBack(-1);
		bufferOf.pushBack(-1);
	}
	skipChunk();
	return true;
}

// Turns each triangle's base vertex ids into 16-bit indices, copying a base vertex into the buffer
// on its first use there. A valid brush of its own replaces the mesh's; otherwise the mesh's brush
// still supplies colour, alpha and texture scale.
bool CB3DMeshFileLoader::readChunkTRIS(SSkinMeshBuffer* buffer, u32 bufferIndex, s32 meshBrush)
{
	s32 brushId = -1;
	readInt(brushId);
	SB3dMaterial* remembered = brush(brushId);
	if (remembered)
	{
		loadTextures(*remembered);
		buffer->Material = remembered->material;
	}
	else
		remembered = brush(meshBrush);

	buffer->Indices.reallocate(buffer->Indices.size() + (chunkEnd() - Pos) / 4 + 1);
	// The base vertex of each buffer vertex, for writing computed normals back.
	std::vector<u32> baseOf;
	bool shared = false;
	bool ok = true;
	while (fits(12))
	{
		u32 ids[3];
		for (u32& id : ids)
		{
			s32 raw;
			readInt(raw);
			id = static_cast<u32>(raw) + meshVertexStart;
		}
		// Counts the corners this buffer does not hold yet. A new vertex named twice counts twice,
		// so the estimate can be too high but never too low. At 65533 vertices three fresh ones
		// still fit; at 65534 they do not.
		u32 fresh = 0;
		for (u32 id : ids)
		{
			if (id >= baseVertices.size())
			{
				os::log("Illegal vertex index found", File->getFileName(), LOG_ERROR);
				ok = false;
				break;
			}
			fresh += bufferOf[id] != static_cast<s32>(bufferIndex);
		}
		if (!ok)
			break;

		// A full 16-bit buffer is continued in a further buffer with the same material.
		if (buffer->getVertexCount() + fresh > MaxBufferVertices)
		{
			// The finished buffer needs its normals now, while baseOf still describes it; the call
			// at the end of the chunk sees the last buffer alone.
			if (!normalsInFile)
				computeNormals(buffer, baseOf);
			baseOf.clear();
			SSkinMeshBuffer* next = AnimatedMesh->addMeshBuffer();
			next->Material = buffer->Material;
			buffer = next;
			bufferIndex = AnimatedMesh->getMeshBufferCount() - 1;
		}

		for (u32 id : ids)
		{
			// The maps remember one buffer per base vertex, so a vertex placed elsewhere is
			// forgotten and copied again here. Bone weights read later reach this latest copy and
			// not the earlier one.
			if (bufferOf[id] != -1 && bufferOf[id] != static_cast<s32>(bufferIndex))
			{
				bufferOf[id] = -1;
				bufferVertexOf[id] = -1;
				shared = true;
			}
			if (bufferOf[id] != -1)
				continue;
			const video::S3DVertex2TCoords& base = baseVertices[id];
			// The first vertex with nonzero second coordinates converts the whole buffer, as a
			// buffer has one vertex type; later vertices follow the type then in force.
			if (base.TCoords2 != core::vector2df(0, 0))
				buffer->convertTo2TCoords();
			video::S3DVertex* added;
			if (buffer->getVertexType() == video::EVT_2TCOORDS)
			{
				buffer->Vertices_2TCoords.pushBack(base);
				added = &buffer->Vertices_2TCoords.getLast();
			}
			else
			{
				buffer->Vertices_Standard.pushBack(video::S3DVertex(base.Pos, base.Normal, base.Color, base.TCoords));
				added = &buffer->Vertices_Standard.getLast();
			}
			bufferVertexOf[id] = static_cast<s32>(buffer->getVertexCount()) - 1;
			bufferOf[id] = static_cast<s32>(bufferIndex);
			baseOf.push_back(id);
			if (remembered)
			{
				// Without colours in the file the brush's diffuse colour is used, alpha included.
				// With them, a fully opaque vertex takes the brush's alpha (0.5 gives 127), while
				// one already below 255 keeps its own.
				if (!hasVertexColors)
					added->Color = remembered->material.Diffuse;
				else if (added->Color.getAlpha() == 255)
					added->Color.setAlpha(static_cast<u32>(static_cast<s32>(255 * remembered->alpha)));
				if (remembered->textures[0] >= 0)
				{
					// Scales the copy in the buffer, not the base vertex, so a vertex used by
					// several buffers is scaled once in each.
					const SB3dTexture& t = textures[remembered->textures[0]];
					added->TCoords.X *= t.scaleX;
					added->TCoords.Y *= t.scaleY;
				}
			}
		}
		for (u32 id : ids)
			buffer->Indices.pushBack(static_cast<u16>(bufferVertexOf[id]));
	}
	if (!ok)
		return false;
	skipChunk();
	if (!normalsInFile)
		computeNormals(buffer, baseOf);
	if (shared)
		os::log("B3dMeshLoader: Warning, different meshbuffers linking to the same vertex, this will cause problems with animated meshes");
	return true;
}

bool CB3DMeshFileLoader::readChunkBONE(ISkinnedMesh::SJoint* joint)
{
	while (fits(8))
	{
		s32 id;
		f32 strength;
		readInt(id);
		readFloat(strength);
		const u32 v = static_cast<u32>(id) + meshVertexStart;
		// A weight needs a vertex that some TRIS chunk has already placed in a buffer, so the
		// triangles must come before the bones. The upper limit on the buffer number exists
		// because buffer_id has 16 bits.
		if (v >= baseVertices.size() || bufferVertexOf[v] == -1 || bufferOf[v] > 0xFFFF)
		{
			os::log("B3dMeshLoader: Weight has bad vertex id (no link to meshbuffer index found)");
			continue;
		}
		// Also drops a strength that is not a number, as the comparison is then false.
		if (strength > 0)
		{
			ISkinnedMesh::SWeight* w = AnimatedMesh->addWeight(joint);
			w->strength = strength;
			w->vertex_id = static_cast<u32>(bufferVertexOf[v]);
			w->buffer_id = static_cast<u16>(bufferOf[v]);
		}
	}
	skipChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkKEYS(ISkinnedMesh::SJoint* joint)
{
	s32 flags = 0;
	readInt(flags);
	// Record size in bytes: the frame number plus the channels present. Positions and rotations
	// together give 4 + 12 + 16 = 32. Even with no channel it is 4, so the loop always advances.
	const u32 size = 4 + ((flags & 1) ? 12 : 0) + ((flags & 2) ? 12 : 0) + ((flags & 4) ? 16 : 0);

	SKeyReducer<ISkinnedMesh::SPositionKey, core::vector3df> positions(&ISkinnedMesh::SPositionKey::position);
	SKeyReducer<ISkinnedMesh::SScaleKey, core::vector3df> scales(&ISkinnedMesh::SScaleKey::scale);
	SKeyReducer<ISkinnedMesh::SRotationKey, core::quaternion> rotations(&ISkinnedMesh::SRotationKey::rotation);
	while (fits(size))
	{
		s32 fileFrame;
		readInt(fileFrame);
		// File frames count from 1, the mesh's from 0.
		const f32 frame = static_cast<f32>(fileFrame) - 1;
		f32 v[4];
		if (flags & 1)
		{
			readFloats(v, 3);
			positions.add(joint->PositionKeys, frame, core::vector3df(v[0], v[1], v[2]));
		}
		if (flags & 2)
		{
			readFloats(v, 3);
			scales.add(joint->ScaleKeys, frame, core::vector3df(v[0], v[1], v[2]));
		}
		if (flags & 4)
		{
			readFloats(v, 4);
			rotations.add(joint->RotationKeys, frame, core::quaternion(v[1], v[2], v[3], v[0]));
		}
	}
	skipChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkANIM()
{
	s32 flags = 0, frames = 0;
	f32 fps = 0;
	readInt(flags);
	readInt(frames);
	// A missing, zero or negative speed leaves the mesh's own default in place. The two integers
	// before it are read to reach it.
	if (readFloat(fps) && fps > 0)
	{
		AnimatedMesh->setAnimationSpeed(fps);
		c8 text[32];
		// One byte is held back for the terminating zero, which to_chars does not write.
		const std::to_chars_result r = std::to_chars(text, text + sizeof(text) - 1, fps);
		*r.ptr = 0;
		os::log("FPS", text, LOG_DEBUG);
	}
	skipChunk();
	return true;
}

// ---------------------------------------------------------------- materials and normals

CB3DMeshFileLoader::SB3dMaterial* CB3DMeshFileLoader::brush(s32 id)
{
	// The cast makes -1 the largest unsigned value, so "no brush" and ids past the list both give
	// 0. The pointer stays valid while nodes are read, because brushes are added from BRUS chunks
	// at the top level alone.
	return static_cast<u32>(id) < materials.size() ? &materials[static_cast<u32>(id)] : 0;
}

void CB3DMeshFileLoader::loadTextures(SB3dMaterial& m)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	io::IFileSystem* fs = SceneManager ? SceneManager->getFileSystem() : 0;
	if (!driver || !fs)
		return;
	io::IAttributes* params = SceneManager->getParameters();
	const bool ignoreMipmaps = params && params->getAttributeAsBool("B3D_IgnoreMipmapFlag");
	const core::stringc texturePath = params ? params->getAttributeAsString("B3D_TexturePath") : core::stringc();

	// These flags belong to the shared driver, so they are saved here and restored at the end; an
	// early return added in between would leave them changed for other loaders.
	const bool previous32 = driver->getTextureCreationFlag(video::TextureCreationFlag::Always32Bit);
	const bool previousMipMaps = driver->getTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps);
	driver->setTextureCreationFlag(video::TextureCreationFlag::Always32Bit, true);
	io::path fileDir;
	core::splitPath(File->getFileName(), &fileDir);

	for (u32 i = 0; i < video::MaterialMaxTextures; ++i)
	{
		if (m.textures[i] < 0)
			continue;
		const SB3dTexture& t = textures[m.textures[i]];
		// A slot that already has its texture is skipped, since the same brush comes through here
		// again for each mesh or triangle chunk that uses it.
		if (t.name.empty() || m.material.getTexture(i))
			continue;
		if (!ignoreMipmaps)
			driver->setTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps, (t.flags & 8) != 0);

		const s32 sep = core::lastSeparator(t.name);
		const io::path baseName = sep >= 0 ? t.name.subString(sep + 1, t.name.size() - sep - 1) : t.name;
		io::path candidates[3];
		u32 count = 0;
		if (!texturePath.empty())
			candidates[count++] = texturePath + "/" + t.name;
		candidates[count++] = t.name;
		if (!fileDir.empty())
			candidates[count++] = fileDir + baseName;
		// If no candidate exists, the bare file name goes to the driver. For "maps/wall.png" the
		// order is the configured path plus the full name, the full name itself, then "wall.png"
		// in the model's own directory.
		io::path chosen = baseName;
		for (u32 c = 0; c < count; ++c)
			if (fs->fileExists(candidates[c]))
			{
				chosen = candidates[c];
				break;
			}
		m.material.setTexture(i, driver->getTextureFromPath(chosen));
		if (t.flags & 0x10)
			m.material.Layers[i].TextureWrapU = video::TextureClamp::Clamp;
		if (t.flags & 0x20)
			m.material.Layers[i].TextureWrapV = video::TextureClamp::Clamp;
	}
	driver->setTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps, previousMipMaps);
	driver->setTextureCreationFlag(video::TextureCreationFlag::Always32Bit, previous32);
}

// Sums the unit normals of the triangles around each vertex, so every triangle counts equally
// whatever its area, and then normalises the sum. It adds to the normals already present and so
// must run once per buffer.
void CB3DMeshFileLoader::computeNormals(SSkinMeshBuffer* buffer, const std::vector<u32>& baseOf)
{
	const u32 vertexCount = buffer->getVertexCount();
	for (u32 i = 0; i + 2 < buffer->Indices.size(); i += 3)
	{
		const u16* idx = &buffer->Indices[i];
		const core::vector3df& p0 = buffer->getPosition(idx[0]);
		const core::vector3df normal = (buffer->getPosition(idx[1]) - p0).crossProduct(buffer->getPosition(idx[2]) - p0).normalize();
		for (u32 c = 0; c < 3; ++c)
			buffer->getNormal(idx[c]) += normal;
	}
	for (u32 i = 0; i < vertexCount; ++i)
	{
		buffer->getNormal(i).normalize();
		// Entry i of baseOf belongs to buffer vertex i, as both are appended together. Writing the
		// normal back means that a copy of this vertex in a later buffer starts from it instead of
		// from zero.
		if (i < baseOf.size())
			baseVertices[baseOf[i]].Normal = buffer->getNormal(i);
	}
}

} // end namespace scene
} // end namespace qel
