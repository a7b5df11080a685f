// Randomizer object over the process-wide generator; it has no state of its own.
#ifndef QEL_S_DEFAULT_RANDOMIZER_H_INCLUDED
#define QEL_S_DEFAULT_RANDOMIZER_H_INCLUDED

#include "IRandomizer.h"

namespace qel
{

struct SDefaultRandomizer : public IRandomizer
{
	void reset(s32 value = 0x0f0f0f0f) override;
	s32 rand() const override;
	f32 frand() const override;
	s32 randMax() const override;
};

} // end namespace qel

#endif
