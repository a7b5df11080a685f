// Counts the bytes this test program allocates through operator new, which it replaces, so the
// same figures come out of sanitizer and Release builds. Allocations that C libraries make with
// malloc (libpng's and libjpeg's work buffers) are not counted; the readers bound those themselves.
#ifndef QEL_TESTS_ALLOCATION_COUNTER_H_INCLUDED
#define QEL_TESTS_ALLOCATION_COUNTER_H_INCLUDED

#include <cstddef>

namespace qel
{
namespace test
{

//! Bytes allocated and not yet released, by every thread of the program.
std::size_t allocatedBytes();

//! The most bytes allocated at once since the object was made, above what was allocated then.
class PeakAllocation
{
public:
	PeakAllocation();
	std::size_t bytes() const;

private:
	std::size_t Start;
};

} // end namespace test
} // end namespace qel

#endif
