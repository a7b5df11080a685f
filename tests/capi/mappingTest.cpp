// The Logger family's mapping: every export's probe call made on a recording logger.
#include "mappingCheck.h"
#include "ILogger.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using qel::capi::probe::checkFamily;
using qel::capi::probe::line;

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
