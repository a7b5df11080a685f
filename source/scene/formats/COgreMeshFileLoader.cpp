// Reader of Ogre binary meshes. The file starts with the header chunk (id 0x1000 and a version
// line, no length); every other chunk has a 16-bit id and a 32-bit length that counts its own six
// header bytes. Chunk windows are cut to their parent. Strings end with a line feed. Ogre is
// right-handed with counter-clockwise front faces: z is negated and corners are taken in reverse.
// Materials live in text scripts; the script named like the mesh (".material") is read for each
// material's first "texture" line, as the exporters write one script per mesh. Skeleton links,
// level-of-detail, poses and animations are passed over.
#include "scene/formats/COgreMeshFileLoader.h"
#include "scene/formats/CByteCursor.h"
#include "scene/formats/CMeshReadBuffer.h"
#include "scene/formats/meshFileChecks.h"
#include "scene/formats/meshTextures.h"
#include "io/IFileSystem.h"
#include "scene/CMeshBuffer.h"
#include "scene/IMeshManipulator.h"
#include "scene/ISceneManager.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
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
constexpr u16 BufferDataChunk = 0x5210;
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

struct SGeometry
{
	u32 Count = 0;
	std::vector<SElement> Elements;
	std::map<u16, std::pair<u16, SByteCursor>> Buffers; // bind index: vertex size, data
	std::vector<video::S3DVertex> Vertices;
	bool HasNormals = false;
};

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
				}
				for (u32 i : tri)
				{
					auto it = known.find(i);
					if (it == known.end())
					{
						it = known.emplace(i, static_cast<u16>(buffer->Vertices.size())).first;
						buffer->Vertices.pushBack(g.Vertices[i]);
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
		SAnimatedMesh* animated = new SAnimatedMesh(mesh, AnimatedMesh3DS);
		mesh->drop();
		return animated;
	}

	ISceneManager* SceneManager;
	io::IReadFile* File;
	SFiniteCoordinates Finite;
	SGeometry Shared;
	std::vector<SSubmesh> Submeshes;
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
