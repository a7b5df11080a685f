// Readable test output for the engine's strings: GoogleTest finds these through the argument type.
#ifndef QEL_TESTS_CORE_PRINTERS_H_INCLUDED
#define QEL_TESTS_CORE_PRINTERS_H_INCLUDED

#include "core/qelString.h"
#include <ostream>

namespace qel
{
namespace core
{

template <typename T, typename TAlloc>
void PrintTo(const string<T, TAlloc>& s, std::ostream* os)
{
	*os << '"';
	for (u32 i = 0; i < s.size(); ++i)
	{
		const u32 c = static_cast<u32>(s[i]) & (sizeof(T) == 1 ? 0xFFu : 0xFFFFFFFFu);
		if (c >= 0x20 && c < 0x7F)
			*os << static_cast<char>(c);
		else
			*os << "\\x" << std::hex << c << std::dec;
	}
	*os << '"';
}

} // end namespace core
} // end namespace qel

#endif
