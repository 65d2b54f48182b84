// The view's model side: construction, the highlighting configuration and
// the screen buffer, the screen lines of the document lines in view.
#include "framework/editor/OEditorClient.h"

#include "framework/editor/OEditorPopupMenu.h"
#include "framework/editor/client/viewlogic.h"
#include "framework/graphics/OPresentationSpace.h"

#include <algorithm>
#include <cstring>

OEditorClient::OEditorClient(ULONG id, OWindow* owner, OScrollbar* hScrollbar, OScrollbar* vScrollbar,
                             const OModuleHandle& resourceModule, EDITORGLOBALS* editorGlobals)
    : OClientWindow(id, owner), hScroll(hScrollbar), vScroll(vScrollbar), resources(resourceModule),
      globals(editorGlobals)
{
    popupMenu = std::make_unique<OEditorPopupMenu>(POPUP_MENU_ID, this, resources, this);
    OClientEventHandler::handleEventsFor(this);
    OCharEventHandler::handleEventsFor(this);
    OPointerEventHandler::handleEventsFor(this);
    OScrollbarEventHandler::handleEventsFor(this);
    OUserEventHandler::handleEventsFor(this);
    if (globals) {
        globals->client = this;
        globals->editor = this;
    }
    std::snprintf(fontName, sizeof fontName, "%s", DEFAULT_FONT);
    setFont(fontName);
    stateText[0] = OColor::BLACK;
    stateBackground[0] = OColor::WHITE;
    markText = OColor::BLACK;
    markBackground = OColor::PALEGRAY;
    background = OColor::WHITE;
    setBackgroundColor(OColor::WHITE);
    {
        OWinPS ps(*this);
        computeCharBoxes(ps);
    }
    setPointerText(this);
    edSetWordSkipDelimiters(" \\{}[],;&$()");
    ensureScreenLines(editview::screenLinesFor(windowHeight, lineHeight));
}

OEditorClient::~OEditorClient()
{
    if (dragging)
        releaseCapture();
    OUserEventHandler::stopHandlingEventsFor(this);
    OScrollbarEventHandler::stopHandlingEventsFor(this);
    OPointerEventHandler::stopHandlingEventsFor(this);
    OCharEventHandler::stopHandlingEventsFor(this);
    OClientEventHandler::stopHandlingEventsFor(this);
    if (focused)
        destroyCursor();
    if (globals) {
        if (globals->client == this)
            globals->client = nullptr;
        if (globals->editor == this)
            globals->editor = nullptr;
    }
}

void OEditorClient::loadFile(const char* name)
{
    edLoad(name);
}

bool OEditorClient::queryMarking(OPoint* start, OPoint* end) const
{
    if (!edIsMarked())
        return false;
    if (start)
        *start = markStart;
    if (end)
        *end = markEnd;
    return true;
}

// ---------------------------------------------------------------------------
// Highlighting configuration

void OEditorClient::loadSyntaxHiliteStateTable(const char* text)
{
    if (!text)
        return;
    OHiliteConfig::load(text);
    pointScreenLines();
    setBackgroundColor(background);
    invalidate();
}

ULONG OEditorClient::initStateTable(ULONG states)
{
    bool made = initTables(states);
    pointScreenLines();
    return made ? 1 : 0;
}

void OEditorClient::cfgMsgState(ULONG state, const OColor& text, const OColor& back)
{
    OHiliteConfig::cfgMsgState(state, text, back);
}

void OEditorClient::cfgMsgTransition(LONG from, char* set, LONG to, LONG advance)
{
    OHiliteConfig::cfgMsgTransition(from, set, to, advance);
    // The first transition replaced the tables: no line may keep the old ones.
    if (cfgQueryTransitionCount() == 1)
        pointScreenLines();
}

void OEditorClient::cfgMsgMark(const OColor& text, const OColor& back)
{
    OHiliteConfig::cfgMsgMark(text, back);
}

void OEditorClient::cfgMsgBack(const OColor& back)
{
    OHiliteConfig::cfgMsgBack(back);
}

void OEditorClient::cfgMsgHotStringTable(char* data, LONG count, char* startChars, char* stopChars)
{
    ed2SetHotStringTable(data, count, startChars, stopChars);
}

// Every screen line gets the tables in effect (or none) and is coloured
// again with them.
void OEditorClient::pointScreenLines()
{
    const OHiliteTables& t = tables();
    for (auto& line : screenLines) {
        if (t.states())
            line->scrSegSetAutomata(t.nextState(), t.advance(), t.states());
        else
            line->scrSegClearAutomata();
    }
    recolourScreenLines();
}

void OEditorClient::recolourScreenLines()
{
    for (auto& line : screenLines)
        line->scrSegSetAttributes(charWidths);
}

// ---------------------------------------------------------------------------
// Screen buffer

void OEditorClient::ensureScreenLines(LONG count)
{
    if (count <= static_cast<LONG>(screenLines.size()))
        return;
    const OHiliteTables& t = tables();
    while (static_cast<LONG>(screenLines.size()) < count) {
        auto line = std::make_unique<SCRSEG>();
        if (t.states())
            line->scrSegSetAutomata(t.nextState(), t.advance(), t.states());
        screenLines.push_back(std::move(line));
    }
    // The slots keep their order; the new screen lines are free.
    clearScreenBuffer();
    lineSlot.resize(screenLines.size());
    for (size_t i = 0; i < lineSlot.size(); ++i)
        lineSlot[i] = static_cast<LONG>(i);
}

void OEditorClient::clearScreenBuffer()
{
    firstScreenLine = -1;
    lastScreenLine = -1;
    screenLineCount = 0;
}

void OEditorClient::assignScreenLine(SCRSEG* line, const OEditorSegment* text)
{
    if (text && text->length > 0)
        line->scrSegAssignString(static_cast<ULONG>(text->length), text->text, charWidths);
    else
        line->scrSegAssignString(nullptr, charWidths);
}

SCRSEG* OEditorClient::bufferedLine(LONG line) const
{
    if (screenLineCount == 0 || line < firstScreenLine || line > lastScreenLine)
        return nullptr;
    return screenLines[static_cast<size_t>(lineSlot[static_cast<size_t>(line - firstScreenLine)])].get();
}

const SCRSEG* OEditorClient::queryScreenLine(LONG line) const
{
    return bufferedLine(line);
}

// The buffered lines become the lines in view. Lines that stay keep their
// screen lines; only lines that come into view are taken from the document.
void OEditorClient::updateScreenBuffer()
{
    if (lineCount == 0 || lineHeight <= 0) {
        clearScreenBuffer();
        return;
    }
    int64_t first = editview::firstVisibleLine(planeTop, windowHeight, lineHeight);
    int64_t last = std::min<int64_t>(editview::lastVisibleLine(planeTop, lineHeight), lineCount - 1);
    if (first > last) {
        clearScreenBuffer();
        return;
    }
    LONG count = static_cast<LONG>(last - first + 1);
    ensureScreenLines(count);
    if (screenLineCount > 0 && first == firstScreenLine && last == lastScreenLine)
        return;

    // Screen lines of buffered lines that stay, in their new slots; the
    // others are free for the lines that come into view.
    std::vector<LONG> slots(static_cast<size_t>(count), -1);
    std::vector<char> used(screenLines.size(), 0);
    for (LONG i = 0; i < screenLineCount; ++i) {
        int64_t line = firstScreenLine + static_cast<int64_t>(i);
        if (line >= first && line <= last) {
            LONG s = lineSlot[static_cast<size_t>(i)];
            slots[static_cast<size_t>(line - first)] = s;
            used[static_cast<size_t>(s)] = 1;
        }
    }
    size_t nextFree = 0;
    const OEditorSegment* seg = edQuerySegLine(static_cast<ULONG>(first));
    for (LONG i = 0; i < count; ++i, seg = seg ? seg->succ : nullptr) {
        if (slots[static_cast<size_t>(i)] >= 0)
            continue;
        while (used[nextFree])
            ++nextFree;
        used[nextFree] = 1;
        slots[static_cast<size_t>(i)] = static_cast<LONG>(nextFree);
        assignScreenLine(screenLines[nextFree].get(), seg);
    }
    // Free screen lines follow the buffered ones, so the slots stay a
    // permutation of the screen lines.
    for (size_t s = 0; s < used.size(); ++s)
        if (!used[s])
            slots.push_back(static_cast<LONG>(s));
    lineSlot = std::move(slots);
    firstScreenLine = static_cast<LONG>(first);
    lastScreenLine = static_cast<LONG>(last);
    screenLineCount = count;
}

// The screen line of a changed document line takes its text again; the
// first column whose colour or position changed is reported, so that the
// repaint can start there.
void OEditorClient::refreshLine(LONG line, LONG* firstChanged)
{
    SCRSEG* s = bufferedLine(line);
    if (!s)
        return;
    std::vector<unsigned char> oldStates;
    LONG oldLength = s->length;
    if (firstChanged && s->attributes)
        oldStates.assign(s->attributes, s->attributes + oldLength);
    else
        oldLength = 0;
    assignScreenLine(s, edQuerySegLine(static_cast<ULONG>(line)));
    if (!firstChanged)
        return;
    LONG limit = s->attributes ? std::min({*firstChanged, oldLength, s->length}) : 0;
    for (LONG i = 0; i < limit; ++i) {
        if (oldStates[static_cast<size_t>(i)] != s->attributes[i]) {
            *firstChanged = i;
            return;
        }
    }
}

void OEditorClient::insertLineScreenBuffer(LONG line)
{
    insertLineScreenBuffer(line, line);
}

// The buffered lines from `line` on are stale: the next update takes them
// from the document again.
void OEditorClient::truncateScreenBuffer(LONG line)
{
    if (line <= firstScreenLine) {
        clearScreenBuffer();
    } else if (line <= lastScreenLine) {
        screenLineCount = line - firstScreenLine;
        lastScreenLine = line - 1;
    }
}

// Lines inserted before the buffered range renumber it; lines inserted in it
// make the buffered lines from there on stale.
void OEditorClient::insertLineScreenBuffer(LONG first, LONG last)
{
    if (screenLineCount == 0 || last < first)
        return;
    if (first <= firstScreenLine) {
        firstScreenLine += last - first + 1;
        lastScreenLine += last - first + 1;
    } else {
        truncateScreenBuffer(first);
    }
}

void OEditorClient::deleteLineScreenBuffer(LONG line)
{
    deleteLineScreenBuffer(line, line);
}

void OEditorClient::deleteLineScreenBuffer(LONG first, LONG last)
{
    if (screenLineCount == 0 || last < first)
        return;
    if (last < firstScreenLine) {
        firstScreenLine -= last - first + 1;
        lastScreenLine -= last - first + 1;
    } else {
        truncateScreenBuffer(first);
    }
}
