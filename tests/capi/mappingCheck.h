// Mapping tests: every probe call of a family is made on a recording engine object, and the
// engine operation it reached, with the position each argument came from, is compared with
// what the interface maps the export to. A swapped pair, a wrong overload or a dropped
// argument shows as a different line.
#ifndef QEL_TESTS_CAPI_MAPPING_CHECK_H_INCLUDED
#define QEL_TESTS_CAPI_MAPPING_CHECK_H_INCLUDED

#include "probe.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qel::capi::probe
{

//! The log of a recording object; rec answers 1 (true, a count) so that results are harmless.
struct Recording
{
	mutable std::vector<std::string> recorded;
	int rec(const std::string& text) const
	{
		recorded.push_back(text);
		return 1;
	}
};

//! One export's mapping: the engine operation ("" for an export that reaches none of the
//! object's operations), and the tokens when they are not the plain forwarding of every
//! argument in order.
struct Mapping
{
	const char* engine;
	const char* tokens = nullptr;
};

//! Runs every probe call of family on object and compares the recorded line with the mapping;
//! every export of the family needs a mapping.
template <class Recorder>
inline void checkFamily(const char* family, Recorder& object, void* handle, const std::map<std::string, Mapping>& mappings)
{
	int seen = 0;
	for (const Call* c = calls; c->name; ++c)
	{
		if (!c->family || std::string(c->family) != family)
			continue;
		++seen;
		const auto found = mappings.find(c->name);
		if (found == mappings.end())
		{
			ADD_FAILURE() << c->name << " has no mapping in the test";
			continue;
		}
		qel::capi::probe::pool().reset();
		object.recorded.clear();
		c->call(handle);
		if (!*found->second.engine)
		{
			EXPECT_TRUE(object.recorded.empty()) << c->name << " reached " << object.recorded[0];
			continue;
		}
		const std::string expected = found->second.tokens
			? std::string(found->second.engine) + " " + found->second.tokens
			: expectedLine(found->second.engine, c->kinds);
		ASSERT_EQ(object.recorded.size(), 1u) << c->name;
		EXPECT_EQ(object.recorded[0], expected) << c->name << " (" << c->params << ")";
	}
	EXPECT_EQ(seen, int(mappings.size())) << family << ": mappings for exports that do not exist";
}

} // namespace qel::capi::probe

#endif
