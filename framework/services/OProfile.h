// One application section of a private profile file, for classes that
// remember settings between runs. Section and key names are upper-cased
// (ASCII letters) before use, so they are case-insensitive in effect.
#pragma once

#include "framework/core/OAnchorBlock.h"
#include "platform/api/profile.h"

class OProfile {
public:
    static constexpr ULONG NAME_SIZE = 256;  // section and key names: at most 255 characters

    // Opens the profile with the first application's anchor block. A null
    // or too long section name, or a profile that cannot be opened, leaves
    // the handle at 0.
    OProfile(const char* section, const char* profileName);
    OProfile(const OAnchorBlockHandle& anchorBlock, const char* section, const char* profileName);
    virtual ~OProfile();

    OProfile(const OProfile&) = delete;
    OProfile& operator=(const OProfile&) = delete;

    // Every call returns 0 at once while the profile is not open, and for a
    // null key or one longer than 255 characters; otherwise the system's
    // result. *size is the capacity in bytes on entry and the bytes
    // delivered on return; a value larger than the buffer is not copied.
    BOOL queryProfileData(const char* key, void* buffer, ULONG* size);
    // As queryProfileData, and fails (delivering nothing, the buffer an
    // empty string) unless the bytes delivered hold a terminating zero.
    BOOL queryProfileString(const char* key, char* buffer, ULONG* size);
    // Elements of 4 bytes: *count is the capacity in elements on entry and
    // the elements delivered on return. A count whose bytes pass 32 bits is
    // refused.
    BOOL queryProfileLongArray(const char* key, LONG* array, ULONG* count);
    BOOL writeProfileData(const char* key, void* data, ULONG size);
    // Writes the string with its terminating zero; a null string deletes
    // the key.
    BOOL writeProfileString(const char* key, const char* string);
    BOOL writeProfileLongArray(const char* key, LONG* array, ULONG count);

    HINI queryHandle() const { return hini_; }
    const char* querySection() const { return section_; }

private:
    void open(HAB hab, const char* section, const char* profileName);

    HINI hini_ = 0;
    char section_[NAME_SIZE] = {};
};
