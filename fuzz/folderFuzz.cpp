// Fuzz harness of the folder reader. The input describes a small tree (folders, files, pipes and
// symbolic links whose targets are any text, "/" and ".." included) that is made in a fresh
// folder inside the harness's private temporary folder and then mounted. Every entry is looked
// up and every file opened and read; a file that opens must lie inside the mounted folder.
#include "fuzzInput.h"
#include "device/qelServices.h"
#include "io/CMountPointReader.h"
#include "io/IFileArchive.h"
#include "io/IFileSystem.h"
#include "support/tempFolder.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace qel;

namespace
{

// A relative path of at most three parts; the parts "." and ".." and empty ones are replaced.
std::string pathFrom(const std::string& text)
{
	std::string out, part;
	int parts = 0;
	for (size_t i = 0; i <= text.size() && parts < 3; ++i)
	{
		const char c = i < text.size() ? text[i] : '/';
		if (c != '/')
		{
			part += c ? c : '_';
			continue;
		}
		if (part.empty() || part == "." || part == "..")
			part = "p" + part;
		out += (out.empty() ? "" : "/") + part;
		part.clear();
		++parts;
	}
	return out;
}

// Makes the folders leading to root/rel and returns the full name, or empty when a part on the
// way exists as anything but a plain folder (a link there could lead out of the tree) or the name
// itself exists already.
std::string freshName(const std::string& root, const std::string& rel)
{
	std::string name = root;
	size_t start = 0;
	while (true)
	{
		const size_t slash = rel.find('/', start);
		name += "/" + rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
		struct stat st;
		const bool exists = ::lstat(name.c_str(), &st) == 0;
		if (slash == std::string::npos)
			return exists ? std::string() : name;
		if (!exists && ::mkdir(name.c_str(), 0755) != 0)
			return std::string();
		if (exists && !S_ISDIR(st.st_mode))
			return std::string();
		start = slash + 1;
	}
}

std::string realPath(const std::string& name)
{
	char buffer[PATH_MAX];
	return ::realpath(name.c_str(), buffer) ? std::string(buffer) : std::string();
}

} // end anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static test::TempFolder folder("qelfuzzfolder");
	static io::IFileSystem* fileSystem = io::createFileSystem();
	const std::string root = folder / "tree";
	std::error_code error;
	std::filesystem::remove_all(root, error);
	if (::mkdir(root.c_str(), 0755) != 0)
		return 0;

	// Records: kind, name length, name, then for links a target length and the target.
	size_t at = 0;
	const auto text = [&](size_t most) {
		const size_t length = at < size ? data[at++] % (most + 1) : 0;
		std::string s(reinterpret_cast<const char*>(data) + at, std::min(length, size - at));
		at += s.size();
		return s;
	};
	for (int record = 0; record < 32 && at < size; ++record)
	{
		const u8 kind = data[at++] % 4;
		const std::string name = freshName(root, pathFrom(text(40)));
		const std::string content = kind == 1 || kind == 3 ? text(40) : std::string();
		if (name.empty())
			continue;
		switch (kind)
		{
		case 0: ::mkdir(name.c_str(), 0755); break;
		case 1:
		{
			// a new file only: nothing that exists is written through
			const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
			if (fd >= 0)
			{
				if (::write(fd, content.data(), content.size()) < 0)
				{
				}
				::close(fd);
			}
			break;
		}
		case 2: ::mkfifo(name.c_str(), 0644); break;
		default:
		{
			std::string target = content;
			for (char& c : target)
				c = c ? c : '_';
			if (::symlink(target.c_str(), name.c_str()) != 0)
				break;
		}
		}
	}

	const std::string inside = realPath(root) + "/";
	// Through the file system's folder loader, or (bit 2 of the first byte) the folder reader made
	// directly with a small entry bound, so the bound is reached too.
	const bool ignoreCase = size && (data[0] & 1), ignorePaths = size && (data[0] & 2);
	io::IFileArchive* archive = nullptr;
	io::CMountPointReader* direct = nullptr;
	if (size && (data[0] & 4))
		archive = direct = new io::CMountPointReader(realPath(root).c_str(), ignoreCase, ignorePaths, 3);
	else if (!fileSystem->mountArchive(root.c_str(), ignoreCase, ignorePaths, io::ARCHIVE_FOLDER, "", &archive))
		archive = nullptr;
	if (archive)
	{
		const io::IFileList* list = archive->getFileList();
		u8 buffer[256];
		for (u32 i = 0; i < list->getCount(); ++i)
		{
			list->find(list->getFullName(i), list->isDirectory(i));
			io::IReadFile* file = archive->openFileAt(i);
			if (!file)
				continue;
			if (realPath(file->getFileName().c_str()).compare(0, inside.size(), inside) != 0)
				std::abort();
			while (file->read(buffer, sizeof(buffer)) > 0)
			{
			}
			file->drop();
		}
		if (direct)
			direct->drop();
		else
			fileSystem->unmountArchive(archive);
	}
	std::filesystem::remove_all(root, error);
	return 0;
}
