// Code page 850, the system's single-byte character set, and its conversion
// to and from UTF-8 at the host boundaries (source files, text input, the
// host clipboard, text files).
#pragma once

#include <string>
#include <string_view>

namespace cp850 {

// The Unicode character of a code-page byte. Bytes below 0x80 are ASCII.
char32_t toUnicode(unsigned char byte);

// The code-page byte of a Unicode character, or -1 when it has none.
int fromUnicode(char32_t ch);

// Decodes one UTF-8 sequence at p (strict: no overlong forms, no surrogates,
// nothing above U+10FFFF). Advances p and returns true on success.
bool decodeUtf8(const char*& p, const char* end, char32_t& ch);

bool isValidUtf8(std::string_view text);

// Strict conversion: false when the text is not valid UTF-8 or holds a
// character the code page lacks. `out` is only written on success.
bool fromUtf8(std::string_view utf8, std::string& out);

// Lenient conversion for typed text: characters without a code-page byte and
// invalid sequences are dropped, never replaced by something else.
std::string fromUtf8Dropping(std::string_view utf8);

std::string toUtf8(std::string_view bytes);

} // namespace cp850
