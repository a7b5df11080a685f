// Helpers shared by the GUI tests of the exported interface: rectangles, ending host-built
// engine strings, and a table check of boolean setter and getter pairs.
#ifndef QEL_TESTS_GUI_CAPI_SUPPORT_H_INCLUDED
#define QEL_TESTS_GUI_CAPI_SUPPORT_H_INCLUDED

#include "qelvanta-c.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

namespace guicapi
{

//! Ends the life of an engine string that getpath or getstringw built in host memory.
template <class T>
void destroy(T* p)
{
	p->~T();
}

inline QelRecti R(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
	QelRecti r = {{x1, y1}, {x2, y2}};
	return r;
}

inline bool same(const QelRecti& a, const QelRecti& b)
{
	return std::memcmp(&a, &b, sizeof(a)) == 0;
}

//! A console device over the null driver, or null.
inline QelDevice* createNullDevice()
{
	QelCreationParameters p;
	qelDefaultCreationParameters(&p);
	p.deviceType = QEL_DEVICE_CONSOLE;
	p.driverType = QEL_DRIVER_NULL;
	return CreateDeviceEx(&p, nullptr);
}

//! A boolean setting: its setter, its getter and the value it starts with.
template <class H>
struct Flag
{
	void (*set)(H*, bool);
	bool (*get)(H*);
	bool initial;
};

//! Each flag starts at its value and reads back the opposite once set to it.
template <class H>
void checkFlags(H* h, std::initializer_list<Flag<H>> flags)
{
	int i = 0;
	for (const Flag<H>& f : flags)
	{
		EXPECT_EQ(f.get(h), f.initial) << "flag " << i;
		f.set(h, !f.initial);
		EXPECT_EQ(f.get(h), !f.initial) << "flag " << i;
		++i;
	}
}

} // namespace guicapi

#endif
