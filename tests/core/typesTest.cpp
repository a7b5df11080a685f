// Sizes of the fixed-width types every record and file format relies on.
#include <gtest/gtest.h>
#include "qelTypes.h"

TEST(Types, FixedWidths)
{
	EXPECT_EQ(sizeof(qel::u8), 1u);
	EXPECT_EQ(sizeof(qel::s16), 2u);
	EXPECT_EQ(sizeof(qel::u32), 4u);
	EXPECT_EQ(sizeof(qel::s64), 8u);
	EXPECT_EQ(sizeof(qel::f32), 4u);
	EXPECT_EQ(sizeof(qel::f64), 8u);
}
