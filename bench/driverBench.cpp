// Texture registry of the driver: registering textures and finding them by name (lookups fold
// case and slashes), against a std::map keyed by the folded name as the peer.
#include "video/CNullDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

using namespace qel;

namespace
{

constexpr int TextureCount = 4096;

//! Null driver that registers name-only textures directly.
class CRegistryDriver : public video::CNullDriver
{
public:
	CRegistryDriver()
		: CNullDriver(0, core::dimension2du(1, 1))
	{
	}

	void add(const io::path& name)
	{
		video::ITexture* t = new SDummyTexture(name);
		addTexture(t);
		t->drop();
	}
};

//! Names as an asset tree has them, registered in a scattered order.
std::vector<std::string> names()
{
	std::vector<std::string> out;
	for (int i = 0; i < TextureCount; ++i)
	{
		const int k = (i * 2654435761u) % TextureCount;
		out.push_back("Media/Level" + std::to_string(k % 37) + "/Wall_" + std::to_string(k) + ".PNG");
	}
	return out;
}

//! The same names as a Windows-authored file would spell them.
std::vector<std::string> queries(const std::vector<std::string>& in)
{
	std::vector<std::string> out;
	for (std::string s : in)
	{
		std::replace(s.begin(), s.end(), '/', '\\');
		std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)std::tolower(c); });
		out.push_back(s);
	}
	std::reverse(out.begin(), out.end());
	return out;
}

std::string fold(std::string s)
{
	std::replace(s.begin(), s.end(), '\\', '/');
	std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)std::tolower(c); });
	return s;
}

void BM_EngineRegisterAndFind(benchmark::State& state)
{
	const std::vector<std::string> n = names();
	const std::vector<std::string> q = queries(n);
	for (auto _ : state)
	{
		CRegistryDriver* driver = new CRegistryDriver();
		for (const std::string& name : n)
			driver->add(name.c_str());
		int found = 0;
		for (const std::string& name : q)
			found += driver->findTexture(name.c_str()) != 0;
		benchmark::DoNotOptimize(found);
		driver->drop();
	}
}
BENCHMARK(BM_EngineRegisterAndFind)->Unit(benchmark::kMillisecond);

void BM_StdMapRegisterAndFind(benchmark::State& state)
{
	const std::vector<std::string> n = names();
	const std::vector<std::string> q = queries(n);
	for (auto _ : state)
	{
		std::map<std::string, video::ITexture*> registry;
		std::vector<video::ITexture*> owned;
		for (const std::string& name : n)
		{
			video::ITexture* t = new video::CNullDriver::SDummyTexture(name.c_str());
			owned.push_back(t);
			registry.emplace(fold(name), t);
		}
		int found = 0;
		for (const std::string& name : q)
			found += registry.find(fold(name)) != registry.end();
		benchmark::DoNotOptimize(found);
		for (video::ITexture* t : owned)
			t->drop();
	}
}
BENCHMARK(BM_StdMapRegisterAndFind)->Unit(benchmark::kMillisecond);

} // end anonymous namespace

BENCHMARK_MAIN();
