/*
 * Turns the platform's drag-and-drop messages for each served window into calls of virtual hooks.
 * It keeps one send record and one receive record per window, at the same index as the base
 * handler's window table. For drag-over and drop, the hook can reach the drag information only
 * between DrgAccessDraginfo and DrgFreeDraginfo. After drag-over, the receive record's indicator
 * and operation become the reply. Render requests reach evRender only while the window's drag is
 * running. As a source, setItem fills one item with string handles, and sndDrag calls DrgDrag with
 * dragging set to 1.
 */
#include "framework/graphics/ODragEventHandler.h"

#include "platform/api/ctl.h"
#include "platform/api/win.h"

#include <cstdio>

ODragEventHandler::ODragEventHandler() = default;

void ODragEventHandler::handleEventsFor(OWindow* window)
{
    // Comparing the count before and after shows whether the table grew. Only then are the records
    // in the slot just past the old entries reset for the new window.
    LONG before = queryWindowCount();
    OEventHandler::handleEventsFor(window);
    if (queryWindowCount() > before) {
        send_[before] = SendRecord();
        receive_[before] = ReceiveRecord();
    }
}

void ODragEventHandler::stopHandlingEventsFor(OWindow* window)
{
    // The base moves the last entry into the freed place; so do the records.
    for (LONG i = 0; i < queryWindowCount(); ++i) {
        if (windowAt(i) != window)
            continue;
        LONG last = queryWindowCount() - 1;
        send_[i] = send_[last];
        receive_[i] = receive_[last];
        send_[last] = SendRecord();
        receive_[last] = ReceiveRecord();
        break;
    }
    // Clearing current_ keeps setItem and sndDrag from using a window that is no longer served.
    if (current_ == window)
        current_ = nullptr;
    OEventHandler::stopHandlingEventsFor(window);
}

ULONG ODragEventHandler::evBeginDrag(LONG) { return 0; }
ULONG ODragEventHandler::evDiscardObject(LONG) { return 0; }
ULONG ODragEventHandler::evDragError(LONG) { return 0; }
ULONG ODragEventHandler::evDragFileComplete(LONG) { return 0; }
ULONG ODragEventHandler::evDragLeave(LONG) { return 0; }
ULONG ODragEventHandler::evDragOver(LONG) { return 0; }
ULONG ODragEventHandler::evDragOverNotify(LONG) { return 0; }
ULONG ODragEventHandler::evDrop(LONG) { return 0; }
ULONG ODragEventHandler::evDropHelp(LONG) { return 0; }
ULONG ODragEventHandler::evReserved(LONG) { return 0; }
ULONG ODragEventHandler::evEmphasizeTarget(LONG) { return 0; }
ULONG ODragEventHandler::evEndConversation(LONG) { return 0; }
ULONG ODragEventHandler::evFileRendered(LONG) { return 0; }
ULONG ODragEventHandler::evPrintObject(LONG, const char*, const char*, const char*) { return 0; }
ULONG ODragEventHandler::evRender(LONG) { return 0; }
ULONG ODragEventHandler::evRenderComplete(LONG) { return 0; }
ULONG ODragEventHandler::evRenderFile(LONG) { return 0; }
ULONG ODragEventHandler::evRenderPrepare(LONG) { return 0; }

OMsgResult ODragEventHandler::event(LONG index, OWindow* source, const OMsg& msg)
{
    // current_ is set before the enabled check, so it names the window even when the message is
    // passed on.
    current_ = windowAt(index);
    if (!isEnabled(index))
        return chainWithSource(index, source, msg);
    SendRecord& snd = send_[index];
    ReceiveRecord& rcv = receive_[index];
    ULONG (ODragEventHandler::*hook)(LONG) = nullptr;
    switch (msg.msg()) {
    case WM_BEGINDRAG:
        // Ignored while this window's own drag is already running.
        if (!snd.dragging)
            evBeginDrag(index);
        return OMsgResult();
    case WM_ENDDRAG:
    case DM_RENDERCOMPLETE:
        return OMsgResult();
    case DM_DRAGOVER: {
        auto* info = static_cast<PDRAGINFO>(msg.mp1());
        // Busy, or no drag information the platform knows: never here.
        if (rcv.busy || !DrgAccessDraginfo(info))
            return OMsgResult(MRFROM2SHORT(oprNeverDrop, opDefault));
        rcv.dragInfo = info;
        // Resetting to refuse means a hook that sets nothing declines the drop. dragInfo is valid
        // only during evDragOver and is cleared once the information is freed.
        rcv.dropIndicator = oprNeverDrop;
        rcv.defaultOperation = opDefault;
        evDragOver(index);
        DrgFreeDraginfo(info);
        rcv.dragInfo = nullptr;
        // The indicator goes in the low half and the operation in the high half. For example, a
        // hook that sets oprDrop and opCopy replies with 1 and 0x10.
        return OMsgResult(MRFROM2SHORT(rcv.dropIndicator, rcv.defaultOperation));
    }
    case DM_DROP: {
        auto* info = static_cast<PDRAGINFO>(msg.mp1());
        if (!rcv.busy && DrgAccessDraginfo(info)) {
            rcv.dragInfo = info;
            evDrop(index);
            DrgFreeDraginfo(info);
            rcv.dragInfo = nullptr;
        }
        // The reply is 0 whether or not evDrop ran.
        return OMsgResult();
    }
    case DM_RENDER: {
        auto* transfer = static_cast<PDRAGTRANSFER>(msg.mp1());
        // A render request that comes while this window is not dragging is freed and answered with
        // 0.
        if (!snd.dragging) {
            DrgFreeDragtransfer(transfer);
            return OMsgResult();
        }
        snd.transfer = transfer;
        evRender(index);
        DrgFreeDragtransfer(transfer);
        snd.transfer = nullptr;
        // The transfer is freed, and transfer cleared, before the reply of 1 is returned.
        return OMsgResult(MRFROMLONG(1));
    }
    case DM_ENDCONVERSATION:
        if (snd.dragging)
            evEndConversation(index);
        return OMsgResult();
    case DM_PRINTOBJECT: {
        const auto* dest = static_cast<const PRINTDEST*>(msg.mp2());
        // pdopData is read as a DEVOPENSTRUC. Null is passed for any string that has no
        // destination to come from.
        const auto* open = dest ? reinterpret_cast<const DEVOPENSTRUC*>(dest->pdopData) : nullptr;
        evPrintObject(index, dest ? dest->pszPrinter : nullptr, open ? open->pszLogAddress : nullptr,
                      open ? open->pszDriverName : nullptr);
        // The reply is DRR_ABORT whatever evPrintObject returns.
        return OMsgResult(MRFROMLONG(DRR_ABORT));
    }
    case DM_DISCARDOBJECT: hook = &ODragEventHandler::evDiscardObject; break;
    case DM_DRAGERROR: hook = &ODragEventHandler::evDragError; break;
    case DM_DRAGFILECOMPLETE: hook = &ODragEventHandler::evDragFileComplete; break;
    case DM_DRAGLEAVE: hook = &ODragEventHandler::evDragLeave; break;
    case DM_DRAGOVERNOTIFY: hook = &ODragEventHandler::evDragOverNotify; break;
    case DM_DROPHELP: hook = &ODragEventHandler::evDropHelp; break;
    case DM_EMPHASIZETARGET: hook = &ODragEventHandler::evEmphasizeTarget; break;
    case DM_FILERENDERED: hook = &ODragEventHandler::evFileRendered; break;
    case DM_RENDERFILE: hook = &ODragEventHandler::evRenderFile; break;
    case DM_RENDERPREPARE: hook = &ODragEventHandler::evRenderPrepare; break;
    default:
        // Any message not listed here goes to chainWithSource unchanged.
        return chainWithSource(index, source, msg);
    }
    (this->*hook)(index);
    return OMsgResult();
}

ODragEventHandler::SendRecord* ODragEventHandler::querySendRecord(LONG index)
{
    return validIndex(index) ? &send_[index] : nullptr;
}

ODragEventHandler::ReceiveRecord* ODragEventHandler::queryReceiveRecord(LONG index)
{
    return validIndex(index) ? &receive_[index] : nullptr;
}

BOOL ODragEventHandler::setItem(LONG index, LONG item, const char* type, const char* rendering,
                                const char* container, const char* sourceName, const char* targetName,
                                USHORT control, USHORT supportedOps)
{
    // The application supplies dragInfo; a window without it has no items to fill, and a negative
    // item number is refused.
    if (!validIndex(index) || !send_[index].dragInfo || item < 0)
        return 0;
    // current_ is used even when it is not the window at index. The window at index is used only
    // when no message has set one.
    OWindow* window = current_ ? current_ : windowAt(index);
    // A null or empty name gets 0 instead of a handle. Type, rendering and container always get a
    // handle.
    auto nameHandle = [](const char* name) -> HSTR { return name && *name ? DrgAddStrHandle(name) : 0; };
    DRAGITEM di{};
    di.hwndItem = window ? window->handle() : 0;
    di.ulItemID = static_cast<ULONG>(item);
    di.hstrType = DrgAddStrHandle(type);
    di.hstrRMF = DrgAddStrHandle(rendering);
    di.hstrContainerName = DrgAddStrHandle(container);
    di.hstrSourceName = nameHandle(sourceName);
    di.hstrTargetName = nameHandle(targetName);
    di.fsControl = control;
    di.fsSupportedOps = supportedOps;
    BOOL ok = DrgSetDragitem(send_[index].dragInfo, &di, sizeof di, static_cast<ULONG>(item));
    if (!ok)  // the handles would belong to nothing
        for (HSTR h : {di.hstrType, di.hstrRMF, di.hstrContainerName, di.hstrSourceName, di.hstrTargetName})
            DrgDeleteStrHandle(h);
    return ok;
}

BOOL ODragEventHandler::sndSetItem(LONG index, LONG item, const char* type, const char* mechanism,
                                   const char* format, const char* container, const char* sourceName,
                                   const char* targetName, USHORT control, USHORT supportedOps)
{
    if (!mechanism || !format)
        return 0;
    char rendering[RENDERING_SIZE];
    // For example, "DRM_OS2FILE" and "DRF_TEXT" give "<DRM_OS2FILE,DRF_TEXT>", which is 22
    // characters.
    int n = std::snprintf(rendering, sizeof rendering, "<%s,%s>", mechanism, format);
    // A result of n at least 128 means the text was cut, so the item is refused.
    if (n < 0 || static_cast<size_t>(n) >= sizeof rendering)
        return 0;
    return setItem(index, item, type, rendering, container, sourceName, targetName, control, supportedOps);
}

BOOL ODragEventHandler::sndSetItem(LONG index, LONG item, const char* type, const char* mechanism1,
                                   const char* mechanism2, const char* format, const char* container,
                                   const char* sourceName, const char* targetName, USHORT control,
                                   USHORT supportedOps)
{
    if (!mechanism1 || !mechanism2 || !format)
        return 0;
    char rendering[RENDERING_SIZE];
    // For example, "DRM_OS2FILE", "DRM_PRINT" and "DRF_TEXT" give
    // "(DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT)".
    int n = std::snprintf(rendering, sizeof rendering, "(%s,%s)x(%s)", mechanism1, mechanism2, format);
    if (n < 0 || static_cast<size_t>(n) >= sizeof rendering)
        return 0;
    return setItem(index, item, type, rendering, container, sourceName, targetName, control, supportedOps);
}

ULONG ODragEventHandler::sndDrag(LONG index)
{
    if (!validIndex(index))
        return 0;
    OWindow* window = current_ ? current_ : windowAt(index);
    SendRecord& snd = send_[index];
    DRAGIMAGE image{};
    image.cb = sizeof image;
    image.cptl = 0;
    // The image is the system file pointer: a single icon, unstretched.
    image.hImage = WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
    image.sizlStretch = SIZEL{0, 0};
    image.fl = DRG_ICON;
    // Setting dragging before DrgDrag lets DM_RENDER messages that arrive during the drag reach
    // evRender.
    snd.dragging = 1;
    HWND target = DrgDrag(window->handle(), snd.dragInfo, &image, 1, VK_ENDDRAG, nullptr);
    // dragging is reset only if it is still 1, so a value a hook stored in it is kept.
    if (snd.dragging == 1)
        snd.dragging = 0;
    return target ? 1 : 0;
}
