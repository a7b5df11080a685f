// The lexical part of making names absolute, shared by the disk operations of every platform.
#include "io/diskPath.h"

namespace qel
{
namespace io
{
namespace disk
{

core::array<path> collapseComponents(const path& name)
{
	core::array<path> parts;
	name.split(parts, "/");
	core::array<path> kept;
	for (u32 i = 0; i < parts.size(); ++i)
	{
		if (parts[i].empty() || parts[i] == ".")
			continue;
		if (parts[i] == "..")
		{
			if (!kept.empty())
				kept.erase(kept.size() - 1);
			continue;
		}
		kept.pushBack(parts[i]);
	}
	return kept;
}

} // end namespace disk
} // end namespace io
} // end namespace qel
