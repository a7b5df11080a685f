// Linked list editing and iteration; red-black map order, uniqueness and balance.
#include <gtest/gtest.h>
#include "corePrinters.h"
#include "core/qelList.h"
#include "core/qelMap.h"
#include "core/qelString.h"
#include <set>
#include <vector>

using namespace qel;
using namespace qel::core;

namespace
{

template <class L>
std::vector<stringc> forward(const L& l)
{
	std::vector<stringc> out;
	for (typename L::ConstIterator it = l.begin(); it != l.end(); ++it)
		out.push_back(*it);
	return out;
}

// Walks the previous links, which forward() never touches, so a node linked in one direction only
// shows up as a difference between the two. Stepping back from the first node gives end(), which
// is what stops the loop.
template <class L>
std::vector<stringc> backward(const L& l)
{
	std::vector<stringc> out;
	for (typename L::ConstIterator it = l.getLast(); it != l.end(); --it)
		out.push_back(*it);
	return out;
}

// black height of the subtree, or -1 when a red node has a red child or the heights differ
template <class M>
s32 blackHeight(const typename M::Node* n)
{
	// A missing child counts as a black leaf of height 1, so an empty tree also gives 1.
	if (!n)
		return 1;
	if (n->isRed() && ((n->getLeftChild() && n->getLeftChild()->isRed()) ||
						  (n->getRightChild() && n->getRightChild()->isRed())))
		return -1;
	const s32 l = blackHeight<M>(n->getLeftChild());
	const s32 r = blackHeight<M>(n->getRightChild());
	// A failure on the right is caught as well: r is then -1 while l is at least 1, so they
	// differ.
	if (l < 0 || l != r)
		return -1;
	// Red nodes add nothing: a black root with two red leaves has height 2, the same as a black
	// root alone.
	return l + (n->isRed() ? 0 : 1);
}

} // end anonymous namespace

TEST(List, InsertEraseAndIterate)
{
	typedef list<stringc> L;
	L l;
	EXPECT_TRUE(l.empty());
	EXPECT_EQ(l.begin(), l.end());
	l.pushBack("b");
	l.pushFront("a");
	l.pushBack("d");
	L::Iterator it = l.begin() + 1;
	l.insertAfter(it, "c");
	l.insertBefore(l.begin(), "start");
	l.insertAfter(l.getLast(), "end");
	EXPECT_EQ(l.size(), 6u);
	EXPECT_EQ(forward(l), (std::vector<stringc>{"start", "a", "b", "c", "d", "end"}));
	EXPECT_EQ(backward(l), (std::vector<stringc>{"end", "d", "c", "b", "a", "start"}));

	// erase returns the following node; erasing the ends moves First and Last
	it = l.begin() + 2;
	// The list is start, a, b, c, d, end here, so this removes "b" and the iterator moves on to
	// "c".
	it = l.erase(it);
	EXPECT_EQ(*it, "c");
	l.erase(l.begin());
	EXPECT_EQ(l.erase(l.getLast()), l.end());
	EXPECT_EQ(forward(l), (std::vector<stringc>{"a", "c", "d"}));
	EXPECT_EQ(backward(l), (std::vector<stringc>{"d", "c", "a"}));
	EXPECT_EQ(l.size(), 3u);

	L copy(l);
	*copy.begin() = "changed";
	EXPECT_EQ(*l.begin(), "a");
	copy = copy;
	EXPECT_EQ(copy.size(), 3u);
	l.clear();
	EXPECT_TRUE(l.empty());
	EXPECT_EQ(l.size(), 0u);
	EXPECT_EQ(l.getLast(), l.end());
	// Inserting after clear() shows that both end pointers were reset and do not refer to deleted
	// nodes.
	l.pushBack("again");
	EXPECT_EQ(forward(l), std::vector<stringc>{"again"});

	// a string splits into a list as into an array
	list<stringc> parts;
	// The two spaces enclose an empty piece, which is left out of both the list and the returned
	// count.
	EXPECT_EQ(stringc("x y  z").split(parts, " "), 3u);
	EXPECT_EQ(forward(parts), (std::vector<stringc>{"x", "y", "z"}));
}

TEST(Map, OrderUniquenessAndBalance)
{
	typedef map<s32, stringc> M;
	M m;
	EXPECT_TRUE(m.getIterator().atEnd());
	EXPECT_EQ(m.find(1), nullptr);

	std::set<s32> keys;
	for (s32 i = 0; i < 300; ++i)
	{
		// 211 is prime, so the first 211 values of i give each key from 0 to 210 once and the
		// other 89 are repeats. The std::set serves as the reference for which inserts must
		// succeed.
		const s32 k = (i * 37) % 211; // repeats keys from i = 211 on
		const bool fresh = keys.insert(k).second;
		EXPECT_EQ(m.insert(k, stringc(i)), fresh) << k;
	}
	EXPECT_EQ(m.size(), keys.size());
	EXPECT_GT(blackHeight<M>(m.getRoot()), 0);
	EXPECT_FALSE(m.getRoot()->isRed());

	// a rejected insert keeps the first value
	EXPECT_FALSE(m.insert(37, "other"));
	// Key 37 was first inserted at i = 1 and came up again at i = 212; the value must still be
	// that of the first.
	EXPECT_EQ(m.find(37)->getValue(), "1");
	m.set(37, "replaced");
	EXPECT_EQ(m.find(37)->getValue(), "replaced");

	std::vector<s32> inOrder;
	for (const M::Node& n : m)
		inOrder.push_back(n.getKey());
	EXPECT_EQ(inOrder, std::vector<s32>(keys.begin(), keys.end()));

	// parent-last: each node after its children, every node once
	std::set<const M::Node*> seen;
	for (M::ParentLastIterator it = m.getParentLastIterator(); !it.atEnd(); ++it)
	{
		if (it->getLeftChild())
		{
			EXPECT_TRUE(seen.count(it->getLeftChild()));
		}
		if (it->getRightChild())
		{
			EXPECT_TRUE(seen.count(it->getRightChild()));
		}
		// Fails if the iterator visits a node twice; together with the size check after the loop,
		// this proves that each node is visited exactly once.
		EXPECT_TRUE(seen.insert(it.getNode()).second);
	}
	EXPECT_EQ(seen.size(), keys.size());

	m.clear();
	EXPECT_EQ(m.size(), 0u);
	EXPECT_TRUE(m.empty());
	EXPECT_TRUE(m.insert(5, "five"));
	EXPECT_EQ(m.find(5)->getValue(), "five");
}

TEST(Map, AscendingAndDescendingInsertionsStayBalanced)
{
	// Sorted input is the worst case for a tree without rebalancing, which would degrade into a
	// chain of 1000 nodes.
	for (bool ascending : {true, false})
	{
		map<stringc, s32> m;
		for (s32 i = 0; i < 1000; ++i)
		{
			// Keys are padded to four digits, 5 becoming "0005", so that string order agrees with
			// numeric order.
			stringc key(ascending ? i : 999 - i);
			while (key.size() < 4)
				key = stringc("0") + key;
			EXPECT_TRUE(m.insert(key, i));
		}
		// The extra parentheses keep the preprocessor from splitting the macro argument at the
		// comma inside the template arguments.
		EXPECT_GT((blackHeight<map<stringc, s32>>(m.getRoot())), 0);
		EXPECT_EQ(m.begin()->getKey(), "0000");
		// In the descending run key 500 is 999 - i, so it was stored with i = 499.
		EXPECT_EQ(m.find("0500")->getValue(), ascending ? 500 : 499);
	}
}
