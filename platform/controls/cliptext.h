// The text clipboard as the controls see it: cut, copy and paste of entry
// fields go through these two calls, which open the process's clipboard
// with the control's anchor block for one write or one read.
#pragma once

#include "platform/api/base.h"

#include <string>

namespace plat::controls {

// Replaces the clipboard's contents by the text. False when the clipboard
// cannot be opened.
bool setClipboardText(HWND hwnd, const std::string& text);
// False when the clipboard holds no text.
bool queryClipboardText(HWND hwnd, std::string& text);

} // namespace plat::controls
