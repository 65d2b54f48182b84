// Window manager API: anchor blocks, message queues, window classes and
// windows, window words, messages, positions, focus, capture, timers and the
// paint bookkeeping. Controls, dialogs, menus and message boxes add their
// messages and calls in ctl.h; drawing is in gpi.h.
#pragma once

#include "platform/api/base.h"

// ---------------------------------------------------------------------------
// Special window handles.
constexpr HWND HWND_DESKTOP = 1;
constexpr HWND HWND_OBJECT = 2;
constexpr HWND HWND_TOP = 3;
constexpr HWND HWND_BOTTOM = 4;

// ---------------------------------------------------------------------------
// Messages. The numbers the framework relies on are fixed; the others are ours.
constexpr ULONG WM_NULL = 0x0000;
constexpr ULONG WM_CREATE = 0x0001;
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_ENABLE = 0x0004;
constexpr ULONG WM_SHOW = 0x0005;
constexpr ULONG WM_MOVE = 0x0006;
constexpr ULONG WM_SIZE = 0x0007;
constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;
constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;
constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000B;
constexpr ULONG WM_HITTEST = 0x000C;
constexpr ULONG WM_ACTIVATE = 0x000D;
constexpr ULONG WM_SETFOCUS = 0x000F;
constexpr ULONG WM_COMMAND = 0x0020;
constexpr ULONG WM_SYSCOMMAND = 0x0021;
constexpr ULONG WM_HELP = 0x0022;
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_TIMER = 0x0024;
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002A;
constexpr ULONG WM_ERASEBACKGROUND = 0x002C;
constexpr ULONG WM_PRESPARAMCHANGED = 0x002F;
constexpr ULONG WM_CONTROL = 0x0030;
constexpr ULONG WM_VSCROLL = 0x0031;
constexpr ULONG WM_HSCROLL = 0x0032;
constexpr ULONG WM_INITMENU = 0x0033;
constexpr ULONG WM_MENUSELECT = 0x0034;
constexpr ULONG WM_MENUEND = 0x0035;
constexpr ULONG WM_DRAWITEM = 0x0036;
constexpr ULONG WM_MEASUREITEM = 0x0037;
constexpr ULONG WM_CONTROLPOINTER = 0x0038;
constexpr ULONG WM_QUERYDLGCODE = 0x003A;
constexpr ULONG WM_INITDLG = 0x003B;
constexpr ULONG WM_FOCUSCHANGE = 0x0043;
constexpr ULONG WM_SETICON = 0x0044;
constexpr ULONG WM_MOUSEMOVE = 0x0070;
constexpr ULONG WM_BUTTON1DOWN = 0x0071;
constexpr ULONG WM_BUTTON1UP = 0x0072;
constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
constexpr ULONG WM_BUTTON2DOWN = 0x0074;
constexpr ULONG WM_BUTTON2UP = 0x0075;
constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
constexpr ULONG WM_BUTTON3DOWN = 0x0077;
constexpr ULONG WM_BUTTON3UP = 0x0078;
constexpr ULONG WM_BUTTON3DBLCLK = 0x0079;
constexpr ULONG WM_CHAR = 0x007A;
constexpr ULONG WM_BUTTON1CLICK = 0x0413;
constexpr ULONG WM_BUTTON2CLICK = 0x0416;
constexpr ULONG WM_BUTTON3CLICK = 0x0419;
constexpr ULONG WM_BEGINDRAG = 0x0420;
constexpr ULONG WM_ENDDRAG = 0x0421;
constexpr ULONG WM_USER = 0x1000;

// Command sources (low word of the second parameter of WM_COMMAND).
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;
constexpr USHORT CMDSRC_ACCELERATOR = 3;
constexpr USHORT CMDSRC_OTHER = 0;

// ---------------------------------------------------------------------------
// Window styles (first word of the style). Class-specific bits use the low 16.
constexpr ULONG WS_VISIBLE = 0x80000000;
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_PARENTCLIP = 0x08000000;
constexpr ULONG WS_SAVEBITS = 0x04000000;
constexpr ULONG WS_SYNCPAINT = 0x02000000;
constexpr ULONG WS_MINIMIZED = 0x01000000;
constexpr ULONG WS_MAXIMIZED = 0x00800000;
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;

// Class styles.
constexpr ULONG CS_MOVENOTIFY = 0x00000001;
constexpr ULONG CS_SIZEREDRAW = 0x00000004;
constexpr ULONG CS_HITTEST = 0x00000008;
constexpr ULONG CS_PUBLIC = 0x00000010;
constexpr ULONG CS_FRAME = 0x00000020;
constexpr ULONG CS_SYNCPAINT = 0x02000000;
constexpr ULONG CS_SAVEBITS = 0x04000000;
constexpr ULONG CS_PARENTCLIP = 0x08000000;
constexpr ULONG CS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG CS_CLIPCHILDREN = 0x20000000;

struct CLASSINFO {
    ULONG flClassStyle;
    PFNWP pfnWindowProc;
    ULONG cbWindowData;
};
using PCLASSINFO = CLASSINFO*;

// Predefined classes: "#n" by name, or 0xFFFF0000 + n as a class id passed in
// place of the name pointer (see WinCreateWindow).
constexpr ULONG WC_FRAME = 0xFFFF0001;
constexpr ULONG WC_COMBOBOX = 0xFFFF0002;
constexpr ULONG WC_BUTTON = 0xFFFF0003;
constexpr ULONG WC_MENU = 0xFFFF0004;
constexpr ULONG WC_STATIC = 0xFFFF0005;
constexpr ULONG WC_ENTRYFIELD = 0xFFFF0006;
constexpr ULONG WC_LISTBOX = 0xFFFF0007;
constexpr ULONG WC_SCROLLBAR = 0xFFFF0008;
constexpr ULONG WC_TITLEBAR = 0xFFFF0009;
constexpr ULONG WC_MLE = 0xFFFF000A;
constexpr ULONG WC_SPINBUTTON = 0xFFFF0020;
constexpr ULONG WC_CONTAINER = 0xFFFF0025;
constexpr ULONG WC_SLIDER = 0xFFFF0026;
constexpr ULONG WC_NOTEBOOK = 0xFFFF0028;
// A class id as the PCSZ the creation call takes.
inline PCSZ WC_ID(ULONG classId) { return reinterpret_cast<PCSZ>(static_cast<uintptr_t>(classId)); }

// Second parameter of WM_CREATE: what the window is being created with.
struct CREATESTRUCT {
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
};
using PCREATESTRUCT = CREATESTRUCT*;

// First parameter of WM_SETWINDOWPARAMS and WM_QUERYWINDOWPARAMS. The window
// procedure owns the text: WinSetWindowText and WinQueryWindowText go through
// these messages, and WinDefWindowProc keeps the text in the window.
struct WNDPARAMS {
    ULONG fsStatus;       // WPM_* bits: which fields are meant
    ULONG cchText;        // set: length of pszText; query: buffer size in, characters copied out
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
};
using PWNDPARAMS = WNDPARAMS*;
constexpr ULONG WPM_TEXT = 0x0001;
constexpr ULONG WPM_CTLDATA = 0x0002;
constexpr ULONG WPM_PRESPARAMS = 0x0004;
constexpr ULONG WPM_CCHTEXT = 0x0008;
constexpr ULONG WPM_CBCTLDATA = 0x0010;
constexpr ULONG WPM_CBPRESPARAMS = 0x0020;

// Presentation parameters passed to WinCreateWindow: cb bytes of PARAM
// records follow, each an id, a byte count and that many bytes.
struct PARAM {
    ULONG id;
    ULONG cb;
    BYTE ab[1];
};
struct PRESPARAMS {
    ULONG cb;
    PARAM aparam[1];
};

// ---------------------------------------------------------------------------
// Window words. Index 0 upwards addresses the class's window data; the
// negative indices are the layer's own words.
constexpr LONG QWL_USER = 0;
constexpr LONG QWS_ID = -1;
constexpr LONG QWL_STYLE = -2;
constexpr LONG QWP_PFNWP = -3;
constexpr LONG QWL_HMQ = -4;
// Frame window words (inside the frame class's window data).
constexpr LONG QWS_FLAGS = 8;
constexpr LONG QWS_XRESTORE = 12;
constexpr LONG QWS_YRESTORE = 14;
constexpr LONG QWS_CXRESTORE = 16;
constexpr LONG QWS_CYRESTORE = 18;
constexpr LONG QWS_XMINIMIZE = 20;
constexpr LONG QWS_YMINIMIZE = 22;
// Bits of QWS_FLAGS.
constexpr USHORT FF_DLGDISMISSED = 0x0010;

// WinQueryWindow relations.
constexpr LONG QW_NEXT = 0;
constexpr LONG QW_PREV = 1;
constexpr LONG QW_TOP = 2;
constexpr LONG QW_BOTTOM = 3;
constexpr LONG QW_OWNER = 4;
constexpr LONG QW_PARENT = 5;
constexpr LONG QW_NEXTTOP = 6;
constexpr LONG QW_PREVTOP = 7;
constexpr LONG QW_FRAMEOWNER = 8;

// ---------------------------------------------------------------------------
// Window positioning flags.
constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_NOREDRAW = 0x0020;
constexpr ULONG SWP_NOADJUST = 0x0040;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_DEACTIVATE = 0x0100;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_RESTORE = 0x1000;

// WinPeekMsg options.
constexpr ULONG PM_NOREMOVE = 0x0000;
constexpr ULONG PM_REMOVE = 0x0001;

// WinScrollWindow flags.
constexpr ULONG SW_SCROLLCHILDREN = 0x0001;
constexpr ULONG SW_INVALIDATERGN = 0x0002;

// ---------------------------------------------------------------------------
// System pointers and icons (WinQuerySysPointer).
constexpr LONG SPTR_ARROW = 1;
constexpr LONG SPTR_TEXT = 2;
constexpr LONG SPTR_WAIT = 3;
constexpr LONG SPTR_SIZE = 4;
constexpr LONG SPTR_MOVE = 5;
constexpr LONG SPTR_SIZENWSE = 6;
constexpr LONG SPTR_SIZENESW = 7;
constexpr LONG SPTR_SIZEWE = 8;
constexpr LONG SPTR_SIZENS = 9;
constexpr LONG SPTR_APPICON = 10;
constexpr LONG SPTR_ICONINFORMATION = 11;
constexpr LONG SPTR_ICONQUESTION = 12;
constexpr LONG SPTR_ICONERROR = 13;
constexpr LONG SPTR_ICONWARNING = 14;
constexpr LONG SPTR_ILLEGAL = 18;
constexpr LONG SPTR_FILE = 19;
constexpr LONG SPTR_FOLDER = 20;
constexpr LONG SPTR_MULTFILE = 21;
constexpr LONG SPTR_PROGRAM = 22;
constexpr LONG SPTR_CPTR = 22;  // number of system pointers

// ---------------------------------------------------------------------------
// System values (WinQuerySysValue).
constexpr LONG SV_SWAPBUTTON = 0;
constexpr LONG SV_DBLCLKTIME = 1;
constexpr LONG SV_CXDBLCLK = 2;
constexpr LONG SV_CYDBLCLK = 3;
constexpr LONG SV_CXSIZEBORDER = 4;
constexpr LONG SV_CYSIZEBORDER = 5;
constexpr LONG SV_CURSORRATE = 9;
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;
constexpr LONG SV_CXVSCROLL = 22;
constexpr LONG SV_CYHSCROLL = 23;
constexpr LONG SV_CYVSCROLLARROW = 24;
constexpr LONG SV_CXHSCROLLARROW = 25;
constexpr LONG SV_CXBORDER = 26;
constexpr LONG SV_CYBORDER = 27;
constexpr LONG SV_CXDLGFRAME = 28;
constexpr LONG SV_CYDLGFRAME = 29;
constexpr LONG SV_CYTITLEBAR = 30;
constexpr LONG SV_CYMENU = 31;
constexpr LONG SV_CXMINMAXBUTTON = 32;
constexpr LONG SV_CYMINMAXBUTTON = 33;
constexpr LONG SV_CXICON = 38;
constexpr LONG SV_CYICON = 39;
constexpr LONG SV_CXPOINTER = 40;
constexpr LONG SV_CYPOINTER = 41;
// How far the pointer moves with button 2 held before WM_BEGINDRAG.
constexpr LONG SV_CXMOTIONSTART = 42;
constexpr LONG SV_CYMOTIONSTART = 43;

// ---------------------------------------------------------------------------
// Presentation parameters.
constexpr ULONG PP_FOREGROUNDCOLOR = 1;
constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2;
constexpr ULONG PP_BACKGROUNDCOLOR = 3;
constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;
constexpr ULONG PP_HILITEFOREGROUNDCOLOR = 5;
constexpr ULONG PP_HILITEFOREGROUNDCOLORINDEX = 6;
constexpr ULONG PP_HILITEBACKGROUNDCOLOR = 7;
constexpr ULONG PP_HILITEBACKGROUNDCOLORINDEX = 8;
constexpr ULONG PP_DISABLEDFOREGROUNDCOLOR = 9;
constexpr ULONG PP_DISABLEDFOREGROUNDCOLORINDEX = 10;
constexpr ULONG PP_BORDERCOLOR = 13;
constexpr ULONG PP_BORDERCOLORINDEX = 14;
constexpr ULONG PP_FONTNAMESIZE = 15;
constexpr ULONG QPF_NOINHERIT = 0x0001;
constexpr ULONG QPF_ID1COLORINDEX = 0x0002;
constexpr ULONG QPF_ID2COLORINDEX = 0x0004;

// ---------------------------------------------------------------------------
// Anchor blocks and message queues.
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);      // cmsg 0: the default size
BOOL WinDestroyMsgQueue(HMQ hmq);
HAB WinQueryAnchorBlock(HWND hwnd);
HMQ WinQueryQueueOfThread();                     // the calling thread's queue, 0 if none
BOOL WinCancelShutdown(HMQ hmq, BOOL fCancelAlways);
BOOL WinShutdownSystem(HAB hab, HMQ hmq);
ULONG WinGetCurrentTime(HAB hab);                // milliseconds since the layer started

// Message loop.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast);
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast, ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinInSendMsg(HAB hab);
// Serve sends addressed to the calling thread without taking posted
// messages; modal loops and blocking waits call it.
void WinServeSentMsgs();

// Window classes.
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);
BOOL WinQueryClassInfo(HAB hab, PCSZ pszClassName, PCLASSINFO pClassInfo);
LONG WinQueryClassName(HWND hwnd, LONG cchMax, PSZ pch);

// Windows.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                     LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                     PVOID pPresParams);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
HWND WinQueryDesktopWindow(HAB hab, HDC hdc);
HWND WinQueryObjectWindow(HWND hwndDesktop);

// Window words.
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);

// Relations and enumeration.
HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
BOOL WinIsChild(HWND hwnd, HWND hwndParent);
HENUM WinBeginEnumWindows(HWND hwnd);            // a snapshot of the children, top first
HWND WinGetNextWindow(HENUM henum);
BOOL WinEndEnumWindows(HENUM henum);
HWND WinWindowFromPoint(HWND hwndParent, PPOINTL pptl, BOOL fChildren);

// Text.
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PSZ pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);

// Position, visibility, enabling.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinIsWindowShowing(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);

// Focus, activation, capture.
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndFocus);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND hwndDesktop);
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND WinQueryCapture(HWND hwndDesktop);

// Timers.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

// Paint bookkeeping.
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
BOOL WinUpdateWindow(HWND hwnd);
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* prclScroll, const RECTL* prclClip, HRGN hrgnUpdate,
                     PRECTL prclUpdate, ULONG flOptions);

// System values and system pointers.
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fCopy);

// Presentation parameters, stored per window and inherited from the owner chain.
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs);
BOOL WinRemovePresParam(HWND hwnd, ULONG id);

// Resource strings and messages of a module (0: the program's own resources).
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
LONG WinLoadMessage(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
