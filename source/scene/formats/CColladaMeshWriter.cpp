// Writer of Collada documents. The engine is left-handed and Collada right-handed: z is negated,
// triangle corners are written in reverse and texture v is turned upwards, so the reader gives
// back what was written.
#include "scene/formats/CColladaMeshWriter.h"
#include "core/qelNumbers.h"
#include "io/IWriteFile.h"
#include "io/CXMLWriter.h"
#include "io/IXMLWriter.h"
#include "os/qelLog.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "video/ITexture.h"
#include <string>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

// Turns a mesh into a Collada document by walking its buffers once for each library: images,
// effects, materials, geometries and finally the scene. The link between these passes is the
// buffer number, from which ids such as "effect2" and "mesh2" are built, so a reference resolves
// only if both sides use the same kind word and number. writeMesh creates the XML writer and hands
// it to CWrite, whose run fixes the order of the sections. The small helpers at the top turn
// numbers, colours and indices into text or plain values.
const c8* const ColladaNamespace = "http://www.collada.org/2005/11/COLLADASchema";

// A string object rather than a literal, so that callers can append an id with +. It starts the
// url, source and target values that point to an id in the same document.
core::stringc ref()
{
	return core::stringc("#");
}

core::stringc number(u32 n)
{
	return core::stringc(n);
}

core::stringc reals(const std::vector<f32>& values)
{
	// Engine strings grow to the exact size, so a long list is gathered in a growing buffer first.
	std::string text;
	for (size_t i = 0; i < values.size(); ++i)
	{
		// Separators go before a value, so the text neither starts nor ends with one. Twelve
		// values fill a line: value 12 gets a newline, value 13 a space.
		if (i)
			text += i % 12 ? ' ' : '\n';
		const core::stringc number = core::formatFloat(values[i]);
		text.append(number.c_str(), number.size());
	}
	return core::stringc(text.c_str(), static_cast<u32>(text.size()));
}

// Channels go from 0..255 to 0..1 with alpha last, so 51 becomes 0.2.
core::stringc colourText(video::SColor c)
{
	const std::vector<f32> v = {c.getRed() / 255.f, c.getGreen() / 255.f, c.getBlue() / 255.f, c.getAlpha() / 255.f};
	return reals(v);
}

u32 indexAt(const IMeshBuffer* b, u32 i)
{
	// getIndices is typed for 16-bit indices, so a 32-bit buffer has to be read through a cast;
	// without it each index would be taken as two halves.
	if (b->getIndexType() == video::IndexType32)
		return static_cast<const u32*>(static_cast<const void*>(b->getIndices()))[i];
	return b->getIndices()[i];
}

// Holds plain pointers to the writer and mesh for the length of one run and takes no reference to
// either.
class CWrite
{
public:
	CWrite(io::IXMLWriterUTF8* w, IMesh* mesh) : W(w), Mesh(mesh) {}

	void run()
	{
		W->writeHeader();
		W->openElement("COLLADA", false, "xmlns", ColladaNamespace, "version", "1.4.1");
		W->writeLineBreak();
		W->openElement("asset");
		W->writeLineBreak();
		// Matches the geometry, which keeps y as the up axis and changes only the sign of z.
		element("up_axis", "Y_UP");
		W->closeElement("asset");
		W->writeLineBreak();
		writeImages();
		writeEffects();
		writeMaterials();
		writeGeometries();
		writeScene();
		W->closeElement("COLLADA");
		W->writeLineBreak();
	}

private:
	// Text and closing tag stay on the opening tag's line, so no line break becomes part of the
	// content.
	void element(const c8* name, const core::stringc& text, const c8* a = 0, const c8* av = 0,
		const c8* b = 0, const c8* bv = 0)
	{
		W->openElement(name, false, a, av, b, bv);
		W->writeText(text.c_str());
		W->closeElement(name);
		W->writeLineBreak();
	}

	// A value is passed on only when its attribute name is given; otherwise both are null. The
	// pointers come from the caller's strings, which live until the call returns.
	void open(const c8* name, const c8* a = 0, const core::stringc& av = core::stringc(),
		const c8* b = 0, const core::stringc& bv = core::stringc(), const c8* c = 0,
		const core::stringc& cv = core::stringc())
	{
		W->openElement(name, false, a, a ? av.c_str() : 0, b, b ? bv.c_str() : 0, c, c ? cv.c_str() : 0);
		W->writeLineBreak();
	}

	void close(const c8* name)
	{
		W->closeElement(name);
		W->writeLineBreak();
	}

	void empty(const c8* name, const c8* a, const core::stringc& av, const c8* b = 0,
		const core::stringc& bv = core::stringc(), const c8* c = 0, const core::stringc& cv = core::stringc(),
		const c8* d = 0, const core::stringc& dv = core::stringc())
	{
		W->openElement(name, true, a, av.c_str(), b, b ? bv.c_str() : 0, c, c ? cv.c_str() : 0, d, d ? dv.c_str() : 0);
		W->writeLineBreak();
	}

	const IMeshBuffer* buffer(u32 i) const { return Mesh->getMeshBuffer(i); }
	u32 count() const { return Mesh->getMeshBufferCount(); }
	// id("mesh", 2) gives "mesh2". Null buffers are skipped but keep their number, so ids may have
	// gaps while references still match.
	static core::stringc id(const c8* kind, u32 i) { return core::stringc(kind) + number(i); }

	// Only texture layer 0 is looked at; null also stands for a missing buffer.
	const video::ITexture* texture(u32 i) const { return buffer(i) ? buffer(i)->getMaterial().getTexture(0) : 0; }

	void writeImages()
	{
		open("library_images");
		// Images are numbered by buffer, so a texture shared by two buffers is listed twice under
		// different ids.
		for (u32 i = 0; i < count(); ++i)
			if (const video::ITexture* t = texture(i))
			{
				open("image", "id", id("image", i));
				element("init_from", core::stringc(t->getName().getPath().c_str()));
				close("image");
			}
		close("library_images");
	}

	void writeEffects()
	{
		open("library_effects");
		for (u32 i = 0; i < count(); ++i)
		{
			if (!buffer(i))
				continue;
			const video::SMaterial& m = buffer(i)->getMaterial();
			open("effect", "id", id("effect", i));
			open("profile_COMMON");
			// The texture is reached in steps: the diffuse entry names the sampler, the sampler
			// names the surface and the surface names the image. These are bare names without "#".
			if (texture(i))
			{
				open("newparam", "sid", id("surface", i));
				open("surface", "type", "2D");
				element("init_from", id("image", i));
				close("surface");
				close("newparam");
				open("newparam", "sid", id("sampler", i));
				open("sampler2D");
				element("source", id("surface", i));
				close("sampler2D");
				close("newparam");
			}
			open("technique", "sid", "common");
			open("phong");
			colour("emission", m.Emissive);
			colour("ambient", m.Ambient);
			open("diffuse");
			// A texture takes the place of the diffuse colour, which is then not written. The name
			// "uv0" is tied to coordinate set 0 by writeScene.
			if (texture(i))
				empty("texture", "texture", id("sampler", i), "texcoord", "uv0");
			else
				element("color", colourText(m.Diffuse));
			close("diffuse");
			colour("specular", m.Specular);
			open("shininess");
			element("float", core::stringc(core::formatFloat(m.Shininess)));
			close("shininess");
			close("phong");
			close("technique");
			close("profile_COMMON");
			close("effect");
		}
		close("library_effects");
	}

	void colour(const c8* name, video::SColor c)
	{
		open(name);
		element("color", colourText(c));
		close(name);
	}

	void writeMaterials()
	{
		open("library_materials");
		for (u32 i = 0; i < count(); ++i)
			if (buffer(i))
			{
				open("material", "id", id("material", i));
				empty("instance_effect", "url", ref() + id("effect", i));
				close("material");
			}
		close("library_materials");
	}

	// The params list ends with a null, and its length is the stride. values must hold items times
	// stride floats: 4 vertices with X, Y, Z give an array count of 12, an accessor count of 4 and
	// a stride of 3.
	void source(const core::stringc& name, const std::vector<f32>& values, u32 items, const c8* const* params)
	{
		u32 stride = 0;
		while (params[stride])
			++stride;
		open("source", "id", name);
		element("float_array", reals(values), "id", (name + "-array").c_str(), "count",
			number(static_cast<u32>(values.size())).c_str());
		open("technique_common");
		open("accessor", "source", ref() + name + "-array", "count", number(items), "stride", number(stride));
		for (u32 p = 0; p < stride; ++p)
			empty("param", "name", params[p], "type", "float");
		close("accessor");
		close("technique_common");
		close("source");
	}

	void writeGeometries()
	{
		open("library_geometries");
		for (u32 i = 0; i < count(); ++i)
		{
			const IMeshBuffer* b = buffer(i);
			if (!b)
				continue;
			const u32 n = b->getVertexCount();
			std::vector<f32> positions, normals, uvs, colours;
			// Vertex types differ in size, so the step between colours depends on the type, while
			// the colour itself is read through the S3DVertex layout.
			const u32 pitch = video::getVertexPitchFromType(b->getVertexType());
			for (u32 v = 0; v < n; ++v)
			{
				const core::vector3df& p = b->getPosition(v);
				const core::vector3df& nm = b->getNormal(v);
				const core::vector2df& t = b->getTCoords(v);
				positions.insert(positions.end(), {p.X, p.Y, -p.Z});
				// Normals are mirrored like the positions, or they would no longer fit the
				// surface.
				normals.insert(normals.end(), {nm.X, nm.Y, -nm.Z});
				// A v of 0.25 is written as 0.75.
				uvs.insert(uvs.end(), {t.X, 1.f - t.Y});
				const video::SColor c = reinterpret_cast<const video::S3DVertex*>(
					static_cast<const u8*>(b->getVertices()) + pitch * v)->Color;
				colours.insert(colours.end(),
					{c.getRed() / 255.f, c.getGreen() / 255.f, c.getBlue() / 255.f, c.getAlpha() / 255.f});
			}
			const core::stringc g = id("mesh", i);
			open("geometry", "id", g, "name", g);
			open("mesh");
			static const c8* const xyz[] = {"X", "Y", "Z", 0};
			static const c8* const st[] = {"S", "T", 0};
			static const c8* const rgba[] = {"R", "G", "B", "A", 0};
			source(g + "-positions", positions, n, xyz);
			source(g + "-normals", normals, n, xyz);
			source(g + "-uv", uvs, n, st);
			source(g + "-colours", colours, n, rgba);
			open("vertices", "id", g + "-vertices");
			empty("input", "semantic", "POSITION", "source", ref() + g + "-positions");
			close("vertices");
			// Triangles naming a vertex the buffer lacks are left out.
			core::stringc corners;
			// Counts the triangles kept, not those read. The corner text is gathered first because
			// the count is an attribute of the element that opens before it.
			u32 triangles = 0;
			// One or two indices left over at the end are ignored: 7 indices give triangles at 0
			// and 3.
			for (u32 k = 0; k + 2 < b->getIndexCount(); k += 3)
			{
				const u32 a = indexAt(b, k), c1 = indexAt(b, k + 1), c2 = indexAt(b, k + 2);
				if (a >= n || c1 >= n || c2 >= n)
					continue;
				corners += core::stringc(triangles ? (triangles % 8 ? " " : "\n") : "");
				// Corners 0, 1, 2 are written as "2 1 0", which makes up for the change of facing
				// caused by the mirrored z.
				corners += core::stringc(c2) + " " + core::stringc(c1) + " " + core::stringc(a);
				++triangles;
			}
			open("triangles", "material", id("symbol", i), "count", number(triangles));
			// All four inputs share offset 0, so a single index per corner picks position, normal,
			// texture coordinate and colour alike.
			empty("input", "semantic", "VERTEX", "source", ref() + g + "-vertices", "offset", "0");
			empty("input", "semantic", "NORMAL", "source", ref() + g + "-normals", "offset", "0");
			empty("input", "semantic", "TEXCOORD", "source", ref() + g + "-uv", "offset", "0", "set", "0");
			empty("input", "semantic", "COLOR", "source", ref() + g + "-colours", "offset", "0");
			element("p", core::stringc(corners));
			close("triangles");
			close("mesh");
			close("geometry");
		}
		close("library_geometries");
	}

	void writeScene()
	{
		open("library_visual_scenes");
		open("visual_scene", "id", "scene", "name", "scene");
		// One node without a transform carries every geometry, so positions stand as written.
		open("node", "id", "mesh", "name", "mesh", "type", "NODE");
		for (u32 i = 0; i < count(); ++i)
		{
			if (!buffer(i))
				continue;
			open("instance_geometry", "url", ref() + id("mesh", i));
			open("bind_material");
			open("technique_common");
			// The symbol is the name the buffer's triangles carry as their material; here it is
			// bound to the real material.
			open("instance_material", "symbol", id("symbol", i), "target", ref() + id("material", i));
			empty("bind_vertex_input", "semantic", "uv0", "input_semantic", "TEXCOORD", "input_set", "0");
			close("instance_material");
			close("technique_common");
			close("bind_material");
			close("instance_geometry");
		}
		close("node");
		close("visual_scene");
		close("library_visual_scenes");
		open("scene");
		empty("instance_visual_scene", "url", "#scene");
		close("scene");
	}

	io::IXMLWriterUTF8* W;
	IMesh* Mesh;
};

} // namespace

u32 CColladaMeshWriter::getType() const
{
	return makeMeshWriterType('c', 'o', 'l', 'l');
}

bool CColladaMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32)
{
	// Checked before the writer is created, so a refused call writes nothing.
	if (!file || !mesh)
		return false;
	io::IXMLWriterUTF8* writer = io::createXMLWriterUTF8(file);
	os::log("Writing mesh", file->getFileName(), LOG_INFORMATION);
	CWrite(writer, mesh).run();
	// Releases the writer created above, which must outlive the run because CWrite keeps only a
	// bare pointer.
	writer->drop();
	return true;
}

} // end namespace scene
} // end namespace qel
