// Reader of OCT files: a header of five counts, then vertices (texture and lightmap coordinates,
// position), faces (first vertex, vertex count, texture id, lightmap id, plane), textures (id and a
// 64-byte name), 128x128 RGB lightmaps (id and pixels) and lights. Every table is checked against
// the file size before it is read. The tools that write OCT work with z up, so y and z are swapped
// (which also turns their right-handed frame into the engine's left-handed one).
#include "scene/formats/COCTMeshFileLoader.h"
#include "scene/formats/CByteCursor.h"
#include "scene/formats/meshFileChecks.h"
#include "scene/formats/meshTextures.h"
#include "scene/CMeshBuffer.h"
#include "scene/IMeshManipulator.h"
#include "scene/ISceneManager.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include <map>
#include <unordered_map>
#include <utility>

namespace qel
{
namespace scene
{
namespace
{

constexpr u32 VertexSize = 28, FaceSize = 32, TextureSize = 68, LightmapSide = 128;
constexpr u32 LightmapSize = 4 + LightmapSide * LightmapSide * 3, LightSize = 28;
constexpr u32 BufferVertexLimit = 65535;
const c8* const Format = "OCT";

} // namespace

COCTMeshFileLoader::COCTMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr) {}

bool COCTMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "oct");
}

IAnimatedMesh* COCTMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::vector<u8> data;
	if (!file || !SceneManager || isEmptyMeshFile(file, Format) || !readWholeMeshFile(file, data, Format))
		return 0;
	SByteCursor c(data.data(), data.data() + data.size());
	const u32 numVerts = c.u32v(), numFaces = c.u32v(), numTextures = c.u32v(), numLightmaps = c.u32v();
	const u32 numLights = c.u32v();
	const u64 need = static_cast<u64>(numVerts) * VertexSize + static_cast<u64>(numFaces) * FaceSize
		+ static_cast<u64>(numTextures) * TextureSize + static_cast<u64>(numLightmaps) * LightmapSize
		+ static_cast<u64>(numLights) * LightSize;
	if (!c.ok() || !c.has(need))
	{
		logMeshFileFault(file, Format, "counts larger than the file, not an OCT file");
		return 0;
	}
	SFiniteCoordinates finite;
	std::vector<video::S3DVertex2TCoords> vertices(numVerts);
	for (video::S3DVertex2TCoords& v : vertices)
	{
		v.TCoords.X = c.f32v();
		v.TCoords.Y = c.f32v();
		v.TCoords2.X = c.f32v();
		v.TCoords2.Y = c.f32v();
		const core::vector3df p = c.vec();
		v.Pos.set(p.X, p.Z, p.Y);
		v.Color = video::SColor(255, 255, 255, 255);
		finite.fix(v.Pos);
		finite.fix(v.TCoords);
		finite.fix(v.TCoords2);
	}
	struct SFace
	{
		u32 Start, Count, Texture, Lightmap;
	};
	std::vector<SFace> faces(numFaces);
	for (SFace& f : faces)
	{
		f.Start = c.u32v();
		f.Count = c.u32v();
		f.Texture = c.u32v();
		f.Lightmap = c.u32v();
		c.skip(16); // plane
	}
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	std::unordered_map<u32, video::ITexture*> textures, lightmaps;
	for (u32 i = 0; i < numTextures; ++i)
	{
		const u32 id = c.u32v();
		const core::stringc name = c.text(64);
		textures.emplace(id, findMeshTexture(SceneManager, name, file->getFileName()));
	}
	for (u32 i = 0; i < numLightmaps; ++i)
	{
		const u32 id = c.u32v();
		video::IImage* image = driver ? driver->createImageFromData(video::R8G8B8,
			core::dimension2du(LightmapSide, LightmapSide), const_cast<u8*>(c.P), false, false) : 0;
		c.skip(LightmapSide * LightmapSide * 3);
		if (!image)
			continue;
		const io::path name = file->getFileName() + "#lightmap" + io::path(i);
		lightmaps.emplace(id, driver->addTextureFromImage(name, image));
		image->drop();
	}

	SMesh* mesh = new SMesh();
	// One buffer per texture and lightmap pair; a full one is followed by a fresh one.
	std::map<std::pair<u32, u32>, SMeshBufferLightMap*> open;
	u32 skipped = 0;
	// Each face copies its own run of the vertex table; writers give every face a run of its own,
	// so faces copying the table more than a few times over come from a hostile file.
	u64 copyBudget = static_cast<u64>(numVerts) * 4;
	bool overBudget = false;
	for (const SFace& f : faces)
	{
		if (f.Count < 3 || f.Start > numVerts || f.Count > numVerts - f.Start || f.Count > BufferVertexLimit)
		{
			++skipped;
			continue;
		}
		if (f.Count > copyBudget)
		{
			overBudget = true;
			break;
		}
		copyBudget -= f.Count;
		SMeshBufferLightMap*& b = open[std::make_pair(f.Texture, f.Lightmap)];
		if (!b || b->Vertices.size() + f.Count > BufferVertexLimit)
		{
			b = new SMeshBufferLightMap();
			auto t = textures.find(f.Texture);
			auto l = lightmaps.find(f.Lightmap);
			b->Material.setTexture(0, t == textures.end() ? 0 : t->second);
			if (l != lightmaps.end() && l->second)
			{
				b->Material.setTexture(1, l->second);
				b->Material.Type = video::MaterialType::Lightmap;
			}
			mesh->addMeshBuffer(b);
			b->drop();
		}
		const u16 first = static_cast<u16>(b->Vertices.size());
		for (u32 k = 0; k < f.Count; ++k)
			b->Vertices.pushBack(vertices[f.Start + k]);
		// Faces are fans; the swap of y and z keeps their winding.
		for (u32 k = 2; k < f.Count; ++k)
		{
			b->Indices.pushBack(first);
			b->Indices.pushBack(static_cast<u16>(first + k - 1));
			b->Indices.pushBack(static_cast<u16>(first + k));
		}
	}
	if (skipped)
		logMeshFileFault(file, Format, "faces naming vertices the file does not have were left out", LOG_WARNING);
	if (overBudget)
		logMeshFileFault(file, Format, "faces copying the vertex table over and over were left out", LOG_WARNING);
	finite.report(Format, file->getFileName());
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		mesh->getMeshBuffer(i)->recalculateBoundingBox();
	if (IMeshManipulator* m = SceneManager->getMeshManipulator())
		m->recalculateNormals(mesh, true, false);
	mesh->recalculateBoundingBox();
	SAnimatedMesh* animated = new SAnimatedMesh(mesh, AnimatedMeshOCT);
	mesh->drop();
	return animated;
}

} // end namespace scene
} // end namespace qel
