// Frame windows: title bar, system menu, min/max buttons, border, menu bar and client.
#pragma once

#include "platform/api/base.h"

// Frame-creation flags.
constexpr ULONG FCF_TITLEBAR = 0x0001;
constexpr ULONG FCF_SYSMENU = 0x0002;
constexpr ULONG FCF_MENU = 0x0004;
constexpr ULONG FCF_SIZEBORDER = 0x0008;
constexpr ULONG FCF_MINBUTTON = 0x0010;
constexpr ULONG FCF_MAXBUTTON = 0x0020;
constexpr ULONG FCF_MINMAX = 0x0030;
constexpr ULONG FCF_VERTSCROLL = 0x0040;
constexpr ULONG FCF_HORZSCROLL = 0x0080;
constexpr ULONG FCF_DLGBORDER = 0x0100;
constexpr ULONG FCF_BORDER = 0x0200;
constexpr ULONG FCF_SHELLPOSITION = 0x0400;
constexpr ULONG FCF_TASKLIST = 0x0800;
constexpr ULONG FCF_ICON = 0x4000;
constexpr ULONG FCF_ACCELTABLE = 0x8000;

// Frame styles.
constexpr ULONG FS_NOBYTEALIGN = 0x0010;

// Ids of the frame's controls.
constexpr ULONG FID_SYSMENU = 0x8002;
constexpr ULONG FID_TITLEBAR = 0x8003;
constexpr ULONG FID_MINMAX = 0x8004;
constexpr ULONG FID_MENU = 0x8005;
constexpr ULONG FID_VERTSCROLL = 0x8006;
constexpr ULONG FID_HORZSCROLL = 0x8007;
constexpr ULONG FID_CLIENT = 0x8008;
