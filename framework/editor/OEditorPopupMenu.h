// The editor view's context menu: paste, clear, copy, cut, save and the
// rest of the editor's commands, each enabled when it can act.
#pragma once

#include "framework/controls/OMenu.h"

class OEditor;

class OEditorPopupMenu : public OPopupMenu {
public:
    // Menu items, which are the editor's command ids.
    static constexpr ULONG ITEM_PASTE = 1;
    static constexpr ULONG ITEM_CLEAR = 2;
    static constexpr ULONG ITEM_COPY = 3;
    static constexpr ULONG ITEM_CUT = 4;
    static constexpr ULONG ITEM_SAVE = 5;

    // Loads menu `id` from the module for `owner`, whose owner receives the
    // commands.
    OEditorPopupMenu(ULONG id, OWindow* owner, const OModuleHandle& module, OEditor* document);

    // Before the menu shows: clear, copy and cut need a marked block, save a
    // modified document, paste text on the clipboard.
    virtual void evOpen();

    // Whether the clipboard holds text that paste would insert.
    static bool clipboardHoldsText();

private:
    OEditor* document;
};
