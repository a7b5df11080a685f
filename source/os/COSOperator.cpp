// Operating-system services of Linux (the Windows queries are in COSOperatorWin32.cpp).
#include "os/COSOperator.h"
#include "os/qelClipboard.h"
#include <charconv>
#include <cstdio>
#include <cstring>
#ifndef _WIN32
#include <sys/utsname.h>
#endif

namespace qel
{
namespace
{
#ifndef _WIN32
//! Reads a small text file of /proc whole (they report size 0, so read until the end).
core::stringc readProcFile(const c8* name)
{
	core::stringc text;
	std::FILE* file = std::fopen(name, "rb");
	if (!file)
		return text;
	c8 buffer[4096];
	size_t got;
	while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
		text.append(buffer, static_cast<u32>(got));
	std::fclose(file);
	return text;
}
#endif

//! The unsigned integer after "key", blanks and ':' at the start of a line (the first such
//! line); false when there is none or it has no number.
bool findValue(const c8* text, const c8* key, u32* value)
{
	const size_t keyLength = std::strlen(key);
	for (const c8* line = text; *line; )
	{
		const c8* next = std::strchr(line, '\n');
		next = next ? next + 1 : line + std::strlen(line);
		if (std::strncmp(line, key, keyLength) != 0)
		{
			line = next;
			continue;
		}
		const c8* p = line + keyLength;
		while (*p == ' ' || *p == '\t')
			++p;
		if (*p != ':')
		{
			line = next;
			continue;
		}
		++p;
		while (*p == ' ' || *p == '\t')
			++p;
		const c8* end = p;
		while (*end >= '0' && *end <= '9')
			++end;
		u32 parsed = 0;
		const std::from_chars_result r = std::from_chars(p, end, parsed);
		if (r.ec != std::errc() || r.ptr == p)
			return false;
		*value = parsed;
		return true;
	}
	return false;
}
} // namespace

COSOperator::COSOperator(const core::stringc& osVersion, os::IClipboard* clipboard)
	: OperatingSystem(osVersion), Clipboard(clipboard)
{
}

const core::stringc& COSOperator::getOperatingSystemVersion() const
{
	return OperatingSystem;
}

void COSOperator::copyToClipboard(const c8* text) const
{
	if (!text || !*text || !Clipboard)
		return;
	Clipboard->copyText(text);
}

const c8* COSOperator::getTextFromClipboard() const
{
	return Clipboard ? Clipboard->getText() : 0;
}

#ifndef _WIN32
bool COSOperator::getProcessorSpeedMHz(u32* mhz) const
{
	u32 value = 0;
	if (!parseProcessorSpeed(readProcFile("/proc/cpuinfo").c_str(), &value))
		return false;
	if (mhz)
		*mhz = value;
	return true;
}

bool COSOperator::getSystemMemory(u32* total, u32* available) const
{
	return parseMemory(readProcFile("/proc/meminfo").c_str(), total, available);
}

core::stringc COSOperator::describeOperatingSystem()
{
	core::stringc text;
	utsname name;
	if (uname(&name) != 0)
		return text;
	text = name.sysname;
	text += " ";
	text += name.release;
	text += " ";
	text += name.version;
	text += " ";
	text += name.machine;
	return text;
}
#endif

bool COSOperator::parseProcessorSpeed(const c8* cpuinfo, u32* mhz)
{
	// The integer part of the first processor's "cpu MHz : 2400.000".
	return cpuinfo && findValue(cpuinfo, "cpu MHz", mhz);
}

bool COSOperator::parseMemory(const c8* meminfo, u32* total, u32* available)
{
	u32 totalKiB = 0;
	u32 availableKiB = 0;
	if (!meminfo || !findValue(meminfo, "MemTotal", &totalKiB))
		return false;
	// Kernels before 3.14 have no MemAvailable; free memory is the nearest answer there.
	if (!findValue(meminfo, "MemAvailable", &availableKiB) && !findValue(meminfo, "MemFree", &availableKiB))
		return false;
	if (total)
		*total = totalKiB;
	if (available)
		*available = availableKiB;
	return true;
}

} // end namespace qel
