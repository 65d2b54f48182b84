/*
 * Null-tolerant wrappers over the C string functions, plus an in-place substitution that builds
 * its result in a 256-byte stack buffer and copies it back only when the whole result fits.
 */
#include "framework/core/OString.h"

#include <cstring>

const char* OString::inStr(const char* text, const char* pattern, int offset)
{
    // An offset equal to the length is allowed and searches the empty tail, which only an empty
    // pattern matches.
    if (!text || !pattern || offset < 0 || static_cast<size_t>(offset) > std::strlen(text))
        return nullptr;
    return std::strstr(text + offset, pattern);
}

char* OString::substitute(char* text, const char* pattern, const char* replacement)
{
    if (!text || !pattern || !*pattern || !replacement)
        return text;
    char work[256];
    size_t used = 0;
    size_t patternLength = std::strlen(pattern);
    size_t replacementLength = std::strlen(replacement);
    const char* p = text;
    while (const char* hit = std::strstr(p, pattern)) {
        size_t keep = static_cast<size_t>(hit - p);
        // Using >= keeps one byte for the terminator; 250 kept bytes plus a 6-byte replacement
        // reach 256 and are rejected.
        if (used + keep + replacementLength >= sizeof work)
            return text;  // would not fit: leave the text as it was
        std::memcpy(work + used, p, keep);
        used += keep;
        std::memcpy(work + used, replacement, replacementLength);
        used += replacementLength;
        // The search resumes after the match, so occurrences never overlap and inserted
        // replacement text is never searched again.
        p = hit + patternLength;
    }
    size_t rest = std::strlen(p);
    if (used + rest >= sizeof work)
        return text;
    std::memcpy(work + used, p, rest + 1);
    // The caller's buffer must hold the longer result, since this copy is bounded only by the work
    // buffer.
    std::memcpy(text, work, used + rest + 1);
    return text;
}

char* OString::chr(char* text, int length, char ch)
{
    if (!text || length <= 0)
        return nullptr;
    return static_cast<char*>(std::memchr(text, ch, static_cast<size_t>(length)));
}

int OString::strcmp(const char* a, const char* b)
{
    if (!a || !b)
        return 0;
    return std::strcmp(a, b);
}

char* OString::strcpy(char* dest, const char* src)
{
    if (dest && src)
        std::strcpy(dest, src);
    return dest;
}
