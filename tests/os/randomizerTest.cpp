// Random generator: the exact sequence, the degenerate seed, range limits, the shared seed.
#include "os/SDefaultRandomizer.h"
#include "os/qelRandom.h"
#include <gtest/gtest.h>

using namespace qel;

TEST(Randomizer, SequenceFromKnownSeeds)
{
	SDefaultRandomizer* r = new SDefaultRandomizer;
	EXPECT_EQ(r->randMax(), 2147483398);

	r->reset(1);
	EXPECT_EQ(r->rand(), 40692);
	EXPECT_EQ(r->rand(), 1655838864);  // 40692^2 mod 2147483399
	EXPECT_EQ(r->rand(), 2103410263);

	r->reset(0);
	EXPECT_EQ(r->rand(), 0);
	EXPECT_EQ(r->rand(), 0);

	// Extreme and negative seeds stay inside the range without overflowing.
	for (const s32 seed : {2147483647, -2147483647 - 1, -1, 2147483398})
	{
		r->reset(seed);
		for (int i = 0; i < 3; ++i)
		{
			const s32 v = r->rand();
			EXPECT_GE(v, 0) << seed;
			EXPECT_LE(v, r->randMax()) << seed;
		}
	}
	r->drop();
}

TEST(Randomizer, FrandStaysWithinZeroAndOne)
{
	SDefaultRandomizer r;
	r.reset(666167378);  // the next value is randMax() itself
	EXPECT_EQ(r.rand(), r.randMax());
	r.reset(666167378);
	EXPECT_LE(r.frand(), 1.0f);
	for (int i = 0; i < 1000; ++i)
	{
		const f32 f = r.frand();
		EXPECT_GE(f, 0.0f);
		EXPECT_LE(f, 1.0f);
	}
	r.reset(1);
	EXPECT_FLOAT_EQ(r.frand(), 40692.0f * 4.6566134e-10f);
}

TEST(Randomizer, AllRandomizersShareOneSeed)
{
	SDefaultRandomizer a;
	SDefaultRandomizer b;
	a.reset(1);
	EXPECT_EQ(b.rand(), 40692);
	EXPECT_EQ(os::Random::rand(), 1655838864);
	os::Random::reset();
}
