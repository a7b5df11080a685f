// Base class of every engine object: an intrusive reference count, a debug label and one
// pointer of host data that travels with the object.
#ifndef QEL_I_REFERENCE_COUNTED_H_INCLUDED
#define QEL_I_REFERENCE_COUNTED_H_INCLUDED

#include "qelTypes.h"

namespace qel
{

//! Every engine interface derives from this class as a virtual base, so an object that
//! implements several interfaces has exactly one counter.
/** The count starts at 1 and belongs to whoever created the object; the drop that brings it
to 0 deletes the object. The counter is a plain integer: objects live on one thread. Copying a
derived value copies all three fields as they are, the count included. */
class IReferenceCounted
{
public:
	IReferenceCounted()
		: DebugName(0), ReferenceCounter(1), UserData(0)
	{
	}

	virtual ~IReferenceCounted()
	{
	}

	//! Adds one holder.
	void grab() const
	{
		++ReferenceCounter;
	}

	//! Removes one holder; deletes the object and returns true when none is left.
	bool drop() const
	{
		QEL_ASSERT(ReferenceCounter > 0);
		--ReferenceCounter;
		if (!ReferenceCounter)
		{
			delete this;
			return true;
		}
		return false;
	}

	//! Current number of holders.
	s32 getReferenceCount() const
	{
		return ReferenceCounter;
	}

	//! The host's pointer attached to this object (the engine never reads it).
	void* getUserData() const
	{
		return UserData;
	}

	//! Replaces the host's pointer.
	void setUserData(void* data)
	{
		UserData = data;
	}

	//! Diagnostic label, or null; not owned.
	const c8* getDebugName() const
	{
		return DebugName;
	}

protected:
	//! Sets the diagnostic label; the text must outlive the object.
	void setDebugName(const c8* newName)
	{
		DebugName = newName;
	}

private:
	const c8* DebugName;
	mutable s32 ReferenceCounter;
	void* UserData;
};

} // end namespace qel

#endif
