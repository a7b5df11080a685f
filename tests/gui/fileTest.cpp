// GUI files: a saved tree loads back into another environment and saves to the same bytes;
// loading under a parent; hostile files give their log line and leave the tree alone.
#include "guiTestSupport.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"

#include <gtest/gtest.h>
#include <string>

using namespace qel;
using namespace qel::gui;

namespace
{

// Both helpers take the environment as an argument so that a second fixture's environment can be
// saved and loaded as well, while the memory files come from this fixture's file system.
struct GuiFiles : testing::Test, guitest::GuiFixture
{
	GuiFiles()
	{
		IGUIElementFactory* factory = new guitest::CPlainFactory(env);
		env->registerGUIElementFactory(factory);
		// The environment keeps its own reference, so the one from new is given up here.
		factory->drop();
	}

	//! The tree below start written to memory.
	std::string save(gui::CGUIEnvironment* e, IGUIElement* start = 0)
	{
		// The memory file writes into a fixed block of 65536 bytes. After saving, the write
		// position is the real length, and cutting the string there removes the zero tail, which
		// would otherwise break the byte comparison of two saves.
		std::string buffer(1 << 16, '\0');
		io::IWriteFile* file = fs->openMemoryWriteFile(&buffer[0], (long)buffer.size(), "gui.xml");
		EXPECT_TRUE(e->saveGUI(file, start));
		buffer.resize((size_t)file->getPos());
		file->drop();
		return buffer;
	}

	// The text is passed with its size because saved files are UTF-16 and contain zero bytes. The
	// name gui.xml reaches the log, where the expected lines for bad files end with it.
	bool load(gui::CGUIEnvironment* e, const std::string& text, IGUIElement* parent = 0)
	{
		io::IReadFile* file = fs->openMemoryReadFile(text.data(), (long)text.size(), "gui.xml");
		const bool result = e->loadGUI(file, parent);
		file->drop();
		return result;
	}

	// The type "element" comes from the plain factory registered in the constructor. The tree owns
	// the result, so callers must not drop it.
	IGUIElement* add(IGUIElement* parent, const c8* name, const core::recti& r)
	{
		IGUIElement* e = env->addGUIElement("element", parent);
		e->setName(name);
		e->setRelativePosition(r);
		return e;
	}

	// Counts descendants without e itself: a leaf gives 0, a modal screen holding another gives 1
	// + (1 + 0) when called on their parent's side of the outer one.
	u32 countBelow(IGUIElement* e)
	{
		u32 n = 0;
		for (IGUIElement* child : e->getChildList())
			n += 1 + countBelow(child);
		return n;
	}
};

} // namespace

// Values away from the defaults are set on one tree, which is saved, loaded into a second
// environment and saved again. Equal bytes cover the attributes that the single checks at the end
// don't name.
TEST_F(GuiFiles, SaveLoadSaveGivesTheSameFile)
{
	IGUIElement* a = add(0, "a", core::recti(10, 20, 110, 80));
	// Quotes, angle brackets and the ampersand have to be escaped in XML, so this caption checks
	// both directions of the escaping.
	a->setText(L"Caption \"quoted\" <&>");
	a->setToolTipText(L"not saved");
	a->setAlignment(EGUIA_LOWERRIGHT, EGUIA_SCALE, EGUIA_CENTER, EGUIA_UPPERLEFT);
	a->setMinSize(core::dimension2du(3, 4));
	a->setMaxSize(core::dimension2du(500, 600));
	a->setTabStop(true);
	a->setTabOrder(7);
	a->setID(42);
	IGUIElement* b = add(a, "b", core::recti(1, 2, 30, 40));
	b->setVisible(false);
	b->setNotClipped(true);
	IGUIElement* sub = add(a, "sub", core::recti(0, 0, 5, 5));
	sub->setSubElement(true);
	env->getSkin()->setColor(EGDC_WINDOW, video::SColor(1, 2, 3, 4));
	IGUIElement* modal = env->addModalScreen(0);
	add(modal, "inModal", core::recti(5, 5, 50, 50));

	const std::string first = save(env);
	// The length is given because the literal contains zeros: seven letters and the six zeros
	// between them make 13 bytes. Without it the string would end after the q.
	ASSERT_NE(first.find(std::string("q\0e\0l\0_\0g\0u\0i", 13)), std::string::npos);  // UTF-16

	// The second environment has its own factory list and needs the plain factory too, or the type
	// "element" would be unknown there.
	guitest::GuiFixture other;
	IGUIElementFactory* factory = new guitest::CPlainFactory(other.env);
	other.env->registerGUIElementFactory(factory);
	factory->drop();
	ASSERT_TRUE(load(other.env, first));
	EXPECT_EQ(save(other.env), first);

	// The search isn't recursive, so finding 42 also shows that the element came back directly
	// below the root.
	IGUIElement* a2 = other.env->getRootGUIElement()->getElementFromId(42);
	ASSERT_NE(a2, nullptr);
	EXPECT_EQ(core::stringc(a2->getName()), "a");
	EXPECT_EQ(core::stringw(a2->getText()), L"Caption \"quoted\" <&>");
	EXPECT_EQ(a2->getRelativePosition(), core::recti(10, 20, 110, 80));
	EXPECT_EQ(a2->getChildList().size(), 1u);  // the sub-element was not saved
	EXPECT_EQ(other.env->getSkin()->getColor(EGDC_WINDOW), video::SColor(1, 2, 3, 4));
}

TEST_F(GuiFiles, LoadingUnderAParentAttachesTheRootsChildrenThere)
{
	add(add(0, "outer", core::recti(0, 0, 10, 10)), "inner", core::recti(0, 0, 5, 5));
	// Saved before the holder exists, so the file contains outer and inner but not the element
	// they are loaded under.
	const std::string text = save(env);
	IGUIElement* holder = add(0, "holder", core::recti(100, 100, 300, 300));
	ASSERT_TRUE(load(env, text, holder));
	ASSERT_EQ(holder->getChildList().size(), 1u);
	IGUIElement* outer = *holder->getChildList().begin();
	EXPECT_EQ(core::stringc(outer->getName()), "outer");
	// The relative rectangle (0, 0, 10, 10) is unchanged; the holder's corner at (100, 100) shifts
	// it.
	EXPECT_EQ(outer->getAbsolutePosition(), core::recti(100, 100, 110, 110));
	EXPECT_EQ(outer->getChildList().size(), 1u);
}

TEST_F(GuiFiles, HostileFilesLeaveTheTreeAsItWas)
{
	add(0, "existing", core::recti(0, 0, 10, 10));
	// The cases run on one tree without clean-up. The truncated file leaves one modal screen and
	// the nested file two, which makes the 3 in the final count.
	const u32 before = countBelow(root());

	struct Case
	{
		const char* name;
		std::string text;
		// What loadGUI returns. Unknown types, unknown elements and a file cut off in the middle
		// still count as loaded.
		bool result;
		// Null where no particular log line is expected.
		const char* logLine;
	};
	std::string deep = "<qel_gui>";
	for (int i = 0; i < 1000; ++i)
		deep += "<element type=\"button\">";
	std::string many = "<qel_gui>";
	for (int i = 0; i < 2000; ++i)
		many += "<element type=\"noSuchType\"><attributes><int name=\"Id\" value=\"1\"/></attributes></element>";
	many += "</qel_gui>";
	const Case cases[] = {
		{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false, "GUI is not a valid XML file: gui.xml"},
		{"empty", "", false, "GUI is not a valid XML file: gui.xml"},
		{"truncated", "<qel_gui><element type=\"modalScreen\"><attributes><rect name=\"Rect\" val", true, 0},
		{"unknown type", "<qel_gui><element type=\"Button\"/></qel_gui>", true,
			"Could not create GUI element of unknown type: Button"},
		{"unknown element", "<qel_gui><blob/></qel_gui>", true, "Found unknown element in qelvanta GUI file: blob"},
		{"deep nesting", deep, true, 0},
		{"huge counts", many, true, "Could not create GUI element of unknown type: noSuchType"},
		// A modal screen inside a modal screen: each one's visibility asks the other.
		{"nested modal screens", "<qel_gui><element type=\"modalScreen\"><element type=\"modalScreen\"/></element>"
			"</qel_gui>", true, 0},
	};
	for (const Case& c : cases)
	{
		// A new logger for each case, so a line from an earlier file can't satisfy a later one.
		test::CapturingLogger log;
		EXPECT_EQ(load(env, c.text), c.result) << c.name;
		if (c.logLine)
		{
			EXPECT_TRUE(log.contains(c.logLine)) << c.name;
		}
		// The existing element kept the default ID of -1, so this lookup finds a child of the root
		// even after files that add nothing.
		EXPECT_NE(root()->getElementFromId(-1), nullptr) << c.name;
	}
	// the modal screens of two files, and the deep file's buttons down to the depth limit
	EXPECT_EQ(countBelow(root()), before + 3 + 255);

	// Absurd sizes in attributes are held to bounds, and an unknown element's children go to the root.
	test::CapturingLogger log;
	// The width of this rectangle would be 4294967295, too much for a signed 32-bit value. The
	// checks below accept 0 to 2097152 (1 << 21).
	ASSERT_TRUE(load(env,
		"<qel_gui><element type=\"element\"><attributes>"
		"<rect name=\"Rect\" value=\"-2147483648, -2147483648, 2147483647, 2147483647\"/>"
		"<position name=\"MinSize\" value=\"2147483647, -5\"/>"
		"<enum name=\"LeftAlign\" value=\"sideways\"/>"
		"</attributes><element type=\"element\"/></element>"
		"<element type=\"gone\"><element type=\"element\"><attributes><string name=\"Name\" value=\"orphan\"/>"
		"</attributes></element></element></qel_gui>"));
	// The orphan was attached last, so the oversized element is the child just before it.
	const IGUIElement* big = *(--root()->getChildList().getLast());
	EXPECT_LE(big->getRelativePosition().getWidth(), 1 << 21);
	EXPECT_GE(big->getRelativePosition().getWidth(), 0);
	EXPECT_EQ(core::stringc((*root()->getChildList().getLast())->getName()), "orphan");
}

TEST_F(GuiFiles, ElementsOnlyFromKnownTypesAndFactoriesInOrder)
{
	// Type names compare exactly; the default factory makes modal screens and refuses the rest
	// of the controls until they exist.
	EXPECT_EQ(env->addGUIElement("Button"), nullptr);
	EXPECT_EQ(env->addGUIElement("root"), nullptr);
	IGUIElementFactory* factory = env->getDefaultGUIElementFactory();
	// Valid positions are 0 to 24. Position 25 answers with the plain element type, and a name
	// position of -1 with null.
	EXPECT_EQ(factory->getCreatableTypeCount(), 25);
	EXPECT_EQ(factory->getCreatableType(24), EGUIET_ROOT);
	EXPECT_EQ(factory->getCreatableType(25), EGUIET_ELEMENT);
	EXPECT_EQ(std::string(factory->getCreatableTypeNameAt(21)), "treeview");
	EXPECT_EQ(factory->getCreatableTypeNameAt(-1), nullptr);
	IGUIElement* screen = env->addGUIElement("modalScreen");
	ASSERT_NE(screen, nullptr);
	EXPECT_EQ(std::string(screen->getTypeName()), "modalScreen");
	// The default factory and the one from the fixture's constructor, at positions 0 and 1.
	EXPECT_EQ(env->getRegisteredGUIElementFactoryCount(), 2u);
	EXPECT_EQ(env->getGUIElementFactory(2), nullptr);
	// The later factory is asked first.
	EXPECT_NE(env->addGUIElement("element"), nullptr);
	test::CapturingLogger log;
	EXPECT_FALSE(env->loadGUI(io::path("/nonexistent/dir/gui.xml")));
	EXPECT_TRUE(log.contains("Unable to open gui file"));
	// The cast selects the overload that takes a file. Its message says "GUI file", while the path
	// overload says "gui file".
	EXPECT_FALSE(env->loadGUI((io::IReadFile*)0));
	EXPECT_TRUE(log.contains("Unable to open GUI file"));
}
