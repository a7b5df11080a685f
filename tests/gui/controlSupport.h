// Pieces of the control tests: an environment with a probe parent that records the GUI events
// its controls send, event helpers, saving to memory, and a Tavrine screen for drawing checks.
#ifndef QEL_GUI_CONTROL_SUPPORT_H_INCLUDED
#define QEL_GUI_CONTROL_SUPPORT_H_INCLUDED

#include "guiTestSupport.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "IOSOperator.h"

#include <string>

namespace qel
{
namespace guitest
{

//! Operating-system services whose clipboard is a string.
class CClipboard : public IOSOperator
{
public:
	const core::stringc& getOperatingSystemVersion() const override { return Version; }
	void copyToClipboard(const c8* text) const override { Text = text ? text : ""; }
	const c8* getTextFromClipboard() const override { return Text.c_str(); }
	bool getProcessorSpeedMHz(u32*) const override { return false; }
	bool getSystemMemory(u32*, u32*) const override { return false; }
	mutable std::string Text;
	core::stringc Version;
};

struct ControlFixture : GuiFixture
{
	ControlFixture()
	{
		// the environment again, with a clipboard
		env->drop();
		clipboard = new CClipboard;
		env = new gui::CGUIEnvironment(fs, driver, clipboard);
		clipboard->drop();
		parent = new CProbe(env, env, core::recti(0, 0, 640, 480));
		parent->drop();
		parent->setTabStop(false);
	}

	//! The GUI events the probe parent received since the last call, as kinds.
	std::vector<gui::EGUIEventType> sent()
	{
		std::vector<gui::EGUIEventType> kinds;
		for (gui::EGUIEventType k : parent->Gui)
			if (k != gui::GUI_HOVERED && k != gui::GUI_LEFT && k != gui::GUI_FOCUSED && k != gui::GUI_FOCUS_LOST)
				kinds.push_back(k);
		parent->Gui.clear();
		return kinds;
	}

	bool keyUp(EKEY_CODE code, bool shift = false, bool control = false) { return key(code, shift, control, false); }

	//! A key that types a character.
	bool type(wchar_t c, EKEY_CODE code = KEY_KEY_CODES_COUNT) { return key(code, false, false, true, c); }

	bool wheel(s32 x, s32 y, f32 steps) { return mouse(MOUSE_WHEEL, x, y, steps); }

	//! The mouse moved, with the left button held unless said otherwise.
	bool drag(s32 x, s32 y, bool left = true) { return mouse(MOUSE_MOVED, x, y, 0, left ? MOUSE_BUTTON_LEFT : 0); }

	void click(s32 x, s32 y)
	{
		mouse(MOUSE_LEFT_DOWN, x, y);
		mouse(MOUSE_LEFT_UP, x, y);
	}

	//! The tree below start written to memory.
	std::string save(gui::IGUIEnvironment* e, gui::IGUIElement* start)
	{
		std::string buffer(1 << 18, '\0');
		io::IWriteFile* file = fs->openMemoryWriteFile(&buffer[0], (long)buffer.size(), "gui.xml");
		e->saveGUI(file, start);
		buffer.resize((size_t)file->getPos());
		file->drop();
		return buffer;
	}

	bool load(gui::IGUIEnvironment* e, const std::string& text, gui::IGUIElement* under = 0)
	{
		io::IReadFile* file = fs->openMemoryReadFile(text.data(), (long)text.size(), "gui.xml");
		const bool result = e->loadGUI(file, under);
		file->drop();
		return result;
	}

	//! Glyph draws (images of the font's texture) of the last drawing, in order.
	std::vector<video::CRecordingDriver::SDrawCall> glyphs() const
	{
		std::vector<video::CRecordingDriver::SDrawCall> out;
		for (const auto& d : driver->Draws)
			if (d.Kind == video::CRecordingDriver::DrawKind::Image2D)
				out.push_back(d);
		return out;
	}

	CProbe* parent;
	CClipboard* clipboard;
};

} // end namespace guitest
} // end namespace qel

#endif
