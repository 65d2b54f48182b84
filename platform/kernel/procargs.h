// How a session's argument string and environment block become the argument
// and environment vectors of the child process.
#pragma once

#include <string>
#include <vector>

namespace kernel {

// Splits at spaces and tabs; a "double-quoted part" stays whole (the quotes
// are dropped), so "a b"c is the one argument `a bc` and "" an empty one. No
// other character is special: backslashes pass unchanged.
std::vector<std::string> splitArguments(const char* inputs);

// "a=b\0c=d\0\0" -> {"a=b", "c=d"}.
std::vector<std::string> splitEnvironmentBlock(const char* block);

} // namespace kernel
