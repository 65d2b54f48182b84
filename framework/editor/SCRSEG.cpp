/*
 * Keeps a screen line's per-character highlighting states and start positions in step with its
 * text. The automaton tables are borrowed pointers set by scrSegSetAutomata; the two arrays are
 * owned here and sized by fitArrays. Each scrSeg edit first changes the text through the inherited
 * edSeg operation and then calls scrSegSetAttributes. That refits the arrays, runs
 * OHiliteTables::run to fill the states, and sums byte widths into xPositions.
 */
#include "framework/editor/SCRSEG.h"

#include "framework/editor/OHiliteTables.h"

#include <algorithm>
#include <cstdint>
#include <new>

SCRSEG::~SCRSEG()
{
    scrSegClear();
}

void SCRSEG::scrSegSetAutomata(unsigned char* nextStateTable, char* advanceTable, ULONG stateCount)
{
    nextState = nextStateTable;
    advance = advanceTable;
    // With either table missing the state count becomes 0, so run leaves every byte in state 0.
    states = nextStateTable && advanceTable ? stateCount : 0;
}

void SCRSEG::scrSegClearAutomata()
{
    scrSegSetAutomata(nullptr, nullptr, 0);
}

void SCRSEG::scrSegClear()
{
    delete[] attributes;
    delete[] xPositions;
    attributes = nullptr;
    xPositions = nullptr;
    arrayCapacity = 0;
}

void SCRSEG::fitArrays()
{
    // One entry beyond the text holds the trailing 0 state and the line's width. The size is at
    // least the capacity, so the text can grow within it without new arrays. A segment without
    // text gets no arrays.
    LONG needed = text ? std::max(capacity, length + 1) : 0;
    if (needed == arrayCapacity)
        return;
    // Old contents are not kept, since scrSegSetAttributes recomputes both arrays. After a failed
    // allocation both are null and arrayCapacity is 0, so the next call tries again.
    scrSegClear();
    if (needed == 0)
        return;
    attributes = new (std::nothrow) unsigned char[static_cast<size_t>(needed)]();
    xPositions = new (std::nothrow) LONG[static_cast<size_t>(needed)]();
    if (!attributes || !xPositions) {
        scrSegClear();
        return;
    }
    arrayCapacity = needed;
}

void SCRSEG::scrSegSetAttributes(const LONG* widths)
{
    // The text may have been changed by an inherited segment operation,
    // which knows nothing of the arrays.
    fitArrays();
    if (!attributes || length <= 0)
        return; // an empty text has no positions and no states
    OHiliteTables::run(reinterpret_cast<const unsigned char*>(text), length, nextState, advance, states, attributes);
    attributes[length] = 0;
    // The sum runs in 64 bits so it cannot overflow before the clamp. For "ab" with widths 2048
    // and 1536, xPositions becomes 0, 2048, 3584. Without widths every position is 0.
    int64_t x = 0;
    xPositions[0] = 0;
    for (LONG i = 1; i <= length; ++i) {
        if (widths)
            x += widths[static_cast<unsigned char>(text[i - 1])];
        xPositions[i] = static_cast<LONG>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
    }
}

void SCRSEG::scrSegAssignString(const char* newText, const LONG* widths)
{
    edSegAssignString(newText);
    scrSegSetAttributes(widths);
}

void SCRSEG::scrSegAssignString(ULONG count, const char* newText, const LONG* widths)
{
    // A count too large for a LONG is passed as -1 instead of being cut to some wrong length.
    edSegAssignString(count > static_cast<ULONG>(MAX_LENGTH) ? -1 : static_cast<LONG>(count), newText);
    scrSegSetAttributes(widths);
}

ULONG SCRSEG::scrSegInsertChar(ULONG position, char c, const LONG* widths)
{
    // Positions past MAX_LENGTH are refused before the cast to LONG could make them negative.
    if (position > static_cast<ULONG>(MAX_LENGTH))
        return SEG_REFUSED;
    if (ULONG rc = edSegInsertChar(static_cast<LONG>(position), c))
        return rc;
    scrSegSetAttributes(widths);
    return 0;
}

ULONG SCRSEG::scrSegDeleteChar(ULONG position, const LONG* widths)
{
    if (position >= static_cast<ULONG>(length))
        return 0;
    edSegDeleteChar(static_cast<LONG>(position));
    scrSegSetAttributes(widths);
    return 0;
}
