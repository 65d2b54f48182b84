// One hyphenation language offered by the tool, and the table of them that
// the worker keeps while it runs.
#pragma once

#include "platform/api/base.h"

class LanguageEntry {
public:
    // Copies each string; a null argument leaves that field null.
    LanguageEntry(const char* language, const char* patternFile, const char* datName);
    ~LanguageEntry();
    LanguageEntry(const LanguageEntry&) = delete;
    LanguageEntry& operator=(const LanguageEntry&) = delete;

    const char* queryLanguage() const { return language; }
    const char* queryPatternFile() const { return patternFile; }
    const char* queryDatName() const { return datName; }

private:
    char* language;     // shown in the lists; \l@<language> in hyphen.cfg
    char* patternFile;  // the file hyphen.cfg and language.dat load
    char* datName;      // first word of the line in language.dat
};

// At most LANGUAGE_ROWS rows; row i belongs to item i of both language lists.
class LanguageTable {
public:
    static constexpr ULONG LANGUAGE_ROWS = 100;

    LanguageTable() = default;
    ~LanguageTable();
    LanguageTable(const LanguageTable&) = delete;
    LanguageTable& operator=(const LanguageTable&) = delete;

    // Appends a row; false (nothing stored) when the table is full.
    bool add(const char* language, const char* patternFile, const char* datName);
    // The row of a list index, or null for -1 and any index without a row.
    const LanguageEntry* row(LONG index) const;
    ULONG count() const { return rowCount; }
    bool isFull() const { return rowCount == LANGUAGE_ROWS; }
    void clear();

private:
    LanguageEntry* rows[LANGUAGE_ROWS] = {};
    ULONG rowCount = 0;
};
