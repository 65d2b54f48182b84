/*
 * Each entry owns its own copies of its three strings and frees them with delete[]. The table owns
 * up to LANGUAGE_ROWS entries made with new and deletes them in clear, which the destructor also
 * calls.
 */
#include "app/LanguageEntry.h"

#include <cstring>

namespace {

char* copyOf(const char* s)
{
    if (!s)
        return nullptr;
    // Plus one so the terminator is copied too.
    size_t n = std::strlen(s) + 1;
    char* copy = new char[n];
    std::memcpy(copy, s, n);
    return copy;
}

} // namespace

LanguageEntry::LanguageEntry(const char* language, const char* patternFile, const char* datName)
    : language(copyOf(language)), patternFile(copyOf(patternFile)), datName(copyOf(datName))
{
}

LanguageEntry::~LanguageEntry()
{
    delete[] language;
    delete[] patternFile;
    delete[] datName;
}

LanguageTable::~LanguageTable()
{
    clear();
}

bool LanguageTable::add(const char* language, const char* patternFile, const char* datName)
{
    if (isFull())
        return false;
    // rowCount is the next free slot; the isFull check keeps it below 100.
    rows[rowCount++] = new LanguageEntry(language, patternFile, datName);
    return true;
}

const LanguageEntry* LanguageTable::row(LONG index) const
{
    // -1 for "nothing selected", and any index at or past the count, gives null.
    if (index < 0 || static_cast<ULONG>(index) >= rowCount)
        return nullptr;
    return rows[index];
}

void LanguageTable::clear()
{
    for (ULONG i = 0; i < rowCount; ++i) {
        delete rows[i];
        rows[i] = nullptr;
    }
    rowCount = 0;
}
