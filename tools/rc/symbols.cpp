/*
 * Maps the fixed names a resource script may write in numeric expressions to their values.
 * kSymbols is a constant table of name and value pairs grouped by control kind, and builtinSymbol
 * scans it from the start for an exact match. Several names share one value: SLS_BOTTOM and
 * SLS_LEFT are both 0x0002, and FCF_MINMAX equals FCF_MINBUTTON | FCF_MAXBUTTON. Names with value
 * 0, such as BS_PUSHBUTTON, ES_LEFT and SLS_HORIZONTAL, add no bits when combined with '|'. Each
 * lookup yields one number per name; the table holds no expressions.
 */
#include "tools/rc/symbols.h"

#include "platform/api/win.h"
#include "platform/kernel/modulefile.h"

#include <algorithm>

namespace zrc {

namespace {

// One name and its value. The table is constexpr, so each name views a string literal that lives
// for the whole program.
struct Symbol {
    // Compared with ==, so matching is exact and case-sensitive: "ws_visible" is not found.
    std::string_view name;
    // 64 bits hold both the 32-bit style and flag masks and the negative colour indices, such as
    // CLR_DEFAULT at -3.
    int64_t value;
};

// Window styles, classes and presentation parameters come from the API
// header; the control, frame and menu bits are the window system's numbers.
constexpr Symbol kSymbols[] = {
    // Window styles.
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_PARENTCLIP", WS_PARENTCLIP},
    {"WS_SAVEBITS", WS_SAVEBITS},
    {"WS_SYNCPAINT", WS_SYNCPAINT},
    {"WS_MINIMIZED", WS_MINIMIZED},
    {"WS_MAXIMIZED", WS_MAXIMIZED},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    // Frame creation flags and frame styles.
    {"FCF_TITLEBAR", 0x0001},
    {"FCF_SYSMENU", 0x0002},
    {"FCF_MENU", 0x0004},
    {"FCF_SIZEBORDER", 0x0008},
    {"FCF_MINBUTTON", 0x0010},
    {"FCF_MAXBUTTON", 0x0020},
    {"FCF_MINMAX", 0x0030},
    {"FCF_VERTSCROLL", 0x0040},
    {"FCF_HORZSCROLL", 0x0080},
    {"FCF_DLGBORDER", 0x0100},
    {"FCF_BORDER", 0x0200},
    {"FCF_SHELLPOSITION", 0x0400},
    {"FCF_TASKLIST", 0x0800},
    {"FCF_ICON", 0x4000},
    {"FCF_ACCELTABLE", 0x8000},
    {"FS_NOBYTEALIGN", 0x0010},
    // Buttons. The low three bits are the kind of button.
    {"BS_PUSHBUTTON", 0x0000},
    {"BS_CHECKBOX", 0x0001},
    {"BS_AUTOCHECKBOX", 0x0002},
    {"BS_RADIOBUTTON", 0x0003},
    {"BS_AUTORADIOBUTTON", 0x0004},
    {"BS_3STATE", 0x0005},
    {"BS_AUTO3STATE", 0x0006},
    {"BS_USERBUTTON", 0x0007},
    {"BS_TEXT", 0x0010},
    {"BS_BITMAP", 0x0040},
    {"BS_ICON", 0x0080},
    {"BS_HELP", 0x0100},
    {"BS_DEFAULT", 0x0400},
    {"BS_NOPOINTERFOCUS", 0x0800},
    {"BS_NOBORDER", 0x1000},
    {"BS_AUTOSIZE", 0x4000},
    // Entry fields.
    {"ES_LEFT", 0x0000},
    {"ES_CENTER", 0x0001},
    {"ES_RIGHT", 0x0002},
    {"ES_AUTOSCROLL", 0x0004},
    {"ES_MARGIN", 0x0008},
    {"ES_AUTOTAB", 0x0010},
    {"ES_READONLY", 0x0020},
    {"ES_COMMAND", 0x0040},
    {"ES_UNREADABLE", 0x0080},
    {"ES_AUTOSIZE", 0x0200},
    // Combination boxes.
    {"CBS_SIMPLE", 0x0001},
    {"CBS_DROPDOWN", 0x0002},
    {"CBS_DROPDOWNLIST", 0x0004},
    // List boxes.
    {"LS_MULTIPLESEL", 0x0001},
    {"LS_OWNERDRAW", 0x0002},
    {"LS_NOADJUSTPOS", 0x0004},
    {"LS_HORZSCROLL", 0x0008},
    {"LS_EXTENDEDSEL", 0x0010},
    // Statics: the low three bits are the kind, DT_* align the text.
    {"SS_TEXT", 0x0001},
    {"SS_ICON", 0x0003},
    {"SS_BITMAP", 0x0004},
    {"SS_GROUPBOX", 0x0005},
    {"SS_AUTOSIZE", 0x0040},
    {"DT_LEFT", 0x0000},
    {"DT_CENTER", 0x0100},
    {"DT_RIGHT", 0x0200},
    {"DT_VCENTER", 0x0400},
    {"DT_MNEMONIC", 0x2000},
    {"DT_WORDBREAK", 0x4000},
    // Scroll bars.
    {"SBS_HORZ", 0x0000},
    {"SBS_VERT", 0x0001},
    // Sliders.
    {"SLS_HORIZONTAL", 0x0000},
    {"SLS_VERTICAL", 0x0001},
    {"SLS_CENTER", 0x0000},
    {"SLS_BOTTOM", 0x0002},
    {"SLS_LEFT", 0x0002},
    {"SLS_TOP", 0x0004},
    {"SLS_RIGHT", 0x0004},
    {"SLS_SNAPTOINCREMENT", 0x0008},
    {"SLS_BUTTONSLEFT", 0x0010},
    {"SLS_BUTTONSBOTTOM", 0x0010},
    {"SLS_BUTTONSRIGHT", 0x0020},
    {"SLS_BUTTONSTOP", 0x0020},
    {"SLS_OWNERDRAW", 0x0040},
    {"SLS_READONLY", 0x0080},
    {"SLS_RIBBONSTRIP", 0x0100},
    {"SLS_HOMELEFT", 0x0000},
    {"SLS_HOMEBOTTOM", 0x0000},
    {"SLS_HOMERIGHT", 0x0200},
    {"SLS_HOMETOP", 0x0200},
    {"SLS_PRIMARYSCALE1", 0x0000},
    {"SLS_PRIMARYSCALE2", 0x0400},
    // Spin buttons.
    {"SPBS_SERVANT", 0x0000},
    {"SPBS_ALLCHARACTERS", 0x0000},
    {"SPBS_NUMERICONLY", 0x0001},
    {"SPBS_READONLY", 0x0002},
    {"SPBS_JUSTRIGHT", 0x0004},
    {"SPBS_JUSTLEFT", 0x0008},
    {"SPBS_JUSTCENTER", 0x000C},
    {"SPBS_MASTER", 0x0010},
    {"SPBS_NOBORDER", 0x0020},
    {"SPBS_FASTSPIN", 0x0100},
    // Menu item styles and attributes.
    {"MIS_TEXT", 0x0001},
    {"MIS_SEPARATOR", 0x0004},
    {"MIS_SUBMENU", resmod::kSubmenuStyle},
    {"MIS_SYSCOMMAND", 0x0040},
    {"MIS_HELP", 0x0080},
    {"MIS_STATIC", 0x0100},
    {"MIS_BUTTONSEPARATOR", 0x0200},
    {"MIS_BREAK", 0x0400},
    {"MIS_BREAKSEPARATOR", 0x0800},
    {"MIA_NODISMISS", 0x0020},
    {"MIA_FRAMED", 0x1000},
    {"MIA_CHECKED", 0x2000},
    {"MIA_DISABLED", 0x4000},
    {"MIA_HILITED", 0x8000},
    // Predefined window classes.
    {"WC_FRAME", WC_FRAME},
    {"WC_COMBOBOX", WC_COMBOBOX},
    {"WC_BUTTON", WC_BUTTON},
    {"WC_MENU", WC_MENU},
    {"WC_STATIC", WC_STATIC},
    {"WC_ENTRYFIELD", WC_ENTRYFIELD},
    {"WC_LISTBOX", WC_LISTBOX},
    {"WC_SCROLLBAR", WC_SCROLLBAR},
    {"WC_TITLEBAR", WC_TITLEBAR},
    {"WC_MLE", WC_MLE},
    {"WC_SPINBUTTON", WC_SPINBUTTON},
    {"WC_CONTAINER", WC_CONTAINER},
    {"WC_SLIDER", WC_SLIDER},
    {"WC_NOTEBOOK", WC_NOTEBOOK},
    // Presentation parameters.
    {"PP_FOREGROUNDCOLOR", PP_FOREGROUNDCOLOR},
    {"PP_FOREGROUNDCOLORINDEX", PP_FOREGROUNDCOLORINDEX},
    {"PP_BACKGROUNDCOLOR", PP_BACKGROUNDCOLOR},
    {"PP_BACKGROUNDCOLORINDEX", PP_BACKGROUNDCOLORINDEX},
    {"PP_HILITEFOREGROUNDCOLOR", PP_HILITEFOREGROUNDCOLOR},
    {"PP_HILITEFOREGROUNDCOLORINDEX", PP_HILITEFOREGROUNDCOLORINDEX},
    {"PP_HILITEBACKGROUNDCOLOR", PP_HILITEBACKGROUNDCOLOR},
    {"PP_HILITEBACKGROUNDCOLORINDEX", PP_HILITEBACKGROUNDCOLORINDEX},
    {"PP_DISABLEDFOREGROUNDCOLOR", PP_DISABLEDFOREGROUNDCOLOR},
    {"PP_DISABLEDFOREGROUNDCOLORINDEX", PP_DISABLEDFOREGROUNDCOLORINDEX},
    {"PP_BORDERCOLOR", PP_BORDERCOLOR},
    {"PP_BORDERCOLORINDEX", PP_BORDERCOLORINDEX},
    {"PP_FONTNAMESIZE", PP_FONTNAMESIZE},
    // Colour indices.
    {"CLR_DEFAULT", -3},
    {"CLR_WHITE", -2},
    {"CLR_BLACK", -1},
    {"CLR_BACKGROUND", 0},
    {"CLR_BLUE", 1},
    {"CLR_RED", 2},
    {"CLR_PINK", 3},
    {"CLR_GREEN", 4},
    {"CLR_CYAN", 5},
    {"CLR_YELLOW", 6},
    {"CLR_NEUTRAL", 7},
    {"CLR_DARKGRAY", 8},
    {"CLR_DARKBLUE", 9},
    {"CLR_DARKRED", 10},
    {"CLR_DARKPINK", 11},
    {"CLR_DARKGREEN", 12},
    {"CLR_DARKCYAN", 13},
    {"CLR_BROWN", 14},
    {"CLR_PALEGRAY", 15},
};

} // namespace

// A linear search over the whole table on each call; the first entry whose name matches wins.
bool builtinSymbol(std::string_view name, int64_t& value)
{
    // The lambda compares string_views, so the name needs no terminating zero and may be a slice
    // of larger script text.
    auto it = std::find_if(std::begin(kSymbols), std::end(kSymbols), [&](const Symbol& s) { return s.name == name; });
    // An unknown name leaves value unchanged, so the caller must not read it after false.
    if (it == std::end(kSymbols))
        return false;
    // value is written only on a match.
    value = it->value;
    return true;
}

} // namespace zrc
