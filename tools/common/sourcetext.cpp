/*
 * Reads compiler sources as raw bytes and converts their UTF-8 text to code page 850 one character
 * at a time, stopping at the first character it cannot take.
 */
#include "tools/common/sourcetext.h"

#include "platform/kernel/codepage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tools {

bool readSourceFile(const std::string& path, std::string& text, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

std::string codePointName(char32_t ch)
{
    char buf[16];
    // At least four hex digits: 0x41 gives U+0041, 0x1F600 gives U+1F600.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
    return buf;
}

bool toCodePage850(std::string_view utf8, std::string& out, std::string& error)
{
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        char32_t ch;
        if (!cp850::decodeUtf8(p, end, ch)) {
            error = "invalid UTF-8 in text";
            return false;
        }
        // U+0000 decodes without error but is refused. On any failure `out` keeps the bytes
        // appended so far, and it is never cleared first.
        if (ch == 0) {
            error = "text holds a zero character";
            return false;
        }
        int byte = cp850::fromUnicode(ch);
        if (byte < 0) {
            error = "character " + codePointName(ch) + " has no code page 850 byte";
            return false;
        }
        out += static_cast<char>(byte);
    }
    return true;
}

} // namespace tools
