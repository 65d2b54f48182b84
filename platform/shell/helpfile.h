// The help library file: its contents as the help manager sees them, writing
// it (the help compiler) and reading it back with every offset, size, count
// and reference checked (the loader). The layout is described in
// docs/help.md. All words are little-endian; texts are code page 850 bytes.
#pragma once

#include "platform/api/base.h"

#include <cstddef>
#include <string>
#include <vector>

namespace help {

// A piece of text inside a block: plain, emphasised, or a link to a panel.
struct Run {
    enum class Kind : BYTE { Text = 1, Emphasis = 2, Link = 3 };
    Kind kind = Kind::Text;
    USHORT target = 0;  // the panel a link leads to; 0 for other runs
    std::string text;

    bool operator==(const Run&) const = default;
};

// A paragraph, a heading or one item of a bulleted list. A list is a
// sequence of list items.
struct Block {
    enum class Kind : BYTE { Paragraph = 1, Heading = 2, ListItem = 3 };
    Kind kind = Kind::Paragraph;
    std::vector<Run> runs;

    bool operator==(const Block&) const = default;
};

struct Panel {
    USHORT id = 0;       // 1 to 65535
    std::string name;    // empty: the panel has no name
    std::string title;
    std::vector<Block> blocks;

    bool operator==(const Panel&) const = default;
};

// One line of the table of contents; level 0 is the outermost.
struct ContentsEntry {
    USHORT panel = 0;
    USHORT level = 0;

    bool operator==(const ContentsEntry&) const = default;
};

// A text of the help window itself (its buttons, the names of its own
// pages), given by the library so that it speaks the library's language.
struct Label {
    enum class Key : USHORT { Contents = 1, Back = 2, Close = 3, Index = 4 };
    Key key = Key::Contents;
    std::string text;

    bool operator==(const Label&) const = default;
};
constexpr USHORT kLabelKeyCount = 4;

// The label the help window uses when the library gives none.
const char* defaultLabel(Label::Key key);
// The name of a label in help sources ("contents", "back", ...).
const char* labelName(Label::Key key);

struct LibraryData {
    std::string title;
    std::vector<Panel> panels;  // sorted by id
    std::vector<ContentsEntry> contents;
    std::vector<Label> labels;  // each key at most once, in any order

    bool operator==(const LibraryData&) const = default;
};

constexpr char kMagic[4] = {'Z', 'L', 'H', 'P'};
// Version 2 added the labels to the library record; version 1 files, which
// have none, are still read.
constexpr USHORT kVersion = 2;
constexpr USHORT kOldestVersion = 1;
constexpr size_t kHeaderSize = 32;
constexpr size_t kEntrySize = 12;
constexpr size_t kChecksumOffset = 28;

// Limits of the format beyond its 16-bit fields.
constexpr size_t kMaxTitleLength = 255;    // library and panel titles, panel names
constexpr USHORT kMaxContentsLevel = 7;
constexpr size_t kMaxFileSize = 16u << 20;

// The panel with the id in panels sorted by id; null when there is none.
const Panel* findPanel(const std::vector<Panel>& panels, USHORT id);

// Whether a text can stand in a help file: no control characters (bytes
// below 0x20 and 0x7F); the viewer lays out everything else as it is.
bool isPrintableText(const std::string& text);

// Whether a panel name is well formed: a letter or '_', then letters,
// digits, '_', '-' and '.'; at most kMaxTitleLength bytes.
bool isValidPanelName(const std::string& name);

// Compares panel names the way lookups do: ASCII letters without case.
bool samePanelName(const std::string& a, const std::string& b);

// Builds the bytes of a help file. False when the data breaks a rule the
// loader checks or holds what the file cannot carry (a target on a run that
// is no link); the compiler reports those with their line first.
bool encodeLibrary(const LibraryData& library, std::vector<BYTE>& out);

// Reads and validates a whole help file. `out` is only written on success.
bool decodeLibrary(const BYTE* data, size_t size, LibraryData& out);

// The checksum of a help file and the helper that stores it (the writer, and
// tests that forge damaged files).
ULONG libraryChecksum(const BYTE* data, size_t size);
void storeLibraryChecksum(BYTE* data, size_t size);

} // namespace help
