// Host files the layer reads whole (resource modules, help libraries) and
// the rules that find them next to the program.
#pragma once

#include "platform/api/base.h"

#include <cstddef>
#include <string>
#include <vector>

namespace hostfile {

// The original system's error for a host errno: ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ...
APIRET errorFromErrno(int err);

// Reads a whole regular file of at most `maxSize` bytes. Returns NO_ERROR or
// the error of the original system: ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_ACCESS_DENIED (also for a directory), ERROR_BAD_FORMAT for a file
// larger than `maxSize`, ...
APIRET readWholeFile(const std::string& path, size_t maxSize, std::vector<BYTE>& bytes);

// The running program's file (/proc/self/exe); empty when unknown.
std::string executablePath();

// A name with a '/' is a path; a bare file name is looked up next to the
// program, where the distribution keeps its modules and help files.
std::string resolveProgramFile(const char* name);

// The canonical absolute form of an existing path; the path itself otherwise.
std::string absolutePath(const std::string& path);

} // namespace hostfile
