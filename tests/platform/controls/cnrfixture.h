// Test support for the container: an owner window that writes down every
// notification with what its record said at the time it came (the records
// live on the container's stack only while it is sent), records with texts
// the test keeps, and clicks and keys as the input routing sends them.
#pragma once

#include "listsfixture.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace cnrtest {

// One notification as the owner saw it, copied out during WM_CONTROL so the test can still read it
// after the container's stack structure is gone. The defaulted == lets gtest compare whole vectors
// of notes, field by field.
struct Note {
    USHORT code;
    RECORDCORE* record;  // CN_EMPHASIS, CN_ENTER, CN_EXPANDTREE, CN_COLLAPSETREE, CN_CONTEXTMENU
    ULONG value;         // CN_EMPHASIS: the mask; CN_ENTER: fKey; CN_SCROLL: the increment
    bool operator==(const Note&) const = default;
};

// Lets gtest print a failing note as code, record address and value in hex. std::dec afterwards
// puts the stream back, so numbers printed later are not shown in hex.
inline std::ostream& operator<<(std::ostream& os, const Note& n)
{
    return os << "{code " << n.code << ", " << static_cast<const void*>(n.record) << ", 0x" << std::hex << n.value
              << std::dec << "}";
}

// One list shared by every owner window in the process. cnrOwnerProc fills it, take() drains it,
// and SetUp clears it so each test starts empty.
inline std::vector<Note>& notes()
{
    static std::vector<Note> all;
    return all;
}
// Runs after a notification was written down (re-entrancy tests).
inline std::function<void(const Note&)>& onNote()
{
    // Empty unless a test sets it. SetUp and TearDown both reset it, so a lambda that captured one
    // test's locals is never called during a later test.
    static std::function<void(const Note&)> hook;
    return hook;
}

// Window procedure of the "CnrOwner" class. Only WM_CONTROL is written down; every other message
// goes to the default procedure.
inline MRESULT cnrOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_CONTROL)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    // The notification code is the high word of mp1. The low word, the control's id, is not kept,
    // so notes from two containers are told apart only by their records.
    Note n{SHORT2FROMMP(mp1), nullptr, 0};
    switch (n.code) {
    case CN_EMPHASIS: {
        // mp2 points at a structure on the container's stack, so the fields are copied now rather
        // than keeping the pointer.
        auto* ne = static_cast<NOTIFYRECORDEMPHASIS*>(PVOIDFROMMP(mp2));
        n.record = ne->pRecord;
        n.value = ne->fEmphasisMask;
        break;
    }
    case CN_ENTER: {
        auto* ne = static_cast<NOTIFYRECORDENTER*>(PVOIDFROMMP(mp2));
        n.record = ne->pRecord;
        n.value = ne->fKey;
        break;
    }
    case CN_SCROLL: {
        auto* ns = static_cast<NOTIFYSCROLL*>(PVOIDFROMMP(mp2));
        // The signed increment is kept as its bit pattern, and tests cast it back to LONG: -5 is
        // stored as 0xFFFFFFFB and reads back as -5.
        n.value = static_cast<ULONG>(ns->lScrollInc);
        n.record = nullptr;
        break;
    }
    case CN_EXPANDTREE:
    case CN_COLLAPSETREE:
    case CN_CONTEXTMENU:
        // For these three codes mp2 is the record itself, not a structure that holds it.
        n.record = static_cast<RECORDCORE*>(PVOIDFROMMP(mp2));
        break;
    // Any other code is still written down, with a null record and a value of 0, so take() and
    // take(code) see it.
    default:
        break;
    }
    // The note is pushed before the hook runs. A hook that changes or destroys the container
    // (OwnerChangesTheContainerWhileTold) therefore finds its own note already in the list.
    notes().push_back(n);
    if (onNote())
        onNote()(n);
    return nullptr;
}

// Fixture that gives each test a message queue and an owner window; make() creates containers as
// the owner's children, so their notifications reach cnrOwnerProc.
class CnrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        // The owner class gets 8 bytes of window words.
        WinRegisterClass(hab, "CnrOwner", cnrOwnerProc, 0, 8);
        owner = WinCreateWindow(HWND_DESKTOP, "CnrOwner", "", WS_VISIBLE, 50, 50, 500, 400, 0, HWND_TOP, 1, nullptr,
                                nullptr);
        // An ASSERT in SetUp ends the test before its body runs.
        ASSERT_NE(owner, 0u);
        // Cleared only after the owner exists, so notes left over from an earlier test never reach
        // this one.
        notes().clear();
        onNote() = nullptr;
    }
    void TearDown() override
    {
        // The hook is cleared before anything is destroyed, so destruction cannot call into a
        // finished test's lambda.
        onNote() = nullptr;
        WinDestroyWindow(owner);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    // Creates a container that is both child and owner-notified of the fixture's window, with id
    // 40. It uses EXPECT rather than ASSERT because ASSERT cannot return a value. The view is then
    // set by message, since the style bits do not carry it.
    HWND make(ULONG style = 0, ULONG view = CV_TEXT, LONG cx = 300, LONG cy = 200)
    {
        HWND c = WinCreateWindow(owner, WC_ID(WC_CONTAINER), "", WS_VISIBLE | style, 10, 10, cx, cy, owner,
                                 HWND_TOP, 40, nullptr, nullptr);
        EXPECT_NE(c, 0u);
        setView(c, view);
        return c;
    }
    // Changes only flWindowAttr, as CMA_FLWINDOWATTR selects. cb must be sizeof(CNRINFO): the
    // container refuses information of any other size.
    static void setView(HWND c, ULONG attrs)
    {
        CNRINFO info{};
        info.cb = sizeof info;
        info.flWindowAttr = attrs;
        WinSendMsg(c, CM_SETCNRINFO, &info, MPFROMLONG(CMA_FLWINDOWATTR));
    }
    // mp2 is the buffer's size. The container copies at most that many bytes and returns the count
    // copied.
    static CNRINFO info(HWND c)
    {
        CNRINFO i{};
        WinSendMsg(c, CM_QUERYCNRINFO, &i, MPFROMSHORT(sizeof i));
        return i;
    }

    // A record whose texts (all views) are `text`.
    RECORDCORE* record(HWND c, const std::string& text, ULONG extra = 0)
    {
        // Allocates one record with `extra` caller bytes after the core. A refused allocation
        // returns nullptr before any text is stored.
        auto* r = static_cast<RECORDCORE*>(WinSendMsg(c, CM_ALLOCRECORD, MPFROMLONG(extra), MPFROMSHORT(1)));
        if (!r)
            return nullptr;
        // texts is a deque, so emplace_back never moves the strings already in it. Pointers given
        // to earlier records stay valid for the fixture's whole life.
        PSZ s = texts.emplace_back(text).data();
        // All four views share the one buffer.
        r->pszIcon = r->pszName = r->pszText = r->pszTree = s;
        return r;
    }
    static LONG insert(HWND c, RECORDCORE* r, RECORDCORE* parent = nullptr, RECORDCORE* order = nullptr,
                       ULONG count = 1)
    {
        // Fields in order: size, order record (null appends), parent, invalidate, z-order, count.
        // The container answers with its record count after the insertion, or 0 if it refuses.
        RECORDINSERT ri{sizeof ri, order, parent, TRUE, CMA_TOP, count};
        return static_cast<LONG>(LONGFROMMR(WinSendMsg(c, CM_INSERTRECORD, r, &ri)));
    }
    // Makes and inserts records named by `names` at the top level (or below
    // `parent`).
    std::vector<RECORDCORE*> fill(HWND c, const std::vector<std::string>& names, RECORDCORE* parent = nullptr)
    {
        // Each record is inserted as soon as it is allocated with a null order, so the records are
        // appended in the order of `names`. A container with a sort comparison set places them by
        // that comparison instead.
        std::vector<RECORDCORE*> out;
        for (const auto& n : names) {
            out.push_back(record(c, n));
            insert(c, out.back(), parent);
        }
        return out;
    }
    // The count sent is the vector's size, so an empty vector sends 0, which removes every record.
    // The answer is the number of records left, or -1 on refusal.
    static LONG remove(HWND c, std::vector<RECORDCORE*> rs, USHORT flags = CMA_INVALIDATE)
    {
        return static_cast<LONG>(LONGFROMMR(
            WinSendMsg(c, CM_REMOVERECORD, rs.data(), MPFROM2SHORT(static_cast<USHORT>(rs.size()), flags))));
    }
    // All or nothing: the answer is FALSE if any record is still inserted, already freed or
    // another container's.
    static BOOL freeRecords(HWND c, std::vector<RECORDCORE*> rs)
    {
        return LONGFROMMR(WinSendMsg(c, CM_FREERECORD, rs.data(), MPFROMSHORT(static_cast<USHORT>(rs.size()))));
    }
    // The records in the order CM_QUERYRECORD walks them (below `parent`).
    static std::vector<std::string> order(HWND c, RECORDCORE* parent = nullptr)
    {
        std::vector<std::string> out;
        // Starts at the first child of `parent`, or at the first top-level record, then follows
        // CMA_NEXT until it gets null. Children therefore appear only when a parent is given.
        auto* r = static_cast<RECORDCORE*>(
            parent ? WinSendMsg(c, CM_QUERYRECORD, parent, MPFROM2SHORT(CMA_FIRSTCHILD, CMA_ITEMORDER))
                   : WinSendMsg(c, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
        for (; r; r = static_cast<RECORDCORE*>(WinSendMsg(c, CM_QUERYRECORD, r, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))))
            out.push_back(r->pszText);
        return out;
    }
    // Records with the emphasis, in the tree's order.
    static std::vector<RECORDCORE*> withEmphasis(HWND c, ULONG bits)
    {
        std::vector<RECORDCORE*> out;
        // Each record found becomes the starting point of the next search, and the walk ends on
        // null. The bits are narrowed to the USHORT the message carries.
        for (auto* r = static_cast<RECORDCORE*>(WinSendMsg(c, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST),
                                                           MPFROMSHORT(static_cast<USHORT>(bits))));
             r; r = static_cast<RECORDCORE*>(
                    WinSendMsg(c, CM_QUERYRECORDEMPHASIS, r, MPFROMSHORT(static_cast<USHORT>(bits)))))
            out.push_back(r);
        return out;
    }
    static bool rectOf(HWND c, RECORDCORE* r, RECTL& out, ULONG extent = 0)
    {
        // Fields: size, record, right split window FALSE, extent. The answer is false when the
        // record is not shown, such as a child below a closed parent.
        QUERYRECORDRECT q{sizeof q, r, FALSE, extent};
        return LONGFROMMR(WinSendMsg(c, CM_QUERYRECORDRECT, &out, &q)) != 0;
    }
    // Integer halves: a rectangle from x 10 to x 31 gives x 20.
    static POINTL centre(const RECTL& r) { return POINTL{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2}; }
    static void clickOn(HWND c, RECORDCORE* r, USHORT kc = 0)
    {
        RECTL rr;
        // ASSERT in a void helper returns from clickOn only; the test carries on without the
        // click.
        ASSERT_TRUE(rectOf(c, r, rr));
        POINTL p = centre(rr);
        liststest::click(c, p.x, p.y, kc);
    }
    static void vkey(HWND c, USHORT vk, USHORT kc = 0) { liststest::vkey(c, vk, kc); }
    static void charKey(HWND c, char ch, USHORT kc = 0) { liststest::typeChar(c, ch, kc); }

    // A pel of a window of the owner as drawn (window coordinates).
    static uint32_t pelAt(HWND owner, HWND hwnd, LONG x, LONG y)
    {
        POINTL p{x, y};
        WinMapWindowPoints(hwnd, owner, &p, 1);
        auto surface = plat::TopLevelSurfaces::instance().surfaceOf(owner);
        // The lock is held until the function returns, covering the pixel read.
        auto lock = plat::lockGraphics();
        return surface->pixel(p.x, p.y);
    }

    // Dispatches every queued message, paints included, until the queue is empty.
    void paintAll()
    {
        QMSG q;
        while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(hab, &q);
    }
    static std::vector<Note> take()
    {
        // Copies the list, then clears it, so the next take() sees only notes that come later.
        auto out = notes();
        notes().clear();
        return out;
    }
    // Only the notifications with the given code.
    static std::vector<Note> take(USHORT code)
    {
        std::vector<Note> out;
        // Drains every note; those with other codes are dropped, not kept for a later take().
        for (const Note& n : take())
            if (n.code == code)
                out.push_back(n);
        return out;
    }

    HAB hab = 0;
    HMQ hmq = 0;
    HWND owner = 0;
    std::deque<std::string> texts;
};

} // namespace cnrtest
