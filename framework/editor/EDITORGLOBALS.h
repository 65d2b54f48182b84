// The record that ties the editor's windows together. It lives in the editor
// control; the view, the state line and the control each fill in their part.
#pragma once

#include "framework/core/OModule.h"

class OApplication;
class OEditor;
class OEditorClient;
class OEditorControl;
class OProfile;
class OWindow;

struct EDITORGLOBALS {
    OApplication* application = nullptr;  // for its start-up directory
    OEditor* editor = nullptr;            // the document inside the view
    OModuleHandle resources;              // message texts, strings, menu and dialog
    OEditorClient* client = nullptr;      // the view
    OEditorControl* control = nullptr;
    // State-line fields; null while there is no state line.
    OWindow* positionField = nullptr;  // line:column
    OWindow* modifiedField = nullptr;  // the modified mark
    OWindow* insertField = nullptr;    // insert or override mode
    OWindow* blockField = nullptr;     // block mode
    OProfile* profile = nullptr;       // per-file settings; may be null
};
