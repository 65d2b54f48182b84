// The names a resource script may use in numeric expressions: window and
// control styles, frame flags, menu item styles and attributes, window
// classes, presentation parameter ids and colour indices.
#pragma once

#include <cstdint>
#include <string_view>

namespace zrc {

// The value of a built-in name; false when there is no such name.
bool builtinSymbol(std::string_view name, int64_t& value);

} // namespace zrc
