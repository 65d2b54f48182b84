// The text clipboard as the controls see it: cut, copy and paste of entry
// fields go through these two calls only. Until the system clipboard
// exists they keep the text in the process.
#pragma once

#include <string>

namespace plat::controls {

void setClipboardText(const std::string& text);
// False when the clipboard holds no text.
bool queryClipboardText(std::string& text);

} // namespace plat::controls
