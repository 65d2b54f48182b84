#include "framework/editor/OHiliteConfig.h"
#include "framework/editor/SCRSEG.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <malloc.h>
#include <random>
#include <string>

namespace {

const char* const kLatex = "state (0, black, white) state (1, blue, white) state (2, red, white)\n"
                           "trans (0, {\\}, 1, 1) trans (1, {a..z, A..Z}, 1, 1)\n"
                           "trans (0, {%}, 2, 1) trans (2, {_1.._9, _11.._255}, 2, 1)\n";

// Width of byte c: 256 + c, so every sum tells which bytes it holds.
struct Widths {
    LONG w[256];
    Widths()
    {
        for (int c = 0; c < 256; ++c)
            w[c] = 256 + c;
    }
};

std::string statesOf(const SCRSEG& s)
{
    std::string out;
    for (LONG i = 0; i < s.length; ++i)
        out += static_cast<char>('0' + s.attributes[i]);
    return out;
}

// The arrays cover the capacity and agree with a line assigned afresh.
void expectConsistent(const SCRSEG& s, const OHiliteTables& tables, const LONG* widths)
{
    if (s.length == 0)
        return;
    ASSERT_NE(s.attributes, nullptr);
    ASSERT_GT(s.capacity, s.length);
    // Read the last entry of the capacity: the sanitizer build checks the size.
    volatile unsigned char lastState = s.attributes[s.capacity - 1];
    volatile LONG lastX = s.xPositions[s.capacity - 1];
    (void)lastState;
    (void)lastX;
    SCRSEG fresh;
    fresh.scrSegSetAutomata(tables.nextState(), tables.advance(), tables.states());
    fresh.scrSegAssignString(static_cast<ULONG>(s.length), s.text, widths);
    EXPECT_EQ(statesOf(s), statesOf(fresh));
    EXPECT_EQ(s.attributes[s.length], 0);
    for (LONG i = 0; i <= s.length; ++i)
        ASSERT_EQ(s.xPositions[i], fresh.xPositions[i]) << i;
}

// A screen line with the tables of the LaTeX configuration.
struct LatexLine {
    LatexLine()
    {
        EXPECT_EQ(config.load(kLatex), 1u);
        line.scrSegSetAutomata(tables().nextState(), tables().advance(), tables().states());
    }
    const OHiliteTables& tables() const { return config.tables(); }

    OHiliteConfig config;
    Widths widths;
    SCRSEG line;
};

} // namespace

TEST(SCRSEG, WithoutConfigurationPositionsAreRunningSums)
{
    Widths widths;
    SCRSEG line;
    line.scrSegAssignString("ab c", widths.w);
    EXPECT_EQ(statesOf(line), "0000");
    const LONG expected[] = {0, 256 + 'a', 512 + 'a' + 'b', 768 + 'a' + 'b' + ' ', 1024 + 'a' + 'b' + ' ' + 'c'};
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(line.xPositions[i], expected[i]) << i;
    EXPECT_EQ(line.attributes[4], 0);
    EXPECT_EQ(line.scrSegQueryTextPtr(), line.text);

    line.scrSegAssignString("", widths.w); // no text: no positions and no states
    EXPECT_EQ(line.attributes, nullptr);
    EXPECT_EQ(line.xPositions, nullptr);
}

TEST(SCRSEG, LatexExampleLine)
{
    OHiliteConfig config;
    ASSERT_EQ(config.load(kLatex), 1u);
    const OHiliteTables& t = config.tables();
    Widths widths;
    SCRSEG line;
    line.scrSegSetAutomata(t.nextState(), t.advance(), t.states());
    line.scrSegAssignString("\\section{A} % note", widths.w);
    EXPECT_EQ(statesOf(line), "111111110000222222");
    // Forgetting the tables recomputes nothing until the text changes.
    line.scrSegClearAutomata();
    EXPECT_EQ(statesOf(line), "111111110000222222");
    line.scrSegSetAttributes(widths.w);
    EXPECT_EQ(statesOf(line), "000000000000000000");
}

TEST(SCRSEG, EditsKeepTheArraysWhole)
{
    OHiliteConfig config;
    ASSERT_EQ(config.load(kLatex), 1u);
    const OHiliteTables& t = config.tables();
    Widths widths;
    SCRSEG line;
    line.scrSegSetAutomata(t.nextState(), t.advance(), t.states());
    std::mt19937 rng(99);
    const char alphabet[] = "\\%{} ab";
    for (int step = 0; step < 2000; ++step) {
        // Lines grow and shrink across the 32-byte steps of the capacity.
        bool grow = line.length < 8 || (rng() % 100) < (line.length < 90 ? 60u : 30u);
        ULONG pos = static_cast<ULONG>(rng() % (static_cast<unsigned>(line.length) + 3)); // beyond the end pads
        if (grow)
            ASSERT_EQ(line.scrSegInsertChar(pos, alphabet[rng() % 7], widths.w), 0u);
        else
            ASSERT_EQ(line.scrSegDeleteChar(pos, widths.w), 0u);
        expectConsistent(line, t, widths.w);
    }
    LONG length = line.length;
    EXPECT_EQ(line.scrSegDeleteChar(static_cast<ULONG>(length), widths.w), 0u); // at the end: nothing
    EXPECT_EQ(line.length, length);
    EXPECT_EQ(line.scrSegInsertChar(0x80000000u, 'x', widths.w), OEditorSegment::SEG_REFUSED);
    EXPECT_EQ(line.length, length);
}

TEST(SCRSEG, PositionsStopAtTheLargestValue)
{
    LONG wide[256];
    for (LONG& w : wide)
        w = INT32_MAX / 2;
    SCRSEG line;
    line.scrSegAssignString("abcd", wide);
    EXPECT_EQ(line.xPositions[2], INT32_MAX - 1);
    EXPECT_EQ(line.xPositions[3], INT32_MAX);
    EXPECT_EQ(line.xPositions[4], INT32_MAX);
}

// A text changed by the segment operations SCRSEG inherits (which know
// nothing of the arrays) gets arrays that fit it when it is recomputed.
TEST(SCRSEG, InheritedTextOperationsAreFittedBeforeRecomputing)
{
    LatexLine l;
    l.line.scrSegAssignString("ab", l.widths.w);
    const std::string longer = "\\section{" + std::string(200, 'x') + "} % tail";
    ASSERT_EQ(l.line.edSegInsertString(2, longer.c_str()), 0u);
    l.line.scrSegSetAttributes(l.widths.w);
    EXPECT_GE(malloc_usable_size(l.line.attributes), static_cast<size_t>(l.line.length) + 1);
    EXPECT_GE(malloc_usable_size(l.line.xPositions), (static_cast<size_t>(l.line.length) + 1) * sizeof(LONG));
    expectConsistent(l.line, l.tables(), l.widths.w);

    l.line.edSegAssignString("");
    l.line.scrSegSetAttributes(l.widths.w);
    EXPECT_EQ(l.line.attributes, nullptr) << "an emptied text has no arrays";
}
