// The resource compiler: turns a resource script (docs/resources.md) into
// the contents of a resource module.
#pragma once

#include "platform/kernel/module.h"

#include <string>
#include <string_view>
#include <vector>

namespace zrc {

struct CompileResult {
    resmod::ModuleContents contents;
    std::vector<std::string> dependencies;  // image files the script read
    std::string error;                      // "file:line: message" on failure
};

// Compiles a script held in memory. `fileName` names it in messages; image
// files are looked up relative to `baseDir`.
bool compileText(std::string_view source, const std::string& fileName, const std::string& baseDir,
                 CompileResult& result);

// Reads and compiles a script file; images are relative to its directory.
bool compileFile(const std::string& path, CompileResult& result);

} // namespace zrc
