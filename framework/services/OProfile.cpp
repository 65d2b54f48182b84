/*
 * Holds one profile handle and an upper-cased section name, both set once by the constructor. Each
 * call upper-cases its key into a stack buffer and returns 0 before reaching the system when the
 * handle is 0 or the key is unusable. The destructor closes the profile.
 */
#include "framework/services/OProfile.h"

#include "framework/core/OApplication.h"

#include <cstring>

namespace {

// The upper-case copy of a name; false (and nothing copied) for a null
// name or one that does not fit: two long names cut alike would share a
// record.
bool upperName(const char* name, char (&out)[OProfile::NAME_SIZE])
{
    if (!name)
        return false;
    // A length of NAME_SIZE means no terminator within 256 bytes, so the longest accepted name is
    // 255 characters.
    size_t len = strnlen(name, OProfile::NAME_SIZE);
    if (len >= OProfile::NAME_SIZE)
        return false;
    // Only ASCII a to z change: "Window" becomes "WINDOW", and other bytes pass unchanged.
    for (size_t i = 0; i < len; ++i) {
        char c = name[i];
        out[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    out[len] = '\0';
    return true;
}

constexpr ULONG kLongSize = 4;

} // namespace

OProfile::OProfile(const char* section, const char* profileName)
{
    open(OApplication::applicationAnchorBlock(), section, profileName);
}

OProfile::OProfile(const OAnchorBlockHandle& anchorBlock, const char* section, const char* profileName)
{
    open(anchorBlock.handle(), section, profileName);
}

OProfile::~OProfile()
{
    if (hini_ != 0)
        PrfCloseProfile(hini_);
    hini_ = 0;
}

void OProfile::open(HAB hab, const char* section, const char* profileName)
{
    // An unusable section skips the open entirely, leaving hini_ 0, so every later call fails at
    // once.
    if (upperName(section, section_))
        hini_ = PrfOpenProfile(hab, profileName);
}

BOOL OProfile::queryProfileData(const char* key, void* buffer, ULONG* size)
{
    char name[NAME_SIZE];
    if (hini_ == 0 || !upperName(key, name))
        return 0;
    return PrfQueryProfileData(hini_, section_, name, buffer, size);
}

BOOL OProfile::queryProfileString(const char* key, char* buffer, ULONG* size)
{
    if (!queryProfileData(key, buffer, size))
        return 0;
    // The terminator must lie among the bytes delivered; "abc" read without its zero is rejected
    // and the buffer emptied.
    if (std::memchr(buffer, '\0', *size) != nullptr)
        return 1;
    if (*size > 0)
        buffer[0] = '\0';
    *size = 0;
    return 0;
}

BOOL OProfile::queryProfileLongArray(const char* key, LONG* array, ULONG* count)
{
    char name[NAME_SIZE];
    // The bound, 0xFFFFFFFF / 4 = 1073741823, keeps the byte count from wrapping: 1073741824
    // elements would give 0 bytes.
    if (hini_ == 0 || !upperName(key, name) || !count || *count > 0xFFFFFFFFu / kLongSize)
        return 0;
    ULONG bytes = *count * kLongSize;
    BOOL result = PrfQueryProfileData(hini_, section_, name, array, &bytes);
    *count = bytes / kLongSize;
    return result;
}

BOOL OProfile::writeProfileData(const char* key, void* data, ULONG size)
{
    char name[NAME_SIZE];
    if (hini_ == 0 || !upperName(key, name))
        return 0;
    return PrfWriteProfileData(hini_, section_, name, data, size);
}

BOOL OProfile::writeProfileString(const char* key, const char* string)
{
    char name[NAME_SIZE];
    if (hini_ == 0 || !upperName(key, name))
        return 0;
    return PrfWriteProfileString(hini_, section_, name, string);
}

BOOL OProfile::writeProfileLongArray(const char* key, LONG* array, ULONG count)
{
    if (count > 0xFFFFFFFFu / kLongSize)
        return 0;
    return writeProfileData(key, array, count * kLongSize);
}
