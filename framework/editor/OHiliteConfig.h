// What a highlighting configuration sets, kept without any window: the
// colours of each state, of the marked block and of the background, the
// automaton's tables and the hot-string table. A view derives from it and
// adds what it must tell its window.
#pragma once

#include "framework/editor/CFG.h"
#include "framework/editor/OHiliteTables.h"

class OHiliteConfig : public CFG {
public:
    OHiliteConfig();
    ~OHiliteConfig() override;

    // Reads a configuration text: 1 when it was read without error. Statements
    // before an error keep their effect; the tables are replaced only by a
    // configuration that has transitions.
    ULONG load(const char* text);

    const OHiliteTables& tables() const { return automaton; }
    bool hasAutomaton() const { return automaton.states() != 0; }
    // Fresh tables for `states` states (every next state 0, every advance
    // 1); false, with no tables left, when they cannot be made.
    bool initTables(ULONG states) { return automaton.init(states); }

    OColor stateText[OHiliteTables::MAX_STATES];
    OColor stateBackground[OHiliteTables::MAX_STATES];
    OColor markText = OColor::BLACK;
    OColor markBackground = OColor::PALEGRAY;
    OColor background = OColor::WHITE;

    // The last complete string table (null before one was read).
    char* hotStrings = nullptr;
    LONG hotStringCount = 0;
    char hotStartChars[256] = {};
    char hotStopChars[256] = {};

    void cfgMsgState(ULONG state, const OColor& text, const OColor& background) override;
    void cfgMsgTransition(LONG from, char* set, LONG to, LONG advance) override;
    void cfgMsgMark(const OColor& text, const OColor& background) override;
    void cfgMsgBack(const OColor& background) override;
    void cfgMsgHotStringTable(char* data, LONG count, char* startChars, char* stopChars) override;

private:
    OHiliteTables automaton;
};
