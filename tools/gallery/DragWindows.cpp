/*
 * Runs drag and drop between two listboxes with one handler and logs each step. DragLists::event
 * prints every drag message it can name, except WM_BEGINDRAG, and keeps the press height before
 * passing the message on to ODragEventHandler. evBeginDrag uses that height to pick the item,
 * sends it as a one-item drag, and deletes it after a completed move. evDragOver accepts anything
 * but the list's own items, and evDrop appends each dropped name. DragWindows builds the two
 * frames, registers both lists with the shared handler, and unregisters them before destroying
 * them.
 */
#include "tools/gallery/DragWindows.h"

#include "framework/core/OModule.h"
#include "platform/api/ctl.h"
#include "platform/api/drag.h"

#include <initializer_list>

namespace gallery {

namespace {

// Titles of the two windows in the gallery's module.
constexpr ULONG kTitles[2] = {2, 3};

// Gives the word printed after "op=". Anything outside the four operations prints "unknown",
// including the 0 that operationFor returns.
const char* operationName(USHORT op)
{
    switch (op) {
    case DO_COPY:
        return "copy";
    case DO_MOVE:
        return "move";
    case DO_LINK:
        return "link";
    case DO_DEFAULT:
        return "default";
    default:
        return "unknown";
    }
}

// Returns null for any message not listed, and event then prints no line for it.
const char* messageName(ULONG msg)
{
    switch (msg) {
    case WM_BEGINDRAG: return "WM_BEGINDRAG";
    case DM_DISCARDOBJECT: return "DM_DISCARDOBJECT";
    case DM_PRINTOBJECT: return "DM_PRINTOBJECT";
    case DM_DRAGOVERNOTIFY: return "DM_DRAGOVERNOTIFY";
    case DM_RENDERFILE: return "DM_RENDERFILE";
    case DM_FILERENDERED: return "DM_FILERENDERED";
    case DM_DRAGERROR: return "DM_DRAGERROR";
    case DM_EMPHASIZETARGET: return "DM_EMPHASIZETARGET";
    case DM_DRAGFILECOMPLETE: return "DM_DRAGFILECOMPLETE";
    case DM_RENDERPREPARE: return "DM_RENDERPREPARE";
    case DM_RENDER: return "DM_RENDER";
    case DM_RENDERCOMPLETE: return "DM_RENDERCOMPLETE";
    case DM_ENDCONVERSATION: return "DM_ENDCONVERSATION";
    case DM_DROPHELP: return "DM_DROPHELP";
    case DM_DRAGLEAVE: return "DM_DRAGLEAVE";
    case DM_DRAGOVER: return "DM_DRAGOVER";
    case DM_DROP: return "DM_DROP";
    default: return nullptr;
    }
}

std::string stringOf(HSTR h)
{
    // The buffer is sized to the length the drag manager reports. The query is given size()+1
    // bytes so that the name's terminating zero lands in the string's own terminator slot. An
    // empty name skips the query.
    std::string s(DrgQueryStrNameLen(h), '\0');
    if (!s.empty())
        DrgQueryStrName(h, static_cast<ULONG>(s.size() + 1), s.data());
    return s;
}

// The names of the items: list entries, or files from the host.
std::string itemNames(PDRAGINFO info)
{
    std::string names;
    // Joins the names with commas, e.g. two items give "Alpha,Beta".
    for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i) {
        if (!names.empty())
            names += ",";
        names += stringOf(DrgQueryDragitemPtr(info, i)->hstrSourceName);
    }
    return names;
}

// The operation a drop does: a copy with Ctrl, else a move; files from the
// host are copied. A link is not offered.
USHORT operationFor(PDRAGINFO info)
{
    // No source window means the drag came from outside these lists, and such drags are always
    // copied. DO_DEFAULT and DO_MOVE both become a move. Any other operation, such as DO_LINK,
    // yields 0, which evDragOver takes as a refusal.
    if (!info->hwndSource || info->usOperation == DO_COPY)
        return DO_COPY;
    if (info->usOperation == DO_DEFAULT || info->usOperation == DO_MOVE)
        return DO_MOVE;
    return 0;
}

} // namespace

void DragLists::print(LONG index, const std::string& text)
{
    std::fprintf(out_, "DRAG %s %s\n", sideName(index), text.c_str());
    std::fflush(out_);
}

OMsgResult DragLists::event(LONG index, OWindow* source, const OMsg& msg)
{
    const char* name = messageName(msg.msg());
    // WM_BEGINDRAG is left out here because evBeginDrag prints it itself, together with the item
    // text.
    if (name && msg.msg() != WM_BEGINDRAG) {
        std::string line = name;
        auto* info = static_cast<PDRAGINFO>(msg.mp1());
        // The operation and item names are read only when the draginfo holds items.
        if ((msg.msg() == DM_DRAGOVER || msg.msg() == DM_DROP) && DrgQueryDragitemCount(info))
            line += std::string(" op=") + operationName(info->usOperation);
        if (msg.msg() == DM_DROP && DrgQueryDragitemCount(info))
            line += " items=" + itemNames(info);
        print(index, line);
    }
    // Stored before the base handler runs, because evBeginDrag, reached from there, reads pressY_
    // to find the pressed row.
    if (msg.msg() == WM_BEGINDRAG)
        pressY_ = static_cast<SHORT>(SHORT2FROMMP(msg.mp1()));
    return ODragEventHandler::event(index, source, msg);
}

LONG DragLists::itemAt(LONG index, LONG y)
{
    HWND list = windowAt(index)->handle();
    RECTL r;
    WinQueryWindowRect(list, &r);
    const LONG height = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHEIGHT, nullptr, nullptr));
    const LONG top = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr)));
    const LONG count = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)));
    if (height <= 0 || y >= r.yTop)
        return -1;
    // Rows count down from the top edge. With yTop 160, height 20, top index 2 and y 119, row is 2
    // + (159 - 119) / 20 = 4.
    const LONG row = top + (r.yTop - 1 - y) / height;
    // A point below the last item yields -1, the same as no item.
    return row < count ? row : -1;
}

ULONG DragLists::evBeginDrag(LONG index)
{
    const LONG item = itemAt(index, pressY_);
    HWND list = windowAt(index)->handle();
    char text[64] = "";
    if (item >= 0)
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(item), sizeof text), MPFROMP(text));
    // Printed before the drag starts, so the line comes ahead of the notifications the drag itself
    // produces.
    print(index, std::string("WM_BEGINDRAG item=") + (item >= 0 ? text : "none"));
    if (item < 0)
        return 0;
    SendRecord* record = querySendRecord(index);
    // The draginfo lives in the send record only for this drag and is freed below.
    record->dragInfo = DrgAllocDraginfo(1);
    sndSetItem(index, 0, typeText, methodObject, fmtText, "gallery", text, text, 0, DO_COPYABLE | DO_MOVEABLE);
    // sndDrag returns once the drag ends. A nonzero result counts as dropped.
    const ULONG dropped = sndDrag(index);
    // The operation is read back from the draginfo after the drag, so it reflects the final
    // choice, e.g. a copy when Ctrl was held at the drop.
    const USHORT op = operationFor(record->dragInfo);
    print(index, "ended dropped=" + std::to_string(dropped) + " op=" + operationName(op));
    // A move takes the item away here; the target has its own copy by now.
    if (dropped && op == DO_MOVE)
        WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(static_cast<USHORT>(item)), nullptr);
    // The string handles are released before the draginfo that holds them. The record's pointer is
    // then cleared so it never refers to freed memory.
    DrgDeleteDraginfoStrHandles(record->dragInfo);
    DrgFreeDraginfo(record->dragInfo);
    record->dragInfo = nullptr;
    return 0;
}

ULONG DragLists::evDragOver(LONG index)
{
    ReceiveRecord* record = queryReceiveRecord(index);
    PDRAGINFO info = record->dragInfo;
    // Items from the other list or files from the host; never its own.
    if (info->hwndSource == windowAt(index)->handle())
        return 0;
    // A zero operation means the drop is refused, and the record is left as it was.
    const USHORT op = operationFor(info);
    if (!op)
        return 0;
    record->dropIndicator = oprDrop;
    record->defaultOperation = op;
    return 0;
}

ULONG DragLists::evDrop(LONG index)
{
    PDRAGINFO info = queryReceiveRecord(index)->dragInfo;
    HWND list = windowAt(index)->handle();
    for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i) {
        PDRAGITEM item = DrgQueryDragitemPtr(info, i);
        std::string name = stringOf(item->hstrSourceName);
        // Each dropped name goes to the end of the list, whether it came from the other list or
        // from a file.
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(name.c_str()));
        // The source hears that this item is done with.
        if (item->hwndItem)
            WinSendMsg(item->hwndItem, DM_ENDCONVERSATION, MPFROMLONG(item->ulItemID),
                       MPFROMLONG(DMFL_TARGETSUCCESSFUL));
    }
    return 0;
}

// The frames get ids 10 and 11. Each side's title comes from kTitles.
DragWindows::DragWindows(const OModuleHandle& module, std::FILE* out, OPoint pos) : handler_(out)
{
    static const char* const items[2][4] = {{"Alpha", "Beta", "Gamma", "Delta"}, {"Eins", "Zwei", nullptr, nullptr}};
    for (int side = 0; side < 2; ++side) {
        char title[64] = "";
        module.loadString(kTitles[side], sizeof title, title);
        frames_[side] = std::make_unique<OFrame>(10 + side, nullptr, title,
                                                 OFrame::FRAME_TITLEBAR | OFrame::FRAME_SYSMENU | OFrame::FRAME_SIZEBORDER);
        lists_[side] = std::make_unique<OListbox>(FID_CLIENT, frames_[side].get());
        // The right list has only two entries; the null slots in its row are skipped.
        for (const char* item : items[side])
            if (item)
                WinSendMsg(lists_[side]->handle(), LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                           MPFROMP(item));
        // Registered before the list is shown, so the handler sees the list's messages from the
        // start.
        handler_.handleEventsFor(lists_[side].get());
        WinShowWindow(lists_[side]->handle(), TRUE);
        // The right frame sits WIDTH + 10 = 210 pixels to the right of the left one, at the same
        // height.
        WinSetWindowPos(frames_[side]->handle(), HWND_TOP, pos.x + side * (WIDTH + 10), pos.y, WIDTH, HEIGHT,
                        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    }
}

DragWindows::~DragWindows()
{
    // Unregisters each list before destroying it, and destroys the list before its frame, right
    // side first.
    for (int side = 1; side >= 0; --side) {
        handler_.stopHandlingEventsFor(lists_[side].get());
        lists_[side].reset();
        frames_[side].reset();
    }
}

} // namespace gallery
