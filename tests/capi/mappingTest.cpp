// Mapping tests: every probe call of a family is made on a recording engine object, and the
// engine operation it reached, with the position each argument came from, is compared with
// what the interface maps the export to. A swapped pair, a wrong overload or a dropped
// argument shows as a different line.
#include "probe.h"
#include "ILogger.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using qel::capi::probe::Call;
using qel::capi::probe::calls;
using qel::capi::probe::expectedLine;
using qel::capi::probe::line;

//! One export's mapping: the engine operation, and the tokens when they are not the plain
//! forwarding of every argument in order.
struct Mapping
{
	const char* engine;
	const char* tokens = nullptr;
};

//! Runs every probe call of family on object and compares the recorded line with the mapping;
//! every export of the family needs a mapping.
template <class Recorder>
void checkFamily(const char* family, Recorder& object, void* handle, const std::map<std::string, Mapping>& mappings)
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
		const std::string expected = found->second.tokens
			? std::string(found->second.engine) + " " + found->second.tokens
			: expectedLine(found->second.engine, c->kinds);
		ASSERT_EQ(object.recorded.size(), 1u) << c->name;
		EXPECT_EQ(object.recorded[0], expected) << c->name << " (" << c->params << ")";
	}
	EXPECT_EQ(seen, int(mappings.size())) << family << ": mappings for exports that do not exist";
}

class RecordingLogger : public qel::ILogger
{
public:
	qel::ELogLevel getLogLevel() const override
	{
		recorded.push_back("getLogLevel");
		return qel::LOG_WARNING;
	}
	void setLogLevel(qel::ELogLevel level) override { recorded.push_back(line("setLogLevel", level)); }
	void log(const qel::c8* text, qel::ELogLevel level) override { recorded.push_back(line("log", text, level)); }
	void log(const qel::c8* text, const qel::c8* hint, qel::ELogLevel level) override
	{
		recorded.push_back(line("log", text, hint, level));
	}
	void log(const qel::c8* text, const wchar_t* hint, qel::ELogLevel level) override
	{
		recorded.push_back(line("log", text, hint, level));
	}
	void log(const wchar_t* text, const wchar_t* hint, qel::ELogLevel level) override
	{
		recorded.push_back(line("log", text, hint, level));
	}
	void log(const wchar_t* text, qel::ELogLevel level) override { recorded.push_back(line("log", text, level)); }

	mutable std::vector<std::string> recorded;
};

TEST(CapiMapping, Logger)
{
	RecordingLogger logger;
	checkFamily("Logger", logger, static_cast<qel::ILogger*>(&logger),
		{
			{"LoggerGetLogLevel", {"getLogLevel"}},
			{"LoggerSetLogLevel", {"setLogLevel"}},
			{"LoggerLog", {"log"}},
			{"LoggerLogHint", {"log"}},
			{"LoggerLogHintw", {"log"}},
			{"LoogerLogw", {"log"}},
		});
	// The kinds of the two texts tell the overloads apart: the wide text with the wide hint.
	EXPECT_STREQ(qel::capi::probe::findCall("LoggerLogHintw")->kinds, "wwe");
	EXPECT_STREQ(qel::capi::probe::findCall("LoggerLogHint")->kinds, "sse");
}

} // end namespace
