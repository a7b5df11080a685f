// The engine's logger: filters by level, posts log events to a receiver, prints what is left.
#ifndef QEL_C_LOGGER_H_INCLUDED
#define QEL_C_LOGGER_H_INCLUDED

#include "ILogger.h"
#include "IEventReceiver.h"

namespace qel
{

class CLogger : public ILogger
{
public:
	explicit CLogger(IEventReceiver* receiver);

	ELogLevel getLogLevel() const override;
	void setLogLevel(ELogLevel level) override;
	void log(const c8* text, ELogLevel level = LOG_INFORMATION) override;
	void log(const c8* text, const c8* hint, ELogLevel level = LOG_INFORMATION) override;
	void log(const c8* text, const wchar_t* hint, ELogLevel level = LOG_INFORMATION) override;
	void log(const wchar_t* text, const wchar_t* hint, ELogLevel level = LOG_INFORMATION) override;
	void log(const wchar_t* text, ELogLevel level = LOG_INFORMATION) override;

	//! Receiver of the log events (not owned, may be null).
	void setReceiver(IEventReceiver* receiver);
	IEventReceiver* getReceiver() const { return Receiver; }

private:
	//! True when a message of this level passes; a logger at LOG_NONE passes nothing.
	bool passes(ELogLevel level) const { return LogLevel != LOG_NONE && level >= LogLevel; }

	ELogLevel LogLevel;
	IEventReceiver* Receiver;
};

} // end namespace qel

#endif
