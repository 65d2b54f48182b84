// The binary resource-module file: writing it (the resource compiler) and
// reading it back with every offset, size and count checked (the loader).
// The layout is described in docs/resources.md. All words are little-endian.
#pragma once

#include "platform/kernel/module.h"

#include <cstddef>
#include <vector>

namespace resmod {

enum class Kind : USHORT {
    String = 1,
    Message = 2,
    Menu = 3,
    Dialog = 4,
    Bitmap = 5,
    Pointer = 6,
};

constexpr char kMagic[4] = {'Z', 'L', 'R', 'M'};
constexpr USHORT kVersion = 1;
constexpr size_t kHeaderSize = 24;
constexpr size_t kEntrySize = 12;
constexpr size_t kChecksumOffset = 20;

// Limits of the format. Texts carry 16-bit lengths; the others keep a damaged
// or hostile file from asking for absurd amounts of memory or stack.
constexpr size_t kMaxTextLength = 0xFFFF;
constexpr size_t kMaxCount = 0xFFFF;
constexpr int kMaxMenuDepth = 8;
constexpr ULONG kMaxImageSide = 4096;
constexpr size_t kMaxModuleSize = 64u << 20;

// The style bit that makes a menu item a pull-down (MIS_SUBMENU).
constexpr USHORT kSubmenuStyle = 0x0010;

// Builds the bytes of a module file. False when something exceeds a limit
// above (the compiler reports those with their line first).
bool encodeModule(const ModuleContents& contents, std::vector<BYTE>& out);

// Reads and validates a whole module file. `out` is only written on success.
bool decodeModule(const BYTE* data, size_t size, ModuleContents& out);

// CRC-32 of the file with its checksum field taken as zero, and the helper
// that stores it (the writer, and tests that forge damaged files).
ULONG moduleChecksum(const BYTE* data, size_t size);
void storeModuleChecksum(BYTE* data, size_t size);

} // namespace resmod
