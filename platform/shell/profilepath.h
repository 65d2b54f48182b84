// Where profile files live: a relative name is a file in the user's
// configuration directory, an absolute path is taken as given.
#pragma once

#include <string>

namespace profile {

// $XDG_CONFIG_HOME when it is absolute, else $HOME/.config (the home
// directory from the password database when HOME is not an absolute path),
// followed by "/zelmar". Empty when no home is known.
std::string configDirectory();
// Makes the directory (and the missing ones above it) with mode 0700. A
// directory that is a link or someone else's is refused; our own is kept
// to mode 0700.
bool ensurePrivateDirectory(const std::string& dir);
// The file of a profile name: empty when the name is null, empty, not a
// plain file name (relative names) or when the configuration directory
// cannot be had. A path whose last part is a link names the link's target,
// so that replacing the file keeps the link.
std::string resolveProfilePath(const char* name);

} // namespace profile
