// Base of every object that saves and loads its state through an attribute collection.
#ifndef QEL_I_ATTRIBUTE_EXCHANGING_OBJECT_H_INCLUDED
#define QEL_I_ATTRIBUTE_EXCHANGING_OBJECT_H_INCLUDED

#include "IReferenceCounted.h"

namespace qel
{
namespace io
{

class IAttributes;

//! Bits of SAttributeReadWriteOptions::Flags.
enum EAttributeReadWriteFlags : s32
{
	//! Written for an editor: some objects add an empty entry for the user to fill.
	ARWF_FOR_EDITOR = 2,
	//! File paths are written relative to SAttributeReadWriteOptions::Filename.
	ARWF_USE_RELATIVE_PATHS = 4
};

//! Options of serializeAttributes and deserializeAttributes.
struct SAttributeReadWriteOptions
{
	SAttributeReadWriteOptions()
		: Flags(0), Filename(0)
	{
	}

	//! Bit set of EAttributeReadWriteFlags.
	s32 Flags;
	//! File against which relative paths are formed, or null.
	const fschar_t* Filename;
};

static_assert(sizeof(SAttributeReadWriteOptions) == (QEL_64BIT ? 16 : 8),
	"SAttributeReadWriteOptions crosses the C interface");

//! An object that writes its properties into attributes and reads them back.
class IAttributeExchangingObject : public virtual IReferenceCounted
{
public:
	//! Writes the object's properties into out.
	virtual void serializeAttributes(IAttributes* /*out*/, SAttributeReadWriteOptions* /*options*/ = 0) const
	{
	}

	//! Reads the object's properties from in.
	virtual void deserializeAttributes(IAttributes* /*in*/, SAttributeReadWriteOptions* /*options*/ = 0)
	{
	}
};

} // end namespace io
} // end namespace qel

#endif
