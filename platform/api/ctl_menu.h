// Menus: action bars, pull-downs and pop-up menus.
//
// A menu is a window of class "#4" holding a list of items. An action bar
// (MS_ACTIONBAR) lays its items out in rows; any other menu lays them out in
// columns. A pull-down is a menu window of its own, named by the
// hwndSubMenu of its submenu item; it is owned by the menu that holds the
// item and lives hidden on the desktop until it is opened.
//
// Notifications go to the owner of the menu that started menu mode (for an
// action bar: its frame, which passes them on to its client), all sent:
//   WM_INITMENU    mp1 = id of the menu about to open (a pull-down's id is
//                  its submenu item's id), mp2 = its window;
//   WM_MENUSELECT  mp1 = (item id, fPostCommand), mp2 = the menu holding
//                  the item; sent whenever the highlight moves to an item,
//                  and with fPostCommand TRUE just before a command is
//                  posted. The result is not looked at;
//   WM_MENUEND     mp1 = id of the menu that closed, mp2 = its window; for
//                  every pull-down that closes (innermost first) and for the
//                  menu that started menu mode when it ends.
// Choosing an item posts WM_COMMAND (mp1 = item id, mp2 = (CMDSRC_MENU,
// TRUE when chosen with the mouse)) to that owner; MIS_SYSCOMMAND items post
// WM_SYSCOMMAND and MIS_HELP items WM_HELP the same way. Disabled items,
// separators and MIS_STATIC items are never chosen.
//
// Menu mode is a modal loop on the menu's thread: it serves sends from other
// threads and dispatches everything but keyboard and mouse input, which it
// takes for itself. A WM_QUIT ends menu mode and is posted again.
//
// Keyboard. A frame passes every WM_CHAR it does not use to its FID_MENU
// window; the action bar takes F10, a lone Alt (the KC_LONEKEY release) and
// Alt with the mnemonic of one of its items, and returns TRUE for a key it
// took. In menu mode: arrows move, Enter chooses, Esc closes one level, a
// mnemonic chooses its item, F10 or Alt leave.
//
// Frame layout. The frame asks its action bar how high it wants to be for a
// given width with MM_QUERYBARHEIGHT and gives it that height below the
// title bar.
//
// System menu. WinCreateSystemMenu makes the pop-up of a frame's system
// menu (Restore, Move, Size, Minimize, Maximize, Close; MIS_SYSCOMMAND
// items with the SC_* ids); the frame shows it with WinPopupMenu and hears
// the choice as WM_SYSCOMMAND.
#pragma once

#include "platform/api/base.h"

// Menu styles.
constexpr ULONG MS_ACTIONBAR = 0x0001;
constexpr ULONG MS_TITLEBUTTON = 0x0002;
constexpr ULONG MS_VERTICALFLIP = 0x0004;

// Menu-item styles.
constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_BITMAP = 0x0002;
constexpr USHORT MIS_SEPARATOR = 0x0004;
constexpr USHORT MIS_OWNERDRAW = 0x0008;
constexpr USHORT MIS_SUBMENU = 0x0010;
constexpr USHORT MIS_MULTMENU = 0x0020;
constexpr USHORT MIS_SYSCOMMAND = 0x0040;
constexpr USHORT MIS_HELP = 0x0080;
constexpr USHORT MIS_STATIC = 0x0100;
constexpr USHORT MIS_BUTTONSEPARATOR = 0x0200;
constexpr USHORT MIS_BREAK = 0x0400;
constexpr USHORT MIS_BREAKSEPARATOR = 0x0800;

// Menu-item attributes.
constexpr USHORT MIA_NODISMISS = 0x0020;
constexpr USHORT MIA_FRAMED = 0x1000;
constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT MIA_DISABLED = 0x4000;
constexpr USHORT MIA_HILITED = 0x8000;

// Positions and results. -1 is a value no position and no item id takes:
// MIT_END as a position appends, MIT_NONE means no item, MIT_ERROR a
// failure.
constexpr SHORT MIT_END = -1;
constexpr SHORT MIT_NONE = -1;
constexpr SHORT MIT_ERROR = -1;

// A menu item as MM_INSERTITEM, MM_QUERYITEM and MM_SETITEM pass it. The
// text travels separately (the second parameter of MM_INSERTITEM); hItem is
// kept as given and never read by the menu.
struct MENUITEM {
    SHORT iPosition;     // 0-based; MIT_END appends
    USHORT afStyle;      // MIS_*
    USHORT afAttribute;  // MIA_*
    USHORT id;           // the command number
    HWND hwndSubMenu;    // the pull-down of a MIS_SUBMENU item
    ULONG_PTR hItem;     // the caller's handle (a text, a bitmap, data)
};
using PMENUITEM = MENUITEM*;

// Menu messages. Where "(id, fIncludeSubmenus)" is written the first
// parameter holds the item id in the low and the flag in the high 16 bits;
// with the flag set the pull-downs are searched too.
constexpr ULONG MM_INSERTITEM = 0x0180;           // mp1 PMENUITEM, mp2 text -> position or MIT_ERROR
constexpr ULONG MM_DELETEITEM = 0x0181;           // (id, fIncludeSubmenus) -> items left; destroys the pull-down
constexpr ULONG MM_QUERYITEM = 0x0182;            // (id, fIncludeSubmenus), mp2 PMENUITEM -> TRUE if found
constexpr ULONG MM_SETITEM = 0x0183;              // (0, fIncludeSubmenus), mp2 PMENUITEM -> TRUE; the item with that id takes the record
constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;       // -> number of items
constexpr ULONG MM_STARTMENUMODE = 0x0185;        // mp1 (fShowSubmenu, 0) -> TRUE; runs menu mode on an action bar
constexpr ULONG MM_ENDMENUMODE = 0x0186;          // -> TRUE; ends menu mode, from any thread
constexpr ULONG MM_REMOVEITEM = 0x0188;           // (id, fIncludeSubmenus) -> items left; keeps the pull-down
constexpr ULONG MM_SELECTITEM = 0x0189;           // (id or MIT_NONE, fIncludeSubmenus) -> TRUE if found; moves the highlight
constexpr ULONG MM_QUERYSELITEMID = 0x018A;       // -> id of the highlighted item or MIT_NONE
constexpr ULONG MM_QUERYITEMTEXT = 0x018B;        // mp1 (id, cchMax), mp2 buffer -> characters copied (cut to the buffer)
constexpr ULONG MM_QUERYITEMTEXTLENGTH = 0x018C;  // mp1 id -> text length
constexpr ULONG MM_SETITEMHANDLE = 0x018D;        // mp1 id, mp2 handle -> TRUE
constexpr ULONG MM_SETITEMTEXT = 0x018E;          // mp1 id, mp2 text -> TRUE
constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018F;   // (id, fIncludeSubmenus) -> position in its menu or MIT_NONE
constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190;   // mp1 position -> id or MIT_ERROR
constexpr ULONG MM_QUERYITEMATTR = 0x0191;        // (id, fIncludeSubmenus), mp2 mask -> attributes & mask
constexpr ULONG MM_SETITEMATTR = 0x0192;          // (id, fIncludeSubmenus), mp2 (mask, values) -> TRUE if found
constexpr ULONG MM_ISITEMVALID = 0x0193;          // (id, fIncludeSubmenus) -> TRUE if it exists and could be chosen
constexpr ULONG MM_QUERYITEMRECT = 0x0194;        // (id, fIncludeSubmenus), mp2 PRECTL -> TRUE; in its menu's window
constexpr ULONG MM_QUERYBARHEIGHT = 0x019F;       // mp1 width in pels -> height in pels the items need

// WinPopupMenu options.
constexpr ULONG PU_POSITIONONITEM = 0x0001;    // idItem lies under the point
constexpr ULONG PU_HCONSTRAIN = 0x0002;        // kept on the screen horizontally
constexpr ULONG PU_VCONSTRAIN = 0x0004;        // kept on the screen vertically
constexpr ULONG PU_NONE = 0x0000;
constexpr ULONG PU_MOUSEBUTTON1DOWN = 0x0008;  // the button is down already: releasing it chooses
constexpr ULONG PU_MOUSEBUTTON2DOWN = 0x0010;
constexpr ULONG PU_MOUSEBUTTON3DOWN = 0x0018;
constexpr ULONG PU_SELECTITEM = 0x0020;        // idItem starts highlighted
constexpr ULONG PU_MOUSEBUTTON1 = 0x0040;      // buttons that may choose an item (none given: button 1)
constexpr ULONG PU_MOUSEBUTTON2 = 0x0080;
constexpr ULONG PU_MOUSEBUTTON3 = 0x0100;
constexpr ULONG PU_KEYBOARD = 0x0200;          // keys other than Esc work

// Creates a menu from a menu template of the module (0: the program's own
// resources): the menu window and a pull-down window for every submenu.
// Its parent and owner is hwndFrame; below a frame (a CS_FRAME window) it
// becomes the action bar with id FID_MENU, otherwise a menu with the
// template's id ready for WinPopupMenu. The menu is created hidden.
// Returns 0 when the template does not exist.
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);

// Shows hwndMenu as a pop-up menu of hwndOwner at (x, y) in hwndParent's
// coordinates (its top left corner there) and runs menu mode until it
// closes; the choice reaches hwndOwner as a posted WM_COMMAND. Returns FALSE
// when the menu could not be shown (a bad window, or menu mode running
// already on this thread).
BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs);

// Creates the pop-up of a frame's system menu, owned by hwndFrame and
// hidden. The frame enables and disables its items (MM_SETITEMATTR with the
// SC_* ids) to match its state and destroys it with itself.
HWND WinCreateSystemMenu(HWND hwndFrame);
