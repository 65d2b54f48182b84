// A named shared memory block, and unnamed blocks shared with child
// processes.
#pragma once

#include "framework/core/OAttr.h"
#include "platform/api/dosipc.h"

class OSharedMemory {
public:
    static constexpr OAttr read{PAG_READ};
    static constexpr OAttr write{PAG_WRITE};
    static constexpr OAttr commit{PAG_COMMIT};

    OSharedMemory() = default;
    OSharedMemory(ULONG size, const char* name, const OAttr& attributes);
    virtual ~OSharedMemory();
    OSharedMemory(const OSharedMemory&) = delete;
    OSharedMemory& operator=(const OSharedMemory&) = delete;

    // Allocates the block "\SHAREMEM\<name>", every backslash of the name
    // turned into a dot. 1 on success, 0 (and an empty name) on failure.
    ULONG create(ULONG size, const char* name, const OAttr& attributes);
    // Attaches an existing block; 1 on success, 0 on failure.
    ULONG open(const char* name, const OAttr& attributes);
    // Frees this process's access; 0 when nothing was attached.
    ULONG close();

    ULONG verifyName(const char* name) const;
    // Copies the name as the caller gave it when it fits `size` with its zero.
    ULONG getName(char* buffer, ULONG size) const;
    void* getBaseAddress() const { return baseAddress; }

    // An unnamed committed, readable, writable, giveable and gettable block.
    static void* alloc(ULONG size);
    static void free(void* block);

protected:
    ULONG_PTR handle = 0; // the base address while a block is attached
    void* baseAddress = nullptr;
    ULONG created = 0;
    char name[CCHMAXSHAREMEMNAME] = {};

private:
    ULONG attach(const char* name, bool create, ULONG size, const OAttr& attributes);
};
