// zelmar-drive: runs the format tool of a Vordax tree without a user.
//
//   zelmar-drive build PROGRAMDIR [--png FILE] [ARGS...]
//       starts PROGRAMDIR/zelmar with ARGS (default -044), presses Start,
//       waits until the job has ended, prints the output list and the
//       installed format, saves a picture of the main window; exit code 0
//       when a format was installed.
//   zelmar-drive shots PROGRAMDIR OUTDIR
//       pictures (PNG) of the main window after a build in English and in
//       German, of the About box and of the dialog's help panel.
//   zelmar-drive where PROGRAMDIR
//       prints "start DX DY" and "close DX DY": the centres of the Start and
//       Close buttons from the main window's upper left corner, for a script
//       that clicks them on another display (run it headless).
#include "app/ToolContext.h"
#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/win.h"
#include "tools/drive/ToolDriver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: zelmar-drive build PROGRAMDIR [--png FILE] [ARGS...]\n"
                         "       zelmar-drive shots PROGRAMDIR OUTDIR\n"
                         "       zelmar-drive where PROGRAMDIR\n");
    return 2;
}

// The tool did not come up: says so (with the tool's own message, if it
// shows one) and ends it. A tool that does not end cannot be left to the
// exit handlers, which would take its objects from under it.
int notUp(ToolDriver& driver)
{
    std::string shown = ToolDriver::messageBoxText();
    std::fprintf(stderr, "zelmar-drive: the tool did not come up%s%s\n", shown.empty() ? "" : ": ", shown.c_str());
    if (!driver.close()) {
        std::fprintf(stderr, "zelmar-drive: the tool did not end\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
    return 1;
}

bool isFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Builds, replacing an existing format; the installed format's path, or ""
// when none was installed.
std::string buildFormat()
{
    ToolDriver::build(true, 600000);
    std::vector<std::string> lines = ToolDriver::items(ToolDriver::control(ID_OUTPUT_LIST));
    if (lines.empty())
        return "";
    const std::string& last = lines.back();
    return last.size() > 4 && last.compare(last.size() - 4, 4, ".fmt") == 0 && isFile(last) ? last : "";
}

bool writePng(HWND hwnd, const std::string& path)
{
    bool ok = hwnd && AutoWritePng(hwnd, path.c_str());
    std::printf("%s %s\n", ok ? "Picture:" : "No picture:", path.c_str());
    return ok;
}

int runBuild(const std::string& programDir, int argc, char** argv)
{
    std::string png;
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            png = argv[++i];
        else
            args.push_back(argv[i]);
    }
    if (args.empty())
        args.push_back("-044");

    ToolDriver driver;
    if (!driver.start(programDir, args))
        return notUp(driver);
    std::string installed = buildFormat();
    std::printf("Output list:\n");
    for (const std::string& line : ToolDriver::items(ToolDriver::control(ID_OUTPUT_LIST)))
        std::printf("  %s\n", line.c_str());
    if (!png.empty())
        writePng(ToolDriver::frame(), png);
    driver.close();
    if (installed.empty()) {
        std::printf("No format was installed.\n");
        return 1;
    }
    std::printf("Installed: %s\n", installed.c_str());
    return 0;
}

int runShots(const std::string& programDir, const std::string& outDir)
{
    mkdir(outDir.c_str(), 0777);
    bool ok = true;
    struct Language {
        const char* tag;
        std::vector<std::string> args;
        char aboutKey;  // the About item's mnemonic in the Help pull-down
    };
    for (const Language& language : {Language{"en", {"-044"}, 'a'}, Language{"de", {}, 'p'}}) {
        const std::string tag = language.tag;
        ToolDriver driver;
        if (!driver.start(programDir, language.args))
            return notUp(driver);
        ok = !buildFormat().empty() && ok;
        ok = writePng(ToolDriver::frame(), outDir + "/zelmar-" + tag + ".png") && ok;

        // The About box, through the menu's Help pull-down.
        AutoTypeKey(VK_F10, 0, 0);
        AutoTypeKey(0, 'h', 0);
        AutoTypeKey(0, static_cast<UCHAR>(language.aboutKey), 0);
        if (ToolDriver::waitFor([] { return ToolDriver::aboutBox() != 0; }, 10000)) {
            ToolDriver::settle();
            ok = writePng(ToolDriver::aboutBox(), outDir + "/about-" + tag + ".png") && ok;
            ToolDriver::click(WinWindowFromID(ToolDriver::aboutBox(), DID_OK));
        } else {
            ok = false;
        }

        // The dialog's help panel.
        ToolDriver::click(ToolDriver::control(ID_HELP));
        ToolDriver::waitFor([] { return ToolDriver::helpWindow() != 0; }, 10000);
        ToolDriver::settle();
        ok = writePng(ToolDriver::helpWindow(), outDir + "/help-2000-" + tag + ".png") && ok;
        AutoTypeKey(VK_ESC, 0, 0);
        ToolDriver::settle();
        driver.close();
    }
    return ok ? 0 : 1;
}

int runWhere(const std::string& programDir)
{
    ToolDriver driver;
    if (!driver.start(programDir, {"-044"}))
        return notUp(driver);
    bool ok = true;
    for (auto [name, id] : {std::pair{"start", ID_START}, std::pair{"close", ID_CLOSE}}) {
        HWND button = ToolDriver::control(id);
        POINTL p{};
        LONG dx = 0, dy = 0;
        ok = ToolDriver::centreOf(button, p) && ToolDriver::inFrame(button, p, dx, dy) && ok;
        std::printf("%s %d %d\n", name, static_cast<int>(dx), static_cast<int>(dy));
    }
    return driver.close() && ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc < 3)
        return usage();
    std::string command = argv[1];
    if (command == "build")
        return runBuild(argv[2], argc - 3, argv + 3);
    if (command == "where" && argc == 3)
        return runWhere(argv[2]);
    if (command == "shots" && argc == 4)
        return runShots(argv[2], argv[3]);
    return usage();
}
