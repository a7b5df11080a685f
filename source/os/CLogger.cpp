// The engine's logger and the process-wide log sink.
#include "os/CLogger.h"
#include "os/qelLog.h"
#include <cstdio>

namespace qel
{

// Sends log lines to an event receiver and, unless the receiver consumes them, to standard output.
// The overloads with hints or wide text narrow and join their arguments, then end in the one log
// that does the sending. The os functions forward to a process-wide sink, and their messages are
// dropped until setLogSink installs one.
CLogger::CLogger(IEventReceiver* receiver)
	: LogLevel(LOG_INFORMATION), Receiver(receiver)
{
}

ELogLevel CLogger::getLogLevel() const
{
	return LogLevel;
}

void CLogger::setLogLevel(ELogLevel level)
{
	LogLevel = level;
}

void CLogger::log(const c8* text, ELogLevel level)
{
	if (!passes(level))
		return;
	if (!text)
		text = "";

	if (Receiver)
	{
		SEvent event;
		event.type = EVENT_LOG;
		// The text may point into a temporary string of another overload, so a receiver that keeps
		// it must copy it.
		event.log.text = text;
		event.log.level = level;
		if (Receiver->OnEvent(event))
			return;
	}

	// Debuggers on Linux read standard output; there is no separate debugger channel.
	std::fputs(text, stdout);
	std::fputc('\n', stdout);
}

void CLogger::log(const c8* text, const c8* hint, ELogLevel level)
{
	// The final log tests the level again; testing here saves building a string that would be
	// discarded.
	if (!passes(level))
		return;
	// "Loading" and "a.png" give "Loading: a.png"; a null hint still leaves "Loading: ".
	core::stringc line(text ? text : "");
	line += ": ";
	line += hint ? hint : "";
	log(line.c_str(), level);
}

void CLogger::log(const c8* text, const wchar_t* hint, ELogLevel level)
{
	if (!passes(level))
		return;
	const core::stringc narrowHint(hint ? hint : L"");
	log(text, narrowHint.c_str(), level);
}

void CLogger::log(const wchar_t* text, const wchar_t* hint, ELogLevel level)
{
	if (!passes(level))
		return;
	const core::stringc narrowText(text ? text : L"");
	const core::stringc narrowHint(hint ? hint : L"");
	log(narrowText.c_str(), narrowHint.c_str(), level);
}

void CLogger::log(const wchar_t* text, ELogLevel level)
{
	if (!passes(level))
		return;
	const core::stringc narrowText(text ? text : L"");
	log(narrowText.c_str(), level);
}

void CLogger::setReceiver(IEventReceiver* receiver)
{
	Receiver = receiver;
}

namespace os
{
namespace
{
ILogger* LogSink = 0;
}

void setLogSink(ILogger* logger)
{
	// No reference is taken, so the logger must outlive its time as sink, or be replaced by null
	// first.
	LogSink = logger;
}

ILogger* getLogSink()
{
	return LogSink;
}

void log(const c8* text, ELogLevel level)
{
	if (LogSink)
		LogSink->log(text, level);
}

void log(const c8* text, const c8* hint, ELogLevel level)
{
	if (LogSink)
		LogSink->log(text, hint, level);
}

void log(const c8* text, const io::path& hint, ELogLevel level)
{
	if (LogSink)
		LogSink->log(text, hint.c_str(), level);
}

void log(const wchar_t* text, ELogLevel level)
{
	if (LogSink)
		LogSink->log(text, level);
}

} // end namespace os
} // end namespace qel
