// Growable array: growth rule, insertion and erasure, sorting, searching and adopted storage.
#include <gtest/gtest.h>
#include "corePrinters.h"
#include "core/qelArray.h"
#include "core/qelString.h"
#include <vector>

using namespace qel;
using namespace qel::core;

namespace
{

// Copies only the size() elements in use, leaving out spare capacity, so a whole array can be
// compared and printed in one EXPECT_EQ.
std::vector<s32> contents(const array<s32>& a)
{
	return std::vector<s32>(a.pointer(), a.pointer() + a.size());
}

// counts what each container obtains and returns through its embedded allocator
s32 liveBlocks = 0;

// Both instantiations in the storage test, for characters and for whole strings, count into the
// one liveBlocks, so a leak in either container leaves it above zero.
template <typename T>
class CountingAllocator : public qelAllocator<T>
{
protected:
	void* internalNew(size_t cnt) override
	{
		++liveBlocks;
		return qelAllocator<T>::internalNew(cnt);
	}

	void internalDelete(void* ptr) override
	{
		// A null release has no matching internalNew, so counting it would push liveBlocks below
		// the true number of blocks.
		if (ptr)
			--liveBlocks;
		qelAllocator<T>::internalDelete(ptr);
	}
};

} // end anonymous namespace

TEST(Array, AmortisedAndExactGrowth)
{
	array<s32> a;
	std::vector<u32> capacities;
	for (s32 i = 0; i < 14; ++i)
	{
		a.pushBack(i);
		capacities.push_back(a.allocatedSize());
	}
	// A full small array grows to its size plus one plus the larger of its size and five: 0 gives
	// 0+1+5 = 6, 6 gives 6+1+6 = 13 and 13 gives 13+1+13 = 27.
	EXPECT_EQ(capacities[0], 6u);
	EXPECT_EQ(capacities[5], 6u);
	EXPECT_EQ(capacities[6], 13u);
	EXPECT_EQ(capacities[12], 13u);
	EXPECT_EQ(capacities[13], 27u);

	// above 500 the capacity grows by a quarter
	array<s32> big(500);
	// Fills the reserved capacity completely, so that the next push has to grow.
	big.setUsed(500);
	big.pushBack(1);
	EXPECT_EQ(big.allocatedSize(), 500u + 1u + 125u);

	array<s32> exact;
	exact.setGrowStrategy(EGS_EXACT);
	for (s32 i = 0; i < 10; ++i)
	{
		exact.pushBack(i);
		EXPECT_EQ(exact.allocatedSize(), exact.size());
	}
}

TEST(Array, InsertElementOfSameArray)
{
	// with growth (the storage moves) and without (the elements shift under the reference)
	for (bool roomy : {false, true})
	{
		array<stringc> a;
		a.setGrowStrategy(EGS_EXACT);
		a.pushBack("zero");
		a.pushBack("one");
		a.pushBack("two");
		if (roomy)
			a.reallocate(10);
		// Starting from zero, one, two, this gives two, zero, one, two. The next insert reads
		// a[1], by then "zero", and gives two, zero, zero, one, two; the push then appends "two".
		// An insert that read its argument after moving the elements would store the wrong string.
		a.insert(a[2], 0);
		a.insert(a[1], 1);
		a.pushBack(a[0]);
		ASSERT_EQ(a.size(), 6u);
		const c8* expected[] = {"two", "zero", "zero", "one", "two", "two"};
		for (u32 i = 0; i < 6; ++i)
			EXPECT_EQ(a[i], expected[i]) << "roomy " << roomy << " at " << i;
	}
}

TEST(Array, Erase)
{
	array<s32> a;
	for (s32 i = 0; i < 5; ++i)
		a.pushBack(i);
	// The count runs past the end and is cut to the three elements that exist from index 2 on.
	a.erase(2, 10);
	EXPECT_EQ(contents(a), (std::vector<s32>{0, 1}));

	array<stringc> s;
	for (const c8* t : {"a", "b", "c", "d", "e", "f"})
		s.pushBack(t);
	s.erase(1, 2);
	ASSERT_EQ(s.size(), 4u);
	EXPECT_EQ(s[0], "a");
	EXPECT_EQ(s[1], "d");
	EXPECT_EQ(s[3], "f");
	s.erase(0);
	EXPECT_EQ(s[0], "d");
	// An index past the end, a zero count and a negative count each leave the array as it is.
	s.erase(5, 1);
	s.erase(0, 0);
	s.erase(0, -3);
	EXPECT_EQ(s.size(), 3u);
	s.erase(2);
	EXPECT_EQ(s.getLast(), "e");
}

TEST(Array, SortAndSearch)
{
	array<s32> a;
	EXPECT_EQ(a.binarySearch(3), -1);
	const s32 values[] = {9, 3, 7, 1, 8, 2, 2, 6, 0, 5, 4};
	for (s32 v : values)
		a.pushBack(v);
	EXPECT_EQ(a.linearSearch(8), 4);
	EXPECT_EQ(a.linearSearch(42), -1);

	// binary search sorts an unsorted array first
	const s32 at = a.binarySearch(7);
	EXPECT_EQ(contents(a), (std::vector<s32>{0, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9}));
	// Index 8 and not 7, because the duplicate 2 takes a place of its own.
	EXPECT_EQ(at, 8);
	EXPECT_EQ(a.binarySearch(10), -1);
	EXPECT_EQ(a.binarySearch(-1), -1);
	// Either of the two equal elements may be found, so the value is checked and not the index.
	EXPECT_EQ(a[a.binarySearch(2)], 2);
	for (s32 v = 0; v < 10; ++v)
		EXPECT_EQ(a[a.binarySearch(v)], v);

	// sorting strings and many elements
	array<stringc> names;
	for (const c8* t : {"pear", "apple", "fig", "banana"})
		names.pushBack(t);
	names.sort();
	EXPECT_EQ(names[0], "apple");
	EXPECT_EQ(names[3], "pear");

	array<s32> many;
	// 7919 shares no factor with 1000, so the products modulo 1000 hit each of 0 to 999 once, in
	// scrambled order; after sorting, element i must equal i.
	for (s32 i = 0; i < 1000; ++i)
		many.pushBack((i * 7919) % 1000);
	many.sort();
	for (s32 i = 0; i < 1000; ++i)
		EXPECT_EQ(many[i], i);
}

TEST(Array, CopyClearAndReallocate)
{
	array<stringc> a;
	a.pushBack("x");
	a.pushBack("y");
	array<stringc> b(a);
	EXPECT_EQ(b.allocatedSize(), a.allocatedSize());
	EXPECT_TRUE(a == b);
	b = b;
	EXPECT_EQ(b.size(), 2u);
	b[0] = "changed";
	EXPECT_EQ(a[0], "x");

	array<stringc> moved(std::move(b));
	EXPECT_EQ(b.size(), 0u);
	EXPECT_EQ(moved[0], "changed");
	b = std::move(moved);
	EXPECT_EQ(b[1], "y");

	// Reallocating below the size drops the elements that no longer fit.
	b.reallocate(1);
	EXPECT_EQ(b.size(), 1u);
	b.reallocate(10, false);
	// With false as second argument a smaller request does not shrink the storage, so the capacity
	// stays at 10.
	b.reallocate(5, false);
	EXPECT_EQ(b.allocatedSize(), 10u);
	b.clear();
	EXPECT_EQ(b.size(), 0u);
	EXPECT_EQ(b.allocatedSize(), 0u);
	EXPECT_EQ(b.pointer(), nullptr);
	EXPECT_TRUE(b.isSorted());

	// growing strings by setUsed gives empty, destructible elements
	b.setUsed(3);
	EXPECT_EQ(b[2], "");
	b.setUsed(1);
	EXPECT_EQ(b.size(), 1u);
}

TEST(Array, AdoptedStorage)
{
	s32 external[4] = {4, 3, 2, 1};
	{
		array<s32> a;
		// The third argument says whether the elements are already in order, the fourth whether
		// the array may free the memory. Here it may not, since external lives on the stack.
		a.setPointer(external, 4, false, false);
		EXPECT_EQ(a.size(), 4u);
		EXPECT_EQ(a.pointer(), external);
		a.sort();
		EXPECT_EQ(external[0], 1);
		// growing leaves the adopted memory to its owner and owns the new storage
		a.pushBack(5);
		EXPECT_NE(a.pointer(), external);
		EXPECT_EQ(contents(a), (std::vector<s32>{1, 2, 3, 4, 5}));
	}
	EXPECT_EQ(external[3], 4);

	qelAllocator<s32> alloc;
	s32* owned = alloc.allocate(2);
	owned[0] = 1;
	owned[1] = 2;
	array<s32> b;
	b.setPointer(owned, 2, true);
	EXPECT_TRUE(b.isSorted());
	EXPECT_EQ(b.binarySearch(2), 1);
}

TEST(Array, StorageGoesThroughTheEmbeddedAllocator)
{
	typedef string<c8, CountingAllocator<c8> > countedString;
	{
		array<countedString, CountingAllocator<countedString> > a;
		for (s32 i = 0; i < 20; ++i)
			a.pushBack(countedString(i));
		// Strings 0 to 19 become 0, 3, 1, 2, 3, 4 and so on; erasing the first five leaves 4 to
		// 19, which joined give the text expected below.
		a.insert(a[3], 1);
		a.erase(0, 5);
		countedString joined;
		for (const countedString& s : a)
			joined += s;
		EXPECT_EQ(joined, "45678910111213141516171819");
		array<countedString, CountingAllocator<countedString> > copy(a);
		copy.sort();
		// Strings sort by character, not by number, so "10" comes before "4".
		EXPECT_EQ(copy[0], "10");
		EXPECT_GT(liveBlocks, 0);
	}
	// Checked after the inner scope, once the destructors of the arrays and strings have returned
	// their blocks.
	EXPECT_EQ(liveBlocks, 0);
}
