// Materials through attribute sets and their XML form: what is written, in which order, and
// what survives the way back.
#include "driverTestSupport.h"

#include "io/IAttributes.h"
#include "io/IAttributeExchangingObject.h"
#include "io/IXMLWriter.h"
#include "io/IXMLReader.h"
#include "io/IWriteFile.h"
#include "io/IReadFile.h"

using namespace qel;
using namespace qel::video;

namespace
{

// Fixture for the tests that turn materials into attribute sets and back. Its helper adds a pass
// through XML text, so a test can check what survives being written out and parsed, not only what
// the set holds in memory.
class MaterialAttributes : public DriverFixture
{
protected:
	//! Writes attributes as XML into memory and reads them into a fresh set.
	io::IAttributes* throughXml(io::IAttributes* attributes)
	{
		// Both memory files work directly on this array, so reading has to finish before the
		// function returns. 16384 bytes is also the upper limit for the XML of one material.
		char buffer[16384];
		io::IWriteFile* out = FileSystem->openMemoryWriteFile(buffer, sizeof(buffer), "material.xml");
		io::IXMLWriter* writer = FileSystem->createXmlWriterForFile(out);
		attributes->write(writer, true);
		writer->drop();
		// The position has to be read before the file is dropped. It limits the read file to the
		// bytes written; with sizeof(buffer) the parser would run into the uninitialised rest of
		// the array.
		const long length = out->getPos();
		out->drop();

		io::IReadFile* in = FileSystem->openMemoryReadFile(buffer, length, "material.xml");
		io::IXMLReader* reader = FileSystem->createXmlReaderForFile(in);
		// This gives up only the function's own reference; the reader is still used below.
		in->drop();
		// The set is created with the driver, so a texture stored by name can be turned back into
		// a texture.
		io::IAttributes* back = FileSystem->createAttributes(Driver);
		// EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function
		// that returns a value. The caller gets the set even after a failed read and must drop it.
		EXPECT_TRUE(back->read(reader));
		reader->drop();
		return back;
	}
};

// A material whose values make lost or swapped keys visible. The four colours use the numbers 1 to
// 16 once each, so a mixed-up channel or colour changes the comparison.
SMaterial unusualMaterial()
{
	SMaterial m;
	m.Type = MaterialType::TransparentVertexAlpha;
	m.Ambient = SColor(1, 2, 3, 4);
	m.Diffuse = SColor(5, 6, 7, 8);
	m.Emissive = SColor(9, 10, 11, 12);
	m.Specular = SColor(13, 14, 15, 16);
	m.Shininess = 20.5f;
	m.Param1 = 0.25f;
	m.Param2 = -3.f;
	m.Wireframe = true;
	m.GouraudShading = false;
	m.Lighting = false;
	m.ZWriteEnable = false;
	m.ZBuffer = DepthFunction::Greater;
	m.BackfaceCulling = false;
	m.FrontfaceCulling = true;
	m.FogEnable = true;
	m.NormalizeNormals = true;
	m.UseMipMaps = false;
	m.AntiAliasing = 6;
	m.ColorMask = (u8)ColorPlane::RGB;
	m.ColorMaterial = ColorMaterialMode::Emissive;
	m.PolygonOffsetFactor = 3;
	m.PolygonOffsetDirection = PolygonOffsetDirection::Back;
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
	{
		// The layers differ from one another so that an index mix-up shows: layers 0 and 2 are
		// trilinear, 1 and 3 bilinear, and the anisotropic values are 0, 2, 4 and 6.
		m.Layers[i].BilinearFilter = i % 2 == 1;
		m.Layers[i].TrilinearFilter = i % 2 == 0;
		m.Layers[i].AnisotropicFilter = (u8)(2 * i);
		// U runs 1, 2, 3, 4 and V runs 7, 6, 5, 4 over the layers, so U and V differ everywhere
		// except on layer 3.
		m.Layers[i].TextureWrapU = (TextureClamp)(i + 1);
		m.Layers[i].TextureWrapV = (TextureClamp)(7 - i);
		// Gives 0, -3, -6 and -9. The cast keeps the product signed.
		m.Layers[i].LODBias = (s8)(-3 * (s32)i);
	}
	// not stored
	m.PointCloud = true;
	// These fields are moved off their defaults on purpose: if one of them were stored after all,
	// the round-trip test would read it back and fail.
	m.Thickness = 4.f;
	m.BlendOperation = BlendOperation::Max;
	return m;
}

// Fixes the order of the keys as well as their names, by walking a default material's set by
// index.
TEST_F(MaterialAttributes, WritesTheKeysInOrder)
{
	io::IAttributes* attr = Driver->createAttributesFromMaterial(SMaterial());
	ASSERT_NE(attr, nullptr);
	std::vector<std::string> names;
	for (u32 i = 0; i < attr->getAttributeCount(); ++i)
		names.push_back(attr->getAttributeName((s32)i));
	const std::vector<std::string> head = {"Type", "Ambient", "Diffuse", "Emissive", "Specular", "Shininess", "Param1",
		"Param2", "Texture1", "Texture2", "Texture3", "Texture4", "Wireframe", "GouraudShading", "Lighting",
		"ZWriteEnable", "ZBuffer", "BackfaceCulling", "FrontfaceCulling", "FogEnable", "NormalizeNormals", "UseMipMaps",
		"AntiAliasing", "ColorMask", "ColorMaterial", "PolygonOffsetFactor", "PolygonOffsetDirection",
		"BilinearFilter1", "BilinearFilter2", "BilinearFilter3", "BilinearFilter4", "TrilinearFilter1"};
	// 27 single keys, the four textures among them, plus six layer properties for four layers make
	// 51. The check is fatal because the next line slices off the first 32 names and would run
	// past the end of a shorter list.
	ASSERT_EQ(names.size(), 27u + 6u * 4u);
	EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + (long)head.size()), head);
	// Layer keys are grouped by property, not by layer, and count from 1, so the last one belongs
	// to Layers[3].
	EXPECT_EQ(names.back(), "LODBias4");
	EXPECT_STREQ(attr->getAttributeAsEnumeration("Type"), "solid");
	EXPECT_STREQ(attr->getAttributeAsEnumeration("TextureWrapU3"), "texture_clamp_repeat");
	EXPECT_STREQ(attr->getAttributeAsEnumeration("PolygonOffsetDirection"), "Front");
	attr->drop();
}

TEST_F(MaterialAttributes, TexturePathsAreRelativeOnlyWhenAsked)
{
	// The texture is registered under an absolute path, which gives the relative form below
	// something to shorten.
	ITexture* wall = Driver->addTextureBySize(core::dimension2du(2, 2), FileSystem->makeAbsolutePath("media/wall.png"),
		A8R8G8B8);
	SMaterial m;
	m.setTexture(0, wall);
	const io::path sceneFile = FileSystem->makeAbsolutePath("scenes/level.qel");
	io::SAttributeReadWriteOptions options;
	// sceneFile stays in scope for both calls that take the options, so the pointer from c_str()
	// remains valid.
	options.Filename = sceneFile.c_str();

	// A file name without the flag must not change how the path is written.
	io::IAttributes* plain = Driver->createAttributesFromMaterial(m, &options);
	EXPECT_EQ(plain->getAttributeAsTexture("Texture1"), wall);
	EXPECT_NE(plain->getAttributeAsString("Texture1"), "../media/wall.png") << "relative paths were not asked for";
	plain->drop();

	options.Flags = io::ARWF_USE_RELATIVE_PATHS;
	io::IAttributes* relative = Driver->createAttributesFromMaterial(m, &options);
	// The scene lies in scenes/, so the path goes up one directory and down into media/.
	EXPECT_EQ(relative->getAttributeAsString("Texture1"), "../media/wall.png");
	EXPECT_EQ(relative->getAttributeAsTexture("Texture2"), nullptr);
	relative->drop();
}

TEST_F(MaterialAttributes, RoundTripThroughXmlKeepsAllButThreeFields)
{
	const SMaterial original = unusualMaterial();
	io::IAttributes* attr = Driver->createAttributesFromMaterial(original);
	io::IAttributes* back = throughXml(attr);
	attr->drop();

	// Starts from the defaults, so a field without a key keeps its default value.
	SMaterial read;
	Driver->fillMaterialStructureFromAttributes(read, back);
	back->drop();

	SMaterial expected = original;
	expected.PointCloud = false;
	expected.Thickness = 1.f;
	expected.BlendOperation = BlendOperation::None;
	EXPECT_TRUE(read == expected);
	// A failed comparison above reports only false; these single checks show which value went
	// wrong.
	EXPECT_EQ(read.Type, MaterialType::TransparentVertexAlpha);
	EXPECT_EQ(read.Layers[3].LODBias, -9);
	// Layer 2 was given 7 - 2 = 5 for V.
	EXPECT_EQ(read.Layers[2].TextureWrapV, TextureClamp::MirrorClamp);
	EXPECT_EQ(read.Specular, SColor(13, 14, 15, 16));
}

TEST_F(MaterialAttributes, TexturesSurviveXmlByNameAndAreHeldWhileReferenced)
{
	ITexture* wall = Driver->addTextureBySize(core::dimension2du(2, 2), "media/wall.png", A8R8G8B8);
	// Taken before setTexture, so the held + 1 below also shows that the material itself adds no
	// reference.
	const s32 held = wall->getReferenceCount();
	SMaterial m;
	m.setTexture(1, wall);

	io::IAttributes* attr = Driver->createAttributesFromMaterial(m);
	EXPECT_EQ(wall->getReferenceCount(), held + 1) << "the attribute holds the texture";
	io::IAttributes* back = throughXml(attr);
	attr->drop();
	EXPECT_EQ(back->getAttributeAsTexture("Texture2"), wall) << "the name resolves through the texture cache";

	SMaterial read;
	Driver->fillMaterialStructureFromAttributes(read, back);
	back->drop();
	EXPECT_EQ(read.getTexture(1), wall);
	EXPECT_EQ(read.getTexture(0), nullptr);
	// The material read back still points at the texture but does not count as a holder.
	EXPECT_EQ(wall->getReferenceCount(), held) << "dropping the attributes released their holds";
}

TEST_F(MaterialAttributes, ReadingFallsBackWhereKeysAreMissingOrShared)
{
	io::IAttributes* attr = FileSystem->createAttributes(Driver);
	// The keys cover an unknown name, shared keys without a layer number, a numbered key and
	// numbers out of range.
	attr->addString("Type", "no_such_renderer");
	attr->addBool("BilinearFilter", false);
	attr->addBool("AnisotropicFilter", true);
	// Unlike the two filter keys above, this unnumbered key reaches no layer: layer 0 stays at
	// Repeat.
	attr->addBool("TextureWrap", true);
	// One key for both directions of layer 1; mode 4 arrives as Mirror in U and V.
	attr->addEnum("TextureWrap2", 4, TextureClampNames);
	attr->addInt("LODBias1", -200);
	attr->addInt("ZBuffer", 99);
	attr->addInt("ColorMaterial", 6);

	SMaterial m;
	// Values other than the expected results, or than the defaults, tell a kept field from one
	// that was overwritten.
	m.Type = MaterialType::DetailMap;
	m.ColorMask = 3;
	Driver->fillMaterialStructureFromAttributes(m, attr);
	attr->drop();

	EXPECT_EQ(m.Type, MaterialType::Solid) << "an unknown renderer name reads as solid";
	EXPECT_TRUE(m.UseMipMaps) << "absent: true";
	EXPECT_EQ(m.ColorMask, 3) << "absent: kept";
	EXPECT_EQ(m.ZBuffer, DepthFunction::LessEqual) << "out of range: kept";
	EXPECT_EQ(m.ColorMaterial, ColorMaterialMode::Diffuse) << "out of range: kept";
	for (const SMaterialLayer& layer : m.Layers)
	{
		EXPECT_FALSE(layer.BilinearFilter);
		// The boolean true from the shared key becomes 255 on every layer.
		EXPECT_EQ(layer.AnisotropicFilter, 255);
	}
	EXPECT_EQ(m.Layers[1].TextureWrapU, TextureClamp::Mirror);
	EXPECT_EQ(m.Layers[1].TextureWrapV, TextureClamp::Mirror);
	EXPECT_EQ(m.Layers[0].TextureWrapU, TextureClamp::Repeat) << "layer without its key keeps its mode";
	// The number is narrowed to eight bits, not clamped: -200 + 256 = 56.
	EXPECT_EQ(m.Layers[0].LODBias, (s8)-200);

	// a renamed custom renderer is found by its name
	Driver->addMaterialRenderer(Driver->getMaterialRenderer(0), "my_shader");
	io::IAttributes* custom = FileSystem->createAttributes(Driver);
	custom->addString("Type", "my_shader");
	Driver->fillMaterialStructureFromAttributes(m, custom);
	// Renderer 0 is now listed under a second name. Getting 24 and not 0 shows that the lookup
	// went by name to the new entry.
	EXPECT_EQ((s32)m.Type, 24);
	custom->drop();
}

TEST_F(MaterialAttributes, DriverAttributesCarryTheLimits)
{
	// A reference to the driver's own set, so there is nothing to drop here.
	const io::IAttributes& attr = Driver->getDriverAttributes();
	EXPECT_EQ(attr.getAttributeAsInt("MaxTextures"), 4);
	EXPECT_EQ(attr.getAttributeAsInt("MaxSupportedTextures"), 4);
	EXPECT_EQ(attr.getAttributeAsInt("MaxLights"), 0);
	EXPECT_EQ(attr.getAttributeAsInt("MaxAnisotropy"), 1);
	EXPECT_EQ(attr.getAttributeAsInt("MaxMultipleRenderTargets"), 1);
	EXPECT_EQ(attr.getAttributeAsInt("MaxIndices"), -1);
	EXPECT_EQ(attr.getAttributeAsInt("MaxTextureSize"), -1);
	EXPECT_EQ(attr.getAttributeAsInt("Version"), 1);
}

} // end anonymous namespace
