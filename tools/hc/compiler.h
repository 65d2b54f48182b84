// The help compiler: turns a help source (docs/help.md) into the contents
// of a help library.
#pragma once

#include "platform/shell/helpfile.h"

#include <string>
#include <string_view>

namespace zhc {

struct CompileResult {
    help::LibraryData library;
    std::string error;  // "file:line: message" on failure
};

// Compiles a source held in memory; `fileName` names it in messages.
bool compileText(std::string_view source, const std::string& fileName, CompileResult& result);

// Reads and compiles a source file.
bool compileFile(const std::string& path, CompileResult& result);

} // namespace zhc
