// Names of pipes and shared memory blocks: the system names callers use
// ("\PIPE\x", "\SHAREMEM\x") and the host names that stand for them.
#pragma once

#include <string>
#include <string_view>

namespace ipcname {

// The part after `prefix` (compared without regard to case), folded to lower
// case as the system compares these names. False when `name` does not start
// with the prefix, nothing follows it or it is `maxLength` characters or
// longer.
bool localPart(std::string_view name, std::string_view prefix, size_t maxLength, std::string& part);

// A fixed-length host name for a local part: 32 hex digits of a 128-bit
// hash. Whoever maps a host name checks the full name stored behind it.
std::string hashed(std::string_view part);

} // namespace ipcname
