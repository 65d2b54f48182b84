// Texts of the compilers' UTF-8 sources on their way into code page 850.
#pragma once

#include <string>
#include <string_view>

namespace tools {

// Reads a whole source file; on failure `error` tells why.
bool readSourceFile(const std::string& path, std::string& text, std::string& error);

// "U+20AC", for messages about a character.
std::string codePointName(char32_t ch);

// Converts UTF-8 to code page 850. On failure returns false with a message
// naming the fault: invalid UTF-8, a zero character, or a character the code
// page lacks ("character U+20AC has no code page 850 byte"). `out` gets the
// bytes converted so far either way.
bool toCodePage850(std::string_view utf8, std::string& out, std::string& error);

} // namespace tools
