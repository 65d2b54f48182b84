// A logical palette: RGB values for colour indices.
#pragma once

#include "platform/api/base.h"

#include <vector>

namespace plat {

class Palette {
public:
    explicit Palette(std::vector<ULONG> entries) : entries(std::move(entries)) {}

    std::vector<ULONG> entries;  // 0x00RRGGBB
};

} // namespace plat
