// Materials to and from attribute sets (the form in which scene files store them).
#include "CNullDriver.h"

#include "io/IAttributes.h"
#include "io/IAttributeExchangingObject.h"
#include "io/IFileSystem.h"
#include "io/CAttributes.h"

namespace qel
{
namespace video
{

namespace
{
//! Key of a per-layer attribute: the base name followed by the layer number 1 to 4.
core::stringc layerKey(const c8* base, u32 layer)
{
	// The number is added as a decimal counted from one, so layer 0 with the base "Texture" gives
	// "Texture1". Writing and reading both build their keys here, so a change in the numbering
	// would leave already stored layer values unmatched.
	core::stringc key(base);
	key += layer + 1;
	return key;
}
} // end anonymous namespace

// Writes the material into a new attribute set and hands that set to the caller, since nothing
// here drops it. Key names, and whether a value is stored as a name or a number, have to agree
// with fillMaterialStructureFromAttributes, which reads the same set back.
io::IAttributes* CNullDriver::createAttributesFromMaterial(const SMaterial& material,
	io::SAttributeReadWriteOptions* options)
{
	io::IAttributes* attr = io::createAttributes(this);

	// Stored as text from the built-in name table. On reading, the text is compared with the names
	// of the registered renderers, so a type comes back only if a renderer carries the same name.
	attr->addEnum("Type", (s32)material.Type, BuiltInMaterialTypeNames);
	attr->addColor("Ambient", material.Ambient);
	attr->addColor("Diffuse", material.Diffuse);
	attr->addColor("Emissive", material.Emissive);
	attr->addColor("Specular", material.Specular);
	attr->addFloat("Shininess", material.Shininess);
	attr->addFloat("Param1", material.Param1);
	attr->addFloat("Param2", material.Param2);

	// Each test protects the one after it: options is checked before its flags, and Filename
	// before its first character. If one fails, the path added with each texture stays empty.
	const bool relative = FileSystem && options && (options->Flags & io::ARWF_USE_RELATIVE_PATHS) && options->Filename
		&& options->Filename[0];
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
	{
		ITexture* texture = material.getTexture(i);
		io::path path;
		// The texture's path is made absolute first, so that it can then be expressed relative to
		// the directory holding options->Filename, not to the current working directory.
		if (relative && texture)
			path = FileSystem->makeRelativePath(FileSystem->makeAbsolutePath(texture->getName().getPath()),
				FileSystem->getDirectoryPart(io::path(options->Filename)));
		// Added even when the layer has no texture, so the set has a texture key for every layer.
		attr->addTexture(layerKey("Texture", i).c_str(), texture, path);
	}

	attr->addBool("Wireframe", material.Wireframe);
	attr->addBool("GouraudShading", material.GouraudShading);
	attr->addBool("Lighting", material.Lighting);
	attr->addBool("ZWriteEnable", material.ZWriteEnable);
	// Stored as a plain number, unlike the polygon offset direction, which goes by name.
	// Reordering DepthFunction would therefore change the meaning of stored materials.
	attr->addInt("ZBuffer", (s32)material.ZBuffer);
	attr->addBool("BackfaceCulling", material.BackfaceCulling);
	attr->addBool("FrontfaceCulling", material.FrontfaceCulling);
	attr->addBool("FogEnable", material.FogEnable);
	attr->addBool("NormalizeNormals", material.NormalizeNormals);
	attr->addBool("UseMipMaps", material.UseMipMaps);
	attr->addInt("AntiAliasing", material.AntiAliasing);
	attr->addInt("ColorMask", material.ColorMask);
	attr->addInt("ColorMaterial", (s32)material.ColorMaterial);
	attr->addInt("PolygonOffsetFactor", material.PolygonOffsetFactor);
	attr->addEnum("PolygonOffsetDirection", (s32)material.PolygonOffsetDirection, PolygonOffsetDirectionNames);

	// One loop per property keeps the four entries of a property together in the set. Only
	// numbered keys are written; the reader prefers an unnumbered filter key if it finds one.
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
		attr->addBool(layerKey("BilinearFilter", i).c_str(), material.Layers[i].BilinearFilter);
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
		attr->addBool(layerKey("TrilinearFilter", i).c_str(), material.Layers[i].TrilinearFilter);
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
		attr->addInt(layerKey("AnisotropicFilter", i).c_str(), material.Layers[i].AnisotropicFilter);
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
		attr->addEnum(layerKey("TextureWrapU", i).c_str(), (s32)material.Layers[i].TextureWrapU, TextureClampNames);
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
		attr->addEnum(layerKey("TextureWrapV", i).c_str(), (s32)material.Layers[i].TextureWrapV, TextureClampNames);
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
		attr->addInt(layerKey("LODBias", i).c_str(), material.Layers[i].LODBias);

	return attr;
}

// Overwrites outMaterial field by field; a null set leaves it untouched. Fields guarded by
// existsAttribute keep the caller's value when their key is absent, while unguarded ones take
// whatever the set returns for a missing key.
void CNullDriver::fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attr)
{
	if (!attr)
		return;

	// Stays in force when the stored name matches no registered renderer.
	outMaterial.Type = MaterialType::Solid;
	const core::stringc typeName = attr->getAttributeAsString("Type");
	// A renderer's position in the list is the numeric value of its material type, so a match at
	// index 2 yields type 2. The first match wins if two renderers share a name.
	for (u32 i = 0; i < MaterialRendererList.size(); ++i)
		if (typeName == MaterialRendererList[i].Name)
		{
			outMaterial.Type = (MaterialType)i;
			break;
		}

	outMaterial.Ambient = attr->getAttributeAsColor("Ambient");
	outMaterial.Diffuse = attr->getAttributeAsColor("Diffuse");
	outMaterial.Emissive = attr->getAttributeAsColor("Emissive");
	outMaterial.Specular = attr->getAttributeAsColor("Specular");
	outMaterial.Shininess = attr->getAttributeAsFloat("Shininess");
	outMaterial.Param1 = attr->getAttributeAsFloat("Param1");
	outMaterial.Param2 = attr->getAttributeAsFloat("Param2");
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
		outMaterial.setTexture(i, attr->getAttributeAsTexture(layerKey("Texture", i).c_str()));

	outMaterial.Wireframe = attr->getAttributeAsBool("Wireframe");
	outMaterial.GouraudShading = attr->getAttributeAsBool("GouraudShading");
	outMaterial.Lighting = attr->getAttributeAsBool("Lighting");
	outMaterial.ZWriteEnable = attr->getAttributeAsBool("ZWriteEnable");
	// values outside their enumeration keep the material's own
	const s32 zbuffer = attr->getAttributeAsInt("ZBuffer");
	if (zbuffer >= 0 && zbuffer <= (s32)DepthFunction::Always)
		outMaterial.ZBuffer = (DepthFunction)zbuffer;
	outMaterial.BackfaceCulling = attr->getAttributeAsBool("BackfaceCulling");
	outMaterial.FrontfaceCulling = attr->getAttributeAsBool("FrontfaceCulling");
	outMaterial.FogEnable = attr->getAttributeAsBool("FogEnable");
	outMaterial.NormalizeNormals = attr->getAttributeAsBool("NormalizeNormals");
	// Absent means on here, so sets without this key still get mipmaps.
	outMaterial.UseMipMaps = attr->existsAttribute("UseMipMaps") ? attr->getAttributeAsBool("UseMipMaps") : true;
	outMaterial.AntiAliasing = (u8)attr->getAttributeAsInt("AntiAliasing");
	if (attr->existsAttribute("ColorMask"))
		outMaterial.ColorMask = (u8)attr->getAttributeAsInt("ColorMask");
	if (attr->existsAttribute("ColorMaterial"))
	{
		const s32 mode = attr->getAttributeAsInt("ColorMaterial");
		if (mode >= 0 && mode <= (s32)ColorMaterialMode::DiffuseAndAmbient)
			outMaterial.ColorMaterial = (ColorMaterialMode)mode;
	}
	if (attr->existsAttribute("PolygonOffsetFactor"))
		outMaterial.PolygonOffsetFactor = (u8)attr->getAttributeAsInt("PolygonOffsetFactor");
	if (attr->existsAttribute("PolygonOffsetDirection"))
	{
		// The name is looked up in the same table used for writing; a negative result means no
		// match and keeps the current direction.
		const s32 direction = attr->getAttributeAsEnumeration("PolygonOffsetDirection", PolygonOffsetDirectionNames);
		if (direction >= 0)
			outMaterial.PolygonOffsetDirection = (PolygonOffsetDirection)direction;
	}

	// a plain key applies to every layer; otherwise each layer has its own numbered key
	if (attr->existsAttribute("BilinearFilter"))
		outMaterial.setFlag(MaterialFlag::BilinearFilter, attr->getAttributeAsBool("BilinearFilter"));
	else
		for (u32 i = 0; i < MaterialMaxTextures; ++i)
			outMaterial.Layers[i].BilinearFilter = attr->getAttributeAsBool(layerKey("BilinearFilter", i).c_str());

	if (attr->existsAttribute("TrilinearFilter"))
		outMaterial.setFlag(MaterialFlag::TrilinearFilter, attr->getAttributeAsBool("TrilinearFilter"));
	else
		for (u32 i = 0; i < MaterialMaxTextures; ++i)
			outMaterial.Layers[i].TrilinearFilter = attr->getAttributeAsBool(layerKey("TrilinearFilter", i).c_str());

	// The plain key is read as an on/off switch for all layers, whereas the numbered keys hold an
	// integer level for each layer.
	if (attr->existsAttribute("AnisotropicFilter"))
		outMaterial.setFlag(MaterialFlag::AnisotropicFilter, attr->getAttributeAsBool("AnisotropicFilter"));
	else
		for (u32 i = 0; i < MaterialMaxTextures; ++i)
			outMaterial.Layers[i].AnisotropicFilter
				= (u8)attr->getAttributeAsInt(layerKey("AnisotropicFilter", i).c_str());

	// an unknown wrap name keeps the layer's mode
	auto readWrap = [&](const core::stringc& key, TextureClamp& mode) {
		const s32 value = attr->getAttributeAsEnumeration(key.c_str(), TextureClampNames);
		if (value >= 0)
			mode = (TextureClamp)value;
	};
	const bool commonWrap = attr->existsAttribute("TextureWrap");
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
	{
		SMaterialLayer& layer = outMaterial.Layers[i];
		if (commonWrap)
		{
			readWrap(layerKey("TextureWrap", i), layer.TextureWrapU);
			layer.TextureWrapV = layer.TextureWrapU;
		}
		else
		{
			// U and V are read independently, so an unknown name for one does not disturb the
			// other.
			readWrap(layerKey("TextureWrapU", i), layer.TextureWrapU);
			readWrap(layerKey("TextureWrapV", i), layer.TextureWrapV);
		}
	}

	// The bias is signed: a stored -8 survives the cast to s8 as -8.
	for (u32 i = 0; i < MaterialMaxTextures; ++i)
		outMaterial.Layers[i].LODBias = (s8)attr->getAttributeAsInt(layerKey("LODBias", i).c_str());
}

} // end namespace video
} // end namespace qel
