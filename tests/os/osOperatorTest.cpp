// Operating-system services: /proc parsing, the live queries, the clipboard seam.
#include "os/COSOperator.h"
#include "os/qelClipboard.h"
#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qel;

TEST(OSOperator, ParsesProcessorSpeedFromTheFirstProcessor)
{
	struct Case
	{
		const c8* text;
		bool ok;
		u32 mhz;
	};
	const Case cases[] = {
		{"processor\t: 0\ncpu MHz\t\t: 2400.123\ncache size\t: 512 KB\n\nprocessor\t: 1\ncpu MHz\t\t: 3100.000\n", true, 2400},
		{"cpu MHz: 800\n", true, 800},
		{"cpu MHzX\t: 5\ncpu MHz\t: 6\n", true, 6},  // a longer key is another key
		{"processor\t: 0\nBogoMIPS\t: 50.00\n", false, 0},  // e.g. arm64: no speed reported
		{"cpu MHz\t: \n", false, 0},
		{"cpu MHz\t: 99999999999\n", false, 0},  // does not fit 32 bits
		{"", false, 0},
	};
	for (const Case& c : cases)
	{
		u32 mhz = 0;
		EXPECT_EQ(COSOperator::parseProcessorSpeed(c.text, &mhz), c.ok) << c.text;
		EXPECT_EQ(mhz, c.mhz) << c.text;
	}
}

TEST(OSOperator, ParsesMemoryInKiB)
{
	u32 total = 0, available = 0;
	EXPECT_TRUE(COSOperator::parseMemory("MemTotal:       16318480 kB\nMemFree:  1000 kB\nMemAvailable:   9000000 kB\n",
		&total, &available));
	EXPECT_EQ(total, 16318480u);
	EXPECT_EQ(available, 9000000u);

	EXPECT_TRUE(COSOperator::parseMemory("MemTotal: 2048 kB\nMemFree: 1024 kB\n", &total, nullptr));
	EXPECT_EQ(total, 2048u);
	EXPECT_FALSE(COSOperator::parseMemory("MemFree: 1024 kB\n", &total, &available));
}

TEST(OSOperator, LiveQueriesUnderACommaDecimalLocale)
{
	// The host may switch the C library to a comma locale; /proc keeps its '.' and parsing
	// must not care.
	const std::string previous = std::setlocale(LC_ALL, nullptr);
	std::setlocale(LC_ALL, "de_DE.UTF-8");

	COSOperator* op = new COSOperator(COSOperator::describeOperatingSystem());
	EXPECT_EQ(std::string(op->getOperatingSystemVersion().c_str()).rfind("Linux ", 0), 0u);

	u32 total = 0, available = 0;
	EXPECT_TRUE(op->getSystemMemory(&total, &available));
	EXPECT_GT(total, 0u);
	EXPECT_LE(available, total);
	EXPECT_TRUE(op->getSystemMemory(nullptr, nullptr));

	u32 mhz = 0;
	if (op->getProcessorSpeedMHz(&mhz))
	{
		EXPECT_GT(mhz, 0u);
	}
	op->drop();
	std::setlocale(LC_ALL, previous.c_str());
}

TEST(OSOperator, ClipboardGoesThroughTheSeam)
{
	struct FakeClipboard : os::IClipboard
	{
		std::vector<std::string> copied;
		std::string text = "pasted";
		void copyText(const c8* t) override { copied.push_back(t); }
		const c8* getText() override { return text.c_str(); }
	} clipboard;

	COSOperator* op = new COSOperator("test", &clipboard);
	op->copyToClipboard("");
	op->copyToClipboard(nullptr);
	op->copyToClipboard("hello");
	EXPECT_EQ(clipboard.copied, std::vector<std::string>{"hello"});
	EXPECT_STREQ(op->getTextFromClipboard(), "pasted");
	op->drop();

	// Without a clipboard copying does nothing and reading gives null.
	COSOperator* bare = new COSOperator("test");
	bare->copyToClipboard("ignored");
	EXPECT_EQ(bare->getTextFromClipboard(), nullptr);
	bare->drop();
}
