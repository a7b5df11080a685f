// Reader of MS3D models. The whole file is read into memory and walked with a bounded cursor;
// every record, list and index is checked before use, and any breach fails the load. The file is
// right-handed: z is negated, corners are taken in reverse, joint matrices are reflected.
#include "scene/formats/CMS3DMeshFileLoader.h"
#include "scene/formats/meshFileChecks.h"
#include "io/IReadFile.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "scene/ISceneManager.h"
#include "scene/ISkinnedMesh.h"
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

// Turns the bytes of a model into a skinned mesh in two stages. First the tables are read in file
// order into vectors, because later tables index earlier ones, while materials and joints go
// straight into the mesh. Then the joints are linked by name and the triangles are turned into
// vertices, weights and indices, which needs the groups, materials and joints complete. One cursor
// is passed by reference through the readers, so each must leave it exactly at the start of the
// next table. The caller finalizes the mesh only after a successful run and drops it otherwise.
constexpr u32 MaxJointDepth = 256;
// A buffer may take a whole triangle while it holds at most 65532 vertices: three more make 65535,
// so the highest index is 65534 and fits in 16 bits.
constexpr u32 BufferVertexLimit = 65535 - 3;
const c8* const Corrupted = "Loading failed. Corrupted data found.";

struct SCursor
{
	const u8* P;
	const u8* End;

	// Compares sizes instead of advancing P, so a huge n can neither overflow the pointer nor pass
	// the test.
	bool has(u64 n) const { return static_cast<u64>(End - P) >= n; }
	u64 left() const { return static_cast<u64>(End - P); }

	// Callers check has() first.
	u8 u8v() { return *P++; }
	u16 u16v()
	{
		const u16 v = static_cast<u16>(P[0] | P[1] << 8);
		P += 2;
		return v;
	}
	u32 u32v()
	{
		const u32 v = static_cast<u32>(P[0]) | static_cast<u32>(P[1]) << 8 | static_cast<u32>(P[2]) << 16
			| static_cast<u32>(P[3]) << 24;
		P += 4;
		return v;
	}
	s32 s32v() { return static_cast<s32>(u32v()); }
	f32 f32v()
	{
		const u32 bits = u32v();
		f32 f;
		std::memcpy(&f, &bits, 4);
		return f;
	}
	core::vector3df vec()
	{
		// x and y are read in their own declarations because the order in which call arguments are
		// evaluated is not fixed; only the last read may sit in the call.
		const f32 x = f32v(), y = f32v();
		return core::vector3df(x, y, f32v());
	}
	// Reads a fixed-size field. The text ends at the first zero byte or at the field's end, but
	// the cursor moves over the whole field: with size 32 and a zero at offset 5, it yields 5
	// characters and advances 32.
	core::stringc text(u32 size)
	{
		const u8* zero = static_cast<const u8*>(std::memchr(P, 0, size));
		core::stringc s(reinterpret_cast<const c8*>(P), static_cast<u32>((zero ? zero : P + size) - P));
		P += size;
		return s;
	}
};

struct SVertex
{
	core::vector3df Pos;
	u8 Bone;
};

// Corner holds indices into the vertex table, checked as they are read. Group can only be checked
// once readGroups knows how many groups there are.
struct STriangle
{
	u16 Corner[3];
	core::vector3df Normal[3];
	f32 S[3], T[3];
	u8 Group;
};

struct SGroup
{
	std::vector<u16> Triangles;
	u8 Material;
};

// Additional influences of one vertex. Weights[0] belongs to the vertex's own Bone, Weights[1] and
// Weights[2] to Bones[0] and Bones[1]; Bones[2] has no stored weight and takes what remains.
struct SExtra
{
	u8 Bones[3];
	u8 Weights[3];
};

// Where a corner's vertex went: buffer and index.
struct SCornerRef
{
	u32 Buffer;
	u16 Index;
};

// Bit key of a vertex for finding equal vertices quickly; -0 is folded into 0.
struct SVertexKey
{
	u32 Bits[12];
	bool operator==(const SVertexKey& o) const { return !std::memcmp(Bits, o.Bits, sizeof(Bits)); }
};

struct SVertexKeyHash
{
	size_t operator()(const SVertexKey& k) const
	{
		u64 h = 1469598103934665603ull;
		for (u32 b : k.Bits)
			h = (h ^ b) * 1099511628211ull;
		return static_cast<size_t>(h);
	}
};

bool keyOf(const video::S3DVertex& v, SVertexKey& key)
{
	const f32 f[] = {v.Pos.X, v.Pos.Y, v.Pos.Z, v.Normal.X, v.Normal.Y, v.Normal.Z, v.TCoords.X, v.TCoords.Y};
	for (u32 i = 0; i < 8; ++i)
	{
		if (std::isnan(f[i]))
			return false; // never equal to anything
		const f32 z = f[i] == 0.f ? 0.f : f[i];
		std::memcpy(&key.Bits[i], &z, 4);
	}
	key.Bits[8] = v.Color.color;
	// Comparison and hash cover all twelve words, so the spare ones need a fixed value or equal
	// vertices would not match.
	key.Bits[9] = key.Bits[10] = key.Bits[11] = 0;
	return true;
}

video::SColor colorOf(SCursor& c)
{
	f32 v[4];
	for (f32& x : v)
		x = c.f32v();
	video::SColorf f(v[0], v[1], v[2], v[3]);
	// Clamps to 0..1 before scaling, so 0.5 gives 127 and 7.0 gives 255. NaN fails the comparison
	// and becomes 0, which keeps the cast to an integer defined.
	auto channel = [](f32 x) { return x > 0.f ? static_cast<u32>(std::min(x, 1.f) * 255.f) : 0u; };
	return video::SColor(channel(f.a), channel(f.r), channel(f.g), channel(f.b));
}

//! Mirrors a rotation matrix from the file's right-handed frame.
void reflect(core::matrix4& m)
{
	// Negates the row and the column of z. Element 10 lies in both, so its two sign changes cancel
	// and it stays as it is.
	m[2] = -m[2];
	m[6] = -m[6];
	m[8] = -m[8];
	m[9] = -m[9];
}

// Holds the state of a single load. The mesh must arrive without buffers or joints, since material
// numbers are used directly as buffer indices and ParentNames runs parallel to the joint list. It
// is not released here on failure; that is left to createMesh.
class CLoad
{
public:
	CLoad(ISceneManager* smgr, ISkinnedMesh* mesh, const io::path& name)
		: SceneManager(smgr), Mesh(mesh), FileName(name)
	{
	}

	//! False (after a log line) when the data is not a valid model.
	bool run(SCursor c)
	{
		if (!c.has(14) || std::memcmp(c.P, "MS3D000000", 10))
			return fail("Not a valid Milkshape3D Model File. Loading failed");
		c.P += 10;
		const s32 version = c.s32v();
		if (version != 3 && version != 4)
			return fail("Only Milkshape3D version 3 and 4 (1.3 to 1.8) is supported. Loading failed");

		if (!readVertices(c) || !readTriangles(c) || !readGroups(c) || !readMaterials(c))
			return fail(Corrupted);
		if (!c.has(12))
			return fail(Corrupted);
		f32 fps = c.f32v();
		// Written as a negated comparison so that NaN is caught too. The rate scales every key
		// time, so it has to be finite and at least 1.
		if (!(fps >= 1.f) || !std::isfinite(fps))
			fps = 1.f;
		Mesh->setAnimationSpeed(fps);
		c.P += 8;
		if (!readJoints(c, fps))
			return fail(Corrupted);
		// The rest of the file is only of use for skinning, so it is ignored when there are no
		// joints.
		if (version == 4 && !Mesh->getAllJoints().empty() && c.left())
		{
			const c8* why = readExtension(c);
			if (why)
				return fail(why);
		}
		if (!linkParents())
			return fail(Corrupted);
		Finite.report("MS3D", FileName);
		return buildBuffers() || fail(Corrupted);
	}

private:
	bool fail(const c8* text)
	{
		os::log(text, FileName, LOG_ERROR);
		return false;
	}

	bool readVertices(SCursor& c)
	{
		if (!c.has(2))
			return false;
		const u16 n = c.u16v();
		// A record is 15 bytes: a skipped byte, three floats, the bone and another skipped byte.
		// Checking the whole table here lets the loop read without further tests.
		if (!c.has(n * 15ull))
			return false;
		Vertices.resize(n);
		for (SVertex& v : Vertices)
		{
			c.u8v();
			v.Pos = c.vec();
			v.Pos.Z = -v.Pos.Z;
			Finite.fix(v.Pos);
			v.Bone = c.u8v();
			c.u8v();
		}
		return true;
	}

	bool readTriangles(SCursor& c)
	{
		if (!c.has(2))
			return false;
		const u16 n = c.u16v();
		// A record is 70 bytes: 2 skipped, 6 of corners, 36 of normals, 24 of texture coordinates,
		// 1 skipped and 1 for the group.
		if (!c.has(n * 70ull))
			return false;
		Triangles.resize(n);
		for (STriangle& t : Triangles)
		{
			c.u16v();
			for (u16& i : t.Corner)
				if ((i = c.u16v()) >= Vertices.size())
					return false;
			for (core::vector3df& v : t.Normal)
			{
				v = c.vec();
				v.Z = -v.Z;
				Finite.fix(v);
			}
			for (f32& s : t.S)
				Finite.fix(s = c.f32v());
			for (f32& s : t.T)
				Finite.fix(s = c.f32v());
			c.u8v();
			t.Group = c.u8v();
		}
		return true;
	}

	bool readGroups(SCursor& c)
	{
		if (!c.has(2))
			return false;
		const u16 n = c.u16v();
		Groups.resize(n);
		for (SGroup& g : Groups)
		{
			if (!c.has(35))
				return false;
			c.P += 33;
			const u16 count = c.u16v();
			// Groups vary in length, so each is checked by itself: its triangle list plus the
			// material byte behind it.
			if (!c.has(count * 2ull + 1))
				return false;
			g.Triangles.resize(count);
			for (u16& t : g.Triangles)
				if ((t = c.u16v()) >= Triangles.size())
					return false;
			g.Material = c.u8v();
			// 255 is replaced by the first material. readMaterials makes sure that buffer 0 exists
			// even in a file without materials.
			if (g.Material == 255)
				g.Material = 0;
		}
		for (const STriangle& t : Triangles)
			if (t.Group >= Groups.size())
				return false;
		return true;
	}

	bool readMaterials(SCursor& c)
	{
		if (!c.has(2))
			return false;
		const u16 n = c.u16v();
		if (!c.has(n * 361ull))
			return false;
		MaterialCount = n;
		if (!n)
			Mesh->addMeshBuffer();
		video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
		io::path dir = FileName;
		const s32 slash = core::lastSeparator(dir);
		// Keeps the separator: "models/a.ms3d" gives "models/", and a bare file name gives an
		// empty directory.
		dir = slash >= 0 ? dir.subString(0, slash + 1) : io::path();
		for (u32 i = 0; i < n; ++i)
		{
			video::SMaterial& m = Mesh->addMeshBuffer()->Material;
			c.P += 32;
			m.Type = video::MaterialType::Solid;
			m.Ambient = colorOf(c);
			m.Diffuse = colorOf(c);
			m.Specular = colorOf(c);
			m.Emissive = colorOf(c);
			m.Shininess = c.f32v();
			c.P += 5;
			// The first name goes to texture layer 0, the second to layer 2. Both fields are
			// consumed even when no texture is set, which keeps the cursor on the record grid.
			for (u32 layer : {0u, 2u})
			{
				core::stringc name = c.text(128);
				name.trim(" \t\n\r");
				if (name.empty() || !driver)
					continue;
				io::path file(name.c_str());
				// Any directory stored with the name is dropped, so textures are looked for beside
				// the model.
				core::stripDirectory(file);
				m.setTexture(layer, driver->getTextureFromPath(dir + file));
			}
		}
		for (const SGroup& g : Groups)
			if (g.Material >= Mesh->getMeshBuffers().size())
				return false;
		return true;
	}

	bool readJoints(SCursor& c, f32 fps)
	{
		if (!c.has(2))
			return false;
		const u16 n = c.u16v();
		for (u32 j = 0; j < n; ++j)
		{
			if (!c.has(93))
				return false;
			ISkinnedMesh::SJoint* joint = Mesh->addJoint();
			c.u8v();
			joint->Name = c.text(32);
			ParentNames.push_back(c.text(32));
			const core::vector3df rotation = c.vec();
			const core::vector3df position = c.vec();
			const u16 rotationKeys = c.u16v();
			const u16 positionKeys = c.u16v();
			// Covers both key lists at once, each key being a time and three floats, so the two
			// loops below need no checks.
			if (!c.has((rotationKeys + positionKeys) * 16ull))
				return false;

			joint->LocalMatrix.makeIdentity();
			joint->LocalMatrix.setRotationRadians(rotation);
			reflect(joint->LocalMatrix);
			const core::vector3df translation(position.X, position.Y, -position.Z);
			joint->LocalMatrix.setTranslation(translation);
			joint->Animatedposition = translation;
			const core::vector3df angles = joint->LocalMatrix.getRotationDegrees() * core::DEGTORAD;
			joint->Animatedrotation.set(angles.X, angles.Y, angles.Z);

			for (u32 k = 0; k < rotationKeys; ++k)
			{
				ISkinnedMesh::SRotationKey* key = Mesh->addRotationKey(joint);
				// Key times are multiplied by the frame rate and moved down by one: at 24 frames
				// per second, time 0.5 becomes frame 11.
				key->frame = c.f32v() * fps - 1;
				core::matrix4 r;
				r.setRotationRadians(c.vec());
				reflect(r);
				// Key rotations are relative to the joint's rest pose, so they are combined with
				// it to get the full local rotation.
				r = joint->LocalMatrix * r;
				key->rotation = core::quaternion(r.getTransposed());
			}
			for (u32 k = 0; k < positionKeys; ++k)
			{
				ISkinnedMesh::SPositionKey* key = Mesh->addPositionKey(joint);
				key->frame = c.f32v() * fps - 1;
				const core::vector3df v = c.vec();
				// Adds the key's offset to the rest position, with z negated in both terms just as
				// in the joint's translation.
				key->position.set(position.X + v.X, position.Y + v.Y, -v.Z - position.Z);
			}
		}
		return true;
	}

	// Skips a comment block: count, then per comment an index (except the model block) and text.
	static bool skipComments(SCursor& c, bool indexed)
	{
		if (!c.has(4))
			return false;
		const s32 count = c.s32v();
		// A count of zero or below runs no pass and leaves the cursor right after the count.
		for (s32 i = 0; i < count; ++i)
		{
			if (!c.has(indexed ? 8 : 4))
				return false;
			if (indexed)
				c.u32v();
			const s32 length = c.s32v();
			if (length < 0 || !c.has(static_cast<u64>(length)))
				return false;
			c.P += length;
		}
		return true;
	}

	// Returns null on success, else the text to log. After the four comment blocks, each further
	// part is optional: the data may end before it, but a part that has begun must be complete.
	const c8* readExtension(SCursor& c)
	{
		if (!c.has(4))
			return Corrupted;
		c.u32v();
		for (bool indexed : {true, true, true, false})
			if (!skipComments(c, indexed))
				return Corrupted;
		if (c.left())
		{
			if (!c.has(4))
				return Corrupted;
			const s32 sub = c.s32v();
			const u32 record = sub == 1 ? 6 : 10;
			if (!c.has(static_cast<u64>(record) * Vertices.size()))
				return Corrupted;
			// Sub-version 1 stores weights as 0..255, the others as percentages, so 255 and 100
			// respectively stand for full strength.
			WeightScale = sub == 1 ? 1.f / 255.f : 0.01f;
			Extras.resize(Vertices.size());
			for (SExtra& e : Extras)
			{
				std::memcpy(e.Bones, c.P, 3);
				std::memcpy(e.Weights, c.P + 3, 3);
				c.P += record;
			}
		}
		if (c.left())
		{
			if (!c.has(4 + 12ull * Mesh->getAllJoints().size()))
				return "Loading failed. Corrupted data found";
			c.P += 4 + 12ull * Mesh->getAllJoints().size();
		}
		if (c.left())
		{
			if (!c.has(8))
				return Corrupted;
			c.P += 8;
		}
		return 0;
	}

	//! Makes each joint the child of the first other joint named as its parent; false for a
	//! chain deeper than MaxJointDepth or a loop.
	bool linkParents()
	{
		core::array<ISkinnedMesh::SJoint*>& joints = Mesh->getAllJoints();
		std::unordered_map<std::string, std::vector<u32>> byName;
		for (u32 i = 0; i < joints.size(); ++i)
		{
			std::vector<u32>& list = byName[joints[i]->Name.c_str()];
			// Two entries per name are enough: if the first is the joint looking for its parent,
			// the second is the first other one.
			if (list.size() < 2)
				list.push_back(i);
		}
		std::vector<s32> parent(joints.size(), -1);
		for (u32 i = 0; i < joints.size(); ++i)
		{
			auto found = byName.find(ParentNames[i].c_str());
			if (found == byName.end())
				continue;
			for (u32 j : found->second)
				if (j != i)
				{
					parent[i] = static_cast<s32>(j);
					break;
				}
		}
		for (u32 i = 0; i < joints.size(); ++i)
		{
			u32 depth = 0;
			// A loop never reaches a joint without a parent, so it runs into the depth limit just
			// like an overlong chain, and the walk always ends.
			for (s32 p = parent[i]; p >= 0; p = parent[p])
				if (++depth > MaxJointDepth)
					return false;
		}
		// Children are attached only after all chains have passed, so no loop ever gets into the
		// mesh.
		for (u32 i = 0; i < joints.size(); ++i)
			if (parent[i] >= 0)
				joints[parent[i]]->Children.pushBack(joints[i]);
		return true;
	}

	void addWeight(u32 bone, f32 strength, u32 buffer, u32 vertex)
	{
		ISkinnedMesh::SWeight* w = Mesh->addWeight(Mesh->getAllJoints()[bone]);
		w->buffer_id = static_cast<u16>(buffer);
		w->vertex_id = vertex;
		w->strength = strength;
	}

	// Gives a new buffer vertex its joint influences. With percentages 50, 30 and 0, the own bone
	// gets 0.5, Bones[0] gets 0.3 and Bones[2] the remaining 0.2. Bone numbers without a joint are
	// passed over.
	void weigh(u32 fileVertex, u32 buffer, u32 vertex)
	{
		const u32 joints = Mesh->getAllJoints().size();
		const u32 bone = Vertices[fileVertex].Bone;
		if (Extras.empty())
		{
			if (bone < joints)
				addWeight(bone, 1.f, buffer, vertex);
			return;
		}
		const SExtra& e = Extras[fileVertex];
		f32 rest = 1.f;
		const u32 bones[] = {bone, e.Bones[0], e.Bones[1]};
		for (u32 k = 0; k < 3; ++k)
			if (bones[k] < joints && e.Weights[k])
			{
				const f32 strength = e.Weights[k] * WeightScale;
				addWeight(bones[k], strength, buffer, vertex);
				rest -= strength;
			}
		if (e.Bones[2] < joints && rest > 0.f)
			addWeight(e.Bones[2], rest, buffer, vertex);
		if (rest == 1.f && bone < joints)
			addWeight(bone, 1.f, buffer, vertex);
	}

	bool buildBuffers()
	{
		core::array<SSkinMeshBuffer*>& buffers = Mesh->getMeshBuffers();
		// Per material the buffer now being filled; a full one is followed by a fresh copy.
		std::vector<u32> current(buffers.size());
		for (u32 i = 0; i < current.size(); ++i)
			current[i] = i;
		// Lookup tables run parallel to the mesh buffers, so adding a buffer must add a table as
		// well. Vertices are shared only within one buffer, since indices are local to it.
		std::vector<std::unordered_map<SVertexKey, u16, SVertexKeyHash>> known(buffers.size());
		std::vector<SCornerRef> corners(Triangles.size() * 3);
		for (u32 t = 0; t < Triangles.size(); ++t)
		{
			const STriangle& tri = Triangles[t];
			const SGroup& g = Groups[tri.Group];
			u32 b = current[g.Material];
			// Tested once per triangle, before its first corner, so that all three corners land in
			// the same buffer.
			if (buffers[b]->Vertices_Standard.size() > BufferVertexLimit)
			{
				SSkinMeshBuffer* fresh = Mesh->addMeshBuffer();
				fresh->Material = buffers[b]->Material;
				b = current[g.Material] = buffers.size() - 1;
				known.emplace_back();
			}
			SSkinMeshBuffer* buffer = buffers[b];
			const video::SColor color =
				g.Material < MaterialCount ? buffer->Material.Diffuse : video::SColor(255, 255, 255, 255);
			for (u32 k = 0; k < 3; ++k)
			{
				// Negating z turns the winding around; taking corners 2, 1, 0 restores the front
				// side.
				const u32 corner = 2 - k;
				const u32 fileVertex = tri.Corner[corner];
				video::S3DVertex v(Vertices[fileVertex].Pos, tri.Normal[corner], color,
					core::vector2df(tri.S[corner], tri.T[corner]));
				SVertexKey key;
				const bool keyed = keyOf(v, key);
				u16 index;
				auto found = keyed ? known[b].find(key) : known[b].end();
				if (found != known[b].end())
					index = found->second;
				else
				{
					index = static_cast<u16>(buffer->Vertices_Standard.size());
					// Weights are recorded once, when the vertex is created; a corner that reuses
					// a vertex adds none.
					weigh(fileVertex, b, index);
					buffer->Vertices_Standard.pushBack(v);
					if (keyed)
						known[b].emplace(key, index);
				}
				corners[t * 3 + k] = SCornerRef{b, index};
			}
		}
		// Each listed triangle's corners go to the buffer its vertices were put in.
		for (const SGroup& g : Groups)
			for (u16 t : g.Triangles)
				for (u32 k = 0; k < 3; ++k)
					buffers[corners[t * 3 + k].Buffer]->Indices.pushBack(corners[t * 3 + k].Index);
		return true;
	}

	ISceneManager* SceneManager;
	ISkinnedMesh* Mesh;
	io::path FileName;
	SFiniteCoordinates Finite;
	std::vector<SVertex> Vertices;
	std::vector<STriangle> Triangles;
	std::vector<SGroup> Groups;
	std::vector<core::stringc> ParentNames;
	std::vector<SExtra> Extras;
	u32 MaterialCount = 0;
	f32 WeightScale = 0.01f;
};

} // namespace

CMS3DMeshFileLoader::CMS3DMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr) {}

bool CMS3DMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "ms3d");
}

IAnimatedMesh* CMS3DMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || !SceneManager || isEmptyMeshFile(file, "MS3D"))
		return 0;
	const long size = file->getSize();
	// The size must fit in a signed 32-bit number to be comparable with the result of read.
	if (size < 0 || static_cast<unsigned long>(size) > 0x7FFFFFFFul)
		return 0;
	std::vector<u8> data(static_cast<size_t>(size));
	file->seek(0);
	if (file->read(data.data(), static_cast<u32>(size)) != static_cast<s32>(size))
	{
		os::log("Could not read full file. Loading failed", file->getFileName(), LOG_ERROR);
		return 0;
	}
	ISkinnedMesh* mesh = SceneManager->createSkinnedMesh();
	if (!mesh)
		return 0;
	CLoad load(SceneManager, mesh, file->getFileName());
	// The cursor only points into data, which therefore has to stay alive and unchanged until run
	// returns.
	if (!load.run(SCursor{data.data(), data.data() + data.size()}))
	{
		mesh->drop();
		return 0;
	}
	// Comes last, once joints, keys, weights and buffers are all in place.
	mesh->finalize();
	return mesh;
}

} // end namespace scene
} // end namespace qel
