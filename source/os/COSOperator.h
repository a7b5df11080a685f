// Operating-system services of Linux: /proc for processor and memory, uname for the version,
// and the clipboard of the window device through os::IClipboard.
#ifndef QEL_C_OS_OPERATOR_H_INCLUDED
#define QEL_C_OS_OPERATOR_H_INCLUDED

#include "IOSOperator.h"

namespace qel
{
namespace os
{
class IClipboard;
}

class COSOperator : public IOSOperator
{
public:
	//! The clipboard (not owned) may be null: copying then does nothing and reading gives null.
	explicit COSOperator(const core::stringc& osVersion, os::IClipboard* clipboard = 0);

	const core::stringc& getOperatingSystemVersion() const override;
	void copyToClipboard(const c8* text) const override;
	const c8* getTextFromClipboard() const override;
	bool getProcessorSpeedMHz(u32* mhz) const override;
	bool getSystemMemory(u32* total, u32* available) const override;

	//! "sysname release version machine" from uname, e.g. "Linux 6.1.0-18-amd64 #1 SMP ... x86_64";
	//! empty if uname fails.
	static core::stringc describeOperatingSystem();

	//! Parsers of the /proc texts, public for tests: the first "cpu MHz" line, and the
	//! "MemTotal" and "MemAvailable" (or "MemFree") lines.
	static bool parseProcessorSpeed(const c8* cpuinfo, u32* mhz);
	static bool parseMemory(const c8* meminfo, u32* total, u32* available);

private:
	core::stringc OperatingSystem;
	os::IClipboard* Clipboard;
};

} // end namespace qel

#endif
