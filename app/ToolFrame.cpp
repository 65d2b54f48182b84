#include "app/ToolFrame.h"

#include "app/ToolContext.h"
#include "framework/core/OModule.h"

LONG ToolRandom::next()
{
    thread_local uint32_t state = 1;
    state = state * 1103515245u + 12345u;
    return static_cast<LONG>((state >> 16) & 0x7FFF);
}

namespace {

ToolContext makeContext(OModule* module, OHelp** helpSlot, ToolApplication* application)
{
    ToolContext context;
    context.module = module;
    context.helpSlot = helpSlot;
    context.application = application;
    return context;
}

// One axis of the start position: half the free room plus a random offset
// of up to an eighth of it either way. Under 4 pels of room (or none) the
// frame is centred.
LONG startCoordinate(LONG room, LONG random)
{
    if (room < 4)
        return room / 2;  // no room to shift (the offset would divide by room / 4 = 0)
    return room / 2 + (random % (room / 4) - room / 8);
}

} // namespace

OPoint ToolFrame::startPosition(const OSize& screen, const OSize& frame, LONG r1, LONG r2)
{
    return OPoint(startCoordinate(screen.cx - frame.cx, r1), startCoordinate(screen.cy - frame.cy, r2));
}

ToolFrame::ToolFrame(ULONG id, OWindow* parent, const char* title, OModule* module, OHelp** helpSlot,
                     ToolApplication* application)
    : OFrame(id, parent, title,
             OStyle(FRAME_SHELLPOSITION.first() | FRAME_SYSMENU.first() | FRAME_SIZEBORDER.first() |
                    FRAME_TITLEBAR.first() | FRAME_ICON.first() | FRAME_TASKLIST.first() | FRAME_MINMAX.first())),
      client(CLIENT_ID, this, makeContext(module, helpSlot, application)),
      menu(MENU_ID, this, IDM_MAIN, client.queryContext()->moduleHandle())
{
    ORect clientRect;
    client.queryWindowRect(clientRect);
    OSize size(clientRect.xRight - clientRect.xLeft, clientRect.yTop - clientRect.yBottom);
    calcWindowSizeFromClient(size);

    OSize screen(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    LONG r1 = ToolRandom::next();
    LONG r2 = ToolRandom::next();
    OPoint pos = startPosition(screen, size, r1, r2);

    menu.show();
    WinSetWindowPos(hwnd_, 0, pos.x, pos.y, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW);
}

ToolFrame::~ToolFrame() = default;
