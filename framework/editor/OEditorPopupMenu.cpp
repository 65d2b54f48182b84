#include "framework/editor/OEditorPopupMenu.h"

#include "framework/editor/OEditor.h"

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
    return false;
}
