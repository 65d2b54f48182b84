// Graphics calls the rest of the platform layer uses beyond the API.
#pragma once

#include "platform/api/base.h"

namespace plat {

// Makes the font of a presentation parameter ("8.Helv", "10.System
// Proportional", "8.Courier") the presentation space's base font and
// selects it. False for a bad handle or a string that names no font.
bool setFontNameSize(HPS hps, const char* fontNameSize);

} // namespace plat
