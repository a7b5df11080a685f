// Doubly linked list whose nodes are allocated through the engine's allocator.
#ifndef QEL_CORE_LIST_H_INCLUDED
#define QEL_CORE_LIST_H_INCLUDED

#include "qelTypes.h"
#include "core/qelAllocator.h"
#include <type_traits>
#include <utility>

namespace qel
{
namespace core
{

//! Doubly linked list owning its nodes and elements.
template <class T>
class list
{
private:
	//! One node: links first, then the element.
	struct SKListNode
	{
		explicit SKListNode(const T& e) : Next(0), Prev(0), Element(e) {}

		SKListNode* Next;
		SKListNode* Prev;
		T Element;
	};

	//! Iterator over elements of type E (T or const T).
	template <class E>
	class IteratorBase
	{
	public:
		IteratorBase() : Current(0) {}

		//! A mutable iterator converts to a constant one.
		template <class E2, class = typename std::enable_if<std::is_convertible<E2*, E*>::value>::type>
		IteratorBase(const IteratorBase<E2>& other) : Current(other.Current) {}

		IteratorBase& operator++() { Current = Current->Next; return *this; }
		IteratorBase& operator--() { Current = Current->Prev; return *this; }
		IteratorBase operator++(int) { IteratorBase tmp = *this; Current = Current->Next; return tmp; }
		IteratorBase operator--(int) { IteratorBase tmp = *this; Current = Current->Prev; return tmp; }

		//! Moves num nodes forward (backward for a negative num), stopping at the end.
		IteratorBase& operator+=(s32 num)
		{
			if (num > 0)
				while (num-- && Current)
					++(*this);
			else
				while (num++ && Current)
					--(*this);
			return *this;
		}

		IteratorBase operator+(s32 num) const { IteratorBase tmp = *this; return tmp += num; }
		IteratorBase& operator-=(s32 num) { return (*this) += (-num); }
		IteratorBase operator-(s32 num) const { return (*this) + (-num); }

		template <class E2>
		bool operator==(const IteratorBase<E2>& other) const { return Current == other.Current; }
		template <class E2>
		bool operator!=(const IteratorBase<E2>& other) const { return Current != other.Current; }

		E& operator*() const { return Current->Element; }
		E* operator->() const { return &Current->Element; }

	private:
		explicit IteratorBase(SKListNode* begin) : Current(begin) {}

		SKListNode* Current;

		friend class list<T>;
		template <class>
		friend class IteratorBase;
	};

public:
	//! Bidirectional iterator over the elements; the end iterator is null.
	typedef IteratorBase<T> Iterator;
	//! The same over constant elements; an Iterator converts to it.
	typedef IteratorBase<const T> ConstIterator;

	//! An empty list.
	list()
		: First(0), Last(0), Size(0)
	{
	}

	//! Deep copy.
	list(const list<T>& other)
		: First(0), Last(0), Size(0)
	{
		*this = other;
	}

	//! Takes over the other's nodes; the other is left empty.
	list(list<T>&& other) noexcept
		: First(0), Last(0), Size(0)
	{
		swap(other);
	}

	~list()
	{
		clear();
	}

	//! Deep copy of the other's elements in order.
	list<T>& operator=(const list<T>& other)
	{
		if (&other == this)
			return *this;
		clear();
		for (SKListNode* node = other.First; node; node = node->Next)
			pushBack(node->Element);
		return *this;
	}

	//! Exchanges nodes with the other list.
	list<T>& operator=(list<T>&& other) noexcept
	{
		swap(other);
		return *this;
	}

	//! Number of elements.
	u32 size() const
	{
		return Size;
	}

	//! True when there are no elements.
	bool empty() const
	{
		return First == 0;
	}

	//! Destroys every element and releases every node.
	void clear()
	{
		while (First)
		{
			SKListNode* next = First->Next;
			allocator.destruct(First);
			allocator.deallocate(First);
			First = next;
		}
		Last = 0;
		Size = 0;
	}

	//! Appends a copy of element.
	void pushBack(const T& element)
	{
		SKListNode* node = createNode(element);
		if (First == 0)
			First = node;
		node->Prev = Last;
		if (Last != 0)
			Last->Next = node;
		Last = node;
	}

	//! Inserts a copy of element at the front.
	void pushFront(const T& element)
	{
		SKListNode* node = createNode(element);
		if (First == 0)
		{
			Last = node;
			First = node;
		}
		else
		{
			node->Next = First;
			First->Prev = node;
			First = node;
		}
	}

	//! Iterator of the first element (the end iterator when empty).
	Iterator begin() { return Iterator(First); }
	ConstIterator begin() const { return ConstIterator(First); }

	//! The end iterator (null).
	Iterator end() { return Iterator(0); }
	ConstIterator end() const { return ConstIterator(0); }

	//! Iterator of the last element (the end iterator when empty).
	Iterator getLast() { return Iterator(Last); }
	ConstIterator getLast() const { return ConstIterator(Last); }

	//! Inserts a copy of element after the node of it (which must not be the end).
	void insertAfter(const Iterator& it, const T& element)
	{
		link(it.Current, createNode(element), &SKListNode::Next, &SKListNode::Prev, Last);
	}

	//! Inserts a copy of element before the node of it (which must not be the end).
	void insertBefore(const Iterator& it, const T& element)
	{
		link(it.Current, createNode(element), &SKListNode::Prev, &SKListNode::Next, First);
	}

	//! Removes the element of it and returns the iterator of the following one.
	Iterator erase(Iterator it)
	{
		Iterator returnIterator(it);
		++returnIterator;

		if (it.Current == First)
			First = it.Current->Next;
		else
			it.Current->Prev->Next = it.Current->Next;

		if (it.Current == Last)
			Last = it.Current->Prev;
		else
			it.Current->Next->Prev = it.Current->Prev;

		allocator.destruct(it.Current);
		allocator.deallocate(it.Current);
		--Size;
		return returnIterator;
	}

	//! Exchanges all nodes with the other list.
	void swap(list<T>& other) noexcept
	{
		std::swap(First, other.First);
		std::swap(Last, other.Last);
		std::swap(Size, other.Size);
		std::swap(allocator, other.allocator);
	}

private:
	// links node beside at in the direction "ahead"; outer is the list end on that side
	static void link(SKListNode* at, SKListNode* node, SKListNode* SKListNode::*ahead,
		SKListNode* SKListNode::*behind, SKListNode*& outer)
	{
		node->*ahead = at->*ahead;
		if (at->*ahead)
			(at->*ahead)->*behind = node;
		node->*behind = at;
		at->*ahead = node;
		if (at == outer)
			outer = node;
	}

	SKListNode* createNode(const T& element)
	{
		SKListNode* node = allocator.allocate(1);
		allocator.construct(node, element);
		++Size;
		return node;
	}

	SKListNode* First;
	SKListNode* Last;
	u32 Size;
	qelAllocator<SKListNode> allocator;
};

} // end namespace core
} // end namespace qel

#endif
