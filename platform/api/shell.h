// Shell services of the window system. So far: the help manager.
//
// A help instance shows the panels of one help library in a help window of
// its own. The instance is itself a window (an object window); programs talk
// to it by sending it the HM_ messages below, and associate it with their
// frame windows. Texts (titles, panel and file names) are code page 850.
#pragma once

#include "platform/api/base.h"

// ---------------------------------------------------------------------------
// Help-manager messages, sent to a help instance. Each replies 0 on success
// or one of the HMERR_ codes.
constexpr ULONG HM_DISMISS_WINDOW = 545;        // close the help window
constexpr ULONG HM_DISPLAY_HELP = 546;          // mp1 panel id or name, mp2 HM_RESOURCEID/HM_PANELNAME
constexpr ULONG HM_EXT_HELP = 547;              // general help: the contents
constexpr ULONG HM_SET_ACTIVE_WINDOW = 548;     // mp1 active window, mp2 window to place the help window by
constexpr ULONG HM_LOAD_HELP_TABLE = 549;       // mp1 table id (low word) | 0xFFFF (high word), mp2 module
constexpr ULONG HM_SET_HELP_WINDOW_TITLE = 551; // mp1 title
constexpr ULONG HM_SET_SHOW_PANEL_ID = 552;     // mp1 HM_PANELID_*
constexpr ULONG HM_REPLACE_HELP_FOR_HELP = 553; // mp1 panel id of the help on using help
constexpr ULONG HM_HELP_INDEX = 554;            // the index of panel titles
constexpr ULONG HM_HELP_CONTENTS = 555;         // the table of contents
constexpr ULONG HM_KEYS_HELP = 556;             // the keys panel the active window names
constexpr ULONG HM_SET_HELP_LIBRARY_NAME = 557; // mp1 file name: load another library
constexpr ULONG HM_SET_COVERPAGE_SIZE = 573;    // mp1 PRECTL: the help window's size and place
// Sent by the help instance to the active window on HM_KEYS_HELP; the
// window replies with the id of its keys panel (0: none).
constexpr ULONG HM_QUERY_KEYS_HELP = 592;

// Second parameter of HM_DISPLAY_HELP: what the first one holds.
constexpr ULONG HM_RESOURCEID = 0;  // a panel id (low 16 bits); id 0: the help on using help
constexpr ULONG HM_PANELNAME = 1;   // the address of a panel name

// First parameter of HM_SET_SHOW_PANEL_ID and the fShowPanelId field.
constexpr ULONG HM_PANELID_HIDE = 0;
constexpr ULONG HM_PANELID_SHOW = 1;
constexpr ULONG HM_PANELID_TOGGLE = 2;

// Replies of the HM_ messages and the return code of WinCreateHelpInstance.
constexpr ULONG HMERR_NO_LIBRARY = 0x1001;         // the library is missing or damaged
constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x1002;    // no such panel in the library
constexpr ULONG HMERR_INVALID_PARAMETER = 0x1003;  // a parameter out of range or null
constexpr ULONG HMERR_NO_HELP_TABLE = 0x1004;      // help tables are not kept in our modules
constexpr ULONG HMERR_NO_WINDOW = 0x1005;          // the instance's window cannot be created

// ---------------------------------------------------------------------------
// Creating a help instance.

// Help tables (window to panel maps) are not supported; only the pointer
// type is declared, for the field below.
struct HELPTABLE;
using PHELPTABLE = HELPTABLE*;

// The initialisation record. Its fields, in order, were 32-bit words on the
// original system, 44 bytes in all; callers put HELPINIT_CB in `cb`, which
// the layer accepts as it accepts sizeof(HELPINIT).
struct HELPINIT {
    ULONG cb;
    ULONG ulReturnCode;                // set by WinCreateHelpInstance: 0 or HMERR_*
    PSZ pszTutorialName;               // not used
    PHELPTABLE phtHelpTable;           // must be null
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;  // not used
    ULONG idAccelTable;                // not used
    ULONG idActionBar;                 // not used
    PSZ pszHelpWindowTitle;            // null: no title
    ULONG fShowPanelId;                // HM_PANELID_HIDE or HM_PANELID_SHOW
    PSZ pszHelpLibraryName;            // a path, or a file name next to the program
};
using PHELPINIT = HELPINIT*;
constexpr ULONG HELPINIT_CB = 44;

// Creates a help instance and loads its library. The instance is created
// even when the library is missing or damaged (ulReturnCode then says so):
// it shows nothing until HM_SET_HELP_LIBRARY_NAME names a good one.
// Returns 0 for a null or too short record, for a help table
// (ulReturnCode HMERR_NO_HELP_TABLE), or when no window can be created
// (HMERR_NO_WINDOW).
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinit);
// Closes the help window, drops the associations and destroys the instance.
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
// Associates the instance with a window (usually a frame); hwndApp 0 drops
// every association of the instance.
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
// The instance associated with the window or the nearest of its parents and
// owners that has one; 0 when none has.
HWND WinQueryHelpInstance(HWND hwndApp);
