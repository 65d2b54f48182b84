// What the editor control keeps outside its windows: the per-file settings
// record and the window position record in the profile (little-endian, at
// their exact sizes), the profile keys they are stored under, and the name
// and command line of the DVI viewer for a document.
#pragma once

#include "framework/core/ORect.h"
#include "framework/core/OWindow.h"
#include "platform/api/base.h"

#include <string>

namespace editorrecords {

constexpr ULONG SETTINGS_SIZE = 360;
constexpr ULONG POSITION_SIZE = 48;
// Longest key the profile stores; longer ones get no record.
constexpr size_t MAX_KEY_LENGTH = 255;

struct Settings {
    ORect frame;             // the frame window's rectangle
    ULONG wrapAtColumn = 0;  // automatic line break at a column
    ULONG wrapAtEdge = 0;    // automatic line break at the window's edge
    LONG wrapColumn = 0;
    SHORT fontName = 0;      // 0 Courier, 1 System Proportional
    SHORT fontSize = 0;      // 0, 2 or 4 for 8, 10 and 12
};

void encodeSettings(const Settings& settings, unsigned char (&out)[SETTINGS_SIZE]);
// False unless the data is a whole record.
bool decodeSettings(const void* data, ULONG size, Settings* settings);

void encodePosition(const ORestorePosition& position, unsigned char (&out)[POSITION_SIZE]);
bool decodePosition(const void* data, ULONG size, ORestorePosition* position);

// "editor_" and the file name, or with "_position" after it; false (no key)
// for an empty name or a key longer than the profile keeps.
bool settingsKey(const char* fileName, std::string* key);
bool positionKey(const char* fileName, std::string* key);

// The document's DVI file: a name ending in ".tex" (in any case) with
// ".dvi" in place of that ending, the rest kept as it is; false for any
// other name.
bool dviName(const char* fileName, std::string* dvi);
// The viewer's argument string for DosStartSession: the name as one
// argument (quoted when it holds a blank); false when it cannot be one (a
// double quote or a line end in the name).
bool viewerArguments(const std::string& dvi, std::string* arguments);

} // namespace editorrecords
