// The editor's font choice, stepped by the tool bar's two spin buttons: a
// name (Courier or System Proportional) and a size (8, 10 or 12; the
// proportional font only in 10 and 12).
#pragma once

#include "platform/api/base.h"

#include <string>

namespace editorfonts {

constexpr SHORT COURIER = 0;
constexpr SHORT PROPORTIONAL = 1;
constexpr const char* NAMES[] = {"Courier", "System Proportional"};
// The size values; the editor uses entries 0, 2 and 4.
constexpr const char* SIZES[] = {"8", "9", "10", "11", "12"};

struct Choice {
    SHORT name = COURIER;
    SHORT size = 0;
    bool operator==(const Choice&) const = default;
};

// Whether the indexes name a choice the editor offers.
bool valid(SHORT name, SHORT size);
Choice stepName(Choice choice, bool up);
Choice stepSize(Choice choice, bool up);
// The window font: size, a full stop and the name ("10.Courier").
std::string fontName(Choice choice);

} // namespace editorfonts
