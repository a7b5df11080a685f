// Pieces of the control tests: an environment with a probe parent that records the GUI events
// its controls send, event helpers, saving to memory and round trips through GUI files, and a
// Tavrine screen for drawing checks.
#ifndef QEL_GUI_CONTROL_SUPPORT_H_INCLUDED
#define QEL_GUI_CONTROL_SUPPORT_H_INCLUDED

#include "guiTestSupport.h"
#include "device/qelServices.h"
#include "io/CAttributes.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "scene/CMeshBuffer.h"
#include "scene/SMesh.h"
#include "video/IImage.h"
#include "IOSOperator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

	//! Saves e, loads the file into an environment of its own, and checks that it holds one
	//! element of e's type that saves to the same text; check, when given, looks at that copy
	//! first.
	void checkRoundTrip(gui::IGUIElement* e, const std::function<void(gui::IGUIElement*)>& check = nullptr)
	{
		const std::string first = save(env, e);
		gui::CGUIEnvironment* other = new gui::CGUIEnvironment(fs, driver, 0);
		EXPECT_TRUE(load(other, first));
		const auto& top = other->getRootGUIElement()->getChildList();
		EXPECT_EQ(top.size(), 1u);
		if (top.size() == 1)
		{
			gui::IGUIElement* copy = *top.begin();
			EXPECT_EQ(copy->getType(), e->getType());
			if (check)
				check(copy);
			EXPECT_EQ(save(other, copy), first);
		}
		other->drop();
	}

	//! Makes typeName by the default factory under the probe parent, sets it up with configure,
	//! checks that its attributes hold the names given, and round-trips it through a GUI file.
	void checkFactoryRoundTrip(const c8* typeName, const std::function<void(gui::IGUIElement*)>& configure,
		const std::vector<const c8*>& attributes, const std::function<void(gui::IGUIElement*)>& check = nullptr)
	{
		SCOPED_TRACE(typeName);
		gui::IGUIElement* e = env->addGUIElement(typeName, parent);
		ASSERT_NE(e, nullptr);
		EXPECT_STREQ(e->getTypeName(), typeName);
		// a message box lays itself out, centred in its parent, whatever its file says
		if (e->getType() != gui::EGUIET_MESSAGE_BOX)
			e->setRelativePosition(core::recti(7, 9, 207, 159));
		configure(e);
		io::IAttributes* a = io::createAttributes();
		e->serializeAttributes(a);
		for (const c8* name : attributes)
			EXPECT_TRUE(a->existsAttribute(name)) << name;
		a->drop();
		// one the factory stands on a modal screen of its own travels with its screen
		gui::IGUIElement* top =
			e->getParent() != parent && e->getParent()->getType() == gui::EGUIET_MODAL_SCREEN ? e->getParent() : e;
		checkRoundTrip(top, check);
		top->remove();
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

//! A quad in the plane z = 0 from (x0, y0) to (x1, y1), in one colour.
inline scene::SMesh* makeQuad(f32 x0, f32 y0, f32 x1, f32 y1, video::SColor colour)
{
	scene::SMeshBuffer* b = new scene::SMeshBuffer();
	const core::vector3df n(0, 0, -1);
	b->Vertices.pushBack(video::S3DVertex(core::vector3df(x0, y0, 0), n, colour, core::vector2df(0, 1)));
	b->Vertices.pushBack(video::S3DVertex(core::vector3df(x0, y1, 0), n, colour, core::vector2df(0, 0)));
	b->Vertices.pushBack(video::S3DVertex(core::vector3df(x1, y1, 0), n, colour, core::vector2df(1, 0)));
	b->Vertices.pushBack(video::S3DVertex(core::vector3df(x1, y0, 0), n, colour, core::vector2df(1, 1)));
	const u16 idx[6] = {0, 1, 2, 0, 2, 3};
	for (u16 i : idx)
		b->Indices.pushBack(i);
	b->recalculateBoundingBox();
	scene::SMesh* m = new scene::SMesh();
	m->addMeshBuffer(b);
	b->drop();
	m->recalculateBoundingBox();
	return m;
}

//! A Tavrine screen for drawing checks. Each check draws into an environment of its own whose
//! skin colours are opaque, so the screen shows them unblended.
struct TavrineScreen
{
	explicit TavrineScreen(const core::dimension2du& size) : Size(size)
	{
		fs = io::createFileSystem();
		SQelvantaCreationParameters params;
		params.windowSize = size;
		driver = video::createTavrineDriver(params, fs, 0);
	}
	~TavrineScreen()
	{
		if (driver)
			driver->drop();
		fs->drop();
	}
	TavrineScreen(const TavrineScreen&) = delete;
	TavrineScreen& operator=(const TavrineScreen&) = delete;

	//! A new environment on this screen with every skin colour made opaque; the caller drops it.
	gui::IGUIEnvironment* opaqueEnvironment() const
	{
		gui::IGUIEnvironment* env = gui::createGUIEnvironment(fs, driver, 0);
		gui::IGUISkin* skin = env->getSkin();
		for (s32 i = 0; i < gui::EGDC_COUNT; ++i)
		{
			video::SColor col = skin->getColor((gui::EGuiDefaultColor)i);
			col.setAlpha(255);
			skin->setColor((gui::EGuiDefaultColor)i, col);
		}
		return env;
	}

	//! The screen after draw ran on a black screen; the caller drops it.
	video::IImage* shoot(const std::function<void()>& draw) const
	{
		driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
		draw();
		video::IImage* shot = driver->createScreenShot();
		driver->endScene();
		return shot;
	}

	//! The colour at p after draw ran on a black screen (black when no screen shot was made).
	video::SColor colourAt(const std::function<void()>& draw, const core::position2di& p) const
	{
		video::IImage* shot = shoot(draw);
		if (!shot)
			return video::SColor(0);
		const video::SColor c = shot->getPixel((u32)p.X, (u32)p.Y);
		shot->drop();
		return c;
	}

	//! How many pixels of a shot are lit (not black) inside and outside a rectangle.
	struct Lit
	{
		u32 Inside = 0, Outside = 0;
	};
	Lit lit(const video::IImage* shot, const core::recti& r) const
	{
		Lit n;
		for (u32 y = 0; y < Size.Height; ++y)
			for (u32 x = 0; x < Size.Width; ++x)
				if ((shot->getPixel(x, y).color & 0x00FFFFFF) != 0)
					++(r.isPointInside(core::position2di((s32)x, (s32)y)) ? n.Inside : n.Outside);
		return n;
	}

	//! r with a margin of m pixels around it.
	static core::recti grown(const core::recti& r, s32 m)
	{
		return core::recti(r.UpperLeftCorner.X - m, r.UpperLeftCorner.Y - m, r.LowerRightCorner.X + m,
			r.LowerRightCorner.Y + m);
	}

	//! A control kind drawn at a known rectangle: how to add it, a point it fills there, and the
	//! skin drawing whose colour that point must show.
	struct Kind
	{
		const char* Name;
		std::function<gui::IGUIElement*(gui::IGUIEnvironment*)> Add;
		core::position2di Probe;
		std::function<void(gui::IGUISkin*)> Reference;
	};

	//! Each kind, drawn alone, lights nothing more than two pixels outside r and shows at its
	//! probe the (lit) colour its reference drawing gives there.
	void checkKindsDrawIn(const core::recti& r, const std::vector<Kind>& kinds) const
	{
		for (const Kind& k : kinds)
		{
			SCOPED_TRACE(k.Name);
			gui::IGUIEnvironment* env = opaqueEnvironment();
			const video::SColor expected = colourAt([&] { k.Reference(env->getSkin()); }, k.Probe);
			k.Add(env);
			video::IImage* shot = shoot([&] { env->drawAll(); });
			EXPECT_NE(shot, nullptr);
			if (shot)
			{
				EXPECT_EQ(lit(shot, grown(r, 2)).Outside, 0u);
				EXPECT_NE(expected.color & 0x00FFFFFF, 0u);
				EXPECT_EQ(shot->getPixel((u32)k.Probe.X, (u32)k.Probe.Y), expected);
				shot->drop();
			}
			env->drop();
		}
	}

	io::IFileSystem* fs;
	video::IVideoDriver* driver;
	core::dimension2du Size;
};

} // end namespace guitest
} // end namespace qel

#endif
