/*
 * Turns each container operation into one or more messages to the wrapped container window, and
 * returns the container object so calls can be chained. Record and column objects are handed over
 * as the pointers the container knows: a record object's own address is its core, and a column
 * passes its field record. Array operations first build a list of those pointers. Messages whose
 * 16-bit count could overflow are split by sendInSlices into runs of at most 65535 entries. Record
 * storage comes from cnrAllocRecord, and the container refuses to free records that are still
 * inserted.
 */
#include "framework/compound/OContainer.h"

#include <algorithm>
#include <vector>

namespace {

// Counts travel in 16 bits next to the flags.
constexpr ULONG kSlice = 0xFFFF;

} // namespace

// Every CNRINFO member starts at zero, so fields that a mask does not select hold nothing stray,
// and cb carries the structure's size.
OCnrInfo::OCnrInfo() : CNRINFO{}
{
    cb = sizeof(CNRINFO);
}

OContainer::OContainer(const OWindowHandle& container) : OWindow(container)
{
    setClassName(CLASS_CONTAINER);
    subclassMainWindowProc();
}

size_t OContainer::queryCoreSize() const
{
    // The style bit is read on every call, so the answer follows the window's current style.
    return (queryStyle().first() & CCS_MINIRECORDCORE) ? sizeof(MINIRECORDCORE) : sizeof(RECORDCORE);
}

PFIELDINFO OContainer::cnrAllocColumn()
{
    // MPFROMSHORT(1) asks for a single field record; the reply is its pointer or null.
    return static_cast<PFIELDINFO>(WinSendMsg(handle(), CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(1), nullptr));
}

PRECORDCORE OContainer::cnrAllocRecord(ULONG size)
{
    // The container adds its core to the bytes asked for; what it gives back
    // must hold the whole object, whichever core this container uses.
    if (size < sizeof(OContainerRecord))
        return nullptr;
    // size is at least sizeof(OContainerRecord), which holds a full RECORDCORE, so the subtraction
    // cannot wrap. The container returns its core plus extra bytes, which is exactly size bytes. A
    // mini core is smaller, so extra grows by the difference.
    auto extra = static_cast<ULONG>(size - queryCoreSize());
    return static_cast<PRECORDCORE>(WinSendMsg(handle(), CM_ALLOCRECORD, MPFROMLONG(extra), MPFROMSHORT(1)));
}

OContainer& OContainer::cnrSetInfo(const OCnrInfo& info, const OAttr mask)
{
    // The mask picks which of info's fields the container takes; the rest are not read.
    WinSendMsg(handle(), CM_SETCNRINFO, MPFROMP(static_cast<const CNRINFO*>(&info)), MPFROMLONG(mask.value()));
    return *this;
}

OContainer& OContainer::cnrInsertColumn(OContainerColumn& column)
{
    // The column's field record goes in place of a one-entry array, and the column's insert info
    // says where it goes and how many follow.
    WinSendMsg(handle(), CM_INSERTDETAILFIELDINFO, MPFROMP(column.fieldInfo_), MPFROMP(&column.insert_));
    return *this;
}

OContainer& OContainer::cnrInvalidateColumns()
{
    WinSendMsg(handle(), CM_INVALIDATEDETAILFIELDINFO, nullptr, nullptr);
    return *this;
}

OContainer& OContainer::cnrInsertRecord(OContainerRecord& record)
{
    // core() is the object's own address seen as a RECORDCORE; its insert info gives order, parent
    // and redraw.
    WinSendMsg(handle(), CM_INSERTRECORD, MPFROMP(record.core()), MPFROMP(&record.queryInsertInfo()));
    return *this;
}

template <class P>
void OContainer::sendInSlices(ULONG msg, P* const* array, ULONG count, USHORT flags)
{
    // Example: a count of 70000 sends 65535 entries from array, then 4465 from array + 65535. A
    // count of 0 sends nothing.
    for (ULONG done = 0; done < count; done += kSlice) {
        ULONG n = std::min(kSlice, count - done);
        WinSendMsg(handle(), msg, MPFROMP(array + done), MPFROM2SHORT(static_cast<USHORT>(n), flags));
    }
}

namespace {

// The record pointers of the objects, as the container knows them.
std::vector<PRECORDCORE> cores(OContainerRecord** records, ULONG count)
{
    std::vector<PRECORDCORE> out;
    // A null array gives an empty list, and sendInSlices then sends no message at all. Null
    // entries become null cores in their places.
    if (!records)
        return out;
    out.reserve(count);
    for (ULONG i = 0; i < count; ++i)
        out.push_back(records[i] ? records[i]->core() : nullptr);
    return out;
}

} // namespace

OContainer& OContainer::cnrRemoveRecord(OContainerRecord** records, ULONG count)
{
    // A count of 0 would ask the container to take out every record.
    auto list = cores(records, count);
    // list.size() equals count unless records was null, in which case it is 0.
    sendInSlices(CM_REMOVERECORD, list.data(), static_cast<ULONG>(list.size()), CMA_INVALIDATE);
    return *this;
}

OContainer& OContainer::cnrInvalidateRecordTextChanged(OContainerRecord** records, ULONG count)
{
    auto list = cores(records, count);
    // CMA_TEXTCHANGED tells the container that only the records' text changed.
    sendInSlices(CM_INVALIDATERECORD, list.data(), static_cast<ULONG>(list.size()), CMA_TEXTCHANGED);
    return *this;
}

OContainer& OContainer::cnrFreeRecord(OContainerRecord** records, ULONG count)
{
    auto list = cores(records, count);
    // No flags: CM_FREERECORD takes only the count.
    sendInSlices(CM_FREERECORD, list.data(), static_cast<ULONG>(list.size()), 0);
    return *this;
}

OContainer& OContainer::cnrRemoveColumn(OContainerColumn** columns, ULONG count)
{
    if (!columns || count == 0)
        return *this;
    if (count == 1) {
        WinSendMsg(handle(), CM_REMOVEDETAILFIELDINFO, MPFROMP(&columns[0]->fieldInfo_), MPFROM2SHORT(1, 0));
        return *this;
    }
    std::vector<PFIELDINFO> fields(count);
    for (ULONG i = 0; i < count; ++i)
        fields[i] = columns[i]->fieldInfo_;
    // fields holds exactly count entries, so count is passed as it stands.
    sendInSlices(CM_REMOVEDETAILFIELDINFO, fields.data(), count, 0);
    return *this;
}

OContainer& OContainer::cnrFreeColumn(OContainerColumn** columns, ULONG count)
{
    if (!columns || count == 0)
        return *this;
    std::vector<PFIELDINFO> fields(count);
    for (ULONG i = 0; i < count; ++i)
        fields[i] = columns[i]->fieldInfo_;
    // Each slice is freed separately. A slice that the container reports as not freed leaves its
    // columns' pointers as they were.
    for (ULONG done = 0; done < count; done += kSlice) {
        ULONG n = std::min(kSlice, count - done);
        bool freed = LONGFROMMR(WinSendMsg(handle(), CM_FREEDETAILFIELDINFO, MPFROMP(fields.data() + done),
                                           MPFROMSHORT(static_cast<USHORT>(n)))) != 0;
        // A freed field record is gone; the column no longer names it.
        if (freed)
            for (ULONG i = done; i < done + n; ++i)
                columns[i]->fieldInfo_ = nullptr;
    }
    return *this;
}

// A null container gives a null field record. The insert info asks for one field record with
// redraw, and leaves the order null for the caller to fill through queryInsertInfo.
OContainerColumn::OContainerColumn(OContainer* container)
    : container_(container),
      fieldInfo_(container ? container->cnrAllocColumn() : nullptr),
      insert_{sizeof(FIELDINFOINSERT), nullptr, 1, 1}
{
}

// The core is not touched here because its storage and size come from the container. The insert
// info has order and parent null, redraw set, z-order CMA_TOP and one record.
OContainerRecord::OContainerRecord(OContainer* container)
    : container_(container), insert_{sizeof(RECORDINSERT), nullptr, nullptr, 1, CMA_TOP, 1}
{
}
