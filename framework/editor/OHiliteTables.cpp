#include "framework/editor/OHiliteTables.h"

#include "framework/services/OMemory.h"

#include <cstdint>
#include <cstring>

namespace {

// Steps a line may take: generous for recolouring words with negative
// advances, and still linear in the length.
constexpr uint64_t kStepsPerByte = 16;
constexpr uint64_t kExtraSteps = 256;

} // namespace

bool OHiliteTables::init(ULONG states)
{
    clear();
    if (states == 0 || states > MAX_STATES)
        return false;
    nextStates = static_cast<unsigned char*>(OMemory::memAllocMem(states * 256)); // zero: state 0
    advances = static_cast<char*>(OMemory::memAllocMem(states * 256));
    if (!nextStates || !advances) {
        clear();
        return false;
    }
    std::memset(advances, 1, states * 256);
    stateCount = states;
    return true;
}

void OHiliteTables::clear()
{
    if (nextStates)
        OMemory::memFreeMem(nextStates);
    if (advances)
        OMemory::memFreeMem(advances);
    nextStates = nullptr;
    advances = nullptr;
    stateCount = 0;
}

bool OHiliteTables::setTransition(LONG from, const char* set, LONG to, LONG advance)
{
    if (!nextStates || from < 0 || to < 0 || static_cast<ULONG>(from) >= stateCount ||
        static_cast<ULONG>(to) >= stateCount || advance < -128 || advance > 127)
        return false;
    size_t row = static_cast<size_t>(from) * 256;
    for (int c = 0; c < 256; ++c) {
        if (set[c]) {
            nextStates[row + c] = static_cast<unsigned char>(to);
            advances[row + c] = static_cast<char>(advance);
        }
    }
    return true;
}

void OHiliteTables::run(const unsigned char* text, LONG length, const unsigned char* nextState, const char* advance,
                        ULONG states, unsigned char* attributes)
{
    if (length <= 0)
        return;
    std::memset(attributes, 0, static_cast<size_t>(length));
    if (!nextState || !advance || states == 0)
        return;
    uint64_t stepsLeft = kStepsPerByte * static_cast<uint64_t>(length) + kExtraSteps;
    ULONG stillSteps = 0; // steps in a row without moving
    ULONG state = 0;
    LONG pos = 0;
    while (pos < length) {
        // After as many steps in place as there are states, a state repeats there: a cycle.
        if (stepsLeft-- == 0 || stillSteps >= states) {
            std::memset(attributes + pos, 0, static_cast<size_t>(length - pos));
            return;
        }
        size_t index = static_cast<size_t>(state) * 256 + text[pos];
        state = nextState[index];
        if (state >= states)
            state = 0; // tables filled by someone who did not check
        attributes[pos] = static_cast<unsigned char>(state);
        LONG next = pos + static_cast<signed char>(advance[index]);
        if (next < 0)
            next = 0;
        stillSteps = next == pos ? stillSteps + 1 : 0;
        pos = next;
    }
}
