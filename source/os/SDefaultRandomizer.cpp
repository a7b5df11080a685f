// The process-wide random generator and the randomizer object on it.
#include "os/SDefaultRandomizer.h"
#include "os/qelRandom.h"
#include <cstring>

namespace qel
{
namespace os
{
namespace
{
// 2147483399 = 40692 * 52774 + 3791: Schrage's factorisation keeps every step inside 32 bits.
const s32 Modulus = 2147483399;
const s32 Multiplier = 40692;
const s32 Quotient = 52774;
const s32 Remainder = 3791;

s32 Seed = Random::DEFAULT_SEED;
} // namespace

void Random::reset(s32 value)
{
	Seed = value;
}

s32 Random::rand()
{
	Seed = (Seed % Quotient) * Multiplier - (Seed / Quotient) * Remainder;
	if (Seed < 0)
		Seed += Modulus;
	return Seed;
}

f32 Random::frand()
{
	// The float with bit pattern 0x30000001, just above 2^-31.
	const u32 scaleBits = 0x30000001u;
	f32 scale;
	std::memcpy(&scale, &scaleBits, sizeof(scale));
	return static_cast<f32>(rand()) * scale;
}

s32 Random::randMax()
{
	return Modulus - 1;
}

} // end namespace os

void SDefaultRandomizer::reset(s32 value)
{
	os::Random::reset(value);
}

s32 SDefaultRandomizer::rand() const
{
	return os::Random::rand();
}

f32 SDefaultRandomizer::frand() const
{
	return os::Random::frand();
}

s32 SDefaultRandomizer::randMax() const
{
	return os::Random::randMax();
}

} // end namespace qel
