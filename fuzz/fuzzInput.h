// The fuzz input as a memory file. libFuzzer and the replay program may hand over an empty input
// as a null pointer, which a memory file refuses, so an empty input points at a byte of its own.
#ifndef QEL_FUZZ_FUZZ_INPUT_H_INCLUDED
#define QEL_FUZZ_FUZZ_INPUT_H_INCLUDED

#include "io/CMemoryFile.h"
#include <cstddef>
#include <cstdint>

namespace qel
{
namespace fuzz
{

inline io::IReadFile* openInput(const std::uint8_t* data, std::size_t size, const c8* fileName)
{
	static const std::uint8_t none = 0;
	return io::makeMemoryReadFile(size ? data : &none, static_cast<long>(size), fileName);
}

} // end namespace fuzz
} // end namespace qel

#endif
