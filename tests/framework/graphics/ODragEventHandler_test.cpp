// The drag handler: each protocol message becomes its hook with the reply
// the protocol wants; drag-over and drop give the hooks the drag
// information for their duration only; render requests are freed whether
// or not the window drags; items are described with string handles, and
// renderings that do not fit are refused.
#include "framework/core/fwtest.h"

#include "framework/graphics/ODragEventHandler.h"
#include "platform/api/drag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fwtest;

namespace {

// Records each hook's name for the tests to read back, and checks that every hook gets window
// index 0, the only window the fixture uses. The drag-over, drop and render hooks also keep the
// pointer the record held while they ran.
class Recorder : public ODragEventHandler {
public:
    std::vector<std::string> calls;
    USHORT indicator = 0;  // set by evDragOver when not 0
    // Written into the receive record together with the indicator, and only when the indicator is
    // not 0.
    USHORT operation = 0;
    PDRAGINFO seenInfo = nullptr;
    PDRAGTRANSFER seenTransfer = nullptr;
    // Print destination as printer|address|driver, each null part shown as "-".
    std::string printed;

    // Returns 0 from every hook, so the replies the tests check come from the handler, not from
    // the hook.
    ULONG note(const char* name, LONG index)
    {
        calls.push_back(name);
        EXPECT_EQ(index, 0);
        return 0;
    }
    ULONG evBeginDrag(LONG i) override { return note("BeginDrag", i); }
    ULONG evDiscardObject(LONG i) override { return note("DiscardObject", i); }
    ULONG evDragError(LONG i) override { return note("DragError", i); }
    ULONG evDragFileComplete(LONG i) override { return note("DragFileComplete", i); }
    ULONG evDragLeave(LONG i) override { return note("DragLeave", i); }
    // Without an indicator the record keeps whatever the handler put there before the hook, and
    // that gives the default reply the drag-over test expects.
    ULONG evDragOver(LONG i) override
    {
        seenInfo = queryReceiveRecord(i)->dragInfo;
        if (indicator) {
            queryReceiveRecord(i)->dropIndicator = indicator;
            queryReceiveRecord(i)->defaultOperation = operation;
        }
        return note("DragOver", i);
    }
    ULONG evDragOverNotify(LONG i) override { return note("DragOverNotify", i); }
    ULONG evDrop(LONG i) override
    {
        seenInfo = queryReceiveRecord(i)->dragInfo;
        return note("Drop", i);
    }
    ULONG evDropHelp(LONG i) override { return note("DropHelp", i); }
    ULONG evEmphasizeTarget(LONG i) override { return note("EmphasizeTarget", i); }
    ULONG evEndConversation(LONG i) override { return note("EndConversation", i); }
    ULONG evFileRendered(LONG i) override { return note("FileRendered", i); }
    ULONG evPrintObject(LONG i, const char* printer, const char* address, const char* driver) override
    {
        printed = std::string(printer ? printer : "-") + "|" + (address ? address : "-") + "|" + (driver ? driver : "-");
        return note("PrintObject", i);
    }
    ULONG evRender(LONG i) override
    {
        seenTransfer = querySendRecord(i)->transfer;
        return note("Render", i);
    }
    ULONG evRenderFile(LONG i) override { return note("RenderFile", i); }
    ULONG evRenderPrepare(LONG i) override { return note("RenderPrepare", i); }
};

// The handler is attached to the window before a two-item drag information block is allocated;
// TearDown frees the block before detaching the handler.
class DragHandlerTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        window = std::make_unique<TestWindow>(kRecordClass);
        handler.handleEventsFor(window.get());
        info = DrgAllocDraginfo(2);
    }
    void TearDown() override
    {
        DrgFreeDraginfo(info);
        handler.stopHandlingEventsFor(window.get());
        window.reset();
        FwTest::TearDown();
    }
    ULONG send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr)
    {
        return LONGFROMMR(WinSendMsg(window->handle(), msg, mp1, mp2));
    }
    // Clears after the move, because a moved-from vector is valid but its contents are
    // unspecified. Each read then holds only the calls made since the previous read.
    std::vector<std::string> calls()
    {
        std::vector<std::string> c = std::move(handler.calls);
        handler.calls.clear();
        return c;
    }
    // Reads the string behind one of item i's HSTR fields, chosen by pointer to member, into a
    // 160-byte buffer.
    std::string itemString(HSTR DRAGITEM::*field, ULONG i = 0)
    {
        char buf[160] = "";
        DrgQueryStrName(DrgQueryDragitemPtr(info, i)->*field, sizeof buf, buf);
        return buf;
    }

    std::unique_ptr<TestWindow> window;
    Recorder handler;
    PDRAGINFO info = nullptr;
};

using Calls = std::vector<std::string>;

// Every message carries the test's drag information as mp1 and must reply 0. The last three reach
// no hook here, because the window is not dragging.
TEST_F(DragHandlerTest, EachMessageCallsItsHookWithTheProtocolsReply)
{
    struct Case {
        ULONG msg;
        const char* hook;  // null: none
    } cases[] = {
        {DM_DISCARDOBJECT, "DiscardObject"}, {DM_DRAGERROR, "DragError"},
        {DM_DRAGFILECOMPLETE, "DragFileComplete"}, {DM_DRAGLEAVE, "DragLeave"},
        {DM_DRAGOVERNOTIFY, "DragOverNotify"}, {DM_DROPHELP, "DropHelp"},
        {DM_EMPHASIZETARGET, "EmphasizeTarget"}, {DM_FILERENDERED, "FileRendered"},
        {DM_RENDERFILE, "RenderFile"}, {DM_RENDERPREPARE, "RenderPrepare"},
        {WM_ENDDRAG, nullptr}, {DM_RENDERCOMPLETE, nullptr},
        {DM_ENDCONVERSATION, nullptr},  // only while the window drags
    };
    for (const Case& c : cases) {
        EXPECT_EQ(send(c.msg, info), 0u) << c.msg;
        EXPECT_EQ(calls(), c.hook ? Calls{c.hook} : Calls{}) << c.msg;
        // Handling a message leaves the current window set to the test window.
        EXPECT_EQ(handler.queryCurrentWindow(), window.get());
    }
    // Messages of other families pass on to the window's procedure.
    EXPECT_EQ(send(WM_USER + 7), LONGFROMMR(recordedReply(WM_USER + 7)));
    // A user message reaches no hook, and its reply is the one the window's own procedure records.
    EXPECT_TRUE(calls().empty());
}

TEST_F(DragHandlerTest, DragOverAndDropSeeTheDragInformationOnlyWhileTheirHookRuns)
{
    // A hook that sets nothing: never here, default operation.
    EXPECT_EQ(send(DM_DRAGOVER, info), 0xBFFE0003u);
    // The hook saw the block that was sent, but the record drops it once the hook returns.
    EXPECT_EQ(handler.seenInfo, info);
    EXPECT_EQ(handler.queryReceiveRecord(0)->dragInfo, nullptr);

    handler.indicator = ODragEventHandler::oprDrop;
    handler.operation = ODragEventHandler::opCopy;
    // With a drop indicator and a copy operation set, the reply changes from the default one.
    EXPECT_EQ(send(DM_DRAGOVER, info), 0x00100001u);
    EXPECT_EQ(send(DM_DROP, info), 0u);
    EXPECT_EQ(calls(), (Calls{"DragOver", "DragOver", "Drop"}));
    EXPECT_EQ(handler.queryReceiveRecord(0)->dragInfo, nullptr);

    // Busy: refused at once, nothing dropped.
    handler.queryReceiveRecord(0)->busy = 1;
    // A busy record gives the same refusal reply as a hook that sets nothing, and calls no hook.
    EXPECT_EQ(send(DM_DRAGOVER, info), 0xBFFE0003u);
    EXPECT_EQ(send(DM_DROP, info), 0u);
    EXPECT_TRUE(calls().empty());
    handler.queryReceiveRecord(0)->busy = 0;

    // Drag information the platform does not know reaches no hook.
    DRAGINFO forged{};
    // A zeroed DRAGINFO that the platform never allocated is refused, both on drag-over and on
    // drop.
    EXPECT_EQ(send(DM_DRAGOVER, &forged), 0xBFFE0003u);
    EXPECT_EQ(send(DM_DROP, &forged), 0u);
    EXPECT_TRUE(calls().empty());

    // The hooks' accesses were all given back: ours is the last hold.
    EXPECT_TRUE(DrgAccessDraginfo(info));
    EXPECT_TRUE(DrgFreeDraginfo(info));
}

TEST_F(DragHandlerTest, RenderRequestsAreFreedAndOnlyADraggingWindowRendersOrEndsAConversation)
{
    PDRAGTRANSFER xfer = DrgAllocDragtransfer(1);
    // The window is not dragging, so the reply is 0 and no hook runs. The handler still frees its
    // own hold on the transfer, so our one free succeeds and a second free fails.
    EXPECT_EQ(LONGFROMMR(DrgSendTransferMsg(window->handle(), DM_RENDER, xfer, nullptr)), 0u);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(DrgFreeDragtransfer(xfer));   // ours
    EXPECT_FALSE(DrgFreeDragtransfer(xfer));  // the window freed its own

    // Marking send record 0 as dragging lets DM_RENDER reach evRender, which makes the reply 1.
    // The record's transfer is cleared again after the hook.
    handler.querySendRecord(0)->dragging = 1;
    xfer = DrgAllocDragtransfer(1);
    EXPECT_EQ(LONGFROMMR(DrgSendTransferMsg(window->handle(), DM_RENDER, xfer, nullptr)), 1u);
    EXPECT_EQ(handler.seenTransfer, xfer);
    EXPECT_EQ(handler.querySendRecord(0)->transfer, nullptr);
    EXPECT_TRUE(DrgFreeDragtransfer(xfer));
    EXPECT_FALSE(DrgFreeDragtransfer(xfer));
    // While dragging, DM_ENDCONVERSATION reaches its hook.
    EXPECT_EQ(send(DM_ENDCONVERSATION, MPFROMLONG(1), MPFROMLONG(DMFL_TARGETSUCCESSFUL)), 0u);
    // A drag under way is not begun again.
    EXPECT_EQ(send(WM_BEGINDRAG), 0u);
    EXPECT_EQ(calls(), (Calls{"Render", "EndConversation"}));
    handler.querySendRecord(0)->dragging = 0;
    // Once dragging is cleared, WM_BEGINDRAG calls the hook.
    EXPECT_EQ(send(WM_BEGINDRAG), 0u);
    EXPECT_EQ(calls(), Calls{"BeginDrag"});
}

// The hook gets the printer name from PRINTDEST, and the address and driver from the DEVOPENSTRUC
// behind pdopData. With no destination it gets three nulls. Both forms reply DRR_ABORT.
TEST_F(DragHandlerTest, PrintObjectHandsOverThePrintDestinationAndAborts)
{
    char printer[] = "Laser", address[] = "LPT1", driver[] = "PSCRIPT";
    DEVOPENSTRUC open{};
    open.pszLogAddress = address;
    open.pszDriverName = driver;
    PRINTDEST dest{};
    dest.cb = sizeof dest;
    dest.pdopData = reinterpret_cast<PDEVOPENDATA>(&open);
    dest.pszPrinter = printer;
    EXPECT_EQ(send(DM_PRINTOBJECT, info, &dest), DRR_ABORT);
    EXPECT_EQ(handler.printed, "Laser|LPT1|PSCRIPT");
    EXPECT_EQ(send(DM_PRINTOBJECT, info, nullptr), DRR_ABORT);
    EXPECT_EQ(handler.printed, "-|-|-");
}

TEST_F(DragHandlerTest, ItemsAreDescribedWithStringHandlesAndOversizedRenderingsAreRefused)
{
    // Refused because send record 0 has no drag information yet.
    EXPECT_FALSE(handler.sndSetItem(0, 0, ODragEventHandler::typeText, "DRM_OS2FILE", "DRF_TEXT", "/x/", "a.tex",
                                    "b.tex", 0, DO_COPYABLE));  // no drag information yet
    handler.querySendRecord(0)->dragInfo = info;
    // A single mechanism and format are joined as "<mechanism,format>".
    ASSERT_TRUE(handler.sndSetItem(0, 0, ODragEventHandler::typeText, ODragEventHandler::methodOS2File,
                                   ODragEventHandler::fmtText, "/x/", "a.tex", "b.tex", 3, DO_COPYABLE | DO_MOVEABLE));
    // This form takes two mechanisms and one format, giving "(m1,m2)x(f)".
    ASSERT_TRUE(handler.sndSetItem(0, 1, ODragEventHandler::typeUnknown, ODragEventHandler::methodOS2File,
                                   ODragEventHandler::methodObject, ODragEventHandler::fmtUnknown, "/y/", "", nullptr,
                                   0, DO_COPYABLE));
    PDRAGITEM first = DrgQueryDragitemPtr(info, 0);
    EXPECT_EQ(first->hwndItem, window->handle());
    EXPECT_EQ(first->ulItemID, 0u);
    EXPECT_EQ(itemString(&DRAGITEM::hstrType), "Plain Text");
    EXPECT_EQ(itemString(&DRAGITEM::hstrRMF), "<DRM_OS2FILE,DRF_TEXT>");
    EXPECT_EQ(itemString(&DRAGITEM::hstrContainerName), "/x/");
    EXPECT_EQ(itemString(&DRAGITEM::hstrSourceName), "a.tex");
    EXPECT_EQ(itemString(&DRAGITEM::hstrTargetName), "b.tex");
    EXPECT_EQ(first->fsControl, 3);
    EXPECT_EQ(first->fsSupportedOps, DO_COPYABLE | DO_MOVEABLE);
    EXPECT_EQ(DrgQueryDragitemPtr(info, 1)->ulItemID, 1u);
    EXPECT_EQ(itemString(&DRAGITEM::hstrRMF, 1), "(DRM_OS2FILE,DRM_OBJECT)x(DRF_UNKNOWN)");
    // An empty source name and a null target name both leave the handle at 0.
    EXPECT_EQ(DrgQueryDragitemPtr(info, 1)->hstrSourceName, 0u);  // empty name: no handle
    EXPECT_EQ(DrgQueryDragitemPtr(info, 1)->hstrTargetName, 0u);

    // 127 characters fit the rendering buffer with its NUL, 128 do not.
    const std::string fits(127 - 3 - 8, 'M'), tooLong(128 - 3 - 8, 'M');
    EXPECT_TRUE(handler.sndSetItem(0, 0, "T", fits.c_str(), "DRF_TEXT", "/", "a", "a", 0, 0));
    EXPECT_EQ(itemString(&DRAGITEM::hstrRMF).size(), 127u);
    // The longer rendering is refused before anything is written, so item 0 keeps its
    // 127-character string.
    EXPECT_FALSE(handler.sndSetItem(0, 0, "T", tooLong.c_str(), "DRF_TEXT", "/", "a", "a", 0, 0));
    EXPECT_EQ(itemString(&DRAGITEM::hstrRMF).size(), 127u);  // the item is as it was
    // A null mechanism is refused.
    EXPECT_FALSE(handler.sndSetItem(0, 0, "T", nullptr, "DRF_TEXT", "/", "a", "a", 0, 0));

    // Window and item indexes are checked against their tables.
    struct Case {
        LONG index, item;
    } refused[] = {{1, 0}, {-1, 0}, {16, 0}, {0, 2}, {0, -1}};
    // Window indexes 1, -1 and 16 have no send record, and item indexes 2 and -1 fall outside the
    // two items allocated.
    for (const Case& c : refused)
        EXPECT_FALSE(handler.sndSetItem(c.index, c.item, "T", "M", "F", "/", "a", "a", 0, 0)) << c.index << c.item;
    // The record queries give null for these same out-of-range indexes.
    EXPECT_EQ(handler.querySendRecord(1), nullptr);
    EXPECT_EQ(handler.queryReceiveRecord(-1), nullptr);
    // sndDrag with index 5 returns 0.
    EXPECT_EQ(handler.sndDrag(5), 0u);
    // Deletes the string handles that sndSetItem created, before TearDown frees the drag
    // information.
    DrgDeleteDraginfoStrHandles(info);
}

} // namespace
