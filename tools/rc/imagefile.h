// Image files for bitmap and pointer resources: PNG (any colour type, read
// through libpng) and binary PPM ("P6", 8 bits per sample).
#pragma once

#include "platform/kernel/module.h"

#include <string>

namespace zrc {

// Reads the file into an image with rows from the bottom up. On failure
// `error` says why (without file and line: the caller adds them).
bool readImageFile(const std::string& path, resmod::Image& image, std::string& error);

} // namespace zrc
