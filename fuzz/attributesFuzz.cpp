// Fuzz harness of attribute reading: the input is read as XML into an attribute collection,
// every attribute is read back through its text and numeric forms, and the set is written again.
#include "fuzzInput.h"
#include "io/CAttributes.h"
#include "io/CMemoryFile.h"
#include "io/CXMLReader.h"
#include "io/CXMLWriter.h"

#include <cstddef>
#include <cstdint>

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.xml");
	io::IXMLReader* reader = io::createIXMLReader(file);
	file->drop();
	io::IAttributes* attributes = io::createAttributes();
	attributes->read(reader);
	reader->drop();

	u8 binary[16];
	for (u32 i = 0; i < attributes->getAttributeCount(); ++i)
	{
		const s32 k = static_cast<s32>(i);
		attributes->getAttributeAsStringW(k);
		attributes->getAttributeAsInt(k);
		attributes->getAttributeAsFloat(k);
		attributes->getAttributeAsColor(k);
		attributes->getAttributeAsMatrix(k);
		attributes->getAttributeAsBinaryData(k, binary, sizeof(binary));
		attributes->getAttributeAsEnumeration(k);
	}

	static c8 out[1 << 16];
	io::IWriteFile* sink = io::makeMemoryWriteFile(out, sizeof(out), "out.xml");
	io::IXMLWriter* writer = io::createXMLWriter(sink);
	sink->drop();
	attributes->write(writer, true);
	writer->drop();
	attributes->drop();
	return 0;
}
