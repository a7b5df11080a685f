// Ordered map with unique keys: a red-black tree over the key type's < and ==.
#ifndef QEL_CORE_MAP_H_INCLUDED
#define QEL_CORE_MAP_H_INCLUDED

#include "qelTypes.h"
#include <utility>

namespace qel
{
namespace core
{

//! Red-black tree from unique keys to values; nodes come from the global allocation operator.
template <class KeyType, class ValueType>
class map
{
public:
	//! One entry: links, key, value and colour.
	class Node
	{
	public:
		const KeyType& getKey() const { return Key; }
		ValueType& getValue() { return Value; }
		const ValueType& getValue() const { return Value; }
		void setValue(const ValueType& v) { Value = v; }

		Node* getLeftChild() const { return LeftChild; }
		Node* getRightChild() const { return RightChild; }
		Node* getParent() const { return Parent; }
		bool isRed() const { return IsRed; }
		bool isRoot() const { return Parent == 0; }
		bool isLeftChild() const { return Parent != 0 && Parent->LeftChild == this; }
		bool isRightChild() const { return Parent != 0 && Parent->RightChild == this; }

	private:
		Node(const KeyType& k, const ValueType& v)
			: LeftChild(0), RightChild(0), Parent(0), Key(k), Value(v), IsRed(true)
		{
		}

		Node* LeftChild;
		Node* RightChild;
		Node* Parent;
		KeyType Key;
		ValueType Value;
		bool IsRed;

		friend class map<KeyType, ValueType>;
	};

	//! In-order (ascending key) iterator; past the last node it is at its end.
	class Iterator
	{
	public:
		Iterator() : Cur(0) {}
		explicit Iterator(Node* first) : Cur(first) {}

		bool atEnd() const { return Cur == 0; }
		Node* getNode() const { return Cur; }
		Iterator& operator++() { Cur = successor(Cur); return *this; }
		Node& operator*() const { return *Cur; }
		Node* operator->() const { return Cur; }
		bool operator==(const Iterator& other) const { return Cur == other.Cur; }
		bool operator!=(const Iterator& other) const { return Cur != other.Cur; }

	private:
		static Node* successor(Node* n)
		{
			if (!n)
				return 0;
			if (n->getRightChild())
				return leftmost(n->getRightChild());
			while (n->isRightChild())
				n = n->getParent();
			return n->getParent();
		}

		Node* Cur;
	};

	//! Parent-last iterator: every node comes after both of its subtrees.
	class ParentLastIterator
	{
	public:
		ParentLastIterator() : Cur(0) {}
		explicit ParentLastIterator(Node* root) : Cur(deepestFirst(root)) {}

		bool atEnd() const { return Cur == 0; }
		Node* getNode() const { return Cur; }
		ParentLastIterator& operator++()
		{
			if (!Cur)
				return *this;
			if (Cur->isLeftChild() && Cur->getParent()->getRightChild())
				Cur = deepestFirst(Cur->getParent()->getRightChild());
			else
				Cur = Cur->getParent();
			return *this;
		}
		Node& operator*() const { return *Cur; }
		Node* operator->() const { return Cur; }

	private:
		// the first node in parent-last order below n: go left where possible, else right
		static Node* deepestFirst(Node* n)
		{
			while (n && (n->getLeftChild() || n->getRightChild()))
				n = n->getLeftChild() ? n->getLeftChild() : n->getRightChild();
			return n;
		}

		Node* Cur;
	};

	//! An empty map.
	map()
		: Root(0), Size(0)
	{
	}

	//! Takes over the other's nodes; the other is left empty.
	map(map<KeyType, ValueType>&& other) noexcept
		: Root(other.Root), Size(other.Size)
	{
		other.Root = 0;
		other.Size = 0;
	}

	map<KeyType, ValueType>& operator=(map<KeyType, ValueType>&& other) noexcept
	{
		swap(other);
		return *this;
	}

	// nodes are linked to their parents; copying is not offered
	map(const map<KeyType, ValueType>&) = delete;
	map<KeyType, ValueType>& operator=(const map<KeyType, ValueType>&) = delete;

	~map()
	{
		clear();
	}

	//! Adds the pair; returns false and leaves the map unchanged when the key exists.
	bool insert(const KeyType& keyNew, const ValueType& v)
	{
		// find the place before allocating, so a duplicate costs nothing
		Node* parent = 0;
		bool toLeft = false;
		for (Node* cur = Root; cur;)
		{
			if (keyNew == cur->Key)
				return false;
			parent = cur;
			toLeft = keyNew < cur->Key;
			cur = toLeft ? cur->LeftChild : cur->RightChild;
		}

		Node* newNode = new Node(keyNew, v);
		newNode->Parent = parent;
		if (!parent)
			Root = newNode;
		else if (toLeft)
			parent->LeftChild = newNode;
		else
			parent->RightChild = newNode;

		rebalance(newNode);
		++Size;
		return true;
	}

	//! Adds the pair, or replaces the value when the key exists.
	void set(const KeyType& k, const ValueType& v)
	{
		Node* p = find(k);
		if (p)
			p->Value = v;
		else
			insert(k, v);
	}

	//! The node holding the key, or null.
	Node* find(const KeyType& keyToFind) const
	{
		Node* pNode = Root;
		while (pNode != 0)
		{
			if (keyToFind == pNode->Key)
				return pNode;
			pNode = (keyToFind < pNode->Key) ? pNode->LeftChild : pNode->RightChild;
		}
		return 0;
	}

	//! Releases every node.
	void clear()
	{
		ParentLastIterator i(Root);
		while (!i.atEnd())
		{
			Node* p = i.getNode();
			++i; // the iterator still needs the node's parent link
			delete p;
		}
		Root = 0;
		Size = 0;
	}

	//! Number of entries.
	u32 size() const
	{
		return Size;
	}

	//! True when there are no entries.
	bool empty() const
	{
		return Root == 0;
	}

	//! The root node, or null.
	Node* getRoot() const
	{
		return Root;
	}

	//! Ascending key order; range-for visits the nodes.
	Iterator begin() const { return Iterator(leftmost(Root)); }
	Iterator end() const { return Iterator(); }
	Iterator getIterator() const { return begin(); }

	//! Children before their parent (the order in which clear releases nodes).
	ParentLastIterator getParentLastIterator() const { return ParentLastIterator(Root); }

	//! Exchanges all nodes with the other map.
	void swap(map<KeyType, ValueType>& other) noexcept
	{
		std::swap(Root, other.Root);
		std::swap(Size, other.Size);
	}

private:
	static Node* leftmost(Node* n)
	{
		while (n && n->LeftChild)
			n = n->LeftChild;
		return n;
	}

	// restores the red-black rules after inserting the red leaf n
	void rebalance(Node* n)
	{
		while (!n->isRoot() && n->Parent->IsRed)
		{
			Node* parent = n->Parent;
			Node* grand = parent->Parent;
			const bool parentIsLeft = parent == grand->LeftChild;
			Node* uncle = parentIsLeft ? grand->RightChild : grand->LeftChild;
			if (uncle && uncle->IsRed)
			{
				parent->IsRed = false;
				uncle->IsRed = false;
				grand->IsRed = true;
				n = grand;
				continue;
			}
			// an inner child first turns into an outer one
			if (parentIsLeft && n == parent->RightChild)
			{
				n = parent;
				rotateLeft(n);
			}
			else if (!parentIsLeft && n == parent->LeftChild)
			{
				n = parent;
				rotateRight(n);
			}
			n->Parent->IsRed = false;
			grand->IsRed = true;
			if (parentIsLeft)
				rotateRight(grand);
			else
				rotateLeft(grand);
		}
		Root->IsRed = false;
	}

	// replaces the link that pointed at oldChild by newChild
	void relink(Node* oldChild, Node* newChild)
	{
		Node* parent = oldChild->Parent;
		newChild->Parent = parent;
		if (!parent)
			Root = newChild;
		else if (parent->LeftChild == oldChild)
			parent->LeftChild = newChild;
		else
			parent->RightChild = newChild;
	}

	// lifts the child of p on side "up" into p's place; p becomes its child on side "across"
	void rotate(Node* p, Node* Node::*up, Node* Node::*across)
	{
		Node* c = p->*up;
		p->*up = c->*across;
		if (c->*across)
			(c->*across)->Parent = p;
		relink(p, c);
		c->*across = p;
		p->Parent = c;
	}

	void rotateLeft(Node* p)
	{
		rotate(p, &Node::RightChild, &Node::LeftChild);
	}

	void rotateRight(Node* p)
	{
		rotate(p, &Node::LeftChild, &Node::RightChild);
	}

	Node* Root;
	u32 Size;
};

} // end namespace core
} // end namespace qel

#endif
