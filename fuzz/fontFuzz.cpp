// Fuzz harness of the bitmap font readers. The first byte chooses the form: odd reads the rest as
// an XML font description, even as a font image; the font then measures and draws a text.
#include "gui/CGUIEnvironment.h"
#include "gui/CGUIFont.h"
#include "gui/IGUISpriteBank.h"
#include "io/CFileSystem.h"
#include "io/IReadFile.h"
#include "video/CNullDriver.h"

#include <cstddef>
#include <cstdint>

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static io::IFileSystem* fileSystem = io::createFileSystem();
	static video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2du(64, 48));
	static gui::IGUIEnvironment* env = new gui::CGUIEnvironment(fileSystem, driver, 0);
	if (size < 2)
		return 0;

	const bool xml = data[0] & 1;
	io::IReadFile* file = fileSystem->openMemoryReadFile(data + 1, static_cast<long>(size - 1),
		xml ? "fuzz.xml" : "fuzz.bmp", false);
	if (!file)
		return 0;
	// The bank is emptied first, so no glyphs carry over between inputs.
	if (gui::IGUISpriteBank* bank = env->getSpriteBank("fuzzfont"))
		bank->clear();
	gui::CGUIFont* font = new gui::CGUIFont(env, "fuzzfont");
	bool loaded = false;
	if (xml)
	{
		io::IXMLReader* reader = fileSystem->createXmlReaderForFile(file);
		if (reader)
		{
			loaded = font->load(reader);
			reader->drop();
		}
	}
	else
		loaded = font->load(file);
	file->drop();
	if (loaded)
	{
		const wchar_t* text = L"Fuzz \r\n text\r\x7f\x100";
		font->getDimension(text);
		font->getCharacterFromPos(text, 20);
		const core::recti clip(0, 0, 40, 30);
		font->draw(text, core::recti(1, 2, 60, 40), video::SColor(255, 255, 255, 255), true, true, &clip);
	}
	font->drop();
	driver->removeAllTextures();
	return 0;
}
