// The seam between a help instance and the help window that shows its pages.
//
// A help instance keeps the state (library, navigator, settings) and asks a
// viewer to show it. The help window implements Viewer and installs a
// factory; until one is installed, instances keep their state and show
// nothing, which is also what tests without a display see.
#pragma once

#include "platform/api/base.h"
#include "platform/shell/helpnavigator.h"

#include <functional>
#include <memory>
#include <string>

namespace help {

// How the help window is to look, as the program set it up.
struct ViewSettings {
    std::string title;          // the help window's title (code page 850)
    bool showPanelIds = false;  // show each panel's id next to its title
    bool hasCoverPage = false;  // the program gave the window's rectangle
    RECTL coverPage{};          // desktop coordinates
    HWND activeWindow = 0;      // the window help is being given for
    HWND relativeWindow = 0;    // the window the help window is placed by
};

class Viewer {
public:
    virtual ~Viewer() = default;

    // Shows the navigator's current page: creates the window or brings it
    // up. The navigator outlives the viewer. The window drives it itself on
    // the reader's links, Back and contents, and calls navigator.clear()
    // when the reader closes the window (Esc).
    virtual void show(Navigator& navigator, const ViewSettings& settings) = 0;
    // The settings changed; the window, if it is up, follows them.
    virtual void update(const ViewSettings& settings) = 0;
    // Closes the window, if it is up.
    virtual void dismiss() = 0;
};

// Makes the viewer of the help instance with the given window handle; may
// return null (nothing is shown then).
using ViewerFactory = std::function<std::unique_ptr<Viewer>(HWND helpInstance)>;

// Installs the factory for instances that make their viewer from now on;
// an empty function removes it.
void setViewerFactory(ViewerFactory factory);
std::unique_ptr<Viewer> makeViewer(HWND helpInstance);

} // namespace help
