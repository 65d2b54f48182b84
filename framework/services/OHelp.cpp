/*
 * Fills the help manager's initialization record in the constructor and creates the help instance
 * from it, keeping the instance handle as this window's handle. Every later request is one
 * synchronous message through send, whose reply is returned as a number. The destructor drops the
 * association before destroying the instance.
 */
#include "framework/services/OHelp.h"

#include "framework/core/OApplication.h"

namespace {

// A null window becomes handle 0, so callers may pass null.
HWND handleOf(const OWindow* window)
{
    return window != nullptr ? window->handle() : 0;
}

} // namespace

OHelp::OHelp(const char* libraryName, ULONG titleId, const OModuleHandle& module)
{
    // Passes the full size of title_ as the capacity; the record below points at this member.
    module.loadString(titleId, sizeof title_, title_);
    // Every field is set explicitly: no help table, tutorial, accelerator or action bar module,
    // and panel ids hidden. A help table can be loaded later with loadHelpTable.
    helpInit_.cb = HELPINIT_CB;
    helpInit_.ulReturnCode = 0;
    helpInit_.pszTutorialName = nullptr;
    helpInit_.phtHelpTable = nullptr;
    helpInit_.hmodHelpTableModule = 0;
    helpInit_.hmodAccelActionBarModule = 0;
    helpInit_.idAccelTable = 0;
    helpInit_.idActionBar = 0;
    helpInit_.pszHelpWindowTitle = title_;
    helpInit_.fShowPanelId = HM_PANELID_HIDE;
    // Read only while the instance is made.
    helpInit_.pszHelpLibraryName = const_cast<PSZ>(libraryName);
    // The return code the help manager leaves in the record is not looked
    // at: an instance without its library simply shows nothing.
    hwnd_ = WinCreateHelpInstance(OApplication::applicationAnchorBlock(), &helpInit_);
}

OHelp::~OHelp()
{
    if (hwnd_ != 0) {
        // Dropping the association first means no window stays associated with the instance being
        // destroyed.
        WinAssociateHelpInstance(hwnd_, 0);
        WinDestroyHelpInstance(hwnd_);
        hwnd_ = 0;
    }
}

BOOL OHelp::associateHelpInstance(OWindow* window)
{
    return WinAssociateHelpInstance(hwnd_, handleOf(window));
}

ULONG OHelp::send(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return LONGFROMMR(WinSendMsg(hwnd_, msg, mp1, mp2));
}

ULONG OHelp::dismissWindow()
{
    return send(HM_DISMISS_WINDOW, MPVOID, MPVOID);
}

ULONG OHelp::displayHelpAbout()
{
    return send(HM_DISPLAY_HELP, MPVOID, MPVOID);
}

ULONG OHelp::displayHelpPanel(USHORT panelId)
{
    // HM_RESOURCEID tells the help manager that the first parameter is a numeric panel id; the
    // name overload passes HM_PANELNAME instead.
    return send(HM_DISPLAY_HELP, MPFROMSHORT(panelId), MPFROMSHORT(HM_RESOURCEID));
}

ULONG OHelp::displayHelpPanel(const char* panelName)
{
    return send(HM_DISPLAY_HELP, MPFROMP(panelName), MPFROMSHORT(HM_PANELNAME));
}

ULONG OHelp::displayExtendedHelp()
{
    return send(HM_EXT_HELP, MPVOID, MPVOID);
}

ULONG OHelp::displayGeneralHelp()
{
    return send(HM_EXT_HELP, MPVOID, MPVOID);
}

ULONG OHelp::setActiveWindow(OWindow* window)
{
    return send(HM_SET_ACTIVE_WINDOW, MPFROMHWND(handleOf(window)), MPVOID);
}

ULONG OHelp::setActiveWindow(OWindow* active, OWindow* relative)
{
    return send(HM_SET_ACTIVE_WINDOW, MPFROMHWND(handleOf(active)), MPFROMHWND(handleOf(relative)));
}

ULONG OHelp::loadHelpTable(USHORT tableId, const OModuleHandle& module)
{
    return send(HM_LOAD_HELP_TABLE, MPFROM2SHORT(tableId, 0xFFFF), MPFROMLONG(module.handle()));
}

ULONG OHelp::setHelpWindowTitle(const char* title)
{
    return send(HM_SET_HELP_WINDOW_TITLE, MPFROMP(title), MPVOID);
}

ULONG OHelp::showPanelID(ULONG value)
{
    return send(HM_SET_SHOW_PANEL_ID, MPFROMLONG(value), MPVOID);
}

ULONG OHelp::replaceHelpForHelp(USHORT panelId)
{
    return send(HM_REPLACE_HELP_FOR_HELP, MPFROMSHORT(panelId), MPVOID);
}

ULONG OHelp::replaceUsingHelp(USHORT panelId)
{
    return send(HM_REPLACE_HELP_FOR_HELP, MPFROMSHORT(panelId), MPVOID);
}

ULONG OHelp::displayHelpIndex()
{
    return send(HM_HELP_INDEX, MPVOID, MPVOID);
}

ULONG OHelp::displayHelpContents()
{
    return send(HM_HELP_CONTENTS, MPVOID, MPVOID);
}

ULONG OHelp::displayKeysHelp()
{
    return send(HM_KEYS_HELP, MPVOID, MPVOID);
}

ULONG OHelp::setHelpLibraryName(const char* libraryName)
{
    return send(HM_SET_HELP_LIBRARY_NAME, MPFROMP(libraryName), MPVOID);
}

ULONG OHelp::setCoverPageSize(const ORect& rect)
{
    // Converts to the system rectangle on the stack; its address is enough because WinSendMsg is
    // processed before it returns.
    RECTL r{rect.xLeft, rect.yBottom, rect.xRight, rect.yTop};
    return send(HM_SET_COVERPAGE_SIZE, MPFROMP(&r), MPVOID);
}
