// Reader of Cartography Shop 4 ".csm" files, little-endian throughout. A string is a 32-bit
// length and that many bytes, a colour four bytes R, G, B, A. The file holds, each table led by
// its 32-bit count:
//   version; groups (flags, parent, properties, colour); visibility groups (name, flags, colour);
//   lightmaps (width, height, RGBA pixels); meshes (flags, group, properties, colour, position,
//   surfaces); entities and the camera, which are not read.
// A surface is flags, texture name, texture offset and scale (two floats each), rotation,
// colour, lightmap number, vertex, triangle and line counts, then its vertices (position,
// normal, colour, texture and lightmap coordinates), triangles (three vertex numbers) and lines.
// The format leaves open how the mesh position and the surface's texture transform relate to
// the stored vertices; they are taken as editor settings and the vertices as world positions and
// final coordinates, which is how the files Cartography Shop writes look.
#include "scene/formats/CCSMMeshFileLoader.h"
#include "scene/formats/CByteCursor.h"
#include "scene/formats/levelMeshes.h"
#include "scene/formats/meshFileChecks.h"
#include "scene/formats/meshTextures.h"
#include "io/IAttributes.h"
#include "scene/CMeshBuffer.h"
#include "scene/ISceneManager.h"
#include "scene/SMesh.h"
#include "video/IVideoDriver.h"
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

const c8* const Format = "CSM";
constexpr u32 VertexSize = 44, TriangleSize = 12, LineSize = 8, BufferVertexLimit = 65535;
//! Lightmaps above this side are refused: Cartography Shop writes them at most 1024 wide.
constexpr u32 LightmapSideLimit = 4096;

//! A count from the file, or -1 (failing the cursor) when it is negative or its records of
//! recordSize bytes cannot all be in what is left.
s64 count(SByteCursor& c, u64 recordSize)
{
	const s32 n = c.s32v();
	if (!c.ok() || n < 0 || !c.has(static_cast<u64>(n) * recordSize))
	{
		c.Failed = true;
		return -1;
	}
	return n;
}

core::stringc csmString(SByteCursor& c)
{
	const s64 length = count(c, 1);
	return length < 0 ? core::stringc() : c.text(static_cast<u32>(length));
}

video::SColor csmColour(SByteCursor& c)
{
	const u8 r = c.u8v(), g = c.u8v(), b = c.u8v();
	return video::SColor(c.u8v(), r, g, b);
}

} // namespace

CCSMMeshFileLoader::CCSMMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr) {}

bool CCSMMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "csm");
}

IAnimatedMesh* CCSMMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::vector<u8> data;
	if (!file || !SceneManager || isEmptyMeshFile(file, Format) || !readWholeMeshFile(file, data, Format))
		return 0;
	SByteCursor c(data.data(), data.data() + data.size());
	const s32 version = c.s32v();
	if (version < 4 || version > 5)
	{
		logMeshFileFault(file, Format, "not a Cartography Shop 4 file (unknown version)");
		return 0;
	}
	// Groups and visibility groups are editor data: each is at least 16 and 12 bytes.
	for (s64 n = count(c, 16); n > 0 && c.ok(); --n)
	{
		c.skip(8);
		csmString(c);
		c.skip(4);
	}
	for (s64 n = count(c, 12); n > 0 && c.ok(); --n)
	{
		csmString(c);
		c.skip(8);
	}
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	std::vector<video::ITexture*> lightmaps;
	for (s64 n = count(c, 8), i = 0; i < n && c.ok(); ++i)
	{
		const s32 width = c.s32v(), height = c.s32v();
		if (width < 0 || height < 0 || static_cast<u32>(width) > LightmapSideLimit
			|| static_cast<u32>(height) > LightmapSideLimit || !c.has(static_cast<u64>(width) * height * 4))
		{
			c.Failed = true;
			break;
		}
		const io::path name = file->getFileName() + "#lightmap" + io::path(static_cast<u32>(i));
		lightmaps.push_back(addEmbeddedTexture(driver, name, static_cast<u32>(width), static_cast<u32>(height), c.P, true));
		c.skip(static_cast<u64>(width) * height * 4);
	}
	if (!c.ok())
	{
		logMeshFileFault(file, Format, "groups or lightmaps larger than the file");
		return 0;
	}

	const io::IAttributes* params = SceneManager->getParameters();
	const io::path texturePath = params ? params->getAttributeAsString("CSM_TexturePath") : core::stringc();
	SFiniteCoordinates finite;
	SMesh* mesh = new SMesh();
	u32 skipped = 0, large = 0;
	// A mesh is at least 32 bytes, a surface 48 before its vertices.
	for (s64 meshes = count(c, 32); meshes > 0 && c.ok(); --meshes)
	{
		c.skip(8);
		csmString(c);
		c.skip(4 + 12);
		for (s64 surfaces = count(c, 48); surfaces > 0 && c.ok(); --surfaces)
		{
			c.skip(4);
			const core::stringc texture = csmString(c);
			c.skip(4 * 5);
			const video::SColor colour = csmColour(c);
			const s32 lightmap = c.s32v();
			const s32 numVerts = c.s32v(), numTriangles = c.s32v(), numLines = c.s32v();
			if (!c.ok() || numVerts < 0 || numTriangles < 0 || numLines < 0
				|| !c.has(static_cast<u64>(numVerts) * VertexSize + static_cast<u64>(numTriangles) * TriangleSize
					+ static_cast<u64>(numLines) * LineSize))
			{
				c.Failed = true;
				break;
			}
			if (static_cast<u32>(numVerts) > BufferVertexLimit)
			{
				// One surface is one buffer; one this large is left out.
				c.skip(static_cast<u64>(numVerts) * VertexSize + static_cast<u64>(numTriangles) * TriangleSize
					+ static_cast<u64>(numLines) * LineSize);
				++large;
				continue;
			}
			SMeshBufferLightMap* b = new SMeshBufferLightMap();
			b->Vertices.reallocate(static_cast<u32>(numVerts));
			for (s32 i = 0; i < numVerts; ++i)
			{
				video::S3DVertex2TCoords v;
				v.Pos = c.vec();
				v.Normal = c.vec();
				v.Color = csmColour(c);
				v.TCoords.X = c.f32v();
				v.TCoords.Y = c.f32v();
				v.TCoords2.X = c.f32v();
				v.TCoords2.Y = c.f32v();
				finite.fix(v.Pos);
				finite.fix(v.TCoords);
				finite.fix(v.TCoords2);
				if (!isFiniteVector(v.Normal))
					v.Normal.set(0, 1, 0);
				b->Vertices.pushBack(v);
			}
			b->Indices.reallocate(static_cast<u32>(numTriangles) * 3);
			for (s32 i = 0; i < numTriangles; ++i)
			{
				const s32 a = c.s32v(), d = c.s32v(), e = c.s32v();
				if (a < 0 || d < 0 || e < 0 || a >= numVerts || d >= numVerts || e >= numVerts)
				{
					++skipped;
					continue;
				}
				b->Indices.pushBack(static_cast<u16>(a));
				b->Indices.pushBack(static_cast<u16>(d));
				b->Indices.pushBack(static_cast<u16>(e));
			}
			c.skip(static_cast<u64>(numLines) * LineSize);
			video::SMaterial& m = b->Material;
			m.Diffuse = colour;
			m.setTexture(0, findMeshTexture(SceneManager, texture, file->getFileName(), texturePath));
			if (lightmap >= 0 && static_cast<size_t>(lightmap) < lightmaps.size() && lightmaps[lightmap])
			{
				m.setTexture(1, lightmaps[lightmap]);
				m.Type = video::MaterialType::Lightmap;
			}
			if (b->getIndexCount())
				mesh->addMeshBuffer(b);
			b->drop();
		}
	}
	if (!c.ok())
	{
		logMeshFileFault(file, Format, "meshes or surfaces larger than the file");
		mesh->drop();
		return 0;
	}
	if (skipped)
		logMeshFileFault(file, Format, "triangles naming vertices the surface does not have were left out", LOG_WARNING);
	if (large)
		logMeshFileFault(file, Format, "surfaces of more than 65,535 vertices were left out", LOG_WARNING);
	finite.report(Format, file->getFileName());
	return finishLevelMesh(mesh, AnimatedMeshCSM, SceneManager, file, Format, false);
}

} // end namespace scene
} // end namespace qel
