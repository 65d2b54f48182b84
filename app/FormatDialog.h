// The format dialog in the main window's client: the two language lists, the
// format name, the choice of set-up file, the output of the last run and the
// start, close and help buttons.
#pragma once

#include "app/ToolContext.h"
#include "framework/controls/OButton.h"
#include "framework/controls/OEntryField.h"
#include "framework/controls/OListbox.h"
#include "framework/core/ODialog.h"

#include <string>
#include <vector>

class FormatDialog : public ODialog, public OButtonEventHandler, public OListboxEventHandler {
public:
    // Characters of the format name that are checked (the buffer holds one more).
    static constexpr size_t NAME_SIZE = 32;

    // What checkFormatName finds.
    enum class NameCheck { Valid, Empty, Invalid };

    FormatDialog(ULONG id, OWindow* parentAndOwner, ToolContext* context);
    ~FormatDialog() override;

    // The dialog fills the main window for the program's whole run: the
    // commands that would dismiss it (Esc, a close request) are dropped.
    OMsgResult defaultWindowProc(const OMsg& msg) override;

    ULONG evButtonClicked(OButton* button) override;
    // Selections in the lists need nothing.
    ULONG evLBSelect(OListbox* listbox) override;

    // The six job controls: output list, both language lists, name, start
    // and the check box. Close and help stay enabled.
    void enableJobControls(BOOL enable);

    // The first NAME_SIZE - 1 characters of `text`, lower-cased into `name`,
    // and whether they form a usable name (digits and a to z only).
    static NameCheck checkFormatName(const char* text, char (&name)[NAME_SIZE]);

    // The texts of a list box's items, first to last.
    static std::vector<std::string> itemsOf(HWND list);

    OListbox* outputList() { return &output; }
    OListbox* defaultLanguageList() { return &defaultLanguage; }
    OListbox* secondLanguageList() { return &secondLanguage; }
    OEntryField* formatNameField() { return &formatName; }
    OButton* languageDatCheckBox() { return &languageDat; }

private:
    void startBuild();
    void showHelp();
    OModuleHandle module() const;

    ToolContext* context;
    OButton start;
    OButton help;
    OButton close;
    OButton languageDat;
    OListbox output;
    OListbox defaultLanguage;
    OListbox secondLanguage;
    OEntryField formatName;
    HWND parkedFocus = 0;  // the job control that had the focus when a build began
};
