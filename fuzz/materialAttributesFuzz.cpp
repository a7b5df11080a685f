// Fuzz harness of reading materials from attributes: the input is read as XML into an attribute
// set, a material is filled from it by the null driver, and written back as attributes.
#include "fuzzInput.h"
#include "video/CNullDriver.h"
#include "io/CAttributes.h"
#include "io/CMemoryFile.h"
#include "io/CXMLReader.h"

#include <cstddef>
#include <cstdint>

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static video::IVideoDriver* driver = video::createNullDriver(0, core::dimension2du(16, 16));

	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.xml");
	io::IXMLReader* reader = io::createIXMLReader(file);
	file->drop();
	io::IAttributes* attributes = io::createAttributes(driver);
	attributes->read(reader);
	reader->drop();

	video::SMaterial material;
	driver->fillMaterialStructureFromAttributes(material, attributes);
	attributes->drop();

	io::IAttributes* written = driver->createAttributesFromMaterial(material);
	written->drop();
	return 0;
}
