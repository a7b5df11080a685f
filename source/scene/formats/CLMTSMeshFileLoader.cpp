// Reader of LMTS files (light-mapped tiled surfaces), little-endian:
//   header: "LMTS", version, header size, texture count (16 bits), subset count (16 bits),
//           triangle count, subset record size (16 bits), vertex record size (16 bits);
//   a 32-bit section id, then the textures: a 256-byte file name and 16-bit flags each (bit 0
//           set for a light map);
//   a section id, then the subsets: first triangle, triangle count, texture and light-map number;
//   a section id, then the triangles: three vertices of position, texture and light-map
//           coordinates.
// The record sizes in the header are the strides of the subset and vertex tables, so records
// that grow in later versions still read. Where the description leaves the numbering open, a
// subset's texture and light-map numbers count through the whole texture table, as its writers
// produce them; a number past the table means no texture.
#include "scene/formats/CLMTSMeshFileLoader.h"
#include "scene/formats/CByteCursor.h"
#include "scene/formats/levelMeshes.h"
#include "scene/formats/meshFileChecks.h"
#include "scene/formats/meshTextures.h"
#include "io/IAttributes.h"
#include "scene/CMeshBuffer.h"
#include "scene/ISceneManager.h"
#include "scene/SMesh.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

const c8* const Format = "LMTS";
constexpr u32 HeaderSize = 24, TextureSize = 258, SubsetSize = 12, VertexSize = 28, RecordLimit = 4096;
constexpr u32 BufferVertexLimit = 65535;

} // namespace

CLMTSMeshFileLoader::CLMTSMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr) {}

bool CLMTSMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "lmts");
}

IAnimatedMesh* CLMTSMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::vector<u8> data;
	if (!file || !SceneManager || isEmptyMeshFile(file, Format) || !readWholeMeshFile(file, data, Format))
		return 0;
	SByteCursor c(data.data(), data.data() + data.size());
	if (data.size() < HeaderSize || std::memcmp(data.data(), "LMTS", 4) != 0)
	{
		logMeshFileFault(file, Format, "no LMTS header");
		return 0;
	}
	c.skip(8); // magic and version
	const u32 headerSize = c.u32v();
	const u32 numTextures = c.u16v(), numSubsets = c.u16v(), numTriangles = c.u32v();
	const u32 subsetSize = c.u16v(), vertexSize = c.u16v();
	if (headerSize < HeaderSize || subsetSize < SubsetSize || vertexSize < VertexSize || subsetSize > RecordLimit
		|| vertexSize > RecordLimit)
	{
		logMeshFileFault(file, Format, "header or record sizes too small");
		return 0;
	}
	const u64 need = (headerSize - HeaderSize) + 12 + static_cast<u64>(numTextures) * TextureSize
		+ static_cast<u64>(numSubsets) * subsetSize + static_cast<u64>(numTriangles) * 3 * vertexSize;
	if (!c.has(need))
	{
		logMeshFileFault(file, Format, "counts larger than the file");
		return 0;
	}
	c.skip(headerSize - HeaderSize);

	const io::IAttributes* params = SceneManager->getParameters();
	const io::path texturePath = params ? params->getAttributeAsString("LMTS_TexturePath") : core::stringc();
	// The flags tell light maps from textures; a subset's two numbers already say which is which.
	std::vector<video::ITexture*> textures(numTextures);
	c.skip(4);
	for (video::ITexture*& t : textures)
	{
		const core::stringc name = c.text(256);
		c.skip(2);
		t = findMeshTexture(SceneManager, name, file->getFileName(), texturePath);
	}
	struct SSubset
	{
		u32 First, Count, Texture, Lightmap;
	};
	std::vector<SSubset> subsets(numSubsets);
	c.skip(4);
	for (SSubset& s : subsets)
	{
		SByteCursor r = c.window(subsetSize);
		s.First = r.u32v();
		s.Count = r.u32v();
		s.Texture = r.u16v();
		s.Lightmap = r.u16v();
	}
	c.skip(4);
	const u8* const triangles = c.P;

	SFiniteCoordinates finite;
	SMesh* mesh = new SMesh();
	u32 skipped = 0;
	// Writers put each triangle in one subset. Subsets may overlap, but together they build no
	// more triangles than the file holds, so a small file cannot name its table many times over.
	u32 budget = numTriangles;
	for (const SSubset& s : subsets)
	{
		if (s.First > numTriangles || s.Count > numTriangles - s.First || s.Count > budget)
		{
			++skipped;
			continue;
		}
		budget -= s.Count;
		SMeshBufferLightMap* b = 0;
		for (u32 t = 0; t < s.Count; ++t)
		{
			if (!b || b->Vertices.size() + 3 > BufferVertexLimit)
			{
				// A subset continues in a further buffer with its material before indices wrap.
				b = new SMeshBufferLightMap();
				video::SMaterial& m = b->Material;
				if (s.Texture < numTextures)
					m.setTexture(0, textures[s.Texture]);
				if (s.Lightmap < numTextures && textures[s.Lightmap])
				{
					m.setTexture(1, textures[s.Lightmap]);
					m.Type = video::MaterialType::Lightmap;
				}
				b->Vertices.reallocate(3 * std::min<u32>(s.Count - t, BufferVertexLimit / 3));
				mesh->addMeshBuffer(b);
				b->drop();
			}
			for (u32 k = 0; k < 3; ++k)
			{
				SByteCursor r(triangles + (static_cast<u64>(s.First + t) * 3 + k) * vertexSize, c.End);
				video::S3DVertex2TCoords v;
				v.Pos = r.vec();
				v.TCoords.X = r.f32v();
				v.TCoords.Y = r.f32v();
				v.TCoords2.X = r.f32v();
				v.TCoords2.Y = r.f32v();
				v.Color = video::SColor(255, 255, 255, 255);
				finite.fix(v.Pos);
				finite.fix(v.TCoords);
				finite.fix(v.TCoords2);
				b->Indices.pushBack(static_cast<u16>(b->Vertices.size()));
				b->Vertices.pushBack(v);
			}
		}
	}
	if (skipped)
		logMeshFileFault(file, Format, "subsets naming triangles the file does not have, or more than it holds in all, were left out", LOG_WARNING);
	finite.report(Format, file->getFileName());
	return finishLevelMesh(mesh, AnimatedMeshLMTS, SceneManager, file, Format, true);
}

} // end namespace scene
} // end namespace qel
