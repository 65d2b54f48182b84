// The process's clipboard. Who has it open is kept by the window manager
// (plat::wm::acquireClipboard), which also makes other threads wait; the
// data is kept here, as copies made when it is set, under a mutex of its
// own that is never held while calling out (graphics, display).
//
// The host's clipboard (native display) holds the text too. We remember
// the text the host holds as far as we know it: what we gave it, or took
// from it. When it holds another text, another program has copied since,
// and that text becomes the clipboard's (our bitmap goes with the rest).
// The host is asked once per opening, at the first query, so that data a
// caller has read stays in place until it closes the clipboard.
#include "platform/api/clipboard.h"
#include "platform/api/gpi.h"
#include "platform/display/display.h"
#include "platform/display/hosttext.h"
#include "platform/graphics/bitmapcopy.h"
#include "platform/window/wm.h"

#include <cstring>
#include <mutex>
#include <string>

namespace {

struct ClipboardData {
    std::mutex mutex;
    bool hasText = false;
    std::string text;     // without its NUL; c_str() gives the caller one
    HBITMAP bitmap = 0;   // the clipboard's own copy
    bool changed = false; // since it was opened: the host gets the text at close
    bool hostAsked = false;
    std::string hostText; // what the host holds, as far as we know
};

ClipboardData& data()
{
    static ClipboardData* d = new ClipboardData;  // threads may use it while statics go
    return *d;
}

bool isOpenedByCaller(HAB hab)
{
    return plat::wm::holdsClipboard(hab);
}

// Takes another program's text from the host, once per opening. Only the
// holder calls it, so nobody else changes the data meanwhile.
void takeHostText()
{
    ClipboardData& d = data();
    {
        std::lock_guard lk(d.mutex);
        if (d.hostAsked)
            return;
        d.hostAsked = true;
    }
    plat::display::Backend* backend = plat::display::runningBackend();
    std::string host;
    if (!backend || !backend->queryClipboardText(host))
        return;  // no host clipboard
    HBITMAP dropped = 0;
    {
        std::lock_guard lk(d.mutex);
        if (host == d.hostText)
            return;
        d.hostText = host;
        d.hasText = !host.empty();
        d.text = std::move(host);
        dropped = d.bitmap;
        d.bitmap = 0;
    }
    if (dropped)
        GpiDeleteBitmap(dropped);
}

// After a change: the host gets our text (empty when we have none), so that
// it neither shows stale text nor later hands another program's text back
// as a change.
void giveTextToHost()
{
    plat::display::Backend* backend = plat::display::runningBackend();
    if (!backend)
        return;
    std::string text;
    {
        std::lock_guard lk(data().mutex);
        text = data().hasText ? data().text : std::string();
    }
    if (!backend->setClipboardText(text))
        return;
    std::lock_guard lk(data().mutex);
    // The host hands text back with its own line ends and characters.
    data().hostText = plat::display::clipboardTextFromHost(plat::display::clipboardTextToHost(text));
}

} // namespace

BOOL WinOpenClipbrd(HAB hab)
{
    bool already = isOpenedByCaller(hab);
    if (!plat::wm::acquireClipboard(hab))
        return FALSE;
    if (!already) {
        std::lock_guard lk(data().mutex);
        data().changed = false;
        data().hostAsked = false;
    }
    return TRUE;
}

BOOL WinCloseClipbrd(HAB hab)
{
    if (!isOpenedByCaller(hab))
        return FALSE;
    bool changed;
    {
        std::lock_guard lk(data().mutex);
        changed = data().changed;
        data().changed = false;
    }
    if (changed)
        giveTextToHost();
    return plat::wm::releaseClipboard(hab) ? TRUE : FALSE;
}

BOOL WinEmptyClipbrd(HAB hab)
{
    if (!isOpenedByCaller(hab))
        return FALSE;
    HBITMAP dropped;
    {
        std::lock_guard lk(data().mutex);
        ClipboardData& d = data();
        d.hasText = false;
        d.text.clear();
        d.text.shrink_to_fit();
        dropped = d.bitmap;
        d.bitmap = 0;
        d.changed = true;
    }
    if (dropped)
        GpiDeleteBitmap(dropped);
    return TRUE;
}

BOOL WinSetClipbrdData(HAB hab, ULONG_PTR ulData, ULONG fmt, ULONG rgfFmtInfo)
{
    if (!ulData || !isOpenedByCaller(hab))
        return FALSE;
    if (fmt == CF_TEXT && (rgfFmtInfo & CFI_POINTER)) {
        std::string copy(reinterpret_cast<const char*>(ulData));
        std::lock_guard lk(data().mutex);
        data().text = std::move(copy);
        data().hasText = true;
        data().changed = true;
        return TRUE;
    }
    if (fmt == CF_BITMAP && (rgfFmtInfo & CFI_HANDLE)) {
        if (ulData > 0xFFFFFFFFu)
            return FALSE;
        HBITMAP copy = plat::copyBitmap(static_cast<HBITMAP>(ulData));
        if (!copy)
            return FALSE;
        HBITMAP dropped;
        {
            std::lock_guard lk(data().mutex);
            dropped = data().bitmap;
            data().bitmap = copy;
            data().changed = true;
        }
        if (dropped)
            GpiDeleteBitmap(dropped);
        return TRUE;
    }
    return FALSE;
}

ULONG_PTR WinQueryClipbrdData(HAB hab, ULONG fmt)
{
    if (!isOpenedByCaller(hab))
        return 0;
    takeHostText();
    std::lock_guard lk(data().mutex);
    if (fmt == CF_TEXT)
        return data().hasText ? reinterpret_cast<ULONG_PTR>(data().text.c_str()) : 0;
    if (fmt == CF_BITMAP)
        return data().bitmap;
    return 0;
}

BOOL WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo)
{
    // Only the holder asks the host: the data must not change under it.
    if (isOpenedByCaller(hab))
        takeHostText();
    ULONG info = 0;
    {
        std::lock_guard lk(data().mutex);
        if (fmt == CF_TEXT && data().hasText)
            info = CFI_POINTER;
        else if (fmt == CF_BITMAP && data().bitmap)
            info = CFI_HANDLE;
    }
    if (!info)
        return FALSE;
    if (prgfFmtInfo)
        *prgfFmtInfo = info;
    return TRUE;
}
