// A path kept both as given and in the lower-case, forward-slash form used for lookups.
#ifndef QEL_S_NAMED_PATH_H_INCLUDED
#define QEL_S_NAMED_PATH_H_INCLUDED

#include "core/qelString.h"

namespace qel
{
namespace io
{

//! The lookup form of a path: '\' becomes '/', then ASCII lower case.
inline path toInternalName(const path& name)
{
	path internal(name);
	internal.replace('\\', '/');
	internal.toLower();
	return internal;
}

//! A path together with its lookup form.
struct SNamedPath
{
	SNamedPath()
	{
	}

	SNamedPath(const path& p)
		: Path(p), InternalName(toInternalName(p))
	{
	}

	//! Sets the path and its lookup form.
	void setPath(const path& p)
	{
		Path = p;
		InternalName = toInternalName(p);
	}

	//! The path as given.
	const path& getPath() const
	{
		return Path;
	}

	//! The lookup form.
	const path& getInternalName() const
	{
		return InternalName;
	}

	//! Orders by lookup form.
	bool operator<(const SNamedPath& other) const
	{
		return InternalName < other.InternalName;
	}

	path Path;
	path InternalName;
};

static_assert(sizeof(SNamedPath) == (QEL_64BIT ? 48 : 32), "SNamedPath crosses the C interface");

} // end namespace io
} // end namespace qel

#endif
