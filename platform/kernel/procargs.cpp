/*
 * Turns a session's flat argument string into argument words and a NUL-separated environment block
 * into its entries. Both functions return an empty vector for a null pointer.
 */
#include "platform/kernel/procargs.h"

#include <cstring>

namespace kernel {

std::vector<std::string> splitArguments(const char* inputs)
{
    std::vector<std::string> args;
    if (!inputs)
        return args;
    std::string current;
    bool inWord = false;
    bool quoted = false;
    for (const char* p = inputs; *p; ++p) {
        char c = *p;
        if (c == '"') {
            quoted = !quoted;
            // A quote marks a word even when nothing else follows it, so a lone pair of quotes
            // yields one empty argument.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                args.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        args.push_back(current);
    return args;
}

std::vector<std::string> splitEnvironmentBlock(const char* block)
{
    std::vector<std::string> vars;
    if (!block)
        return vars;
    for (const char* p = block; *p; p += std::strlen(p) + 1)
        vars.emplace_back(p);
    return vars;
}

} // namespace kernel
