// Logger: level filter, hint forms, receiver absorption and the process-wide sink.
#include "os/CLogger.h"
#include "os/qelLog.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qel;

namespace
{
// Keeps its own copy of each log text, so tests can compare after logging. The two lists grow
// together: the same index in both describes the same event.
struct RecordingReceiver : IEventReceiver
{
	bool absorb = false;
	std::vector<std::string> texts;
	std::vector<ELogLevel> levels;

	bool OnEvent(const SEvent& event) override
	{
		if (event.type == EVENT_LOG)
		{
			texts.push_back(event.log.text);
			levels.push_back(event.log.level);
		}
		// The answer tells the logger whether the event was consumed. True keeps the text off
		// standard output, false lets it be printed as well.
		return absorb;
	}
};
} // namespace

TEST(Logger, LevelFilterPassesAtOrAboveItsLevel)
{
	RecordingReceiver receiver;
	receiver.absorb = true;
	CLogger* logger = new CLogger(&receiver);
	EXPECT_EQ(logger->getLogLevel(), LOG_INFORMATION);
	logger->setLogLevel(LOG_WARNING);
	logger->log("debug", LOG_DEBUG);
	logger->log("info", LOG_INFORMATION);
	logger->log("warning", LOG_WARNING);
	logger->log("error", LOG_ERROR);
	EXPECT_EQ(receiver.texts, (std::vector<std::string>{"warning", "error"}));
	EXPECT_EQ(receiver.levels, (std::vector<ELogLevel>{LOG_WARNING, LOG_ERROR}));

	// A logger at LOG_NONE lets nothing through, not even a message tagged LOG_NONE.
	logger->setLogLevel(LOG_NONE);
	// The count checked below must stay at the 2 messages recorded in the first half, across the
	// narrow and the wide overloads.
	logger->log("error", LOG_ERROR);
	logger->log("none", LOG_NONE);
	logger->log(L"wide", L"hint", LOG_ERROR);
	EXPECT_EQ(receiver.texts.size(), 2u);
	logger->drop();
}

TEST(Logger, HintFormsJoinWithColonAndNarrowWideText)
{
	RecordingReceiver receiver;
	receiver.absorb = true;
	CLogger* logger = new CLogger(&receiver);
	logger->log("a", "b", LOG_INFORMATION);
	logger->log("file", L"x\u0141y", LOG_INFORMATION);  // U+0141 narrows to its low byte 0x41
	logger->log(L"wide", L"hint", LOG_INFORMATION);
	logger->log(L"only wide", LOG_INFORMATION);
	logger->log("null hint", static_cast<const c8*>(nullptr), LOG_INFORMATION);
	EXPECT_EQ(receiver.texts,
		(std::vector<std::string>{"a: b", "file: xAy", "wide: hint", "only wide", "null hint: "}));
	logger->drop();
}

TEST(Logger, AbsorbedEventsAreNotPrinted)
{
	RecordingReceiver receiver;
	CLogger* logger = new CLogger(&receiver);

	receiver.absorb = true;
	// Only one stdout capture can be open at a time, so each must be ended by GetCapturedStdout()
	// before the next begins.
	testing::internal::CaptureStdout();
	logger->log("absorbed");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

	receiver.absorb = false;
	testing::internal::CaptureStdout();
	logger->log("printed");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "printed\n");

	// Detaching the receiver leaves its list at two texts, which the last check relies on.
	logger->setReceiver(nullptr);
	testing::internal::CaptureStdout();
	logger->log("no receiver", "%s", LOG_ERROR);  // printed as it stands, never as a format
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "no receiver: %s\n");
	EXPECT_EQ(receiver.texts, (std::vector<std::string>{"absorbed", "printed"}));
	logger->drop();
}

TEST(Logger, GlobalFunctionsForwardToTheSink)
{
	RecordingReceiver receiver;
	receiver.absorb = true;
	os::log("dropped while the sink is empty");

	CLogger* logger = new CLogger(&receiver);
	os::setLogSink(logger);
	os::log("text", LOG_WARNING);
	os::log("text", "hint", LOG_WARNING);
	os::log("file", io::path("a/b.obj"), LOG_ERROR);
	os::log(L"wide", LOG_INFORMATION);
	// A new logger starts at LOG_INFORMATION, so this one is filtered out and is absent from the
	// expected list.
	os::log("debug is filtered", LOG_DEBUG);
	// Empties the process-wide sink before the logger is dropped, so later tests don't inherit it.
	// The next message must not reach the receiver.
	os::setLogSink(nullptr);
	os::log("dropped again");
	logger->drop();

	EXPECT_EQ(receiver.texts, (std::vector<std::string>{"text", "text: hint", "file: a/b.obj", "wide"}));
}
