// Multiple-wait semaphores over event or mutex semaphores.
#include "platform/kernel/semaphore.h"

#include <algorithm>
#include <unordered_map>

using namespace kernel;

namespace {

// May h join a list that holds `members`?
APIRET checkNewMember(const SemLock& lk, const std::vector<SEMRECORD>& members, HSEM h)
{
    Semaphore* s = lk.find(h);
    if (!s || s->kind == SemKind::MuxWait)
        return ERROR_INVALID_HANDLE;
    if (members.size() >= MAXMUXMEMBERS)
        return ERROR_TOO_MANY_SEMAPHORES;
    for (const SEMRECORD& m : members)
        if (m.hsemCur == h)
            return ERROR_DUPLICATE_HANDLE;
    // Only the first member's kind is compared. Every member passed this same test when it joined,
    // so a list never mixes event and mutex semaphores.
    if (!members.empty() && lk.member(members.front().hsemCur).kind != s->kind)
        return ERROR_WRONG_TYPE;
    return NO_ERROR;
}

} // namespace

APIRET DosCreateMuxWaitSem(PCSZ pszName, PHMUX phmux, ULONG cSemRec, PSEMRECORD pSemRec, ULONG flAttr)
{
    ULONG mode = flAttr & (DCMW_WAIT_ANY | DCMW_WAIT_ALL);
    if (!phmux || (cSemRec != 0 && !pSemRec) || (mode != DCMW_WAIT_ANY && mode != DCMW_WAIT_ALL) ||
        (flAttr & ~(DC_SEM_SHARED | DCMW_WAIT_ANY | DCMW_WAIT_ALL)) != 0)
        return ERROR_INVALID_PARAMETER;
    if (cSemRec > MAXMUXMEMBERS)
        return ERROR_TOO_MANY_SEMAPHORES;
    auto sem = std::make_unique<Semaphore>(SemKind::MuxWait);
    sem->waitMode = mode;
    SemLock lk;
    // Each record is checked against those accepted so far, which also catches duplicates within
    // pSemRec. A failure returns before anything is registered.
    for (ULONG i = 0; i < cSemRec; ++i) {
        if (APIRET rc = checkNewMember(lk, sem->members, pSemRec[i].hsemCur))
            return rc;
        sem->members.push_back(pSemRec[i]);
    }
    // The members are copied because sem is moved into createSemaphore. Member reference counts
    // are raised only after creation succeeds, so a failed create leaves them untouched.
    std::vector<SEMRECORD> members = sem->members;
    if (APIRET rc = createSemaphore(lk, pszName, std::move(sem), phmux))
        return rc;
    for (const SEMRECORD& m : members)
        lk.member(m.hsemCur).muxRefs++;
    return NO_ERROR;
}

APIRET DosOpenMuxWaitSem(PCSZ pszName, PHMUX phmux)
{
    if (!phmux)
        return ERROR_INVALID_PARAMETER;
    SemLock lk;
    return openSemaphore(lk, pszName, SemKind::MuxWait, phmux);
}

APIRET DosCloseMuxWaitSem(HMUX hmux)
{
    SemLock lk;
    return closeSemaphore(lk, hmux, SemKind::MuxWait);
}

APIRET DosAddMuxWaitSem(HMUX hmux, PSEMRECORD pSemRec)
{
    if (!pSemRec)
        return ERROR_INVALID_PARAMETER;
    SemLock lk;
    Semaphore* mux = lk.find(hmux, SemKind::MuxWait);
    if (!mux)
        return ERROR_INVALID_HANDLE;
    if (APIRET rc = checkNewMember(lk, mux->members, pSemRec->hsemCur))
        return rc;
    mux->members.push_back(*pSemRec);
    lk.member(pSemRec->hsemCur).muxRefs++;
    lk.notifyAll();  // a wait-any may be satisfied now
    return NO_ERROR;
}

APIRET DosDeleteMuxWaitSem(HMUX hmux, HSEM hSem)
{
    SemLock lk;
    Semaphore* mux = lk.find(hmux, SemKind::MuxWait);
    if (!mux)
        return ERROR_INVALID_HANDLE;
    auto it = std::find_if(mux->members.begin(), mux->members.end(),
                           [&](const SEMRECORD& m) { return m.hsemCur == hSem; });
    if (it == mux->members.end())
        return ERROR_INVALID_HANDLE;
    mux->members.erase(it);
    lk.dropMuxRef(hSem);
    lk.notifyAll();  // a wait-all may be satisfied now
    return NO_ERROR;
}

APIRET DosWaitMuxWaitSem(HMUX hmux, ULONG ulTimeout, PULONG pulUser)
{
    SemLock lk;
    Semaphore* mux = lk.find(hmux, SemKind::MuxWait);
    if (!mux)
        return ERROR_INVALID_HANDLE;
    TID self = lk.self();

    // Event generations when the wait began (or when a member was added), so
    // that a post reset again before we woke still counts.
    std::unordered_map<HSEM, uint64_t> startGeneration;
    // A mutex member counts when this thread could take it. An event member counts when it has
    // posts, or when its generation has moved since first seen here. For example, if the
    // generation is 5 at the start and a post and reset make it 6 with posts 0, the event still
    // counts.
    auto satisfied = [&](const Semaphore& s) {
        if (s.kind == SemKind::Mutex)
            return mutexAvailable(s, self);
        auto seen = startGeneration.try_emplace(s.handle, s.generation).first;
        return s.posts > 0 || s.generation != seen->second;
    };
    // Records every member's starting generation before any waiting. A member added during the
    // wait gets its generation recorded the first time ready checks it.
    for (const SEMRECORD& m : mux->members)
        satisfied(lk.member(m.hsemCur));

    APIRET result = NO_ERROR;
    ULONG user = 0;
    // Decides under the lock and, when it says yes, takes the mutexes too.
    auto ready = [&] {
        const std::vector<SEMRECORD>& members = mux->members;
        // An empty list ends the wait at once, and pulUser is left unwritten.
        if (members.empty()) {
            result = ERROR_EMPTY_MUXWAIT;
            return true;
        }
        // In wait-any mode the first satisfied member in list order wins. If it is a mutex it is
        // taken, and its ulUser is reported.
        if (mux->waitMode == DCMW_WAIT_ANY) {
            for (const SEMRECORD& m : members) {
                Semaphore& s = lk.member(m.hsemCur);
                if (satisfied(s)) {
                    result = s.kind == SemKind::Mutex ? takeMutex(s, self) : NO_ERROR;
                    user = m.ulUser;
                    return true;
                }
            }
            return false;
        }
        // In wait-all mode every member is checked before any mutex is taken, so none is taken
        // unless all are available. A takeMutex failure is reported through result, but the
        // remaining mutexes are still taken, and the last member's ulUser is returned.
        for (const SEMRECORD& m : members)
            if (!satisfied(lk.member(m.hsemCur)))
                return false;
        for (const SEMRECORD& m : members) {
            Semaphore& s = lk.member(m.hsemCur);
            if (s.kind == SemKind::Mutex)
                if (APIRET rc = takeMutex(s, self))
                    result = rc;
        }
        user = members.back().ulUser;
        return true;
    };
    ++mux->waiters;
    bool done = lk.wait(ulTimeout, ready);
    --mux->waiters;
    if (!done)
        return ERROR_TIMEOUT;
    if (pulUser && result != ERROR_EMPTY_MUXWAIT)
        *pulUser = user;
    return result;
}
