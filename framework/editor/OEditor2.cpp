/*
 * Adds hot-string completion by watching each command in edCommand before passing it on to
 * OEditor. ed2SetHotStringTable indexes a block of zero-terminated strings in a strcmp-sorted
 * pointer array and fills the start and stop character sets. Typed characters then build
 * hotPrefix, and EDCMD_HOTSTRING with 'x' pastes the rest of the single string that the prefix
 * begins.
 */
#include "framework/editor/OEditor2.h"

#include "framework/editor/EditorPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

OEditor2::OEditor2() = default;

OEditor2::~OEditor2()
{
    freeTable();
}

// The string block goes back through editorFreeBlock and the pointer array through std::free,
// matching how each was obtained; the pointers are nulled so a later call finds no table.
void OEditor2::freeTable()
{
    editorFreeBlock(hotStringData);
    std::free(hotStrings);
    hotStringData = nullptr;
    hotStrings = nullptr;
    hotStringCount = 0;
}

void OEditor2::clearPrefix()
{
    hotPrefixLength = 0;
    hotPrefix[0] = 0;
}

ULONG OEditor2::ed2EnableHotString(ULONG on)
{
    hotStringsEnabled = on != 0;
    return 1;
}

ULONG OEditor2::ed2SetHotStringTable(char* data, LONG count, const char* startChars, const char* stopChars)
{
    freeTable();
    if (count < 0)
        count = 0;
    hotStringData = data;
    if (data && count > 0) {
        hotStrings = static_cast<const char**>(std::malloc(sizeof(const char*) * static_cast<size_t>(count)));
        // If malloc fails, the block stays owned but hotStringCount stays 0, so no lookup can
        // succeed.
        if (hotStrings) {
            const char* p = data;
            for (LONG i = 0; i < count; ++i) {
                hotStrings[i] = p;
                p += std::strlen(p) + 1;
            }
            hotStringCount = count;
            // Sorting by strcmp keeps all strings with a common prefix next to each other, which
            // the neighbour checks in ed2SearchString rely on.
            std::sort(hotStrings, hotStrings + count,
                      [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
        }
    }
    hotStartSet.reset();
    hotStopSet.reset();
    for (int i = 0; i < 256; ++i) {
        if (startChars && startChars[i])
            hotStartSet.set(static_cast<size_t>(i));
        if (stopChars && stopChars[i])
            hotStopSet.set(static_cast<size_t>(i));
    }
    clearPrefix();
    hotStringsEnabled = true;
    return 1;
}

const char* OEditor2::ed2SearchString() const
{
    if (hotPrefixLength == 0 || hotStringCount == 0)
        return nullptr;
    // Example: with the table sorted to "for", "foreach", "while", the prefix "wh" gives "ile" and
    // "fore" gives "ach", while "fo" and "for" match a neighbour too and give null.
    size_t n = static_cast<size_t>(hotPrefixLength);
    LONG low = 0;
    LONG high = hotStringCount - 1;
    while (low <= high) {
        LONG middle = (low + high) / 2;
        int order = std::strncmp(hotPrefix, hotStrings[middle], n);
        if (order < 0) {
            high = middle - 1;
        } else if (order > 0) {
            low = middle + 1;
        } else {
            // The prefix must name one hot string only.
            if (middle > 0 && std::strncmp(hotPrefix, hotStrings[middle - 1], n) == 0)
                return nullptr;
            if (middle + 1 < hotStringCount && std::strncmp(hotPrefix, hotStrings[middle + 1], n) == 0)
                return nullptr;
            return hotStrings[middle] + n;
        }
    }
    return nullptr;
}

ULONG OEditor2::edCommand(ULONG command, char c)
{
    if (hotStringsEnabled) {
        auto byte = static_cast<unsigned char>(c);
        if (command == EDCMD_HOTSTRING && c == 'x') {
            const char* completion = ed2SearchString();
            if (completion && !edIsMarked()) {
                edPasteBlock(completion);
                clearPrefix();
            }
        } else if (command == EDCMD_CHAR) {
            // A start character always begins a fresh one-character prefix, dropping whatever was
            // typed before it.
            if (hotStartSet.test(byte)) {
                hotPrefix[0] = c;
                hotPrefix[1] = 0;
                hotPrefixLength = 1;
            } else if (hotStopSet.test(byte) || c == '\r' || hotPrefixLength >= HOT_PREFIX_SIZE - 1) {
                clearPrefix();
            } else {
                hotPrefix[hotPrefixLength++] = c;
                hotPrefix[hotPrefixLength] = 0;
            }
        } else if (command != EDCMD_WRAP) {
            clearPrefix();
        }
    }
    // Every command, EDCMD_HOTSTRING included, reaches the base document whether or not hot
    // strings are enabled.
    return OEditor::edCommand(command, c);
}
