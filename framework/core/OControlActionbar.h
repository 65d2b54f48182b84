// A tool bar that an OControl lays out along one of its edges (the speedbar
// and the state line are such bars). The layout needs only its window.
#pragma once

#include "framework/core/OClientWindow.h"

class OControlActionbar : public OClientWindow {
public:
    using OClientWindow::OClientWindow;
};
