// Helpers shared by the GUI tests of the exported interface: rectangles, host-built engine paths,
// a table check of boolean setter and getter pairs, and a fixture with a device, its GUI
// environment and saved GUI files to look attributes up in.
#ifndef QEL_TESTS_GUI_CAPI_SUPPORT_H_INCLUDED
#define QEL_TESTS_GUI_CAPI_SUPPORT_H_INCLUDED

#include "qelvanta-c.h"
#include "core/qelString.h"
#include "support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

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

//! An engine path that getpath builds in host memory; it ends when replaced and with this.
class HostPath
{
public:
	HostPath() = default;
	HostPath(const HostPath&) = delete;
	HostPath& operator=(const HostPath&) = delete;
	~HostPath() { release(); }

	//! The path of text; the one held before ends first.
	const QelPath* set(const char* text)
	{
		EXPECT_LE(sizeofpath(), sizeof(Memory));
		release();
		Used = true;
		return getpath(Memory, text);
	}
	void release()
	{
		if (Used)
			destroy(reinterpret_cast<qel::io::path*>(Memory));
		Used = false;
	}

private:
	alignas(8) char Memory[64];
	bool Used = false;
};

//! A console device over the null driver and its GUI environment, made for each test.
struct GuiDeviceFixture : testing::Test
{
	QelDevice* device = nullptr;
	QelGUIEnvironment* env = nullptr;
	QelGUIElement* root = nullptr;
	HostPath hostPath;
	qel::test::TempFolder folder{"qelguicapi"};

	void SetUp() override
	{
		device = createNullDevice();
		ASSERT_NE(device, nullptr);
		env = DeviceGetGUIEnvironment(device);
		ASSERT_NE(env, nullptr);
		root = GUIEnvironmentGetRootGUIElement(env);
	}
	void TearDown() override
	{
		DeviceDrop(&device);
		hostPath.release();
	}

	const QelPath* path(const std::string& text) { return hostPath.set(text.c_str()); }

	//! The element's saved file with its wide characters narrowed, to look attributes up in.
	std::string saved(QelGUIElement* e)
	{
		const std::string file = folder / "saved.xml";
		EXPECT_TRUE(GUIEnvironmentSaveGUIByPath(env, path(file), e));
		std::ifstream in(file, std::ios::binary);
		std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), text;
		for (char c : bytes)
			if (c)
				text += c;
		std::remove(file.c_str());
		return text;
	}

	//! A key pressed down, posted to the GUI environment.
	void keyDown(uint32_t code)
	{
		QelEvent e;
		std::memset(&e, 0, sizeof(e));
		e.type = QEL_EVENT_KEY;
		e.u.key.key = code;
		e.u.key.pressedDown = true;
		GUIEnvironmentPostEventFromUser(env, &e);
	}
	void mouse(QelMouseEvent kind, int32_t x, int32_t y)
	{
		QelEvent e;
		std::memset(&e, 0, sizeof(e));
		e.type = QEL_EVENT_MOUSE;
		e.u.mouse.kind = kind;
		e.u.mouse.x = x;
		e.u.mouse.y = y;
		GUIEnvironmentPostEventFromUser(env, &e);
	}
	void click(int32_t x, int32_t y)
	{
		mouse(QEL_MOUSE_LEFT_DOWN, x, y);
		mouse(QEL_MOUSE_LEFT_UP, x, y);
	}

	//! Whether a saved file holds the attribute name with the value.
	static bool has(const std::string& text, const char* name, const char* value)
	{
		return text.find(std::string("name=\"") + name + "\" value=\"" + value + "\"") != std::string::npos;
	}
};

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
