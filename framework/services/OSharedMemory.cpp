#include "framework/services/OSharedMemory.h"

#include <cstdio>
#include <cstring>

OSharedMemory::OSharedMemory(ULONG size, const char* name, const OAttr& attributes)
{
    create(size, name, attributes);
}

OSharedMemory::~OSharedMemory()
{
    close();
}

ULONG OSharedMemory::create(ULONG size, const char* name, const OAttr& attributes)
{
    return attach(name, true, size, attributes);
}

ULONG OSharedMemory::open(const char* name, const OAttr& attributes)
{
    return attach(name, false, 0, attributes);
}

ULONG OSharedMemory::attach(const char* blockName, bool create, ULONG size, const OAttr& attributes)
{
    close();
    char systemName[CCHMAXSHAREMEMNAME];
    // A null name yields -1 and fails the check below, just like a name whose prefixed form does
    // not fit the buffer, which snprintf reports with a count that is too large.
    int n = blockName ? std::snprintf(systemName, sizeof systemName, "\\SHAREMEM\\%s", blockName) : -1;
    PVOID block = nullptr;
    bool ok = n >= 0 && static_cast<size_t>(n) < sizeof systemName;
    if (ok) {
        // Only the caller's part is rewritten: "a\b" becomes "\SHAREMEM\a.b", while the prefix
        // keeps its backslashes.
        for (char* p = systemName + std::strlen("\\SHAREMEM\\"); *p; ++p)
            if (*p == '\\')
                *p = '.';
        ok = (create ? DosAllocSharedMem(&block, systemName, size, attributes())
                     : DosGetNamedSharedMem(&block, systemName, attributes())) == NO_ERROR;
    }
    // close() has already run, so a failed attach leaves the object detached with an empty name.
    if (!ok)
        return 0;
    baseAddress = block;
    handle = reinterpret_cast<ULONG_PTR>(block);
    created = create ? 1 : 0;
    // The length n minus the prefix length, plus one, covers blockName and its terminating zero,
    // unchanged by the dot conversion.
    std::memcpy(name, blockName, static_cast<size_t>(n) - std::strlen("\\SHAREMEM\\") + 1);
    return 1;
}

ULONG OSharedMemory::close()
{
    if (!handle)
        return 0;
    created = 0;
    // Access is freed whether this object created the block or opened it.
    DosFreeMem(baseAddress);
    handle = 0;
    baseAddress = nullptr;
    name[0] = '\0';
    return 1;
}

ULONG OSharedMemory::verifyName(const char* other) const
{
    return other && std::strcmp(name, other) == 0 ? 1 : 0;
}

ULONG OSharedMemory::getName(char* buffer, ULONG size) const
{
    size_t length = std::strlen(name);
    if (!buffer || length >= size)
        return 0;
    std::memcpy(buffer, name, length + 1);
    return 1;
}

// Returns null when the system refuses the allocation.
void* OSharedMemory::alloc(ULONG size)
{
    PVOID block = nullptr;
    return DosAllocSharedMem(&block, nullptr, size,
                             PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE) == NO_ERROR
               ? block
               : nullptr;
}

void OSharedMemory::free(void* block)
{
    DosFreeMem(block);
}
