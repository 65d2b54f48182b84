// Saving a file without losing what it was.
//
// Normally the new contents go to a temporary file in the same directory,
// which takes over the old file's owner, mode, ACLs and extended attributes
// and then replaces it by rename, so that the file is always either the old
// or the new one. A symbolic link is followed to the file it names and stays
// a link. Where a rename would change what the file is (it has more than one
// link, belongs to another user, or its identity cannot be carried over) or
// cannot be done (the directory takes no new file), the file is overwritten
// in place, but only once a complete copy of it exists; if overwriting fails,
// the copy is put back.
#pragma once

#include <functional>
#include <string>

namespace safesave {

enum class Outcome {
    Saved,
    CannotOpen,  // the file cannot be written (not a plain file, no permission)
    WriteFault,  // writing failed; the file is as it was
};

// Writes the file `name` with `write`, which must write the whole new
// contents into the descriptor it is given, from its start, and say whether
// that worked. With `backup`, the previous contents are kept as "name~".
Outcome saveFile(const std::string& name, const std::function<bool(int fd)>& write, bool backup);

// The directory part of a path: "." for a bare name, "/" for the root.
std::string directoryOf(const std::string& path);

// Follows symbolic links until the path names something else, or nothing
// yet (a link to a file still to be made is followed to that file). False
// for a chain that does not end.
bool resolveLinks(std::string& path);

} // namespace safesave
