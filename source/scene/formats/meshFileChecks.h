// Checks every mesh reader applies the same way: empty files and numbers that are not finite.
// A coordinate that is NaN or infinite reads as 0 (a normal as missing, so the reader
// recalculates it), and the file loads with one warning naming the format.
#ifndef QEL_SCENE_MESH_FILE_CHECKS_H_INCLUDED
#define QEL_SCENE_MESH_FILE_CHECKS_H_INCLUDED

#include "core/qelString.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "io/IReadFile.h"
#include "os/qelLog.h"
#include <cmath>

namespace qel
{
namespace scene
{

//! Logs "<format> file is empty" and answers true for a file without bytes.
inline bool isEmptyMeshFile(io::IReadFile* file, const c8* format)
{
	if (!file || file->getSize() > 0)
		return false;
	os::log((core::stringc(format) + " file is empty").c_str(), file->getFileName(), LOG_ERROR);
	return true;
}

//! Logs "<format> file: <fault>" as an error.
inline void logMeshFileFault(io::IReadFile* file, const c8* format, const c8* fault, ELogLevel level = LOG_ERROR)
{
	os::log((core::stringc(format) + " file: " + fault).c_str(), file ? file->getFileName().c_str() : "", level);
}

inline bool isFiniteVector(const core::vector3df& v)
{
	return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

//! Sets coordinates that are not finite to 0 and remembers that it did.
struct SFiniteCoordinates
{
	bool Replaced = false;

	void fix(f32& c)
	{
		if (!std::isfinite(c))
		{
			c = 0.f;
			Replaced = true;
		}
	}
	void fix(core::vector3df& v)
	{
		fix(v.X);
		fix(v.Y);
		fix(v.Z);
	}
	void fix(core::vector2df& v)
	{
		fix(v.X);
		fix(v.Y);
	}
	//! The one warning of a file whose coordinates were replaced.
	void report(const c8* format, const io::path& file) const
	{
		if (Replaced)
			os::log((core::stringc(format) + " coordinates that are not numbers set to 0").c_str(), file, LOG_WARNING);
	}
};

} // end namespace scene
} // end namespace qel

#endif
