// The document with hot strings: abbreviations typed by the user are
// completed from a sorted table of strings.
#pragma once

#include "framework/editor/OEditor.h"

class OEditor2 : public OEditor {
public:
    static constexpr LONG HOT_PREFIX_SIZE = 32;

    OEditor2();
    ~OEditor2() override;

    ULONG ed2EnableHotString(ULONG on);
    // Takes over `data`, a block holding `count` zero-terminated strings one
    // after another, allocated with editorAllocBlock.
    // startChars and stopChars are 256-byte arrays; a non-zero entry i puts
    // character i into the start or stop set.
    ULONG ed2SetHotStringTable(char* data, LONG count, const char* startChars, const char* stopChars);
    // The rest of the only hot string that begins with the typed prefix, or null.
    const char* ed2SearchString() const;

    ULONG edCommand(ULONG command, char c) override;

protected:
    char* hotStringData = nullptr;
    const char** hotStrings = nullptr;
    LONG hotStringCount = 0;
    char hotPrefix[HOT_PREFIX_SIZE] = {};
    std::bitset<256> hotStartSet;
    std::bitset<256> hotStopSet;
    LONG hotPrefixLength = 0;
    bool hotStringsEnabled = false;

private:
    void clearPrefix();
    void freeTable();
};
