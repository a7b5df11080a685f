// Material records: flag switches, texture matrices, comparison, transparency, the override
// record and the packed blend parameter.
#include "video/SMaterial.h"
#include "video/SMaterialOverride.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::video;

namespace
{

// Each plain flag maps to one field; setFlag must write it and getFlag read it back.
TEST(MaterialFlags, PlainFlagsSetAndReadTheirField)
{
	// Pairs a flag with a pointer to the member it controls, so one loop can test them all.
	struct Case
	{
		MaterialFlag flag;
		bool SMaterial::*field;
	};
	const Case cases[] = {{MaterialFlag::Wireframe, &SMaterial::Wireframe},
		{MaterialFlag::PointCloud, &SMaterial::PointCloud}, {MaterialFlag::GouraudShading, &SMaterial::GouraudShading},
		{MaterialFlag::Lighting, &SMaterial::Lighting}, {MaterialFlag::ZWriteEnable, &SMaterial::ZWriteEnable},
		{MaterialFlag::BackfaceCulling, &SMaterial::BackfaceCulling},
		{MaterialFlag::FrontfaceCulling, &SMaterial::FrontfaceCulling}, {MaterialFlag::FogEnable, &SMaterial::FogEnable},
		{MaterialFlag::NormalizeNormals, &SMaterial::NormalizeNormals},
		{MaterialFlag::UseMipMaps, &SMaterial::UseMipMaps}};
	for (const Case& c : cases)
	{
		// One of the two values always differs from the default, so a setFlag that does nothing
		// fails in one of the passes.
		for (bool value : {true, false})
		{
			// A new material for each try keeps one flag's change from hiding another's.
			SMaterial m;
			m.setFlag(c.flag, value);
			// The field is read directly as well as through getFlag; otherwise a setter and getter
			// that shared the same wrong field would agree and pass.
			EXPECT_EQ(m.*c.field, value) << (u32)c.flag;
			EXPECT_EQ(m.getFlag(c.flag), value) << (u32)c.flag;
		}
	}
}

// These flags stand for fields with more than two values. Setting one writes a fixed value for
// true or false, and reading it reduces the field to a boolean.
TEST(MaterialFlags, ValueFlagsMapToTheirCanonicalValues)
{
	SMaterial m;
	m.ZBuffer = DepthFunction::Greater;
	EXPECT_TRUE(m.getFlag(MaterialFlag::ZBuffer));
	m.setFlag(MaterialFlag::ZBuffer, false);
	EXPECT_EQ(m.ZBuffer, DepthFunction::Off);
	m.setFlag(MaterialFlag::ZBuffer, true);
	// Switching off and on again does not bring back Greater; the earlier function is lost.
	EXPECT_EQ(m.ZBuffer, DepthFunction::LessEqual);

	// AntiAliasing reads true only for exactly the simple mode
	m.AntiAliasing = (u8)AntiAliasMode::Quality;
	// Quality is a mode other than the simple one, so the flag reads false although the field is
	// set.
	EXPECT_FALSE(m.getFlag(MaterialFlag::AntiAliasing));
	m.setFlag(MaterialFlag::AntiAliasing, true);
	EXPECT_EQ(m.AntiAliasing, 1);

	m.setFlag(MaterialFlag::ColorMask, false);
	EXPECT_EQ(m.ColorMask, 0);
	m.setFlag(MaterialFlag::ColorMask, true);
	// True sets all four low bits, 1 + 2 + 4 + 8.
	EXPECT_EQ(m.ColorMask, 15);

	m.setFlag(MaterialFlag::ColorMaterial, false);
	EXPECT_EQ(m.ColorMaterial, ColorMaterialMode::None);
	m.ColorMaterial = ColorMaterialMode::Specular;
	// Reads true for Specular too, not just for the value that setting the flag would write.
	EXPECT_TRUE(m.getFlag(MaterialFlag::ColorMaterial));

	m.setFlag(MaterialFlag::BlendOperation, true);
	EXPECT_EQ(m.BlendOperation, BlendOperation::Add);

	// polygon offset also turns the direction to the back
	EXPECT_EQ(m.PolygonOffsetDirection, PolygonOffsetDirection::Front);
	m.setFlag(MaterialFlag::PolygonOffset, true);
	EXPECT_EQ(m.PolygonOffsetFactor, 1);
	EXPECT_EQ(m.PolygonOffsetDirection, PolygonOffsetDirection::Back);
	EXPECT_TRUE(m.getFlag(MaterialFlag::PolygonOffset));

	// unknown values change nothing and read false
	const SMaterial before = m;
	// 0x3 has two bits set and so equals no single flag. It must be ignored as a whole, not
	// treated as two flags at once.
	m.setFlag((MaterialFlag)0x3, true);
	m.setFlag((MaterialFlag)0x100000, true);
	EXPECT_TRUE(m == before);
	EXPECT_FALSE(m.getFlag((MaterialFlag)0x100000));
}

TEST(MaterialFlags, FilterFlagsWriteAllLayersAndReadLayerZero)
{
	SMaterial m;
	m.setFlag(MaterialFlag::BilinearFilter, false);
	m.setFlag(MaterialFlag::TrilinearFilter, true);
	m.setFlag(MaterialFlag::AnisotropicFilter, true);
	for (const SMaterialLayer& layer : m.Layers)
	{
		EXPECT_FALSE(layer.BilinearFilter);
		EXPECT_TRUE(layer.TrilinearFilter);
		// True is stored as 255, the largest value of the eight-bit field.
		EXPECT_EQ(layer.AnisotropicFilter, 255);
	}
	// only layer 0 is read back
	m.Layers[0].TrilinearFilter = false;
	EXPECT_FALSE(m.getFlag(MaterialFlag::TrilinearFilter));
	m.Layers[0].AnisotropicFilter = 2;
	// Any level above zero counts as on, so 2 reads true just as 255 does.
	EXPECT_TRUE(m.getFlag(MaterialFlag::AnisotropicFilter));
	m.setFlag(MaterialFlag::AnisotropicFilter, false);
	// The last layer is checked to show that switching off reaches beyond layer 0.
	EXPECT_EQ(m.Layers[3].AnisotropicFilter, 0);
}

TEST(MaterialFlags, TextureWrapIsTrueOnlyWhenEveryLayerRepeats)
{
	SMaterial m;
	EXPECT_TRUE(m.getFlag(MaterialFlag::TextureWrap));
	// One direction on one layer is enough to make the flag false.
	m.Layers[2].TextureWrapV = TextureClamp::Mirror;
	EXPECT_FALSE(m.getFlag(MaterialFlag::TextureWrap));

	// setting the flag writes its boolean as the mode: true is clamp
	m.setFlag(MaterialFlag::TextureWrap, true);
	for (const SMaterialLayer& layer : m.Layers)
	{
		EXPECT_EQ(layer.TextureWrapU, TextureClamp::Clamp);
		EXPECT_EQ(layer.TextureWrapV, TextureClamp::Clamp);
	}
	// Reading asks for Repeat while setting true writes Clamp, so the flag reads false after being
	// set to true and true after being set to false.
	EXPECT_FALSE(m.getFlag(MaterialFlag::TextureWrap));
	m.setFlag(MaterialFlag::TextureWrap, false);
	EXPECT_TRUE(m.getFlag(MaterialFlag::TextureWrap));
}

TEST(MaterialLayer, TextureMatrixIsAllocatedOnlyWhenWritten)
{
	SMaterialLayer layer;
	// The overload depends on constness: the const one only looks, the other allocates. Asking
	// through the non-const layer would create the matrix whose absence is checked here.
	const SMaterialLayer& constLayer = layer;
	// Compares addresses, not contents: layers without a matrix share one identity.
	EXPECT_EQ(&constLayer.getTextureMatrix(), &core::IdentityMatrix);
	EXPECT_FALSE(layer.hasTextureMatrix());

	core::matrix4& m = layer.getTextureMatrix();
	EXPECT_TRUE(layer.hasTextureMatrix());
	EXPECT_TRUE(m.isIdentity());
	m[12] = 0.5f;

	// copies are deep
	SMaterialLayer copy(layer);
	// If the copy shared the matrix, this write would change the 0.5 in the original.
	copy.getTextureMatrix()[12] = 0.25f;
	EXPECT_EQ(layer.getTextureMatrix()[12], 0.5f);

	// assigning a layer without matrix frees the destination's
	copy = SMaterialLayer();
	EXPECT_FALSE(copy.hasTextureMatrix());
}

TEST(MaterialLayer, ComparisonCoversSettingsAndMatrix)
{
	SMaterialLayer a, b;
	EXPECT_TRUE(a == b);
	b.LODBias = -2;
	EXPECT_TRUE(a != b);
	// Also takes back the LODBias change, so only the matrix can make a difference from here on.
	b = a;
	// Called only for its side effect, which is to allocate an identity matrix.
	b.getTextureMatrix();
	EXPECT_TRUE(a == b) << "an identity matrix equals no matrix";
	b.getTextureMatrix()[0] = 2.f;
	EXPECT_TRUE(a != b) << "a missing matrix counts as the identity";
	a.setTextureMatrix(b.getTextureMatrix());
	// Each layer has its own matrix now, so equality must come from the elements and not from the
	// pointers.
	EXPECT_TRUE(a == b);
}

TEST(Material, LayerAccessorsIgnoreIndicesAboveThree)
{
	SMaterial m;
	// A made-up address that is only stored and compared. The test relies on the material neither
	// dereferencing the pointer nor counting references on it.
	ITexture* const fake = reinterpret_cast<ITexture*>(0x10);
	m.setTexture(3, fake);
	m.setTexture(4, fake);
	EXPECT_EQ(m.getTexture(3), fake);
	EXPECT_EQ(m.getTexture(4), nullptr);

	core::matrix4 scale;
	scale.setScale(core::vector3df(2.f, 2.f, 1.f));
	m.setTextureMatrix(4, scale);
	EXPECT_TRUE(m.getTextureMatrix(4u) == core::IdentityMatrix);
	// The returned reference can be written to, but it belongs to no layer. Asking again must give
	// the identity, not the 5 written here.
	m.getTextureMatrix(9u)[0] = 5.f;
	EXPECT_TRUE(m.getTextureMatrix(9u) == core::IdentityMatrix) << "writes above layer 3 go nowhere";
	// An index that is too high must not be clamped to the last layer either.
	EXPECT_FALSE(m.Layers[3].hasTextureMatrix());
	m.setTextureMatrix(1, scale);
	// Goes through the const accessor, which must find the same stored matrix.
	const SMaterial& cm = m;
	EXPECT_TRUE(cm.getTextureMatrix(1) == scale);

	SMaterial copy = m;
	EXPECT_TRUE(copy == m);
	copy.Thickness = 2.f;
	EXPECT_TRUE(copy != m);
}

TEST(Material, ExactlyFourTypesAreTransparent)
{
	// Runs on to 29 so that numbers from 24 up, where added renderers get their types, are checked
	// as opaque too.
	for (s32 type = 0; type < 30; ++type)
	{
		SMaterial m;
		m.Type = (MaterialType)type;
		// Type 14 lies between the transparent ones but is not one of them, so a plain range test
		// would not do.
		const bool expected = type == 12 || type == 13 || type == 15 || type == 16;
		EXPECT_EQ(m.isTransparent(), expected) << type;
	}
}

TEST(MaterialOverride, CopiesOnlyFlaggedPropertiesWhenEnabled)
{
	SMaterialOverride o;
	o.Material.Wireframe = true;
	o.Material.Lighting = false;
	o.Material.Layers[0].TextureWrapU = TextureClamp::Mirror;
	o.Material.Layers[1].TextureWrapU = TextureClamp::Mirror;
	o.Material.PolygonOffsetFactor = 3;
	o.Material.PolygonOffsetDirection = PolygonOffsetDirection::Back;
	// Lighting is changed above but left out of the flags, to show that a changed field alone is
	// not copied.
	o.Flags = (u32)MaterialFlag::Wireframe | (u32)MaterialFlag::TextureWrap | (u32)MaterialFlag::PolygonOffset;

	SMaterial target;
	// Enabled has not been set yet, so the flags must have no effect.
	o.apply(target);
	EXPECT_TRUE(target == SMaterial()) << "disabled override changes nothing";

	o.Enabled = true;
	o.apply(target);
	EXPECT_TRUE(target.Wireframe);
	EXPECT_TRUE(target.Lighting) << "not flagged";
	EXPECT_EQ(target.Layers[0].TextureWrapU, TextureClamp::Mirror);
	EXPECT_EQ(target.Layers[1].TextureWrapU, TextureClamp::Repeat) << "wrap override touches layer 0 only";
	// The override copies the factor 3 as it is, where setFlag would have written 1. The one flag
	// carries the direction along with it.
	EXPECT_EQ(target.PolygonOffsetFactor, 3);
	EXPECT_EQ(target.PolygonOffsetDirection, PolygonOffsetDirection::Back);
}

TEST(Material, PackedBlendFunctionRoundTrips)
{
	// Four settings share one float. The test looks only at what unpacking returns, so the bit
	// layout may change as long as both functions change together.
	const f32 packed = packTextureBlendFunc(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
		ModulateFunc::Modulate4x, (u32)AlphaSource::VertexColor);
	// Left uninitialised because unpacking fills all four through references.
	BlendFactor src, dst;
	ModulateFunc modulate;
	u32 alphaSource;
	unpackTextureBlendFunc(src, dst, modulate, alphaSource, packed);
	EXPECT_EQ(src, BlendFactor::SrcAlpha);
	EXPECT_EQ(dst, BlendFactor::OneMinusSrcAlpha);
	EXPECT_EQ(modulate, ModulateFunc::Modulate4x);
	EXPECT_EQ(alphaSource, 1u);
	EXPECT_TRUE(blendFactorHasAlpha(src));
	EXPECT_FALSE(blendFactorHasAlpha(BlendFactor::OneMinusSrcColor));
}

} // end anonymous namespace
