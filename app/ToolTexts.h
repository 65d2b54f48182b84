// The lines the tool adds to the output list itself, by their ids in the
// language module's message table, and the one text the program carries:
// the report that it cannot find its own directory, when no module can be
// loaded.
#pragma once

#include "platform/api/base.h"

#include <initializer_list>
#include <string>

// How a build ended when it installed nothing.
constexpr ULONG IDMSG_ENGINE_STOPPED = 10;      // the run was stopped
constexpr ULONG IDMSG_ENGINE_NOT_STARTED = 11;  // the engine could not be started
constexpr ULONG IDMSG_ENGINE_FAILED = 12;       // %1: the engine's result code
// The installation of a dumped format.
constexpr ULONG IDMSG_NOT_DUMPED = 13;      // %1: the dumped format's path
constexpr ULONG IDMSG_NOT_INSTALLED = 14;   // %1: target, %2: the system's reason, %3: the dumped format
// A build refused before the engine ran.
constexpr ULONG IDMSG_PROGRAM_DIR_TOO_LONG = 20;
constexpr ULONG IDMSG_WORK_DIR_TOO_LONG = 21;
constexpr ULONG IDMSG_ENGINE_PATH_TOO_LONG = 22;
constexpr ULONG IDMSG_ARGUMENTS_TOO_LONG = 23;
constexpr ULONG IDMSG_NAME_NOT_A_FILE = 24;
constexpr ULONG IDMSG_PATH_HOLDS_QUOTE = 25;  // %1: the path

// The message's text with %1 to %9 replaced by the values given (a number
// without a value, and every other '%', stay as they are). Module texts are
// never used as printf formats.
std::string fillIn(const std::string& text, std::initializer_list<std::string> values);

// The program cannot know its own directory: where every other file is.
const char* unknownDirectoryText(bool english);
const char* unknownDirectoryTitle();
