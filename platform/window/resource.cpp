// Strings and messages of resource modules.
#include "platform/api/win.h"
#include "platform/kernel/module.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies at most cchMax - 1 bytes and a terminator; returns the bytes copied.
// A missing text leaves an empty string in the buffer, so that a caller who
// shows the buffer anyway shows nothing.
LONG copyText(const std::shared_ptr<const std::string>& text, LONG cchMax, PSZ buffer)
{
    if (buffer == nullptr || cchMax <= 0)
        return 0;
    size_t length = text ? std::min(text->size(), size_t(cchMax) - 1) : 0;
    if (length > 0)
        std::memcpy(buffer, text->data(), length);
    buffer[length] = '\0';
    return static_cast<LONG>(length);
}

} // namespace

// The anchor block is not needed to find a module's resources; any value is
// accepted, as every thread loads through the first application's block.
LONG WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer)
{
    return copyText(resmod::findString(hmod, id), cchMax, pchBuffer);
}

LONG WinLoadMessage(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer)
{
    return copyText(resmod::findMessage(hmod, id), cchMax, pchBuffer);
}
