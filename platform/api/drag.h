// Direct manipulation: dragging items from one window and dropping them on
// another (of this program or, for files, from the host).
//
// The source allocates a drag-information block (DrgAllocDraginfo), fills
// one DRAGITEM per item (DrgSetDragitem, with string handles from
// DrgAddStrHandle) and calls DrgDrag, usually on WM_BEGINDRAG. DrgDrag is a
// modal loop: it captures the pointer and the keyboard, sends DM_DRAGOVER
// to the window under the pointer on every move (and when Ctrl or Shift
// change the operation), DM_DRAGLEAVE when the pointer leaves a window it
// asked, and DM_DROP on the release of the drag button when that window's
// last answer was DOR_DROP. Esc cancels; F1 sends DM_DROPHELP and ends the
// drag. Sends from other threads are served meanwhile. The pointer shows
// the drag image while the window under it accepts, the no-drop pointer
// otherwise.
//
// The drag information is shared: whoever holds it (the source from the
// allocation, a target from DrgAccessDraginfo) frees it once with
// DrgFreeDraginfo; it goes when the last holder freed it. Blocks and
// string handles are checked on every call; unknown ones are refused.
#pragma once

#include "platform/api/base.h"
#include "platform/api/gpi.h"

using HSTR = LHANDLE;  // a string handle

// ---------------------------------------------------------------------------
// Messages. mp1 of DM_DRAGOVER, DM_DRAGLEAVE, DM_DROP and DM_DROPHELP is the
// drag information. DM_DRAGOVER: mp2 the pointer on the desktop (x low, y
// high); the reply has a DOR_ indicator in its low word and the operation
// the target would do in its high word.
constexpr ULONG DM_DISCARDOBJECT = 0x031F;
constexpr ULONG DM_PRINTOBJECT = 0x0320;    // mp2 the PRINTDEST
constexpr ULONG DM_DRAGOVERNOTIFY = 0x0321;
constexpr ULONG DM_RENDERFILE = 0x0322;
constexpr ULONG DM_FILERENDERED = 0x0323;
constexpr ULONG DM_DRAGERROR = 0x0324;
constexpr ULONG DM_EMPHASIZETARGET = 0x0325;
constexpr ULONG DM_DRAGFILECOMPLETE = 0x0326;
constexpr ULONG DM_RENDERPREPARE = 0x0327;
constexpr ULONG DM_RENDER = 0x0329;          // mp1 a DRAGTRANSFER; reply TRUE: the source renders
constexpr ULONG DM_RENDERCOMPLETE = 0x032A;  // mp1 a DRAGTRANSFER
constexpr ULONG DM_ENDCONVERSATION = 0x032B; // mp1 the item id, mp2 DMFL_TARGET*
constexpr ULONG DM_DROPHELP = 0x032C;
constexpr ULONG DM_DRAGLEAVE = 0x032D;
constexpr ULONG DM_DRAGOVER = 0x032E;
constexpr ULONG DM_DROP = 0x032F;

// Operations: the usOperation of the drag information (from Ctrl and Shift:
// none DO_DEFAULT, Ctrl DO_COPY, Shift DO_MOVE, both DO_LINK) and the high
// word of a DM_DRAGOVER reply.
constexpr USHORT DO_COPY = 0x0010;
constexpr USHORT DO_MOVE = 0x0020;
constexpr USHORT DO_LINK = 0x0018;
constexpr USHORT DO_DEFAULT = 0xBFFE;
constexpr USHORT DO_UNKNOWN = 0xBFFF;
// What an item allows (fsSupportedOps).
constexpr USHORT DO_COPYABLE = 0x0001;
constexpr USHORT DO_MOVEABLE = 0x0002;
constexpr USHORT DO_LINKABLE = 0x0004;

// Drop indicators: the low word of a DM_DRAGOVER reply.
constexpr USHORT DOR_NODROP = 0;     // not here, not now
constexpr USHORT DOR_DROP = 1;       // a release drops
constexpr USHORT DOR_NODROPOP = 2;   // not with this operation
constexpr USHORT DOR_NEVERDROP = 3;  // not at all: the window is not asked again until the pointer leaves it

// Replies of DM_PRINTOBJECT.
constexpr ULONG DRR_SOURCE = 1;
constexpr ULONG DRR_TARGET = 2;
constexpr ULONG DRR_ABORT = 3;

// Second parameter of DM_ENDCONVERSATION.
constexpr ULONG DMFL_TARGETSUCCESSFUL = 0x0001;
constexpr ULONG DMFL_TARGETFAIL = 0x0002;

// Drag image kinds.
constexpr ULONG DRG_ICON = 0x0001;    // hImage is a pointer
constexpr ULONG DRG_BITMAP = 0x0002;  // hImage is a bitmap

// ---------------------------------------------------------------------------
// Records.

// One dragged item: 36 bytes.
struct DRAGITEM {
    HWND hwndItem;            // the window that describes the item
    ULONG ulItemID;
    HSTR hstrType;            // "Plain Text", ...
    HSTR hstrRMF;             // rendering mechanisms and formats, "<DRM_OS2FILE,DRF_TEXT>"
    HSTR hstrContainerName;   // for files: the directory, ending in '/'
    HSTR hstrSourceName;      // for files: the file name
    HSTR hstrTargetName;      // suggested name at the target
    SHORT cxOffset;           // the image's place relative to the pointer
    SHORT cyOffset;
    USHORT fsControl;
    USHORT fsSupportedOps;    // DO_COPYABLE, DO_MOVEABLE, DO_LINKABLE
};
using PDRAGITEM = DRAGITEM*;
static_assert(sizeof(DRAGITEM) == 36);

// The drag information: this header, followed by cditem DRAGITEMs.
struct DRAGINFO {
    ULONG cbDraginfo;     // header and items
    USHORT cbDragitem;    // sizeof(DRAGITEM)
    USHORT usOperation;   // DO_*
    HWND hwndSource;      // set by DrgDrag; 0 for a drop from the host
    SHORT xDrop;          // the pointer on the desktop at the last DM_DRAGOVER
    SHORT yDrop;
    USHORT cditem;
    USHORT usReserved;
};
using PDRAGINFO = DRAGINFO*;

// What the pointer shows while it drags: 24 bytes.
struct DRAGIMAGE {
    USHORT cb;
    USHORT cptl;          // points of a polygon image (not used)
    LHANDLE hImage;       // with DRG_ICON a pointer handle
    SIZEL sizlStretch;
    ULONG fl;             // DRG_*
    SHORT cxOffset;
    SHORT cyOffset;
};
using PDRAGIMAGE = DRAGIMAGE*;
static_assert(sizeof(DRAGIMAGE) == 24);

// A render conversation between target and source (DM_RENDER).
struct DRAGTRANSFER {
    ULONG cb;
    HWND hwndClient;      // the target
    PDRAGITEM pditem;
    HSTR hstrSelectedRMF;
    HSTR hstrRenderToName;
    ULONG ulTargetInfo;
    USHORT usOperation;
    USHORT fsReply;
};
using PDRAGTRANSFER = DRAGTRANSFER*;

// The print destination of DM_PRINTOBJECT.
struct PRINTDEST {
    ULONG cb;
    LONG lType;
    PSZ pszToken;
    LONG lCount;
    PDEVOPENDATA pdopData;  // laid out as a DEVOPENSTRUC
    ULONG fl;
    PSZ pszPrinter;
};
using PPRINTDEST = PRINTDEST*;

// ---------------------------------------------------------------------------
// String handles: a copy of the text under a 32-bit handle, never reused.

HSTR DrgAddStrHandle(PCSZ psz);         // 0 for a null text
BOOL DrgDeleteStrHandle(HSTR hstr);
// Copies the text into the buffer, cut to cbBuffer - 1 characters and ended
// with a NUL; returns the characters copied (0 for an unknown handle).
ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer);
ULONG DrgQueryStrNameLen(HSTR hstr);    // 0 for an unknown handle

// ---------------------------------------------------------------------------
// Drag information.

// A block for cditem items (1 to 65535), zeroed, usOperation DO_DEFAULT;
// null for any other count.
PDRAGINFO DrgAllocDraginfo(ULONG cditem);
// Another holder: it frees the block once too. FALSE for an unknown block.
BOOL DrgAccessDraginfo(PDRAGINFO pdinfo);
BOOL DrgFreeDraginfo(PDRAGINFO pdinfo);
// Deletes the string handles of every item (and sets them to 0).
BOOL DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo);
ULONG DrgQueryDragitemCount(PDRAGINFO pdinfo);
// Item iItem of the block; null for an index outside it.
PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG iItem);
// Copies an item in (DrgSetDragitem) or out (DrgQueryDragitem); cbBuffer
// must be sizeof(DRAGITEM) and iItem inside the block.
BOOL DrgSetDragitem(PDRAGINFO pdinfo, const DRAGITEM* pditem, ULONG cbBuffer, ULONG iItem);
BOOL DrgQueryDragitem(PDRAGINFO pdinfo, ULONG cbBuffer, PDRAGITEM pditem, ULONG iItem);

// Drags the block's items from hwndSource, a window of the calling thread,
// until the button vkTerminate names (VK_BUTTON1..3, or VK_ENDDRAG for
// button 2) is released. Returns the window the items were dropped on, 0
// when nothing was dropped. Refused (0 at once) without valid drag
// information, for a window of another thread, and while a drag runs.
HWND DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, const DRAGIMAGE* pdimg, ULONG cdimg, LONG vkTerminate,
             PVOID pRsvd);
// The drag running now: its source window, 0 when none runs.
HWND DrgQueryDragSource();

// ---------------------------------------------------------------------------
// Render conversations.

// cdxfer zeroed records (1 to 65535), held by the caller; null otherwise.
PDRAGTRANSFER DrgAllocDragtransfer(ULONG cdxfer);
// Gives up one hold of the block holding pdxfer (any of its records).
BOOL DrgFreeDragtransfer(PDRAGTRANSFER pdxfer);
// Sends a conversation message. For DM_RENDER the receiver gets a hold of
// the transfer in mp1, which it frees.
MRESULT DrgSendTransferMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
