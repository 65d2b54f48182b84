// A help instance: one library, a navigator through it, the settings the
// program made, and the viewer that shows them. The instance's window
// procedure hands every HM_ message to `message`; without a window manager
// the same object can be driven directly.
#pragma once

#include "platform/api/shell.h"
#include "platform/shell/helpnavigator.h"
#include "platform/shell/helpviewer.h"

#include <memory>

namespace help {

class Instance {
public:
    // `hwnd` is the instance's own window (0 when there is none). Loads the
    // library the record names; see loadResult.
    Instance(HWND hwnd, const HELPINIT& init);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    static bool isHelpMessage(ULONG msg);

    // Handles one HM_ message and returns its reply: 0 or an HMERR_ code.
    MRESULT message(ULONG msg, MPARAM mp1, MPARAM mp2);

    // 0 when the library loaded, HMERR_NO_LIBRARY otherwise.
    ULONG loadResult() const { return library_ ? 0 : HMERR_NO_LIBRARY; }
    const Library* library() const { return library_.get(); }
    const Navigator& navigator() const { return navigator_; }
    const ViewSettings& settings() const { return settings_; }
    USHORT helpForHelpPanel() const { return helpForHelp_; }

private:
    ULONG display(bool shown);
    ULONG displayPanel(MPARAM mp1, MPARAM mp2);
    ULONG keysHelp();
    ULONG setLibrary(PCSZ name);
    ULONG setShowPanelId(ULONG value);
    ULONG setCoverPage(const RECTL* rect);
    void settingsChanged();

    HWND hwnd_;
    LibraryPtr library_;
    Navigator navigator_;
    ViewSettings settings_;
    USHORT helpForHelp_ = 0;
    std::unique_ptr<Viewer> viewer_;
};

} // namespace help
