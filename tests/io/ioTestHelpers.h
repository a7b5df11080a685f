// Shared helpers of the file-system tests: a temporary directory tree, a capturing logger, and a
// small archive format with its loader so that mounting can be tested without the real readers.
#ifndef QEL_IO_TEST_HELPERS_H_INCLUDED
#define QEL_IO_TEST_HELPERS_H_INCLUDED

#include "io/CFileList.h"
#include "io/CMemoryFile.h"
#include "io/CFileSystem.h"
#include "io/IFileSystem.h"
#include "os/qelLog.h"
#include "support/tempFolder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace qel
{
namespace test
{

//! A fresh private directory (mkdtemp under $TMPDIR, else /tmp), removed with everything in it
//! afterwards.
struct TempTree
{
	std::string root;

	TempTree() : root(test::makeTempFolder("qelio")) {}

	~TempTree() { test::removeTempFolder(root); }

	std::string operator/(const std::string& rel) const
	{
		return root + "/" + rel;
	}

	void file(const std::string& rel, const std::string& content) const
	{
		std::ofstream(*this / rel, std::ios::binary) << content;
	}
};

//! Keeps every line logged while it is the log sink.
class CapturingLogger : public ILogger
{
public:
	CapturingLogger() { os::setLogSink(this); }
	~CapturingLogger() override { os::setLogSink(nullptr); }

	ELogLevel getLogLevel() const override { return LOG_DEBUG; }
	void setLogLevel(ELogLevel) override {}
	void log(const c8* text, ELogLevel) override { lines.push_back(text); }
	void log(const c8* text, const c8* hint, ELogLevel) override { lines.push_back(std::string(text) + ": " + hint); }
	void log(const c8* text, const wchar_t*, ELogLevel) override { lines.push_back(text); }
	void log(const wchar_t*, const wchar_t*, ELogLevel) override { lines.push_back("(wide)"); }
	void log(const wchar_t*, ELogLevel) override { lines.push_back("(wide)"); }

	bool contains(const std::string& part) const
	{
		for (const std::string& l : lines)
			if (l.find(part) != std::string::npos)
				return true;
		return false;
	}

	std::vector<std::string> lines;
};

//! Test archive: the text "TARC\n" followed by lines "name=content".
class CTestArchive : public io::IFileArchive, public io::CFileList
{
public:
	CTestArchive(io::IReadFile* file, bool ignoreCase, bool ignorePaths)
		: io::CFileList(file->getFileName(), ignoreCase, ignorePaths)
	{
		std::string text(static_cast<size_t>(file->getSize()), '\0');
		file->seek(0);
		file->read(&text[0], static_cast<u32>(text.size()));
		size_t pos = 5;
		while (pos < text.size())
		{
			size_t end = text.find('\n', pos);
			if (end == std::string::npos)
				end = text.size();
			const std::string line = text.substr(pos, end - pos);
			const size_t eq = line.find('=');
			if (eq != std::string::npos)
			{
				addEntry(line.substr(0, eq).c_str(), static_cast<u32>(Contents.size()),
					static_cast<u32>(line.size() - eq - 1), line[eq - 1] == '/');
				Contents.push_back(line.substr(eq + 1));
			}
			pos = end + 1;
		}
		sort();
	}

	io::IReadFile* openFile(const io::path& name) override
	{
		const s32 i = find(name);
		return i < 0 ? nullptr : openFileAt(static_cast<u32>(i));
	}

	io::IReadFile* openFileAt(u32 index) override
	{
		if (index >= getCount())
			return nullptr;
		const std::string& data = Contents[getOffset(index)];
		c8* copy = new c8[data.size() + 1];
		data.copy(copy, data.size());
		return io::makeMemoryReadFile(copy, static_cast<long>(data.size()), getFullName(index), true);
	}

	const io::IFileList* getFileList() const override { return this; }
	io::EArchiveType getType() const override { return io::ARCHIVE_PAK; }

	std::vector<std::string> Contents;
};

//! Loads test archives by the extension "tarc", by the magic "TARC" and by the type ARCHIVE_PAK.
class CTestArchiveLoader : public io::IArchiveLoader
{
public:
	explicit CTestArchiveLoader(io::IFileSystem* fs) : FileSystem(fs) {}

	bool canLoadName(const io::path& name) const override
	{
		return name.size() > 5 && io::path(name.c_str() + name.size() - 5).equalsIgnoreCase(".tarc");
	}

	bool canLoadFile(io::IReadFile* file) const override
	{
		char magic[5] = {};
		return file->read(magic, 4) == 4 && std::string(magic) == "TARC";
	}

	bool canLoadType(io::EArchiveType type) const override { return type == io::ARCHIVE_PAK; }

	io::IFileArchive* createFromName(const io::path& name, bool ignoreCase, bool ignorePaths) override
	{
		io::IReadFile* file = FileSystem->openReadFile(name);
		if (!file)
			return nullptr;
		io::IFileArchive* archive = createFromFile(file, ignoreCase, ignorePaths);
		file->drop();
		return archive;
	}

	io::IFileArchive* createFromFile(io::IReadFile* file, bool ignoreCase, bool ignorePaths) override
	{
		return canLoadFile(file) ? new CTestArchive(file, ignoreCase, ignorePaths) : nullptr;
	}

	io::IFileSystem* FileSystem;
};

//! Reads a whole file into a string.
inline std::string readAll(io::IReadFile* file)
{
	std::string s(static_cast<size_t>(file->getSize()), '\0');
	if (!s.empty())
		s.resize(static_cast<size_t>(file->read(&s[0], static_cast<u32>(s.size()))));
	return s;
}

} // end namespace test
} // end namespace qel

#endif
