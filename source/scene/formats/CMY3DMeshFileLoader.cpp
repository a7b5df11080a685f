// Reader of MY3D files, little-endian. Each chunk is a 16-bit id and a body of fixed layout; a
// colour is four bytes R, G, B, A and a name 256 bytes:
//   0x4D59 version          the file header
//   0x1000 scene header     background and ambient colour, material and mesh counts
//   0x2000 material list    then per material 0x2100 (name, number, ambient, diffuse, emissive
//                           and specular colours, shininess, transparency, texture count) and
//                           per texture 0x2101 with a zero-ended file name: the first texture
//                           is the colour map, the second the light map
//   0x3000 mesh list        then per mesh 0x3100 (name, material number, texture channel
//                           count), 0x3200 vertices (count; position, colour, normal), 0x3300
//                           faces (count; three vertex numbers) and per channel 0x3400 texture
//                           vertices (count; u, v) and 0x3500 texture faces (count; three
//                           texture vertex numbers per face)
//   0xFFFF                  end of file
// The exporter writes its modelling tool's frame: right-handed, z up, counter-clockwise fronts
// and texture v up. So y and z are swapped (a mirror into the engine's left-handed frame), each
// triangle's corners are reversed to keep its front, and v is flipped. Textures embedded in the file are not read: a chunk the reader does not know ends the
// file with a log line, as the chunks carry no sizes to skip them by.
#include "scene/formats/CMY3DMeshFileLoader.h"
#include "scene/formats/CByteCursor.h"
#include "scene/formats/levelMeshes.h"
#include "scene/formats/meshFileChecks.h"
#include "scene/formats/meshTextures.h"
#include "core/qelMath.h"
#include "io/IAttributes.h"
#include "scene/CMeshBuffer.h"
#include "scene/ISceneManager.h"
#include "scene/SMesh.h"
#include <cmath>
#include <map>
#include <tuple>
#include <type_traits>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

const c8* const Format = "MY3D";
constexpr u16 FileId = 0x4D59, SceneHeaderId = 0x1000, MaterialListId = 0x2000, MaterialId = 0x2100,
			  TextureNameId = 0x2101, MeshListId = 0x3000, MeshId = 0x3100, VerticesId = 0x3200, FacesId = 0x3300,
			  TextureVerticesId = 0x3400, TextureFacesId = 0x3500, EndId = 0xFFFF;
constexpr u32 NameSize = 256, MaterialSize = 2 + NameSize + 4 + 16 + 12, MeshSize = 2 + NameSize + 8;
constexpr u32 VertexSize = 28, FaceSize = 12, TextureVertexSize = 8, BufferVertexLimit = 65535;
constexpr u32 ChannelLimit = 2;

struct SMaterialEntry
{
	video::SMaterial Material;
	f32 Transparency = 0.f;
};

struct SChannel
{
	std::vector<core::vector2df> Coords;
	std::vector<u32> Faces;
};

video::SColor my3dColour(SByteCursor& c)
{
	const u8 r = c.u8v(), g = c.u8v(), b = c.u8v();
	return video::SColor(c.u8v(), r, g, b);
}

//! A counted table of recordSize-byte records after a chunk id; the count is checked against
//! what is left before anything is sized by it.
bool tableCount(SByteCursor& c, u16 id, u32 recordSize, u32& count)
{
	if (c.u16v() != id)
		return false;
	count = c.u32v();
	return c.ok() && c.has(static_cast<u64>(count) * recordSize);
}

//! Adds the triangles of one mesh to buffers of type T (standard or two-coordinate vertices),
//! sharing corners that use the same position and texture vertices.
template <class T>
void buildBuffers(SMesh* out, const video::SMaterial& material, const std::vector<video::S3DVertex>& vertices,
	const std::vector<u32>& faces, const std::vector<SChannel>& channels, u32& skipped)
{
	CMeshBuffer<T>* b = 0;
	std::map<std::tuple<u32, u32, u32>, u16> shared;
	for (size_t f = 0; f + 2 < faces.size(); f += 3)
	{
		bool inside = true;
		for (size_t k = f; k < f + 3; ++k)
		{
			inside = inside && faces[k] < vertices.size();
			for (const SChannel& ch : channels)
				inside = inside && ch.Faces[k] < ch.Coords.size();
		}
		if (!inside)
		{
			++skipped;
			continue;
		}
		if (!b || b->Vertices.size() + 3 > BufferVertexLimit)
		{
			b = new CMeshBuffer<T>();
			b->Material = material;
			out->addMeshBuffer(b);
			b->drop();
			shared.clear();
		}
		for (const size_t k : {f, f + 2, f + 1})
		{
			const u32 t1 = channels.size() > 0 ? channels[0].Faces[k] : 0;
			const u32 t2 = channels.size() > 1 ? channels[1].Faces[k] : 0;
			auto found = shared.emplace(std::make_tuple(faces[k], t1, t2), static_cast<u16>(b->Vertices.size()));
			if (found.second)
			{
				const video::S3DVertex& s = vertices[faces[k]];
				T v;
				v.Pos = s.Pos;
				v.Normal = s.Normal;
				v.Color = s.Color;
				if (!channels.empty())
					v.TCoords = channels[0].Coords[t1];
				if constexpr (std::is_same<T, video::S3DVertex2TCoords>::value)
					if (channels.size() > 1)
						v.TCoords2 = channels[1].Coords[t2];
				b->Vertices.pushBack(v);
			}
			b->Indices.pushBack(found.first->second);
		}
	}
}

} // namespace

CMY3DMeshFileLoader::CMY3DMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr) {}

bool CMY3DMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "my3d");
}

IAnimatedMesh* CMY3DMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::vector<u8> data;
	if (!file || !SceneManager || isEmptyMeshFile(file, Format) || !readWholeMeshFile(file, data, Format))
		return 0;
	SByteCursor c(data.data(), data.data() + data.size());
	if (c.u16v() != FileId)
	{
		logMeshFileFault(file, Format, "no MY3D header");
		return 0;
	}
	c.skip(2); // version
	if (c.u16v() != SceneHeaderId)
	{
		logMeshFileFault(file, Format, "no scene header");
		return 0;
	}
	c.skip(8); // background and ambient colour
	const u32 numMaterials = c.u32v(), numMeshes = c.u32v();
	if (!c.ok() || !c.has(static_cast<u64>(numMaterials) * MaterialSize + static_cast<u64>(numMeshes) * MeshSize))
	{
		logMeshFileFault(file, Format, "counts larger than the file");
		return 0;
	}

	const io::IAttributes* params = SceneManager->getParameters();
	const io::path texturePath = params ? params->getAttributeAsString("MY3D_TexturePath") : core::stringc();
	std::map<u32, SMaterialEntry> materials;
	const c8* fault = 0;
	if (numMaterials && c.u16v() != MaterialListId)
		fault = "no material list";
	for (u32 i = 0; i < numMaterials && !fault; ++i)
	{
		if (c.u16v() != MaterialId)
		{
			fault = "a material without its header";
			break;
		}
		c.skip(NameSize);
		const u32 number = c.u32v();
		SMaterialEntry entry;
		video::SMaterial& m = entry.Material;
		m.Ambient = my3dColour(c);
		m.Diffuse = my3dColour(c);
		m.Emissive = my3dColour(c);
		m.Specular = my3dColour(c);
		m.Shininess = c.f32v();
		entry.Transparency = c.f32v();
		const u32 numTextures = c.u32v();
		if (!c.has(static_cast<u64>(numTextures) * 3))
		{
			fault = "texture names past the end";
			break;
		}
		for (u32 t = 0; t < numTextures && c.ok(); ++t)
		{
			if (c.u16v() != TextureNameId)
			{
				fault = "a texture without its name";
				break;
			}
			const core::stringc name = c.zeroText();
			if (t < 2)
				m.setTexture(t, findMeshTexture(SceneManager, name, file->getFileName(), texturePath));
		}
		if (!std::isfinite(m.Shininess) || m.Shininess < 0.f)
			m.Shininess = 0.f;
		if (!std::isfinite(entry.Transparency))
			entry.Transparency = 0.f;
		if (m.getTexture(1))
			m.Type = video::MaterialType::Lightmap;
		else if (entry.Transparency > 0.f)
			m.Type = video::MaterialType::TransparentVertexAlpha;
		materials.emplace(number, entry);
	}

	SFiniteCoordinates finite;
	SMesh* mesh = new SMesh();
	u32 skipped = 0;
	if (!fault && numMeshes && c.u16v() != MeshListId)
		fault = "no mesh list";
	for (u32 i = 0; i < numMeshes && !fault; ++i)
	{
		if (c.u16v() != MeshId)
		{
			fault = "a mesh without its header";
			break;
		}
		c.skip(NameSize);
		const u32 materialNumber = c.u32v(), numChannels = c.u32v();
		u32 numVerts = 0, numFaces = 0;
		if (numChannels > ChannelLimit)
		{
			fault = "a mesh with more than two texture channels";
			break;
		}
		if (!tableCount(c, VerticesId, VertexSize, numVerts))
		{
			fault = "mesh vertices missing or past the end";
			break;
		}
		auto entry = materials.find(materialNumber);
		const SMaterialEntry material = entry == materials.end() ? SMaterialEntry() : entry->second;
		const u8 alpha = static_cast<u8>(255.f * (1.f - core::clamp(material.Transparency, 0.f, 1.f)) + 0.5f);
		std::vector<video::S3DVertex> vertices(numVerts);
		for (video::S3DVertex& v : vertices)
		{
			const core::vector3df p = c.vec();
			v.Pos.set(p.X, p.Z, p.Y);
			v.Color = my3dColour(c);
			if (material.Transparency > 0.f)
				v.Color.setAlpha(alpha);
			const core::vector3df n = c.vec();
			v.Normal.set(n.X, n.Z, n.Y);
			finite.fix(v.Pos);
			if (!isFiniteVector(v.Normal))
				v.Normal.set(0, 1, 0);
		}
		if (!tableCount(c, FacesId, FaceSize, numFaces))
		{
			fault = "mesh faces missing or past the end";
			break;
		}
		std::vector<u32> faces(static_cast<size_t>(numFaces) * 3);
		for (u32& f : faces)
			f = c.u32v();
		std::vector<SChannel> channels(numChannels);
		for (SChannel& ch : channels)
		{
			u32 count = 0, numTextureFaces = 0;
			if (!tableCount(c, TextureVerticesId, TextureVertexSize, count))
			{
				fault = "texture vertices missing or past the end";
				break;
			}
			ch.Coords.resize(count);
			for (core::vector2df& t : ch.Coords)
			{
				t.X = c.f32v();
				t.Y = 1.f - c.f32v();
				finite.fix(t);
			}
			if (!tableCount(c, TextureFacesId, FaceSize, numTextureFaces) || numTextureFaces != numFaces)
			{
				fault = "texture faces missing, past the end or not one per face";
				break;
			}
			ch.Faces.resize(faces.size());
			for (u32& f : ch.Faces)
				f = c.u32v();
		}
		if (fault)
			break;
		if (numChannels > 1)
			buildBuffers<video::S3DVertex2TCoords>(mesh, material.Material, vertices, faces, channels, skipped);
		else
		{
			video::SMaterial m = material.Material;
			if (m.Type == video::MaterialType::Lightmap)
				m.Type = video::MaterialType::Solid; // no light-map coordinates
			buildBuffers<video::S3DVertex>(mesh, m, vertices, faces, channels, skipped);
		}
	}
	if (!fault && !c.ok())
		fault = "ends inside its chunks";
	// Writers end with the end chunk; a file that stops right after its last mesh reads too.
	if (!fault && c.left() && c.u16v() != EndId)
		fault = "an unknown chunk (embedded textures are not read)";
	if (fault)
	{
		logMeshFileFault(file, Format, fault);
		mesh->drop();
		return 0;
	}
	if (skipped)
		logMeshFileFault(file, Format, "faces naming vertices the mesh does not have were left out", LOG_WARNING);
	finite.report(Format, file->getFileName());
	return finishLevelMesh(mesh, AnimatedMeshUnknown, SceneManager, file, Format, false);
}

} // end namespace scene
} // end namespace qel
