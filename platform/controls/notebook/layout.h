// Where the parts of a notebook go: the book with its binding and back
// pages, the sheet of the top page with its page area and status line, the
// page buttons and the major tabs along the style's side. Plain arithmetic
// over the style, the sizes and the number of tabs.
#pragma once

#include "platform/api/base.h"

#include <vector>

namespace plat::notebook {

enum class Side { Right, Left, Top, Bottom };

// What the layout depends on besides the style and the window's size.
struct Metrics {
    SIZEL tab{0, 0};         // a major tab
    SIZEL pageButton{0, 0};  // each of the two page buttons
    LONG fontHeight = 16;
};

// The sizes a notebook uses while BKM_SETDIMENSIONS has not set them.
Metrics defaultMetrics(LONG fontHeight);

struct Insets {
    LONG left = 0, bottom = 0, right = 0, top = 0;
};

struct Layout {
    Side tabSide = Side::Right;
    bool tabbedDialog = false;
    bool hasBinding = false;
    Side bindingSide = Side::Left;
    // The sides the back pages show on (none in a tabbed dialog).
    bool backOn[4] = {false, false, false, false};
    RECTL binding{};
    RECTL sheet{};        // the top page with its frame
    RECTL page{};         // where the page's window goes
    RECTL status{};       // the status line, empty in a tabbed dialog
    RECTL statusText{};
    RECTL prevButton{}, nextButton{};
    // The tabs that fit, from `firstTab` on; tabs[i] is tab firstTab + i.
    std::vector<RECTL> tabs;
    size_t firstTab = 0;
    // How many tabs fit at most.
    size_t tabRoom = 0;
};

Side tabSideOf(ULONG style);
// The page area's distances from the notebook's edges: the same for every
// size, so a page rectangle and a notebook rectangle convert both ways.
Insets pageInsets(ULONG style, const Metrics& m);

// The layout of a notebook cx x cy holding `tabCount` tabs, whose tab
// `selectedTab` (an index into the tabs; tabCount when none) must be in
// view. `firstTab` is the first tab shown before; it moves only as far as
// needed to show the selected tab.
Layout computeLayout(ULONG style, const Metrics& m, LONG cx, LONG cy, size_t tabCount, size_t selectedTab,
                     size_t firstTab);

bool inside(const RECTL& r, POINTL p);

} // namespace plat::notebook
