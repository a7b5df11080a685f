// Engine-wide logging: every subsystem writes through these functions into the process-wide log
// sink, the logger of the devices. With no logger in the sink, messages are dropped.
#ifndef QEL_OS_LOG_H_INCLUDED
#define QEL_OS_LOG_H_INCLUDED

#include "ILogger.h"
#include "core/qelString.h"

namespace qel
{
namespace os
{

//! Replaces the logger of the sink (not owned; null empties the sink).
void setLogSink(ILogger* logger);

//! The logger of the sink, or null.
ILogger* getLogSink();

//! Logs a text.
void log(const c8* text, ELogLevel level = LOG_INFORMATION);

//! Logs "text: hint".
void log(const c8* text, const c8* hint, ELogLevel level = LOG_INFORMATION);

//! Logs "text: hint" with a file name as the hint.
void log(const c8* text, const io::path& hint, ELogLevel level = LOG_INFORMATION);

//! Logs a wide text (narrowed).
void log(const wchar_t* text, ELogLevel level = LOG_INFORMATION);

} // end namespace os
} // end namespace qel

#endif
