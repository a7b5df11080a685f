// The expected tokens of plain forwarding exports, from the kinds of their parameters.
#include "probe.h"

namespace qel::capi::probe
{

std::string expectedToken(char kind, int n)
{
	switch (kind)
	{
	case 'b': return n % 2 ? "b1" : "b0";
	case 'e': return "e" + std::to_string(n % 2);
	case 'c': return "null";
	default: return kind + std::to_string(n);
	}
}

std::string expectedLine(const char* engineName, const char* kinds)
{
	std::string out = engineName;
	for (int n = 0; kinds[n]; ++n)
		out += " " + expectedToken(kinds[n], n);
	return out;
}

const Call* findCall(const std::string& name)
{
	for (const Call* c = calls; c->name; ++c)
		if (name == c->name)
			return c;
	return nullptr;
}

} // namespace qel::capi::probe
