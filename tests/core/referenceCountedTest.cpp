// Reference counting, user data and copying of the engine's base class.
#include <gtest/gtest.h>
#include "IReferenceCounted.h"

using namespace qel;

namespace
{

// Counts its destructions in an int owned by the test, which must outlive the object.
class CCounted : public virtual IReferenceCounted
{
public:
	explicit CCounted(int* destroyed) : Destroyed(destroyed) {}
	~CCounted() override { ++*Destroyed; }
	void label(const c8* name) { setDebugName(name); }

private:
	int* Destroyed;
};

class IFirst : public virtual IReferenceCounted
{
};

class ISecond : public virtual IReferenceCounted
{
};

// Both interfaces inherit the base virtually, so the object holds one counter. Without that, each
// path would carry its own count and user data.
class CBoth : public IFirst, public ISecond
{
public:
	explicit CBoth(int* destroyed) : Destroyed(destroyed) {}
	~CBoth() override { ++*Destroyed; }

private:
	int* Destroyed;
};

} // end anonymous namespace

TEST(ReferenceCounted, DropDestroysAtZero)
{
	int destroyed = 0;
	CCounted* fresh = new CCounted(&destroyed);
	// A new object starts with one reference, owned by its creator, so a single drop destroys it
	// and returns true.
	EXPECT_EQ(fresh->getReferenceCount(), 1);
	EXPECT_TRUE(fresh->drop());
	EXPECT_EQ(destroyed, 1);

	CCounted* shared = new CCounted(&destroyed);
	shared->grab();
	EXPECT_EQ(shared->getReferenceCount(), 2);
	// False means that a reference remains, so the object may still be read below.
	EXPECT_FALSE(shared->drop());
	EXPECT_EQ(destroyed, 1);
	EXPECT_EQ(shared->getReferenceCount(), 1);
	EXPECT_TRUE(shared->drop());
	EXPECT_EQ(destroyed, 2);
}

TEST(ReferenceCounted, UserDataDebugNameAndCopy)
{
	int destroyed = 0;
	int hostData = 7;
	// This object lives on the stack: its scope destroys it whatever the count says, so it must
	// not be dropped to zero.
	CCounted a(&destroyed);
	EXPECT_EQ(a.getUserData(), nullptr);
	EXPECT_EQ(a.getDebugName(), nullptr);
	a.setUserData(&hostData);
	a.label("mesh");
	a.grab();

	// copying a derived value copies all three fields, the count included
	CCounted b(a);
	EXPECT_EQ(b.getUserData(), &hostData);
	EXPECT_STREQ(b.getDebugName(), "mesh");
	EXPECT_EQ(b.getReferenceCount(), 2);
}

TEST(ReferenceCounted, OneCounterForSeveralInterfaces)
{
	int destroyed = 0;
	CBoth* both = new CBoth(&destroyed);
	IFirst* first = both;
	ISecond* second = both;
	first->grab();
	EXPECT_EQ(second->getReferenceCount(), 2);
	second->setUserData(&destroyed);
	EXPECT_EQ(first->getUserData(), &destroyed);
	// The creator's reference and the one taken through first are both released, each through a
	// different interface.
	EXPECT_FALSE(second->drop());
	EXPECT_TRUE(first->drop()); // deletes through the virtual destructor
	EXPECT_EQ(destroyed, 1);
}
