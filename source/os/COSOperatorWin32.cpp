// Operating-system queries of Windows: processor speed from the registry, physical memory from
// the global memory status, and the version text.
#include "os/COSOperator.h"

#include <windows.h>
#include <cstdio>

namespace qel
{
namespace
{
// Domain controllers have a product type of their own and therefore count as servers here.
bool isWorkstation(const OSVERSIONINFOEXA& info)
{
	return info.wProductType == VER_NT_WORKSTATION;
}

//! The edition of an NT system with extended version information.
const c8* editionOf(const OSVERSIONINFOEXA& info)
{
	// Each name ends in a blank because the caller appends the service pack and build directly; an
	// empty result simply leaves the edition out.
	if (info.dwMajorVersion == 6)
	{
		typedef BOOL(WINAPI * ProductInfoFunction)(DWORD, DWORD, DWORD, DWORD, PDWORD);
		HMODULE kernel = GetModuleHandleA("kernel32.dll");
		// Looked up at run time, so the program still loads on systems whose kernel32 does not
		// export GetProductInfo.
		ProductInfoFunction productInfo = kernel ? reinterpret_cast<ProductInfoFunction>(
			reinterpret_cast<void*>(GetProcAddress(kernel, "GetProductInfo"))) : nullptr;
		DWORD type = 0;
		if (!productInfo || !productInfo(info.dwMajorVersion, info.dwMinorVersion, 0, 0, &type))
			return "";
		switch (type)
		{
		case 1: case 28: case 71: return "Ultimate Edition ";
		case 2: case 5: case 67: return "Home Basic Edition ";
		case 3: case 26: case 68: return "Home Premium Edition ";
		case 4: case 27: case 70: return "Enterprise Edition ";
		case 6: case 16: return "Business Edition ";
		case 11: case 47: case 66: return "Starter Edition ";
		case 48: case 49: case 69: return "Professional Edition ";
		default: return "";
		}
	}
	if (isWorkstation(info))
		return (info.wSuiteMask & 0x200) ? "Personal " : "Professional ";
	// The order decides when several bits are set: a mask of 0x82 gives the DataCenter name, not
	// the Advanced one.
	if (info.wSuiteMask & 0x80)
		return "DataCenter Server ";
	if (info.wSuiteMask & 2)
		return "Advanced Server ";
	return "Server ";
}

//! The edition from the registry's product type, for systems without extended information.
const c8* registryEdition()
{
	HKEY key;
	if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0,
			KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
		return "";
	char type[80] = {};
	// One byte less than the zeroed buffer, so the text stays terminated even if the registry
	// value was stored without its zero.
	DWORD size = sizeof(type) - 1;
	const LONG result = RegQueryValueExA(key, "ProductType", nullptr, nullptr, reinterpret_cast<BYTE*>(type), &size);
	RegCloseKey(key);
	if (result != ERROR_SUCCESS)
		return "";
	if (lstrcmpiA(type, "WINNT") == 0)
		return "Professional ";
	if (lstrcmpiA(type, "LANMANNT") == 0)
		return "Server ";
	if (lstrcmpiA(type, "SERVERNT") == 0)
		return "Advanced Server ";
	return "";
}
} // namespace

// Reads the value Windows keeps for processor 0. mhz may be null to ask only whether the speed is
// known, and is left untouched on failure.
bool COSOperator::getProcessorSpeedMHz(u32* mhz) const
{
	HKEY key;
	if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0, KEY_READ,
			&key) != ERROR_SUCCESS)
		return false;
	DWORD value = 0;
	DWORD size = sizeof(value);
	DWORD type = 0;
	const LONG result = RegQueryValueExA(key, "~MHz", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
	RegCloseKey(key);
	// The type is checked as well, since another kind of value of up to four bytes would also be
	// read successfully.
	if (result != ERROR_SUCCESS || type != REG_DWORD)
		return false;
	if (mhz)
		*mhz = value;
	return true;
}

// Both results are in KiB, like the Linux figures from /proc/meminfo; 8 GiB is reported as
// 8388608. Either pointer may be null.
bool COSOperator::getSystemMemory(u32* total, u32* available) const
{
	MEMORYSTATUSEX status;
	// Windows rejects the call unless the structure's size is filled in first.
	status.dwLength = sizeof(status);
	if (!GlobalMemoryStatusEx(&status))
		return false;
	if (total)
		*total = static_cast<u32>(status.ullTotalPhys / 1024);
	if (available)
		*available = static_cast<u32>(status.ullAvailPhys / 1024);
	return true;
}

// Builds the text from left to right: system name, edition, then service pack and build. The
// systems before NT return early with just the name, and an empty text means the version could not
// be read or the platform is unknown.
core::stringc COSOperator::describeOperatingSystem()
{
	core::stringc text;
	OSVERSIONINFOEXA info = {};
	info.dwOSVersionInfoSize = sizeof(info);
	// Windows tells the two structures apart by the size field, so a refusal of the larger one is
	// followed by a second try with the smaller. The product type and suite mask are valid only
	// when extended is true.
	bool extended = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)) != 0;
	if (!extended)
	{
		info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
		if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)))
			return text;
	}
	const DWORD major = info.dwMajorVersion;
	const DWORD minor = info.dwMinorVersion;
	switch (info.dwPlatformId)
	{
	case VER_PLATFORM_WIN32s:
		text = "Microsoft Win32s ";
		return text;
	case VER_PLATFORM_WIN32_WINDOWS:
		if (major == 4 && minor == 0)
		{
			text = "Microsoft Windows 95 ";
			// The release letter is the second character, as these systems put a blank before it,
			// such as " B".
			if (info.szCSDVersion[1] == 'C' || info.szCSDVersion[1] == 'B')
				text += "OSR2 ";
		}
		else if (major == 4 && minor == 10)
		{
			text = "Microsoft Windows 98 ";
			if (info.szCSDVersion[1] == 'A')
				text += "SE ";
		}
		else if (major == 4 && minor == 90)
			text = "Microsoft Windows Me ";
		return text;
	case VER_PLATFORM_WIN32_NT:
		break;
	default:
		return text;
	}
	if (major <= 4)
		text = "Microsoft Windows NT ";
	else if (major == 5 && minor == 0)
		text = "Microsoft Windows 2000 ";
	else if (major == 5 && minor == 1)
		text = "Microsoft Windows XP ";
	else if (major == 6 && minor == 0)
		text = extended && !isWorkstation(info) ? "Microsoft Windows Server 2008 " : "Microsoft Windows Vista ";
	else if (major == 6 && minor == 1)
		text = extended && !isWorkstation(info) ? "Microsoft Windows Server 2008 R2 " : "Microsoft Windows 7 ";
	// Without extended information the fields editionOf reads were never filled in, so the
	// registry answers instead.
	text += extended ? editionOf(info) : registryEdition();
	char tail[200];
	// Keeps the low 16 bits as the build number.
	const unsigned long build = info.dwBuildNumber & 0xFFFF;
	// Windows 7 Professional with its service pack ends as "Microsoft Windows 7 Professional
	// Edition Service Pack 1 (Build 7601)"; up to major version 4 the numbers are added, because
	// the name alone does not tell the releases apart.
	if (major > 4)
		std::snprintf(tail, sizeof(tail), "%s (Build %lu)", info.szCSDVersion, build);
	else
		std::snprintf(tail, sizeof(tail), "version %lu.%lu %s (Build %lu)", static_cast<unsigned long>(major),
			static_cast<unsigned long>(minor), info.szCSDVersion, build);
	text += tail;
	return text;
}

} // end namespace qel
