// The data of direct manipulation: string handles, drag-information blocks
// and drag-transfer blocks. Blocks are ordinary memory handed out by
// address, as the messages carry addresses; each is registered here with
// the number of its holders, and every call looks its address up first, so
// an unknown or freed block is refused instead of being touched.
#include "platform/api/drag.h"
#include "platform/api/win.h"
#include "platform/shell/dragdata.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// The words hold the DRAGINFO header followed by its cditem DRAGITEMs; `holders` starts at 1 for
// the allocating caller.
struct InfoBlock {
    std::unique_ptr<uint32_t[]> words;  // DRAGINFO and its items
    ULONG holders = 1;
};

// The records of one allocation, found by the address of the first; `count` bounds which interior
// addresses belong to it.
struct TransferBlock {
    std::unique_ptr<DRAGTRANSFER[]> records;
    ULONG count = 0;
    ULONG holders = 1;
};

// One mutex guards all three tables. Handles start at 1 so 0 is never issued. Transfers are
// ordered by address, so transferOf can find the block that holds an interior record.
struct DragData {
    std::mutex mutex;
    std::unordered_map<HSTR, std::string> strings;
    HSTR nextString = 1;
    std::unordered_map<const DRAGINFO*, InfoBlock> infos;
    std::map<const DRAGTRANSFER*, TransferBlock> transfers;  // by the first record
};

DragData& data()
{
    static DragData* d = new DragData;  // threads may use it while statics go
    return *d;
}

// Caps both counts so an item count fits the USHORT cditem.
constexpr ULONG kMaxItems = 0xFFFF;

// Under the mutex.
DRAGITEM* itemsOf(PDRAGINFO pdinfo)
{
    // Items start right after the header within the same words.
    return reinterpret_cast<DRAGITEM*>(pdinfo + 1);
}

bool isInfo(const DRAGINFO* pdinfo)
{
    // Reads the table, so the caller must hold the mutex; null and unregistered addresses give
    // false.
    return pdinfo && data().infos.count(pdinfo) != 0;
}

void deleteItemStringsLocked(PDRAGINFO pdinfo)
{
    for (ULONG i = 0; i < pdinfo->cditem; ++i) {
        DRAGITEM& item = itemsOf(pdinfo)[i];
        for (HSTR* h : {&item.hstrType, &item.hstrRMF, &item.hstrContainerName, &item.hstrSourceName,
                        &item.hstrTargetName}) {
            // Each handle is erased and zeroed, so a second pass erases only handle 0, which is
            // never issued and so removes nothing.
            data().strings.erase(*h);
            *h = 0;
        }
    }
}

// The block holding a transfer record, under the mutex; null when none does.
TransferBlock* transferOf(const DRAGTRANSFER* p, const DRAGTRANSFER** first)
{
    auto& transfers = data().transfers;
    // upper_bound finds the first block starting after p, so the block before it is the only one
    // that can contain p.
    auto it = transfers.upper_bound(p);
    if (!p || it == transfers.begin())
        return nullptr;
    --it;
    const DRAGTRANSFER* base = it->first;
    const uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(base);
    // For a block of 3 records at base, p = base + 2 records is accepted; base + 3 records, or an
    // address between records, is refused.
    if (offset >= it->second.count * sizeof(DRAGTRANSFER) || offset % sizeof(DRAGTRANSFER) != 0)
        return nullptr;
    if (first)
        *first = base;
    return &it->second;
}

} // namespace

// ---------------------------------------------------------------------------
// String handles.

HSTR DrgAddStrHandle(PCSZ psz)
{
    if (!psz)
        return 0;
    std::lock_guard lk(data().mutex);
    // The counter wraps to 0 after its largest value, and from then on no handle is given out.
    if (data().nextString == 0)
        return 0;  // the handle space is used up; handles are never reused
    HSTR h = data().nextString++;
    data().strings.emplace(h, psz);
    return h;
}

BOOL DrgDeleteStrHandle(HSTR hstr)
{
    std::lock_guard lk(data().mutex);
    return data().strings.erase(hstr) ? TRUE : FALSE;
}

ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer)
{
    if (!pBuffer || cbBuffer == 0)
        return 0;
    std::lock_guard lk(data().mutex);
    auto it = data().strings.find(hstr);
    if (it == data().strings.end()) {
        pBuffer[0] = '\0';
        return 0;
    }
    const std::string& s = it->second;
    // Truncates to fit the NUL: "hello" into 4 bytes copies "hel" and returns 3.
    size_t n = std::min<size_t>(s.size(), cbBuffer - 1);
    std::memcpy(pBuffer, s.data(), n);
    pBuffer[n] = '\0';
    return static_cast<ULONG>(n);
}

ULONG DrgQueryStrNameLen(HSTR hstr)
{
    std::lock_guard lk(data().mutex);
    auto it = data().strings.find(hstr);
    // The length leaves out the NUL.
    return it == data().strings.end() ? 0 : static_cast<ULONG>(it->second.size());
}

// ---------------------------------------------------------------------------
// Drag information.

PDRAGINFO DrgAllocDraginfo(ULONG cditem)
{
    if (cditem == 0 || cditem > kMaxItems)
        return nullptr;
    static_assert(sizeof(DRAGINFO) % sizeof(uint32_t) == 0 && sizeof(DRAGITEM) % sizeof(uint32_t) == 0);
    // With at most 0xFFFF items this size cannot overflow; the assertion keeps it a whole number
    // of words.
    const size_t bytes = sizeof(DRAGINFO) + static_cast<size_t>(cditem) * sizeof(DRAGITEM);
    InfoBlock block;
    block.words = std::make_unique<uint32_t[]>(bytes / sizeof(uint32_t));  // zeroed
    auto* info = reinterpret_cast<PDRAGINFO>(block.words.get());
    info->cbDraginfo = static_cast<ULONG>(bytes);
    info->cbDragitem = sizeof(DRAGITEM);
    info->usOperation = DO_DEFAULT;
    info->cditem = static_cast<USHORT>(cditem);
    std::lock_guard lk(data().mutex);
    data().infos.emplace(info, std::move(block));
    return info;
}

BOOL DrgAccessDraginfo(PDRAGINFO pdinfo)
{
    std::lock_guard lk(data().mutex);
    auto it = data().infos.find(pdinfo);
    if (it == data().infos.end())
        return FALSE;
    // Every access adds one holder, and every release takes one away.
    ++it->second.holders;
    return TRUE;
}

namespace plat::shell {

bool releaseDragInfo(PDRAGINFO pdinfo, bool deleteStrings)
{
    // Declared before the lock guard, so it is destroyed after the guard releases the mutex.
    std::unique_ptr<uint32_t[]> freed;  // freed outside the lock
    std::lock_guard lk(data().mutex);
    auto it = data().infos.find(pdinfo);
    if (it == data().infos.end())
        return false;
    if (--it->second.holders > 0)
        return true;
    // String handles go before the memory that names them is released.
    if (deleteStrings)
        deleteItemStringsLocked(pdinfo);
    freed = std::move(it->second.words);
    data().infos.erase(it);
    return true;
}

bool releaseDragInfo(PDRAGINFO pdinfo)
{
    return releaseDragInfo(pdinfo, true);
}

} // namespace plat::shell

BOOL DrgFreeDraginfo(PDRAGINFO pdinfo)
{
    // Unlike releaseDragInfo(pdinfo), this keeps the items' string handles even on the last
    // release.
    return plat::shell::releaseDragInfo(pdinfo, false) ? TRUE : FALSE;
}

BOOL DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo)
{
    std::lock_guard lk(data().mutex);
    if (!isInfo(pdinfo))
        return FALSE;
    deleteItemStringsLocked(pdinfo);
    return TRUE;
}

ULONG DrgQueryDragitemCount(PDRAGINFO pdinfo)
{
    std::lock_guard lk(data().mutex);
    return isInfo(pdinfo) ? pdinfo->cditem : 0;
}

PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG iItem)
{
    std::lock_guard lk(data().mutex);
    // The returned pointer addresses the block itself and is usable only while some hold on the
    // block remains.
    if (!isInfo(pdinfo) || iItem >= pdinfo->cditem)
        return nullptr;
    return itemsOf(pdinfo) + iItem;
}

BOOL DrgSetDragitem(PDRAGINFO pdinfo, const DRAGITEM* pditem, ULONG cbBuffer, ULONG iItem)
{
    std::lock_guard lk(data().mutex);
    // The buffer size must equal one DRAGITEM exactly; any other size is refused.
    if (!pditem || cbBuffer != sizeof(DRAGITEM) || !isInfo(pdinfo) || iItem >= pdinfo->cditem)
        return FALSE;
    itemsOf(pdinfo)[iItem] = *pditem;
    return TRUE;
}

BOOL DrgQueryDragitem(PDRAGINFO pdinfo, ULONG cbBuffer, PDRAGITEM pditem, ULONG iItem)
{
    std::lock_guard lk(data().mutex);
    if (!pditem || cbBuffer != sizeof(DRAGITEM) || !isInfo(pdinfo) || iItem >= pdinfo->cditem)
        return FALSE;
    *pditem = itemsOf(pdinfo)[iItem];
    return TRUE;
}

// ---------------------------------------------------------------------------
// Render conversations.

PDRAGTRANSFER DrgAllocDragtransfer(ULONG cdxfer)
{
    if (cdxfer == 0 || cdxfer > kMaxItems)
        return nullptr;
    TransferBlock block;
    block.records = std::make_unique<DRAGTRANSFER[]>(cdxfer);  // zeroed
    block.count = cdxfer;
    // The records are zeroed by value-initialization, and each gets its size.
    for (ULONG i = 0; i < cdxfer; ++i)
        block.records[i].cb = sizeof(DRAGTRANSFER);
    PDRAGTRANSFER first = block.records.get();
    std::lock_guard lk(data().mutex);
    data().transfers.emplace(first, std::move(block));
    return first;
}

BOOL DrgFreeDragtransfer(PDRAGTRANSFER pdxfer)
{
    std::unique_ptr<DRAGTRANSFER[]> freed;
    std::lock_guard lk(data().mutex);
    const DRAGTRANSFER* first = nullptr;
    // Any record's address frees the whole block, which is erased by its first record.
    TransferBlock* block = transferOf(pdxfer, &first);
    if (!block)
        return FALSE;
    if (--block->holders == 0) {
        freed = std::move(block->records);
        data().transfers.erase(first);
    }
    return TRUE;
}

MRESULT DrgSendTransferMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Only DM_RENDER carries a transfer record in mp1; an unknown record gets nullptr and is not
    // sent, while other messages pass straight through.
    if (msg == DM_RENDER) {
        std::lock_guard lk(data().mutex);
        TransferBlock* block = transferOf(static_cast<const DRAGTRANSFER*>(mp1), nullptr);
        if (!block)
            return nullptr;
        ++block->holders;  // the receiver's, which it frees
    }
    return WinSendMsg(hwnd, msg, mp1, mp2);
}
