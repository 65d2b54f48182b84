// Resource modules inside the layer: the parsed contents of a module and the
// lookups the resource loaders (strings, messages, menus, dialogs, bitmaps,
// pointers) build on.
//
// A module file is read and fully validated when it is loaded; a lookup
// returns an already checked structure. Texts are code page 850 bytes. The
// returned pointers keep the module's data alive, so they stay valid after
// DosFreeModule.
//
// HMODULE 0 stands for the program's own resources: the module file next to
// the executable, named after it with ".res" appended (/x/bin/zelmar ->
// /x/bin/zelmar.res). It is loaded on first use; while it does not exist,
// every lookup in module 0 finds nothing.
#pragma once

#include "platform/api/base.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace resmod {

// One menu item. A submenu item (MIS_SUBMENU in `style`) carries its text
// and the items of its pull-down; a separator (MIS_SEPARATOR) has no text.
struct MenuItem {
    USHORT style = 0;      // MIS_* bits
    USHORT attribute = 0;  // MIA_* bits
    USHORT id = 0;         // command number
    std::string text;      // "~" marks the mnemonic, "\t" starts the accelerator text
    std::vector<MenuItem> items;

    bool operator==(const MenuItem&) const = default;
};

// A menu: the items of the action bar or pop-up, in order.
struct MenuTemplate {
    std::vector<MenuItem> items;

    bool operator==(const MenuTemplate&) const = default;
};

// A presentation parameter as WinSetPresParam takes it: strings include their
// terminating zero, numbers are 4-byte host-order words.
struct PresParam {
    ULONG id = 0;
    std::vector<BYTE> value;

    bool operator==(const PresParam&) const = default;
};

// One window of a dialog template. Positions and sizes are in dialog units,
// with the origin at the lower left of the parent; the dialog's own position
// is relative to its parent window, a control's to the dialog.
// A dialog unit is a quarter of the average character width (x) and an
// eighth of the character height (y) of the dialog's font.
struct WindowTemplate {
    std::string className;  // "#n" for the predefined class 0xFFFF0000 + n, else a registered name
    std::string text;
    ULONG style = 0;        // WS_* and the class's own style bits
    ULONG frameFlags = 0;   // FCF_* bits; dialogs only
    USHORT id = 0;
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;
    std::vector<PresParam> presParams;

    bool operator==(const WindowTemplate&) const = default;
};

// A dialog: the frame window ("#1", id = the template id, text = title)
// and its controls in creation (and Tab) order.
struct DialogTemplate {
    WindowTemplate frame;
    std::vector<WindowTemplate> controls;

    bool operator==(const DialogTemplate&) const = default;
};

// A bitmap or a pointer. Pels are 0xAARRGGBB words, rows from the bottom line
// up (the window system's origin is the lower left). Alpha 0xFF is opaque.
// The hotspot (pointers only) is a pel position counted from the lower left.
struct Image {
    ULONG cx = 0;
    ULONG cy = 0;
    LONG xHotspot = 0;
    LONG yHotspot = 0;
    std::vector<ULONG> pels;  // cx * cy entries

    bool operator==(const Image&) const = default;
};

// Everything a module holds, by resource id. Ids are 16 bits wide.
struct ModuleContents {
    std::map<USHORT, std::string> strings;
    std::map<USHORT, std::string> messages;
    std::map<USHORT, MenuTemplate> menus;
    std::map<USHORT, DialogTemplate> dialogs;
    std::map<USHORT, Image> bitmaps;
    std::map<USHORT, Image> pointers;

    bool operator==(const ModuleContents&) const = default;
};

// Loads a module from the bytes of a module file (what DosLoadModule does
// after reading the file). `name` is what DosQueryModuleName reports.
// Returns NO_ERROR and a new handle, or an error code and handle 0.
APIRET loadModuleFromMemory(const void* data, size_t size, const char* name, HMODULE* phmod);

// Lookups by module and id; null when the module or the resource does not
// exist. Ids above 0xFFFF never exist.
std::shared_ptr<const std::string> findString(HMODULE hmod, ULONG id);
std::shared_ptr<const std::string> findMessage(HMODULE hmod, ULONG id);
std::shared_ptr<const MenuTemplate> findMenu(HMODULE hmod, ULONG id);
std::shared_ptr<const DialogTemplate> findDialog(HMODULE hmod, ULONG id);
std::shared_ptr<const Image> findBitmap(HMODULE hmod, ULONG id);
std::shared_ptr<const Image> findPointer(HMODULE hmod, ULONG id);

// The file that holds the program's own resources (module 0).
std::string programModulePath();

} // namespace resmod
