#include "framework/editor/OHiliteTables.h"

#include "framework/services/OMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// What a line may give up to steps that do not move on: generous for
// recolouring words with negative advances, and still linear in the length.
constexpr uint64_t kBudgetPerByte = 16;
constexpr uint64_t kExtraBudget = 256;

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
    // Only steps that do not move on can make a cycle; they pay for the
    // ground they give up. That bounds every line by a multiple of its length.
    uint64_t budget = kBudgetPerByte * static_cast<uint64_t>(length) + kExtraBudget;
    ULONG stillSteps = 0; // steps in a row without moving
    ULONG state = 0;
    LONG pos = 0;
    while (pos < length) {
        size_t index = static_cast<size_t>(state) * 256 + text[pos];
        state = nextState[index];
        if (state >= states)
            state = 0; // tables filled by someone who did not check
        attributes[pos] = static_cast<unsigned char>(state);
        auto step = static_cast<signed char>(advance[index]);
        // The usual step is one byte on; as a branch it lets the next byte
        // be read before this step's advance is known.
        if (step == 1) {
            ++pos;
            stillSteps = 0;
            continue;
        }
        LONG next = std::max<LONG>(pos + step, 0);
        uint64_t cost = next > pos ? 0 : static_cast<uint64_t>(pos - next) + 1;
        stillSteps = next == pos ? stillSteps + 1 : 0;
        // After as many steps in place as there are states, a state repeats
        // there: a cycle.
        if (cost > budget || stillSteps >= states) {
            std::memset(attributes + pos, 0, static_cast<size_t>(length - pos));
            return;
        }
        budget -= cost;
        pos = next;
    }
}
