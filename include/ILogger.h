// The logger: filters messages by level, hands them to the event receiver, prints the rest.
#ifndef QEL_I_LOGGER_H_INCLUDED
#define QEL_I_LOGGER_H_INCLUDED

#include "IReferenceCounted.h"

namespace qel
{

//! Importance of a log message; a logger passes messages at or above its own level.
enum ELogLevel : s32
{
	LOG_DEBUG = 0,
	LOG_INFORMATION = 1,
	LOG_WARNING = 2,
	LOG_ERROR = 3,
	//! As a logger's level: nothing passes.
	LOG_NONE = 4
};

//! Interface of the engine's logger. Wide texts are narrowed to their low 8 bits per character.
class ILogger : public virtual IReferenceCounted
{
public:
	//! Current level: messages below it are dropped.
	virtual ELogLevel getLogLevel() const = 0;

	//! Sets the level.
	virtual void setLogLevel(ELogLevel level) = 0;

	//! Logs a text.
	virtual void log(const c8* text, ELogLevel level = LOG_INFORMATION) = 0;

	//! Logs "text: hint".
	virtual void log(const c8* text, const c8* hint, ELogLevel level = LOG_INFORMATION) = 0;

	//! Logs "text: hint" with a wide hint.
	virtual void log(const c8* text, const wchar_t* hint, ELogLevel level = LOG_INFORMATION) = 0;

	//! Logs "text: hint" with wide text and hint.
	virtual void log(const wchar_t* text, const wchar_t* hint, ELogLevel level = LOG_INFORMATION) = 0;

	//! Logs a wide text.
	virtual void log(const wchar_t* text, ELogLevel level = LOG_INFORMATION) = 0;

	virtual ~ILogger() {}
};

} // end namespace qel

#endif
