// The main window: a standard frame with the menu and the client that holds
// the format dialog, opened at a slightly shifted place near the middle of
// the screen.
#pragma once

#include "app/ToolClient.h"
#include "framework/controls/OMenu.h"
#include "framework/core/OFrame.h"

class OHelp;
class OModule;
class ToolApplication;

// The runtime library's linear congruential generator as the tool relies on
// it: every thread starts at state 1 and the tool never reseeds, so a fresh
// program draws 16838 and then 5758.
class ToolRandom {
public:
    static LONG next();
};

class ToolFrame : public OFrame {
public:
    static constexpr ULONG CLIENT_ID = 32776;  // the frame's client
    static constexpr ULONG MENU_ID = 32773;    // the frame's menu

    ToolFrame(ULONG id, OWindow* parent, const char* title, OModule* module, OHelp** helpSlot,
              ToolApplication* application);
    ~ToolFrame() override;

    ToolClient& queryClient() { return client; }
    OMenu& queryMenu() { return menu; }

    // The lower-left corner for a frame on a screen, with r1 and r2 the next
    // two random values. Where the free room is under 4 pels the frame is
    // centred on that axis without an offset.
    static OPoint startPosition(const OSize& screen, const OSize& frame, LONG r1, LONG r2);

private:
    ToolClient client;
    OMenu menu;
};
