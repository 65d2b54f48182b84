/*
 * Wraps one system directory search. findFirst opens a new search handle and fills findBuffer_
 * with one entry, findNext refills it, and findClose or the destructor ends it; hdir_ 0 means no
 * search is open.
 */
#include "framework/services/OFindFile.h"

#include <cstring>

OFindFile::OFindFile() = default;

OFindFile::~OFindFile()
{
    findClose();
}

ULONG OFindFile::findFirst(const char* pattern, const OAttr& attributes)
{
    findClose();
    if (!pattern)
        return 0;
    // HDIR_CREATE asks for a new handle; requesting one entry per call keeps the buffer holding
    // just the current entry.
    HDIR hdir = HDIR_CREATE;
    ULONG count = 1;
    APIRET rc = DosFindFirst(pattern, &hdir, attributes(), &findBuffer_, sizeof findBuffer_, &count, FIL_STANDARD);
    if (rc != NO_ERROR || count != 1)
        return 0;
    hdir_ = hdir;
    return 1;
}

ULONG OFindFile::findNext()
{
    if (hdir_ == 0)
        return 0;
    ULONG count = 1;
    return DosFindNext(hdir_, &findBuffer_, sizeof findBuffer_, &count) == NO_ERROR && count == 1 ? 1 : 0;
}

ULONG OFindFile::findClose()
{
    if (hdir_ == 0)
        return 0;
    DosFindClose(hdir_);
    hdir_ = 0;
    return 1;
}

ULONG OFindFile::verifyAttribute(const OAttr& attributes) const
{
    return (findBuffer_.attrFile & attributes()) != 0 ? 1 : 0;
}

ULONG OFindFile::verifyName(const char* name) const
{
    return name && std::strcmp(findBuffer_.achName, name) == 0 ? 1 : 0;
}

ULONG OFindFile::getName(char* buffer, ULONG size) const
{
    // The name needs cchName + 1 bytes with its terminator, so size must exceed cchName.
    if (!buffer || findBuffer_.cchName >= size)
        return 0;
    std::memcpy(buffer, findBuffer_.achName, findBuffer_.cchName + 1u);
    return 1;
}
