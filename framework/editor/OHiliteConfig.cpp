/*
 * Collects the highlighting setup that the configuration scanner reports through the cfgMsg
 * callbacks: colours per state, the mark and background colours, the automaton's transitions and a
 * table of hot strings. load feeds the text to the scanner, which then drives these callbacks.
 */
#include "framework/editor/OHiliteConfig.h"

#include "framework/editor/EditorPlatform.h"

#include <cstring>

OHiliteConfig::OHiliteConfig()
{
    for (OColor& c : stateText)
        c = OColor::BLACK;
    // stateBackground: the default colour is white
}

OHiliteConfig::~OHiliteConfig()
{
    if (hotStrings)
        editorFreeBlock(hotStrings);
}

ULONG OHiliteConfig::load(const char* text)
{
    cfgInitStream(text);
    return cfgScannCfgStream();
}

void OHiliteConfig::cfgMsgState(ULONG state, const OColor& text, const OColor& back)
{
    stateText[state] = text;
    stateBackground[state] = back;
}

void OHiliteConfig::cfgMsgTransition(LONG from, char* set, LONG to, LONG advance)
{
    // Each configuration builds its tables afresh at its first transition.
    if (cfgQueryTransitionCount() == 1)
        initTables(cfgQueryStateCount() + 1);
    // The tables sized for the state count plus one are built before the first transition is set
    // into them.
    automaton.setTransition(from, set, to, advance);
}

void OHiliteConfig::cfgMsgMark(const OColor& text, const OColor& back)
{
    markText = text;
    markBackground = back;
}

void OHiliteConfig::cfgMsgBack(const OColor& back)
{
    background = back;
}

void OHiliteConfig::cfgMsgHotStringTable(char* data, LONG count, char* startChars, char* stopChars)
{
    if (hotStrings)
        editorFreeBlock(hotStrings);
    // The table now belongs to this object and is freed with editorFreeBlock on replacement or
    // destruction.
    hotStrings = data;
    hotStringCount = count;
    // The start and stop sets are copied at the size of this object's own arrays.
    std::memcpy(hotStartChars, startChars, sizeof hotStartChars);
    std::memcpy(hotStopChars, stopChars, sizeof hotStopChars);
}
