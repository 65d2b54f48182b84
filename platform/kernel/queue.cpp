// Queues: named, owned by the creating process, read by the creator. The
// elements carry a request word, a data pointer and its size; the queue
// never copies the data.
#include "platform/kernel/queue.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace {

// One queued entry. Only writeQueueByName sets release and cookie; DosWriteQueue leaves release
// null, so no hook runs for its elements.
struct Element {
    REQUESTDATA request;
    ULONG cbData;
    PVOID data;
    BYTE priority;
    kernel::QueueRelease release;
    ULONG cookie;
};

// Held through shared_ptr so that a reader blocked in DosReadQueue keeps the queue alive after
// DosCloseQueue erases it from the map; the reader then sees closed and returns.
struct Queue {
    std::string name;
    ULONG order;  // QUE_FIFO, QUE_LIFO or QUE_PRIORITY
    std::deque<Element> elements;
    std::condition_variable ready;
    bool closed = false;
};

// Never destroyed: session monitor threads may write while the process exits.
std::mutex& g_lock = *new std::mutex;
auto& g_queues = *new std::unordered_map<HQUEUE, std::shared_ptr<Queue>>;
// Handles rise and are never reused. Once g_next wraps to 0, every later creation fails with
// ERROR_TOO_MANY_HANDLES.
HQUEUE g_next = 1;

std::shared_ptr<Queue> findLocked(HQUEUE hq)
{
    auto it = g_queues.find(hq);
    return it == g_queues.end() ? nullptr : it->second;
}

// A linear scan over all queues. Both callers hold g_lock while it runs.
std::shared_ptr<Queue> findByNameLocked(const char* name)
{
    for (auto& entry : g_queues) {
        if (entry.second->name == name)
            return entry.second;
    }
    return nullptr;
}

// Queue names compare exactly; they are keys, never paths.
bool validName(const char* name)
{
    static const char prefix[] = "\\QUEUES\\";
    // strnlen stops at QUEUE_NAME_MAX + 1, so an overlong name is rejected without reading all of
    // it. The name must also be longer than the prefix alone.
    size_t n = strnlen(name, QUEUE_NAME_MAX + 1);
    return n <= QUEUE_NAME_MAX && n > sizeof prefix - 1 && std::strncmp(name, prefix, sizeof prefix - 1) == 0;
}

void insertLocked(Queue& q, const Element& e)
{
    switch (q.order) {
    case QUE_LIFO:
        q.elements.push_front(e);
        break;
    case QUE_PRIORITY: {
        auto it = q.elements.begin();
        // Skips every element of equal or higher priority, so higher priorities come first and
        // equal ones stay in FIFO order. For example, priority 5 inserted into [9,5,2] gives
        // [9,5,5new,2].
        while (it != q.elements.end() && it->priority >= e.priority)
            ++it;
        q.elements.insert(it, e);
        break;
    }
    default:
        q.elements.push_back(e);
        break;
    }
    // Wakes every blocked reader. Each one re-checks under the lock, and each takes at most one
    // element.
    q.ready.notify_all();
}

void discardAll(std::deque<Element>& elements)
{
    for (Element& e : elements) {
        if (e.release)
            e.release(e.cookie, e.data, true);
    }
}

} // namespace

APIRET DosCreateQueue(HQUEUE* phq, ULONG flags, PCSZ pszName)
{
    if (!phq)
        return ERROR_INVALID_PARAMETER;
    *phq = 0;
    if (!pszName || !validName(pszName))
        return ERROR_QUE_INVALID_NAME;
    // The low two bits hold the order, and the value 3 is rejected.
    if ((flags & 3) == 3)
        return ERROR_QUE_INVALID_PRIORITY;
    std::lock_guard<std::mutex> guard(g_lock);
    if (findByNameLocked(pszName))
        return ERROR_QUE_DUPLICATE;
    if (g_next == 0)
        return ERROR_TOO_MANY_HANDLES;
    auto q = std::make_shared<Queue>();
    q->name = pszName;
    q->order = flags & 3;
    *phq = g_next++;
    g_queues.emplace(*phq, q);
    return NO_ERROR;
}

namespace {

// Empties a queue (and with `close`, ends it, waking its waiting readers);
// the elements' hooks run after the lock is left.
APIRET emptyQueue(HQUEUE hq, bool close)
{
    std::deque<Element> left;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto q = findLocked(hq);
        if (!q)
            return ERROR_QUE_INVALID_HANDLE;
        // Swapping the elements out under the lock lets discardAll run the hooks after g_lock is
        // released.
        left.swap(q->elements);
        if (close) {
            g_queues.erase(hq);
            q->closed = true;
            q->ready.notify_all();
        }
    }
    discardAll(left);
    return NO_ERROR;
}

} // namespace

APIRET DosCloseQueue(HQUEUE hq)
{
    return emptyQueue(hq, true);
}

APIRET DosWriteQueue(HQUEUE hq, ULONG ulRequest, ULONG cbData, PVOID pbData, ULONG ulPriority)
{
    if (ulPriority > 15)
        return ERROR_QUE_INVALID_PRIORITY;
    std::lock_guard<std::mutex> guard(g_lock);
    auto q = findLocked(hq);
    if (!q)
        return ERROR_QUE_INVALID_HANDLE;
    Element e{{static_cast<PID>(getpid()), ulRequest}, cbData, pbData, static_cast<BYTE>(ulPriority), nullptr, 0};
    insertLocked(*q, e);
    return NO_ERROR;
}

APIRET DosReadQueue(HQUEUE hq, PREQUESTDATA pRequest, PULONG pcbData, PVOID* ppbuf, ULONG, ULONG fWait,
                    PBYTE pbPriority, HEV)
{
    if (!pRequest || !pcbData || !ppbuf)
        return ERROR_INVALID_PARAMETER;
    Element e;
    {
        std::unique_lock<std::mutex> guard(g_lock);
        auto q = findLocked(hq);
        if (!q)
            return ERROR_QUE_INVALID_HANDLE;
        // With DCWW_NOWAIT an empty queue fails at once. Otherwise the wait below blocks until an
        // element arrives or the queue is closed.
        if (q->elements.empty() && fWait == DCWW_NOWAIT)
            return ERROR_QUE_EMPTY;
        q->ready.wait(guard, [&] { return q->closed || !q->elements.empty(); });
        if (q->closed)
            return ERROR_QUE_INVALID_HANDLE;
        // Elements always leave from the front; only the insertion position differs between the
        // orders.
        e = q->elements.front();
        q->elements.pop_front();
    }
    *pRequest = e.request;
    *pcbData = e.cbData;
    *ppbuf = e.data;
    if (pbPriority)
        *pbPriority = e.priority;
    // Runs with the lock released and passes discarded=false: the data now belongs to this reader.
    if (e.release)
        e.release(e.cookie, e.data, false);
    return NO_ERROR;
}

APIRET DosPurgeQueue(HQUEUE hq)
{
    return emptyQueue(hq, false);
}

APIRET DosQueryQueue(HQUEUE hq, PULONG pcbEntries)
{
    if (!pcbEntries)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(g_lock);
    auto q = findLocked(hq);
    if (!q)
        return ERROR_QUE_INVALID_HANDLE;
    *pcbEntries = static_cast<ULONG>(q->elements.size());
    return NO_ERROR;
}

namespace kernel {

bool writeQueueByName(const char* name, PID pid, ULONG request, ULONG cbData, PVOID data, QueueRelease release,
                      ULONG cookie)
{
    if (!name)
        return false;
    std::lock_guard<std::mutex> guard(g_lock);
    auto q = findByNameLocked(name);
    if (!q)
        return false;
    // Elements written by name always get priority 0 and carry the caller's pid instead of
    // getpid().
    insertLocked(*q, Element{{pid, request}, cbData, data, 0, release, cookie});
    return true;
}

} // namespace kernel
