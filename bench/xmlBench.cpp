// XML reading throughput: the engine's 8-bit and wide pull readers against pugixml (a tree) and
// expat (a streaming parser, the closer kind of work) on the same generated document (elements with
// attributes, text, comments and entities), from memory.
#include "io/CMemoryFile.h"
#include "io/CXMLReader.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <pugixml.hpp>
#include <string>

using namespace qel;

namespace
{

//! About 16 MB of scene-like XML, built once.
const std::string& document()
{
	static std::string text;
	// The text is filled on the first call and reused by all four benchmarks, which therefore
	// parse identical bytes.
	if (text.empty())
	{
		text = "<?xml version=\"1.0\"?>\n<scene>\n";
		// The size is tested before each node is added, so the result passes 16,777,216 bytes by
		// less than one node, plus the closing tag.
		for (int i = 0; text.size() < (16u << 20); ++i)
		{
			const std::string n = std::to_string(i);
			// The number makes each node's id, strings and comment differ, and the entities in an
			// attribute and in the text give the parsers something to decode.
			text += "\t<node type=\"mesh\" id=\"" + n + "\">\n\t\t<attributes>\n"
				"\t\t\t<string name=\"Name\" value=\"node &amp; " + n + "\" />\n"
				"\t\t\t<vector3d name=\"Position\" value=\"1.500000, -2.000000, " + n + ".250000\" />\n"
				"\t\t\t<bool name=\"Visible\" value=\"true\" />\n"
				"\t\t</attributes>\n\t\t<!-- node " + n + " -->\n\t\t<text>some &lt;text&gt; " + n + "</text>\n\t</node>\n";
		}
		text += "</scene>\n";
	}
	return text;
}

// Reader can't be deduced from the arguments, so callers name it; make turns the open file into
// that reader. Creating and releasing the reader are part of the timing.
template <class Reader, class Make>
void readEngine(benchmark::State& state, Make make)
{
	const std::string& doc = document();
	size_t nodes = 0;
	for (auto _ : state)
	{
		io::IReadFile* file = io::makeMemoryReadFile(doc.data(), static_cast<long>(doc.size()), "bench.xml");
		Reader* reader = make(file);
		file->drop();
		// Reset per pass, so the counter reports one document and not the sum over iterations.
		nodes = 0;
		while (reader->readNext())
			nodes += 1 + reader->getAttributeCount();
		reader->drop();
		benchmark::DoNotOptimize(nodes);
	}
	state.counters["nodes"] = static_cast<double>(nodes);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// Counts the nodes below the given one and their attributes, not the node itself: a childless
// element with two attributes adds 3. Recursion goes as deep as the document nests, here a few
// levels.
void countPugi(const pugi::xml_node& node, size_t& nodes)
{
	for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
	{
		++nodes;
		for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute())
			++nodes;
		countPugi(child, nodes);
	}
}

void BM_EngineReaderUtf8(benchmark::State& state)
{
	readEngine<io::IXMLReaderUTF8>(state, [](io::IReadFile* f) { return io::createIXMLReaderUTF8(f); });
}

void BM_EngineReaderWide(benchmark::State& state)
{
	readEngine<io::IXMLReader>(state, [](io::IReadFile* f) { return io::createIXMLReader(f); });
}

void BM_Pugixml(benchmark::State& state)
{
	const std::string& doc = document();
	size_t nodes = 0;
	for (auto _ : state)
	{
		pugi::xml_document xml;
		// pugixml's defaults skip comments and the declaration, so both are switched on to keep
		// them in the tree. The source buffer is left unchanged for the next pass.
		xml.load_buffer(doc.data(), doc.size(), pugi::parse_default | pugi::parse_comments | pugi::parse_declaration);
		nodes = 0;
		countPugi(xml, nodes);
		benchmark::DoNotOptimize(nodes);
	}
	state.counters["nodes"] = static_cast<double>(nodes);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// Expat calls back for every element, text run and comment, entities decoded: the count is the
// elements and their attributes, plus each callback of text, end tags and comments.
void BM_Expat(benchmark::State& state)
{
	const std::string& doc = document();
	size_t nodes = 0;
	for (auto _ : state)
	{
		nodes = 0;
		XML_Parser parser = XML_ParserCreate(nullptr);
		XML_SetUserData(parser, &nodes);
		// Expat takes plain function pointers, so the lambdas can't capture; the counter reaches
		// them through the user data pointer.
		XML_SetElementHandler(
			parser,
			[](void* data, const XML_Char*, const XML_Char** attributes) {
				size_t& n = *static_cast<size_t*>(data);
				++n;
				// Names and values alternate up to a null pointer, hence the step of two.
				for (const XML_Char** a = attributes; *a; a += 2)
					++n;
			},
			[](void* data, const XML_Char*) { ++*static_cast<size_t*>(data); });
		// One run of text may arrive in several calls, split at entities or line ends, so this
		// total isn't expected to equal the other parsers' counts.
		XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int) { ++*static_cast<size_t*>(data); });
		XML_SetCommentHandler(parser, [](void* data, const XML_Char*) { ++*static_cast<size_t*>(data); });
		// The final 1 marks the end of input, which makes an unclosed element an error.
		const bool ok = XML_Parse(parser, doc.data(), static_cast<int>(doc.size()), 1) == XML_STATUS_OK;
		XML_ParserFree(parser);
		if (!ok)
			state.SkipWithError("expat refused the document");
		benchmark::DoNotOptimize(nodes);
	}
	state.counters["nodes"] = static_cast<double>(nodes);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

} // end anonymous namespace

BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineReaderUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineReaderWide)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
