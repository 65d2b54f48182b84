// Combination boxes: an entry field over a list box.
#pragma once

#include "platform/api/base.h"

// Combination-box styles. Exactly one kind is meant to be set; when several
// are, the lowest bit wins: CBS_SIMPLE over CBS_DROPDOWN over
// CBS_DROPDOWNLIST, and a box with none is CBS_SIMPLE. (A list-box style
// 0x4 added to CBS_SIMPLE or CBS_DROPDOWN therefore changes nothing.)
constexpr ULONG CBS_SIMPLE = 0x0001;       // list always shown below the field
constexpr ULONG CBS_DROPDOWN = 0x0002;     // editable field, list dropped down on demand
constexpr ULONG CBS_DROPDOWNLIST = 0x0004; // read-only field, list dropped down on demand
// The kind a style word stands for, by the rule above.
constexpr ULONG comboKind(ULONG style)
{
    return (style & CBS_SIMPLE) ? CBS_SIMPLE
           : (style & CBS_DROPDOWN) ? CBS_DROPDOWN
           : (style & CBS_DROPDOWNLIST) ? CBS_DROPDOWNLIST
                                        : CBS_SIMPLE;
}

// Combination-box messages. The box also takes the list-box messages (LM_*)
// and the entry-field messages (EM_*) and passes them to its parts.
constexpr ULONG CBM_SHOWLIST = 0x01C0;     // mp1 TRUE opens, FALSE closes the list
constexpr ULONG CBM_ISLISTSHOWING = 0x01C1;
constexpr ULONG CBM_HILITE = 0x01C2;       // mp1 TRUE/FALSE: the drop button drawn pressed
constexpr ULONG CBM_QUERYHILITE = 0x01C3;

// Window ids of the parts, children of the box (the list of a drop-down box
// is a pop-up over the desktop, owned by the box).
constexpr ULONG CBID_LIST = 0x029A;
constexpr ULONG CBID_EDIT = 0x029B;

// Combination-box notifications (WM_CONTROL to the owner, mp2 the box).
constexpr USHORT CBN_EFCHANGE = 1;    // the field's text changed
constexpr USHORT CBN_EFSCROLL = 2;
constexpr USHORT CBN_MEMERROR = 3;
constexpr USHORT CBN_LBSELECT = 4;    // the list's selection changed
constexpr USHORT CBN_LBSCROLL = 5;
constexpr USHORT CBN_SHOWLIST = 6;    // the list is about to open
constexpr USHORT CBN_ENTER = 7;       // Enter or a double click in the list
