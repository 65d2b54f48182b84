// Direct manipulation: the drag data (string handles, drag information,
// transfers) and whole drags, message by message. The source runs its drag
// loop on a thread of its own, the targets live on the test's thread, so
// every step also crosses threads.
#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/drag.h"
#include "platform/api/spy.h"
#include "platform/api/win.h"
#include "platform/window/wm.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// Reads a string handle's text through a 64-byte buffer. As the next test shows, the query cuts to
// the buffer and keeps room for the terminator, so a longer name comes back shortened, and a
// deleted handle reads as "".
std::string nameOf(HSTR h)
{
    char buf[64];
    DrgQueryStrName(h, sizeof buf, buf);
    return buf;
}

// ---------------------------------------------------------------------------
// The data.

TEST(DragData, StringHandlesCopyTheirTextAndCutQueriesToTheBuffer)
{
    // The caller's string is changed after the handle is made, so the check that follows proves
    // the handle holds its own copy of the text.
    std::string text = "DRM_OS2FILE";
    HSTR h = DrgAddStrHandle(text.c_str());
    ASSERT_NE(h, 0u);
    text = "changed";
    EXPECT_EQ(nameOf(h), "DRM_OS2FILE");
    EXPECT_EQ(DrgQueryStrNameLen(h), 11u);
    // A 5-byte buffer takes 4 characters plus the terminator, so the query reports 4 and yields
    // "DRM_", while the full length stays 11.
    char small[5];
    EXPECT_EQ(DrgQueryStrName(h, sizeof small, small), 4u);
    EXPECT_STREQ(small, "DRM_");
    // The same text added again gets a new handle, so each handle must be deleted by whoever added
    // it.
    EXPECT_NE(DrgAddStrHandle("DRM_OS2FILE"), h);  // never reused
    EXPECT_EQ(DrgAddStrHandle(nullptr), 0u);
    EXPECT_TRUE(DrgDeleteStrHandle(h));
    // A second delete of the same handle fails, and from then on the handle reads as length 0 and
    // empty text.
    EXPECT_FALSE(DrgDeleteStrHandle(h));
    EXPECT_EQ(DrgQueryStrNameLen(h), 0u);
    EXPECT_EQ(nameOf(h), "");
}

TEST(DragData, ItemIndexesAndSizesAreCheckedAgainstTheBlock)
{
    // Counts of 0 and 0x10000 are refused, so a block always has at least one item.
    EXPECT_EQ(DrgAllocDraginfo(0), nullptr);
    EXPECT_EQ(DrgAllocDraginfo(0x10000), nullptr);
    PDRAGINFO info = DrgAllocDraginfo(2);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->cditem, 2);
    EXPECT_EQ(info->cbDragitem, sizeof(DRAGITEM));
    EXPECT_EQ(info->usOperation, DO_DEFAULT);
    EXPECT_EQ(DrgQueryDragitemCount(info), 2u);

    DRAGITEM item{};
    item.ulItemID = 7;
    item.hstrSourceName = DrgAddStrHandle("a.tex");
    // Each case says whether setting and querying must succeed. A two-item block has only indexes
    // 0 and 1, and the size must equal sizeof(DRAGITEM) exactly: one byte short or four bytes over
    // both fail. The pointer query takes no size and depends on the index alone.
    struct Case {
        ULONG index;
        ULONG size;
        BOOL ok;
    } cases[] = {{0, sizeof item, TRUE}, {1, sizeof item, TRUE}, {2, sizeof item, FALSE}, {0xFFFFFFFF, sizeof item, FALSE},
                 {0, sizeof item - 1, FALSE}, {0, sizeof item + 4, FALSE}};
    for (const Case& c : cases) {
        EXPECT_EQ(DrgSetDragitem(info, &item, c.size, c.index), c.ok) << c.index << " " << c.size;
        DRAGITEM back{};
        EXPECT_EQ(DrgQueryDragitem(info, c.size, &back, c.index), c.ok) << c.index << " " << c.size;
        EXPECT_EQ(DrgQueryDragitemPtr(info, c.index) != nullptr, c.index < 2) << c.index;
    }
    // Both valid cases wrote the same item, so index 1 now holds ulItemID 7.
    EXPECT_EQ(DrgQueryDragitemPtr(info, 1)->ulItemID, 7u);
    EXPECT_FALSE(DrgSetDragitem(info, nullptr, sizeof item, 0));

    // Holders: the allocation and each access free once; then it is gone.
    EXPECT_TRUE(DrgAccessDraginfo(info));
    EXPECT_TRUE(DrgFreeDraginfo(info));
    // Deleting the block's string handles also ends the handle the test kept, and it zeroes the
    // name fields in the items, as the next two checks show. This is possible only because the
    // access left a second holder, so the block is still alive after the first free.
    EXPECT_TRUE(DrgDeleteDraginfoStrHandles(info));
    EXPECT_EQ(DrgQueryStrNameLen(item.hstrSourceName), 0u);
    EXPECT_EQ(DrgQueryDragitemPtr(info, 0)->hstrSourceName, 0u);
    EXPECT_TRUE(DrgFreeDraginfo(info));
    // Once the last holder has freed the block, every further free or access fails and the queries
    // return 0 or null.
    EXPECT_FALSE(DrgFreeDraginfo(info));
    EXPECT_FALSE(DrgAccessDraginfo(info));
    EXPECT_EQ(DrgQueryDragitemCount(info), 0u);
    EXPECT_EQ(DrgQueryDragitemPtr(info, 0), nullptr);
    EXPECT_FALSE(DrgAccessDraginfo(nullptr));
}

TEST(DragData, TransfersAreFreedThroughAnyOfTheirRecordsOncePerHolder)
{
    EXPECT_EQ(DrgAllocDragtransfer(0), nullptr);
    PDRAGTRANSFER xfer = DrgAllocDragtransfer(3);
    ASSERT_NE(xfer, nullptr);
    // Each record of the array gets cb set to the size of one record; the last of three is checked
    // here.
    EXPECT_EQ(xfer[2].cb, sizeof(DRAGTRANSFER));
    // A DM_RENDER sent to a window that does not free gives it a hold it keeps.
    EXPECT_EQ(DrgSendTransferMsg(0, DM_RENDER, xfer + 1, nullptr), nullptr);
    // The render left the array with two holders, so a free through any of its records succeeds
    // twice, here through the last and then the first. A third free fails.
    EXPECT_TRUE(DrgFreeDragtransfer(xfer + 2));
    EXPECT_TRUE(DrgFreeDragtransfer(xfer));
    EXPECT_FALSE(DrgFreeDragtransfer(xfer));
    EXPECT_FALSE(DrgFreeDragtransfer(nullptr));
    PDRAGTRANSFER other = DrgAllocDragtransfer(1);
    // Four bytes into a one-record array lies inside the record and not at its start, so the free
    // is refused and the array is still there for the proper free below.
    auto* inside = reinterpret_cast<PDRAGTRANSFER>(reinterpret_cast<char*>(other) + 4);
    EXPECT_FALSE(DrgFreeDragtransfer(inside));  // not the start of a record
    EXPECT_TRUE(DrgFreeDragtransfer(other));
}

// ---------------------------------------------------------------------------
// Whole drags.

// The targets' answers and what they saw, on the test's thread.
struct Targets {
    // Read with operator[], so a window with no entry answers 0.
    std::map<HWND, ULONG> answer;  // DM_DRAGOVER replies
    // The usOperation each DM_DRAGOVER carried, per window and in the order the messages arrived.
    // Tests compare it with the keys that were held.
    std::map<HWND, std::vector<USHORT>> operations;
    std::vector<std::string> dropped;  // container + source name of each item dropped
    // The drag information from the latest DM_DRAGOVER. Tests build expected spy logs from it,
    // because every drag message in one drag carries this same pointer as mp1.
    PDRAGINFO lastInfo = nullptr;
};
// A global, so the window procedure, which gets only the window and message parameters, can reach
// it. SetUp resets it for every test.
Targets g_targets;

MRESULT targetProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // For drag messages mp1 is the drag information; it is only dereferenced in the drag cases.
    auto* info = static_cast<PDRAGINFO>(mp1);
    switch (msg) {
    case DM_DRAGOVER:
        g_targets.operations[hwnd].push_back(info->usOperation);
        g_targets.lastInfo = info;
        // Tests may pack a reply and an operation into one value, as with MRFROM2SHORT(DOR_DROP,
        // DO_MOVE), or give the reply alone.
        return MRFROMLONG(g_targets.answer[hwnd]);
    case DM_DROP:
        for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i) {
            PDRAGITEM item = DrgQueryDragitemPtr(info, i);
            // Container then source name, so "/x/" and "item.tex" record "/x/item.tex". Host files
            // give their whole path this way.
            g_targets.dropped.push_back(nameOf(item->hstrContainerName) + nameOf(item->hstrSourceName));
        }
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// UM_DRAG makes the source thread start a drag. UM_PING only answers 99, which proves the source
// thread still serves sends during its drag loop.
constexpr ULONG UM_DRAG = WM_USER + 1;
constexpr ULONG UM_PING = WM_USER + 2;

// The source: a window whose thread drags one item when asked.
struct Source {
    // Atomics, because the source thread writes these fields and the test's thread reads them.
    std::atomic<HWND> hwnd{0};
    // Holds DrgDrag's return once done is set; 0 means no window took the drop.
    std::atomic<HWND> result{1};
    std::atomic<bool> done{false};
    // Plain fields, written on the source thread before done is stored and read by the test only
    // after it sees done, so the atomic store orders them.
    USHORT finalOperation = 0;
    POINTL finalPoint{0, 0};
};
// Points at the fixture's Source while the source thread runs. TearDown clears it only after
// joining that thread.
Source* g_source = nullptr;

MRESULT sourceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == UM_PING)
        return MRFROMLONG(99);
    if (msg != UM_DRAG)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    // Runs on the source thread. It builds one item with container "/x/" and name "item.tex", and
    // DrgDrag then blocks in its loop until the drag ends by release or Esc.
    PDRAGINFO info = DrgAllocDraginfo(1);
    DRAGITEM item{};
    item.hwndItem = hwnd;
    item.hstrContainerName = DrgAddStrHandle("/x/");
    item.hstrSourceName = DrgAddStrHandle("item.tex");
    DrgSetDragitem(info, &item, sizeof item, 0);
    DRAGIMAGE image{};
    image.cb = sizeof image;
    image.hImage = WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
    image.fl = DRG_ICON;
    HWND target = DrgDrag(hwnd, info, &image, 1, VK_ENDDRAG, nullptr);
    // DrgDrag leaves the chosen operation and the drop point in the drag information, which the
    // source reads back before freeing it.
    g_source->finalOperation = info->usOperation;
    g_source->finalPoint = POINTL{info->xDrop, info->yDrop};
    EXPECT_EQ(info->hwndSource, hwnd);
    // The item's string handles are deleted while the block is still held; after the free its
    // items can no longer be reached.
    DrgDeleteDraginfoStrHandles(info);
    DrgFreeDraginfo(info);
    // result is stored before done, so a test that sees done also sees the final target.
    g_source->result = target;
    g_source->done = true;
    return nullptr;
}

class DragThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test thread's anchor and queue: the targets are created here, so their messages are
        // served on this thread.
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_TRUE(WinRegisterClass(hab, "DragTarget", targetProc, 0, 0));
        ASSERT_TRUE(WinRegisterClass(hab, "DragSource", sourceProc, 0, 0));
        g_targets = Targets();
        a = target(0, 0);
        b = target(300, 0);
        disabled = target(0, 300);
        // The disabled window sits below a, at (0,300), and tests expect it never to get a drag
        // message.
        WinEnableWindow(disabled, FALSE);
        source_.done = false;
        g_source = &source_;
        std::promise<void> ready;
        // The promise lives on SetUp's stack; this is fine only because SetUp waits on it before s
        // is read or the function returns.
        thread_ = std::thread([this, &ready] {
            HAB h = WinInitialize(0);
            HMQ q = WinCreateMsgQueue(h, 0);
            source_.hwnd = WinCreateWindow(HWND_DESKTOP, "DragSource", "", WS_VISIBLE, 700, 0, 100, 100, 0, HWND_TOP,
                                           0, nullptr, nullptr);
            ready.set_value();
            QMSG m;
            // The loop runs until TearDown posts WM_QUIT, and it serves the source window's
            // messages, UM_DRAG included.
            while (WinGetMsg(h, &m, 0, 0, 0))
                WinDispatchMsg(h, &m);
            WinDestroyMsgQueue(q);
            WinTerminate(h);
        });
        ready.get_future().wait();
        s = source_.hwnd;
        // The pointer starts over the source window (700 to 800 across, 0 to 100 up), where each
        // drag begins.
        moveTo(750, 50);
        SpyStart(a);
        SpyStart(b);
        SpyStart(disabled);
        SpyStart(s);
    }
    void TearDown() override
    {
        SpyStop(0);
        SpyClear();
        // WM_QUIT ends the source thread's loop. The join has to come before g_source is cleared,
        // so sourceProc never reads a null pointer.
        WinPostMsg(s, WM_QUIT, nullptr, nullptr);
        thread_.join();
        g_source = nullptr;
        for (HWND w : {a, b, disabled})
            WinDestroyWindow(w);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    HWND target(LONG x, LONG y)
    {
        return WinCreateWindow(HWND_DESKTOP, "DragTarget", "", WS_VISIBLE, x, y, 200, 200, 0, HWND_TOP, 0, nullptr,
                               nullptr);
    }
    static void settle() { ASSERT_TRUE(AutoWaitIdle(20000)); }
    static void moveTo(LONG x, LONG y)
    {
        AutoMouseMove(x, y);
        settle();
    }
    void startDrag()
    {
        // Posted, not sent, so the test's thread stays free to serve its targets while the source
        // sits inside DrgDrag.
        WinPostMsg(s, UM_DRAG, nullptr, nullptr);
        settle();
        ASSERT_EQ(DrgQueryDragSource(), s);
    }
    HWND release(LONG x, LONG y)
    {
        // The drag was started with VK_ENDDRAG, and the release of button 2 ends it. The source
        // finishes on its own thread, so this polls done with short idle waits.
        AutoMouseButton(2, FALSE, x, y);
        EXPECT_TRUE(testing_support::waitUntil([&] {
            AutoWaitIdle(100);
            return source_.done.load();
        }));
        settle();
        return source_.result;
    }
    static void key(USHORT vk, bool down)
    {
        AutoKey(vk, 0, down, FALSE);
        settle();
    }
    // The drag messages a window got: each message with its first parameter.
    static std::vector<std::pair<ULONG, MPARAM>> dragLog(HWND hwnd)
    {
        // The first call with no buffer gives the count; the second fills the buffer and returns
        // how many it copied, and the vector is cut to that number.
        std::vector<SPYMSG> all(SpyQueryMsgs(hwnd, nullptr, 0));
        all.resize(SpyQueryMsgs(hwnd, all.data(), static_cast<ULONG>(all.size())));
        std::vector<std::pair<ULONG, MPARAM>> out;
        for (const SPYMSG& m : all)
            if (m.msg >= DM_DISCARDOBJECT && m.msg <= DM_DROP)
                out.emplace_back(m.msg, m.mp1);
        return out;
    }
    static HPOINTER pointer() { return WinQueryPointer(HWND_DESKTOP); }
    static HPOINTER sysPointer(LONG id) { return WinQuerySysPointer(HWND_DESKTOP, id, FALSE); }

    HAB hab = 0;
    HMQ hmq = 0;
    HWND a = 0, b = 0, disabled = 0, s = 0;
    Source source_;
    std::thread thread_;
};

using Log = std::vector<std::pair<ULONG, MPARAM>>;

TEST_F(DragThreadTest, OverLeaveAndDropOnAnotherThreadsWindows)
{
    // a accepts and proposes a move; b accepts with no operation of its own.
    g_targets.answer[a] = LONGFROMMR(MRFROM2SHORT(DOR_DROP, DO_MOVE));
    g_targets.answer[b] = DOR_DROP;
    startDrag();
    EXPECT_EQ(pointer(), sysPointer(SPTR_ILLEGAL));  // over the source, which does not take it
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), s);

    // Over a, which accepts, so the pointer shows the drag image.
    moveTo(50, 50);
    EXPECT_EQ(pointer(), sysPointer(SPTR_FILE));  // the drag image while the window accepts
    // Every later drag message to any window carries this same pointer, as the logs below check.
    PDRAGINFO info = g_targets.lastInfo;
    ASSERT_NE(info, nullptr);
    moveTo(250, 50);  // between the windows: the desktop takes nothing
    EXPECT_EQ(pointer(), sysPointer(SPTR_ILLEGAL));
    moveTo(50, 350);  // a disabled window is never asked
    moveTo(350, 50);
    // The source's thread serves other threads' sends while it drags.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(s, UM_PING, nullptr, nullptr)), 99u);
    key(VK_CTRL, true);
    // b is asked three times: on entering at (350,50) with DO_DEFAULT, when Ctrl goes down with
    // DO_COPY, and at the release point with DO_COPY. Then it gets the drop.
    EXPECT_EQ(release(360, 60), b);
    key(VK_CTRL, false);

    EXPECT_EQ(dragLog(a), (Log{{DM_DRAGOVER, info}, {DM_DRAGLEAVE, info}}));
    EXPECT_EQ(dragLog(b), (Log{{DM_DRAGOVER, info}, {DM_DRAGOVER, info}, {DM_DRAGOVER, info}, {DM_DROP, info}}));
    EXPECT_EQ(dragLog(disabled), Log{});
    // The source window was under the pointer when the drag began, so it got one DM_DRAGOVER and a
    // DM_DRAGLEAVE.
    EXPECT_EQ(dragLog(s), (Log{{DM_DRAGOVER, info}, {DM_DRAGLEAVE, info}}));
    // Ctrl made it a copy; the release elsewhere in the window asked once more.
    EXPECT_EQ(g_targets.operations[b], (std::vector<USHORT>{DO_DEFAULT, DO_COPY, DO_COPY}));
    EXPECT_EQ(g_targets.dropped, std::vector<std::string>{"/x/item.tex"});
    EXPECT_EQ(source_.finalOperation, DO_COPY);
    EXPECT_EQ(source_.finalPoint.x, 360);
    EXPECT_EQ(source_.finalPoint.y, 60);
    EXPECT_EQ(DrgQueryDragSource(), 0u);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(DragThreadTest, CtrlAndShiftChooseTheOperationAndEscCancelsWithoutADrop)
{
    g_targets.answer[b] = DOR_DROP;
    struct Case {
        std::vector<USHORT> keys;
        USHORT operation;
    } cases[] = {{{}, DO_DEFAULT}, {{VK_CTRL}, DO_COPY}, {{VK_SHIFT}, DO_MOVE}, {{VK_CTRL, VK_SHIFT}, DO_LINK}};
    for (const Case& c : cases) {
        g_targets.operations.clear();
        SpyClear();
        // The keys go down over the source before the drag, so b's single DM_DRAGOVER at (350,50)
        // already carries the chosen operation.
        moveTo(750, 50);
        for (USHORT k : c.keys)
            key(k, true);
        startDrag();
        moveTo(350, 50);
        key(VK_ESC, true);
        key(VK_ESC, false);
        ASSERT_TRUE(testing_support::waitUntil([&] { return source_.done.load(); }));
        // done is cleared for the next case, because startDrag does not clear it.
        source_.done = false;
        // Esc ends the drag with no target, and b gets DM_DRAGLEAVE instead of DM_DROP.
        EXPECT_EQ(source_.result, 0u);
        for (USHORT k : c.keys)
            key(k, false);
        ASSERT_EQ(g_targets.operations[b].size(), 1u);
        EXPECT_EQ(g_targets.operations[b][0], c.operation);
        const PDRAGINFO info = g_targets.lastInfo;
        EXPECT_EQ(dragLog(b), (Log{{DM_DRAGOVER, info}, {DM_DRAGLEAVE, info}}));
    }
    EXPECT_TRUE(g_targets.dropped.empty());
}

TEST_F(DragThreadTest, AWindowThatNeverTakesItIsAskedOnceAndNotDroppedOn)
{
    // DOR_NEVERDROP makes b be asked only once, although the pointer moves within it from (350,50)
    // to (360,70).
    g_targets.answer[b] = DOR_NEVERDROP;
    g_targets.answer[a] = DOR_NODROP;
    startDrag();
    moveTo(350, 50);
    moveTo(360, 70);
    EXPECT_EQ(pointer(), sysPointer(SPTR_ILLEGAL));
    EXPECT_EQ(release(360, 70), 0u);
    const PDRAGINFO info = g_targets.lastInfo;
    EXPECT_EQ(dragLog(b), (Log{{DM_DRAGOVER, info}, {DM_DRAGLEAVE, info}}));

    // A window that answers "not here" is asked again, and not dropped on.
    SpyClear();
    // Reset here because release waits for done, and it is still true from the first drag.
    source_.done = false;
    moveTo(750, 50);
    startDrag();
    moveTo(50, 50);
    moveTo(60, 60);
    EXPECT_EQ(release(60, 60), 0u);
    const PDRAGINFO second = g_targets.lastInfo;
    // DOR_NODROP is asked again on each move, at (50,50) and (60,60), and the release gives
    // DM_DRAGLEAVE instead of a drop.
    EXPECT_EQ(dragLog(a), (Log{{DM_DRAGOVER, second}, {DM_DRAGOVER, second}, {DM_DRAGLEAVE, second}}));
    EXPECT_TRUE(g_targets.dropped.empty());
}

TEST_F(DragThreadTest, DragsWithoutDragInformationOrFromAnotherThreadAreRefused)
{
    PDRAGINFO info = DrgAllocDraginfo(1);
    PDRAGINFO freed = DrgAllocDraginfo(1);
    DrgFreeDraginfo(freed);
    // mine lives on the test's thread, so each refusal below comes from the single argument that
    // differs.
    HWND mine = target(600, 300);
    EXPECT_EQ(DrgDrag(mine, nullptr, nullptr, 0, VK_ENDDRAG, nullptr), 0u);
    EXPECT_EQ(DrgDrag(mine, freed, nullptr, 0, VK_ENDDRAG, nullptr), 0u);
    EXPECT_EQ(DrgDrag(s, info, nullptr, 0, VK_ENDDRAG, nullptr), 0u);      // the source's thread's window
    EXPECT_EQ(DrgDrag(mine, info, nullptr, 0, VK_ESC, nullptr), 0u);       // no button ends it
    EXPECT_EQ(DrgDrag(HWND_DESKTOP, info, nullptr, 0, VK_ENDDRAG, nullptr), 0u);
    EXPECT_EQ(DrgQueryDragSource(), 0u);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);

    // One drag at a time.
    startDrag();
    EXPECT_EQ(DrgDrag(mine, info, nullptr, 0, VK_ENDDRAG, nullptr), 0u);
    // A release over the source ends the drag with no target.
    release(750, 50);
    // One free is enough, so none of the refused drags kept a hold on the block.
    EXPECT_TRUE(DrgFreeDraginfo(info));  // the refusals took no hold of it
    EXPECT_FALSE(DrgFreeDraginfo(info));
    WinDestroyWindow(mine);
}

TEST_F(DragThreadTest, HostFilesArriveAsADropAtThePointer)
{
    g_targets.answer[a] = DOR_DROP;
    g_targets.answer[b] = DOR_NODROP;
    // A host drop of two files at (40,40) over a: a is asked once, with DO_COPY, and then gets the
    // drop with one item per file.
    ASSERT_TRUE(plat::wm::injectFileDrop(POINTL{40, 40}, {"/home/u/paper.tex", "/home/u/fig 1.png"}));
    settle();
    PDRAGINFO info = g_targets.lastInfo;
    EXPECT_EQ(dragLog(a), (Log{{DM_DRAGOVER, info}, {DM_DROP, info}}));
    EXPECT_EQ(g_targets.dropped, (std::vector<std::string>{"/home/u/paper.tex", "/home/u/fig 1.png"}));
    EXPECT_EQ(g_targets.operations[a], std::vector<USHORT>{DO_COPY});
    EXPECT_EQ(DrgQueryDragitemCount(info), 0u);  // freed after the drop

    ASSERT_TRUE(plat::wm::injectFileDrop(POINTL{340, 40}, {"/tmp/refused.txt"}));
    // b refuses, so it sees DM_DRAGOVER then DM_DRAGLEAVE. The disabled window gets nothing, so
    // dropped stays at the first drop's two names.
    ASSERT_TRUE(plat::wm::injectFileDrop(POINTL{40, 340}, {"/tmp/disabled.txt"}));
    settle();
    info = g_targets.lastInfo;
    EXPECT_EQ(dragLog(b), (Log{{DM_DRAGOVER, info}, {DM_DRAGLEAVE, info}}));
    EXPECT_EQ(dragLog(disabled), Log{});
    EXPECT_EQ(g_targets.dropped.size(), 2u);
    // An empty file list is refused.
    EXPECT_FALSE(plat::wm::injectFileDrop(POINTL{40, 40}, {}));
}

} // namespace
