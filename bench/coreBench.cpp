// Foundation containers and parsers against the standard library doing the same work.
#include <benchmark/benchmark.h>
#include "core/qelArray.h"
#include "core/qelMap.h"
#include "core/qelNumbers.h"
#include "core/qelString.h"
#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <vector>

using namespace qel;

namespace
{

// a text of many floats as a mesh file holds them, separated by blanks
const std::string& floatText()
{
	// The text is built once, on the first call, before a timing loop starts, so both parsers read
	// the same bytes and generation is not timed. Values run from -50 to about 50.3; i = 1 gives
	// 7919 / 997 - 50, about -42.057.
	static const std::string text = []
	{
		std::string t;
		for (int i = 0; i < 20000; ++i)
			t += std::to_string((i * 7919 % 100000) / 997.0 - 50.0) + " ";
		return t;
	}();
	return text;
}

void ParseFloat_Engine(benchmark::State& state)
{
	const std::string& text = floatText();
	for (auto _ : state)
	{
		f32 sum = 0.f;
		const c8* p = text.c_str();
		// The + 1 below steps over the blank that follows each number. The last number has one
		// too, so the final step lands on the terminating zero and ends the loop; without that
		// blank it would jump past the terminator.
		while (*p)
		{
			f32 v;
			p = core::parseFloat(p, v) + 1;
			sum += v;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(state.iterations() * static_cast<s64>(text.size()));
}
BENCHMARK(ParseFloat_Engine);

void ParseFloat_StdFromChars(benchmark::State& state)
{
	const std::string& text = floatText();
	for (auto _ : state)
	{
		f32 sum = 0.f;
		const c8* p = text.c_str();
		const c8* end = p + text.size();
		while (p < end)
		{
			f32 v = 0.f;
			// from_chars skips no leading blanks, so p must stand exactly on the next number. The
			// step past the last blank makes p equal to end.
			p = std::from_chars(p, end, v).ptr + 1;
			sum += v;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(state.iterations() * static_cast<s64>(text.size()));
}
BENCHMARK(ParseFloat_StdFromChars);

void ArrayPushBack_Engine(benchmark::State& state)
{
	for (auto _ : state)
	{
		core::array<s32> a;
		// No room is reserved, so the cost of growing is part of the figure.
		for (s32 i = 0; i < 100000; ++i)
			a.pushBack(i);
		benchmark::DoNotOptimize(a.pointer());
	}
}
BENCHMARK(ArrayPushBack_Engine);

void ArrayPushBack_StdVector(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::vector<s32> a;
		for (s32 i = 0; i < 100000; ++i)
			a.push_back(i);
		benchmark::DoNotOptimize(a.data());
	}
}
BENCHMARK(ArrayPushBack_StdVector);

void ArraySortSearch_Engine(benchmark::State& state)
{
	for (auto _ : state)
	{
		core::array<s32> a;
		a.reallocate(50000);
		// 7919 shares no factor with 50000, so this is a permutation of 0 to 49999. Each search
		// therefore hits, and found ends at 7143.
		for (s32 i = 0; i < 50000; ++i)
			a.pushBack(i * 7919 % 50000);
		s32 found = 0;
		for (s32 i = 0; i < 50000; i += 7)
			found += a.binarySearch(i) >= 0;
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(ArraySortSearch_Engine);

void ArraySortSearch_StdSort(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::vector<s32> a;
		a.reserve(50000);
		for (s32 i = 0; i < 50000; ++i)
			a.push_back(i * 7919 % 50000);
		std::sort(a.begin(), a.end());
		s32 found = 0;
		for (s32 i = 0; i < 50000; i += 7)
			found += std::binary_search(a.begin(), a.end(), i);
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(ArraySortSearch_StdSort);

void MapInsertFind_Engine(benchmark::State& state)
{
	for (auto _ : state)
	{
		core::map<s32, s32> m;
		for (s32 i = 0; i < 20000; ++i)
			m.insert(i * 7919 % 20011, i);
		s32 sum = 0;
		// The same key formula as in the insert loop, so find has an entry to return and its
		// result is used unchecked. The keys are distinct because i stays below 20011.
		for (s32 i = 0; i < 20000; ++i)
			sum += m.find(i * 7919 % 20011)->getValue();
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(MapInsertFind_Engine);

void MapInsertFind_StdMap(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::map<s32, s32> m;
		for (s32 i = 0; i < 20000; ++i)
			m.emplace(i * 7919 % 20011, i);
		s32 sum = 0;
		for (s32 i = 0; i < 20000; ++i)
			sum += m.find(i * 7919 % 20011)->second;
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(MapInsertFind_StdMap);

void StringBuild_Engine(benchmark::State& state)
{
	for (auto _ : state)
	{
		core::stringc s;
		for (s32 i = 0; i < 2000; ++i)
		{
			s += "v ";
			s += i;
			s += '\n';
		}
		benchmark::DoNotOptimize(s.c_str());
	}
}
BENCHMARK(StringBuild_Engine);

void StringBuild_StdString(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::string s;
		for (s32 i = 0; i < 2000; ++i)
		{
			s += "v ";
			// Adding the int directly would append a single character with that code, hence
			// to_string.
			s += std::to_string(i);
			s += '\n';
		}
		benchmark::DoNotOptimize(s.c_str());
	}
}
BENCHMARK(StringBuild_StdString);

} // end anonymous namespace

BENCHMARK_MAIN();
