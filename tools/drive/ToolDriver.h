// Runs the format tool in this process on a thread of its own, the way its
// main() does, and drives it through the automation interface as a user
// would: clicks, keys, and the windows as they stand. Used by the tool's
// tests and by zelmar-drive.
#pragma once

#include "platform/api/base.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class ToolDriver {
public:
    ToolDriver();
    // Closes a tool still running and waits for it.
    ~ToolDriver();
    ToolDriver(const ToolDriver&) = delete;
    ToolDriver& operator=(const ToolDriver&) = delete;

    // Starts "<programDir>/zelmar args..."; false when no main window shows
    // up, or (waitForDialog) the dialog does not become ready.
    bool start(const std::string& programDir, const std::vector<std::string>& args, bool waitForDialog = true);
    // Waits for the tool's thread to end; false on timeout.
    bool waitEnded(ULONG ms = 60000);
    bool finished() const { return done.load(); }
    // What runTool returned; -1 while it runs.
    int exitCode() const { return done.load() ? result.load() : -1; }
    // The driving thread's anchor block.
    HAB anchorBlock() const { return hab; }
    // Posts WM_CLOSE to the client and waits for the end; false when the
    // tool does not end.
    bool close();

    // Waits for the condition, letting every queue do its work meanwhile.
    static bool waitFor(const std::function<bool()>& condition, ULONG ms = 30000);
    static void settle();

    // Windows.
    static HWND frame();
    static HWND client();
    static HWND dialog();
    static HWND control(ULONG id);
    static HWND messageBox();
    static std::string messageBoxText();
    static HWND aboutBox();
    // The help window: a visible top-level window the main window owns.
    static HWND helpWindow();
    // A visible top-level window with that title.
    static HWND topLevelTitled(const std::string& title);

    // Where the clicks below hit, in the window's own coordinates: its
    // centre; a visible item of a list box.
    static bool centreOf(HWND hwnd, POINTL& p);
    static bool itemPoint(HWND list, LONG index, POINTL& p);
    // A point of a window, from the main window's upper left corner, rows
    // down: where a user clicks it on a display that places the main window
    // elsewhere.
    static bool inFrame(HWND hwnd, POINTL p, LONG& dx, LONG& dy);

    static std::string text(HWND hwnd);
    static std::vector<std::string> items(HWND list);
    static LONG selection(HWND list);
    static LONG topIndex(HWND list);
    static bool jobRunning();

    // Input.
    static bool click(HWND hwnd);
    static bool clickItem(HWND list, LONG index);
    static bool typeName(const std::string& name);
    // Presses Start and waits until the job has ended. When the format
    // exists, replace answers the question with Yes, else the build is off.
    static bool build(bool replace = false, ULONG ms = 300000);

private:
    HAB hab = 0;
    HMQ hmq = 0;
    std::vector<std::string> arguments;
    std::vector<char*> argv;
    std::thread tool;
    std::atomic<bool> done{true};
    std::atomic<int> result{-1};
};
