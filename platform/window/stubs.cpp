// Placeholders for window-manager calls that are not implemented yet. Each
// fails harmlessly; the real implementation replaces it.
#include "platform/api/win.h"

HAB WinInitialize(ULONG /*flOptions*/) { return {}; }
BOOL WinTerminate(HAB /*hab*/) { return {}; }
HMQ WinCreateMsgQueue(HAB /*hab*/, LONG /*cmsg*/) { return {}; }
BOOL WinDestroyMsgQueue(HMQ /*hmq*/) { return {}; }
HAB WinQueryAnchorBlock(HWND /*hwnd*/) { return {}; }
HMQ WinQueryQueueOfThread() { return {}; }
BOOL WinCancelShutdown(HMQ /*hmq*/, BOOL /*fCancelAlways*/) { return {}; }
BOOL WinShutdownSystem(HAB /*hab*/, HMQ /*hmq*/) { return {}; }
ULONG WinGetCurrentTime(HAB /*hab*/) { return {}; }
BOOL WinGetMsg(HAB /*hab*/, PQMSG /*pqmsg*/, HWND /*hwndFilter*/, ULONG /*msgFirst*/, ULONG /*msgLast*/) { return {}; }
BOOL WinPeekMsg(HAB /*hab*/, PQMSG /*pqmsg*/, HWND /*hwndFilter*/, ULONG /*msgFirst*/, ULONG /*msgLast*/, ULONG /*fl*/) { return {}; }
MRESULT WinDispatchMsg(HAB /*hab*/, PQMSG /*pqmsg*/) { return {}; }
BOOL WinPostMsg(HWND /*hwnd*/, ULONG /*msg*/, MPARAM /*mp1*/, MPARAM /*mp2*/) { return {}; }
BOOL WinPostQueueMsg(HMQ /*hmq*/, ULONG /*msg*/, MPARAM /*mp1*/, MPARAM /*mp2*/) { return {}; }
MRESULT WinSendMsg(HWND /*hwnd*/, ULONG /*msg*/, MPARAM /*mp1*/, MPARAM /*mp2*/) { return {}; }
BOOL WinInSendMsg(HAB /*hab*/) { return {}; }
BOOL WinRegisterClass(HAB /*hab*/, PCSZ /*pszClassName*/, PFNWP /*pfnWndProc*/, ULONG /*flStyle*/, ULONG /*cbWindowData*/) { return {}; }
BOOL WinQueryClassInfo(HAB /*hab*/, PCSZ /*pszClassName*/, PCLASSINFO /*pClassInfo*/) { return {}; }
LONG WinQueryClassName(HWND /*hwnd*/, LONG /*cchMax*/, PSZ /*pch*/) { return {}; }
HWND WinCreateWindow(HWND /*hwndParent*/, PCSZ /*pszClass*/, PCSZ /*pszName*/, ULONG /*flStyle*/, LONG /*x*/, LONG /*y*/, LONG /*cx*/, LONG /*cy*/, HWND /*hwndOwner*/, HWND /*hwndInsertBehind*/, ULONG /*id*/, PVOID /*pCtlData*/, PVOID /*pPresParams*/) { return {}; }
BOOL WinDestroyWindow(HWND /*hwnd*/) { return {}; }
BOOL WinIsWindow(HAB /*hab*/, HWND /*hwnd*/) { return {}; }
MRESULT WinDefWindowProc(HWND /*hwnd*/, ULONG /*msg*/, MPARAM /*mp1*/, MPARAM /*mp2*/) { return {}; }
PFNWP WinSubclassWindow(HWND /*hwnd*/, PFNWP /*pfnwp*/) { return {}; }
HWND WinQueryDesktopWindow(HAB /*hab*/, HDC /*hdc*/) { return {}; }
HWND WinQueryObjectWindow(HWND /*hwndDesktop*/) { return {}; }
PVOID WinQueryWindowPtr(HWND /*hwnd*/, LONG /*index*/) { return {}; }
BOOL WinSetWindowPtr(HWND /*hwnd*/, LONG /*index*/, PVOID /*p*/) { return {}; }
ULONG WinQueryWindowULong(HWND /*hwnd*/, LONG /*index*/) { return {}; }
BOOL WinSetWindowULong(HWND /*hwnd*/, LONG /*index*/, ULONG /*ul*/) { return {}; }
USHORT WinQueryWindowUShort(HWND /*hwnd*/, LONG /*index*/) { return {}; }
BOOL WinSetWindowUShort(HWND /*hwnd*/, LONG /*index*/, USHORT /*us*/) { return {}; }
HWND WinQueryWindow(HWND /*hwnd*/, LONG /*cmd*/) { return {}; }
HWND WinWindowFromID(HWND /*hwndParent*/, ULONG /*id*/) { return {}; }
BOOL WinSetParent(HWND /*hwnd*/, HWND /*hwndNewParent*/, BOOL /*fRedraw*/) { return {}; }
BOOL WinSetOwner(HWND /*hwnd*/, HWND /*hwndNewOwner*/) { return {}; }
BOOL WinIsChild(HWND /*hwnd*/, HWND /*hwndParent*/) { return {}; }
HENUM WinBeginEnumWindows(HWND /*hwnd*/) { return {}; }
HWND WinGetNextWindow(HENUM /*henum*/) { return {}; }
BOOL WinEndEnumWindows(HENUM /*henum*/) { return {}; }
HWND WinWindowFromPoint(HWND /*hwndParent*/, PPOINTL /*pptl*/, BOOL /*fChildren*/) { return {}; }
BOOL WinSetWindowText(HWND /*hwnd*/, PCSZ /*pszText*/) { return {}; }
LONG WinQueryWindowText(HWND /*hwnd*/, LONG /*cchBufferMax*/, PSZ /*pchBuffer*/) { return {}; }
LONG WinQueryWindowTextLength(HWND /*hwnd*/) { return {}; }
BOOL WinSetWindowPos(HWND /*hwnd*/, HWND /*hwndInsertBehind*/, LONG /*x*/, LONG /*y*/, LONG /*cx*/, LONG /*cy*/, ULONG /*fl*/) { return {}; }
BOOL WinQueryWindowPos(HWND /*hwnd*/, PSWP /*pswp*/) { return {}; }
BOOL WinQueryWindowRect(HWND /*hwnd*/, PRECTL /*prcl*/) { return {}; }
BOOL WinMapWindowPoints(HWND /*hwndFrom*/, HWND /*hwndTo*/, PPOINTL /*prgptl*/, LONG /*cwpt*/) { return {}; }
BOOL WinShowWindow(HWND /*hwnd*/, BOOL /*fShow*/) { return {}; }
BOOL WinIsWindowVisible(HWND /*hwnd*/) { return {}; }
BOOL WinIsWindowShowing(HWND /*hwnd*/) { return {}; }
BOOL WinEnableWindow(HWND /*hwnd*/, BOOL /*fEnable*/) { return {}; }
BOOL WinIsWindowEnabled(HWND /*hwnd*/) { return {}; }
BOOL WinEnableWindowUpdate(HWND /*hwnd*/, BOOL /*fEnable*/) { return {}; }
BOOL WinSetFocus(HWND /*hwndDesktop*/, HWND /*hwndFocus*/) { return {}; }
HWND WinQueryFocus(HWND /*hwndDesktop*/) { return {}; }
BOOL WinSetActiveWindow(HWND /*hwndDesktop*/, HWND /*hwnd*/) { return {}; }
HWND WinQueryActiveWindow(HWND /*hwndDesktop*/) { return {}; }
BOOL WinSetCapture(HWND /*hwndDesktop*/, HWND /*hwnd*/) { return {}; }
HWND WinQueryCapture(HWND /*hwndDesktop*/) { return {}; }
ULONG WinStartTimer(HAB /*hab*/, HWND /*hwnd*/, ULONG /*idTimer*/, ULONG /*dtTimeout*/) { return {}; }
BOOL WinStopTimer(HAB /*hab*/, HWND /*hwnd*/, ULONG /*idTimer*/) { return {}; }
BOOL WinInvalidateRect(HWND /*hwnd*/, const RECTL* /*prcl*/, BOOL /*fIncludeChildren*/) { return {}; }
BOOL WinValidateRect(HWND /*hwnd*/, const RECTL* /*prcl*/, BOOL /*fIncludeChildren*/) { return {}; }
BOOL WinQueryUpdateRect(HWND /*hwnd*/, PRECTL /*prcl*/) { return {}; }
BOOL WinUpdateWindow(HWND /*hwnd*/) { return {}; }
HPS WinBeginPaint(HWND /*hwnd*/, HPS /*hps*/, PRECTL /*prclPaint*/) { return {}; }
BOOL WinEndPaint(HPS /*hps*/) { return {}; }
LONG WinScrollWindow(HWND /*hwnd*/, LONG /*dx*/, LONG /*dy*/, const RECTL* /*prclScroll*/, const RECTL* /*prclClip*/, HRGN /*hrgnUpdate*/, PRECTL /*prclUpdate*/, ULONG /*flOptions*/) { return {}; }
LONG WinQuerySysValue(HWND /*hwndDesktop*/, LONG /*iSysValue*/) { return {}; }
HPOINTER WinQuerySysPointer(HWND /*hwndDesktop*/, LONG /*iptr*/, BOOL /*fCopy*/) { return {}; }
BOOL WinSetPresParam(HWND /*hwnd*/, ULONG /*id*/, ULONG /*cbParam*/, PVOID /*pbParam*/) { return {}; }
ULONG WinQueryPresParam(HWND /*hwnd*/, ULONG /*id1*/, ULONG /*id2*/, PULONG /*pulId*/, ULONG /*cbBuf*/, PVOID /*pbBuf*/, ULONG /*fs*/) { return {}; }
BOOL WinRemovePresParam(HWND /*hwnd*/, ULONG /*id*/) { return {}; }
