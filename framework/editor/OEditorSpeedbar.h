// The editor's tool bar: two spin buttons that step the editor's font name
// and size. Each spin button shows only the current value; the bar steps
// through the choices itself and gives the new font to the view.
#pragma once

#include "framework/compound/OControlSpeedbar.h"
#include "framework/controls/OSpin.h"
#include "framework/editor/EDITORGLOBALS.h"
#include "framework/editor/EditorFonts.h"

#include <memory>

class OEditorSpeedbar : public OControlSpeedbar, public OSpinEventHandler {
public:
    static constexpr ULONG ID_NAME = 8;
    static constexpr ULONG ID_SIZE = 9;
    // Texts of the resource module whose width the spin buttons get.
    static constexpr ULONG STR_NAME_WIDTH = 8;
    static constexpr ULONG STR_SIZE_WIDTH = 9;
    static constexpr const char* FONT = "8.Helv";

    OEditorSpeedbar(ULONG id, OWindow* owner, const OStyle& style, const OModuleHandle& resources,
                    EDITORGLOBALS* globals);
    ~OEditorSpeedbar() override;

    OEditorSpeedbar(const OEditorSpeedbar&) = delete;
    OEditorSpeedbar& operator=(const OEditorSpeedbar&) = delete;

    ULONG evSpinUpArrow(OSpin* spin) override;
    ULONG evSpinDownArrow(OSpin* spin) override;

    // Gives the view the font of the present choice.
    void createNewFont();
    // Name 0 or 1, size 0, 2 or 4; anything else is refused (0).
    ULONG setFontNameSizeIndex(SHORT name, SHORT size);
    void queryFontNameSizeIndex(SHORT* name, SHORT* size) const;

    OSpin* queryNameSpin() const { return nameSpin.get(); }
    OSpin* querySizeSpin() const { return sizeSpin.get(); }

private:
    std::unique_ptr<OSpin> makeSpin(ULONG id, ULONG widthText, const OModuleHandle& resources);
    void step(OSpin* spin, bool up);
    void showChoice();

    EDITORGLOBALS* globals;
    editorfonts::Choice choice;
    std::unique_ptr<OSpin> nameSpin;
    std::unique_ptr<OSpin> sizeSpin;
};
