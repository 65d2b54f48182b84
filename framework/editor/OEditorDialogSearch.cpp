/*
 * Runs the editor's search and replace dialog: each button click reads the two entry fields and
 * the three check boxes, calls the editor's search or change-all functions through the shared
 * globals, and remembers the marking that a successful search left. Replace pastes the replacement
 * only while the client's marking still equals that remembered marking, so a search (or replace
 * all) must come before each replace. A click with no button closes the dialog, the same as the
 * close button.
 */
#include "framework/editor/OEditorDialogSearch.h"

#include "framework/editor/OEditorClient.h"

// Each member control is bound to the dialog's child window with its id; both entry fields are
// capped at TEXT_LIMIT characters and emptied, and all three check boxes start unchecked.
OEditorDialogSearch::OEditorDialogSearch(ULONG id, OWindow* parent, OWindow* owner, const OModuleHandle& module,
                                         EDITORGLOBALS* editorGlobals)
    : ODialog(id, parent, owner, module), globals(editorGlobals), resources(module),
      searchText(windowHandleFromID(ID_SEARCH_TEXT)), replaceText(windowHandleFromID(ID_REPLACE_TEXT)),
      fromStart(windowHandleFromID(ID_FROM_START)), caseSensitive(windowHandleFromID(ID_CASE_SENSITIVE)),
      backwards(windowHandleFromID(ID_BACKWARDS)), searchButton(windowHandleFromID(ID_SEARCH)),
      replaceButton(windowHandleFromID(ID_REPLACE)), replaceAllButton(windowHandleFromID(ID_REPLACE_ALL)),
      closeButton(windowHandleFromID(ID_CLOSE))
{
    for (OEntryField* field : {&searchText, &replaceText}) {
        field->setTextLimit(TEXT_LIMIT);
        field->setText("");
    }
    for (OButton* box : {&fromStart, &caseSensitive, &backwards})
        box->setCheck(0);
    // Registration comes last, so clicks only reach controls that are already set up; the
    // destructor undoes it.
    OButtonEventHandler::handleEventsFor(this);
}

OEditorDialogSearch::~OEditorDialogSearch()
{
    OButtonEventHandler::stopHandlingEventsFor(this);
}

ULONG OEditorDialogSearch::evButtonClicked(OButton* button)
{
    if (!button) {
        dismissDialog(ID_CLOSE);
        return 1;
    }
    switch (button->queryId()) {
    case ID_SEARCH:
        search();
        break;
    case ID_REPLACE:
        replace();
        break;
    case ID_REPLACE_ALL:
        replaceAll();
        break;
    case ID_CLOSE:
        dismissDialog(ID_CLOSE);
        break;
    default:
        return 0;  // the check boxes keep their own state
    }
    return 1;
}

void OEditorDialogSearch::rememberMatch(ULONG result)
{
    // found becomes true only when the editor reported a hit and the client also returns a
    // marking, which is copied into matchStart and matchEnd.
    found = result != 0 && globals && globals->client &&
            globals->client->queryMarking(&matchStart, &matchEnd);
    // The warning depends only on the result, so a hit that leaves no marking clears found without
    // any message.
    if (!result)
        warningBoxOK(MSG_CAPTION, MSG_NOT_FOUND, resources);
}

void OEditorDialogSearch::search()
{
    if (!globals || !globals->editor)
        return;
    // One byte more than the field limit leaves room for the terminator, and the zero fill makes
    // an empty field read as an empty string.
    char text[TEXT_LIMIT + 1] = {};
    searchText.queryText(sizeof text, text);
    ULONG start = checked(fromStart), exact = checked(caseSensitive);
    ULONG result = checked(backwards) ? globals->editor->edSearchStringUp(text, start, exact)
                                      : globals->editor->edSearchStringDown(text, start, exact);
    rememberMatch(result);
}

// Replaces the match of the last search, as long as the marking still
// covers it; anything else might be text the user marked since.
void OEditorDialogSearch::replace()
{
    OPoint start, end;
    // All four coordinates must match: a hit marked from (3,10) to (8,10) that the user has since
    // widened to (9,10) counts as changed, so replace warns instead.
    bool stillMarked = found && globals && globals->client && globals->client->queryMarking(&start, &end) &&
                       start.x == matchStart.x && start.y == matchStart.y && end.x == matchEnd.x &&
                       end.y == matchEnd.y;
    if (!stillMarked) {
        found = false;
        warningBoxOK(MSG_CAPTION, MSG_SEARCH_FIRST, resources);
        return;
    }
    char text[TEXT_LIMIT + 1] = {};
    replaceText.queryText(sizeof text, text);
    // The replacement is pasted over the marked match; found is then cleared, so the next replace
    // needs a new search.
    globals->editor->edPasteBlock(text);
    found = false;
}

void OEditorDialogSearch::replaceAll()
{
    if (!globals || !globals->editor)
        return;
    char text[TEXT_LIMIT + 1] = {};
    char replacement[TEXT_LIMIT + 1] = {};
    searchText.queryText(sizeof text, text);
    replaceText.queryText(sizeof replacement, replacement);
    ULONG start = checked(fromStart), exact = checked(caseSensitive);
    // The result goes through rememberMatch as for a search, so 0 shows the not-found warning.
    ULONG result = checked(backwards) ? globals->editor->edChangeAllUp(text, replacement, start, exact)
                                      : globals->editor->edChangeAllDown(text, replacement, start, exact);
    rememberMatch(result);
}
