// A frame window around one editor control that reads its command line:
// highlighting configurations ("-hilite=FILE", in the order given) and the
// document to open (the last argument unless it is a switch).
#pragma once

#include "framework/core/OFrame.h"
#include "framework/editor/OEditorControl.h"

#include <memory>

class OEditorFrame : public OFrame {
public:
    static constexpr const char* HILITE_SWITCH = "-hilite=";

    OEditorFrame(int argc, char** argv, ULONG id, OWindow* owner, OApplication* application,
                 const OModuleHandle& resources, const OAttr& attributes, OProfile* profile);
    ~OEditorFrame() override;

    OEditorFrame(const OEditorFrame&) = delete;
    OEditorFrame& operator=(const OEditorFrame&) = delete;

    // The view loads the file; the title shows the name.
    void loadFile(const char* name);
    // Gives the whole file to the view as its highlighting configuration;
    // 0 when the file cannot be read.
    ULONG loadSyntaxHiliteStateTable(const char* name);

    OEditorControl* queryControl() const { return control.get(); }

private:
    void showTitle();
    bool showStoredPosition(const char* fileName, OProfile* profile);

    std::unique_ptr<OEditorControl> control;
};
