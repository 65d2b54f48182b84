// Output files of the build-time compilers.
#pragma once

#include <cstddef>
#include <string>

namespace tools {

// Writes to a temporary file next to the target and renames it into place,
// so that the target is either the old or the complete new file.
bool writeFileAtomically(const std::string& path, const void* data, size_t size);

// Reports a failed build on standard error and removes the output, so that a
// build cannot go on with an older file. Returns the exit code, 1.
int failBuild(const std::string& output, const std::string& message);

} // namespace tools
