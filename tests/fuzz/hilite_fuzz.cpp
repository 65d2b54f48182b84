// Highlighting configurations: the reader, the table builder and the
// automaton over lines, with whatever configuration the bytes make.
#include "framework/editor/OHiliteConfig.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void colour(const OHiliteConfig& config, const std::string& line)
{
    std::vector<unsigned char> attributes(line.size() + 1);
    const OHiliteTables& t = config.tables();
    OHiliteTables::run(reinterpret_cast<const unsigned char*>(line.data()), static_cast<LONG>(line.size()),
                       t.nextState(), t.advance(), t.states(), attributes.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size); // the reader stops at a zero byte
    OHiliteConfig config;
    config.load(text.c_str());
    colour(config, text);
    colour(config, "\\section{Einleitung} % \x84rger _ {x..y} \t\r\n\xff");
    // A second configuration over the first: the tables are rebuilt.
    config.load(text.c_str() + size / 2);
    colour(config, text);
    return 0;
}
