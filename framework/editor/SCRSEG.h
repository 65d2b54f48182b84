// A screen line: a segment that also holds, for every character, the
// highlighting state that colours it and the position at which it starts.
// The automaton's tables belong to the view and are shared by every line.
// The scrSeg operations keep both arrays as large as the segment's capacity
// and recompute them; after a text change by an inherited segment operation,
// scrSegSetAttributes fits the arrays to the text first.
#pragma once

#include "framework/editor/OEditorSegment.h"

class SCRSEG : public OEditorSegment {
public:
    SCRSEG() = default;
    ~SCRSEG() override;
    SCRSEG(const SCRSEG&) = delete;
    SCRSEG& operator=(const SCRSEG&) = delete;

    // Tables of `states` rows of 256 entries (OHiliteTables); the arrays are
    // not recomputed here.
    void scrSegSetAutomata(unsigned char* nextState, char* advance, ULONG states);
    void scrSegClearAutomata();
    void scrSegClear();

    // `widths`: 256 widths in 1/256 pixel, one per byte value.
    void scrSegSetAttributes(const LONG* widths);
    void scrSegAssignString(const char* text, const LONG* widths);
    void scrSegAssignString(ULONG count, const char* text, const LONG* widths);
    // 0, or the segment's refusal (SEG_REFUSED).
    ULONG scrSegInsertChar(ULONG position, char c, const LONG* widths);
    // 0; nothing happens at or past the end.
    ULONG scrSegDeleteChar(ULONG position, const LONG* widths);
    char* scrSegQueryTextPtr() const { return text; }

    // State of each character; the entry after the last one is 0.
    unsigned char* attributes = nullptr;
    // Start of each character in 1/256 pixel; entry `length` is the line's
    // width. Sums beyond 32 bits stay at the largest value.
    LONG* xPositions = nullptr;

private:
    // Arrays for the present capacity; none for an empty segment.
    void fitArrays();

    unsigned char* nextState = nullptr;
    char* advance = nullptr;
    ULONG states = 0;
    LONG arrayCapacity = 0;
};
