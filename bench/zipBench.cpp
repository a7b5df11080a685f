// ZIP reading against libzip: listing every entry and extracting every entry of archives made two
// ways, deflated and stored: one written with libzip (1,000 text entries of 2 to 16 KB), and one
// made by the zip command from a tree of 4,000 files of 0 bytes to 64 KB in nested folders, as a
// game's asset archive would be.
#include "io/CMemoryFile.h"
#include "io/CZipReader.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace qel;

namespace
{

constexpr int EntryCount = 1000;

// A new folder of the benchmark's own under $TMPDIR (or /tmp); empty when none can be made.
std::string privateFolder()
{
	const char* tmp = std::getenv("TMPDIR");
	std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qel-zipbench-XXXXXX";
	return mkdtemp(&pattern[0]) ? pattern : std::string();
}

// Has libzip write the archive to disk, reads it back and deletes the folder, so the benchmarks
// work from memory. The result is empty when no folder can be made.
std::vector<char> makeArchive(zip_int32_t method)
{
	const std::string folder = privateFolder();
	if (folder.empty())
		return {};
	const std::string name = folder + "/libzip.zip";
	zip_t* za = zip_open(name.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
	// The fixed seed starts afresh in each call, so the deflated and stored archives hold the same
	// texts.
	std::mt19937 rnd(11);
	const char* words[] = { "vertex", "index", "buffer", "texture", "matrix", "light", "node", "mesh", "frame" };
	// libzip keeps pointers to these strings and reads them in zip_close, so they must stay alive
	// and unmoved until then. Sizing the vector up front prevents reallocation.
	std::vector<std::string> texts(EntryCount);
	for (int i = 0; i < EntryCount; ++i)
	{
		// Gives 2048 to 16383; the text then ends at most a few characters past the target,
		// because whole words are appended.
		const size_t target = 2048 + rnd() % 14336;
		while (texts[i].size() < target)
			texts[i] += std::string(words[rnd() % 9]) + (rnd() % 7 ? " " : "\n") + std::to_string(rnd() % 1000);
		zip_source_t* src = zip_source_buffer(za, texts[i].data(), texts[i].size(), 0);
		const std::string entry = "assets/dir" + std::to_string(i % 20) + "/file" + std::to_string(i) + ".txt";
		const zip_int64_t index = zip_file_add(za, entry.c_str(), src, ZIP_FL_ENC_UTF_8);
		zip_set_file_compression(za, static_cast<zip_uint64_t>(index), method, 6);
	}
	// Compression and writing happen here, so the file can't be read back any earlier.
	zip_close(za);
	std::ifstream in(name, std::ios::binary);
	std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::filesystem::remove_all(folder);
	return bytes;
}

// A tree of files in a private folder, packed by the zip command (level 6, or -0 to store).
std::vector<char> makeTreeArchive(bool deflate)
{
	const std::string folder = privateFolder();
	if (folder.empty())
		return {};
	const std::filesystem::path root(folder);
	std::mt19937 rnd(23);
	for (int i = 0; i < 4000; ++i)
	{
		// 7, 31 and 5 share no factor, so the files spread over 7 * 31 * 5 = 1085 innermost
		// folders. File 100 goes to level2/group7/set0.
		const std::filesystem::path dir = root / "tree" / ("level" + std::to_string(i % 7)) /
			("group" + std::to_string(i % 31)) / ("set" + std::to_string(i % 5));
		std::filesystem::create_directories(dir);
		// One file in ten is empty and the rest have at most 65535 bytes, which fits the
		// 65536-byte buffer of the extraction benchmarks.
		const size_t size = (i % 10 == 0) ? 0 : rnd() % 65536;
		std::string data(size, '\0');
		// Half text-like (compresses well), half noise (barely compresses).
		for (size_t k = 0; k < size; ++k)
			data[k] = (i & 1) ? static_cast<char>(rnd()) : static_cast<char>('a' + (k * 7 + i) % 26);
		std::ofstream(dir / ("asset" + std::to_string(i) + ((i & 1) ? ".bin" : ".txt")), std::ios::binary) << data;
	}
	const std::string zipName = (root / "tree.zip").string();
	// Changing into the folder first makes the entry names start at "tree/" instead of holding the
	// temporary path. With -r zip also stores entries for the folders themselves.
	const std::string command = "cd '" + root.string() + "' && zip -q -r " + (deflate ? "-6 " : "-0 ") + "'" +
		zipName + "' tree";
	std::vector<char> bytes;
	// If the zip command is absent or fails, bytes stays empty; the folder is removed either way.
	if (std::system(command.c_str()) == 0)
	{
		std::ifstream in(zipName, std::ios::binary);
		bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	std::filesystem::remove_all(root);
	return bytes;
}

// Archives by argument: libzip's deflated (8) or stored (0), the zip command's deflated (108) or
// stored (100).
const std::vector<char>& archive(zip_int32_t method)
{
	// The first call builds all four archives, whichever was asked for. Callers fetch theirs
	// before the timed loop, so this cost isn't measured, and the references stay valid until
	// exit.
	static const std::vector<char> deflated = makeArchive(ZIP_CM_DEFLATE);
	static const std::vector<char> stored = makeArchive(ZIP_CM_STORE);
	static const std::vector<char> treeDeflated = makeTreeArchive(true);
	static const std::vector<char> treeStored = makeTreeArchive(false);
	switch (method)
	{
	case ZIP_CM_DEFLATE:
		return deflated;
	case 100 + ZIP_CM_DEFLATE:
		return treeDeflated;
	case 100 + ZIP_CM_STORE:
		return treeStored;
	default:
		return stored;
	}
}

// The caller owns the returned archive and must drop it; it may be null, which callers test for.
// The loader and file references taken here are released before returning.
io::IFileArchive* openEngine(const std::vector<char>& bytes)
{
	io::IReadFile* file = io::makeMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "bench.zip");
	io::CArchiveLoaderZIP* loader = new io::CArchiveLoaderZIP(nullptr);
	io::IFileArchive* a = loader->createFromFile(file, false, false);
	loader->drop();
	file->drop();
	return a;
}

zip_t* openLibzip(const std::vector<char>& bytes)
{
	// The 0 tells libzip not to free the buffer. It isn't copied either, so bytes must outlive the
	// archive.
	zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
	return zip_open_from_source(src, ZIP_RDONLY, nullptr);
}

void engineList(benchmark::State& state)
{
	const std::vector<char>& bytes = archive(static_cast<zip_int32_t>(state.range(0)));
	for (auto _ : state)
	{
		// Opening is inside the loop on purpose, here and in the libzip versions: finding and
		// reading the archive's directory is part of the work compared.
		io::IFileArchive* a = openEngine(bytes);
		if (!a)
		{
			state.SkipWithError("no archive");
			break;
		}
		const io::IFileList* list = a->getFileList();
		u64 sum = 0;
		for (u32 i = 0; i < list->getCount(); ++i)
			sum += list->getSize(i) + list->getFullName(i).size();
		benchmark::DoNotOptimize(sum);
		a->drop();
	}
}

void libzipList(benchmark::State& state)
{
	const std::vector<char>& bytes = archive(static_cast<zip_int32_t>(state.range(0)));
	for (auto _ : state)
	{
		zip_t* za = openLibzip(bytes);
		u64 sum = 0;
		const zip_int64_t count = zip_get_num_entries(za, 0);
		for (zip_int64_t i = 0; i < count; ++i)
		{
			zip_stat_t st;
			zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
			sum += st.size + std::char_traits<char>::length(st.name);
		}
		benchmark::DoNotOptimize(sum);
		// Closes the archive without writing anything back and releases the source with it.
		zip_discard(za);
	}
}

void engineExtract(benchmark::State& state)
{
	const std::vector<char>& bytes = archive(static_cast<zip_int32_t>(state.range(0)));
	std::vector<char> out(1 << 16);
	for (auto _ : state)
	{
		io::IFileArchive* a = openEngine(bytes);
		if (!a)
		{
			state.SkipWithError("no archive");
			break;
		}
		u64 total = 0;
		for (u32 i = 0; i < a->getFileList()->getCount(); ++i)
		{
			io::IReadFile* f = a->openFileAt(i);
			if (!f)
				continue; // folder entries of the zip command's archives
			// A single read is enough because no entry is larger than the buffer; larger test
			// files would need a loop here or a bigger buffer.
			total += static_cast<u64>(f->read(out.data(), static_cast<u32>(out.size())));
			f->drop();
		}
		benchmark::DoNotOptimize(total);
		a->drop();
		// Uncompressed bytes of one pass, set from both extractors so their totals can be
		// compared.
		state.counters["bytes"] = static_cast<double>(total);
	}
}

void libzipExtract(benchmark::State& state)
{
	const std::vector<char>& bytes = archive(static_cast<zip_int32_t>(state.range(0)));
	std::vector<char> out(1 << 16);
	for (auto _ : state)
	{
		zip_t* za = openLibzip(bytes);
		u64 total = 0;
		const zip_int64_t count = zip_get_num_entries(za, 0);
		for (zip_int64_t i = 0; i < count; ++i)
		{
			zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
			if (!f)
				continue;
			zip_int64_t n;
			// Reads until libzip returns 0 at the end of the entry or a negative value on error,
			// so n has to be signed.
			while ((n = zip_fread(f, out.data(), out.size())) > 0)
				total += static_cast<u64>(n);
			zip_fclose(f);
		}
		benchmark::DoNotOptimize(total);
		zip_discard(za);
		state.counters["bytes"] = static_cast<double>(total);
	}
}

} // end anonymous namespace

void archives(benchmark::internal::Benchmark* b)
{
	// Labels the argument in the results, as in engineList/archive:108 for the zip command's
	// deflated archive.
	b->ArgName("archive");
	for (int a : {ZIP_CM_DEFLATE, ZIP_CM_STORE, 100 + ZIP_CM_DEFLATE, 100 + ZIP_CM_STORE})
		b->Arg(a);
	b->Unit(benchmark::kMicrosecond);
}

// Apply gives all four benchmarks the same archives and time unit, so engine and libzip rows pair
// up by argument.
BENCHMARK(engineList)->Apply(archives);
BENCHMARK(libzipList)->Apply(archives);
BENCHMARK(engineExtract)->Apply(archives);
BENCHMARK(libzipExtract)->Apply(archives);

BENCHMARK_MAIN();
