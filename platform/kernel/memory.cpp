// Private and shared memory blocks.
//
// Private blocks come from the C heap (zero-filled), so the address
// sanitizer watches their bounds. A named shared block is a POSIX shared
// memory object: one header page that holds the block's full name, its size
// and the number of processes that map it, then the data pages. The last
// process that frees its access removes the object. Every block a caller
// holds is registered, so DosFreeMem refuses addresses it never gave out.
#include "platform/api/dosipc.h"
#include "platform/kernel/ipcname.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

constexpr size_t kHeaderSize = 4096;
constexpr uint32_t kHeaderMagic = 0x5A4C5348; // "ZLSH"
constexpr char kSharePrefix[] = "\\SHAREMEM\\";

// Lives in the first page of a named shared object.
struct SharedHeader {
    std::atomic<uint32_t> magic;
    std::atomic<int32_t> processes;
    uint64_t size;
    char name[CCHMAXSHAREMEMNAME];
};
static_assert(sizeof(SharedHeader) <= kHeaderSize);
static_assert(std::atomic<int32_t>::is_always_lock_free);

enum class Kind { Private, Anonymous, Named };

struct Block {
    Kind kind = Kind::Private;
    size_t size = 0;
    SharedHeader* header = nullptr; // named blocks
    std::string hostName = {};      // named blocks
    int localRefs = 1;              // named blocks: successful allocs and gets in this process
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<void*, Block> blocks;
    std::unordered_map<std::string, void*> named; // host name -> data address
};

Registry& registry()
{
    static Registry* r = new Registry; // never destroyed: blocks may be freed during exit
    return *r;
}

constexpr ULONG kAccess = PAG_READ | PAG_WRITE | PAG_EXECUTE;

bool validFlags(ULONG flag, ULONG allowed)
{
    return (flag & kAccess) != 0 && (flag & ~allowed) == 0;
}

int protection(ULONG flag)
{
    int prot = 0;
    if (flag & PAG_READ)
        prot |= PROT_READ;
    if (flag & PAG_WRITE)
        prot |= PROT_WRITE;
    if (flag & PAG_EXECUTE)
        prot |= PROT_EXEC;
    return prot;
}

// "/zl-<uid>-<hash>" for the local part of a "\SHAREMEM\" name.
bool hostNameOf(PCSZ pszName, std::string& part, std::string& hostName)
{
    if (!pszName || !ipcname::localPart(pszName, kSharePrefix, CCHMAXSHAREMEMNAME, part))
        return false;
    hostName = "/zl-" + std::to_string(geteuid()) + "-" + ipcname::hashed(part);
    return true;
}

APIRET errnoToApiret(int err)
{
    switch (err) {
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    default:
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

void* mapData(int fd, size_t size, ULONG flag)
{
    void* p = mmap(nullptr, size, protection(flag), MAP_SHARED, fd, kHeaderSize);
    return p == MAP_FAILED ? nullptr : p;
}

SharedHeader* mapHeader(int fd)
{
    void* p = mmap(nullptr, kHeaderSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<SharedHeader*>(p);
}

APIRET createNamed(PVOID* ppb, PCSZ pszName, size_t cb, ULONG flag)
{
    std::string part, hostName;
    if (!hostNameOf(pszName, part, hostName))
        return ERROR_INVALID_NAME;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    int fd = shm_open(hostName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errnoToApiret(errno);
    SharedHeader* header = nullptr;
    void* data = nullptr;
    if (ftruncate(fd, static_cast<off_t>(kHeaderSize + cb)) == 0 && (header = mapHeader(fd)) != nullptr)
        data = mapData(fd, cb, flag);
    close(fd);
    if (!data) {
        if (header)
            munmap(header, kHeaderSize);
        shm_unlink(hostName.c_str());
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    header->size = cb;
    std::memcpy(header->name, part.c_str(), part.size() + 1);
    header->processes.store(1);
    header->magic.store(kHeaderMagic, std::memory_order_release);
    r.blocks[data] = Block{Kind::Named, cb, header, hostName};
    r.named[hostName] = data;
    *ppb = data;
    return NO_ERROR;
}

// Joins the process count of a live block; fails once the block is going away.
bool joinBlock(SharedHeader* header)
{
    int32_t n = header->processes.load();
    while (n > 0)
        if (header->processes.compare_exchange_weak(n, n + 1))
            return true;
    return false;
}

} // namespace

APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG flag)
{
    if (!ppb || cb == 0 || !validFlags(flag, kAccess | PAG_COMMIT))
        return ERROR_INVALID_PARAMETER;
    void* p = std::calloc(1, cb);
    if (!p)
        return ERROR_NOT_ENOUGH_MEMORY;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.blocks[p] = Block{Kind::Private, cb};
    *ppb = p;
    return NO_ERROR;
}

APIRET DosAllocSharedMem(PVOID* ppb, PCSZ pszName, ULONG cb, ULONG flag)
{
    if (!ppb || cb == 0 || !validFlags(flag, kAccess | PAG_COMMIT | OBJ_GIVEABLE | OBJ_GETTABLE))
        return ERROR_INVALID_PARAMETER;
    if (pszName)
        return createNamed(ppb, pszName, cb, flag);
    void* p = mmap(nullptr, cb, protection(flag), MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return ERROR_NOT_ENOUGH_MEMORY;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.blocks[p] = Block{Kind::Anonymous, cb};
    *ppb = p;
    return NO_ERROR;
}

APIRET DosGetNamedSharedMem(PVOID* ppb, PCSZ pszName, ULONG flag)
{
    if (!ppb || !validFlags(flag, kAccess | PAG_COMMIT))
        return ERROR_INVALID_PARAMETER;
    std::string part, hostName;
    if (!hostNameOf(pszName, part, hostName))
        return ERROR_INVALID_NAME;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.named.find(hostName); it != r.named.end()) {
        ++r.blocks[it->second].localRefs;
        *ppb = it->second;
        return NO_ERROR;
    }
    int fd = shm_open(hostName.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return errnoToApiret(errno);
    // Only our own objects: anyone may create a name in the shared directory.
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        close(fd);
        return ERROR_ACCESS_DENIED;
    }
    APIRET rc = ERROR_FILE_NOT_FOUND;
    SharedHeader* header = static_cast<size_t>(st.st_size) >= kHeaderSize ? mapHeader(fd) : nullptr;
    void* data = nullptr;
    if (header && header->magic.load(std::memory_order_acquire) == kHeaderMagic &&
        header->size <= static_cast<uint64_t>(st.st_size) - kHeaderSize &&
        strncmp(header->name, part.c_str(), sizeof header->name) == 0 && joinBlock(header)) {
        data = mapData(fd, header->size, flag);
        if (!data) {
            header->processes.fetch_sub(1);
            rc = ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    close(fd);
    if (!data) {
        if (header)
            munmap(header, kHeaderSize);
        return rc;
    }
    r.blocks[data] = Block{Kind::Named, header->size, header, hostName};
    r.named[hostName] = data;
    *ppb = data;
    return NO_ERROR;
}

APIRET DosFreeMem(PVOID pb)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.blocks.find(pb);
    if (it == r.blocks.end())
        return ERROR_INVALID_ADDRESS;
    Block& b = it->second;
    switch (b.kind) {
    case Kind::Private:
        std::free(pb);
        break;
    case Kind::Anonymous:
        munmap(pb, b.size);
        break;
    case Kind::Named:
        if (--b.localRefs > 0)
            return NO_ERROR;
        munmap(pb, b.size);
        if (b.header->processes.fetch_sub(1) == 1)
            shm_unlink(b.hostName.c_str());
        munmap(b.header, kHeaderSize);
        r.named.erase(b.hostName);
        break;
    }
    r.blocks.erase(it);
    return NO_ERROR;
}
