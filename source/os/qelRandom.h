// The process-wide random generator: a multiplicative congruential generator (modulus
// 2147483399, multiplier 40692) on one shared seed.
#ifndef QEL_OS_RANDOM_H_INCLUDED
#define QEL_OS_RANDOM_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace os
{

class Random
{
public:
	//! Seed at start-up and after creating a default randomizer.
	static const s32 DEFAULT_SEED = 0x0f0f0f0f;

	//! Sets the shared seed.
	static void reset(s32 value = DEFAULT_SEED);
	//! Next value, 1 to randMax().
	static s32 rand();
	//! Next value scaled into [0, 1].
	static f32 frand();
	//! 2147483398.
	static s32 randMax();
};

} // end namespace os
} // end namespace qel

#endif
