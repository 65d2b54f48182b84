// PNG files of surfaces: screenshots of windows for the automation
// interface and the tests.
#pragma once

#include "platform/api/base.h"
#include "platform/graphics/surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Writes the surface, or the part `area` (lower-left origin, cut to the
// surface), as an 8-bit RGB PNG. False when the area is empty or the file
// cannot be written.
bool writePng(const Surface& surface, const RECTL* area, const std::string& path);

// Reads a PNG file as 8-bit RGB bytes, top row first, three per pel.
bool readPng(const std::string& path, LONG& width, LONG& height, std::vector<uint8_t>& rgb);

// The size of a PNG file's picture, from its header alone.
bool readPngSize(const std::string& path, LONG& width, LONG& height);
// Reads a PNG file of the given size as bits for a bitmap: blue, green and
// red per pel, rows from the bottom, `rowBytes` apart; transparent parts are
// laid on white. False when the file is no PNG, has another size, or the
// buffer is too small.
bool readPngBits(const std::string& path, LONG width, LONG height, size_t rowBytes, uint8_t* buffer, size_t size);

} // namespace plat
