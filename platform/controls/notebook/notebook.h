// The notebook control's window record and the pieces its files share:
// notebook.cpp (messages and notifications), paint.cpp, input.cpp. Not
// part of the API.
#pragma once

#include "platform/api/base.h"
#include "platform/controls/notebook/layout.h"
#include "platform/controls/notebook/model.h"

namespace plat::notebook {

// A colour set by BKM_SETNOTEBOOKCOLORS, as RGB; unset: the system's.
struct Colour {
    bool set = false;
    LONG rgb = 0;
};

struct State {
    Model model;
    SIZEL tab{0, 0};         // BKM_SETDIMENSIONS; 0: the default
    SIZEL pageButton{0, 0};
    Colour pageBackground, tabBackground, tabText;
    size_t firstTab = 0;     // the first tab in view
    SIZEL pageSize{-1, -1};  // the page area's size last reported
    LONG fontHeight = 0;     // of the control's font; 0: not measured yet
    bool focus = false;
};

State* stateOf(HWND hwnd);

// The sizes in use: the ones set, else the defaults for the font.
Metrics metricsOf(HWND hwnd, State& st);
// The layout for the window's size, keeping the selected tab in view.
Layout layoutOf(HWND hwnd, State& st);

// The page the selected tab stands for is the top page's section.
size_t selectedTabIndex(const State& st, const std::vector<ULONG>& tabs);

// Turns to a page as the user or BKM_TURNTOPAGE asks: the owner hears of
// the turn before (and may refuse it or choose another page) and after.
// True when that page, or the owner's choice, is on top afterwards.
bool turnTo(HWND hwnd, ULONG id);

// Places every page window for the current layout and shows the top one
// only; tells the owner when the page area changed its size.
void placePages(HWND hwnd);

void paint(HWND hwnd, State& st);

// Input. Each returns the message's result.
MRESULT buttonDown(HWND hwnd, State& st, MPARAM mp1);
MRESULT character(HWND hwnd, State& st, MPARAM mp1, MPARAM mp2);

} // namespace plat::notebook
