// Fonts from a small font image made here (dimensions and glyph positions worked out by hand),
// XML font descriptions, font failures, the skin's tables and panes, sprite banks, image lists,
// and the built-in font drawing readable text through the Tavrine rasteriser.
#include "guiTestSupport.h"
#include "gui/CGUIFont.h"
#include "gui/CGUISkin.h"
#include "gui/IGUIFontBitmap.h"
#include "gui/IGUIImageList.h"
#include "gui/IGUISpriteBank.h"
#include "device/qelServices.h"
#include "video/CImage.h"
#include "video/IVideoDriver.h"
#include "io/CAttributes.h"
#include "io/IAttributes.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <iterator>

using namespace qel;
using namespace qel::gui;
using video::CRecordingDriver;

namespace
{

// Glyph cells are marked by colour: an UpperLeft pixel opens a cell and a LowerRight pixel closes
// it. The tests paint these exact values, so a different shade would be an ordinary pixel.
const video::SColor UpperLeft(0xFFFF0000), LowerRight(0xFFFFFF00), Background(0xFF000000), Ink(0xFFFFFFFF);

//! A 12 x 5 font image of three glyphs, all 4 pixels high: ' ' 3 wide (0..2), '!' 2 wide (4..5),
//! '"' 4 wide (7..10); the lower-right markers share row 4.
video::CImage* smallFontImage()
{
	// The caller owns the image; write() takes that reference over and drops it.
	video::CImage* image = new video::CImage(video::A8R8G8B8, core::dimension2du(12, 5));
	image->fill(Background);
	image->setPixel(0, 0, UpperLeft);
	// The first pixels of row 0 show the marker colours. This one isn't a corner of a glyph,
	// otherwise there would be four lower corners for three upper ones.
	image->setPixel(1, 0, LowerRight);
	image->setPixel(2, 0, Background);
	image->setPixel(4, 0, UpperLeft);
	image->setPixel(7, 0, UpperLeft);
	// A lower-right marker lies just outside its glyph. The corners (4, 0) and (6, 4) give the
	// rectangle (4, 0, 6, 4), 2 wide and 4 high.
	image->setPixel(3, 4, LowerRight);
	image->setPixel(6, 4, LowerRight);
	image->setPixel(11, 4, LowerRight);
	// One ink pixel inside '!' and one inside the quote; the space has none.
	image->setPixel(5, 2, Ink);
	image->setPixel(8, 1, Ink);
	return image;
}

struct GuiFonts : testing::Test, guitest::GuiFixture
{
	test::TempTree tmp;

	// Takes over the caller's reference to the image, so the image must not be used afterwards.
	std::string write(const char* name, video::IImage* image)
	{
		const std::string path = tmp / name;
		EXPECT_TRUE(driver->writeImageToPath(image, path.c_str(), 0));
		image->drop();
		return path;
	}

	// The recorded draws without rectangles and other kinds, in drawing order, so that each entry
	// is one drawn glyph.
	std::vector<CRecordingDriver::SDrawCall> images() const
	{
		std::vector<CRecordingDriver::SDrawCall> out;
		for (const auto& d : driver->Draws)
			if (d.Kind == CRecordingDriver::DrawKind::Image2D)
				out.push_back(d);
		return out;
	}
};

} // namespace

TEST_F(GuiFonts, FontImageGlyphsMeasureAndDrawAsWorkedOut)
{
	const std::string path = write("small.png", smallFontImage());
	IGUIFont* font = env->getFont(path.c_str());
	ASSERT_NE(font, nullptr);
	// The environment owns the font and finds it again by its path, so the pointer isn't dropped
	// here and a setting made on it stays for later users.
	EXPECT_EQ(env->getFont(path.c_str()), font);  // loaded once
	EXPECT_EQ(font->getType(), EGFT_BITMAP);

	struct Case
	{
		const wchar_t* text;
		core::dimension2du size;
	};
	// Widths add up along a line and the widest line counts: 2 + 4 + 2 = 8 for the third text, 2 +
	// 3 + 4 = 9 for the fourth. Each break adds a line of 4, even when nothing follows, so two
	// breaks give a height of 12. An empty text still has one line.
	const Case cases[] = {
		{L"", {0, 4}},
		{L"!", {2, 4}},
		{L"!\"!", {8, 4}},
		{L"! \"", {9, 4}},
		{L"!\r\n\"", {4, 8}},  // CR LF is one break
		{L"!\r\"", {4, 8}},
		{L"!\n\n", {2, 12}},
		{L"A", {3, 4}},  // unmapped: drawn like the space
	};
	for (const Case& c : cases)
		EXPECT_EQ(font->getDimension(c.text), c.size) << (const char*)core::stringc(c.text).c_str();

	// The glyphs end at 2, 6 and 8. A position on an end still belongs to that glyph, so 2 gives
	// the first and 5 the second, while 9 is past the text.
	EXPECT_EQ(font->getCharacterFromPos(L"!\"!", 2), 0);
	EXPECT_EQ(font->getCharacterFromPos(L"!\"!", 5), 1);
	EXPECT_EQ(font->getCharacterFromPos(L"!\"!", 9), -1);
	font->setKerningWidth(1);
	// The extra width is added after each of the three glyphs, the last included: 8 + 3 = 11.
	EXPECT_EQ(font->getDimension(L"!\"!").Width, 11u);
	EXPECT_EQ(font->getKerningWidth(), 1);
	// Set back because the drawing positions below are worked out without kerning.
	font->setKerningWidth(0);

	// The cast relies on the type check above, which found a bitmap font.
	IGUIFontBitmap* bitmap = static_cast<IGUIFontBitmap*>(font);
	const wchar_t quote = L'"';
	EXPECT_EQ(bitmap->getSpriteNoFromChar(&quote), 2u);
	IGUISpriteBank* bank = bitmap->getSpriteBank();
	ASSERT_EQ(bank->getRectangles().size(), 3u);
	EXPECT_EQ(bank->getRectangles()[1], core::recti(4, 0, 6, 4));
	EXPECT_EQ(bank->getRectangles()[2], core::recti(7, 0, 11, 4));

	// Glyph positions: the space advances without a sprite; centring uses the whole text's width.
	driver->clearLog();
	// '!' starts at 10 and is 2 wide, the space moves on by 3, so the quote lands at 10 + 2 + 3 =
	// 15. Two images for three characters.
	font->draw(L"! \"", core::recti(10, 20, 30, 40), Ink);
	auto drawn = images();
	ASSERT_EQ(drawn.size(), 2u);
	EXPECT_EQ(drawn[0].Start2D, core::position2di(10, 20));
	EXPECT_EQ(drawn[0].Rect, core::recti(4, 0, 6, 4));
	EXPECT_EQ(drawn[1].Start2D, core::position2di(15, 20));
	EXPECT_EQ(drawn[1].Rect, core::recti(7, 0, 11, 4));
	driver->clearLog();
	// The block is 4 wide and 8 high in a 20 x 20 rectangle. '!' starts at 18 like the wider line
	// below it; centred by its own width it would start at 19.
	font->draw(L"!\n\"", core::recti(10, 20, 30, 40), Ink, true, true);
	drawn = images();
	ASSERT_EQ(drawn.size(), 2u);
	EXPECT_EQ(drawn[0].Start2D, core::position2di(18, 26));  // (20 - 4) / 2, (20 - 8) / 2
	EXPECT_EQ(drawn[1].Start2D, core::position2di(18, 30));
	driver->clearLog();
	// Lies completely outside the text, so no glyph may reach the driver.
	const core::recti clip(100, 100, 200, 200);
	font->draw(L"!!", core::recti(10, 20, 30, 40), Ink, false, false, &clip);
	EXPECT_TRUE(images().empty());
}

TEST_F(GuiFonts, BrokenFontsGiveTheirLogLines)
{
	video::CImage* blank = new video::CImage(video::A8R8G8B8, core::dimension2du(8, 8));
	// Without markers the first pixels of row 0 are equal and no glyph cell can be found.
	blank->fill(Background);
	const std::string noMarkers = write("blank.png", blank);
	video::CImage* unequal = smallFontImage();
	// Makes four upper corners against three lower ones. This is reported, but the font still
	// loads, unlike the case of a lower corner too many.
	unequal->setPixel(9, 3, UpperLeft);  // an upper corner without a lower one
	const std::string extraCorner = write("extra.png", unequal);
	video::CImage* early = new video::CImage(video::A8R8G8B8, core::dimension2du(8, 8));
	early->fill(Background);
	early->setPixel(0, 0, UpperLeft);
	early->setPixel(1, 0, LowerRight);
	// Closes the cell opened at (0, 0), so the next lower corner has nothing left to close.
	early->setPixel(3, 3, LowerRight);
	early->setPixel(5, 5, LowerRight);  // a second lower corner with no open upper one
	const std::string twoLower = write("early.png", early);

	struct Case
	{
		std::string path;
		bool loads;
		const char* line;
	};
	const Case cases[] = {
		{tmp / "missing.png", false, "Could not load font because the file does not exist"},
		{noMarkers, false, "Either no upper or lower corner pixels in the font file."},
		{twoLower, false, "Either no upper or lower corner pixels in the font file."},
		{extraCorner, true, "The amount of upper corner pixels and the lower corner pixels is not equal"},
	};
	for (const Case& c : cases)
	{
		test::CapturingLogger log;
		EXPECT_EQ(env->getFont(c.path.c_str()) != nullptr, c.loads) << c.path;
		EXPECT_TRUE(log.contains(c.line)) << c.path;
	}
	// The temporary stream closes at the end of the statement, so the file is complete before
	// getFont reads it.
	std::ofstream(tmp / "vector.xml") << "<?xml version=\"1.0\"?><font type=\"vector\"/>";
	test::CapturingLogger log;
	EXPECT_EQ(env->getFont((tmp / "vector.xml").c_str()), nullptr);
	EXPECT_TRUE(log.contains("Unable to load font, XML vector fonts are not supported yet"));
}

TEST_F(GuiFonts, XmlFontDescriptions)
{
	// The description names the image without a directory, so both files are written to the same
	// one.
	write("glyphs.png", smallFontImage());
	// The rectangles are separated by commas, doubled commas and spaces on purpose: "7,,0 ,11,4"
	// has to give (7, 0, 11, 4). The letter a is mapped twice.
	std::ofstream(tmp / "desc.xml")
		<< "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n"
		   "<Texture index=\"0\" filename=\"glyphs.png\" hasAlpha=\"true\"/>\n"
		   "<c c=\"a\" r=\"4, 0, 6, 4\" u=\"1\" o=\"2\" i=\"0\"/>\n"
		   "<c c=\"a\" r=\"7,,0 ,11,4\" i=\"0\"/>\n"
		   "<c c=\" \" r=\"0 0 3 4\"/>\n"
		   "</font>\n";
	IGUIFont* font = env->getFont((tmp / "desc.xml").c_str());
	ASSERT_NE(font, nullptr);
	// The first mapping of 'a' stays; both glyphs are in the bank.
	EXPECT_EQ(font->getDimension(L"a"), core::dimension2du(1 + 2 + 2, 4));
	IGUIFontBitmap* bitmap = static_cast<IGUIFontBitmap*>(font);
	// The second mapping of a doesn't change the letter but still adds its sprite, so three
	// mappings give three sprites.
	EXPECT_EQ(bitmap->getSpriteBank()->getSprites().size(), 3u);
	EXPECT_EQ(bitmap->getSpriteBank()->getRectangles()[1], core::recti(7, 0, 11, 4));
	const wchar_t a = L'a', b = L'b';
	// The first argument gives its overhang and the second its underhang, so swapping the letters
	// changes the result from 2 to 1. The letter b isn't mapped and uses the space's values, which
	// are 0.
	EXPECT_EQ(font->getKerningWidth(&a, &b), 2 + 3 * 0);  // overhang of a, underhang of b (the space's)
	EXPECT_EQ(font->getKerningWidth(&b, &a), 0 + 1);

	std::ofstream(tmp / "lost.xml") << "<font type=\"bitmap\"><Texture index=\"0\" filename=\"none.png\"/></font>";
	test::CapturingLogger log;
	font = env->getFont((tmp / "lost.xml").c_str());
	EXPECT_TRUE(log.contains("Unable to load all textures in the font, aborting"));
}

TEST(GuiSkin, TablesAndDefaults)
{
	// The tables work without a driver, so none is passed.
	CGUISkin classic(EGST_WINDOWS_CLASSIC, 0), tavrine(EGST_TAVRINE, 0);
	EXPECT_EQ(classic.getSize(EGDS_MENU_HEIGHT), 30);
	EXPECT_EQ(tavrine.getSize(EGDS_MENU_HEIGHT), 48);
	EXPECT_EQ(tavrine.getSize(EGDS_TEXT_DISTANCE_X), 3);
	EXPECT_EQ(tavrine.getSize(EGDS_TEXT_DISTANCE_Y), 2);
	EXPECT_EQ(classic.getColor(EGDC_TOOLTIP_BACKGROUND), video::SColor(200, 255, 255, 225));
	EXPECT_EQ(tavrine.getColor(EGDC_3D_SHADOW), video::SColor(0x50E4E8F1));
	// 21 is past the sizes and 23 past the icons; both answer with 0 instead of reading outside
	// the table.
	EXPECT_EQ(classic.getSize((EGuiDefaultSize)21), 0);
	EXPECT_EQ(classic.getIcon((EGuiDefaultIcon)23), 0u);
	EXPECT_EQ(classic.getIcon(EGDI_CURSOR_RIGHT), 232u);
	EXPECT_EQ(classic.getIcon(EGDI_MENU_MORE), 232u);
	EXPECT_EQ(classic.getIcon(EGDI_WINDOW_RESIZE), 242u);
	// 8 is past the last text. Reading it gives the OK text, and writing to it must leave that
	// text alone.
	EXPECT_EQ(core::stringw(classic.getDefaultText((EGuiDefaultText)8)), L"OK");
	classic.setDefaultText((EGuiDefaultText)8, L"changed");
	EXPECT_EQ(core::stringw(classic.getDefaultText(EGDT_MSG_BOX_OK)), L"OK");

	// Attributes: 77 values under their keys, read back into a skin of another kind.
	io::IAttributes* attributes = io::createAttributes();
	// Two changed values, so that the copy is told apart from the defaults. The colour checked at
	// the end was not changed: it shows that untouched values are carried over too and replace the
	// Tavrine ones.
	classic.setSize(EGDS_BUTTON_WIDTH, 91);
	classic.setDefaultText(EGDT_WINDOW_CLOSE, L"Zu");
	classic.serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeCount(), 77u);
	tavrine.deserializeAttributes(attributes);
	EXPECT_EQ(tavrine.getSize(EGDS_BUTTON_WIDTH), 91);
	EXPECT_EQ(core::stringw(tavrine.getDefaultText(EGDT_WINDOW_CLOSE)), L"Zu");
	EXPECT_EQ(tavrine.getColor(EGDC_3D_SHADOW), video::SColor(101, 130, 130, 130));
	attributes->drop();
}

// The first part checks a button pane draw by draw, the second the client area answered by the
// window background, the third the icons drawn from a sprite bank.
TEST(GuiSkin, PanesAreRectanglesInTableColours)
{
	guitest::GuiFixture f;
	CRecordingDriver* driver = f.driver;
	CGUISkin skin(EGST_WINDOWS_CLASSIC, driver);
	const core::recti r(10, 20, 110, 60);
	driver->clearLog();
	skin.draw3DButtonPaneStandard(0, r);
	ASSERT_EQ(driver->Draws.size(), 4u);
	// Each rectangle is painted over the one before, and the borders are what stays visible. The
	// second leaves the right column and bottom row of the first, the third leaves the left column
	// and top row of the second, and the face leaves an inner shadow at the right and bottom.
	// Another order would hide the borders.
	const core::recti rects[] = {{10, 20, 110, 60}, {10, 20, 109, 59}, {11, 21, 109, 59}, {11, 21, 108, 58}};
	const EGuiDefaultColor colors[] = {EGDC_3D_DARK_SHADOW, EGDC_3D_HIGH_LIGHT, EGDC_3D_SHADOW, EGDC_3D_FACE};
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(driver->Draws[i].Rect, rects[i]);
		EXPECT_EQ(driver->Draws[i].Color, skin.getColor(colors[i]));
	}

	// With a client-area output nothing is drawn.
	driver->clearLog();
	// Receives the area left for the content. With a title bar its top moves from 21 to 39, the
	// lower edge of the title rectangle returned by the first call.
	core::recti client;
	EXPECT_EQ(skin.draw3DWindowBackground(0, false, 0, r, 0, &client), core::recti(12, 22, 108, 39));
	EXPECT_EQ(client, core::recti(11, 21, 108, 58));
	skin.draw3DWindowBackground(0, true, 0, r, 0, &client);
	EXPECT_EQ(client, core::recti(11, 39, 108, 58));
	EXPECT_TRUE(driver->Draws.empty());

	// Icons: the enabled and disabled colours, centred on the position.
	guitest::CSizedTexture* texture = new guitest::CSizedTexture("icons", core::dimension2du(16, 8));
	IGUISpriteBank* bank = f.env->addEmptySpriteBank("icons");
	bank->addTexture(texture);
	// An 8 x 6 frame centred on (50, 50) starts at (50 - 4, 50 - 3), which gives the (46, 47)
	// expected below.
	bank->getRectangles().pushBack(core::recti(0, 0, 8, 6));
	SGUISprite sprite;
	sprite.Frames.pushBack(SGUISpriteFrame{0, 0});
	// The icon used below is sprite 232, so the bank needs 233 entries; they share one frame.
	for (u32 i = 0; i <= 232; ++i)
		bank->getSprites().pushBack(sprite);
	skin.setSpriteBank(bank);
	IGUIElement* element = new IGUIElement(EGUIET_ELEMENT, 0, 0, -1, core::recti(0, 0, 1, 1));
	driver->clearLog();
	skin.drawIcon(element, EGDI_MENU_MORE, core::position2di(50, 50));
	element->setEnabled(false);
	skin.drawIcon(element, EGDI_MENU_MORE, core::position2di(50, 50));
	// Icon 40 isn't in the table and must draw nothing. The bank does have a sprite 0, so the
	// missing draw isn't due to an empty bank.
	skin.drawIcon(element, (EGuiDefaultIcon)40, core::position2di(50, 50));
	ASSERT_EQ(driver->Draws.size(), 2u);
	EXPECT_EQ(driver->Draws[0].Color, skin.getColor(EGDC_WINDOW_SYMBOL));
	EXPECT_EQ(driver->Draws[1].Color, skin.getColor(EGDC_GRAY_WINDOW_SYMBOL));
	EXPECT_EQ(driver->Draws[0].Start2D, core::position2di(46, 47));
	element->drop();
	skin.setSpriteBank(0);
	texture->drop();
}

// Pins the number of draws and the first and last rectangle of each pane, which notices a lost or
// reordered edge without listing every draw.
TEST(GuiSkin, PaneRectanglesByKind)
{
	guitest::GuiFixture f;
	const core::recti r(10, 20, 110, 60);
	struct Case
	{
		const char* name;
		EGuiSkinType type;
		// Captures the rectangle by reference, so the cases must not outlive this test body.
		std::function<void(IGUISkin&)> draw;
		u32 count;
		core::recti first, last;
	};
	// Rectangles one pixel thick are edges: (10, 20, 110, 21) is the top line of r. The two tab
	// buttons mirror each other, with the long edge at row 20 for a tab above and at row 59 for
	// one below.
	const Case cases[] = {
		{"standard", EGST_WINDOWS_METALLIC, [&](IGUISkin& s) { s.draw3DButtonPaneStandard(0, r); }, 4,
			{10, 20, 110, 60}, {11, 21, 108, 58}},
		// The Tavrine kind draws its buttons as a raised sunken pane, one pixel larger.
		{"standard", EGST_TAVRINE, [&](IGUISkin& s) { s.draw3DButtonPaneStandard(0, r); }, 9, {9, 19, 111, 61},
			{11, 59, 109, 60}},
		{"pressed", EGST_WINDOWS_CLASSIC, [&](IGUISkin& s) { s.draw3DButtonPanePressed(0, r); }, 4,
			{10, 20, 110, 60}, {12, 22, 109, 59}},
		{"flat sunken", EGST_WINDOWS_CLASSIC, [&](IGUISkin& s) { s.draw3DSunkenPane(0, 0, true, true, r); }, 5,
			{10, 20, 110, 60}, {11, 59, 109, 60}},
		{"window", EGST_WINDOWS_CLASSIC,
			[&](IGUISkin& s) { s.draw3DWindowBackground(0, true, video::SColor(255, 1, 2, 3), r); }, 8,
			{10, 20, 110, 21}, {12, 22, 108, 39}},
		{"menu", EGST_WINDOWS_CLASSIC, [&](IGUISkin& s) { s.draw3DMenuPane(0, r); }, 7, {10, 20, 110, 21},
			{11, 21, 108, 58}},
		{"menu", EGST_TAVRINE, [&](IGUISkin& s) { s.draw3DMenuPane(0, r); }, 9, {9, 16, 111, 61}, {11, 59, 109, 60}},
		{"tool bar", EGST_TAVRINE, [&](IGUISkin& s) { s.draw3DToolBar(0, r); }, 2, {10, 59, 110, 60},
			{10, 20, 110, 60}},
		{"tab above", EGST_WINDOWS_CLASSIC, [&](IGUISkin& s) { s.draw3DTabButton(0, true, r); }, 5,
			{11, 20, 108, 21}, {109, 22, 110, 60}},
		{"tab below", EGST_WINDOWS_CLASSIC,
			[&](IGUISkin& s) { s.draw3DTabButton(0, false, r, 0, EGUIA_LOWERRIGHT); }, 5, {11, 59, 108, 60},
			{109, 19, 110, 58}},
		{"tab body", EGST_WINDOWS_CLASSIC, [&](IGUISkin& s) { s.draw3DTabBody(0, true, true, r); }, 4,
			{10, 52, 11, 60}, {11, 52, 109, 59}},
		{"tab body below", EGST_WINDOWS_CLASSIC,
			[&](IGUISkin& s) { s.draw3DTabBody(0, true, true, r, 0, 8, EGUIA_LOWERRIGHT); }, 4, {10, 20, 11, 50},
			{11, 19, 109, 50}},
	};
	for (const Case& c : cases)
	{
		CGUISkin skin(c.type, f.driver);
		f.driver->clearLog();
		c.draw(skin);
		// Has to stop the test on a mismatch, because front() and back() need at least one draw.
		ASSERT_EQ(f.driver->Draws.size(), c.count) << c.name << " " << c.type;
		EXPECT_EQ(f.driver->Draws.front().Rect, c.first) << c.name << " " << c.type;
		EXPECT_EQ(f.driver->Draws.back().Rect, c.last) << c.name << " " << c.type;
	}
	// Without a driver only the client area is answered.
	CGUISkin headless(EGST_WINDOWS_CLASSIC, 0);
	// With a driver the same call leaves a smaller client area; here both answers are the full
	// rectangle.
	core::recti client;
	EXPECT_EQ(headless.draw3DWindowBackground(0, true, 0, r, 0, &client), r);
	EXPECT_EQ(client, r);
}

TEST(GuiSpriteBank, AnimatedFramesAndImageLists)
{
	guitest::GuiFixture f;
	guitest::CSizedTexture* texture = new guitest::CSizedTexture("sheet", core::dimension2du(64, 32));
	IGUISpriteBank* bank = f.env->addEmptySpriteBank("sheet");
	// A name already in use gives null instead of the existing bank, which getSpriteBank returns.
	EXPECT_EQ(f.env->addEmptySpriteBank("sheet"), nullptr);
	EXPECT_EQ(f.env->getSpriteBank("sheet"), bank);
	// A null texture gives the highest u32 as a failure value and adds no sprite.
	EXPECT_EQ(bank->addSpriteForTexture(0), 0xFFFFFFFFu);
	EXPECT_EQ(bank->getSprites().size(), 0u);
	EXPECT_EQ(bank->addSpriteForTexture(texture), 0u);
	EXPECT_EQ(bank->getRectangles()[0], core::recti(0, 0, 64, 32));

	// Rectangle 0 is the whole texture, added with the first sprite. These become 1 and 2, the
	// numbers used in the frames of walk.
	bank->getRectangles().pushBack(core::recti(0, 0, 16, 16));
	bank->getRectangles().pushBack(core::recti(16, 0, 32, 16));
	SGUISprite walk;
	walk.frameDuration = 100;
	walk.Frames.pushBack(SGUISpriteFrame{0, 1});
	walk.Frames.pushBack(SGUISpriteFrame{0, 2});
	walk.Frames.pushBack(SGUISpriteFrame{5, 2});  // a texture slot past the list: never drawn
	bank->getSprites().pushBack(walk);
	// Removes the third frame again, leaving two frames of 100 ms, so the looped animation repeats
	// after 200 ms.
	bank->getSprites()[1].Frames.erase(2);
	struct Case
	{
		u32 now;
		bool loop;
		core::recti frame;
	};
	// The frame is the time divided by 100: 99 gives 0, 150 gives 1 and 250 gives 2. Looping wraps
	// 2 to frame 0, otherwise it stays at frame 1.
	const Case cases[] = {
		{250, true, {0, 0, 16, 16}},  // k = 2: 2 mod 2 = 0
		{250, false, {16, 0, 32, 16}},  // clamped to the last frame
		{99, true, {0, 0, 16, 16}},
		{150, true, {16, 0, 32, 16}},
	};
	for (const Case& c : cases)
	{
		f.driver->clearLog();
		bank->drawSprite(1, core::position2di(5, 6), 0, Ink, 0, c.now, c.loop);
		ASSERT_EQ(f.driver->Draws.size(), 1u);
		EXPECT_EQ(f.driver->Draws[0].Rect, c.frame) << c.now << c.loop;
	}
	// Frame 0 now names a texture slot that the bank doesn't have. Both the single draw at time 0
	// and the batch must skip it.
	bank->getSprites()[1].Frames[0].textureIndex = 5;
	f.driver->clearLog();
	bank->drawSprite(1, core::position2di(5, 6), 0, Ink, 0, 0);
	core::array<u32> indices;
	indices.pushBack(1);
	indices.pushBack(0);
	core::array<core::position2di> positions;
	positions.pushBack(core::position2di(1, 1));
	positions.pushBack(core::position2di(2, 2));
	// Index and position pairs belong together: sprite 1 at (1, 1) and sprite 0 at (2, 2). The
	// remaining draw at (2, 2) shows that skipping one sprite doesn't shift the next one's
	// position.
	bank->drawSpriteBatch(indices, positions);
	ASSERT_EQ(f.driver->Draws.size(), 1u);  // only sprite 0: frame 0 of sprite 1 names no texture
	EXPECT_EQ(f.driver->Draws[0].Start2D, core::position2di(2, 2));

	IGUIImageList* list = f.env->createImageList(texture, core::dimension2di(16, 16), true);
	ASSERT_NE(list, nullptr);
	// 64 / 16 columns times 32 / 16 rows give 8 images, numbered row by row from 0. Image 5 is
	// column 1 of row 1, so its corner is (16, 16); 8 and -1 lie outside.
	EXPECT_EQ(list->getImageCount(), 8);
	f.driver->clearLog();
	list->draw(8, core::position2di(0, 0));
	list->draw(-1, core::position2di(0, 0));
	EXPECT_TRUE(f.driver->Draws.empty());
	list->draw(5, core::position2di(7, 8));
	ASSERT_EQ(f.driver->Draws.size(), 1u);
	EXPECT_EQ(f.driver->Draws[0].Rect, core::recti(16, 16, 32, 32));
	list->drop();
	EXPECT_EQ(f.env->createImageList(0, core::dimension2di(16, 16), true), nullptr);
	texture->drop();
}

// Compares the rasterised text with glyph pixels decoded here directly from the bitmap, so the
// font loader isn't checked against itself.
TEST(GuiBuiltInFont, DrawsItsGlyphsOnTavrine)
{
	// The glyph ink of 'H' and 'i' straight from the committed image (4-bit, bottom-up rows).
	std::ifstream in(QEL_TEST_DATA "/../../source/gui/data/defaultFont.bmp", std::ios::binary);
	const std::vector<u8> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_EQ(bmp.size(), 8266u);
	// A BMP header stores the start of its pixel data from byte 10, low byte first; the two low
	// bytes are enough for a file of this size.
	const u32 offset = bmp[10] | (bmp[11] << 8);
	// A row has 128 pixels of 4 bits, so 64 bytes, and row 0 of the picture is stored last. The
	// high half of a byte is the even pixel, and palette index 1 counts as ink.
	auto ink = [&](u32 x, u32 y) {
		const u8 byte = bmp[offset + (127 - y) * 64 + x / 2];
		return ((x & 1) ? (byte & 15) : (byte >> 4)) == 1;
	};
	// The sheet has 16 cells of 8 x 8 in a row, starting with the space (32). 'H' is 72, so number
	// 40: column 8, row 2, corner (64, 16).
	auto cell = [](wchar_t c) { return core::position2di((c - 32) % 16 * 8, (c - 32) / 16 * 8); };

	io::IFileSystem* fs = io::createFileSystem();
	SQelvantaCreationParameters params;
	params.windowSize = core::dimension2du(32, 16);
	video::IVideoDriver* driver = video::createTavrineDriver(params, fs, 0);
	ASSERT_NE(driver, nullptr);
	IGUIEnvironment* env = createGUIEnvironment(fs, driver, 0);
	IGUIFont* font = env->getBuiltInFont();
	ASSERT_NE(font, nullptr);
	// Letters are 6 x 7 pixels (their cells are 8 x 8, the rest is markers and gap).
	const u32 w = 6;
	EXPECT_EQ(font->getDimension(L"Hi"), core::dimension2du(2 * w, 7));
	EXPECT_EQ(static_cast<IGUIFontBitmap*>(font)->getSpriteBank(), env->getSkin()->getSpriteBank());

	// Clearing to black lets any pixel with colour count as drawn text.
	driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
	font->draw(L"Hi", core::recti(2, 3, 32, 16), video::SColor(255, 255, 255, 255));
	video::IImage* shot = driver->createScreenShot();
	driver->endScene();
	ASSERT_NE(shot, nullptr);
	u32 inkPixels = 0, mismatches = 0;
	for (u32 y = 0; y < 16; ++y)
		for (u32 x = 0; x < 32; ++x)
		{
			bool expected = false;
			// The text covers columns 2 to 13 and rows 3 to 9. Outside it nothing may be lit.
			if (y >= 3 && y < 10 && x >= 2 && x < 2 + 2 * w)
			{
				// Columns 2 to 7 belong to 'H' and 8 to 13 to 'i'. Pixel (8, 5) is column 0, row 2
				// of 'i', whose cell starts at (72, 32), so the sheet is read at (72, 34).
				const wchar_t c = x < 2 + w ? L'H' : L'i';
				const core::position2di at = cell(c) + core::position2di((s32)((x - 2) % w), (s32)y - 3);
				// The cell's corner was the upper-left marker: transparent.
				expected = ((x - 2) % w || y != 3) && ink((u32)at.X, (u32)at.Y);
			}
			const bool lit = (shot->getPixel(x, y).color & 0x00FFFFFF) != 0;
			inkPixels += expected;
			mismatches += expected != lit;
		}
	// Without this check a blank glyph sheet and a blank screen would agree and the test would
	// pass.
	EXPECT_GT(inkPixels, 12u);
	EXPECT_EQ(mismatches, 0u);
	shot->drop();
	// Released in reverse order of creation, as the environment was made from the driver and file
	// system and the driver from the file system.
	env->drop();
	driver->drop();
	fs->drop();
}
