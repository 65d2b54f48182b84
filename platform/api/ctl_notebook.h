// Notebooks.
//
// A notebook shows one page at a time, its "top" page, inside a book drawn
// with a binding and back pages; pages with a major tab (BKA_MAJOR) show it
// on the side the style names, and every page may carry a status-line text
// (BKA_STATUSTEXTON). Each page has an id of 32 bits, never 0 and never
// given twice in one notebook, and may be given a window: the notebook
// places that window on the page area and shows it only while its page is
// on top. Deleting a page does not destroy its window; the owner hears of
// the deletion and decides.
//
// Notifications go to the owner as WM_CONTROL (sent), mp1 = (id, code):
//   BKN_PAGESELECTEDPENDING  before a turn, mp2 = PAGESELECTNOTIFY*; the
//       owner may write another page id into ulPageIdNew, or 0 to refuse
//       the turn;
//   BKN_PAGESELECTED  after the top page changed, mp2 = PAGESELECTNOTIFY*
//       (ulPageIdCur 0 when the old top page was deleted or there was none);
//   BKN_PAGEDELETED  for each page deleted, mp2 = DELETENOTIFY*;
//   BKN_NEWPAGESIZE  the page area changed its size, mp2 = the notebook;
//   BKN_HELP  help was asked for (WM_HELP), mp2 = the top page id. An owner
//       that answers 0 lets WM_HELP go on up the owner chain.
//
// Keys: Ctrl+PgDn and Ctrl+PgUp turn to the next and the previous page
// wherever the focus is inside the notebook (a page passes them up its
// owner chain). With the focus on the tabs the arrows turn to the next or
// previous page that has a tab, Home and End to the first and the last. A
// click on a tab turns to its page; the two page buttons at the right end
// of the status line turn one page back or forward.
#pragma once

#include "platform/api/base.h"

// Notebook styles.
constexpr ULONG BKS_BACKPAGESBR = 0x0001;
constexpr ULONG BKS_BACKPAGESBL = 0x0002;
constexpr ULONG BKS_BACKPAGESTR = 0x0004;
constexpr ULONG BKS_BACKPAGESTL = 0x0008;
constexpr ULONG BKS_MAJORTABRIGHT = 0x0010;
constexpr ULONG BKS_MAJORTABLEFT = 0x0020;
constexpr ULONG BKS_MAJORTABTOP = 0x0040;
constexpr ULONG BKS_MAJORTABBOTTOM = 0x0080;
constexpr ULONG BKS_SQUARETABS = 0x0000;
constexpr ULONG BKS_ROUNDEDTABS = 0x0100;
constexpr ULONG BKS_POLYGONTABS = 0x0200;
constexpr ULONG BKS_SOLIDBIND = 0x0000;
constexpr ULONG BKS_SPIRALBIND = 0x0400;
constexpr ULONG BKS_TABBEDDIALOG = 0x0800;
constexpr ULONG BKS_STATUSTEXTLEFT = 0x0000;
constexpr ULONG BKS_STATUSTEXTRIGHT = 0x1000;
constexpr ULONG BKS_STATUSTEXTCENTER = 0x2000;
constexpr ULONG BKS_TABTEXTLEFT = 0x0000;
constexpr ULONG BKS_TABTEXTRIGHT = 0x4000;
constexpr ULONG BKS_TABTEXTCENTER = 0x8000;

// Notebook messages.
//   BKM_CALCPAGERECT mp1 RECTL*, mp2 TRUE: the notebook rectangle becomes
//       the page rectangle it holds; FALSE: the page rectangle becomes the
//       notebook rectangle around it. -> TRUE (FALSE without a rectangle)
//   BKM_DELETEPAGE mp1 page id, mp2 BKA_SINGLE or BKA_ALL -> TRUE, FALSE
//       for an unknown page
//   BKM_INSERTPAGE mp1 the page BKA_NEXT or BKA_PREV refers to, mp2 (page
//       style BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, order
//       BKA_FIRST, BKA_LAST, BKA_NEXT or BKA_PREV) -> the new page id, 0
//       when refused
//   BKM_TURNTOPAGE mp1 page id -> TRUE when that page (or the one the owner
//       chose instead) is on top, FALSE when refused or unknown
//   BKM_QUERYPAGECOUNT -> the number of pages
//   BKM_QUERYPAGEID mp1 page id or 0, mp2 BKA_FIRST, BKA_LAST, BKA_NEXT,
//       BKA_PREV or BKA_TOP -> page id, 0 when there is none
//   BKM_QUERYPAGEDATA mp1 page id -> the page's data word
//   BKM_SETPAGEDATA mp1 page id, mp2 data word -> TRUE
//   BKM_QUERYPAGEWINDOWHWND mp1 page id -> its window, 0 without one
//   BKM_SETPAGEWINDOWHWND mp1 page id, mp2 window (0: none) -> TRUE
//   BKM_QUERYTABTEXT, BKM_QUERYSTATUSLINETEXT mp1 page id, mp2 BOOKTEXT*
//       -> characters copied (cut to the buffer, terminated); the text's
//       length when pString is null
//   BKM_SETTABTEXT, BKM_SETSTATUSLINETEXT mp1 page id, mp2 text (copied;
//       null clears it) -> TRUE
//   BKM_SETDIMENSIONS mp1 (cx, cy), mp2 BKA_MAJORTAB or BKA_PAGEBUTTON
//       -> TRUE (FALSE for an empty size)
//   BKM_SETNOTEBOOKCOLORS mp1 colour (RGB, or an index for the *INDEX
//       regions; CLR_DEFAULT back to the system colour), mp2 region
//       BKA_*COLOR* -> TRUE
constexpr ULONG BKM_CALCPAGERECT = 0x0353;
constexpr ULONG BKM_DELETEPAGE = 0x0354;
constexpr ULONG BKM_INSERTPAGE = 0x0355;
constexpr ULONG BKM_QUERYPAGECOUNT = 0x0356;
constexpr ULONG BKM_TURNTOPAGE = 0x0357;
constexpr ULONG BKM_QUERYPAGEDATA = 0x0358;
constexpr ULONG BKM_QUERYPAGEID = 0x0359;
constexpr ULONG BKM_SETPAGEDATA = 0x035A;
constexpr ULONG BKM_QUERYPAGEWINDOWHWND = 0x035B;
constexpr ULONG BKM_QUERYTABTEXT = 0x035C;
constexpr ULONG BKM_QUERYSTATUSLINETEXT = 0x035D;
constexpr ULONG BKM_SETDIMENSIONS = 0x035E;
constexpr ULONG BKM_SETPAGEWINDOWHWND = 0x0360;
constexpr ULONG BKM_SETSTATUSLINETEXT = 0x0361;
constexpr ULONG BKM_SETTABTEXT = 0x0363;
constexpr ULONG BKM_SETNOTEBOOKCOLORS = 0x0364;

// Page styles (BKM_INSERTPAGE, low word of mp2).
constexpr USHORT BKA_STATUSTEXTON = 0x0001;
constexpr USHORT BKA_MAJOR = 0x0040;
constexpr USHORT BKA_AUTOPAGESIZE = 0x0100;

// Orders and page queries (BKM_INSERTPAGE high word, BKM_QUERYPAGEID).
constexpr USHORT BKA_LAST = 0x0002;
constexpr USHORT BKA_FIRST = 0x0004;
constexpr USHORT BKA_NEXT = 0x0008;
constexpr USHORT BKA_PREV = 0x0010;
constexpr USHORT BKA_TOP = 0x0020;

// Deleting (BKM_DELETEPAGE).
constexpr USHORT BKA_ALL = 0x0001;
constexpr USHORT BKA_SINGLE = 0x0002;

// What BKM_SETDIMENSIONS sizes.
constexpr USHORT BKA_MAJORTAB = 0x0001;
constexpr USHORT BKA_PAGEBUTTON = 0x0004;

// Colour regions of BKM_SETNOTEBOOKCOLORS: the page, the tabs and their
// text, each as an RGB value or as a colour index.
constexpr USHORT BKA_BACKGROUNDPAGECOLORINDEX = 0x0001;
constexpr USHORT BKA_BACKGROUNDPAGECOLOR = 0x0002;
constexpr USHORT BKA_BACKGROUNDMAJORCOLORINDEX = 0x0003;
constexpr USHORT BKA_BACKGROUNDMAJORCOLOR = 0x0004;
constexpr USHORT BKA_FOREGROUNDMAJORCOLORINDEX = 0x0005;
constexpr USHORT BKA_FOREGROUNDMAJORCOLOR = 0x0006;

// Notifications.
constexpr USHORT BKN_PAGESELECTED = 0x0082;
constexpr USHORT BKN_NEWPAGESIZE = 0x0083;
constexpr USHORT BKN_HELP = 0x0084;
constexpr USHORT BKN_PAGEDELETED = 0x0085;
constexpr USHORT BKN_PAGESELECTEDPENDING = 0x0086;

// mp2 of BKN_PAGESELECTED and BKN_PAGESELECTEDPENDING.
struct PAGESELECTNOTIFY {
    HWND hwndBook;
    ULONG ulPageIdCur;
    ULONG ulPageIdNew;
};
using PPAGESELECTNOTIFY = PAGESELECTNOTIFY*;

// mp2 of BKN_PAGEDELETED.
struct DELETENOTIFY {
    HWND hwndBook;
    HWND hwndPage;       // the page's window, 0 without one
    ULONG ulAppPageData; // its BKM_SETPAGEDATA word
    HBITMAP hbmTab;      // always 0: tabs show text only
};
using PDELETENOTIFY = DELETENOTIFY*;

// mp2 of BKM_QUERYTABTEXT and BKM_QUERYSTATUSLINETEXT.
struct BOOKTEXT {
    PSZ pString;
    ULONG textLen;  // the buffer's size, terminator included
};
using PBOOKTEXT = BOOKTEXT*;
