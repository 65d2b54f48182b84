// Containers: records shown in an icon, name, text, tree or detail view.
//
// The container allocates the records and the detail-view columns itself
// (CM_ALLOCRECORD, CM_ALLOCDETAILFIELDINFO); the caller fills them, inserts
// them, removes them and gives them back (CM_FREERECORD,
// CM_FREEDETAILFIELDINFO). A record is a RECORDCORE (or, with
// CCS_MINIRECORDCORE, a MINIRECORDCORE) followed by the caller's own bytes;
// a detail-view column reads its data from those bytes at the field's
// offset. Strings stay the caller's: the container keeps the pointers.
//
// Record and column pointers passed in are checked: the container answers
// FALSE (or -1, or 0, as each message says) for one it did not allocate, for
// freeing one that is still inserted and for removing one that is not.
// Nothing is changed by a message that refuses one of its records.
//
// Views: icon and name views show the records of the top level with their
// icon (pszIcon, pszName); the text view their pszText; the detail view the
// columns; the tree view every record below its parent (pszTree), with
// parents that expand and collapse. A MINIRECORDCORE's pszIcon is its text
// in every view.
//
// Notifications go to the owner as WM_CONTROL (sent), mp1 = (id, code):
//   CN_EMPHASIS      mp2 NOTIFYRECORDEMPHASIS: a record's selection or
//                    cursor changed (fEmphasisMask the CRA_* bits that did);
//   CN_ENTER         mp2 NOTIFYRECORDENTER: Enter, or a double click (the
//                    record under the pointer; 0 on empty space);
//   CN_SCROLL        mp2 NOTIFYSCROLL: the view scrolled;
//   CN_EXPANDTREE, CN_COLLAPSETREE  mp2 the record;
//   CN_CONTEXTMENU   mp2 the record under the pointer (0: none), button 2;
//   CN_SETFOCUS, CN_KILLFOCUS  mp2 the container.
//
// Keys: arrows, Page Up/Down, Home and End move the cursor (icon view: left
// and right too; in the other views they scroll sideways, in the tree view
// they collapse and expand). In single and extended selection the
// selection follows the cursor; Shift extends an extended selection from
// its anchor and Ctrl moves the cursor alone. Space toggles the cursored
// record of a multiple or extended selection; Ctrl with "/" selects all,
// with a backslash deselects all. "+" and "-" expand and collapse in the tree view. Enter
// sends CN_ENTER.
#pragma once

#include "platform/api/base.h"

// Container styles.
constexpr ULONG CCS_EXTENDSEL = 0x0001;
constexpr ULONG CCS_MULTIPLESEL = 0x0002;
constexpr ULONG CCS_SINGLESEL = 0x0004;
constexpr ULONG CCS_AUTOPOSITION = 0x0008;    // icons are always arranged here
constexpr ULONG CCS_VERIFYPOINTERS = 0x0010;  // pointers are always checked here
constexpr ULONG CCS_READONLY = 0x0020;
constexpr ULONG CCS_MINIRECORDCORE = 0x0040;

// Views and attributes (CNRINFO.flWindowAttr).
constexpr ULONG CV_TEXT = 0x00000001;
constexpr ULONG CV_NAME = 0x00000002;
constexpr ULONG CV_ICON = 0x00000004;
constexpr ULONG CV_DETAIL = 0x00000008;
constexpr ULONG CV_FLOW = 0x00000010;
constexpr ULONG CV_MINI = 0x00000020;
constexpr ULONG CV_TREE = 0x00000040;
constexpr ULONG CA_CONTAINERTITLE = 0x00000200;
constexpr ULONG CA_TITLESEPARATOR = 0x00000400;
constexpr ULONG CA_TITLELEFT = 0x00000800;
constexpr ULONG CA_TITLERIGHT = 0x00001000;
constexpr ULONG CA_TITLECENTER = 0x00002000;
constexpr ULONG CA_OWNERDRAW = 0x00004000;
constexpr ULONG CA_DETAILSVIEWTITLES = 0x00008000;
constexpr ULONG CA_ORDEREDTARGETEMPH = 0x00010000;
constexpr ULONG CA_DRAWBITMAP = 0x00020000;
constexpr ULONG CA_DRAWICON = 0x00040000;
constexpr ULONG CA_TITLEREADONLY = 0x00080000;
constexpr ULONG CA_OWNERPAINTBACKGROUND = 0x00100000;
constexpr ULONG CA_MIXEDTARGETEMPH = 0x00200000;
constexpr ULONG CA_TREELINE = 0x00400000;

// Field attributes (FIELDINFO.flData; flTitle takes the alignment bits,
// CFA_STRING or CFA_BITMAPORICON for the title data).
constexpr ULONG CFA_LEFT = 0x00000001;
constexpr ULONG CFA_RIGHT = 0x00000002;
constexpr ULONG CFA_CENTER = 0x00000004;
constexpr ULONG CFA_TOP = 0x00000008;
constexpr ULONG CFA_VCENTER = 0x00000010;
constexpr ULONG CFA_BOTTOM = 0x00000020;
constexpr ULONG CFA_INVISIBLE = 0x00000040;
constexpr ULONG CFA_BITMAPORICON = 0x00000100;
constexpr ULONG CFA_SEPARATOR = 0x00000200;       // a line right of the column
constexpr ULONG CFA_HORZSEPARATOR = 0x00000400;   // a line below the column's title
constexpr ULONG CFA_STRING = 0x00000800;          // a PSZ at the offset
constexpr ULONG CFA_OWNER = 0x00001000;           // drawn by nobody here: left empty
constexpr ULONG CFA_DATE = 0x00002000;            // a CDATE at the offset
constexpr ULONG CFA_TIME = 0x00004000;            // a CTIME at the offset
constexpr ULONG CFA_FIREADONLY = 0x00008000;
constexpr ULONG CFA_ULONG = 0x00020000;           // a ULONG at the offset

// CM_SETCNRINFO: which fields of the CNRINFO are meant.
constexpr ULONG CMA_CNRTITLE = 0x0001;
constexpr ULONG CMA_DELTA = 0x0002;
constexpr ULONG CMA_FLWINDOWATTR = 0x0004;
constexpr ULONG CMA_LINESPACING = 0x0008;
constexpr ULONG CMA_PFIELDINFOLAST = 0x0010;
constexpr ULONG CMA_PSORTRECORD = 0x0020;
constexpr ULONG CMA_PTLORIGIN = 0x0040;
constexpr ULONG CMA_SLBITMAPORICON = 0x0080;
constexpr ULONG CMA_XVERTSPLITBAR = 0x0100;
constexpr ULONG CMA_PFIELDINFOOBJECT = 0x0200;
constexpr ULONG CMA_TREEICON = 0x0400;
constexpr ULONG CMA_TREEBITMAP = 0x0800;
constexpr ULONG CMA_CXTREEINDENT = 0x1000;
constexpr ULONG CMA_CXTREELINE = 0x2000;
constexpr ULONG CMA_SLTREEBITMAPORICON = 0x4000;

// Insertion z-order (RECORDINSERT.zOrder).
constexpr ULONG CMA_TOP = 0x0001;
constexpr ULONG CMA_BOTTOM = 0x0002;

// Remove and invalidate flags (high 16 bits of the second parameter).
constexpr USHORT CMA_FREE = 0x0001;          // remove: free what was removed
constexpr USHORT CMA_INVALIDATE = 0x0002;    // remove: redraw
constexpr USHORT CMA_TEXTCHANGED = 0x0004;   // invalidate: the texts changed, measure again
constexpr USHORT CMA_NOREPOSITION = 0x0008;
constexpr USHORT CMA_ERASE = 0x0010;
constexpr USHORT CMA_REPOSITION = 0x0020;

// Places and walks. CMA_FIRST and CMA_END also stand in the insert-after
// fields of RECORDINSERT and FIELDINFOINSERT (as pointer values); an
// insert-after of 0 appends, like CMA_END.
constexpr ULONG CMA_PARENT = 0x0001;       // CM_QUERYRECORD
constexpr ULONG CMA_FIRSTCHILD = 0x0002;
constexpr ULONG CMA_LASTCHILD = 0x0004;
constexpr ULONG CMA_FIRST = 0x0010;
constexpr ULONG CMA_LAST = 0x0020;
constexpr ULONG CMA_END = 0x0040;
constexpr ULONG CMA_PREV = 0x0080;
constexpr ULONG CMA_NEXT = 0x0100;
constexpr ULONG CMA_HORIZONTAL = 0x0200;   // CM_SCROLLWINDOW, NOTIFYSCROLL
constexpr ULONG CMA_VERTICAL = 0x0400;
constexpr USHORT CMA_ITEMORDER = 0x0001;   // CM_QUERYRECORD: the order of insertion
constexpr USHORT CMA_ZORDER = 0x0008;      // CM_QUERYRECORD: the same here
// CM_QUERYRECORDRECT extents; CMA_TREEICON (above) asks for the tree
// view's expander.
constexpr ULONG CMA_ICON = 0x0800;
constexpr ULONG CMA_TEXT = 0x1000;
// CM_QUERYRECORDFROMRECT: a record that overlaps the rectangle, or lies
// wholly inside it.
constexpr ULONG CMA_PARTIAL = 0x2000;
constexpr ULONG CMA_COMPLETE = 0x8000;

// Record emphasis and state (RECORDCORE.flRecordAttr).
constexpr ULONG CRA_SELECTED = 0x00000001;
constexpr ULONG CRA_TARGET = 0x00000002;
constexpr ULONG CRA_CURSORED = 0x00000004;
constexpr ULONG CRA_INUSE = 0x00000008;
constexpr ULONG CRA_FILTERED = 0x00000010;
constexpr ULONG CRA_DROPONABLE = 0x00000020;
constexpr ULONG CRA_RECORDREADONLY = 0x00000040;
constexpr ULONG CRA_EXPANDED = 0x00000080;
constexpr ULONG CRA_COLLAPSED = 0x00000100;
constexpr ULONG CRA_SOURCE = 0x00004000;
constexpr ULONG CRA_DISABLED = 0x00008000;

// Messages. Counts and flags share a parameter as MPFROM2SHORT(count, flags).
// mp1 the number of columns; returns the first of them (linked by
// pNextFieldInfo, zeroed, cb set), 0 on failure.
constexpr ULONG CM_ALLOCDETAILFIELDINFO = 0x0330;
// mp1 the caller's bytes after the record core, mp2 the number of records;
// returns the first (linked by preccNextRecord, zeroed, cb set to the size
// of the core), 0 on failure.
constexpr ULONG CM_ALLOCRECORD = 0x0331;
// mp1 the record (0: every record), collapses it; TRUE or FALSE.
constexpr ULONG CM_COLLAPSETREE = 0x0332;
// mp1 the record, expands it; TRUE or FALSE.
constexpr ULONG CM_EXPANDTREE = 0x0333;
// mp1 array of columns, mp2 their number; FALSE (nothing freed) when one is
// still inserted or not the container's.
constexpr ULONG CM_FREEDETAILFIELDINFO = 0x0335;
// mp1 array of records, mp2 their number; FALSE as above.
constexpr ULONG CM_FREERECORD = 0x0336;
// mp1 the first column (linked by pNextFieldInfo), mp2 FIELDINFOINSERT;
// returns the number of columns, 0 on failure.
constexpr ULONG CM_INSERTDETAILFIELDINFO = 0x0338;
// mp1 the first record (linked by preccNextRecord), mp2 RECORDINSERT;
// returns the number of records in the container, 0 on failure.
constexpr ULONG CM_INSERTRECORD = 0x0339;
constexpr ULONG CM_INVALIDATEDETAILFIELDINFO = 0x033A;
// mp1 array of records (0 with count 0: all), mp2 (count, CMA_* flags).
constexpr ULONG CM_INVALIDATERECORD = 0x033B;
// mp1 CNRINFO, mp2 its size in bytes: copies at most that much; returns the
// bytes copied.
constexpr ULONG CM_QUERYCNRINFO = 0x033C;
// mp1 a column, mp2 CMA_FIRST, CMA_LAST, CMA_NEXT or CMA_PREV.
constexpr ULONG CM_QUERYDETAILFIELDINFO = 0x033D;
// mp1 a record, mp2 (CMA_FIRST, CMA_LAST, CMA_NEXT, CMA_PREV, CMA_PARENT,
// CMA_FIRSTCHILD or CMA_LASTCHILD; CMA_ITEMORDER or CMA_ZORDER).
constexpr ULONG CM_QUERYRECORD = 0x033E;
// mp1 the record after which to look (CMA_FIRST: from the start, in the
// tree's order), mp2 the CRA_* bits; returns the next record with any of them.
constexpr ULONG CM_QUERYRECORDEMPHASIS = 0x033F;
// mp1 CMA_FIRST or the record after which to look, mp2 QUERYRECFROMRECT
// (window coordinates).
constexpr ULONG CM_QUERYRECORDFROMRECT = 0x0340;
// mp1 RECTL for the answer (window coordinates), mp2 QUERYRECORDRECT;
// FALSE when the record is not shown in this view.
constexpr ULONG CM_QUERYRECORDRECT = 0x0341;
// mp1 CMA_VERTICAL or CMA_HORIZONTAL, mp2 the pels to scroll (signed).
constexpr ULONG CM_SCROLLWINDOW = 0x0342;
// mp1 the record, mp2 (TRUE to set or FALSE to clear, the CRA_* bits).
constexpr ULONG CM_SETRECORDEMPHASIS = 0x0343;
// mp1 the comparison (PFNCNRCOMPARE), mp2 passed to it; sorts the records
// below every parent.
constexpr ULONG CM_SORTRECORD = 0x0344;
// mp1 array of columns (0 with count 0: all), mp2 (count, CMA_FREE |
// CMA_INVALIDATE); returns the columns left, -1 when one is not inserted.
constexpr ULONG CM_REMOVEDETAILFIELDINFO = 0x0345;
// mp1 array of records (0 with count 0: all), mp2 (count, CMA_FREE |
// CMA_INVALIDATE); returns the records left, -1 when one is not inserted.
// A parent goes with everything below it.
constexpr ULONG CM_REMOVERECORD = 0x0346;
// mp1 CNRINFO, mp2 the CMA_* selectors of the fields to take.
constexpr ULONG CM_SETCNRINFO = 0x0349;

// Notification codes.
constexpr USHORT CN_ENTER = 1;
constexpr USHORT CN_EMPHASIS = 2;
constexpr USHORT CN_SETFOCUS = 3;
constexpr USHORT CN_KILLFOCUS = 4;
constexpr USHORT CN_SCROLL = 5;
constexpr USHORT CN_EXPANDTREE = 6;
constexpr USHORT CN_COLLAPSETREE = 7;
constexpr USHORT CN_CONTEXTMENU = 8;

// A date and a time as detail-view columns read them.
struct CDATE {
    UCHAR day;
    UCHAR month;
    USHORT year;
};
struct CTIME {
    UCHAR hours;
    UCHAR minutes;
    UCHAR seconds;
    UCHAR ucReserved;
};

// The record of the small form: enough for one text and one icon.
struct MINIRECORDCORE {
    ULONG cb;
    ULONG flRecordAttr;
    POINTL ptlIcon;                   // where the icon view placed it
    MINIRECORDCORE* preccNextRecord;  // the next record of an allocation
    PSZ pszIcon;
    HPOINTER hptrIcon;
};
using PMINIRECORDCORE = MINIRECORDCORE*;

// The full record: it begins like the small one.
struct RECORDCORE {
    ULONG cb;
    ULONG flRecordAttr;
    POINTL ptlIcon;
    RECORDCORE* preccNextRecord;
    PSZ pszIcon;
    HPOINTER hptrIcon;
    HPOINTER hptrMiniIcon;
    HBITMAP hbmBitmap;
    HBITMAP hbmMiniBitmap;
    PVOID pTreeItemDesc;
    PSZ pszText;
    PSZ pszName;
    PSZ pszTree;
};
using PRECORDCORE = RECORDCORE*;

// A detail-view column.
struct FIELDINFO {
    ULONG cb;
    ULONG flData;      // CFA_* of the data
    ULONG flTitle;     // CFA_* of the title
    ULONG offStruct;   // where the data stands in each record, from its start
    PVOID pTitleData;  // PSZ, or a pointer or bitmap handle with CFA_BITMAPORICON
    PVOID pUserData;
    FIELDINFO* pNextFieldInfo;
    ULONG cxWidth;     // 0: as wide as the widest title or data
};
using PFIELDINFO = FIELDINFO*;

struct FIELDINFOINSERT {
    ULONG cb;
    PFIELDINFO pFieldInfoOrder;  // CMA_FIRST, CMA_END, 0 (the end) or the column to follow
    ULONG fInvalidateFieldInfo;
    ULONG cFieldInfoInsert;
};
using PFIELDINFOINSERT = FIELDINFOINSERT*;

struct RECORDINSERT {
    ULONG cb;
    PRECORDCORE pRecordOrder;   // CMA_FIRST, CMA_END, 0 (the end) or the sibling to follow
    PRECORDCORE pRecordParent;  // 0: the top level
    ULONG fInvalidateRecord;
    ULONG zOrder;               // CMA_TOP or CMA_BOTTOM
    ULONG cRecordsInsert;
};
using PRECORDINSERT = RECORDINSERT*;

// Compares two records for CM_SORTRECORD and sorted insertion: below zero
// when the first comes first.
using PFNCNRCOMPARE = SHORT (*)(PRECORDCORE, PRECORDCORE, PVOID);

struct CNRINFO {
    ULONG cb;
    PFNCNRCOMPARE pSortRecord;     // with it, records are inserted in order
    PFIELDINFO pFieldInfoLast;
    PFIELDINFO pFieldInfoObject;
    PSZ pszCnrTitle;               // copied by CM_SETCNRINFO
    ULONG flWindowAttr;
    POINTL ptlOrigin;              // the scroll position: pels from the left and from the top
    ULONG cDelta;
    ULONG cRecords;                // query only: the records of the top level
    SIZEL slBitmapOrIcon;          // icon size of the icon and name views
    SIZEL slTreeBitmapOrIcon;
    HBITMAP hbmExpanded;
    HBITMAP hbmCollapsed;
    HPOINTER hptrExpanded;
    HPOINTER hptrCollapsed;
    LONG cyLineSpacing;            // pels between rows
    LONG cxTreeIndent;             // pels per tree level
    LONG cxTreeLine;               // width of the tree lines
    ULONG cFields;                 // query only: the columns inserted
    LONG xVertSplitbar;
};
using PCNRINFO = CNRINFO*;

struct QUERYRECORDRECT {
    ULONG cb;
    PRECORDCORE pRecord;
    ULONG fRightSplitWindow;
    ULONG fsExtent;  // CMA_ICON, CMA_TEXT, CMA_TREEICON; both or none: the whole record
};
using PQUERYRECORDRECT = QUERYRECORDRECT*;

struct QUERYRECFROMRECT {
    ULONG cb;
    RECTL rect;
    ULONG fsSearch;  // CMA_PARTIAL or CMA_COMPLETE
};
using PQUERYRECFROMRECT = QUERYRECFROMRECT*;

struct NOTIFYRECORDEMPHASIS {
    HWND hwndCnr;
    PRECORDCORE pRecord;
    ULONG fEmphasisMask;
};
using PNOTIFYRECORDEMPHASIS = NOTIFYRECORDEMPHASIS*;

struct NOTIFYRECORDENTER {
    HWND hwndCnr;
    ULONG fKey;  // TRUE from the keyboard, FALSE from the mouse
    PRECORDCORE pRecord;
};
using PNOTIFYRECORDENTER = NOTIFYRECORDENTER*;

struct NOTIFYSCROLL {
    HWND hwndCnr;
    LONG lScrollInc;  // pels, signed
    ULONG fScroll;    // CMA_VERTICAL or CMA_HORIZONTAL
};
using PNOTIFYSCROLL = NOTIFYSCROLL*;
