// Highlighting configurations: the reader, the table builder and the
// automaton over lines, with whatever configuration the bytes make.
#include "framework/editor/OHiliteConfig.h"
#include "framework/editor/SCRSEG.h"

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
    // A screen line edited with those tables.
    LONG widths[256];
    for (int c = 0; c < 256; ++c)
        widths[c] = 256 * (c % 7) + 100;
    const OHiliteTables& t = config.tables();
    SCRSEG line;
    line.scrSegSetAutomata(t.nextState(), t.advance(), t.states());
    line.scrSegAssignString(static_cast<ULONG>(size), text.data(), widths);
    for (size_t i = 0; i < size && i < 64; ++i) {
        ULONG pos = data[i] % (static_cast<ULONG>(line.length) + 2);
        if (data[i] & 1)
            line.scrSegInsertChar(pos, static_cast<char>(data[i]), widths);
        else
            line.scrSegDeleteChar(pos, widths);
    }
    return 0;
}
