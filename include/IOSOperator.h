// Operating-system services: version text, clipboard, processor speed and memory.
#ifndef QEL_I_OS_OPERATOR_H_INCLUDED
#define QEL_I_OS_OPERATOR_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/qelString.h"

namespace qel
{

//! Interface of the operating-system services.
class IOSOperator : public virtual IReferenceCounted
{
public:
	//! Description of the operating system, fixed when the object was made.
	virtual const core::stringc& getOperatingSystemVersion() const = 0;

	//! Puts the text on the system clipboard as plain text; an empty text does nothing.
	virtual void copyToClipboard(const c8* text) const = 0;

	//! The clipboard's plain text, or null; valid until the next clipboard call of this object.
	virtual const c8* getTextFromClipboard() const = 0;

	//! Speed of the first processor in MHz into *mhz (if not null); false when unknown.
	virtual bool getProcessorSpeedMHz(u32* mhz) const = 0;

	//! Installed and available physical memory in KiB into the non-null pointers; false when unknown.
	virtual bool getSystemMemory(u32* total, u32* available) const = 0;

	virtual ~IOSOperator() {}
};

} // end namespace qel

#endif
