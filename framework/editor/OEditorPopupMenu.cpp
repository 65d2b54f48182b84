/*
 * Is the editor's context menu; each time it opens, it enables paste when the clipboard holds
 * text, clear, copy and cut when the document has a marking, and save only when the document is
 * modified.
 */
#include "framework/editor/OEditorPopupMenu.h"

#include "framework/core/OApplication.h"
#include "framework/editor/OEditor.h"
#include "platform/api/clipboard.h"

OEditorPopupMenu::OEditorPopupMenu(ULONG id, OWindow* owner, const OModuleHandle& module, OEditor* doc)
    : OPopupMenu(id, owner, id, module), document(doc)
{
}

void OEditorPopupMenu::evOpen()
{
    if (!handle() || !document)
        return;
    bool marked = document->edIsMarked() != 0;
    enableItem(ITEM_PASTE, clipboardHoldsText() ? 1 : 0);
    enableItem(ITEM_CLEAR, marked);
    enableItem(ITEM_COPY, marked);
    enableItem(ITEM_CUT, marked);
    enableItem(ITEM_SAVE, document->edQueryModified());
}

bool OEditorPopupMenu::clipboardHoldsText()
{
    ULONG info = 0;
    // Any stored text format counts; the information value itself is not used.
    return WinQueryClipbrdFmtInfo(OApplication::applicationAnchorBlock(), CF_TEXT, &info) != 0;
}
