// Internals of the named pipes that tests check on their own.
#pragma once

#include <string>

namespace npipe {

// True when `path` is a directory that only we can enter: not a symbolic
// link, owned by the effective user, no access bits for group or others.
bool isPrivateDir(const char* path);

// The directory that holds the pipe sockets, created on first use:
// "$XDG_RUNTIME_DIR/zelmar-pipes" when the runtime directory is private,
// "/tmp/zelmar-pipes-<uid>" otherwise. Empty when it is not private.
std::string runtimeDir();

} // namespace npipe
