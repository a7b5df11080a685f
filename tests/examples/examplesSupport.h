// Helpers of the host-program tests: a private temporary folder, running a program as its user
// does, and reading back the pictures it writes.
#ifndef QEL_TESTS_EXAMPLES_SUPPORT_H_INCLUDED
#define QEL_TESTS_EXAMPLES_SUPPORT_H_INCLUDED

#include "core/rect.h"
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "support/tempFolder.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace qeltest
{

//! A fresh folder under $TMPDIR (or /tmp), removed with its files afterwards.
class TempFolder : public qel::test::TempFolder
{
public:
	TempFolder() : qel::test::TempFolder("qel-examples") {}
	bool ok() const { return !Path.empty(); }
	std::string write(const std::string& name, const std::string& content) const
	{
		std::ofstream(*this / name, std::ios::binary) << content;
		return *this / name;
	}
};

struct SRun
{
	int Status;
	std::string Output;
};

//! Runs a command line with standard input closed and collects all it prints.
inline SRun runCommand(const std::string& command)
{
	SRun run{-1, ""};
	FILE* pipe = popen((command + " </dev/null 2>&1").c_str(), "r");
	if (!pipe)
		return run;
	char chunk[4096];
	size_t n;
	while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
		run.Output.append(chunk, n);
	const int status = pclose(pipe);
	run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return run;
}

//! A picture file read with the engine's image readers.
class Picture
{
public:
	explicit Picture(const std::string& file)
	{
		FileSystem = qel::io::createFileSystem();
		Driver = qel::video::createNullDriver(FileSystem, qel::core::dimension2du(8, 8));
		Image = Driver->createImageFromPath(file.c_str());
	}
	~Picture()
	{
		if (Image)
			Image->drop();
		Driver->drop();
		FileSystem->drop();
	}
	Picture(const Picture&) = delete;
	Picture& operator=(const Picture&) = delete;

	qel::video::IImage* image() const { return Image; }
	qel::video::SColor at(qel::s32 x, qel::s32 y) const
	{
		return Image->getPixel(static_cast<qel::u32>(x), static_cast<qel::u32>(y));
	}

	//! The smallest rectangle holding every pixel unlike background (empty when none).
	qel::core::recti covered(qel::video::SColor background) const
	{
		qel::core::recti r(1 << 30, 1 << 30, -1, -1);
		const qel::core::dimension2du size = Image->getDimension();
		for (qel::u32 y = 0; y < size.Height; ++y)
			for (qel::u32 x = 0; x < size.Width; ++x)
				if (Image->getPixel(x, y) != background)
				{
					r.UpperLeftCorner.X = std::min<qel::s32>(r.UpperLeftCorner.X, static_cast<qel::s32>(x));
					r.UpperLeftCorner.Y = std::min<qel::s32>(r.UpperLeftCorner.Y, static_cast<qel::s32>(y));
					r.LowerRightCorner.X = std::max<qel::s32>(r.LowerRightCorner.X, static_cast<qel::s32>(x));
					r.LowerRightCorner.Y = std::max<qel::s32>(r.LowerRightCorner.Y, static_cast<qel::s32>(y));
				}
		return r;
	}

private:
	qel::io::IFileSystem* FileSystem;
	qel::video::IVideoDriver* Driver;
	qel::video::IImage* Image;
};

} // namespace qeltest

#endif
