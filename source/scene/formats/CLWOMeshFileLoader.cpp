// Reader of LightWave objects. The file is an IFF form ("FORM", size, "LWO2" or "LWOB") of
// big-endian chunks, each padded to an even size; sub-chunks of surfaces, clips and blocks have
// 16-bit sizes. Chunk windows are cut to their parent, so a bad size can neither read outside the
// file nor loop. LightWave's frame is left-handed with y up and clockwise front faces, as the
// engine's, so points and corner order are kept; texture v runs upwards and is flipped.
// LWO2 layers are stacked into one mesh (pivots ignored, as the modeller shows them). LWOB maps
// textures by projection, which is not rebuilt: its texture coordinates are 0.
#include "scene/formats/CLWOMeshFileLoader.h"
#include "scene/formats/CByteCursor.h"
#include "scene/formats/meshFileChecks.h"
#include "scene/formats/meshTextures.h"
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

constexpr u32 BufferVertexLimit = 65535;
constexpr u32 MaxBlockDepth = 8;
const c8* const Format = "LWO";

bool is(const u8* id, const c8* name)
{
	return std::memcmp(id, name, 4) == 0;
}

//! A zero-ended text padded to an even length.
std::string evenText(SByteCursor& c)
{
	const core::stringc s = c.zeroText();
	if (c.ok() && (s.size() + 1) % 2)
		c.skip(1);
	return s.c_str();
}

//! A variable-length index: two bytes, or four when the first is 0xFF.
u32 vx(SByteCursor& c)
{
	if (c.has(1) && c.P[0] == 0xFF)
		return c.u32v() & 0x00FFFFFFu;
	return c.u16v();
}

//! The next sub-chunk (4-byte id, 16-bit size, padded to even) of c; false at its end.
bool nextSubChunk(SByteCursor& c, const u8*& id, SByteCursor& body)
{
	if (!c.has(6))
		return false;
	id = c.P;
	c.skip(4);
	const u16 length = c.u16v();
	body = c.window(length);
	if (length % 2)
		c.skip(1);
	return true;
}

video::SColor colourOf(f32 r, f32 g, f32 b)
{
	auto ch = [](f32 x) { return x > 0.f ? static_cast<u32>(std::min(x, 1.f) * 255.f + 0.5f) : 0u; };
	return video::SColor(255, ch(r), ch(g), ch(b));
}

struct SPoly
{
	std::vector<u32> Points;
	u32 Tag = 0;
};

struct SSurface
{
	video::SColor Colour = video::SColor(255, 200, 200, 200);
	s64 Clip = -1;
	std::string Image;
	std::string UVMap;
};

class CLoad
{
public:
	CLoad(ISceneManager* smgr, io::IReadFile* file) : SceneManager(smgr), File(file) {}

	IAnimatedMesh* run(SByteCursor c)
	{
		c.BigEndian = true;
		if (!c.has(12) || !is(c.P, "FORM"))
			return fail("not an IFF form");
		c.skip(4);
		const u32 size = c.u32v();
		SByteCursor form = c.window(size);
		if (!form.has(4))
			return fail("form too short");
		Lwob = is(form.P, "LWOB");
		if (!Lwob && !is(form.P, "LWO2"))
			return fail("neither an LWO2 nor an LWOB object");
		form.skip(4);
		while (form.has(8))
		{
			const u8* id = form.P;
			form.skip(4);
			const u32 length = form.u32v();
			SByteCursor chunk = form.window(length);
			if (length % 2)
				form.skip(1);
			if (!chunk.ok() || !form.ok())
				Truncated = true;
			if (is(id, "TAGS") || is(id, "SRFS"))
				while (chunk.left())
				{
					const std::string t = evenText(chunk);
					if (!chunk.ok())
						break;
					Tags.push_back(t);
				}
			else if (is(id, "LAYR"))
				PointBase = static_cast<u32>(Points.size());
			else if (is(id, "PNTS"))
			{
				PointBase = static_cast<u32>(Points.size());
				while (chunk.has(12))
				{
					core::vector3df p = chunk.vec();
					Finite.fix(p);
					Points.push_back(p);
				}
			}
			else if (is(id, "POLS"))
				readPolygons(chunk);
			else if (is(id, "PTAG"))
				readTags(chunk);
			else if (is(id, "VMAP") || is(id, "VMAD"))
				readMap(chunk, is(id, "VMAD"));
			else if (is(id, "SURF"))
				readSurface(chunk);
			else if (is(id, "CLIP"))
				readClip(chunk);
		}
		if (Truncated)
			logMeshFileFault(File, Format, "chunks run past their form, kept what was whole", LOG_WARNING);
		return build();
	}

private:
	IAnimatedMesh* fail(const c8* why)
	{
		logMeshFileFault(File, Format, why);
		return 0;
	}

	void readPolygons(SByteCursor& c)
	{
		const u32 points = static_cast<u32>(Points.size());
		if (Lwob)
		{
			// Count, points, surface (1-based; negative when detail polygons follow, which are
			// read as ordinary ones).
			while (c.has(2))
			{
				const u16 n = c.u16v();
				SPoly p;
				for (u32 k = 0; k < n && c.ok(); ++k)
					p.Points.push_back(c.u16v());
				s32 surface = c.s16v();
				if (!c.ok())
					break;
				if (surface < 0)
				{
					surface = -surface;
					c.skip(2);
				}
				p.Tag = surface > 0 ? static_cast<u32>(surface - 1) : 0;
				add(std::move(p), points);
			}
			return;
		}
		if (!c.has(4))
			return;
		const bool faces = is(c.P, "FACE") || is(c.P, "PTCH");
		c.skip(4);
		// Tags and discontinuous maps number polygons from the start of this list.
		LastPols = static_cast<u32>(FileToPoly.size());
		while (c.has(2))
		{
			const u32 n = c.u16v() & 0x03FF;
			SPoly p;
			for (u32 k = 0; k < n && c.ok(); ++k)
				p.Points.push_back(vx(c) + PointBase);
			if (!c.ok())
				break;
			FileToPoly.push_back(faces ? add(std::move(p), points) : -1);
		}
	}

	//! The polygon's number among the kept ones, or -1 when it is left out.
	s64 add(SPoly p, u32 points)
	{
		bool ok = p.Points.size() >= 3 && p.Points.size() <= BufferVertexLimit;
		for (u32 i : p.Points)
			ok = ok && i < points;
		if (!ok)
		{
			++BadPolys;
			return -1;
		}
		Polys.push_back(std::move(p));
		return static_cast<s64>(Polys.size() - 1);
	}

	void readTags(SByteCursor& c)
	{
		if (!c.has(4))
			return;
		const bool surfaces = is(c.P, "SURF");
		c.skip(4);
		while (surfaces && c.has(4))
		{
			const u32 poly = vx(c);
			const u16 tag = c.u16v();
			if (!c.ok())
				break;
			const u64 at = static_cast<u64>(LastPols) + poly;
			if (at < FileToPoly.size() && FileToPoly[at] >= 0)
				Polys[static_cast<size_t>(FileToPoly[at])].Tag = tag;
		}
	}

	void readMap(SByteCursor& c, bool discontinuous)
	{
		if (!c.has(6))
			return;
		const bool uv = is(c.P, "TXUV");
		c.skip(4);
		const u16 dimension = c.u16v();
		const std::string name = evenText(c);
		if (!uv || dimension < 2 || !c.ok())
			return;
		std::unordered_map<u32, core::vector2df>& map = UVs[name];
		std::map<std::pair<u32, u32>, core::vector2df>& dmap = PolyUVs[name];
		if (FirstMap.empty())
			FirstMap = name;
		while (c.left())
		{
			const u32 point = vx(c) + PointBase;
			const u32 poly = discontinuous ? vx(c) : 0;
			core::vector2df t;
			t.X = c.f32v();
			t.Y = 1.f - c.f32v();
			c.skip(4ull * (dimension - 2));
			if (!c.ok())
				break;
			Finite.fix(t);
			if (!discontinuous)
				map[point] = t;
			else
			{
				const u64 at = static_cast<u64>(LastPols) + poly;
				if (at < FileToPoly.size() && FileToPoly[at] >= 0)
					dmap[std::make_pair(static_cast<u32>(FileToPoly[at]), point)] = t;
			}
		}
	}

	void readSurface(SByteCursor& c)
	{
		const std::string name = evenText(c);
		if (!Lwob)
			evenText(c); // the surface it derives from
		if (!c.ok())
			return;
		SSurface& s = Surfaces[name];
		readSurfaceChunks(c, s, 0);
	}

	void readSurfaceChunks(SByteCursor& c, SSurface& s, u32 depth)
	{
		bool colourBlock = true;
		const u8* id;
		SByteCursor sub;
		while (nextSubChunk(c, id, sub))
		{
			if (is(id, "COLR"))
			{
				if (Lwob && sub.has(3))
					s.Colour = video::SColor(255, sub.P[0], sub.P[1], sub.P[2]);
				else if (!Lwob && sub.has(12))
				{
					const core::vector3df v = sub.vec();
					s.Colour = colourOf(v.X, v.Y, v.Z);
				}
			}
			else if (is(id, "TIMG") && Lwob)
				s.Image = evenText(sub);
			else if (is(id, "BLOK") && depth < MaxBlockDepth)
				readSurfaceChunks(sub, s, depth + 1);
			else if (is(id, "IMAP") && depth > 0)
			{
				// Block header: ordinal, then sub-chunks; only colour-channel blocks are used.
				evenText(sub);
				const u8* hid;
				SByteCursor h;
				while (nextSubChunk(sub, hid, h))
				{
					if (is(hid, "CHAN") && h.has(4))
						colourBlock = is(h.P, "COLR");
				}
			}
			else if (is(id, "IMAG") && depth > 0 && colourBlock && s.Clip < 0)
				s.Clip = vx(sub);
			else if (is(id, "VMAP") && depth > 0 && colourBlock && s.UVMap.empty())
				s.UVMap = evenText(sub);
		}
	}

	void readClip(SByteCursor& c)
	{
		const u32 index = c.u32v();
		const u8* id;
		SByteCursor sub;
		while (nextSubChunk(c, id, sub))
			if (is(id, "STIL"))
				Clips[index] = evenText(sub);
	}

	IAnimatedMesh* build()
	{
		if (BadPolys)
			logMeshFileFault(File, Format, "polygons with bad point numbers were left out", LOG_WARNING);
		if (Polys.empty())
			return fail("no polygons");
		SMesh* mesh = new SMesh();
		struct SOpen
		{
			SMeshBuffer* Buffer = 0;
			std::unordered_map<u64, u16> Known;
			const std::unordered_map<u32, core::vector2df>* Map = 0;
			const std::map<std::pair<u32, u32>, core::vector2df>* PolyMap = 0;
		};
		std::map<u32, SOpen> open;
		for (u32 pi = 0; pi < Polys.size(); ++pi)
		{
			const SPoly& p = Polys[pi];
			SOpen& o = open[p.Tag];
			if (!o.Buffer || o.Buffer->Vertices.size() + p.Points.size() > BufferVertexLimit)
			{
				o.Buffer = new SMeshBuffer();
				o.Known.clear();
				setMaterial(o.Buffer->Material, p.Tag, o.Map, o.PolyMap);
				mesh->addMeshBuffer(o.Buffer);
				o.Buffer->drop();
			}
			std::vector<u16> corner(p.Points.size());
			for (size_t k = 0; k < p.Points.size(); ++k)
			{
				const u32 point = p.Points[k];
				core::vector2df t;
				bool own = false;
				if (o.PolyMap)
				{
					auto d = o.PolyMap->find(std::make_pair(pi, point));
					if (d != o.PolyMap->end())
					{
						t = d->second;
						own = true;
					}
				}
				if (!own && o.Map)
				{
					auto m = o.Map->find(point);
					if (m != o.Map->end())
						t = m->second;
				}
				// Corners with their own coordinates get their own vertex.
				const u64 key = own ? (static_cast<u64>(pi + 1) << 32 | point) : point;
				auto it = o.Known.find(key);
				if (it != o.Known.end())
				{
					corner[k] = it->second;
					continue;
				}
				corner[k] = static_cast<u16>(o.Buffer->Vertices.size());
				o.Buffer->Vertices.pushBack(
					video::S3DVertex(Points[point], core::vector3df(0, 1, 0), video::SColor(255, 255, 255, 255), t));
				o.Known.emplace(key, corner[k]);
			}
			for (size_t k = 2; k < corner.size(); ++k)
			{
				o.Buffer->Indices.pushBack(corner[0]);
				o.Buffer->Indices.pushBack(corner[k - 1]);
				o.Buffer->Indices.pushBack(corner[k]);
			}
		}
		Finite.report(Format, File->getFileName());
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
			mesh->getMeshBuffer(i)->recalculateBoundingBox();
		if (IMeshManipulator* m = SceneManager->getMeshManipulator())
			m->recalculateNormals(mesh, true, false);
		mesh->recalculateBoundingBox();
		SAnimatedMesh* animated = new SAnimatedMesh(mesh, AnimatedMesh3DS);
		mesh->drop();
		return animated;
	}

	void setMaterial(video::SMaterial& m, u32 tag, const std::unordered_map<u32, core::vector2df>*& map,
		const std::map<std::pair<u32, u32>, core::vector2df>*& polyMap)
	{
		auto s = tag < Tags.size() ? Surfaces.find(Tags[tag]) : Surfaces.end();
		std::string uvName = FirstMap;
		if (s != Surfaces.end())
		{
			m.Diffuse = m.Ambient = s->second.Colour;
			std::string image = s->second.Image;
			if (s->second.Clip >= 0)
			{
				auto clip = Clips.find(static_cast<u32>(s->second.Clip));
				if (clip != Clips.end())
					image = clip->second;
			}
			if (!image.empty())
				m.setTexture(0, findMeshTexture(SceneManager, image.c_str(), File->getFileName()));
			if (!s->second.UVMap.empty())
				uvName = s->second.UVMap;
		}
		auto u = UVs.find(uvName);
		map = u == UVs.end() ? 0 : &u->second;
		auto d = PolyUVs.find(uvName);
		polyMap = d == PolyUVs.end() ? 0 : &d->second;
	}

	ISceneManager* SceneManager;
	io::IReadFile* File;
	bool Lwob = false;
	bool Truncated = false;
	u32 BadPolys = 0;
	u32 PointBase = 0;
	u32 LastPols = 0;
	SFiniteCoordinates Finite;
	std::vector<core::vector3df> Points;
	std::vector<SPoly> Polys;
	//! Per polygon of the file (in file order) its number among the kept ones, or -1.
	std::vector<s64> FileToPoly;
	std::vector<std::string> Tags;
	std::map<std::string, SSurface> Surfaces;
	std::map<u32, std::string> Clips;
	std::string FirstMap;
	std::map<std::string, std::unordered_map<u32, core::vector2df>> UVs;
	std::map<std::string, std::map<std::pair<u32, u32>, core::vector2df>> PolyUVs;
};

} // namespace

CLWOMeshFileLoader::CLWOMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr) {}

bool CLWOMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "lwo");
}

IAnimatedMesh* CLWOMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::vector<u8> data;
	if (!file || !SceneManager || isEmptyMeshFile(file, Format) || !readWholeMeshFile(file, data, Format))
		return 0;
	CLoad load(SceneManager, file);
	return load.run(SByteCursor(data.data(), data.data() + data.size(), true));
}

} // end namespace scene
} // end namespace qel
