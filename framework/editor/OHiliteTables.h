// The tables of the highlighting automaton, shared by every screen line:
// for each state and byte, the next state and how far the position moves.
#pragma once

#include "platform/api/base.h"

class OHiliteTables {
public:
    static constexpr ULONG MAX_STATES = 256;

    OHiliteTables() = default;
    ~OHiliteTables() { clear(); }
    OHiliteTables(const OHiliteTables&) = delete;
    OHiliteTables& operator=(const OHiliteTables&) = delete;

    // Fresh tables for `states` states (1 to 256): every next state 0, every
    // advance 1. False, with no tables left, when memory is short.
    bool init(ULONG states);
    void clear();
    // For every byte of the 256-byte `set`: in state `from` go to `to` and
    // move by `advance`. False, storing nothing, without tables or for a
    // state outside them or an advance outside -128 to 127.
    bool setTransition(LONG from, const char* set, LONG to, LONG advance);

    unsigned char* nextState() const { return nextStates; }
    char* advance() const { return advances; }
    ULONG states() const { return stateCount; }

    // Runs the automaton over a line, starting in state 0 at its first byte:
    // attributes[i] becomes the state after the transition on byte i (bytes
    // that a forward jump skips keep state 0). The position never leaves the
    // line: a move before its start stops at byte 0. A configuration that
    // would run for ever (a cycle of zero or negative advances) is cut off
    // after a number of steps linear in the length, and the rest of the line
    // from the position reached takes state 0. Without tables every byte has
    // state 0.
    static void run(const unsigned char* text, LONG length, const unsigned char* nextState, const char* advance,
                    ULONG states, unsigned char* attributes);

private:
    unsigned char* nextStates = nullptr;
    char* advances = nullptr;
    ULONG stateCount = 0;
};
