// Random numbers from the process-wide generator state.
#ifndef QEL_I_RANDOMIZER_H_INCLUDED
#define QEL_I_RANDOMIZER_H_INCLUDED

#include "IReferenceCounted.h"

namespace qel
{

//! Interface of the random-number generator. All randomizers share one seed.
class IRandomizer : public virtual IReferenceCounted
{
public:
	//! Sets the shared seed.
	virtual void reset(s32 value = 0x0f0f0f0f) = 0;

	//! Next value, 1 to randMax() (0 forever once the seed is 0).
	virtual s32 rand() const = 0;

	//! Next value scaled into [0, 1].
	virtual f32 frand() const = 0;

	//! Largest value rand() returns: 2147483398.
	virtual s32 randMax() const = 0;

	virtual ~IRandomizer() {}
};

} // end namespace qel

#endif
