// Shared pieces of the GUI tests: an environment over the recording driver, an element that
// records the events it gets, and a factory for plain elements so trees can be saved and loaded.
#ifndef QEL_GUI_TEST_SUPPORT_H_INCLUDED
#define QEL_GUI_TEST_SUPPORT_H_INCLUDED

#include "support/plainElementFactory.h"
#include "gui/CGUIEnvironment.h"
#include "gui/IGUIElementFactory.h"
#include "gui/IGUIFont.h"
#include "io/IFileSystem.h"
#include "io/ioTestHelpers.h"
#include "os/qelClock.h"
#include "support/CRecordingDriver.h"
#include "video/ITexture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace qel
{
namespace guitest
{

//! An element that logs the GUI, key and mouse events it receives and can absorb them.
class CProbe : public gui::IGUIElement
{
public:
	CProbe(gui::IGUIEnvironment* env, gui::IGUIElement* parent, const core::recti& r, s32 id = -1)
		: IGUIElement(gui::EGUIET_ELEMENT, env, parent, id, r)
	{
	}

	bool OnEvent(const SEvent& event) override
	{
		if (event.type == EVENT_GUI)
			Gui.push_back(event.gui.kind);
		else
			Input.push_back(event.type);
		if (OnAny)
			OnAny(event);
		if (event.type == EVENT_GUI && event.gui.kind == gui::GUI_FOCUSED && VetoFocus)
			return true;
		if (event.type == EVENT_GUI && event.gui.kind == gui::GUI_FOCUS_LOST && KeepFocus)
			return true;
		if (event.type != EVENT_GUI && AbsorbInput)
			return true;
		return IGUIElement::OnEvent(event);
	}

	std::vector<gui::EGUIEventType> Gui;
	std::vector<EEventType> Input;
	std::function<void(const SEvent&)> OnAny;
	bool VetoFocus = false;
	bool KeepFocus = false;
	bool AbsorbInput = false;
};

using CPlainFactory = qel::test::CPlainElementFactory;

//! A texture of a given size without pixels (the null driver's textures have no size).
class CSizedTexture : public video::ITexture
{
public:
	CSizedTexture(const io::path& name, const core::dimension2du& size) : ITexture(name), Size(size) {}
	void* lock(video::TextureLockMode, u32) override { return 0; }
	void unlock() override {}
	const core::dimension2du& getSourceSize() const override { return Size; }
	const core::dimension2du& getSize() const override { return Size; }
	video::EDriverType getDriverType() const override { return video::DRIVER_NULL; }
	video::ColorFormat getColorFormat() const override { return video::A8R8G8B8; }
	u32 getPitch() const override { return Size.Width * 4; }
	void regenerateMipMaps(void*) override {}

private:
	core::dimension2du Size;
};

//! An environment over a 640 x 480 recording driver, with the virtual clock at 0.
struct GuiFixture
{
	GuiFixture()
	{
		os::Clock::setTime(0);
		fs = io::createFileSystem();
		driver = video::createRecordingDriver(fs);
		env = new gui::CGUIEnvironment(fs, driver, 0);
	}
	~GuiFixture()
	{
		env->drop();
		driver->drop();
		fs->drop();
	}

	gui::IGUIElement* root() { return env->getRootGUIElement(); }

	//! Posts a mouse event; buttons are the EMouseButtonMask bits held.
	bool mouse(EMouseEvent kind, s32 x, s32 y, f32 wheel = 0, u32 buttons = 0)
	{
		SEvent e;
		std::memset(&e, 0, sizeof(e));
		e.type = EVENT_MOUSE;
		e.mouse.x = x;
		e.mouse.y = y;
		e.mouse.kind = kind;
		e.mouse.wheel = wheel;
		e.mouse.buttonStates = buttons;
		return env->postEventFromUser(e);
	}

	//! Posts a key event, down unless said otherwise, with the character the key types.
	bool key(EKEY_CODE code, bool shift = false, bool control = false, bool down = true, wchar_t character = 0)
	{
		SEvent e;
		std::memset(&e, 0, sizeof(e));
		e.type = EVENT_KEY;
		e.key.key = code;
		e.key.character = character;
		e.key.pressedDown = down;
		e.key.shift = shift;
		e.key.control = control;
		return env->postEventFromUser(e);
	}

	io::IFileSystem* fs;
	video::CRecordingDriver* driver;
	gui::CGUIEnvironment* env;
};

} // end namespace guitest
} // end namespace qel

#endif
