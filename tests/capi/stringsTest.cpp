// The strings a host builds with getpath, getstringc and getstringw are engine strings in host
// memory: read back here through the engine's own string template.
#include "qelvanta-c.h"
#include "core/qelString.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace
{

// Host memory for the strings; static, since nothing ever destroys them.
alignas(qel::core::stringc) unsigned char pathMemory[64];
alignas(qel::core::stringc) unsigned char textMemory[64];
alignas(qel::core::stringw) unsigned char wideMemory[64];

} // end namespace

TEST(CapiStrings, BuiltInHostMemoryWithTheTextsLength)
{
	ASSERT_LE(sizeofpath(), sizeof(pathMemory));
	ASSERT_EQ(static_cast<void*>(getstringc(textMemory, "four")), static_cast<void*>(textMemory));
	const auto& text = *reinterpret_cast<const qel::core::stringc*>(textMemory);
	EXPECT_EQ(text.size(), 4u);
	EXPECT_STREQ(text.c_str(), "four");

	ASSERT_EQ(static_cast<void*>(getpath(pathMemory, "media\\a.obj")), static_cast<void*>(pathMemory));
	EXPECT_STREQ(reinterpret_cast<const qel::io::path*>(pathMemory)->c_str(), "media\\a.obj");

	ASSERT_EQ(static_cast<void*>(getstringw(wideMemory, L"w\u00e9de")), static_cast<void*>(wideMemory));
	const auto& wide = *reinterpret_cast<const qel::core::stringw*>(wideMemory);
	EXPECT_EQ(wide.size(), 4u);
	EXPECT_EQ(std::wcscmp(wide.c_str(), L"w\u00e9de"), 0);
}
