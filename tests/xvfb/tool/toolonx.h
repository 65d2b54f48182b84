// What the tests of the format tool on an X server share: where to click in
// the main window, measured on the same tool run headless in the test's own
// process, and clicks there with xdotool.
#pragma once

#include "app/ToolContext.h"
#include "platform/api/win.h"
#include "support/files.h"
#include "support/xserver.h"
#include "tools/drive/ToolDriver.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace toolonx {

constexpr const char* TITLE = "^Zelmar - Build TeX Formats$";

// A point of the main window, from its upper left corner, rows down.
struct Offset {
    LONG dx = 0, dy = 0;
};

// The Start and Close buttons, and "german" in the second list.
struct Layout {
    Offset start, close, german;
};

// A demo tree below `root` with the real engine or (fake) the fake one, and
// beside it the leak-check suppressions for the tool: SDL's D-Bus connection
// is never freed, which a sanitizer build's leak check leaves out.
inline bool makeTree(const std::string& root, bool fake, const std::string& suppressions)
{
    const std::string command = std::string("'" ZL_BIN_DIR "/make-demo-tree' ") + (fake ? "--fake '" : "'") +
                                root + "' '" ZL_BIN_DIR "' >/dev/null";
    if (std::system(command.c_str()) != 0)
        return false;
    writeFile(suppressions, "leak:libdbus-1.so\n");
    return true;
}

// What the tool is started with to run natively on `display`, printing its
// output list each time a job ends.
inline std::vector<std::string> nativeEnvironment(const std::string& display, const std::string& suppressions)
{
    return {"ZL_DISPLAY=native", "DISPLAY=" + display, "ZELMAR_PRINT_OUTPUT=1",
            "LSAN_OPTIONS=suppressions=" + suppressions};
}

inline bool measure(const std::string& bin, Layout& at)
{
    ToolDriver driver;
    if (!driver.start(bin, {"-044"}))
        return false;
    const HWND start = ToolDriver::control(ID_START), close = ToolDriver::control(ID_CLOSE);
    const HWND second = ToolDriver::control(ID_SECOND_LANGUAGE);
    const std::vector<std::string> languages = ToolDriver::items(second);
    const auto german = std::find(languages.begin(), languages.end(), "german");
    POINTL p{}, q{}, r{};
    const bool ok = german != languages.end() &&
                    ToolDriver::itemPoint(second, static_cast<LONG>(german - languages.begin()), r) &&
                    ToolDriver::centreOf(start, p) && ToolDriver::centreOf(close, q) &&
                    ToolDriver::inFrame(start, p, at.start.dx, at.start.dy) &&
                    ToolDriver::inFrame(close, q, at.close.dx, at.close.dy) &&
                    ToolDriver::inFrame(second, r, at.german.dx, at.german.dy);
    return driver.close() && ok;
}

// The X window of the visible top-level window whose title matches, waited
// for up to `seconds`; "" when none showed.
inline std::string waitForWindow(const std::string& titlePattern, int seconds = 60)
{
    std::string found;
    if (testing_support::runProgram("timeout", {std::to_string(seconds), "xdotool", "search", "--sync",
                                                "--onlyvisible", "--name", titlePattern},
                                    &found) != 0)
        return "";
    return found.substr(0, found.find('\n'));
}

// Where the main window's upper left corner is on the screen.
inline bool originOf(const std::string& window, int& x, int& y)
{
    testing_support::Geometry placed;
    if (!testing_support::geometryOf(window, placed))
        return false;
    x = placed.x;
    y = placed.y;
    return true;
}

// Clicks the point `o` of a main window whose upper left corner is at (x, y).
inline int click(int x, int y, const Offset& o)
{
    return testing_support::runProgram(
        "xdotool", {"mousemove", "--sync", std::to_string(x + o.dx), std::to_string(y + o.dy), "click", "1"});
}

} // namespace toolonx
