// The editor's state line: the cursor position, a help hint, insert or
// override mode, block mode and the modified mark, each in a field of its
// own. The view writes into the fields through the editor's globals.
#pragma once

#include "framework/compound/OControlSpeedbar.h"
#include "framework/controls/OStatic.h"
#include "framework/editor/EDITORGLOBALS.h"

#include <memory>

class OEditorStateLine : public OControlSpeedbar {
public:
    // Field ids, which are also the ids of their first texts.
    static constexpr ULONG ID_POSITION = 2;
    static constexpr ULONG ID_HINT = 3;
    static constexpr ULONG ID_INSERT = 4;
    static constexpr ULONG ID_BLOCK = 5;
    static constexpr ULONG ID_MODIFIED = 6;
    static constexpr ULONG FIELD_COUNT = 5;
    static constexpr const char* FONT = "8.Helv";

    OEditorStateLine(ULONG id, OWindow* owner, const OStyle& style, const OModuleHandle& resources,
                     EDITORGLOBALS* globals, ULONG reserved);
    ~OEditorStateLine() override;

    OEditorStateLine(const OEditorStateLine&) = delete;
    OEditorStateLine& operator=(const OEditorStateLine&) = delete;

    OStaticText* queryField(ULONG id) const;

private:
    EDITORGLOBALS* globals;
    std::unique_ptr<OStaticText> fields[FIELD_COUNT];
};
