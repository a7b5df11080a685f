// Fuzz harness of the XML readers: the input is read as a file by the 8-bit and the wide reader,
// touching every node's name and attributes.
#include "fuzzInput.h"
#include "io/CMemoryFile.h"
#include "io/CXMLReader.h"

#include <cstddef>
#include <cstdint>

using namespace qel;

namespace
{

template <class Reader>
void readAll(Reader* reader)
{
	size_t sum = 0;
	while (reader->readNext())
	{
		for (auto p = reader->getNodeName(); *p; ++p)
			sum += static_cast<size_t>(*p);
		for (u32 i = 0; i < reader->getAttributeCount(); ++i)
		{
			sum += static_cast<size_t>(reader->getAttributeAsIntAt(static_cast<s32>(i)));
			sum += static_cast<size_t>(reader->getAttributeAsFloatAt(static_cast<s32>(i)) != 0.f);
			sum += static_cast<size_t>(*reader->getAttributeNameAt(static_cast<s32>(i)));
		}
	}
	(void)sum;
	reader->drop();
}

} // end anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.xml");
	readAll(io::createIXMLReaderUTF8(file));
	file->seek(0);
	readAll(io::createIXMLReader(file));
	file->drop();
	return 0;
}
