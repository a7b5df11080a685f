// The rasterisers of the software renderer. One triangle walker (sorted by y, edges evaluated
// per scanline, spans from ceil(left) to ceil(right) - 1 so that triangles sharing an edge never
// cover a pixel twice) is instantiated with a pixel rule per shader slot; texture sampling,
// colour arithmetic and pixel packing run in 10-bit fixed point.
#include "video/tavrine/ITavrineShader.h"
#include "video/tavrine/CTavrineBands.h"
#include "video/tavrine/CSoftwareTexture2.h"
#include "video/IImage.h"
#include "os/qelLog.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>
#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define QEL_TAVRINE_SSE 1
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(_WIN32)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace qel
{
namespace video
{

const c8* const TavrineBlendFactorNames[11] = {"gl_zero", "gl_one", "gl_dst_color", "gl_one_minus_dst_color",
	"gl_src_color", "gl_one_minus_src_color", "gl_src_alpha", "gl_one_minus_src_alpha", "gl_dst_alpha",
	"gl_one_minus_dst_alpha", "gl_src_alpha_saturate"};

// ---------------------------------------------------------------------------------------------
// Shader base: render target and texture stages
// ---------------------------------------------------------------------------------------------

ITavrineShader::ITavrineShader(IDepthBuffer* depth, IStencilBuffer* stencil)
	: RenderTarget(0), DepthBuffer(depth), StencilBuffer(stencil)
{
	if (DepthBuffer)
		DepthBuffer->grab();
	if (StencilBuffer)
		StencilBuffer->grab();
	for (STavrineTextureUnit& unit : Units)
		unit = STavrineTextureUnit{0, 0, 0, 0, 0, 0, 0, 0};
}

ITavrineShader::~ITavrineShader()
{
	for (u32 i = 0; i < 2; ++i)
		setTextureParam(i, 0, 0);
	if (RenderTarget)
		RenderTarget->drop();
	if (DepthBuffer)
		DepthBuffer->drop();
	if (StencilBuffer)
		StencilBuffer->drop();
}

void ITavrineShader::setRenderTarget(IImage* surface, const core::recti& viewPort)
{
	if (surface)
		surface->grab();
	if (RenderTarget)
		RenderTarget->drop();
	RenderTarget = surface;
	ViewPort = viewPort;
}

namespace
{
// Points a unit at one level of its texture.
void bindLevel(STavrineTextureUnit& unit, s32 lod)
{
	unit.Lod = lod < 0 ? 0 : lod > 7 ? 7 : lod;
	CImage* level = unit.Texture->getLevel(unit.Lod);
	const core::dimension2du& size = level->getDimension();
	unit.Texels = (const u32*)level->lock();
	unit.Width = size.Width;
	unit.Height = size.Height;
	unit.Pitch = level->getPitch() / 4;
	unit.MaskX = ((size.Width - 1) << 10) & 0x7FFFFFFF;
	unit.MaskY = ((size.Height - 1) << 10) & 0x7FFFFFFF;
}
} // end namespace

void ITavrineShader::setTextureParam(u32 stage, CSoftwareTexture2* texture, s32 lod)
{
	STavrineTextureUnit& unit = Units[stage & 1];
	if (texture)
		texture->grab();
	if (unit.Texture)
		unit.Texture->drop();
	unit = STavrineTextureUnit{texture, 0, 0, 0, 0, 0, 0, 0};
	if (!texture)
		return;
	bindLevel(unit, lod);
}

void ITavrineShader::recordState(STavrineDrawState& state, const STarget& target) const
{
	std::memset(&state, 0, sizeof(state));
	state.Target = target;
	state.Surface = RenderTarget;
	state.Units[0] = Units[0];
	state.Units[1] = Units[1];
	state.LevelPerSpan = LevelPerSpan;
}

bool ITavrineShader::beginDraw(STarget& t) const
{
	if (!RenderTarget || RenderTarget->getColorFormat() != A8R8G8B8)
		return false;
	const core::dimension2du& size = RenderTarget->getDimension();
	t.Pixels = (u32*)RenderTarget->lock();
	t.Pitch = RenderTarget->getPitch() / 4;
	t.X0 = core::max_(ViewPort.UpperLeftCorner.X, 0);
	t.Y0 = core::max_(ViewPort.UpperLeftCorner.Y, 0);
	t.X1 = core::min_(ViewPort.LowerRightCorner.X, (s32)size.Width);
	t.Y1 = core::min_(ViewPort.LowerRightCorner.Y, (s32)size.Height);
	t.Depth = 0;
	t.Stencil = 0;
	// The buffers follow the target's size; a buffer of another size is cut to the common part
	// (both are indexed with the target's pitch, so its width must match to be used at all).
	if (DepthBuffer && DepthBuffer->getSize().Width == size.Width)
	{
		t.Depth = DepthBuffer->lock();
		t.Y1 = core::min_(t.Y1, (s32)DepthBuffer->getSize().Height);
	}
	if (StencilBuffer && StencilBuffer->getSize().Width == size.Width)
	{
		t.Stencil = StencilBuffer->lock();
		t.Y1 = core::min_(t.Y1, (s32)StencilBuffer->getSize().Height);
	}
	return t.X0 < t.X1 && t.Y0 < t.Y1 && t.Pitch == size.Width;
}

namespace
{

// ---------------------------------------------------------------------------------------------
// Fixed-point helpers
// ---------------------------------------------------------------------------------------------

#if defined(__GNUC__)
#define QEL_TAVRINE_INLINE inline __attribute__((always_inline))
#else
#define QEL_TAVRINE_INLINE inline
#endif

// Truncation that is defined for every float (NaN and out-of-range values give INT_MIN on
// x86), so hostile vertices cannot make a conversion undefined.
inline s32 toInt(f32 v)
{
#ifdef QEL_TAVRINE_SSE
	return _mm_cvtt_ss2si(_mm_set_ss(v));
#else
	return (v > -2147483520.f && v < 2147483520.f) ? (s32)v : (s32)0x80000000;
#endif
}

inline void sortByY(const STavrineVertex*& a, const STavrineVertex*& b, const STavrineVertex*& c)
{
	if (a->Y > b->Y)
		std::swap(a, b);
	if (b->Y > c->Y)
		std::swap(b, c);
	if (a->Y > b->Y)
		std::swap(a, b);
}

inline bool finite3(const STavrineVertex* a, const STavrineVertex* b, const STavrineVertex* c)
{
	const f32 sum = (a->X - a->X) + (a->Y - a->Y) + (b->X - b->X) + (b->Y - b->Y) + (c->X - c->X) + (c->Y - c->Y)
		+ (a->A[0] - a->A[0]) + (b->A[0] - b->A[0]) + (c->A[0] - c->A[0]);
	return sum == 0.f;
}

// A colour in fixed point: each channel 0..255 << 10.
struct SFix
{
	u32 a, r, g, b;
};

const u32 FixMax = 255u << 10;

QEL_TAVRINE_INLINE u32 clampFix(u32 v)
{
	return v > FixMax ? FixMax : v;
}
QEL_TAVRINE_INLINE u32 clampFixSigned(s32 v)
{
	return v < 0 ? 0u : v > (s32)FixMax ? FixMax : (u32)v;
}

// Fixed-point channels to a pixel with alpha 255.
QEL_TAVRINE_INLINE u32 packFix(u32 r, u32 g, u32 b)
{
	return 0xFF000000u | ((r & 0x3FC00u) << 6) | ((g & 0x3FC00u) >> 2) | ((b >> 10) & 0xFFu);
}

QEL_TAVRINE_INLINE SFix unpack(u32 c)
{
	return SFix{(c >> 24) << 10, ((c >> 16) & 0xFF) << 10, ((c >> 8) & 0xFF) << 10, (c & 0xFF) << 10};
}

// Bilinear sample at texel position (tx, ty) with 10 fraction bits; coordinates wrap through
// the stage's masks. The fourth weight takes what the truncated first three leave, so the
// weights always sum to 1024 and a uniform texture keeps its exact colour. Two channels share
// one 64-bit word (one in each 32-bit half), or, with SSE2, one 16-bit lane each.
QEL_TAVRINE_INLINE SFix sampleBilinear(const STavrineTextureUnit& u, s32 tx, s32 ty)
{
	const u32 ux = (u32)tx, uy = (u32)ty;
	const u32 fx = ux & 1023u, fy = uy & 1023u;
	const u32 x0 = (ux & u.MaskX) >> 10, x1 = ((ux + 1024u) & u.MaskX) >> 10;
	const u32* row0 = u.Texels + ((uy & u.MaskY) >> 10) * u.Pitch;
	const u32* row1 = u.Texels + (((uy + 1024u) & u.MaskY) >> 10) * u.Pitch;
	const u32 w00 = ((1024u - fx) * (1024u - fy)) >> 10;
	const u32 w10 = (fx * (1024u - fy)) >> 10;
	const u32 w01 = ((1024u - fx) * fy) >> 10;
	const u32 w11 = 1024u - w00 - w10 - w01;
	const u32 t00 = row0[x0], t10 = row0[x1], t01 = row1[x0], t11 = row1[x1];
#ifdef __SSE2__
	// Each row's two texels interleaved channel by channel as 16-bit values; one multiply-add
	// with the row's two weights gives its four weighted channel sums.
	const __m128i zero = _mm_setzero_si128();
	const __m128i top = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128((int)t00), zero),
		_mm_unpacklo_epi8(_mm_cvtsi32_si128((int)t10), zero));
	const __m128i bottom = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128((int)t01), zero),
		_mm_unpacklo_epi8(_mm_cvtsi32_si128((int)t11), zero));
	const __m128i sum = _mm_add_epi32(_mm_madd_epi16(top, _mm_set1_epi32((int)(w00 | (w10 << 16)))),
		_mm_madd_epi16(bottom, _mm_set1_epi32((int)(w01 | (w11 << 16)))));
	alignas(16) u32 c[4];
	_mm_store_si128((__m128i*)c, sum);
	return SFix{c[3], c[2], c[1], c[0]};
#else
	// Blue and red (green and alpha) of a texel in the low and high halves of a word.
	const u64 lanes = 0x000000FF000000FFull;
	auto rb = [lanes](u32 t) { return ((u64)(t & 0x00FF00FFu) * 0x10001u) & lanes; };
	auto ag = [lanes](u32 t) { return ((u64)((t >> 8) & 0x00FF00FFu) * 0x10001u) & lanes; };
	const u64 srb = rb(t00) * w00 + rb(t10) * w10 + rb(t01) * w01 + rb(t11) * w11;
	const u64 sag = ag(t00) * w00 + ag(t10) * w10 + ag(t01) * w01 + ag(t11) * w11;
	return SFix{(u32)(sag >> 32), (u32)(srb >> 32), (u32)sag, (u32)srb};
#endif
}

QEL_TAVRINE_INLINE u32 sampleNearest(const STavrineTextureUnit& u, s32 tx, s32 ty)
{
	return u.Texels[(((u32)ty & u.MaskY) >> 10) * u.Pitch + (((u32)tx & u.MaskX) >> 10)];
}

// A colour attribute times w as 0..1024, rounded so that interpolation error cannot turn a
// white vertex into 1023.
QEL_TAVRINE_INLINE u32 unitFix(f32 v, f32 w)
{
	const s32 i = toInt(v * w * 1024.f + 0.5f);
	return i < 0 ? 0u : i > 1024 ? 1024u : (u32)i;
}

// A colour attribute times w as a fixed-point channel, rounded to the nearest 8-bit step.
QEL_TAVRINE_INLINE u32 colorFix(f32 v, f32 w)
{
	const s32 i = toInt(v * w * (f32)FixMax + 512.f);
	return i < 0 ? 0u : i > (s32)FixMax ? FixMax : (u32)i;
}


#ifdef __SSE2__
// ---------------------------------------------------------------------------------------------
// Four pixels at a time (SSE2, the x86-64 baseline). Each lane computes exactly what the scalar
// rule computes for its pixel, in the same order and precision, so the images do not depend on
// which path drew a span.
// ---------------------------------------------------------------------------------------------

// The low 32 bits of each lane's product (SSE2 multiplies only even lanes to 64 bits).
QEL_TAVRINE_INLINE __m128i mulLow32(__m128i a, __m128i b)
{
	const __m128i even = _mm_mul_epu32(a, b);
	const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
	return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)), _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// Lanes of mask take a, the others b.
QEL_TAVRINE_INLINE __m128i select4(__m128i mask, __m128i a, __m128i b)
{
	return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// The four texels and the weights of a bilinear sample of four pixels, as sampleBilinear
// chooses them; channel() sums one channel of them.
struct SBilinear4
{
	__m128i T00, T10, T01, T11;
	//! Each lane: the left texel's weight in its low half, the right texel's in its high half.
	__m128i Top, Bottom;

	QEL_TAVRINE_INLINE SBilinear4(const STavrineTextureUnit& u, __m128i tx, __m128i ty)
	{
		const __m128i frac = _mm_set1_epi32(1023), one = _mm_set1_epi32(1024);
		const __m128i maskX = _mm_set1_epi32((int)u.MaskX), maskY = _mm_set1_epi32((int)u.MaskY);
		const __m128i pitch = _mm_set1_epi32((int)u.Pitch);
		const __m128i fx = _mm_and_si128(tx, frac), fy = _mm_and_si128(ty, frac);
		const __m128i x0 = _mm_srli_epi32(_mm_and_si128(tx, maskX), 10);
		const __m128i x1 = _mm_srli_epi32(_mm_and_si128(_mm_add_epi32(tx, one), maskX), 10);
		const __m128i y0 = _mm_srli_epi32(_mm_and_si128(ty, maskY), 10);
		const __m128i y1 = _mm_srli_epi32(_mm_and_si128(_mm_add_epi32(ty, one), maskY), 10);
		__m128i row0, row1;
		if ((u.Pitch & (u.Pitch - 1)) == 0)
		{
			// Rows of a power-of-two pitch by a shift.
			const __m128i shift = _mm_cvtsi32_si128(u.Pitch ? __builtin_ctz(u.Pitch) : 0);
			row0 = _mm_sll_epi32(y0, shift);
			row1 = _mm_sll_epi32(y1, shift);
		}
		else
		{
			row0 = mulLow32(y0, pitch);
			row1 = mulLow32(y1, pitch);
		}
		const u32* t = u.Texels;
		const __m128i o0 = _mm_add_epi32(row0, x0), o1 = _mm_add_epi32(row1, x0);
		alignas(16) u32 o[16];
		_mm_store_si128((__m128i*)o, o0);
		_mm_store_si128((__m128i*)(o + 4), o1);
		if (_mm_movemask_epi8(_mm_cmpeq_epi32(x1, _mm_add_epi32(x0, _mm_set1_epi32(1)))) == 0xFFFF)
		{
			// No lane wraps: each row's two texels are neighbours, read as one pair.
			auto pairs = [t](const u32* at, __m128i& left, __m128i& right) {
				const __m128 p01 = _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(t + at[0])),
					_mm_loadl_epi64((const __m128i*)(t + at[1]))));
				const __m128 p23 = _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(t + at[2])),
					_mm_loadl_epi64((const __m128i*)(t + at[3]))));
				left = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
				right = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)));
			};
			pairs(o, T00, T10);
			pairs(o + 4, T01, T11);
		}
		else
		{
			_mm_store_si128((__m128i*)(o + 8), _mm_add_epi32(row0, x1));
			_mm_store_si128((__m128i*)(o + 12), _mm_add_epi32(row1, x1));
			T00 = _mm_setr_epi32((int)t[o[0]], (int)t[o[1]], (int)t[o[2]], (int)t[o[3]]);
			T10 = _mm_setr_epi32((int)t[o[8]], (int)t[o[9]], (int)t[o[10]], (int)t[o[11]]);
			T01 = _mm_setr_epi32((int)t[o[4]], (int)t[o[5]], (int)t[o[6]], (int)t[o[7]]);
			T11 = _mm_setr_epi32((int)t[o[12]], (int)t[o[13]], (int)t[o[14]], (int)t[o[15]]);
		}
		// The fourth weight takes what the truncated three leave; every weight fits 16 bits.
		const __m128i ifx = _mm_sub_epi32(one, fx), ify = _mm_sub_epi32(one, fy);
		const __m128i w00 = _mm_srli_epi32(_mm_madd_epi16(ifx, ify), 10);
		const __m128i w10 = _mm_srli_epi32(_mm_madd_epi16(fx, ify), 10);
		const __m128i w01 = _mm_srli_epi32(_mm_madd_epi16(ifx, fy), 10);
		const __m128i w11 = _mm_sub_epi32(_mm_sub_epi32(_mm_sub_epi32(one, w00), w10), w01);
		Top = _mm_or_si128(w00, _mm_slli_epi32(w10, 16));
		Bottom = _mm_or_si128(w01, _mm_slli_epi32(w11, 16));
	}

	//! Two channels of the texels, weighted and summed (0..255 << 10): blue and red, or with High
	//! green and alpha. The texels' 16-bit halves are interleaved so that each lane pairs a
	//! channel of the left texel with the right one's, and one 16-bit multiply-add per row
	//! weights and adds them, two lanes per pixel.
	template <bool High>
	QEL_TAVRINE_INLINE void channels(__m128i& low, __m128i& high) const
	{
		const __m128i bytes = _mm_set1_epi32(0x00FF00FF);
		auto pick = [bytes](__m128i v) { return High ? _mm_srli_epi16(v, 8) : _mm_and_si128(v, bytes); };
		const __m128i top01 = _mm_unpacklo_epi32(Top, Top), top23 = _mm_unpackhi_epi32(Top, Top);
		const __m128i bottom01 = _mm_unpacklo_epi32(Bottom, Bottom), bottom23 = _mm_unpackhi_epi32(Bottom, Bottom);
		const __m128 s01 = _mm_castsi128_ps(_mm_add_epi32(_mm_madd_epi16(pick(_mm_unpacklo_epi16(T00, T10)), top01),
			_mm_madd_epi16(pick(_mm_unpacklo_epi16(T01, T11)), bottom01)));
		const __m128 s23 = _mm_castsi128_ps(_mm_add_epi32(_mm_madd_epi16(pick(_mm_unpackhi_epi16(T00, T10)), top23),
			_mm_madd_epi16(pick(_mm_unpackhi_epi16(T01, T11)), bottom23)));
		low = _mm_castps_si128(_mm_shuffle_ps(s01, s23, _MM_SHUFFLE(2, 0, 2, 0)));
		high = _mm_castps_si128(_mm_shuffle_ps(s01, s23, _MM_SHUFFLE(3, 1, 3, 1)));
	}
};

// Truncation of four floats, as toInt.
QEL_TAVRINE_INLINE __m128i toInt4(__m128 v)
{
	return _mm_cvttps_epi32(v);
}

// unitFix for four pixels.
QEL_TAVRINE_INLINE __m128i unitFix4(__m128 v, __m128 w)
{
	const __m128i i = toInt4(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(v, w), _mm_set1_ps(1024.f)), _mm_set1_ps(0.5f)));
	const __m128i limit = _mm_set1_epi32(1024);
	const __m128i positive = _mm_andnot_si128(_mm_srai_epi32(i, 31), i);
	return select4(_mm_cmpgt_epi32(positive, limit), limit, positive);
}

// packFix for four pixels, without the alpha byte.
QEL_TAVRINE_INLINE __m128i packFix4(__m128i r, __m128i g, __m128i b)
{
	const __m128i byte = _mm_set1_epi32(0x3FC00);
	return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(_mm_and_si128(r, byte), 6), _mm_srli_epi32(_mm_and_si128(g, byte), 2)),
		_mm_and_si128(_mm_srli_epi32(b, 10), _mm_set1_epi32(0xFF)));
}

// One channel (at bit shift) of four pixels as fixed point.
template <int Shift>
QEL_TAVRINE_INLINE __m128i channelFix4(__m128i c)
{
	return _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(c, Shift), _mm_set1_epi32(0xFF)), 10);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(_WIN32)
// ---------------------------------------------------------------------------------------------
// Eight pixels at a time (AVX2, where the processor and the system support it; chosen at run
// time, so the rest of the build keeps the SSE2 baseline). Lane for lane the same arithmetic as
// the four-pixel path.
// ---------------------------------------------------------------------------------------------
#define QEL_TAVRINE_AVX2 1
#define QEL_TAVRINE_WIDE inline __attribute__((always_inline, target("avx2")))

QEL_TAVRINE_WIDE __m256i select8(__m256i mask, __m256i a, __m256i b)
{
	return _mm256_blendv_epi8(b, a, mask);
}

// The texels and weights of a bilinear sample of eight pixels, as SBilinear4 takes them.
struct SBilinear8
{
	__m256i T00, T10, T01, T11;
	__m256i Top, Bottom;

	QEL_TAVRINE_WIDE SBilinear8(const STavrineTextureUnit& u, __m256i tx, __m256i ty)
	{
		const __m256i frac = _mm256_set1_epi32(1023), one = _mm256_set1_epi32(1024);
		const __m256i maskX = _mm256_set1_epi32((int)u.MaskX), maskY = _mm256_set1_epi32((int)u.MaskY);
		const __m256i fx = _mm256_and_si256(tx, frac), fy = _mm256_and_si256(ty, frac);
		const __m256i x0 = _mm256_srli_epi32(_mm256_and_si256(tx, maskX), 10);
		const __m256i x1 = _mm256_srli_epi32(_mm256_and_si256(_mm256_add_epi32(tx, one), maskX), 10);
		const __m256i y0 = _mm256_srli_epi32(_mm256_and_si256(ty, maskY), 10);
		const __m256i y1 = _mm256_srli_epi32(_mm256_and_si256(_mm256_add_epi32(ty, one), maskY), 10);
		__m256i row0, row1;
		if ((u.Pitch & (u.Pitch - 1)) == 0)
		{
			const __m128i shift = _mm_cvtsi32_si128(u.Pitch ? __builtin_ctz(u.Pitch) : 0);
			row0 = _mm256_sll_epi32(y0, shift);
			row1 = _mm256_sll_epi32(y1, shift);
		}
		else
		{
			const __m256i pitch = _mm256_set1_epi32((int)u.Pitch);
			row0 = _mm256_mullo_epi32(y0, pitch);
			row1 = _mm256_mullo_epi32(y1, pitch);
		}
		const u32* t = u.Texels;
		const __m256i o0 = _mm256_add_epi32(row0, x0), o1 = _mm256_add_epi32(row1, x0);
		if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(x1, _mm256_add_epi32(x0, _mm256_set1_epi32(1)))) == -1)
		{
			// No lane wraps: each row's two texels are neighbours, read as one pair.
			alignas(32) u32 o[16];
			_mm256_store_si256((__m256i*)o, o0);
			_mm256_store_si256((__m256i*)(o + 8), o1);
			pairs8(t, o, T00, T10);
			pairs8(t, o + 8, T01, T11);
		}
		else
		{
			const __m256i o2 = _mm256_add_epi32(row0, x1), o3 = _mm256_add_epi32(row1, x1);
			T00 = _mm256_i32gather_epi32((const int*)t, o0, 4);
			T10 = _mm256_i32gather_epi32((const int*)t, o2, 4);
			T01 = _mm256_i32gather_epi32((const int*)t, o1, 4);
			T11 = _mm256_i32gather_epi32((const int*)t, o3, 4);
		}
		const __m256i ifx = _mm256_sub_epi32(one, fx), ify = _mm256_sub_epi32(one, fy);
		const __m256i w00 = _mm256_srli_epi32(_mm256_madd_epi16(ifx, ify), 10);
		const __m256i w10 = _mm256_srli_epi32(_mm256_madd_epi16(fx, ify), 10);
		const __m256i w01 = _mm256_srli_epi32(_mm256_madd_epi16(ifx, fy), 10);
		const __m256i w11 = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_sub_epi32(one, w00), w10), w01);
		Top = _mm256_or_si256(w00, _mm256_slli_epi32(w10, 16));
		Bottom = _mm256_or_si256(w01, _mm256_slli_epi32(w11, 16));
	}

	//! Eight texel pairs at t + at[k]: the left texels and the right ones in pixel order.
	static QEL_TAVRINE_WIDE void pairs8(const u32* t, const u32* at, __m256i& left, __m256i& right)
	{
		auto pair = [](const u32* p) { return _mm_loadl_epi64((const __m128i*)p); };
		const __m256i a = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi64(pair(t + at[0]), pair(t + at[1]))),
			_mm_unpacklo_epi64(pair(t + at[4]), pair(t + at[5])), 1);
		const __m256i b = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi64(pair(t + at[2]), pair(t + at[3]))),
			_mm_unpacklo_epi64(pair(t + at[6]), pair(t + at[7])), 1);
		left = _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
		right = _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
	}

	//! As SBilinear4::channels; the unpacks work within each 128-bit half, which keeps the
	//! pixels in order.
	template <bool High>
	QEL_TAVRINE_WIDE void channels(__m256i& low, __m256i& high) const
	{
		const __m256i bytes = _mm256_set1_epi32(0x00FF00FF);
		const __m256i top01 = _mm256_unpacklo_epi32(Top, Top), top23 = _mm256_unpackhi_epi32(Top, Top);
		const __m256i bottom01 = _mm256_unpacklo_epi32(Bottom, Bottom), bottom23 = _mm256_unpackhi_epi32(Bottom, Bottom);
		__m256i l0 = _mm256_unpacklo_epi16(T00, T10), l1 = _mm256_unpacklo_epi16(T01, T11);
		__m256i h0 = _mm256_unpackhi_epi16(T00, T10), h1 = _mm256_unpackhi_epi16(T01, T11);
		if (High)
		{
			l0 = _mm256_srli_epi16(l0, 8), l1 = _mm256_srli_epi16(l1, 8), h0 = _mm256_srli_epi16(h0, 8), h1 = _mm256_srli_epi16(h1, 8);
		}
		else
		{
			l0 = _mm256_and_si256(l0, bytes), l1 = _mm256_and_si256(l1, bytes), h0 = _mm256_and_si256(h0, bytes),
			h1 = _mm256_and_si256(h1, bytes);
		}
		const __m256 s01 = _mm256_castsi256_ps(_mm256_add_epi32(_mm256_madd_epi16(l0, top01), _mm256_madd_epi16(l1, bottom01)));
		const __m256 s23 = _mm256_castsi256_ps(_mm256_add_epi32(_mm256_madd_epi16(h0, top23), _mm256_madd_epi16(h1, bottom23)));
		low = _mm256_castps_si256(_mm256_shuffle_ps(s01, s23, _MM_SHUFFLE(2, 0, 2, 0)));
		high = _mm256_castps_si256(_mm256_shuffle_ps(s01, s23, _MM_SHUFFLE(3, 1, 3, 1)));
	}
};

QEL_TAVRINE_WIDE __m256i unitFix8(__m256 v, __m256 w)
{
	const __m256i i = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(v, w), _mm256_set1_ps(1024.f)), _mm256_set1_ps(0.5f)));
	const __m256i limit = _mm256_set1_epi32(1024);
	const __m256i positive = _mm256_andnot_si256(_mm256_srai_epi32(i, 31), i);
	return select8(_mm256_cmpgt_epi32(positive, limit), limit, positive);
}

QEL_TAVRINE_WIDE __m256i packFix8(__m256i r, __m256i g, __m256i b)
{
	const __m256i byte = _mm256_set1_epi32(0x3FC00);
	return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(r, byte), 6), _mm256_srli_epi32(_mm256_and_si256(g, byte), 2)),
		_mm256_and_si256(_mm256_srli_epi32(b, 10), _mm256_set1_epi32(0xFF)));
}

template <int Shift>
QEL_TAVRINE_WIDE __m256i channelFix8(__m256i c)
{
	return _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(c, Shift), _mm256_set1_epi32(0xFF)), 10);
}

// d + (s - d) * alpha / 256 for eight channels, as the four-pixel blend of RuleTextureAlpha;
// factors holds alpha paired with alpha * 128.
QEL_TAVRINE_WIDE __m256i blend8(__m256i dc, __m256i sc, __m256i factors)
{
	const __m256i diff = _mm256_sub_epi32(sc, dc);
	const __m256i x = _mm256_madd_epi16(_mm256_or_si256(_mm256_and_si256(diff, _mm256_set1_epi32(127)),
		_mm256_slli_epi32(_mm256_srai_epi32(diff, 7), 16)), factors);
	return _mm256_add_epi32(dc, _mm256_srai_epi32(_mm256_add_epi32(x, _mm256_and_si256(_mm256_srai_epi32(x, 31), _mm256_set1_epi32(255))), 8));
}

// The texture coordinates of stage 0 at eight pixels, in texel units with 10 fraction bits.
QEL_TAVRINE_WIDE __m256i texCoord8(__m256 a, __m256 w)
{
	return _mm256_cvttps_epi32(_mm256_mul_ps(a, _mm256_mul_ps(_mm256_set1_ps(1024.f), w)));
}

// Whether the processor has AVX2 and the system saves the wide registers (cpuid, then xgetbv).
bool detectAvx2()
{
	unsigned a, b, c, d;
	if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX))
		return false;
	unsigned low, high;
	__asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
	if ((low & 6u) != 6u || __get_cpuid_max(0, 0) < 7)
		return false;
	__cpuid_count(7, 0, a, b, c, d);
	return (b & bit_AVX2) != 0;
}

const bool HasAvx2 = detectAvx2();
#endif

// Whether the rule draws four pixels at a time; the tests switch it off to compare both paths.
std::atomic<bool> GroupedSpans{true};
// Whether grouped spans take eight pixels at a time where the processor can; the tests switch
// it off to compare the eight- and four-pixel paths.
std::atomic<bool> WideSpans{true};

// ---------------------------------------------------------------------------------------------
// The triangle walker
// ---------------------------------------------------------------------------------------------

// Attribute sets (bits over STavrineVertex::A).
const u32 AttrW = 0x1, AttrT0 = 0x6, AttrT1 = 0x18, AttrC = 0x1E0, AttrL = 0xE00;

// Depth functions of the walker.
enum EDepthFunc
{
	DepthNone,
	DepthGreaterEqual,
	DepthEqual,
	DepthLess
};

// The values a pixel rule sees.
struct SPixel
{
	u32* Dst;
	u32* Stencil;
	//! Attributes at the pixel (still multiplied by 1/w).
	const f32* A;
};

// One edge, evaluated directly at each scanline from its upper end (no accumulated error, so an
// edge gives the same x in both triangles that share it).
struct SEdge
{
	f32 X0, Y0, DX;
	f32 A0[TavrineAttributeCount];
	f32 DA[TavrineAttributeCount];
};

template <u32 Attr>
inline void setupEdge(SEdge& e, const STavrineVertex* p, const STavrineVertex* q, f32 invHeight)
{
	e.X0 = p->X;
	e.Y0 = p->Y;
	e.DX = (q->X - p->X) * invHeight;
#pragma GCC unroll 12
	for (u32 i = 0; i < TavrineAttributeCount; ++i)
		if (Attr & (1u << i))
		{
			e.A0[i] = p->A[i];
			e.DA[i] = (q->A[i] - p->A[i]) * invHeight;
		}
}

#ifdef QEL_TAVRINE_AVX2
// Eight pixels' values of an attribute that starts at a, one step after another as the scalar
// loop adds them; a moves past them.
QEL_TAVRINE_WIDE __m256 lanes8(f32& a, f32 step)
{
	alignas(32) f32 v[8];
	for (u32 k = 0; k < 8; ++k)
	{
		v[k] = a;
		a += step;
	}
	return _mm256_load_ps(v);
}

// Grouped span pixels eight at a time from x while they fit before xe; x and the attributes a
// move past them. w is the span's 1/(1/w) where flat.
template <class Op, u32 Depth, bool DepthWrite>
__attribute__((target("avx2"))) void drawGroups8(const Op& op, u32* dst, f32* z, s32& x, s32 xe, f32* a,
	const f32* slope, bool flat, f32 flatW)
{
	constexpr u32 Attr = Op::Attributes | AttrW;
	const __m256 wFlat = _mm256_set1_ps(flatW);
	for (; x + 8 <= xe; x += 8)
	{
		__m256 v[TavrineAttributeCount];
		v[0] = flat ? _mm256_set1_ps(a[0]) : lanes8(a[0], slope[0]);
		__m256 pass;
		if (Depth == DepthGreaterEqual)
			pass = _mm256_cmp_ps(v[0], _mm256_loadu_ps(z + x), _CMP_GE_OQ);
		else if (Depth == DepthEqual)
			pass = _mm256_cmp_ps(v[0], _mm256_loadu_ps(z + x), _CMP_EQ_OQ);
		else if (Depth == DepthLess)
			pass = _mm256_cmp_ps(v[0], _mm256_loadu_ps(z + x), _CMP_LT_OQ);
		else
			pass = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
		if (_mm256_movemask_ps(pass) == 0)
		{
			for (u32 i = 1; i < TavrineAttributeCount; ++i)
				if (Attr & (1u << i))
					for (u32 k = 0; k < 8; ++k)
						a[i] += slope[i];
			continue;
		}
#pragma GCC unroll 12
		for (u32 i = 1; i < TavrineAttributeCount; ++i)
			if (Attr & (1u << i))
				v[i] = lanes8(a[i], slope[i]);
		const __m256 w = flat ? wFlat : _mm256_div_ps(_mm256_set1_ps(1.f), v[0]);
		const typename Op::SSample8 s(op, v, w, _mm256_castps_si256(pass));
		const __m256 drawn = _mm256_castsi256_ps(op.finish8(dst + x, v, w, s));
		if (DepthWrite)
			_mm256_storeu_ps(z + x, _mm256_blendv_ps(_mm256_loadu_ps(z + x), v[0], drawn));
	}
}
#endif

template <class Op, u32 Depth, bool DepthWrite>
QEL_TAVRINE_INLINE void drawSpan(const Op& op, u32* dst, f32* z, u32* stencil, s32 xs, s32 xe,
	const f32* left, const f32* slope)
{
	constexpr u32 Attr = Op::Attributes | AttrW;
	f32 a[TavrineAttributeCount];
#pragma GCC unroll 12
	for (u32 i = 0; i < TavrineAttributeCount; ++i)
		if (Attr & (1u << i))
			a[i] = left[i];
	s32 x = xs;
#ifdef __SSE2__
	if constexpr (Op::Grouped)
	{
		// Where 1/w does not change along the span (an affine triangle), every lane's 1/w is the
		// span's and w is one division for the whole span, the same as each lane's.
		const bool flat = slope[0] == 0.f && a[0] > 0.f;
		const __m128 flatW = _mm_set1_ps(flat ? 1.f / a[0] : 1.f);
#ifdef QEL_TAVRINE_AVX2
		if (xe - xs >= 8 && HasAvx2 && WideSpans.load(std::memory_order_relaxed) && GroupedSpans.load(std::memory_order_relaxed))
			drawGroups8<Op, Depth, DepthWrite>(op, dst, z, x, xe, a, slope, flat, flat ? 1.f / a[0] : 1.f);
#endif
		auto depthPass = [z](__m128 w, s32 at) {
			if (Depth == DepthGreaterEqual)
				return _mm_cmpge_ps(w, _mm_loadu_ps(z + at));
			if (Depth == DepthEqual)
				return _mm_cmpeq_ps(w, _mm_loadu_ps(z + at));
			if (Depth == DepthLess)
				return _mm_cmplt_ps(w, _mm_loadu_ps(z + at));
			return _mm_castsi128_ps(_mm_set1_epi32(-1));
		};
		auto writeDepth = [z](__m128 drawn, __m128 w, s32 at) {
			if (DepthWrite)
				_mm_storeu_ps(z + at, _mm_or_ps(_mm_and_ps(drawn, w), _mm_andnot_ps(drawn, _mm_loadu_ps(z + at))));
		};
		// Pixels whose depth test fails everywhere: the attributes after 1/w step past them, one
		// addition per pixel as in the scalar loop.
		auto skip = [&a, slope](u32 pixels) {
#pragma GCC unroll 12
			for (u32 i = 1; i < TavrineAttributeCount; ++i)
				if (Attr & (1u << i))
					for (u32 k = 0; k < pixels; ++k)
						a[i] += slope[i];
		};
		// N groups of four pixels at a time: all groups' samples are taken before any is
		// blended, so that one group's texel fetches overlap another's.
		auto groups = [&](auto count) {
			constexpr s32 N = decltype(count)::value;
			for (; x + 4 * N <= xe; x += 4 * N)
			{
				// The lanes step their attributes one pixel after another, as the scalar loop
				// does; 1/w first, as the depth test needs nothing else.
				__m128 v[N][TavrineAttributeCount];
				auto lanes = [&](u32 i) {
					for (s32 g = 0; g < N; ++g)
					{
						const f32 a0 = a[i], a1 = a0 + slope[i], a2 = a1 + slope[i], a3 = a2 + slope[i];
						a[i] = a3 + slope[i];
						v[g][i] = _mm_setr_ps(a0, a1, a2, a3);
					}
				};
				if (flat)
					for (s32 g = 0; g < N; ++g)
						v[g][0] = _mm_set1_ps(a[0]);
				else
					lanes(0);
				__m128 pass[N], any = _mm_setzero_ps();
				for (s32 g = 0; g < N; ++g)
				{
					pass[g] = depthPass(v[g][0], x + 4 * g);
					any = _mm_or_ps(any, pass[g]);
				}
				if (_mm_movemask_ps(any) == 0)
				{
					skip(4 * N);
					continue;
				}
#pragma GCC unroll 12
				for (u32 i = 1; i < TavrineAttributeCount; ++i)
					if (Attr & (1u << i))
						lanes(i);
				__m128 w[N];
				for (s32 g = 0; g < N; ++g)
					w[g] = flat ? flatW : _mm_div_ps(_mm_set1_ps(1.f), v[g][0]);
				const typename Op::SSample4 s0(op, v[0], w[0], _mm_castps_si128(pass[0]));
				if constexpr (N == 2)
				{
					const typename Op::SSample4 s1(op, v[1], w[1], _mm_castps_si128(pass[1]));
					writeDepth(_mm_castsi128_ps(op.finish4(dst + x, v[0], w[0], s0)), v[0][0], x);
					writeDepth(_mm_castsi128_ps(op.finish4(dst + x + 4, v[1], w[1], s1)), v[1][0], x + 4);
				}
				else
					writeDepth(_mm_castsi128_ps(op.finish4(dst + x, v[0], w[0], s0)), v[0][0], x);
			}
		};
		if (xe - xs >= 4 && GroupedSpans.load(std::memory_order_relaxed))
		{
			groups(std::integral_constant<s32, 2>());
			groups(std::integral_constant<s32, 1>());
		}
	}
#endif
	for (; x < xe; ++x)
	{
		bool pass = true;
		if (Depth == DepthGreaterEqual)
			pass = a[0] >= z[x];
		else if (Depth == DepthEqual)
			pass = a[0] == z[x];
		else if (Depth == DepthLess)
			pass = a[0] < z[x];
		if (pass)
		{
			const SPixel p{dst + x, stencil ? stencil + x : 0, a};
			if (op.shade(p) && DepthWrite)
				z[x] = a[0];
		}
#pragma GCC unroll 12
		for (u32 i = 0; i < TavrineAttributeCount; ++i)
			if (Attr & (1u << i))
				a[i] += slope[i];
	}
}

struct SRuleBase;

// Stage 0's mip level chosen per block of a span: the attributes are affine in screen space, so
// the texture coordinates' derivatives at a pixel follow from their screen gradients; the level
// is the triangle rule (log2 of the texture factor times the texture area per pixel) applied to
// the local area instead of the whole triangle's.
struct SSpanLevels
{
	static constexpr s32 Block = 16;
	bool On = false;
	f32 GyW = 0, GyU = 0, GyV = 0; // d/dy of 1/w, u/w, v/w (texel units of the base level)
	f32 Factor = 0;                // the texture's factor over the base level's texel area
	s32 Current = 0, Initial = 0, Top = 0;
	f32 BaseW = 1, BaseH = 1;
	STavrineTextureUnit Unit{}; // stage 0 at the current level

	void begin(bool levelPerSpan, const STavrineTextureUnit& unit, const STavrineVertex* a, const STavrineVertex* b,
		const STavrineVertex* c)
	{
		On = levelPerSpan && unit.Texture && unit.Texture->getLevelCount() > 1;
		if (!On)
			return;
		const f32 d = (b->X - a->X) * (c->Y - a->Y) - (c->X - a->X) * (b->Y - a->Y);
		if (!(std::fabs(d) > 1e-6f))
		{
			On = false;
			return;
		}
		auto gy = [&](u32 i) { return ((c->A[i] - a->A[i]) * (b->X - a->X) - (b->A[i] - a->A[i]) * (c->X - a->X)) / d; };
		GyW = gy(0);
		GyU = gy(1);
		GyV = gy(2);
		Current = Initial = unit.Lod;
		Unit = unit;
		Top = (s32)unit.Texture->getLevelCount() - 1;
		BaseW = (f32)unit.Width - 0.25f;
		BaseH = (f32)unit.Height - 0.25f;
		Factor = unit.Texture->getLODFactor() / (BaseW * BaseH);
	}

	//! The level at a pixel whose attributes are at and change by gx per pixel along x.
	s32 levelAt(const f32* at, const f32* gx) const
	{
		// Where the rate is undefined the triangle's level holds (not the previous block's), so
		// that a row's pixels do not depend on which rows were drawn before it.
		const f32 w = at[0];
		if (!(w > 0.f))
			return Initial;
		const f32 iw2 = 1.f / (w * w);
		const f32 ux = (gx[1] * w - at[1] * gx[0]) * iw2, uy = (GyU * w - at[1] * GyW) * iw2;
		const f32 vx = (gx[2] * w - at[2] * gx[0]) * iw2, vy = (GyV * w - at[2] * GyW) * iw2;
		const f32 area = std::fabs(ux * vy - uy * vx) * Factor;
		if (!(area > 0.f) || !std::isfinite(area))
			return Initial;
		// floor(log2(area)) is the exponent unless the mantissa lies just below the next power
		// of two, where log2's rounding may reach it: that case and subnormals ask log2.
		u32 bits;
		std::memcpy(&bits, &area, sizeof(bits));
		const s32 exponent = (s32)(bits >> 23) - 127;
		if (exponent > -127 && (bits & 0x7FFFFFu) < 0x7FE000u)
			return core::clamp(exponent, 0, Top);
		return core::clamp((s32)std::floor(std::log2(area)), 0, Top);
	}

	//! Draws a span in blocks, each with its level; coordinates are rescaled from the base level.
	template <class Op, u32 Depth, bool DepthWrite>
	void drawSpan(const Op& op, u32* dst, f32* z, u32* stencil, s32 xs, s32 xe, const f32* left, const f32* slope);

};

template <class Op, u32 Depth, bool DepthWrite>
void walkTriangle(bool levelPerSpan, const Op& op, const ITavrineShader::STarget& t,
	const STavrineVertex* a, const STavrineVertex* b, const STavrineVertex* c)
{
	constexpr u32 Attr = Op::Attributes | AttrW;
	sortByY(a, b, c);
	if (!finite3(a, b, c))
		return;
	SSpanLevels levels;
	if constexpr ((Attr & AttrT0) != 0 && std::is_base_of<SRuleBase, Op>::value)
		levels.begin(levelPerSpan, op.U0, a, b, c);
	const f32 ca = c->Y - a->Y, ba = b->Y - a->Y, cb = c->Y - b->Y;
	const f32 invCa = 1.f / ca;
	if (!(invCa > 0.f) || !(ca > 0.f))
		return;
	const bool longLeft = ba * (a->X - c->X) - (b->X - a->X) * (-ca) > 0.f;

	SEdge longEdge, shortEdge;
	setupEdge<Attr>(longEdge, a, c, invCa);

	for (u32 half = 0; half < 2; ++half)
	{
		const STavrineVertex* top = half ? b : a;
		const STavrineVertex* bottom = half ? c : b;
		const f32 height = half ? cb : ba;
		if (!(height > 0.f))
			continue;
		setupEdge<Attr>(shortEdge, top, bottom, 1.f / height);
		const SEdge& l = longLeft ? longEdge : shortEdge;
		const SEdge& r = longLeft ? shortEdge : longEdge;

		// Lines ceil(top) to ceil(bottom) - 1, cut to the writable rectangle before any
		// conversion to integers.
		const f32 yTop = std::ceil(core::max_(top->Y, (f32)t.Y0 - 1.f));
		const f32 yBottom = std::ceil(core::min_(bottom->Y, (f32)t.Y1 + 1.f));
		s32 y0 = toInt(yTop), y1 = toInt(yBottom);
		y0 = core::max_(y0, t.Y0);
		y1 = core::min_(y1, t.Y1);
		for (s32 y = y0; y < y1; ++y)
		{
			const f32 fy = (f32)y;
			const f32 xl = l.X0 + (fy - l.Y0) * l.DX;
			const f32 xr = r.X0 + (fy - r.Y0) * r.DX;
			if (!(xr > xl))
				continue;
			const f32 xsf = std::ceil(core::max_(xl, (f32)t.X0 - 1.f));
			const f32 xef = std::ceil(core::min_(xr, (f32)t.X1 + 1.f));
			const s32 xs = core::max_(toInt(xsf), t.X0);
			const s32 xe = core::min_(toInt(xef), t.X1);
			if (xs >= xe)
				continue;
			const f32 invDx = 1.f / (xr - xl);
			const f32 sub = (f32)xs - xl;
			f32 left[TavrineAttributeCount], slope[TavrineAttributeCount];
#pragma GCC unroll 12
			for (u32 i = 0; i < TavrineAttributeCount; ++i)
				if (Attr & (1u << i))
				{
					const f32 al = l.A0[i] + (fy - l.Y0) * l.DA[i];
					const f32 ar = r.A0[i] + (fy - r.Y0) * r.DA[i];
					slope[i] = (ar - al) * invDx;
					left[i] = al + slope[i] * sub;
				}
			const size_t row = (size_t)y * t.Pitch;
#ifdef QEL_TAVRINE_SSE
			// The next row's span lies about here: fetching its pixels and depths now hides the
			// cache misses of a frame larger than the cache.
			if (y + 1 < y1)
				for (s32 x = xs & ~15; x < xe; x += 16)
				{
					_mm_prefetch((const char*)(t.Pixels + row + t.Pitch + x), _MM_HINT_T0);
					if (t.Depth)
						_mm_prefetch((const char*)(t.Depth + row + t.Pitch + x), _MM_HINT_T0);
				}
#endif
			if constexpr ((Attr & AttrT0) != 0 && std::is_base_of<SRuleBase, Op>::value)
			{
				if (levels.On)
				{
					levels.drawSpan<Op, Depth, DepthWrite>(op, t.Pixels + row, t.Depth ? t.Depth + row : 0,
						t.Stencil ? t.Stencil + row : 0, xs, xe, left, slope);
					continue;
				}
			}
			drawSpan<Op, Depth, DepthWrite>(op, t.Pixels + row, t.Depth ? t.Depth + row : 0,
				t.Stencil ? t.Stencil + row : 0, xs, xe, left, slope);
		}
	}
}

template <class Op, u32 Depth, bool DepthWrite>
void SSpanLevels::drawSpan(const Op& op, u32* dst, f32* z, u32* stencil, s32 xs, s32 xe, const f32* left,
	const f32* slope)
{
	f32 at[TavrineAttributeCount], gx[TavrineAttributeCount];
	for (s32 x0 = xs; x0 < xe; x0 += Block)
	{
		const s32 x1 = core::min_(x0 + Block, xe);
		const f32 offset = (f32)(x0 - xs), middle = offset + (f32)(x1 - x0) * 0.5f;
		constexpr u32 Attr = Op::Attributes | AttrW;
#pragma GCC unroll 12
		for (u32 i = 0; i < TavrineAttributeCount; ++i)
			if (Attr & (1u << i))
			{
				at[i] = left[i] + slope[i] * middle;
				gx[i] = slope[i];
			}
		const s32 level = levelAt(at, gx);
		if (level != Current)
		{
			// The rule samples its own copy of the stage; the rule is this triangle's.
			bindLevel(Unit, level);
			Current = level;
			const_cast<Op&>(op).U0 = Unit;
		}
		const f32 su = ((f32)Unit.Width - 0.25f) / BaseW, sv = ((f32)Unit.Height - 0.25f) / BaseH;
#pragma GCC unroll 12
		for (u32 i = 0; i < TavrineAttributeCount; ++i)
			if (Attr & (1u << i))
				at[i] = left[i] + slope[i] * offset;
		at[1] *= su;
		at[2] *= sv;
		gx[1] *= su;
		gx[2] *= sv;
		::qel::video::drawSpan<Op, Depth, DepthWrite>(op, dst, z, stencil, x0, x1, at, gx);
	}
}

// Runs the walker with the rule's depth function, or without depth when there is no buffer.
template <class Op>
void drawWithDepth(bool levelPerSpan, const Op& op, const ITavrineShader::STarget& t,
	const STavrineVertex* a, const STavrineVertex* b, const STavrineVertex* c)
{
	if (t.Depth && Op::Depth != DepthNone)
		walkTriangle<Op, Op::Depth, Op::DepthWrite>(levelPerSpan, op, t, a, b, c);
	else
		walkTriangle<Op, DepthNone, false>(levelPerSpan, op, t, a, b, c);
}

// ---------------------------------------------------------------------------------------------
// Pixel rules
// ---------------------------------------------------------------------------------------------

// Common state of the rules: the two texture stages and the shader parameters.
struct SRuleBase
{
	// Copies of the stages, so that pixel stores cannot alias them and their fields stay in
	// registers across a span.
	STavrineTextureUnit U0;
	STavrineTextureUnit U1;
	u32 AlphaRef;
	u32 Pass;
};

// A rule's attributes, depth function and whether a drawn pixel writes its depth.
template <u32 Attr, u32 DepthFunc, bool Write>
struct SRule : SRuleBase
{
	static constexpr u32 Attributes = Attr;
	static constexpr u32 Depth = DepthFunc;
	static constexpr bool DepthWrite = Write;
	//! Whether the rule has shade4 (four pixels at once).
	static constexpr bool Grouped = false;
};

// Texel coordinates of a stage (10 fraction bits) at the pixel; f = 1024 * w.
QEL_TAVRINE_INLINE s32 texX(const f32* a, u32 stage, f32 f)
{
	return toInt(a[TavrineTex0 + 2 * stage] * f);
}
QEL_TAVRINE_INLINE s32 texY(const f32* a, u32 stage, f32 f)
{
	return toInt(a[TavrineTex0 + 2 * stage + 1] * f);
}

QEL_TAVRINE_INLINE SFix sample0(const SRuleBase& s, const f32* a, f32 f)
{
	return sampleBilinear(s.U0, texX(a, 0, f), texY(a, 0, f));
}
QEL_TAVRINE_INLINE SFix sample1(const SRuleBase& s, const f32* a, f32 f)
{
	return sampleBilinear(s.U1, texX(a, 1, f), texY(a, 1, f));
}

// Slot 2: the vertex colour.
struct RuleGouraud : SRule<AttrC, DepthGreaterEqual, true>
{
	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		const f32 w = 1.f / p.A[0];
		*p.Dst = packFix(colorFix(p.A[6], w), colorFix(p.A[7], w), colorFix(p.A[8], w));
		return true;
	}
};

// The vertex colour as 0..1024 per channel, or 1024 when the triangle is white (Tinted false).
template <bool Tinted>
QEL_TAVRINE_INLINE void tint(const f32* a, f32 w, u32& r, u32& g, u32& b)
{
	r = Tinted ? unitFix(a[6], w) : 1024u;
	g = Tinted ? unitFix(a[7], w) : 1024u;
	b = Tinted ? unitFix(a[8], w) : 1024u;
}

// Slot 6: texture times vertex colour.
template <bool Tinted>
struct RuleTextureGouraud : SRule<AttrT0 | (Tinted ? AttrC : 0u), DepthGreaterEqual, true>
{
	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		const f32 w = 1.f / p.A[0], f = 1024.f * w;
		const SFix t = sample0(*this, p.A, f);
		u32 r, g, b;
		tint<Tinted>(p.A, w, r, g, b);
		*p.Dst = packFix((t.r * r) >> 10, (t.g * g) >> 10, (t.b * b) >> 10);
		return true;
	}

#ifdef __SSE2__
	static constexpr bool Grouped = true;
	//! The sample of four pixels whose attributes are a (w being 1 / a[0]) and lanes of todo
	//! are set.
	struct SSample4
	{
		SBilinear4 T;
		__m128i Todo;
		QEL_TAVRINE_INLINE SSample4(const RuleTextureGouraud& rule, const __m128* a, __m128 w, __m128i todo)
			: T(rule.U0, toInt4(_mm_mul_ps(a[TavrineTex0], _mm_mul_ps(_mm_set1_ps(1024.f), w))),
				  toInt4(_mm_mul_ps(a[TavrineTex0 + 1], _mm_mul_ps(_mm_set1_ps(1024.f), w)))),
			  Todo(todo)
		{
		}
	};
	//! Shades the pixels of a sample at dst; answers the lanes drawn.
	QEL_TAVRINE_INLINE __m128i finish4(u32* dst, const __m128* a, __m128 w, const SSample4& s) const
	{
		const SBilinear4& t = s.T;
		const __m128i todo = s.Todo;
		// A white triangle's weight is 1024, which leaves the sample as it is.
		__m128i r, g, b, alpha;
		t.template channels<false>(b, r);
		t.template channels<true>(g, alpha);
		if constexpr (Tinted)
		{
			r = _mm_srli_epi32(mulLow32(r, unitFix4(a[6], w)), 10);
			g = _mm_srli_epi32(mulLow32(g, unitFix4(a[7], w)), 10);
			b = _mm_srli_epi32(mulLow32(b, unitFix4(a[8], w)), 10);
		}
		const __m128i out = _mm_or_si128(packFix4(r, g, b), _mm_set1_epi32((int)0xFF000000u));
		if (_mm_movemask_epi8(todo) == 0xFFFF)
			_mm_storeu_si128((__m128i*)dst, out);
		else
			_mm_storeu_si128((__m128i*)dst, select4(todo, out, _mm_loadu_si128((const __m128i*)dst)));
		return todo;
	}
#ifdef QEL_TAVRINE_AVX2
	//! SSample4 and finish4 for eight pixels.
	struct SSample8
	{
		SBilinear8 T;
		__m256i Todo;
		QEL_TAVRINE_WIDE SSample8(const RuleTextureGouraud& rule, const __m256* a, __m256 w, __m256i todo)
			: T(rule.U0, texCoord8(a[TavrineTex0], w), texCoord8(a[TavrineTex0 + 1], w)), Todo(todo)
		{
		}
	};
	QEL_TAVRINE_WIDE __m256i finish8(u32* dst, const __m256* a, __m256 w, const SSample8& s) const
	{
		__m256i r, g, b, alpha;
		s.T.template channels<false>(b, r);
		s.T.template channels<true>(g, alpha);
		if constexpr (Tinted)
		{
			r = _mm256_srli_epi32(_mm256_mullo_epi32(r, unitFix8(a[6], w)), 10);
			g = _mm256_srli_epi32(_mm256_mullo_epi32(g, unitFix8(a[7], w)), 10);
			b = _mm256_srli_epi32(_mm256_mullo_epi32(b, unitFix8(a[8], w)), 10);
		}
		const __m256i out = _mm256_or_si256(packFix8(r, g, b), _mm256_set1_epi32((int)0xFF000000u));
		if (_mm256_movemask_epi8(s.Todo) == -1)
			_mm256_storeu_si256((__m256i*)dst, out);
		else
			_mm256_storeu_si256((__m256i*)dst, select8(s.Todo, out, _mm256_loadu_si256((const __m256i*)dst)));
		return s.Todo;
	}
#endif
#endif
};

// Slot 8: the nearest texel as stored, without depth.
struct RuleTextureNoZ : SRule<AttrT0, DepthNone, false>
{
	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		const f32 f = 1024.f / p.A[0];
		*p.Dst = sampleNearest(U0, texX(p.A, 0, f), texY(p.A, 0, f));
		return true;
	}
};

// Slots 9 and 10: the texel (halved without depth writing) added to the destination.
template <bool Write>
struct RuleTextureAdd : SRule<AttrT0, DepthGreaterEqual, Write>
{
	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		const f32 f = 1024.f / p.A[0];
		const SFix t = sample0(*this, p.A, f);
		const SFix d = unpack(*p.Dst);
		const u32 shift = Write ? 0 : 1;
		*p.Dst = packFix(clampFix(d.r + (t.r >> shift)), clampFix(d.g + (t.g >> shift)), clampFix(d.b + (t.b >> shift)));
		return true;
	}
};

// Slot 11: the texel weighted by the vertex colour's red added to the destination.
struct RuleTextureVertexAlpha : SRule<AttrT0 | AttrC, DepthGreaterEqual, false>
{
	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		const f32 w = 1.f / p.A[0], f = 1024.f * w;
		const SFix t = sample0(*this, p.A, f);
		const u32 k = unitFix(p.A[6], w);
		const SFix d = unpack(*p.Dst);
		*p.Dst = packFix(clampFix(d.r + ((t.r * k) >> 10)), clampFix(d.g + ((t.g * k) >> 10)),
			clampFix(d.b + ((t.b * k) >> 10)));
		return true;
	}
};

// Slots 12 to 17: two textures combined; Mode selects the combination.
enum ELightMapMode
{
	LightMapM1,
	LightMapM2,
	LightMapM4,
	LightMapM4Gouraud,
	LightMapDetail,
	LightMapAdd
};

template <u32 Mode>
struct RuleLightMap : SRule<AttrT0 | AttrT1 | (Mode == LightMapM4Gouraud ? AttrC : 0u), DepthGreaterEqual, true>
{

	static u32 combine(u32 c0, u32 c1, u32 v)
	{
		// c0, c1 fixed point; results fixed point.
		switch (Mode)
		{
		case LightMapM1:
			return (((c0 >> 10) * (c1 >> 10)) >> 8) << 10;
		case LightMapM2:
			return clampFix((((c0 >> 10) * (c1 >> 10)) >> 7) << 10);
		case LightMapM4:
			return clampFix((((c0 >> 10) * (c1 >> 10)) >> 6) << 10);
		case LightMapM4Gouraud:
			return clampFix(((((c0 * v) >> 20) * (c1 >> 10)) >> 6) << 10);
		case LightMapDetail:
			return clampFixSigned((s32)(c0 + c1) - (s32)(1275u << 10) / 10);
		default:
			return clampFix(c0 + c1);
		}
	}

	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		const f32 w = 1.f / p.A[0], f = 1024.f * w;
		const SFix t0 = sample0(*this, p.A, f);
		const SFix t1 = sample1(*this, p.A, f);
		u32 vr = 1024, vg = 1024, vb = 1024;
		if (Mode == LightMapM4Gouraud)
		{
			vr = unitFix(p.A[6], w);
			vg = unitFix(p.A[7], w);
			vb = unitFix(p.A[8], w);
		}
		*p.Dst = packFix(combine(t0.r, t1.r, vr), combine(t0.g, t1.g, vg), combine(t0.b, t1.b, vb));
		return true;
	}
};

// Slots 18 and 19: the vertex colour blended over the destination by its alpha.
template <bool UseDepth>
struct RuleGouraudAlpha : SRule<AttrC, UseDepth ? DepthGreaterEqual : DepthNone, UseDepth>
{
	static u32 mix(u32 d, u32 v, u32 alpha)
	{
		// d + alpha * (v - d) with d, v fixed point and alpha 0..1024.
		return clampFixSigned((s32)d + (((s32)v - (s32)d) * (s32)alpha) / 1024);
	}
	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		const f32 w = 1.f / p.A[0];
		const u32 alpha = unitFix(p.A[5], w);
		const SFix d = unpack(*p.Dst);
		*p.Dst = packFix(mix(d.r, colorFix(p.A[6], w), alpha), mix(d.g, colorFix(p.A[7], w), alpha),
			mix(d.b, colorFix(p.A[8], w), alpha));
		return true;
	}
};

// Slots 20 and 21: alpha-tested texture times vertex colour, blended by the texel's alpha.
template <bool Write, bool Tinted>
struct RuleTextureAlpha : SRule<AttrT0 | (Tinted ? AttrC : 0u), DepthGreaterEqual, Write>
{
	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		const f32 w = 1.f / p.A[0], f = 1024.f * w;
		const SFix t = sample0(*this, p.A, f);
		const u32 alpha = t.a >> 10;
		if (alpha <= this->AlphaRef)
			return false;
		const SFix d = unpack(*p.Dst);
		auto blend = [alpha](u32 dc, u32 sc) { return clampFixSigned((s32)dc + (((s32)sc - (s32)dc) * (s32)alpha) / 256); };
		u32 vr, vg, vb;
		tint<Tinted>(p.A, w, vr, vg, vb);
		const u32 r = blend(d.r, (t.r * vr) >> 10);
		const u32 g = blend(d.g, (t.g * vg) >> 10);
		const u32 b = blend(d.b, (t.b * vb) >> 10);
		// The texel's alpha is stored as it is, so a texel of alpha 255 leaves 255.
		*p.Dst = (packFix(r, g, b) & 0x00FFFFFFu) | ((alpha & 0xFFu) << 24);
		return true;
	}

#ifdef __SSE2__
	static constexpr bool Grouped = true;
	//! The sample of four pixels whose attributes are a (w being 1 / a[0]) and lanes of todo
	//! are set, with its alpha test.
	struct SSample4
	{
		SBilinear4 T;
		__m128i Green, Alpha, Drawn;
		QEL_TAVRINE_INLINE SSample4(const RuleTextureAlpha& rule, const __m128* a, __m128 w, __m128i todo)
			: T(rule.U0, toInt4(_mm_mul_ps(a[TavrineTex0], _mm_mul_ps(_mm_set1_ps(1024.f), w))),
				  toInt4(_mm_mul_ps(a[TavrineTex0 + 1], _mm_mul_ps(_mm_set1_ps(1024.f), w))))
		{
			__m128i sa;
			T.channels<true>(Green, sa);
			Alpha = _mm_srli_epi32(sa, 10);
			Drawn = _mm_and_si128(todo, _mm_cmpgt_epi32(Alpha, _mm_set1_epi32((int)rule.AlphaRef)));
		}
	};
	//! Shades the pixels of a sample that pass its alpha test at dst; answers the lanes drawn.
	QEL_TAVRINE_INLINE __m128i finish4(u32* dst, const __m128* a, __m128 w, const SSample4& s) const
	{
		const SBilinear4& t = s.T;
		const __m128i alpha = s.Alpha, drawn = s.Drawn;
		__m128i sr, sg = s.Green, sb;
		if (_mm_movemask_epi8(drawn) == 0)
			return drawn;
		const __m128i d = _mm_loadu_si128((const __m128i*)dst);
		t.channels<false>(sb, sr);
		if constexpr (Tinted)
		{
			sr = _mm_srli_epi32(mulLow32(sr, unitFix4(a[6], w)), 10);
			sg = _mm_srli_epi32(mulLow32(sg, unitFix4(a[7], w)), 10);
			sb = _mm_srli_epi32(mulLow32(sb, unitFix4(a[8], w)), 10);
		}
		// d + (s - d) * alpha / 256, the division truncating towards zero; the result lies
		// between d and s, so the scalar rule's clamp never acts.
		// The product (s - d) * alpha by one 16-bit multiply-add: s - d split into its low 7 bits
		// and the rest, alpha paired with alpha * 128 (both fit 16 bits).
		const __m128i factors = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 23));
		auto blend = [factors](__m128i dc, __m128i sc) {
			const __m128i diff = _mm_sub_epi32(sc, dc);
			const __m128i x = _mm_madd_epi16(_mm_or_si128(_mm_and_si128(diff, _mm_set1_epi32(127)),
				_mm_slli_epi32(_mm_srai_epi32(diff, 7), 16)), factors);
			return _mm_add_epi32(dc, _mm_srai_epi32(_mm_add_epi32(x, _mm_and_si128(_mm_srai_epi32(x, 31), _mm_set1_epi32(255))), 8));
		};
		const __m128i out = _mm_or_si128(packFix4(blend(channelFix4<16>(d), sr), blend(channelFix4<8>(d), sg),
			blend(channelFix4<0>(d), sb)), _mm_slli_epi32(alpha, 24));
		_mm_storeu_si128((__m128i*)dst, select4(drawn, out, d));
		return drawn;
	}
#ifdef QEL_TAVRINE_AVX2
	//! SSample4 and finish4 for eight pixels.
	struct SSample8
	{
		SBilinear8 T;
		__m256i Green, Alpha, Drawn;
		QEL_TAVRINE_WIDE SSample8(const RuleTextureAlpha& rule, const __m256* a, __m256 w, __m256i todo)
			: T(rule.U0, texCoord8(a[TavrineTex0], w), texCoord8(a[TavrineTex0 + 1], w))
		{
			__m256i sa;
			T.channels<true>(Green, sa);
			Alpha = _mm256_srli_epi32(sa, 10);
			Drawn = _mm256_and_si256(todo, _mm256_cmpgt_epi32(Alpha, _mm256_set1_epi32((int)rule.AlphaRef)));
		}
	};
	QEL_TAVRINE_WIDE __m256i finish8(u32* dst, const __m256* a, __m256 w, const SSample8& s) const
	{
		const __m256i alpha = s.Alpha, drawn = s.Drawn;
		__m256i sr, sg = s.Green, sb;
		if (_mm256_movemask_epi8(drawn) == 0)
			return drawn;
		const __m256i d = _mm256_loadu_si256((const __m256i*)dst);
		s.T.template channels<false>(sb, sr);
		if constexpr (Tinted)
		{
			sr = _mm256_srli_epi32(_mm256_mullo_epi32(sr, unitFix8(a[6], w)), 10);
			sg = _mm256_srli_epi32(_mm256_mullo_epi32(sg, unitFix8(a[7], w)), 10);
			sb = _mm256_srli_epi32(_mm256_mullo_epi32(sb, unitFix8(a[8], w)), 10);
		}
		const __m256i factors = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 23));
		const __m256i out = _mm256_or_si256(packFix8(blend8(channelFix8<16>(d), sr, factors),
			blend8(channelFix8<8>(d), sg, factors), blend8(channelFix8<0>(d), sb, factors)), _mm256_slli_epi32(alpha, 24));
		_mm256_storeu_si256((__m256i*)dst, select8(drawn, out, d));
		return drawn;
	}
#endif
#endif
};

// Slot 22: texture 0 lit by the normal of texture 1 and the interpolated light vector.
struct RuleNormalMap : SRule<AttrT0 | AttrT1 | AttrC | AttrL, DepthGreaterEqual, true>
{
	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		const f32 w = 1.f / p.A[0], f = 1024.f * w;
		const SFix c0 = sample0(*this, p.A, f);
		const SFix c1 = sample1(*this, p.A, f);
		const f32 nx = ((f32)c1.r * (1.f / 1024.f) - 127.5f) * (1.f / 128.f);
		const f32 ny = ((f32)c1.g * (1.f / 1024.f) - 127.5f) * (1.f / 128.f);
		const f32 nz = ((f32)c1.b * (1.f / 1024.f) - 127.5f) * (1.f / 128.f);
		const f32 dot = nx * p.A[9] * w + ny * p.A[10] * w + nz * p.A[11] * w;
		const s32 k = core::clamp(toInt(dot * 128.f + 127.5f), 0, 255);
		auto lit = [k](u32 c, u32 v) { return (((c * (u32)k) >> 8) * v) >> 10; };
		*p.Dst = packFix(lit(c0.r, unitFix(p.A[6], w)), lit(c0.g, unitFix(p.A[7], w)), lit(c0.b, unitFix(p.A[8], w)));
		return true;
	}
};

// Slot 23: counts shadow-volume faces behind the scene's depth into the stencil buffer (the
// depth-fail count of capped volumes, right even with the camera inside a volume): front faces
// (pass 1) add one, back faces (pass 2) take one away, so a surface inside a volume ends below 0.
struct RuleStencilShadow : SRule<0, DepthLess, false>
{
	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		if (Pass == 1)
			++*p.Stencil;
		else
			--*p.Stencil;
		return false;
	}
};

// Slot 25: the same count for faces in front of the scene's depth (volumes without caps, the
// camera outside them): front faces take one away, back faces add one.
struct RuleStencilShadowZPass : SRule<0, DepthGreaterEqual, false>
{
	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		if (Pass == 1)
			--*p.Stencil;
		else
			++*p.Stencil;
		return false;
	}
};

// Slot 24: source (the bilinear texel) times its factor plus destination times its factor; the
// blend shader chooses the depth function at run time.
template <u32 SrcFactor, u32 DstFactor>
struct RuleTextureBlend : SRule<AttrT0, DepthGreaterEqual, true>
{

	// Factor of one channel, 0..256; s and d are 8-bit channels, sa and da 8-bit alphas.
	static u32 factor(u32 which, u32 s, u32 d, u32 sa, u32 da)
	{
		auto ext = [](u32 v) { return v + (v >> 7); };
		switch (which)
		{
		case 0:
			return 0;
		case 1:
			return 256;
		case 2:
			return ext(d);
		case 3:
			return 256 - ext(d);
		case 4:
			return ext(s);
		case 5:
			return 256 - ext(s);
		case 6:
			return ext(sa);
		case 7:
			return 256 - ext(sa);
		case 8:
			return ext(da);
		default:
			return 256 - ext(da);
		}
	}

	QEL_TAVRINE_INLINE bool shade(const SPixel& p) const
	{
		const f32 f = 1024.f / p.A[0];
		const SFix t = sample0(*this, p.A, f);
		const u32 s[4] = {t.a >> 10, t.r >> 10, t.g >> 10, t.b >> 10};
		const u32 dst = *p.Dst;
		const u32 d[4] = {dst >> 24, (dst >> 16) & 0xFF, (dst >> 8) & 0xFF, dst & 0xFF};
		u32 out = 0;
		for (u32 i = 0; i < 4; ++i)
		{
			const u32 v = (s[i] * factor(SrcFactor, s[i], d[i], s[0], d[0]) + d[i] * factor(DstFactor, s[i], d[i], s[0], d[0])) >> 8;
			out = (out << 8) | (v > 255 ? 255 : v);
		}
		*p.Dst = out;
		return true;
	}
};

// ---------------------------------------------------------------------------------------------
// Shader classes
// ---------------------------------------------------------------------------------------------

// The attributes a draw reads: every one up to the highest in the set (1/w always).
constexpr u32 attributeEnd(u32 attributes)
{
	u32 end = 1;
	for (u32 i = 0; i < TavrineAttributeCount; ++i)
		if (attributes & (1u << i))
			end = i + 1;
	return end;
}

// True when the vertex's colour is white (its screen colour equals its 1/w exactly).
inline bool isWhite(const STavrineVertex* v)
{
	return v->A[6] == v->A[0] && v->A[7] == v->A[0] && v->A[8] == v->A[0];
}

// A shader made of one pixel rule; triangles whose three vertices are white use WhiteRule, the
// same rule without the colour multiply.
template <class Rule, class WhiteRule = Rule>
class CTavrineRuleShader : public ITavrineShader
{
public:
	CTavrineRuleShader(IDepthBuffer* depth, IStencilBuffer* stencil)
		: ITavrineShader(depth, stencil), AlphaRef(0), Pass(1)
	{
	}

	void drawTriangle(const STavrineVertex* a, const STavrineVertex* b, const STavrineVertex* c) override
	{
		STarget t;
		if (!beginDraw(t) || !ready(t))
			return;
		const bool white = !std::is_same<Rule, WhiteRule>::value && isWhite(a) && isWhite(b) && isWhite(c);
		if (Bands)
		{
			STavrineDrawState state;
			recordState(state, t);
			state.Run = &run;
			state.AlphaRef = AlphaRef;
			state.Pass = Pass;
			state.Mode = white;
			Bands->add(state, a, b, c, white ? attributeEnd(WhiteRule::Attributes) : attributeEnd(Rule::Attributes));
			return;
		}
		draw(Units, AlphaRef, Pass, LevelPerSpan, white, t, a, b, c);
	}

	void setParam(u32 index, f32 value) override
	{
		if (index == 0)
			AlphaRef = (u32)core::clamp(toInt(std::floor(256.f * value)), 0, 256);
		else if (index == 1)
			Pass = value > 1.5f ? 2 : 1;
	}

private:
	template <class R>
	static R makeRule(const STavrineTextureUnit* units, u32 alphaRef, u32 pass)
	{
		R rule;
		rule.U0 = units[0];
		rule.U1 = units[1];
		rule.AlphaRef = alphaRef;
		rule.Pass = pass;
		return rule;
	}

	static void draw(const STavrineTextureUnit* units, u32 alphaRef, u32 pass, bool levelPerSpan, bool white,
		const STarget& t, const STavrineVertex* a, const STavrineVertex* b, const STavrineVertex* c)
	{
		if (white)
			drawWithDepth(levelPerSpan, makeRule<WhiteRule>(units, alphaRef, pass), t, a, b, c);
		else
			drawWithDepth(levelPerSpan, makeRule<Rule>(units, alphaRef, pass), t, a, b, c);
	}

	static void run(const STavrineDrawState& s, const STarget& t, const STavrineVertex* v)
	{
		draw(s.Units, s.AlphaRef, s.Pass, s.LevelPerSpan != 0, s.Mode != 0, t, &v[0], &v[1], &v[2]);
	}

	// Every stage the rule samples must be bound; the stencil rule needs both buffers.
	bool ready(const STarget& t) const
	{
		if ((Rule::Attributes & AttrT0) && !Units[0].Texels)
			return false;
		if ((Rule::Attributes & AttrT1) && !Units[1].Texels)
			return false;
		if ((Rule::Depth == DepthLess || std::is_same<Rule, RuleStencilShadowZPass>::value) && (!t.Stencil || !t.Depth))
			return false;
		return true;
	}

	u32 AlphaRef;
	u32 Pass;
};

// Slot 7: triangles as their three edges, and lines.
class CTRTextureWire2 : public ITavrineShader
{
public:
	CTRTextureWire2(IDepthBuffer* depth, IStencilBuffer* stencil)
		: ITavrineShader(depth, stencil)
	{
	}

	void drawTriangle(const STavrineVertex* a, const STavrineVertex* b, const STavrineVertex* c) override
	{
		sortByY(a, b, c);
		drawLine(a, b);
		drawLine(b, c);
		drawLine(a, c);
	}

	void drawLine(const STavrineVertex* a, const STavrineVertex* b) override
	{
		STarget t;
		if (!beginDraw(t))
			return;
		if (Bands)
		{
			STavrineDrawState state;
			recordState(state, t);
			state.Run = &run;
			Bands->add(state, a, b, 0, attributeEnd(AttrW | AttrC));
			return;
		}
		line(t, a, b);
	}

private:
	static void run(const STavrineDrawState& s, const STarget& t, const STavrineVertex* v)
	{
		line(t, &v[0], &v[1]);
	}

	// Bresenham from the integer start point, as many pixels as the major axis is long; 1/w is
	// interpolated linearly; the colour is the first vertex's.
	static void line(const STarget& t, const STavrineVertex* a, const STavrineVertex* b)
	{
		if (!finite3(a, b, b))
			return;
		const f32 limit = 1e7f;
		if (std::fabs(a->X) > limit || std::fabs(a->Y) > limit || std::fabs(b->X) > limit || std::fabs(b->Y) > limit)
			return;
		s32 x = toInt(a->X), y = toInt(a->Y);
		const s32 dx = toInt(b->X) - x, dy = toInt(b->Y) - y;
		const s32 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
		const s32 sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
		const s32 major = core::max_(adx, ady), minor = core::min_(adx, ady);
		const f32 w = 1.f / a->A[0];
		const u32 color = packFix(colorFix(a->A[6], w), colorFix(a->A[7], w), colorFix(a->A[8], w));
		f32 iw = a->A[0];
		const f32 diw = major ? (b->A[0] - a->A[0]) / (f32)major : 0.f;
		s32 error = major / 2;
		for (s32 i = 0; i < major; ++i)
		{
			if (x >= t.X0 && x < t.X1 && y >= t.Y0 && y < t.Y1)
			{
				const size_t cell = (size_t)y * t.Pitch + (size_t)x;
				if (!t.Depth || iw >= t.Depth[cell])
				{
					t.Pixels[cell] = color;
					if (t.Depth)
						t.Depth[cell] = iw;
				}
			}
			error -= minor;
			if (error < 0)
			{
				error += major;
				if (adx >= ady)
					y += sy;
				else
					x += sx;
			}
			if (adx >= ady)
				x += sx;
			else
				y += sy;
			iw += diw;
		}
	}
};

// Slot 24: "onetexture_blend", one walker per supported factor pair.
class CTRTextureBlend : public ITavrineShader
{
public:
	CTRTextureBlend(IDepthBuffer* depth, IStencilBuffer* stencil)
		: ITavrineShader(depth, stencil), Variant(0), ZCompare(1), LastSrc(0xFF), LastDst(0xFF)
	{
	}

	void setZCompareFunc(u32 func) override
	{
		ZCompare = func;
	}

	void setParam(u32 index, f32 value) override
	{
		if (index != 0)
			return;
		u32 bits;
		std::memcpy(&bits, &value, sizeof(bits));
		const u32 dst = bits & 0xF, src = (bits >> 4) & 0xF;
		Variant = 0;
		for (u32 i = 0; i < VariantCount; ++i)
			if (Pairs[i][0] == src && Pairs[i][1] == dst)
				Variant = i + 1;
		if (Variant == 0)
		{
			if (src != LastSrc || dst != LastDst)
			{
				core::stringc text("missing shader: ");
				text += src < 11 ? TavrineBlendFactorNames[src] : "?";
				text += " ";
				text += dst < 11 ? TavrineBlendFactorNames[dst] : "?";
				os::log(text.c_str(), LOG_INFORMATION);
				LastSrc = src;
				LastDst = dst;
			}
			Variant = 1;
		}
	}

	void drawTriangle(const STavrineVertex* a, const STavrineVertex* b, const STavrineVertex* c) override
	{
		STarget t;
		if ((ZCompare != 1 && ZCompare != 2) || !beginDraw(t) || !Units[0].Texels)
			return;
		const u32 mode = (Variant ? Variant - 1 : 0) * 3 + (!t.Depth ? 0 : ZCompare);
		if (Bands)
		{
			STavrineDrawState state;
			recordState(state, t);
			state.Run = &run;
			state.Mode = mode;
			Bands->add(state, a, b, c, attributeEnd(AttrT0));
			return;
		}
		Draws[mode / 3][mode % 3](Units, LevelPerSpan, t, a, b, c);
	}

private:
	typedef void (*DrawFunc)(const STavrineTextureUnit*, bool, const STarget&, const STavrineVertex*,
		const STavrineVertex*, const STavrineVertex*);

	static void run(const STavrineDrawState& s, const STarget& t, const STavrineVertex* v)
	{
		Draws[s.Mode / 3][s.Mode % 3](s.Units, s.LevelPerSpan != 0, t, &v[0], &v[1], &v[2]);
	}

	template <u32 Src, u32 Dst, u32 Depth>
	static void draw(const STavrineTextureUnit* units, bool levelPerSpan, const STarget& t, const STavrineVertex* a,
		const STavrineVertex* b, const STavrineVertex* c)
	{
		RuleTextureBlend<Src, Dst> rule;
		rule.U0 = units[0];
		rule.U1 = units[1];
		rule.AlphaRef = 0;
		rule.Pass = 1;
		walkTriangle<RuleTextureBlend<Src, Dst>, Depth, Depth != DepthNone>(levelPerSpan, rule, t, a, b, c);
	}

	static constexpr u32 VariantCount = 9;
	static const u32 Pairs[VariantCount][2];
	static const DrawFunc Draws[VariantCount][3];

	u32 Variant;
	u32 ZCompare;
	u32 LastSrc;
	u32 LastDst;
};

#define QEL_TAVRINE_BLEND(s, d) {&CTRTextureBlend::draw<s, d, DepthNone>, &CTRTextureBlend::draw<s, d, DepthGreaterEqual>, &CTRTextureBlend::draw<s, d, DepthEqual>}

const u32 CTRTextureBlend::Pairs[CTRTextureBlend::VariantCount][2] = {
	{2, 0}, {2, 1}, {2, 6}, {2, 9}, {0, 5}, {1, 7}, {9, 1}, {6, 1}, {4, 6}};

const CTRTextureBlend::DrawFunc CTRTextureBlend::Draws[CTRTextureBlend::VariantCount][3] = {
	QEL_TAVRINE_BLEND(2, 0), QEL_TAVRINE_BLEND(2, 1), QEL_TAVRINE_BLEND(2, 6), QEL_TAVRINE_BLEND(2, 9),
	QEL_TAVRINE_BLEND(0, 5), QEL_TAVRINE_BLEND(1, 7), QEL_TAVRINE_BLEND(9, 1), QEL_TAVRINE_BLEND(6, 1),
	QEL_TAVRINE_BLEND(4, 6)};

#undef QEL_TAVRINE_BLEND

} // end namespace

namespace
{
template <class Shader>
ITavrineShader* makeShader(IDepthBuffer* depth, IStencilBuffer* stencil)
{
	return new Shader(depth, stencil);
}

// The class of each used slot.
const struct
{
	u32 Slot;
	ITavrineShader* (*Make)(IDepthBuffer*, IStencilBuffer*);
} ShaderClasses[] = {
	{TavrineGouraud, &makeShader<CTavrineRuleShader<RuleGouraud>>},
	{TavrineTextureGouraud, &makeShader<CTavrineRuleShader<RuleTextureGouraud<true>, RuleTextureGouraud<false> >>},
	{TavrineTextureWire, &makeShader<CTRTextureWire2>},
	{TavrineTextureGouraudNoZ, &makeShader<CTavrineRuleShader<RuleTextureNoZ>>},
	{TavrineTextureGouraudAdd, &makeShader<CTavrineRuleShader<RuleTextureAdd<true> >>},
	{TavrineTextureGouraudAddNoZ, &makeShader<CTavrineRuleShader<RuleTextureAdd<false> >>},
	{TavrineTextureVertexAlpha, &makeShader<CTavrineRuleShader<RuleTextureVertexAlpha>>},
	{TavrineTextureLightMapM1, &makeShader<CTavrineRuleShader<RuleLightMap<LightMapM1> >>},
	{TavrineTextureLightMapM2, &makeShader<CTavrineRuleShader<RuleLightMap<LightMapM2> >>},
	{TavrineGTextureLightMapM4, &makeShader<CTavrineRuleShader<RuleLightMap<LightMapM4Gouraud> >>},
	{TavrineTextureLightMapM4, &makeShader<CTavrineRuleShader<RuleLightMap<LightMapM4> >>},
	{TavrineTextureDetailMap, &makeShader<CTavrineRuleShader<RuleLightMap<LightMapDetail> >>},
	{TavrineTextureLightMapAdd, &makeShader<CTavrineRuleShader<RuleLightMap<LightMapAdd> >>},
	{TavrineGouraudAlpha, &makeShader<CTavrineRuleShader<RuleGouraudAlpha<true> >>},
	{TavrineGouraudAlphaNoZ, &makeShader<CTavrineRuleShader<RuleGouraudAlpha<false> >>},
	{TavrineTextureGouraudAlpha, &makeShader<CTavrineRuleShader<RuleTextureAlpha<true, true>, RuleTextureAlpha<true, false> >>},
	{TavrineTextureGouraudAlphaNoZ, &makeShader<CTavrineRuleShader<RuleTextureAlpha<false, true>, RuleTextureAlpha<false, false> >>},
	{TavrineNormalMap, &makeShader<CTavrineRuleShader<RuleNormalMap>>},
	{TavrineStencilShadow, &makeShader<CTavrineRuleShader<RuleStencilShadow>>},
	{TavrineStencilShadowZPass, &makeShader<CTavrineRuleShader<RuleStencilShadowZPass>>},
	{TavrineTextureBlend, &makeShader<CTRTextureBlend>},
};
static_assert(sizeof(ShaderClasses) / sizeof(ShaderClasses[0]) == 21, "one class per used slot");
} // end namespace

void setTavrineGroupedSpans(bool on)
{
	GroupedSpans.store(on, std::memory_order_relaxed);
}

bool setTavrineWideSpans(bool on)
{
	WideSpans.store(on, std::memory_order_relaxed);
#ifdef QEL_TAVRINE_AVX2
	return HasAvx2;
#else
	return false;
#endif
}

ITavrineShader* createTavrineShader(u32 slot, IDepthBuffer* depth, IStencilBuffer* stencil)
{
	for (const auto& entry : ShaderClasses)
		if (entry.Slot == slot)
			return entry.Make(depth, stencil);
	return 0;
}

} // end namespace video
} // end namespace qel
