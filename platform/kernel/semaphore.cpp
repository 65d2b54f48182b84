// The semaphore table: handles, names, opening and closing, the critical
// section, and what happens to a thread's mutexes when it ends.
#include "platform/kernel/semaphore.h"

#include "platform/api/automation.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <unordered_map>

namespace kernel {

// All shared semaphore state, guarded by lock. changed is broadcast on any change that could let a
// waiter proceed, including leaving the critical section.
struct SemTable {
    std::mutex lock;
    std::condition_variable changed;
    std::unordered_map<HSEM, std::unique_ptr<Semaphore>> handles;
    std::map<std::string, HSEM> names;
    HSEM nextHandle = 1;  // never reused
    // critDepth counts nested DosEnterCritSec calls by critOwner. A depth of 0 means no thread
    // holds the section.
    TID critOwner = 0;
    ULONG critDepth = 0;
};

// Never destroyed: static destructors at exit may still close semaphores.
SemTable& semTable()
{
    static SemTable* t = new SemTable;
    return *t;
}

SemLock::SemLock() : self_(currentTid()), lk_(semTable().lock)
{
    // Blocks while another thread holds the critical section. The owner itself passes, so its
    // semaphore calls inside the section still work.
    Deadline(SEM_INDEFINITE_WAIT).wait(changed(), lk_, [this] { return gateOpen(); });
}

SemLock::~SemLock() = default;

bool SemLock::gateOpen() const
{
    const SemTable& t = semTable();
    return t.critDepth == 0 || t.critOwner == self_;
}

std::condition_variable& SemLock::changed() const { return semTable().changed; }

void SemLock::notifyAll() { semTable().changed.notify_all(); }

Semaphore* SemLock::find(HSEM h) const
{
    auto& handles = semTable().handles;
    auto it = handles.find(h);
    // An entry marked closed stays in handles only while a multiple-wait list still refers to it,
    // and find never returns it.
    return it == handles.end() || it->second->closed ? nullptr : it->second.get();
}

// at() throws if the entry is gone, so h must be a listed member whose muxRefs keeps its entry
// alive.
Semaphore& SemLock::member(HSEM h) const { return *semTable().handles.at(h); }

void SemLock::dropMuxRef(HSEM h)
{
    Semaphore& s = member(h);
    // The last list reference to an already closed semaphore is gone, so the entry is finally
    // removed.
    if (--s.muxRefs == 0 && s.closed)
        semTable().handles.erase(h);
}

Semaphore* SemLock::find(HSEM h, SemKind kind) const
{
    Semaphore* s = find(h);
    return s && s->kind == kind ? s : nullptr;
}

namespace {

constexpr char SEM_PREFIX[] = "\\SEM32\\";
constexpr size_t SEM_PREFIX_LEN = sizeof SEM_PREFIX - 1;

// The table key of a name: upper-cased, as names are case-insensitive.
APIRET nameKey(PCSZ name, std::string& key)
{
    // The prefix check runs after upper-casing, so a lower-case prefix matches too. An overlong
    // name is rejected before anything is copied.
    size_t len = strnlen(name, CCHMAXSEMNAME + 1);
    if (len > CCHMAXSEMNAME)
        return ERROR_FILENAME_EXCED_RANGE;
    key.assign(name, len);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (len <= SEM_PREFIX_LEN || key.compare(0, SEM_PREFIX_LEN, SEM_PREFIX) != 0)
        return ERROR_INVALID_NAME;
    return NO_ERROR;
}

} // namespace

APIRET createSemaphore(SemLock&, PCSZ name, std::unique_ptr<Semaphore> sem, HSEM* out)
{
    SemTable& t = semTable();
    if (name) {
        if (APIRET rc = nameKey(name, sem->name))
            return rc;
        if (t.names.count(sem->name))
            return ERROR_DUPLICATE_NAME;
    }
    // nextHandle wraps to 0 after its last value; because handles are never reused, no more
    // semaphores can be created after that.
    if (t.nextHandle == 0)
        return ERROR_TOO_MANY_HANDLES;  // all 2^32 - 1 handles used up
    sem->handle = t.nextHandle++;
    if (!sem->name.empty())
        t.names[sem->name] = sem->handle;
    *out = sem->handle;
    t.handles[sem->handle] = std::move(sem);
    return NO_ERROR;
}

APIRET openSemaphore(SemLock& lk, PCSZ name, SemKind kind, HSEM* inOut)
{
    HSEM h = *inOut;
    if (name) {
        std::string key;
        if (APIRET rc = nameKey(name, key))
            return rc;
        auto it = semTable().names.find(key);
        if (it == semTable().names.end())
            return ERROR_SEM_NOT_FOUND;
        h = it->second;
    }
    Semaphore* s = lk.find(h, kind);
    // A name that exists but belongs to another kind reports ERROR_INVALID_NAME. A bad handle
    // reports ERROR_INVALID_HANDLE.
    if (!s)
        return name ? ERROR_INVALID_NAME : ERROR_INVALID_HANDLE;
    if (s->opens == 0xFFFF)
        return ERROR_TOO_MANY_OPEN_FILES;
    ++s->opens;
    *inOut = h;
    return NO_ERROR;
}

APIRET closeSemaphore(SemLock& lk, HSEM h, SemKind kind)
{
    Semaphore* s = lk.find(h, kind);
    if (!s)
        return ERROR_INVALID_HANDLE;
    // Earlier closes only drop the open count and never check for waiters or ownership.
    if (s->opens > 1) {
        --s->opens;
        return NO_ERROR;
    }
    bool ownedByOther = kind == SemKind::Mutex && s->owner != 0 && s->owner != lk.self();
    if (s->waiters != 0 || ownedByOther)
        return ERROR_SEM_BUSY;
    SemTable& t = semTable();
    // A closing multiple-wait semaphore releases its members first; this may remove members that
    // were already closed.
    for (const SEMRECORD& m : s->members)
        lk.dropMuxRef(m.hsemCur);
    if (!s->name.empty())
        t.names.erase(s->name);
    if (s->muxRefs != 0)
        s->closed = true;  // the lists that hold it keep waiting on it
    else
        t.handles.erase(h);
    return NO_ERROR;
}

bool mutexAvailable(const Semaphore& m, TID self)
{
    // Recursive: the owner may take the mutex again until requests reaches 0xFFFF.
    return m.owner == 0 || (m.owner == self && m.requests < 0xFFFF);
}

APIRET takeMutex(Semaphore& m, TID self)
{
    if (m.owner == self) {
        if (m.requests == 0xFFFF)
            return ERROR_TOO_MANY_SEM_REQUESTS;
        ++m.requests;
        return NO_ERROR;
    }
    m.owner = self;
    m.requests = 1;
    if (!m.ownerDied)
        return NO_ERROR;
    m.ownerDied = false;
    return ERROR_SEM_OWNER_DIED;  // the caller owns it, but the data it guards may be half-changed
}

void semaphoresThreadEnded(TID tid)
{
    SemTable& t = semTable();
    KernelLock lk(t.lock);  // no gate: an ending thread must always get through
    bool changed = false;
    for (auto& [h, s] : t.handles) {
        // Frees each mutex the ending thread owned and marks it ownerDied. The next takeMutex then
        // succeeds but returns ERROR_SEM_OWNER_DIED.
        if (s->kind == SemKind::Mutex && s->owner == tid) {
            s->owner = 0;
            s->requests = 0;
            s->ownerDied = true;
            changed = true;
        }
    }
    // A critical section still held by the ending thread is dropped whatever its depth, which
    // opens the SemLock gate for other threads.
    if (t.critDepth != 0 && t.critOwner == tid) {
        t.critDepth = 0;
        t.critOwner = 0;
        changed = true;
    }
    if (changed)
        t.changed.notify_all();
}

} // namespace kernel

using namespace kernel;

APIRET DosEnterCritSec()
{
    SemLock lk;  // waits while another thread owns the section
    SemTable& t = semTable();
    // Caps the nesting depth: with depth at 0xFFFF, the 65536th nested enter fails.
    if (t.critDepth == 0xFFFF)
        return ERROR_INVALID_PARAMETER;
    t.critOwner = lk.self();
    ++t.critDepth;
    return NO_ERROR;
}

APIRET DosExitCritSec()
{
    SemLock lk;
    SemTable& t = semTable();
    if (t.critDepth == 0 || t.critOwner != lk.self())
        return ERROR_CRITSEC_UNDERFLOW;
    // Only the outermost exit frees the section and wakes threads held at the SemLock gate or in
    // wait().
    if (--t.critDepth == 0) {
        t.critOwner = 0;
        lk.notifyAll();
    }
    return NO_ERROR;
}

APIRET AutoQuerySemWaiters(HSEM hsem, PULONG pcWaiters)
{
    if (!pcWaiters)
        return ERROR_INVALID_PARAMETER;
    SemLock lk;
    Semaphore* s = lk.find(hsem);
    if (!s)
        return ERROR_INVALID_HANDLE;
    *pcWaiters = s->waiters;
    return NO_ERROR;
}
