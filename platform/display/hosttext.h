// Text crossing to and from the host: the clipboard holds UTF-8 with LF line
// ends there, code page 850 with CR LF here. Characters the code page lacks
// are dropped on the way in, never replaced.
#pragma once

#include <string>
#include <string_view>

namespace plat::display {

std::string clipboardTextToHost(std::string_view cp850Text);
std::string clipboardTextFromHost(std::string_view utf8Text);

} // namespace plat::display
