/*
 * Runs the format tool on a thread of this process and drives it from the calling thread, which
 * holds its own anchor block and message queue for the driver's lifetime. start() launches runTool
 * with an argv kept in members, then waits until the main window and, optionally, the dialog are
 * ready. The tool thread sets result and then done, which finished(), exitCode(), waitEnded() and
 * close() read. The window lookups descend from the desktop to the frame, client, dialog and a
 * control, each giving 0 when its parent is missing. The input helpers click at a computed point
 * and then settle().
 */
#include "tools/drive/ToolDriver.h"

#include "app/FormatDialog.h"
#include "app/ToolApplication.h"
#include "app/ToolContext.h"
#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/win.h"

#include <chrono>
#include <thread>

namespace {

// The message box's text window, as the dialog manager makes it.
constexpr ULONG MSGBOX_TEXT_ID = 0xFFF0;

} // namespace

ToolDriver::ToolDriver()
{
    // The anchor block and queue live until the destructor, which frees them in the reverse order
    // of creation.
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
}

ToolDriver::~ToolDriver()
{
    // close() joins a tool that ends; one that hangs is left to itself.
    if (tool.joinable() && !close())
        tool.detach();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

bool ToolDriver::start(const std::string& programDir, const std::vector<std::string>& args, bool waitForDialog)
{
    // A thread that is still joinable, whether running or ended but not joined, makes start fail,
    // so one driver runs one tool at a time.
    if (tool.joinable())
        return false;
    arguments.clear();
    arguments.push_back(programDir + "/zelmar");
    arguments.insert(arguments.end(), args.begin(), args.end());
    argv.clear();
    // argv points into the strings of arguments, so both are members: they must outlive the tool
    // thread, and arguments must not be resized while it runs.
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // These are reset before the thread starts, so exitCode() reads -1 until the thread has stored
    // result and then set done.
    done = false;
    result = -1;
    tool = std::thread([this] {
        result = runTool(static_cast<int>(arguments.size()), argv.data());
        done = true;
    });
    // A tool that ends on its own, shows a message box instead of its main
    // window, or whose main window has no dialog (no language module), will
    // not come up.
    auto mainWindowShown = [] { return frame() != 0 && WinIsWindowVisible(frame()); };
    // Any of the three outcomes ends the wait, but only a visible main window counts as success;
    // on failure the thread stays joinable for close() or the destructor.
    if (!waitFor([&] { return done.load() || messageBox() != 0 || mainWindowShown(); }) || !mainWindowShown())
        return false;
    // The dialog counts as ready once its Start button is enabled; a tool that ends meanwhile also
    // gives false.
    if (waitForDialog && (dialog() == 0 || !waitFor([this] {
                              return done.load() || WinIsWindowEnabled(control(ID_START)) != FALSE;
                          }) || done.load()))
        return false;
    settle();
    return true;
}

bool ToolDriver::waitEnded(ULONG ms)
{
    if (!tool.joinable())
        return true;
    // Joins only once done is set, so join never blocks past the timeout.
    if (!waitFor([this] { return done.load(); }, ms))
        return false;
    tool.join();
    return true;
}

bool ToolDriver::close()
{
    // done is checked first so that nothing is sent to a tool that has ended; with neither window
    // present, close only waits.
    if (!done.load() && client())
        WinPostMsg(client(), WM_CLOSE, nullptr, nullptr);
    else if (!done.load() && messageBox())
        click(WinWindowFromID(messageBox(), MBID_OK));  // the tool's only answer before its window
    return waitEnded();
}

bool ToolDriver::waitFor(const std::function<bool()>& condition, ULONG ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // When AutoWaitIdle reports not idle, the condition is checked again at once.
        if (AutoWaitIdle(5))  // all idle: nothing will change soon, so do not spin
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ToolDriver::settle()
{
    // While the engine runs the worker is never idle: then the input gets a
    // moment and callers wait for what they expect.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Returns as soon as AutoWaitIdle(50) reports idle; while a job runs, it waits once more (up
    // to 200) and returns; otherwise it gives up after 20 seconds.
    while (std::chrono::steady_clock::now() < end) {
        if (AutoWaitIdle(50))
            return;
        if (jobRunning()) {
            AutoWaitIdle(200);
            return;
        }
    }
}

HWND ToolDriver::frame()
{
    return AutoFindWindow(HWND_DESKTOP, 1, "#1");
}

HWND ToolDriver::client()
{
    HWND f = frame();
    return f ? WinWindowFromID(f, FID_CLIENT) : 0;
}

HWND ToolDriver::dialog()
{
    HWND c = client();
    return c ? WinWindowFromID(c, IDD_FORMAT) : 0;
}

HWND ToolDriver::control(ULONG id)
{
    HWND d = dialog();
    return d ? WinWindowFromID(d, id) : 0;
}

HWND ToolDriver::messageBox()
{
    // The box is found through its text window, and the box is that window's parent.
    HWND text = AutoFindWindow(HWND_DESKTOP, MSGBOX_TEXT_ID, "#5");
    return text ? WinQueryWindow(text, QW_PARENT) : 0;
}

std::string ToolDriver::messageBoxText()
{
    HWND box = messageBox();
    return box ? text(WinWindowFromID(box, MSGBOX_TEXT_ID)) : std::string();
}

HWND ToolDriver::aboutBox()
{
    return AutoFindWindow(HWND_DESKTOP, IDD_ABOUT, nullptr);
}

HWND ToolDriver::helpWindow()
{
    HWND main = frame();
    HWND found = 0;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    // The loop keeps going after a match so the enumeration runs to its end; the first visible
    // window owned by the main frame that is neither the About box nor a message box wins.
    while (HWND w = WinGetNextWindow(e))
        if (!found && main && w != main && WinIsWindowVisible(w) && WinQueryWindow(w, QW_OWNER) == main &&
            w != aboutBox() && WinQueryWindow(w, QW_OWNER) != 0 && w != messageBox())
            found = w;
    WinEndEnumWindows(e);
    return found;
}

HWND ToolDriver::topLevelTitled(const std::string& title)
{
    HWND found = 0;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND w = WinGetNextWindow(e))
        if (!found && WinIsWindowVisible(w) && text(w) == title)
            found = w;
    WinEndEnumWindows(e);
    return found;
}

bool ToolDriver::centreOf(HWND hwnd, POINTL& p)
{
    SWP swp{};
    if (!hwnd || !WinQueryWindowPos(hwnd, &swp))
        return false;
    // WinQueryWindowPos gives the size, and the point is in the window's own coordinates, so the
    // centre is half the width and half the height.
    p = POINTL{swp.cx / 2, swp.cy / 2};
    return true;
}

bool ToolDriver::itemPoint(HWND list, LONG index, POINTL& p)
{
    SWP swp{};
    if (!list || !WinQueryWindowPos(list, &swp))
        return false;
    LONG h = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHEIGHT, nullptr, nullptr));
    LONG row = index - topIndex(list);
    // y counts up from the bottom; for example cy 100, item height 16, index 2 and top index 0
    // give 100-3-32-8 = 57.
    p = POINTL{12, swp.cy - 3 - row * h - h / 2};
    return true;
}

bool ToolDriver::inFrame(HWND hwnd, POINTL p, LONG& dx, LONG& dy)
{
    HWND f = frame();
    SWP swp;
    if (!f || !hwnd || !WinQueryWindowPos(f, &swp) || !WinMapWindowPoints(hwnd, f, &p, 1))
        return false;
    dx = p.x;
    // Flips y to count rows down from the top; for example cy 400 and p.y 399 give dy 0.
    dy = swp.cy - 1 - p.y;
    return true;
}

std::string ToolDriver::text(HWND hwnd)
{
    // Longer texts are cut to fit the buffer; zero-filling yields "" when the query writes
    // nothing.
    char buf[512] = {};
    WinQueryWindowText(hwnd, sizeof buf, buf);
    return buf;
}

std::vector<std::string> ToolDriver::items(HWND list)
{
    return FormatDialog::itemsOf(list);
}

LONG ToolDriver::selection(HWND list)
{
    // The SHORT cast keeps a negative reply negative in the LONG.
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
}

LONG ToolDriver::topIndex(HWND list)
{
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr)));
}

bool ToolDriver::jobRunning()
{
    HWND start = control(ID_START);
    // Start is disabled while a job runs; with no dialog this gives false.
    return start && !WinIsWindowEnabled(start);
}

bool ToolDriver::click(HWND hwnd)
{
    POINTL p;
    bool ok = centreOf(hwnd, p) && AutoClickWindow(hwnd, 1, p.x, p.y);
    // settle() runs even when the click failed.
    settle();
    return ok;
}

bool ToolDriver::clickItem(HWND list, LONG index)
{
    POINTL p;
    bool ok = itemPoint(list, index, p) && AutoClickWindow(list, 1, p.x, p.y);
    settle();
    return ok;
}

bool ToolDriver::typeName(const std::string& name)
{
    if (!click(control(ID_FORMAT_NAME)) || !AutoTypeKey(VK_END, 0, 0))
        return false;
    // After End, one backspace per character already in the field empties it.
    for (size_t n = text(control(ID_FORMAT_NAME)).size(); n > 0; --n)
        if (!AutoTypeKey(VK_BACKSPACE, 0, 0))
            return false;
    bool ok = name.empty() || AutoTypeText(name.c_str());
    settle();
    return ok;
}

bool ToolDriver::build(bool replace, ULONG ms)
{
    if (!click(control(ID_START)))
        return false;
    // A message box after Start is taken as the replace question; without replace, build returns
    // false and leaves the box open.
    if (HWND box = messageBox()) {
        if (!replace)
            return false;
        click(WinWindowFromID(box, MBID_YES));
    }
    // jobRunning() is also false when the dialog is gone, which ends this wait as well.
    bool ended = waitFor([] { return !jobRunning(); }, ms);
    settle();
    return ended;
}
