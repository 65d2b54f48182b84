/*
 * Loads string resources through a module handle and ties a loaded module's lifetime to an OModule
 * object. The constructor copies the name into a bounded buffer and loads it, and the destructor
 * frees it.
 */
#include "framework/core/OModule.h"

#include "framework/core/OApplication.h"
#include "platform/api/dos.h"
#include "platform/api/win.h"

#include <cstring>

ULONG OModuleHandle::loadString(ULONG id, ULONG size, char* buffer) const
{
    // The size goes on as a signed LONG, so anything above INT32_MAX is clamped rather than turned
    // negative.
    if (size > static_cast<ULONG>(INT32_MAX))
        size = INT32_MAX;
    LONG n = WinLoadString(OApplication::applicationAnchorBlock(), hmod_, id, static_cast<LONG>(size), buffer);
    return n > 0 ? static_cast<ULONG>(n) : 0;
}

OModule::OModule(const char* fileName) : OModuleHandle(0)
{
    if (!fileName || !*fileName)
        return;
    char name[NAME_SIZE];
    size_t length = std::strlen(fileName);
    if (length >= sizeof name)
        return;  // a name that does not fit is not cut into another name
    std::memcpy(name, fileName, length + 1);
    char failName[NAME_SIZE] = {};
    HMODULE hmod = 0;
    if (DosLoadModule(failName, sizeof failName, name, &hmod) == NO_ERROR)
        hmod_ = hmod;
}

OModule::~OModule()
{
    if (hmod_ != 0) {
        DosFreeModule(hmod_);
        hmod_ = 0;
    }
}
