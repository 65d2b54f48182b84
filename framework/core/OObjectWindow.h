// An invisible window below the object window: it receives only posted and
// sent messages. Worker threads attach their user-message handlers to one.
#pragma once

#include "framework/core/OWindow.h"

class OObjectWindow : public OWindow {
public:
    explicit OObjectWindow(ULONG id);
};
