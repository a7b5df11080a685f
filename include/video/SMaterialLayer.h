// One texture unit of a material: the texture, its wrap and filter settings and an optional
// texture matrix that is allocated only when a layer uses one.
#ifndef QEL_VIDEO_S_MATERIAL_LAYER_H_INCLUDED
#define QEL_VIDEO_S_MATERIAL_LAYER_H_INCLUDED

#include "core/matrix4.h"
#include "core/qelAllocator.h"

#include <cstddef>

namespace qel
{
namespace video
{
class ITexture;

//! How texture coordinates outside [0, 1] are mapped; stored in one byte per axis.
enum class TextureClamp : u8
{
	Repeat = 0,
	Clamp = 1,
	ClampToEdge = 2,
	ClampToBorder = 3,
	Mirror = 4,
	MirrorClamp = 5,
	MirrorClampToEdge = 6,
	MirrorClampToBorder = 7
};

//! File names of the wrap modes, in value order, closed by a null entry.
inline const c8* const TextureClampNames[] = {"texture_clamp_repeat", "texture_clamp_clamp",
	"texture_clamp_clamp_to_edge", "texture_clamp_clamp_to_border", "texture_clamp_mirror",
	"texture_clamp_mirror_clamp", "texture_clamp_mirror_clamp_to_edge",
	"texture_clamp_mirror_clamp_to_border", 0};

static_assert(sizeof(TextureClampNames) / sizeof(TextureClampNames[0]) == 9, "one name per wrap mode and the null");

//! Texture, sampling settings and texture matrix of one texture unit.
class SMaterialLayer
{
public:
	//! A layer without texture: repeat wrapping, bilinear filtering, identity matrix.
	SMaterialLayer()
		: Texture(0), TextureWrapU(TextureClamp::Repeat), TextureWrapV(TextureClamp::Repeat),
		  BilinearFilter(true), TrilinearFilter(false), AnisotropicFilter(0), LODBias(0), TextureMatrix(0)
	{
	}

	//! Copies the settings and the matrix (deep).
	SMaterialLayer(const SMaterialLayer& other)
		: TextureMatrix(0)
	{
		*this = other;
	}

	~SMaterialLayer()
	{
		freeMatrix();
	}

	//! Copies texture pointer and settings; the matrix is copied deeply or freed.
	SMaterialLayer& operator=(const SMaterialLayer& other)
	{
		if (this == &other)
			return *this;
		Texture = other.Texture;
		TextureWrapU = other.TextureWrapU;
		TextureWrapV = other.TextureWrapV;
		BilinearFilter = other.BilinearFilter;
		TrilinearFilter = other.TrilinearFilter;
		AnisotropicFilter = other.AnisotropicFilter;
		LODBias = other.LODBias;
		if (other.TextureMatrix)
			setTextureMatrix(*other.TextureMatrix);
		else
			freeMatrix();
		return *this;
	}

	//! The texture matrix; the shared identity when the layer has none.
	const core::matrix4& getTextureMatrix() const
	{
		return TextureMatrix ? *TextureMatrix : core::IdentityMatrix;
	}

	//! The texture matrix for writing; allocated as identity on first use.
	core::matrix4& getTextureMatrix()
	{
		if (!TextureMatrix)
		{
			TextureMatrix = MatrixAllocator.allocate(1);
			MatrixAllocator.construct(TextureMatrix, core::IdentityMatrix);
		}
		return *TextureMatrix;
	}

	//! Copies mat into the layer's matrix, allocating it when needed.
	void setTextureMatrix(const core::matrix4& mat)
	{
		if (TextureMatrix)
			*TextureMatrix = mat;
		else
		{
			TextureMatrix = MatrixAllocator.allocate(1);
			MatrixAllocator.construct(TextureMatrix, mat);
		}
	}

	//! True when the layer owns a texture matrix.
	bool hasTextureMatrix() const
	{
		return TextureMatrix != 0;
	}

	//! Unequal when texture, a setting or the texture matrix differs (a missing matrix is the
	//! identity).
	bool operator!=(const SMaterialLayer& b) const
	{
		if (Texture != b.Texture || TextureWrapU != b.TextureWrapU || TextureWrapV != b.TextureWrapV
			|| BilinearFilter != b.BilinearFilter || TrilinearFilter != b.TrilinearFilter
			|| AnisotropicFilter != b.AnisotropicFilter || LODBias != b.LODBias)
			return true;
		return (TextureMatrix || b.TextureMatrix) && getTextureMatrix() != b.getTextureMatrix();
	}

	//! Negation of !=.
	bool operator==(const SMaterialLayer& b) const
	{
		return !(b != *this);
	}

	//! Texture of this unit; not reference-counted by the layer.
	ITexture* Texture;
	//! Wrap mode along U.
	TextureClamp TextureWrapU;
	//! Wrap mode along V.
	TextureClamp TextureWrapV;
	//! Linear filtering.
	bool BilinearFilter;
	//! Linear filtering between mip levels.
	bool TrilinearFilter;
	//! 0 or 1 off; 2 and more the requested anisotropy.
	u8 AnisotropicFilter;
	//! Mip level bias in eighths of a level.
	s8 LODBias;

private:
	void freeMatrix()
	{
		if (TextureMatrix)
		{
			MatrixAllocator.destruct(TextureMatrix);
			MatrixAllocator.deallocate(TextureMatrix);
			TextureMatrix = 0;
		}
	}

	core::qelAllocator<core::matrix4> MatrixAllocator;
	core::matrix4* TextureMatrix;

	friend struct SMaterialLayerLayout;
};

//! Layout checks (the C interface hands layers out by address).
struct SMaterialLayerLayout
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
	static_assert(sizeof(SMaterialLayer) == (QEL_64BIT ? 32 : 20), "SMaterialLayer crosses the C interface");
	static_assert(offsetof(SMaterialLayer, TextureWrapU) == (QEL_64BIT ? 8 : 4)
		&& offsetof(SMaterialLayer, TextureWrapV) == (QEL_64BIT ? 9 : 5)
		&& offsetof(SMaterialLayer, BilinearFilter) == (QEL_64BIT ? 10 : 6)
		&& offsetof(SMaterialLayer, TrilinearFilter) == (QEL_64BIT ? 11 : 7)
		&& offsetof(SMaterialLayer, AnisotropicFilter) == (QEL_64BIT ? 12 : 8)
		&& offsetof(SMaterialLayer, LODBias) == (QEL_64BIT ? 13 : 9)
		&& offsetof(SMaterialLayer, MatrixAllocator) == (QEL_64BIT ? 16 : 12)
		&& offsetof(SMaterialLayer, TextureMatrix) == (QEL_64BIT ? 24 : 16),
		"SMaterialLayer field offsets");
	static_assert(sizeof(core::qelAllocator<core::matrix4>) == sizeof(void*), "matrix allocator is one vtable pointer");
#pragma GCC diagnostic pop
};

} // end namespace video
} // end namespace qel

#endif
