// Iterates over the directory entries that match a pattern, one at a time.
#pragma once

#include "framework/core/OAttr.h"
#include "platform/api/dosfile.h"

class OFindFile {
public:
    static constexpr OAttr standard{FILE_READONLY};
    static constexpr OAttr directory{FILE_DIRECTORY};

    OFindFile();
    virtual ~OFindFile();

    OFindFile(const OFindFile&) = delete;
    OFindFile& operator=(const OFindFile&) = delete;

    // Ends a search under way and starts one: 1 when an entry was found
    // (the record holds it), otherwise 0 and no search is kept.
    ULONG findFirst(const char* pattern, const OAttr& attributes);
    // The next entry into the record: 1 if found; 0 at the end, on an error
    // and when no search is open.
    ULONG findNext();
    // 1 when a search was open (it is ended), otherwise 0.
    ULONG findClose();

    // 1 when any of the bits is set in the current entry's attributes.
    ULONG verifyAttribute(const OAttr& attributes) const;
    // 1 when the current entry's name is exactly the given one.
    ULONG verifyName(const char* name) const;
    // Copies the current entry's name when it is shorter than the buffer
    // size: 1; otherwise 0.
    ULONG getName(char* buffer, ULONG size) const;

    HDIR queryHandle() const { return hdir_; }
    const FILEFINDBUF3& queryFindBuffer() const { return findBuffer_; }

private:
    HDIR hdir_ = 0;
    FILEFINDBUF3 findBuffer_{};
};
