// Reader of Ogre binary meshes. The file starts with the header chunk (id 0x1000 and a version
// line, no length); every other chunk has a 16-bit id and a 32-bit length that counts its own six
// header bytes. Chunk windows are cut to their parent. Strings end with a line feed. Ogre is
// right-handed with counter-clockwise front faces: z is negated and corners are taken in reverse.
// Materials live in text scripts; the script named like the mesh (".material") is read for each
// material's first "texture" line, as the exporters write one script per mesh.
// A linked skeleton file (found beside the mesh) makes the mesh a skinned one: bones become joints,
// bone assignments weights, and the skeleton's animations, one after another, joint keys (the
// file's key frames are offsets from the binding pose). Level-of-detail, poses and morph
// animations are passed over.
#include "scene/formats/COgreMeshFileLoader.h"
#include "scene/formats/CByteCursor.h"
#include "scene/formats/CMeshReadBuffer.h"
#include "scene/formats/meshFileChecks.h"
#include "scene/formats/meshKeys.h"
#include "scene/formats/meshTextures.h"
#include "io/IFileSystem.h"
#include "scene/CMeshBuffer.h"
#include "scene/IMeshManipulator.h"
#include "scene/ISceneManager.h"
#include "scene/ISkinnedMesh.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

constexpr u16 HeaderChunk = 0x1000, MeshChunk = 0x3000, SubmeshChunk = 0x4000, OperationChunk = 0x4010;
constexpr u16 GeometryChunk = 0x5000, DeclarationChunk = 0x5100, ElementChunk = 0x5110, BufferChunk = 0x5200;
constexpr u16 BufferDataChunk = 0x5210, SkeletonLinkChunk = 0x6000, MeshBoneChunk = 0x7000, SubmeshBoneChunk = 0x4100;
// Skeleton files.
constexpr u16 BoneChunk = 0x2000, BoneParentChunk = 0x3000, AnimationChunk = 0x4000, TrackChunk = 0x4100;
constexpr u16 KeyFrameChunk = 0x4110;
constexpr u32 MaxBones = 1u << 12, MaxKeys = 1u << 20;
// Key times are seconds; joint keys count frames at this rate.
constexpr f32 FramesPerSecond = 25.f;
constexpr u32 ChunkHeader = 6;
constexpr u32 BufferVertexLimit = 65535;
const c8* const Format = "Ogre mesh";

// Vertex element types and meanings of the format.
enum : u16
{
	Float1 = 0, Float2 = 1, Float3 = 2, Float4 = 3, ColourType = 4, ColourArgb = 10, ColourAbgr = 11
};
enum : u16
{
	Position = 1, Normal = 4, Diffuse = 5, TextureCoordinates = 7
};

struct SElement
{
	u16 Source, Type, Semantic, Offset, Index;
};

struct SAssignment
{
	u32 Vertex;
	u16 Bone;
	f32 Weight;
};

struct SGeometry
{
	u32 Count = 0;
	std::vector<SElement> Elements;
	std::map<u16, std::pair<u16, SByteCursor>> Buffers; // bind index: vertex size, data
	std::vector<video::S3DVertex> Vertices;
	bool HasNormals = false;
	std::vector<SAssignment> Weights;
};

void readAssignments(SByteCursor c, std::vector<SAssignment>& out)
{
	while (c.has(10))
	{
		const u32 v = c.u32v();
		const u16 b = c.u16v();
		const f32 w = c.f32v();
		if (std::isfinite(w) && w > 0.f)
			out.push_back(SAssignment{v, b, w});
	}
}

//! The mirror of the file's right-handed frame (z negated) applied to a rigid transform.
core::matrix4 mirrored(const core::vector3df& t, const core::quaternion& q, const core::vector3df& scale)
{
	// Rotation matrix of q = (w, x, y, z), column-major m[col * 4 + row].
	const f32 x = q.X, y = q.Y, z = q.Z, w = q.W;
	core::matrix4 m;
	m[0] = 1 - 2 * (y * y + z * z);
	m[1] = 2 * (x * y + w * z);
	m[2] = 2 * (x * z - w * y);
	m[4] = 2 * (x * y - w * z);
	m[5] = 1 - 2 * (x * x + z * z);
	m[6] = 2 * (y * z + w * x);
	m[8] = 2 * (x * z + w * y);
	m[9] = 2 * (y * z - w * x);
	m[10] = 1 - 2 * (x * x + y * y);
	for (u32 col = 0; col < 3; ++col)
		for (u32 row = 0; row < 3; ++row)
			m[col * 4 + row] *= (&scale.X)[col];
	m.setTranslation(t);
	core::matrix4 flip;
	flip[10] = -1;
	return flip * m * flip;
}

//! Hamilton product a * b of quaternions stored as (x, y, z, w).
core::quaternion product(const core::quaternion& a, const core::quaternion& b)
{
	return core::quaternion(a.W * b.X + a.X * b.W + a.Y * b.Z - a.Z * b.Y, a.W * b.Y - a.X * b.Z + a.Y * b.W + a.Z * b.X,
		a.W * b.Z + a.X * b.Y - a.Y * b.X + a.Z * b.W, a.W * b.W - a.X * b.X - a.Y * b.Y - a.Z * b.Z);
}

std::string line(SByteCursor& c)
{
	const u8* end = static_cast<const u8*>(std::memchr(c.P, '\n', c.left()));
	if (!end)
	{
		c.skip(c.left() + 1);
		return std::string();
	}
	std::string s(reinterpret_cast<const c8*>(c.P), static_cast<size_t>(end - c.P));
	c.P = end + 1;
	return s;
}

//! The next chunk's id and a window over its body; false at the end or for a bad length.
bool nextChunk(SByteCursor& c, u16& id, SByteCursor& body)
{
	if (!c.has(ChunkHeader))
		return false;
	id = c.u16v();
	const u32 length = c.u32v();
	if (length < ChunkHeader)
		return false;
	body = c.window(length - ChunkHeader);
	return true;
}

class CLoad
{
public:
	CLoad(ISceneManager* smgr, io::IReadFile* file) : SceneManager(smgr), File(file) {}

	IAnimatedMesh* run(SByteCursor c)
	{
		if (c.u16v() != HeaderChunk)
			return fail("no header chunk, not an Ogre binary mesh");
		const std::string version = line(c);
		if (!c.ok() || version.compare(0, 17, "[MeshSerializer_v") != 0)
			return fail("no serializer version line, not an Ogre binary mesh");
		u16 id;
		SByteCursor body;
		while (nextChunk(c, id, body))
			if (id == MeshChunk)
			{
				readMesh(body);
				break;
			}
		return build();
	}

private:
	IAnimatedMesh* fail(const c8* why)
	{
		logMeshFileFault(File, Format, why);
		return 0;
	}

	void readMesh(SByteCursor c)
	{
		c.u8v(); // skeletally animated
		u16 id;
		SByteCursor body;
		while (nextChunk(c, id, body))
		{
			if (id == GeometryChunk)
				readGeometry(body, Shared);
			else if (id == SubmeshChunk)
				readSubmesh(body);
			else if (id == SkeletonLinkChunk)
				Skeleton = line(body);
			else if (id == MeshBoneChunk)
				readAssignments(body, Shared.Weights);
		}
	}

	void readGeometry(SByteCursor c, SGeometry& g)
	{
		g.Count = c.u32v();
		u16 id;
		SByteCursor body;
		while (nextChunk(c, id, body))
		{
			if (id == DeclarationChunk)
			{
				u16 eid;
				SByteCursor e;
				while (nextChunk(body, eid, e))
					if (eid == ElementChunk)
					{
						SElement el{e.u16v(), e.u16v(), e.u16v(), e.u16v(), e.u16v()};
						if (e.ok())
							g.Elements.push_back(el);
					}
			}
			else if (id == BufferChunk)
			{
				const u16 bind = body.u16v(), size = body.u16v();
				u16 did;
				SByteCursor data;
				while (nextChunk(body, did, data))
					if (did == BufferDataChunk)
						g.Buffers[bind] = std::make_pair(size, data);
			}
		}
		decode(g);
	}

	void decode(SGeometry& g)
	{
		// Every buffer must hold Count vertices of its size, else the geometry is dropped; without
		// a buffer there are no vertices at all.
		if (g.Buffers.empty())
			g.Count = 0;
		for (auto& b : g.Buffers)
			if (!b.second.first || b.second.second.left() / b.second.first < g.Count)
			{
				Broken = true;
				g.Count = 0;
			}
		g.Vertices.assign(g.Count, video::S3DVertex(core::vector3df(), core::vector3df(0, 1, 0),
									   video::SColor(255, 255, 255, 255), core::vector2df()));
		bool uvTaken = false;
		for (const SElement& e : g.Elements)
		{
			auto b = g.Buffers.find(e.Source);
			if (b == g.Buffers.end())
				continue;
			const u32 width = e.Type <= Float4 ? 4u * (e.Type + 1) : (e.Type == ColourType || e.Type == ColourArgb || e.Type == ColourAbgr ? 4u : 0u);
			const u16 stride = b->second.first;
			if (!width || e.Offset + width > stride)
				continue;
			if (e.Semantic == TextureCoordinates && (uvTaken || e.Type < Float2))
				continue;
			uvTaken = uvTaken || e.Semantic == TextureCoordinates;
			g.HasNormals = g.HasNormals || (e.Semantic == Normal && e.Type == Float3);
			for (u32 v = 0; v < g.Count; ++v)
			{
				SByteCursor at(b->second.second.P + static_cast<u64>(v) * stride + e.Offset, b->second.second.End);
				video::S3DVertex& out = g.Vertices[v];
				if (e.Semantic == Position && e.Type == Float3)
				{
					const core::vector3df p = at.vec();
					out.Pos.set(p.X, p.Y, -p.Z);
					Finite.fix(out.Pos);
				}
				else if (e.Semantic == Normal && e.Type == Float3)
				{
					const core::vector3df n = at.vec();
					out.Normal.set(n.X, n.Y, -n.Z);
					Finite.fix(out.Normal);
				}
				else if (e.Semantic == TextureCoordinates)
				{
					const f32 u = at.f32v();
					out.TCoords.set(u, at.f32v());
					Finite.fix(out.TCoords);
				}
				else if (e.Semantic == Diffuse && width == 4 && e.Type != Float1)
				{
					const u32 c = at.u32v();
					// ARGB packs alpha highest; ABGR (the common Direct3D-less form) swaps red and blue.
					out.Color = e.Type == ColourAbgr
						? video::SColor(c >> 24, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)
						: video::SColor(c);
				}
			}
		}
	}

	void readSubmesh(SByteCursor c)
	{
		SSubmesh s;
		s.Material = line(c);
		s.Shared = c.u8v() != 0;
		const u32 count = c.u32v();
		const bool wide = c.u8v() != 0;
		if (!c.ok() || !c.has(static_cast<u64>(count) * (wide ? 4 : 2)))
		{
			Broken = true;
			return;
		}
		s.Indices.resize(count);
		for (u32& i : s.Indices)
			i = wide ? c.u32v() : c.u16v();
		u16 id;
		SByteCursor body;
		while (nextChunk(c, id, body))
		{
			if (id == GeometryChunk && !s.Shared)
				readGeometry(body, s.Own);
			else if (id == OperationChunk)
				s.Operation = body.u16v();
			else if (id == SubmeshBoneChunk)
				readAssignments(body, s.Own.Weights);
		}
		Submeshes.push_back(std::move(s));
	}

	struct SSubmesh
	{
		std::string Material;
		bool Shared = false;
		std::vector<u32> Indices;
		SGeometry Own;
		u16 Operation = 4; // triangle list
	};

	//! Texture names by material from the script beside the mesh.
	std::map<std::string, std::string> materialTextures()
	{
		std::map<std::string, std::string> out;
		io::IFileSystem* fs = SceneManager->getFileSystem();
		const io::path script = core::stripExtension(File->getFileName()) + ".material";
		io::IReadFile* f = fs && fs->fileExists(script) ? fs->openReadFile(script) : 0;
		if (!f)
			return out;
		CMeshReadBuffer in(f);
		c8 word[256];
		std::string material;
		while (in.nextWord(word, sizeof(word)))
		{
			if (!std::strcmp(word, "material") && in.nextWordInLine(word, sizeof(word)))
				material = word;
			else if (!std::strcmp(word, "texture") && in.nextWordInLine(word, sizeof(word)) && !material.empty())
				out.emplace(material, word);
		}
		f->drop();
		return out;
	}

	IAnimatedMesh* build()
	{
		if (Broken)
			logMeshFileFault(File, Format, "vertex or index data shorter than its count, left out", LOG_WARNING);
		const std::map<std::string, std::string> textures = materialTextures();
		SMesh* mesh = new SMesh();
		u32 badTriangles = 0;
		for (const SSubmesh& s : Submeshes)
		{
			const SGeometry& g = s.Shared ? Shared : s.Own;
			if (s.Operation != 4 || g.Vertices.empty())
				continue;
			video::SMaterial material;
			auto t = textures.find(s.Material);
			if (t != textures.end())
				material.setTexture(0, findMeshTexture(SceneManager, t->second.c_str(), File->getFileName()));
			SMeshBuffer* buffer = 0;
			std::unordered_map<u32, u16> known;
			std::vector<u32>* sources = 0;
			for (size_t k = 0; k + 2 < s.Indices.size(); k += 3)
			{
				const u32 tri[3] = {s.Indices[k + 2], s.Indices[k + 1], s.Indices[k]};
				if (tri[0] >= g.Vertices.size() || tri[1] >= g.Vertices.size() || tri[2] >= g.Vertices.size())
				{
					++badTriangles;
					continue;
				}
				if (!buffer || buffer->Vertices.size() + 3 > BufferVertexLimit)
				{
					buffer = new SMeshBuffer();
					buffer->Material = material;
					mesh->addMeshBuffer(buffer);
					buffer->drop();
					known.clear();
					Built.push_back(SBuilt{&g, {}});
					sources = &Built.back().Source;
				}
				for (u32 i : tri)
				{
					auto it = known.find(i);
					if (it == known.end())
					{
						it = known.emplace(i, static_cast<u16>(buffer->Vertices.size())).first;
						buffer->Vertices.pushBack(g.Vertices[i]);
						sources->push_back(i);
					}
					buffer->Indices.pushBack(it->second);
				}
			}
			if (!g.HasNormals && buffer)
				NeedNormals = true;
		}
		if (badTriangles)
			logMeshFileFault(File, Format, "triangles naming vertices the geometry lacks were left out", LOG_WARNING);
		if (!mesh->getMeshBufferCount())
		{
			mesh->drop();
			return fail("no triangles");
		}
		Finite.report(Format, File->getFileName());
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
			mesh->getMeshBuffer(i)->recalculateBoundingBox();
		if (NeedNormals)
			if (IMeshManipulator* m = SceneManager->getMeshManipulator())
				m->recalculateNormals(mesh, true, false);
		mesh->recalculateBoundingBox();
		if (ISkinnedMesh* skinned = Skeleton.empty() ? 0 : skin(mesh))
		{
			mesh->drop();
			return skinned;
		}
		SAnimatedMesh* animated = new SAnimatedMesh(mesh, AnimatedMesh3DS);
		mesh->drop();
		return animated;
	}

	// Skeletons --------------------------------------------------------------------------------

	struct SBone
	{
		std::string Name;
		core::vector3df Position;
		core::quaternion Orientation;
		core::vector3df Scale = core::vector3df(1, 1, 1);
		s32 Parent = -1;
		ISkinnedMesh::SJoint* Joint = 0;
	};

	//! The skeleton file the mesh links to (looked for beside the mesh by its base name) made into
	//! a skinned mesh holding the buffers; null (with a warning) when it cannot be read.
	ISkinnedMesh* skin(SMesh* mesh)
	{
		io::path name(Skeleton.c_str());
		core::stripDirectory(name);
		const io::path path = folderOf(File->getFileName()) + name;
		io::IFileSystem* fs = SceneManager->getFileSystem();
		io::IReadFile* f = fs && fs->fileExists(path) ? fs->openReadFile(path) : 0;
		std::vector<u8> data;
		const bool read = f && readWholeMeshFile(f, data, Format);
		if (f)
			f->drop();
		std::vector<SBone> bones;
		SByteCursor c(data.data(), data.data() + data.size());
		if (!read || c.u16v() != HeaderChunk || line(c).compare(0, 12, "[Serializer_") != 0)
		{
			logMeshFileFault(File, Format, "skeleton file missing or not a skeleton, mesh kept without it", LOG_WARNING);
			return 0;
		}
		ISkinnedMesh* out = SceneManager->createSkinnedMesh();
		if (!out)
			return 0;
		std::unordered_map<u16, u32> byHandle;
		u16 id;
		SByteCursor body;
		f32 start = 0;
		u32 keys = 0;
		while (nextChunk(c, id, body))
		{
			if (id == BoneChunk && bones.size() < MaxBones)
			{
				SBone b;
				b.Name = line(body);
				const u16 handle = body.u16v();
				b.Position = body.vec();
				b.Orientation = readQuaternion(body);
				if (body.has(12))
					b.Scale = body.vec();
				if (!body.ok() || byHandle.count(handle))
					continue;
				byHandle.emplace(handle, static_cast<u32>(bones.size()));
				bones.push_back(b);
			}
			else if (id == BoneParentChunk)
			{
				const u16 child = body.u16v(), parent = body.u16v();
				auto ci = byHandle.find(child), pi = byHandle.find(parent);
				if (body.ok() && ci != byHandle.end() && pi != byHandle.end() && ci->second != pi->second)
					bones[ci->second].Parent = static_cast<s32>(pi->second);
			}
			else if (id == AnimationChunk)
			{
				if (!makeJoints(out, bones))
				{
					out->drop();
					logMeshFileFault(File, Format, "skeleton bones form a loop, mesh kept without it", LOG_WARNING);
					return 0;
				}
				// Animations follow one another on the frame line.
				line(body);
				const f32 length = body.f32v();
				u16 tid;
				SByteCursor track;
				while (nextChunk(body, tid, track))
				{
					if (tid != TrackChunk)
						continue;
					auto b = byHandle.find(track.u16v());
					u16 kid;
					SByteCursor key;
					while (b != byHandle.end() && nextChunk(track, kid, key))
					{
						if (kid != KeyFrameChunk || ++keys > MaxKeys)
							continue;
						const f32 time = key.f32v();
						const core::quaternion r = readQuaternion(key);
						const core::vector3df t = key.vec();
						core::vector3df sc(1, 1, 1);
						if (key.has(12))
							sc = key.vec();
						if (!key.ok() || !std::isfinite(time))
							continue;
						addKeys(bones[b->second], (start + time) * FramesPerSecond, t, r, sc);
					}
				}
				if (std::isfinite(length) && length > 0)
					start += length;
			}
		}
		if (!makeJoints(out, bones))
		{
			out->drop();
			logMeshFileFault(File, Format, "skeleton bones form a loop, mesh kept without it", LOG_WARNING);
			return 0;
		}
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		{
			const SMeshBuffer* from = static_cast<const SMeshBuffer*>(mesh->getMeshBuffer(i));
			SSkinMeshBuffer* to = out->addMeshBuffer();
			to->Material = from->Material;
			to->Vertices_Standard = from->Vertices;
			to->Indices = from->Indices;
			const SBuilt& built = Built[i];
			// Per geometry vertex its place in this buffer.
			std::unordered_map<u32, u32> place;
			for (u32 v = 0; v < built.Source.size(); ++v)
				place.emplace(built.Source[v], v);
			for (const SAssignment& a : built.Geometry->Weights)
			{
				auto p = place.find(a.Vertex);
				auto b = byHandle.find(a.Bone);
				if (p == place.end() || b == byHandle.end())
					continue;
				ISkinnedMesh::SWeight* w = out->addWeight(bones[b->second].Joint);
				w->buffer_id = static_cast<u16>(i);
				w->vertex_id = p->second;
				w->strength = a.Weight;
			}
		}
		out->setAnimationSpeed(FramesPerSecond);
		out->finalize();
		return out;
	}

	static core::quaternion readQuaternion(SByteCursor& c)
	{
		const f32 x = c.f32v(), y = c.f32v(), z = c.f32v();
		core::quaternion q(x, y, z, c.f32v());
		if (!std::isfinite(q.X) || !std::isfinite(q.Y) || !std::isfinite(q.Z) || !std::isfinite(q.W))
			q = core::quaternion();
		q.normalize();
		return q;
	}

	//! Joints for the bones not made yet, parents linked; false for a parent loop.
	static bool makeJoints(ISkinnedMesh* out, std::vector<SBone>& bones)
	{
		for (u32 i = 0; i < bones.size(); ++i)
		{
			u32 depth = 0;
			for (s32 p = bones[i].Parent; p >= 0; p = bones[p].Parent)
				if (++depth > bones.size())
					return false;
		}
		for (SBone& b : bones)
			if (!b.Joint)
			{
				b.Joint = out->addJoint();
				b.Joint->Name = b.Name.c_str();
				b.Joint->LocalMatrix = mirrored(b.Position, b.Orientation, b.Scale);
			}
		for (SBone& b : bones)
			if (b.Parent >= 0)
			{
				core::array<ISkinnedMesh::SJoint*>& children = bones[b.Parent].Joint->Children;
				if (children.linearSearch(b.Joint) < 0)
					children.pushBack(b.Joint);
			}
		return true;
	}

	//! A key frame: the file's offsets from the bone's binding pose, as a pose in the engine's frame.
	static void addKeys(const SBone& b, f32 frame, const core::vector3df& t,
		const core::quaternion& r, const core::vector3df& scale)
	{
		const core::vector3df s(b.Scale.X * scale.X, b.Scale.Y * scale.Y, b.Scale.Z * scale.Z);
		const core::matrix4 m = mirrored(b.Position + t, product(b.Orientation, r), core::vector3df(1, 1, 1));
		ISkinnedMesh::SPositionKey pk;
		pk.frame = frame;
		pk.position = m.getTranslation();
		appendKey(b.Joint->PositionKeys, pk);
		ISkinnedMesh::SRotationKey rk;
		rk.frame = frame;
		rk.rotation = core::quaternion(m.getTransposed());
		rk.rotation.normalize();
		appendKey(b.Joint->RotationKeys, rk);
		if (!s.equals(core::vector3df(1, 1, 1)))
		{
			ISkinnedMesh::SScaleKey sk;
			sk.frame = frame;
			sk.scale = s;
			appendKey(b.Joint->ScaleKeys, sk);
		}
	}

	ISceneManager* SceneManager;
	io::IReadFile* File;
	SFiniteCoordinates Finite;
	SGeometry Shared;
	std::vector<SSubmesh> Submeshes;
	struct SBuilt
	{
		const SGeometry* Geometry;
		std::vector<u32> Source;
	};
	//! Per built buffer its geometry and the geometry vertex of each buffer vertex.
	std::vector<SBuilt> Built;
	std::string Skeleton;
	bool Broken = false;
	bool NeedNormals = false;
};

} // namespace

COgreMeshFileLoader::COgreMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr) {}

bool COgreMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "mesh");
}

IAnimatedMesh* COgreMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::vector<u8> data;
	if (!file || !SceneManager || isEmptyMeshFile(file, Format) || !readWholeMeshFile(file, data, Format))
		return 0;
	CLoad load(SceneManager, file);
	return load.run(SByteCursor(data.data(), data.data() + data.size()));
}

} // end namespace scene
} // end namespace qel
