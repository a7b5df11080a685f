// The check that a derived family's handle is valid for its base families, on real objects.
#ifndef QEL_TESTS_CAPI_BASE_ADDRESS_CHECK_H_INCLUDED
#define QEL_TESTS_CAPI_BASE_ADDRESS_CHECK_H_INCLUDED

#include "capiConvert.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

//! Converts each object of objects (handles by family name) to every base declared for its
//! family, the way the engine converts it, and expects the address to stay; answers how many
//! pairs were checked.
inline int checkBaseAddresses(const std::map<std::string, void*>& objects)
{
	int checked = 0;
	for (const qel::capi::BaseOffset* entry = qel::capi::baseOffsets; entry->derived; ++entry)
	{
		const auto object = objects.find(entry->derived);
		if (object == objects.end())
			continue;
		EXPECT_NE(object->second, nullptr) << entry->derived;
		EXPECT_EQ(entry->convert(object->second), object->second) << entry->derived << " as " << entry->base;
		++checked;
	}
	return checked;
}

#endif
