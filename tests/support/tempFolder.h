// Private temporary folders for tests and harnesses that write files: each is made by mkdtemp
// under $TMPDIR (else /tmp), so nothing depends on or lists what else the temporary folder holds.
#ifndef QEL_TESTS_TEMP_FOLDER_H_INCLUDED
#define QEL_TESTS_TEMP_FOLDER_H_INCLUDED

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace qel
{
namespace test
{

//! Makes a new empty folder "<$TMPDIR>/<stem>.XXXXXX" and returns its name (without a trailing
//! '/'); empty when it cannot be made.
inline std::string makeTempFolder(const char* stem)
{
	const char* tmp = std::getenv("TMPDIR");
	std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp");
	while (pattern.size() > 1 && pattern.back() == '/')
		pattern.pop_back();
	pattern += std::string("/") + stem + ".XXXXXX";
	return ::mkdtemp(&pattern[0]) ? pattern : std::string();
}

//! Removes the folder and everything in it; links inside are removed, never followed.
inline void removeTempFolder(const std::string& folder)
{
	if (folder.empty())
		return;
	std::error_code error;
	std::filesystem::remove_all(folder, error);
}

//! A private temporary folder for the lifetime of the object.
struct TempFolder
{
	explicit TempFolder(const char* stem = "qeltest") : Path(makeTempFolder(stem)) {}
	~TempFolder() { removeTempFolder(Path); }
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	//! The folder's name followed by '/' and rel.
	std::string operator/(const std::string& rel) const { return Path + "/" + rel; }

	std::string Path;
};

//! The test program's own private temporary folder, made on first use and removed when the
//! program ends; the name ends in '/'.
inline const std::string& privateTempDir()
{
	static const TempFolder folder("qeltest");
	static const std::string name = folder.Path + "/";
	return name;
}

} // end namespace test
} // end namespace qel

#endif
