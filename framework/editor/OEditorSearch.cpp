// Searching forwards and backwards, and replace-all. Lines of any length are
// searched, and a line may hold any byte.
#include "framework/editor/OEditor.h"

#include "platform/kernel/codepage.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Lower case of each code-page byte: A-Z and the accented capitals whose small
// letter the code page has.
const std::array<unsigned char, 256>& foldTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            t[b] = static_cast<unsigned char>(b);
            char32_t ch = cp850::toUnicode(static_cast<unsigned char>(b));
            char32_t lower = 0;
            if (ch >= U'A' && ch <= U'Z')
                lower = ch + 0x20;
            else if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7)
                lower = ch + 0x20;
            if (lower) {
                int folded = cp850::fromUnicode(lower);
                if (folded >= 0)
                    t[b] = static_cast<unsigned char>(folded);
            }
        }
        return t;
    }();
    return table;
}

void fold(char* dst, const char* src, size_t n)
{
    const auto& table = foldTable();
    for (size_t i = 0; i < n; ++i)
        dst[i] = static_cast<char>(table[static_cast<unsigned char>(src[i])]);
}

// Start of the last occurrence of the pattern in text[0, length), or -1.
LONG lastOccurrence(const char* text, LONG length, const char* pattern, LONG patternLength)
{
    LONG candidate = length - patternLength;
    while (candidate >= 0) {
        const void* hit = memrchr(text, pattern[0], static_cast<size_t>(candidate) + 1);
        if (!hit)
            return -1;
        candidate = static_cast<LONG>(static_cast<const char*>(hit) - text);
        if (std::memcmp(text + candidate, pattern, static_cast<size_t>(patternLength)) == 0)
            return candidate;
        --candidate;
    }
    return -1;
}

} // namespace

// A lower-cased copy of the text in the work buffer, which grows as needed;
// null when it cannot grow.
const char* OEditor::foldedCopy(const char* text, LONG length)
{
    size_t needed = static_cast<size_t>(length) + 1;
    if (needed > workBufferSize) {
        char* bigger = static_cast<char*>(std::realloc(workBuffer, needed));
        if (!bigger)
            return nullptr;
        workBuffer = bigger;
        workBufferSize = needed;
    }
    fold(workBuffer, text, static_cast<size_t>(length));
    return workBuffer;
}

bool OEditor::findForward(const char* pattern, LONG length, bool caseSensitive, ULONG line, LONG column,
                          ULONG* foundLine, LONG* foundColumn)
{
    LONG from = column;
    for (OEditorSegment* s = nearbyLine(line); s; s = s->succ, ++line, from = 0) {
        if (from >= s->length || s->length - from < length)
            continue;
        LONG size = s->length - from;
        const char* haystack = caseSensitive ? s->text + from : foldedCopy(s->text + from, size);
        if (!haystack)
            continue;
        const void* hit = memmem(haystack, static_cast<size_t>(size), pattern, static_cast<size_t>(length));
        if (hit) {
            *foundLine = line;
            *foundColumn = from + static_cast<LONG>(static_cast<const char*>(hit) - haystack);
            return true;
        }
    }
    return false;
}

// Finds the last occurrence that ends at or before the column of the start
// line, or in an earlier line. *foundColumn is the column after it.
bool OEditor::findBackward(const char* pattern, LONG length, bool caseSensitive, ULONG line, LONG column,
                           ULONG* foundLine, LONG* foundColumn)
{
    bool first = true;
    for (OEditorSegment* s = nearbyLine(line); s; s = s->pred, first = false) {
        LONG limit = first && column < s->length ? column : s->length;
        if (limit >= length) {
            const char* haystack = caseSensitive ? s->text : foldedCopy(s->text, limit);
            LONG start = haystack ? lastOccurrence(haystack, limit, pattern, length) : -1;
            if (start >= 0) {
                *foundLine = line;
                *foundColumn = start + length;
                return true;
            }
        }
        if (line == 0)
            break;
        --line;
    }
    return false;
}

// Marks the match: forwards from its start to its end, backwards from its end
// to its start. The cursor stands at the moving end, where the next search in
// the same direction goes on.
ULONG OEditor::search(const char* text, ULONG fromStart, ULONG caseSensitive, bool backward)
{
    size_t length = text ? std::strlen(text) : 0;
    if (length == 0 || (!caseSensitive && length > MAX_PATTERN) || length > 0x7FFFFFFF || lineCount == 0)
        return 0;
    std::string pattern(text, length);
    if (!caseSensitive)
        fold(pattern.data(), text, length);
    auto n = static_cast<LONG>(length);
    ULONG line;
    LONG column;
    if (fromStart) {
        line = backward ? lineCount - 1 : 0;
        column = backward ? edQueryLineLength(line) : 0;
    } else {
        line = static_cast<ULONG>(cursor.y);
        column = cursor.x;
    }
    ULONG foundLine;
    LONG anchor;
    bool found = backward ? findBackward(pattern.data(), n, caseSensitive, line, column, &foundLine, &anchor)
                          : findForward(pattern.data(), n, caseSensitive, line, column, &foundLine, &anchor);
    if (!found)
        return 0;
    edSetCursorPos(static_cast<ULONG>(anchor), foundLine);
    edSetStartMark();
    edSetCursorPos(static_cast<ULONG>(backward ? anchor - n : anchor + n), foundLine);
    edSetEndMark();
    return 1;
}

ULONG OEditor::edSearchStringDown(const char* text, ULONG fromStart, ULONG caseSensitive)
{
    return search(text, fromStart, caseSensitive, false);
}

ULONG OEditor::edSearchStringUp(const char* text, ULONG fromStart, ULONG caseSensitive)
{
    return search(text, fromStart, caseSensitive, true);
}

ULONG OEditor::changeAll(const char* text, const char* replacement, ULONG fromStart, ULONG caseSensitive,
                         bool backward)
{
    edEnableMsg(0);
    ULONG found = search(text, fromStart, caseSensitive, backward);
    if (found) {
        do {
            OPoint from, to;
            orderBlock(from, to);
            edPasteBlock(replacement);
            // Going backwards the search goes on before the inserted text, so
            // a replacement holding the search text is not found again.
            if (backward)
                edSetCursorPos(static_cast<ULONG>(from.x), static_cast<ULONG>(from.y));
        } while (search(text, 0, caseSensitive, backward));
    }
    edEnableMsg(1);
    if (found) {
        notify(EDMSG_REDRAW, lineCount);
        edSetCursorPos(static_cast<ULONG>(cursor.x), static_cast<ULONG>(cursor.y));
    }
    return found;
}

ULONG OEditor::edChangeAllDown(const char* text, const char* replacement, ULONG fromStart, ULONG caseSensitive)
{
    return changeAll(text, replacement, fromStart, caseSensitive, false);
}

ULONG OEditor::edChangeAllUp(const char* text, const char* replacement, ULONG fromStart, ULONG caseSensitive)
{
    return changeAll(text, replacement, fromStart, caseSensitive, true);
}
