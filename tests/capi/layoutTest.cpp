// The header converts a derived family's handle to a base family's by reusing the address, which
// is right only when each base subobject sits at offset 0 of the derived interface.
#include "capiConvert.h"

#include <gtest/gtest.h>

TEST(CapiLayout, EveryBaseFamilySitsAtTheHandlesAddress)
{
	for (const qel::capi::BaseOffset* entry = qel::capi::baseOffsets; entry->derived; ++entry)
		EXPECT_EQ(entry->offset(), 0) << entry->derived << " as " << entry->base;
}
