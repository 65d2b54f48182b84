// The tool's configuration file zelmar.cfg and the directories every other
// path derives from. Everything here is plain logic on strings and files, so
// it runs without windows.
//
// Directories, for a program directory P = /x/vordax/bin:
//   D  distribution directory   P cut at its last '/'      /x/vordax
//   W  work directory           D + "/work/zelmar"         /x/vordax/work/zelmar
//   R  tree root                D cut at its last '/'      /x
#pragma once

#include "app/LanguageEntry.h"

#include <climits>
#include <cstddef>
#include <cstdio>
#include <functional>

// Every path of the tool lives in a buffer of this size: what the system
// allows for a path.
constexpr size_t TOOL_PATH_SIZE = PATH_MAX;

// Field limits of zelmar.cfg; longer fields are cut to these lengths.
constexpr size_t LANGUAGE_NAME_MAX = 35;
constexpr size_t PATTERN_FILE_MAX = 31;
constexpr size_t DAT_NAME_MAX = 31;

// The language every fresh dialog offers as default.
constexpr const char* PRESELECTED_LANGUAGE = "english";

struct ToolPaths {
    char program[TOOL_PATH_SIZE];       // P
    char distribution[TOOL_PATH_SIZE];  // D
    char work[TOOL_PATH_SIZE];          // W
    char root[TOOL_PATH_SIZE];          // R
};

// D from P: the last '/' at index 1 or later and everything after it are
// dropped; with none there, D is empty.
void deriveDistributionDir(const char* programDir, char (&dir)[TOOL_PATH_SIZE]);
// R from D: the last '/' (index 0 included) and everything after it are
// dropped; with none at all, R is D.
void deriveRootDir(const char* distributionDir, char (&root)[TOOL_PATH_SIZE]);
// All four directories; false when P or W does not fit its buffer.
bool deriveToolPaths(const char* programDir, ToolPaths& paths);

// One line of zelmar.cfg: language name, pattern file, language.dat name.
// Missing fields are empty.
struct ConfigLine {
    char language[LANGUAGE_NAME_MAX + 1];
    char patternFile[PATTERN_FILE_MAX + 1];
    char datName[DAT_NAME_MAX + 1];
};

// Splits a line at blanks (spaces, tabs, line ends); fields beyond the third
// are ignored, fields longer than their limit are cut.
void parseConfigLine(const char* text, ConfigLine& line);

// P + "/zelmar.cfg"; false when it does not fit.
bool configFilePath(const char* programDir, char (&path)[TOOL_PATH_SIZE]);

// Reads the file in pieces of at most 255 characters (a longer line yields
// several pieces) and calls onLine for each piece, blank lines included.
// False when the file does not open, or when reading it fails (a directory,
// an I/O error): the reading ends there.
bool readToolConfig(const char* path, const std::function<void(const ConfigLine&)>& onLine);
bool readToolConfig(std::FILE* file, const std::function<void(const ConfigLine&)>& onLine);

// Fills the table from the file and hands every language that got a row to
// addItem, together with whether the default list should select it. Lines
// beyond the table's capacity are neither stored nor listed, so every list
// item has its row. A file that cannot be read to its end gives nothing at
// all, never a part of it.
void loadLanguages(const char* path, LanguageTable& table,
                   const std::function<void(const char* language, bool preselect)>& addItem);
void loadLanguages(std::FILE* file, LanguageTable& table,
                   const std::function<void(const char* language, bool preselect)>& addItem);
