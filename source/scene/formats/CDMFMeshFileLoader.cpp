// Reader of DeleD map files: text lines with fields separated by ';'. Empty lines and lines
// starting with "//" are skipped.
//   DeleD Map File
//   <version>                                   0.91 and 1.0 files read the same
//   <material count>
//     <id>;<name>;<category>;<layer count>      per material, then one line per layer:
//     <kind>;<file>[;<blend>]                   kind TEXTURE or LIGHTMAP; blend ALPHA marks a
//                                               texture whose alpha channel is its transparency
//   <object count>
//     <name>;<vertex count>;<face count>        per object, then its vertices and faces:
//     <x>;<y>;<z>
//     <material id>;<corner count>;<vertex>;<u>;<v>;<lightmap u>;<lightmap v>;...
//   lights and the rest of the file are not read.
// DeleD works in a left-handed frame with y up and clockwise fronts like the engine's, so
// positions and corner order are kept; faces are fans. Texture names are relative to DeleD's
// materials folder, which "DMF_IgnoreMaterialsDir" drops.
#include "scene/formats/CDMFMeshFileLoader.h"
#include "scene/formats/CByteCursor.h"
#include "scene/formats/levelMeshes.h"
#include "scene/formats/meshFileChecks.h"
#include "scene/formats/meshTextures.h"
#include "core/qelNumbers.h"
#include "io/IAttributes.h"
#include "scene/CMeshBuffer.h"
#include "scene/ISceneManager.h"
#include "scene/SMesh.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

const c8* const Format = "DMF";
constexpr u32 BufferVertexLimit = 65535, CornerLimit = 4096;

//! The lines of the file that carry something, with their numbers for messages.
class SLines
{
public:
	SLines(const std::vector<u8>& data) : P(reinterpret_cast<const c8*>(data.data())), End(P + data.size()) {}

	//! The next line that is neither empty nor a comment, trimmed; false at the end.
	bool next(std::string& line)
	{
		while (P < End)
		{
			const c8* eol = static_cast<const c8*>(std::memchr(P, '\n', static_cast<size_t>(End - P)));
			const c8* stop = eol ? eol : End;
			line.assign(P, static_cast<size_t>(stop - P));
			P = eol ? eol + 1 : End;
			++Number;
			const size_t first = line.find_first_not_of(" \t\r");
			if (first == std::string::npos)
				continue;
			line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
			if (line.compare(0, 2, "//") != 0)
				return true;
		}
		Ended = true;
		return false;
	}

	u32 Number = 0;
	bool Ended = false;

private:
	const c8* P;
	const c8* End;
};

std::vector<std::string> fields(const std::string& line)
{
	std::vector<std::string> out;
	size_t start = 0;
	for (;;)
	{
		const size_t semi = line.find(';', start);
		std::string f = line.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
		const size_t first = f.find_first_not_of(" \t");
		out.push_back(first == std::string::npos ? std::string() : f.substr(first, f.find_last_not_of(" \t") - first + 1));
		if (semi == std::string::npos)
			return out;
		start = semi + 1;
	}
}

//! A whole field as an unsigned number; false for anything else.
bool unsignedField(const std::string& f, u32& out)
{
	const c8* end = 0;
	out = core::parseUnsigned(f.c_str(), &end);
	return !f.empty() && end && *end == 0;
}

//! A whole field as a float; false for anything else.
bool floatField(const std::string& f, f32& out)
{
	const c8* end = core::parseFloat(f.c_str(), out);
	return !f.empty() && end && *end == 0 && end != f.c_str();
}

bool equalsIgnoringCase(const std::string& a, const c8* b)
{
	return core::stringc(a.c_str()).equalsIgnoreCase(core::stringc(b));
}

} // namespace

CDMFMeshFileLoader::CDMFMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr) {}

bool CDMFMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "dmf");
}

IAnimatedMesh* CDMFMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::vector<u8> data;
	if (!file || !SceneManager || isEmptyMeshFile(file, Format) || !readWholeMeshFile(file, data, Format))
		return 0;
	SLines lines(data);
	std::string line;
	auto fail = [&](const c8* fault) {
		const core::stringc where = lines.Ended ? core::stringc(" (at the end of the file)")
												 : core::stringc(" (line ") + core::stringc(lines.Number) + ")";
		logMeshFileFault(file, Format, (core::stringc(fault) + where).c_str());
		return static_cast<IAnimatedMesh*>(0);
	};
	// A byte-order mark may lead the first line.
	if (!lines.next(line) || line.find("DeleD Map File") > 3)
		return fail("not a DeleD map file");
	u32 numMaterials = 0;
	if (!lines.next(line) || !lines.next(line) || !unsignedField(line, numMaterials))
		return fail("no material count");

	const io::IAttributes* params = SceneManager->getParameters();
	const io::path texturePath = params ? params->getAttributeAsString("DMF_TexturePath") : core::stringc();
	const bool ignoreDir = params && params->getAttributeAsBool("DMF_IgnoreMaterialsDir");
	const bool flipAlpha = params && params->getAttributeAsBool("DMF_FlipAlpha");
	const f32 alphaRef = params && params->existsAttribute("DMF_AlphaRef") ? params->getAttributeAsFloat("DMF_AlphaRef") : 0.5f;
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	auto texture = [&](const std::string& name) -> video::ITexture* {
		io::path n(name.c_str());
		n.replace('\\', '/');
		if (ignoreDir)
			core::stripDirectory(n);
		return findMeshTexture(SceneManager, core::stringc(n.c_str()), file->getFileName(), texturePath);
	};
	// A copy of a texture with its alpha inverted, made once per driver.
	auto flipped = [&](video::ITexture* t) -> video::ITexture* {
		const io::path name = t->getName().getPath() + "#flippedalpha";
		if (video::ITexture* done = driver->findTexture(name))
			return done;
		video::IImage* image = driver->createImageFromPath(t->getName().getPath());
		if (!image)
			return t;
		const core::dimension2du size = image->getDimension();
		video::IImage* copy = driver->createImage(video::A8R8G8B8, size);
		for (u32 y = 0; copy && y < size.Height; ++y)
			for (u32 x = 0; x < size.Width; ++x)
			{
				video::SColor c = image->getPixel(x, y);
				c.setAlpha(255 - c.getAlpha());
				copy->setPixel(x, y, c);
			}
		image->drop();
		video::ITexture* result = copy ? driver->addTextureFromImage(name, copy) : 0;
		if (copy)
			copy->drop();
		return result ? result : t;
	};

	std::map<u32, video::SMaterial> materials;
	for (u32 i = 0; i < numMaterials; ++i)
	{
		u32 id = 0, numLayers = 0;
		std::vector<std::string> f;
		if (!lines.next(line) || (f = fields(line)).size() < 4 || !unsignedField(f[0], id) || !unsignedField(f[3], numLayers))
			return fail("a material line without id and layer count");
		video::SMaterial m;
		bool alpha = false;
		for (u32 l = 0; l < numLayers; ++l)
		{
			if (!lines.next(line) || (f = fields(line)).size() < 2)
				return fail("a material layer without kind and file");
			const bool lightmap = equalsIgnoringCase(f[0], "LIGHTMAP");
			if (!lightmap && !equalsIgnoringCase(f[0], "TEXTURE"))
				continue; // other layer kinds carry nothing the engine draws
			video::ITexture* t = texture(f[1]);
			if (!lightmap && f.size() > 2 && equalsIgnoringCase(f[2], "ALPHA"))
			{
				alpha = true;
				if (t && flipAlpha)
					t = flipped(t);
			}
			if (!m.getTexture(lightmap ? 1 : 0))
				m.setTexture(lightmap ? 1 : 0, t);
		}
		// No renderer draws a light map and alpha together: transparency wins.
		if (alpha)
		{
			m.Type = video::MaterialType::TransparentAlphaChannel;
			m.Param1 = alphaRef;
		}
		else if (m.getTexture(1))
			m.Type = video::MaterialType::Lightmap;
		materials.emplace(id, m);
	}

	u32 numObjects = 0;
	if (!lines.next(line) || !unsignedField(line, numObjects))
		return fail("no object count");
	SFiniteCoordinates finite;
	SMesh* mesh = new SMesh();
	// The open buffer of each material; a full one is followed by a fresh one.
	std::map<u32, SMeshBufferLightMap*> open;
	u32 skipped = 0;
	const c8* fault = 0;
	std::vector<core::vector3df> positions;
	for (u32 o = 0; o < numObjects && !fault; ++o)
	{
		u32 numVerts = 0, numFaces = 0;
		std::vector<std::string> f;
		if (!lines.next(line) || (f = fields(line)).size() < 3 || !unsignedField(f[1], numVerts)
			|| !unsignedField(f[2], numFaces))
		{
			fault = "an object line without vertex and face counts";
			break;
		}
		positions.clear();
		for (u32 v = 0; v < numVerts; ++v)
		{
			core::vector3df p;
			if (!lines.next(line) || (f = fields(line)).size() < 3 || !floatField(f[0], p.X) || !floatField(f[1], p.Y)
				|| !floatField(f[2], p.Z))
			{
				fault = "a vertex line without three numbers";
				break;
			}
			finite.fix(p);
			positions.push_back(p);
		}
		for (u32 k = 0; k < numFaces && !fault; ++k)
		{
			u32 materialId = 0, corners = 0;
			if (!lines.next(line) || (f = fields(line)).size() < 2 || !unsignedField(f[0], materialId)
				|| !unsignedField(f[1], corners) || corners > CornerLimit || f.size() < 2 + static_cast<size_t>(corners) * 5)
			{
				fault = "a face line without material, corner count and its corners";
				break;
			}
			std::vector<video::S3DVertex2TCoords> poly(corners);
			bool inside = corners >= 3;
			for (u32 c = 0; c < corners && inside; ++c)
			{
				const std::string* cf = &f[2 + c * 5];
				u32 index = 0;
				video::S3DVertex2TCoords& v = poly[c];
				if (!unsignedField(cf[0], index) || !floatField(cf[1], v.TCoords.X) || !floatField(cf[2], v.TCoords.Y)
					|| !floatField(cf[3], v.TCoords2.X) || !floatField(cf[4], v.TCoords2.Y))
				{
					fault = "a face corner that is not a vertex number and four coordinates";
					break;
				}
				inside = index < positions.size();
				if (inside)
					v.Pos = positions[index];
				v.Color = video::SColor(255, 255, 255, 255);
				finite.fix(v.TCoords);
				finite.fix(v.TCoords2);
			}
			if (fault)
				break;
			if (!inside)
			{
				++skipped;
				continue;
			}
			SMeshBufferLightMap*& b = open[materialId];
			if (!b || b->Vertices.size() + corners > BufferVertexLimit)
			{
				b = new SMeshBufferLightMap();
				auto m = materials.find(materialId);
				if (m != materials.end())
					b->Material = m->second;
				mesh->addMeshBuffer(b);
				b->drop();
			}
			const u16 first = static_cast<u16>(b->Vertices.size());
			for (const video::S3DVertex2TCoords& v : poly)
				b->Vertices.pushBack(v);
			for (u32 c = 2; c < corners; ++c)
			{
				b->Indices.pushBack(first);
				b->Indices.pushBack(static_cast<u16>(first + c - 1));
				b->Indices.pushBack(static_cast<u16>(first + c));
			}
		}
	}
	if (fault)
	{
		mesh->drop();
		return fail(fault);
	}
	if (skipped)
		logMeshFileFault(file, Format, "faces of fewer than three corners or naming vertices their object lacks were left out", LOG_WARNING);
	finite.report(Format, file->getFileName());
	return finishLevelMesh(mesh, AnimatedMeshUnknown, SceneManager, file, Format, true, true);
}

} // end namespace scene
} // end namespace qel
