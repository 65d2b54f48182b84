// The editor's search and replace dialog: the text to find and its
// replacement, three options, and the buttons search, replace, replace all
// and close. It stays open beside the editor.
#pragma once

#include "framework/controls/OButton.h"
#include "framework/controls/OEntryField.h"
#include "framework/core/ODialog.h"
#include "framework/editor/EDITORGLOBALS.h"

class OEditorDialogSearch : public ODialog, public OButtonEventHandler {
public:
    static constexpr ULONG DIALOG_ID = 100;
    static constexpr USHORT ID_SEARCH_TEXT = 101;
    static constexpr USHORT ID_REPLACE_TEXT = 102;
    static constexpr USHORT ID_CASE_SENSITIVE = 106;
    static constexpr USHORT ID_BACKWARDS = 107;
    static constexpr USHORT ID_FROM_START = 108;
    static constexpr USHORT ID_SEARCH = 109;
    static constexpr USHORT ID_CLOSE = 110;
    static constexpr USHORT ID_REPLACE = 112;
    static constexpr USHORT ID_REPLACE_ALL = 113;
    // Messages of the resource module.
    static constexpr ULONG MSG_CAPTION = 1;
    static constexpr ULONG MSG_NOT_FOUND = 2;
    static constexpr ULONG MSG_SEARCH_FIRST = 3;
    // Longest search and replacement text.
    static constexpr USHORT TEXT_LIMIT = 256;

    OEditorDialogSearch(ULONG id, OWindow* parent, OWindow* owner, const OModuleHandle& resources,
                        EDITORGLOBALS* globals);
    ~OEditorDialogSearch() override;

    ULONG evButtonClicked(OButton* button) override;

    // Whether the last search (or replace all) found something that replace
    // may still act on.
    bool queryFound() const { return found; }

private:
    void search();
    void replace();
    void replaceAll();
    bool checked(OButton& box) { return box.queryCheck() != 0; }
    void rememberMatch(ULONG result);

    EDITORGLOBALS* globals;
    OModuleHandle resources;
    OEntryField searchText;
    OEntryField replaceText;
    OButton fromStart;
    OButton caseSensitive;
    OButton backwards;
    OButton searchButton;
    OButton replaceButton;
    OButton replaceAllButton;
    OButton closeButton;
    bool found = false;
    // The marking the search left: replace acts only while it is unchanged.
    OPoint matchStart;
    OPoint matchEnd;
};
