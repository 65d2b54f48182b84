// Combination boxes: an entry field over a list box.
#pragma once

#include "platform/api/base.h"

// Combination-box styles. Exactly one kind is meant to be set.
constexpr ULONG CBS_SIMPLE = 0x0001;
constexpr ULONG CBS_DROPDOWN = 0x0002;
constexpr ULONG CBS_DROPDOWNLIST = 0x0004;

// Combination-box notifications.
constexpr USHORT CBN_LBSELECT = 4;
constexpr USHORT CBN_ENTER = 7;
