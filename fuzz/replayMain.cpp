// Replays every file of the folders (or files) given on the command line through a fuzz harness,
// so that the seed corpus and kept crash files run as an ordinary test under the sanitizers. An
// empty input (as a null pointer, which libFuzzer may pass too) is always replayed first.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

static bool replay(const std::filesystem::path& file)
{
	std::ifstream in(file, std::ios::binary);
	if (!in)
		return false;
	std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
	return true;
}

int main(int argc, char** argv)
{
	LLVMFuzzerTestOneInput(nullptr, 0);
	std::size_t count = 0;
	for (int i = 1; i < argc; ++i)
	{
		std::filesystem::path arg(argv[i]);
		if (std::filesystem::is_directory(arg))
		{
			for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
				if (entry.is_regular_file() && replay(entry.path()))
					++count;
		}
		else if (replay(arg))
			++count;
	}
	std::printf("replayed %zu inputs\n", count);
	return count ? 0 : 1;
}
