/*
 * Wraps a notebook control whose pages are dialog windows inserted as major-tab pages; each
 * operation is one notebook message sent through send. insertPage records the largest page size,
 * and setTabText the largest tab text extent seen so far; calcNotebookSize and queryMaxTabTextSize
 * report these later. Deleting pages does not shrink either value. Page ids come from the
 * notebook, and index lookups walk the page chain from the first page.
 */
#include "framework/compound/ONotebook.h"

#include "framework/controls/OPresParams.h"
#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"

#include <algorithm>

ONotebook::ONotebook(const OWindowHandle& notebook) : OWindow(notebook) {}

ONotebook::ONotebook(ULONG id, OWindow* parent, const OStyle& style) : OWindow(id, parent, parent, WC_NOTEBOOK)
{
    create(id, nullptr, OPoint(0, 0), OSize(-1, -1), style, nullptr, nullptr);
}

ONotebook::ONotebook(ULONG id, OWindow* parent, const char* font, const OStyle& style)
    : OWindow(id, parent, parent, WC_NOTEBOOK)
{
    OPresParams params;
    params.font(font);
    // Presentation parameters are passed only when the font produced some.
    create(id, nullptr, OPoint(0, 0), OSize(-1, -1), style, nullptr, params.size() ? params.data() : nullptr);
}

ULONG ONotebook::send(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The reply is read as a LONG and returned as ULONG; page ids, counts and success flags all
    // come back this way.
    return LONGFROMMR(WinSendMsg(hwnd_, msg, mp1, mp2));
}

ULONG ONotebook::calcNotebookSize(OSize& size)
{
    // The largest page inserted so far becomes the notebook rectangle that would show it. On
    // failure this returns 0 and leaves size untouched.
    ORect rect(0, 0, maxPageSize_.cx, maxPageSize_.cy);
    if (!calcNotebookRectFromPage(rect))
        return 0;
    size = OSize(rect.width(), rect.height());
    return 1;
}

ULONG ONotebook::queryMaxTabTextSize(OSize& size)
{
    size = maxTabTextSize_;
    return 1;
}

namespace {

ULONG calcRect(HWND hwnd, ORect& rect, BOOL toPage)
{
    RECTL r{rect.xLeft, rect.yBottom, rect.xRight, rect.yTop};
    // toPage TRUE turns a notebook rectangle into its page rectangle, and FALSE does the reverse.
    // rect is overwritten even when the reply is 0.
    ULONG result = LONGFROMMR(WinSendMsg(hwnd, BKM_CALCPAGERECT, MPFROMP(&r), MPFROMLONG(toPage)));
    rect = ORect(r.xLeft, r.yBottom, r.xRight, r.yTop);
    return result;
}

} // namespace

ULONG ONotebook::calcNotebookRectFromPage(ORect& rect)
{
    return calcRect(hwnd_, rect, FALSE);
}

ULONG ONotebook::calcPageRectFromNotebook(ORect& rect)
{
    return calcRect(hwnd_, rect, TRUE);
}

ULONG ONotebook::deleteAllPages()
{
    // With BKA_ALL the page id is not used.
    return send(BKM_DELETEPAGE, MPFROMLONG(0), MPFROMSHORT(BKA_ALL));
}

ULONG ONotebook::deleteSinglePage(ULONG pageId)
{
    return send(BKM_DELETEPAGE, MPFROMLONG(pageId), MPFROMSHORT(BKA_SINGLE));
}

ULONG ONotebook::insertPage(ONotebookPage* page)
{
    // A missing page, or one without a window, gives PAGE_NONE; a refusal by the notebook later
    // gives 0, so the two cases can be told apart.
    if (!page || page->handle() == 0)
        return PAGE_NONE;
    char text[TAB_TEXT_SIZE] = "";
    // A failed or empty read leaves the tab text empty.
    if (page->queryText(sizeof text, text) <= 0)
        text[0] = '\0';
    page->show();
    // A title bar is the dialog's title on screen; on a tab it would say it
    // twice. The page loses the bar's height with it.
    OSize pageSize;
    // r is the bar's own rectangle, so its yTop is the bar's height, and the page shrinks by that
    // once the bar is destroyed.
    if (HWND bar = WinWindowFromID(page->handle(), FID_TITLEBAR)) {
        RECTL r{};
        WinQueryWindowRect(bar, &r);
        WinDestroyWindow(bar);
        page->querySize(pageSize);
        pageSize.cy -= r.yTop;
        page->setSize(pageSize);
    }
    // The page goes after all others as a major-tab page, sized by the notebook to its page area.
    const ULONG id = send(BKM_INSERTPAGE, MPFROMLONG(0),
                          MPFROM2SHORT(static_cast<USHORT>(BKA_MAJOR | BKA_AUTOPAGESIZE), BKA_LAST));
    if (id == 0)
        return 0;  // refused: no window and no text go to a page that is not there
    setPageWindowHandle(id, page);
    // Only grows; calcNotebookSize reads it.
    maxPageSize_ = OSize(std::max(maxPageSize_.cx, pageSize.cx), std::max(maxPageSize_.cy, pageSize.cy));
    setTabText(id, text);
    page->pageId_ = id;
    return id;
}

OWindow* ONotebook::queryPageFromId(ULONG pageId)
{
    HWND page = static_cast<HWND>(send(BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(pageId), nullptr));
    // The object in window word 0, for system and private classes alike;
    // null when the class name cannot be read.
    return page ? windowFromWindowHandle(OWindowHandle(page)) : nullptr;
}

ULONG ONotebook::queryPageIndexFromId(ULONG pageId)
{
    // Example: the third page's id gives 2. A pageId of 0 matches the end of the chain and gives
    // the number of pages.
    ULONG id = send(BKM_QUERYPAGEID, MPFROMLONG(0), MPFROMSHORT(BKA_FIRST));
    for (ULONG count = 0;; ++count) {
        if (id == pageId)
            return count;
        if (id == 0)
            return PAGE_NONE;
        id = send(BKM_QUERYPAGEID, MPFROMLONG(id), MPFROMSHORT(BKA_NEXT));
    }
}

ULONG ONotebook::queryPageIdFromIndex(ULONG index)
{
    ULONG id = send(BKM_QUERYPAGEID, MPFROMLONG(0), MPFROMSHORT(BKA_FIRST));
    // Example with 3 pages: index 0 gives the first id, index 3 gives 0 (the id after the last
    // page), and index 4 gives PAGE_NONE.
    for (ULONG step = 0; step < index; ++step) {
        if (id == 0)
            return PAGE_NONE;
        id = send(BKM_QUERYPAGEID, MPFROMLONG(id), MPFROMSHORT(BKA_NEXT));
    }
    return id;
}

ULONG ONotebook::queryPageTopId()
{
    return send(BKM_QUERYPAGEID, MPFROMLONG(0), MPFROMSHORT(BKA_TOP));
}

ULONG ONotebook::setNotebookColors(const OColor& color, const ONotebook::Attr& region)
{
    return send(BKM_SETNOTEBOOKCOLORS, MPFROMLONG(color()), MPFROMSHORT(region));
}

ULONG ONotebook::setPageWindowHandle(ULONG pageId, OWindow* window)
{
    return send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageId), MPFROMHWND(window ? window->handle() : 0));
}

ULONG ONotebook::setTabDimensions(const OSize& size)
{
    // Both dimensions are cut to 16 bits, and only the major tabs are set.
    return send(BKM_SETDIMENSIONS, MPFROM2SHORT(static_cast<USHORT>(size.cx), static_cast<USHORT>(size.cy)),
                MPFROMSHORT(BKA_MAJORTAB));
}

ULONG ONotebook::setTabText(ULONG pageId, char* text)
{
    {
        // The presentation space is released when this block ends, before the text is sent.
        OWinPS ps(*this);
        RECTL box{0, 0, 10000, 10000};
        // DT_QUERYEXTENT draws nothing and shrinks box to the text's extent; a length of -1 means
        // the text ends at its terminating zero. A null text is measured as empty but passed to
        // the notebook as null.
        WinDrawText(ps.handle(), -1, text ? text : "", &box, 0, 0, DT_QUERYEXTENT | DT_BOTTOM);
        // Only grows, keeping the widest and the tallest tab text seen so far.
        maxTabTextSize_ =
            OSize(std::max(maxTabTextSize_.cx, box.xRight), std::max(maxTabTextSize_.cy, box.yTop));
    }
    return send(BKM_SETTABTEXT, MPFROMLONG(pageId), MPFROMP(text));
}

ULONG ONotebook::turnToPage(ULONG pageId)
{
    return send(BKM_TURNTOPAGE, MPFROMLONG(pageId), nullptr);
}

ONotebookPage::ONotebookPage(ULONG id, OWindow* parent, const OModuleHandle& module) : ODialog(id, parent, module) {}

ONotebookPage::~ONotebookPage() = default;
