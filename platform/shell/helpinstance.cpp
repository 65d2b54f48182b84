// Help instances: the HM_ messages, the instance window and the help
// manager's calls.
#include "platform/shell/helpinstance.h"

#include "platform/api/win.h"

#include <map>
#include <mutex>
#include <set>

namespace help {

namespace {

// The window class registered for instance windows; each instance window keeps its Instance
// pointer in window word 0.
constexpr PCSZ kClassName = "ZlHelpInstance";

// Instances by window, and which instance each program window is associated
// with. Instances belong to the thread that created them; the lock only
// keeps the tables whole when several threads have instances.
struct Registry {
    std::mutex lock;
    std::set<HWND> instances;
    std::map<HWND, HWND> associations;  // program window -> instance
    ViewerFactory viewerFactory;
};

Registry& registry()
{
    // A function-local static is built on first use, so the registry exists before any caller
    // touches it.
    static Registry instance;
    return instance;
}

bool isInstance(HWND hwnd)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Handle 0 is never an instance, whatever the set holds.
    return hwnd != 0 && r.instances.count(hwnd) == 1;
}

void forgetInstance(HWND hwnd)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.instances.erase(hwnd);
    // Associations pointing at the dying instance are dropped too, so WinQueryHelpInstance never
    // returns a destroyed window.
    std::erase_if(r.associations, [hwnd](const auto& entry) { return entry.second == hwnd; });
}

MRESULT reply(ULONG code)
{
    return MRFROMLONG(code);
}

MRESULT instanceWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace

// ---------------------------------------------------------------------------
// Viewer factory.

void setViewerFactory(ViewerFactory factory)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.viewerFactory = std::move(factory);
}

std::unique_ptr<Viewer> makeViewer(HWND helpInstance)
{
    ViewerFactory factory;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        factory = r.viewerFactory;
    }
    // The factory is copied under the lock and called outside it, so the factory may itself use
    // the registry without deadlocking. With no factory the result is null and nothing is shown.
    return factory ? factory(helpInstance) : nullptr;
}

// ---------------------------------------------------------------------------
// Instance.

Instance::Instance(HWND hwnd, const HELPINIT& init) : hwnd_(hwnd)
{
    // A null title leaves the default title in place.
    if (init.pszHelpWindowTitle != nullptr)
        settings_.title = init.pszHelpWindowTitle;
    settings_.showPanelIds = init.fShowPanelId == HM_PANELID_SHOW;
    library_ = Library::load(init.pszHelpLibraryName);
    // The navigator gets the library even when loading failed and library_ is null; loadResult
    // then reports HMERR_NO_LIBRARY.
    navigator_.setLibrary(library_);
}

Instance::~Instance()
{
    // The viewer is told to dismiss before it is destroyed together with the instance.
    if (viewer_)
        viewer_->dismiss();
}

bool Instance::isHelpMessage(ULONG msg)
{
    switch (msg) {
    case HM_DISMISS_WINDOW:
    case HM_DISPLAY_HELP:
    case HM_EXT_HELP:
    case HM_SET_ACTIVE_WINDOW:
    case HM_LOAD_HELP_TABLE:
    case HM_SET_HELP_WINDOW_TITLE:
    case HM_SET_SHOW_PANEL_ID:
    case HM_REPLACE_HELP_FOR_HELP:
    case HM_HELP_INDEX:
    case HM_HELP_CONTENTS:
    case HM_KEYS_HELP:
    case HM_SET_HELP_LIBRARY_NAME:
    case HM_SET_COVERPAGE_SIZE:
        return true;
    default:
        return false;
    }
}

MRESULT Instance::message(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case HM_DISMISS_WINDOW:
        if (viewer_)
            viewer_->dismiss();
        // The navigator is cleared as well, so a later display starts fresh instead of returning
        // to the dismissed page.
        navigator_.clear();
        return reply(0);
    case HM_DISPLAY_HELP:
        return reply(displayPanel(mp1, mp2));
    case HM_EXT_HELP:
    case HM_HELP_CONTENTS:
        // Without help tables the general help of a library is its contents.
        return reply(display(navigator_.showContents()));
    case HM_HELP_INDEX:
        return reply(display(navigator_.showIndex()));
    case HM_KEYS_HELP:
        return reply(keysHelp());
    case HM_SET_ACTIVE_WINDOW:
        settings_.activeWindow = HWNDFROMMP(mp1);
        settings_.relativeWindow = HWNDFROMMP(mp2);
        settingsChanged();
        return reply(0);
    case HM_LOAD_HELP_TABLE:
        // Help tables are not supported, so loading one always fails.
        return reply(HMERR_NO_HELP_TABLE);
    case HM_SET_HELP_WINDOW_TITLE: {
        PCSZ title = static_cast<PCSZ>(PVOIDFROMMP(mp1));
        settings_.title = title != nullptr ? title : "";
        settingsChanged();
        return reply(0);
    }
    case HM_SET_SHOW_PANEL_ID:
        return reply(setShowPanelId(LONGFROMMP(mp1)));
    case HM_REPLACE_HELP_FOR_HELP:
        // The panel id must fit in 16 bits; larger values are refused rather than truncated.
        if (reinterpret_cast<uintptr_t>(mp1) > 0xFFFF)
            return reply(HMERR_INVALID_PARAMETER);
        // Stored for HM_DISPLAY_HELP with resource id 0; 0 restores showing the contents there.
        helpForHelp_ = SHORT1FROMMP(mp1);
        return reply(0);
    case HM_SET_HELP_LIBRARY_NAME:
        return reply(setLibrary(static_cast<PCSZ>(PVOIDFROMMP(mp1))));
    case HM_SET_COVERPAGE_SIZE:
        return reply(setCoverPage(static_cast<const RECTL*>(PVOIDFROMMP(mp1))));
    // The window procedure passes only messages isHelpMessage accepts; this branch is reached when
    // `message` is called directly.
    default:
        return reply(HMERR_INVALID_PARAMETER);
    }
}

// Hands the navigator's page to the viewer after a successful move; the
// viewer is made on the first page there is to show.
ULONG Instance::display(bool shown)
{
    // A missing library wins over a failed move, so every display request on an instance without a
    // library reports HMERR_NO_LIBRARY.
    if (!library_)
        return HMERR_NO_LIBRARY;
    if (!shown)
        return HMERR_PANEL_NOT_FOUND;
    if (!viewer_)
        viewer_ = makeViewer(hwnd_);
    // Without a viewer factory there is no viewer; the call still reports success, and the
    // navigator has moved.
    if (viewer_)
        viewer_->show(navigator_, settings_);
    return 0;
}

ULONG Instance::displayPanel(MPARAM mp1, MPARAM mp2)
{
    switch (LONGFROMMP(mp2)) {
    case HM_RESOURCEID: {
        if (reinterpret_cast<uintptr_t>(mp1) > 0xFFFF)
            return HMERR_INVALID_PARAMETER;
        // Id 0 stands for help for help: with helpForHelp_ at 0 the contents are shown, and with,
        // say, 12 panel 12 is shown.
        USHORT id = SHORT1FROMMP(mp1);
        if (id == 0 && helpForHelp_ == 0)
            return display(navigator_.showContents());
        return display(navigator_.showPanel(id != 0 ? id : helpForHelp_));
    }
    case HM_PANELNAME: {
        PCSZ name = static_cast<PCSZ>(PVOIDFROMMP(mp1));
        if (name == nullptr)
            return HMERR_INVALID_PARAMETER;
        return display(navigator_.showPanel(std::string_view(name)));
    }
    default:
        return HMERR_INVALID_PARAMETER;
    }
}

// The active window names its keys panel when asked.
ULONG Instance::keysHelp()
{
    if (!library_)
        return HMERR_NO_LIBRARY;
    // The active window is asked for its keys panel; without one, or on a reply of 0, the result
    // is HMERR_PANEL_NOT_FOUND.
    ULONG id = settings_.activeWindow != 0
                   ? LONGFROMMR(WinSendMsg(settings_.activeWindow, HM_QUERY_KEYS_HELP, MPVOID, MPVOID))
                   : 0;
    // Replies above 0xFFFF cannot be panel ids and are refused rather than cut down to 16 bits.
    if (id == 0 || id > 0xFFFF)
        return HMERR_PANEL_NOT_FOUND;
    return display(navigator_.showPanel(static_cast<USHORT>(id)));
}

// A new library replaces the old one whether it loads or not: the program
// asked for that one, and showing the old would mislead.
ULONG Instance::setLibrary(PCSZ name)
{
    // An empty or null name is refused before anything changes, so the current library stays.
    if (name == nullptr || *name == '\0')
        return HMERR_INVALID_PARAMETER;
    if (viewer_)
        viewer_->dismiss();
    library_ = Library::load(name);
    navigator_.setLibrary(library_);
    return loadResult();
}

ULONG Instance::setShowPanelId(ULONG value)
{
    switch (value) {
    case HM_PANELID_HIDE:
    case HM_PANELID_SHOW:
        // HIDE and SHOW set the flag outright; only TOGGLE depends on its current state.
        settings_.showPanelIds = value == HM_PANELID_SHOW;
        break;
    case HM_PANELID_TOGGLE:
        settings_.showPanelIds = !settings_.showPanelIds;
        break;
    default:
        return HMERR_INVALID_PARAMETER;
    }
    settingsChanged();
    return 0;
}

ULONG Instance::setCoverPage(const RECTL* rect)
{
    // The rectangle needs a positive width and height; yTop must exceed yBottom, since y grows
    // upward in these coordinates.
    if (rect == nullptr || rect->xRight <= rect->xLeft || rect->yTop <= rect->yBottom)
        return HMERR_INVALID_PARAMETER;
    settings_.coverPage = *rect;
    // hasCoverPage tells the viewer that coverPage holds a value the program set.
    settings_.hasCoverPage = true;
    settingsChanged();
    return 0;
}

void Instance::settingsChanged()
{
    // Settings changed before the viewer exists are picked up when display first creates and shows
    // it.
    if (viewer_)
        viewer_->update(settings_);
}

namespace {

// The instance object lives in window word 0 from creation to WM_DESTROY.
MRESULT instanceWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* instance = static_cast<Instance*>(WinQueryWindowPtr(hwnd, 0));
    // Before WinSetWindowPtr stores the instance, and after WM_DESTROY clears it, help messages
    // fall through to the default procedure.
    if (instance != nullptr && Instance::isHelpMessage(msg))
        return instance->message(msg, mp1, mp2);
    if (msg == WM_DESTROY && instance != nullptr) {
        // The window word is cleared before the delete, so any message arriving during teardown
        // finds null instead of a freed object.
        WinSetWindowPtr(hwnd, 0, nullptr);
        forgetInstance(hwnd);
        delete instance;
        return MRFROMLONG(0);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

} // namespace help

// ---------------------------------------------------------------------------
// The help manager's calls.

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinit)
{
    // A record shorter than HELPINIT_CB is refused without writing ulReturnCode, since that field
    // may lie beyond it.
    if (phinit == nullptr || phinit->cb < HELPINIT_CB)
        return 0;
    if (phinit->phtHelpTable != nullptr) {
        phinit->ulReturnCode = HMERR_NO_HELP_TABLE;
        return 0;
    }
    HWND hwnd = 0;
    // The class is registered on every call, with one pointer-sized window word to hold the
    // instance.
    if (WinRegisterClass(hab, help::kClassName, help::instanceWindowProc, 0, sizeof(void*)))
        hwnd = WinCreateWindow(HWND_OBJECT, help::kClassName, "", 0, 0, 0, 0, 0, 0, HWND_BOTTOM, 0, nullptr,
                               nullptr);
    if (hwnd == 0) {
        phinit->ulReturnCode = HMERR_NO_WINDOW;
        return 0;
    }
    auto* instance = new help::Instance(hwnd, *phinit);
    // If the pointer cannot be stored, the window would never free the instance, so it is deleted
    // here and the window destroyed.
    if (!WinSetWindowPtr(hwnd, 0, instance)) {
        delete instance;
        WinDestroyWindow(hwnd);
        phinit->ulReturnCode = HMERR_NO_WINDOW;
        return 0;
    }
    {
        help::Registry& r = help::registry();
        std::lock_guard<std::mutex> guard(r.lock);
        // The window enters the registry only once it carries its instance, so isInstance never
        // accepts a window without one.
        r.instances.insert(hwnd);
    }
    // The handle is returned even when the library failed to load; the caller learns that from
    // ulReturnCode.
    phinit->ulReturnCode = instance->loadResult();
    return hwnd;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance)
{
    if (!help::isInstance(hwndHelpInstance))
        return FALSE;
    // Only registered instance windows are destroyed; the instance object is freed by its
    // WM_DESTROY handling.
    return WinDestroyWindow(hwndHelpInstance);
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp)
{
    if (!help::isInstance(hwndHelpInstance))
        return FALSE;
    help::Registry& r = help::registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Passing 0 for the program window removes every association of this instance; otherwise the
    // program window is mapped to it, replacing any earlier instance.
    if (hwndApp == 0)
        std::erase_if(r.associations, [hwndHelpInstance](const auto& e) { return e.second == hwndHelpInstance; });
    else
        r.associations[hwndApp] = hwndHelpInstance;
    return TRUE;
}

HWND WinQueryHelpInstance(HWND hwndApp)
{
    // The chain ends at the desktop; the step limit guards against a cycle.
    for (int step = 0; hwndApp != 0 && hwndApp != HWND_DESKTOP && hwndApp != HWND_OBJECT && step < 64; ++step) {
        {
            help::Registry& r = help::registry();
            std::lock_guard<std::mutex> guard(r.lock);
            auto it = r.associations.find(hwndApp);
            if (it != r.associations.end())
                return it->second;
        }
        HWND owner = WinQueryWindow(hwndApp, QW_OWNER);
        // The owner is followed before the parent; a window with neither ends the walk when the
        // next handle is 0.
        hwndApp = owner != 0 ? owner : WinQueryWindow(hwndApp, QW_PARENT);
    }
    return 0;
}
