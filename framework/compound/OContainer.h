// The container control as a framework window, and the framework's forms of
// the container's information record (OCnrInfo), detail-view column
// (OContainerColumn) and record (OContainerRecord). Each operation is one
// container message; the container does the work.
//
// Records live in storage the container allocates and frees itself, without
// running destructors. So OContainerRecord and the classes derived from it
// have no virtual functions and fields that need no destructor, and their
// storage begins with the record core: cnrNewRecord<T>() checks all of that
// and is the way to make one.
#pragma once

#include "framework/core/OAttr.h"
#include "framework/core/OStyle.h"
#include "framework/core/OWindow.h"
#include "platform/api/ctl_container.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

class OContainerColumn;
class OContainerRecord;

// The information record: zeroed, its size set.
class OCnrInfo : public CNRINFO {
public:
    OCnrInfo();

    // View and attribute bits of flWindowAttr.
    static constexpr OAttr text{CV_TEXT};
    static constexpr OAttr name{CV_NAME};
    static constexpr OAttr icon{CV_ICON};
    static constexpr OAttr detail{CV_DETAIL};
    static constexpr OAttr flow{CV_FLOW};
    static constexpr OAttr mini{CV_MINI};
    static constexpr OAttr tree{CV_TREE};
    static constexpr OAttr containerTitle{CA_CONTAINERTITLE};
    static constexpr OAttr titleSeparator{CA_TITLESEPARATOR};
    static constexpr OAttr titleLeft{CA_TITLELEFT};
    static constexpr OAttr titleRight{CA_TITLERIGHT};
    static constexpr OAttr titleCenter{CA_TITLECENTER};
    static constexpr OAttr ownerDraw{CA_OWNERDRAW};
    static constexpr OAttr detailsViewTitles{CA_DETAILSVIEWTITLES};
    static constexpr OAttr orderedTargetEmph{CA_ORDEREDTARGETEMPH};
    static constexpr OAttr drawBitmap{CA_DRAWBITMAP};
    static constexpr OAttr drawIcon{CA_DRAWICON};
    static constexpr OAttr titleReadOnly{CA_TITLEREADONLY};
    static constexpr OAttr ownerPaintBackground{CA_OWNERPAINTBACKGROUND};
    static constexpr OAttr mixedTargetEmph{CA_MIXEDTARGETEMPH};
    static constexpr OAttr treeLine{CA_TREELINE};
};

class OContainer : public OWindow {
public:
    // Wraps and subclasses an existing container (one of a dialog, say).
    explicit OContainer(const OWindowHandle& container);

    // A new column's field record; null when the container refuses.
    PFIELDINFO cnrAllocColumn();
    // Storage for a record object of `size` bytes: the record core and the
    // object's own fields after it. Null when `size` is below the size of
    // OContainerRecord or the container refuses.
    PRECORDCORE cnrAllocRecord(ULONG size);
    OContainer& cnrSetInfo(const OCnrInfo& info, const OAttr mask);
    OContainer& cnrInsertColumn(OContainerColumn& column);
    OContainer& cnrInvalidateColumns();
    OContainer& cnrInsertRecord(OContainerRecord& record);
    // Takes the records out and redraws; they are not freed. A count of 0
    // does nothing.
    OContainer& cnrRemoveRecord(OContainerRecord** records, ULONG count);
    OContainer& cnrInvalidateRecordTextChanged(OContainerRecord** records, ULONG count);
    // Gives the records' storage back; the container refuses records that
    // are still inserted.
    OContainer& cnrFreeRecord(OContainerRecord** records, ULONG count);
    // Takes the columns out without redrawing or freeing them.
    OContainer& cnrRemoveColumn(OContainerColumn** columns, ULONG count);
    // Frees the columns' field records; a column whose record was freed
    // holds none afterwards.
    OContainer& cnrFreeColumn(OContainerColumn** columns, ULONG count);

    // A record object of class T in storage of the container, constructed
    // with (this, args...); null when the container refuses. The
    // constructors may fill the core's fields; its size field stays the
    // container's.
    template <class T, class... Args>
    T* cnrNewRecord(Args&&... args);

    // The size of the record core this container uses.
    size_t queryCoreSize() const;

    // Styles.
    static constexpr OStyle extendSel{CCS_EXTENDSEL};
    static constexpr OStyle multipleSel{CCS_MULTIPLESEL};
    static constexpr OStyle signleSel{CCS_SINGLESEL};
    static constexpr OStyle autoPosition{CCS_AUTOPOSITION};
    static constexpr OStyle verifyPointers{CCS_VERIFYPOINTERS};
    static constexpr OStyle readOnly{CCS_READONLY};
    static constexpr OStyle miniRecordCore{CCS_MINIRECORDCORE};

    // Which fields cnrSetInfo takes.
    static constexpr OAttr cnrTitle{CMA_CNRTITLE};
    static constexpr OAttr delta{CMA_DELTA};
    static constexpr OAttr flWindowAttr{CMA_FLWINDOWATTR};
    static constexpr OAttr lineSpacing{CMA_LINESPACING};
    static constexpr OAttr pfieldInfoLast{CMA_PFIELDINFOLAST};
    static constexpr OAttr pSortRecord{CMA_PSORTRECORD};
    static constexpr OAttr ptlOrigin{CMA_PTLORIGIN};
    static constexpr OAttr slBitmapOrIcon{CMA_SLBITMAPORICON};
    static constexpr OAttr xvertSplitBar{CMA_XVERTSPLITBAR};
    static constexpr OAttr pFieldInfoObject{CMA_PFIELDINFOOBJECT};
    static constexpr OAttr treeIcon{CMA_TREEICON};
    static constexpr OAttr treeBitmap{CMA_TREEBITMAP};
    static constexpr OAttr cxTreeIndent{CMA_CXTREEINDENT};
    static constexpr OAttr cxTreeLine{CMA_CXTREELINE};
    static constexpr OAttr slTreeBitmapOrIcon{CMA_SLTREEBITMAPORICON};

private:
    // Sends a message that takes an array and a 16-bit count in slices the
    // count can carry.
    template <class P>
    void sendInSlices(ULONG msg, P* const* array, ULONG count, USHORT flags);
};

class OContainerColumn {
public:
    // Allocates the column's field record from the container.
    explicit OContainerColumn(OContainer* container);
    ~OContainerColumn() = default;

    OContainerColumn(const OContainerColumn&) = delete;
    OContainerColumn& operator=(const OContainerColumn&) = delete;

    OContainer* queryContainer() const { return container_; }
    // The field record to fill (null when the container refused one).
    PFIELDINFO queryFieldInfo() const { return fieldInfo_; }
    // Where insertion puts the column and how many follow it.
    FIELDINFOINSERT& queryInsertInfo() { return insert_; }

    // Bits of the field record's data and title attributes.
    static constexpr OAttr left{CFA_LEFT};
    static constexpr OAttr right{CFA_RIGHT};
    static constexpr OAttr center{CFA_CENTER};
    static constexpr OAttr top{CFA_TOP};
    static constexpr OAttr vcenter{CFA_VCENTER};
    static constexpr OAttr bottom{CFA_BOTTOM};
    static constexpr OAttr invisible{CFA_INVISIBLE};
    static constexpr OAttr bitmapOrIcon{CFA_BITMAPORICON};
    static constexpr OAttr separator{CFA_SEPARATOR};
    static constexpr OAttr horzSeparator{CFA_HORZSEPARATOR};
    static constexpr OAttr string{CFA_STRING};
    static constexpr OAttr owner{CFA_OWNER};
    static constexpr OAttr date{CFA_DATE};
    static constexpr OAttr time{CFA_TIME};
    static constexpr OAttr fiReadOnly{CFA_FIREADONLY};
    static constexpr OAttr ulong{CFA_ULONG};

private:
    friend class OContainer;  // passes the field record in place of an array of one

    OContainer* container_;
    PFIELDINFO fieldInfo_;
    FIELDINFOINSERT insert_;
};

class OContainerRecord : public RECORDCORE {
public:
    // Leaves the record core as it is.
    explicit OContainerRecord(OContainer* container);
    ~OContainerRecord() = default;

    OContainerRecord(const OContainerRecord&) = delete;
    OContainerRecord& operator=(const OContainerRecord&) = delete;

    OContainer* queryContainer() const { return container_; }
    // Where insertion puts the record: after which sibling, below which parent.
    RECORDINSERT& queryInsertInfo() { return insert_; }
    PRECORDCORE core() { return this; }
    // Where one of this object's fields stands from the start of the
    // record: a column's offStruct (offsetof is not defined for classes
    // with fields in a base and a derived class).
    ULONG offsetOf(const void* field) const
    {
        return static_cast<ULONG>(static_cast<const char*>(field) -
                                  reinterpret_cast<const char*>(static_cast<const RECORDCORE*>(this)));
    }

    // The object of class T whose core the container handed out.
    template <class T = OContainerRecord>
    static T* fromCore(PRECORDCORE core)
    {
        return core ? static_cast<T*>(static_cast<OContainerRecord*>(core)) : nullptr;
    }

private:
    OContainer* container_;
    RECORDINSERT insert_;
};

template <class T, class... Args>
T* OContainer::cnrNewRecord(Args&&... args)
{
    static_assert(std::is_base_of_v<OContainerRecord, T>, "a container record derives from OContainerRecord");
    static_assert(!std::is_polymorphic_v<T>, "the container frees records without calling destructors");
    static_assert(std::is_trivially_destructible_v<T>, "the container frees records without calling destructors");
    static_assert(alignof(T) <= alignof(std::max_align_t), "record storage is aligned for ordinary types only");
    PRECORDCORE storage = cnrAllocRecord(sizeof(T));
    if (!storage)
        return nullptr;
    const ULONG coreSize = storage->cb;
    T* record = new (storage) T(this, std::forward<Args>(args)...);
    if (static_cast<void*>(static_cast<RECORDCORE*>(record)) != static_cast<void*>(storage)) {
        // The core must come first, or the container's pointer is not the object's.
        PRECORDCORE give[1] = {storage};
        WinSendMsg(handle(), CM_FREERECORD, MPFROMP(give), MPFROMSHORT(1));
        return nullptr;
    }
    // The size field is the container's, whatever the constructors did.
    record->cb = coreSize;
    return record;
}
