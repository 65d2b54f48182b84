// One help instance of the help manager: made for a help library, associated
// with a window chain, and asked by message for panels, the contents, the
// index and its settings. The instance's handle is the object's window
// handle (0 when the instance could not be made; every request then goes to
// handle 0 and is answered 0).
#pragma once

#include "framework/core/OModule.h"
#include "framework/core/ORect.h"
#include "framework/core/OWindow.h"
#include "platform/api/shell.h"

class OHelp : public OWindow {
public:
    static constexpr ULONG TITLE_SIZE = 64;  // the help window title, at most 63 characters

    // Loads the help window title (string `titleId` of `module`) and makes
    // the instance for the library file. A missing file still makes an
    // instance, which shows nothing.
    OHelp(const char* libraryName, ULONG titleId, const OModuleHandle& module);
    // Drops the association, then destroys the instance.
    ~OHelp() override;

    // Associates the instance with the window's chain; null drops every
    // association. The system's result.
    BOOL associateHelpInstance(OWindow* window);

    // Each sends its message to the instance and returns the reply: 0 or an
    // HMERR_ code.
    ULONG dismissWindow();
    ULONG displayHelpAbout();
    ULONG displayHelpPanel(USHORT panelId);
    ULONG displayHelpPanel(const char* panelName);
    ULONG displayExtendedHelp();
    ULONG displayGeneralHelp();
    ULONG setActiveWindow(OWindow* window);
    ULONG setActiveWindow(OWindow* active, OWindow* relative);
    ULONG loadHelpTable(USHORT tableId, const OModuleHandle& module);
    ULONG setHelpWindowTitle(const char* title);
    ULONG showPanelID(ULONG value);
    ULONG replaceHelpForHelp(USHORT panelId);
    ULONG replaceUsingHelp(USHORT panelId);
    ULONG displayHelpIndex();
    ULONG displayHelpContents();
    ULONG displayKeysHelp();
    ULONG setHelpLibraryName(const char* libraryName);
    ULONG setCoverPageSize(const ORect& rect);

    const HELPINIT& queryHelpInit() const { return helpInit_; }

private:
    ULONG send(ULONG msg, MPARAM mp1, MPARAM mp2);

    HELPINIT helpInit_{};
    // The record points at the title; kept with it so that the pointer stays
    // good as long as the record.
    char title_[TITLE_SIZE] = {};
};
