#include "framework/editor/OHiliteConfig.h"
#include "framework/editor/OHiliteTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kLatex = "state (0, black, white) state (1, blue, white) state (2, red, white)\n"
                           "trans (0, {\\}, 1, 1) trans (1, {a..z, A..Z}, 1, 1)\n"
                           "trans (0, {%}, 2, 1) trans (2, {_1.._9, _11.._255}, 2, 1)\n";

// The state of every byte of `line`, as digits (states above 9 as letters).
std::string states(const unsigned char* nextState, const char* advance, ULONG count, const std::string& line)
{
    std::vector<unsigned char> attributes(line.size() + 1, 0xEE);
    OHiliteTables::run(reinterpret_cast<const unsigned char*>(line.data()), static_cast<LONG>(line.size()),
                       nextState, advance, count, attributes.data());
    EXPECT_EQ(attributes[line.size()], 0xEE) << "wrote past the line";
    std::string out;
    for (size_t i = 0; i < line.size(); ++i)
        out += static_cast<char>(attributes[i] < 10 ? '0' + attributes[i] : 'a' + attributes[i] - 10);
    return out;
}

std::string states(const OHiliteConfig& config, const std::string& line)
{
    const OHiliteTables& t = config.tables();
    return states(t.nextState(), t.advance(), t.states(), line);
}

} // namespace

TEST(OHiliteTables, LatexExample)
{
    OHiliteConfig config;
    ASSERT_EQ(config.load(kLatex), 1u);
    ASSERT_EQ(config.tables().states(), 3u);
    EXPECT_EQ(states(config, "\\section{A} % note"), "111111110000222222");
    EXPECT_EQ(config.stateText[1](), OColor::BLUE());
    EXPECT_EQ(states(config, ""), "");
}

TEST(OHiliteTables, AdvancesOfZeroAndBelow)
{
    struct Case {
        const char* config;
        const char* line;
        const char* expected;
    } cases[] = {
        // Advance 0 hands x on to state 3, whose own transition colours it.
        {"state(3,red,white) trans(0,{x},1,1) trans(1,{x},3,0) trans(3,{x},2,1)", "xxx", "120"},
        // A word is recoloured once the "!" after it shows what it was.
        {"state(2,red,white) trans(0,{a..z},1,1) trans(1,{a..z},1,1) trans(1,{!},2,-3) "
         "trans(2,{a..z},2,1) trans(2,{!},0,1)",
         "abc! d", "222001"},
        // A move before the start of the line stops at its first byte.
        {"state(2,red,white) trans(0,{b},1,-100) trans(1,{a},2,1) trans(2,{b},0,1)", "ab", "20"},
        // A forward jump leaves the skipped bytes in state 0.
        {"state(1,red,white) trans(0,{a},1,3)", "abcab", "10000"},
        // A cycle without progress is cut off; the rest of the line takes 0.
        {"state(1,red,white) trans(0,{a},1,1) trans(1,{a},1,1) trans(1,{x},1,0)", "aaxbb", "11000"},
        {"state(2,red,white) trans(0,{x},1,0) trans(1,{x},2,0) trans(2,{x},0,0)", "axa", "000"},
    };
    for (const Case& c : cases) {
        OHiliteConfig config;
        ASSERT_EQ(config.load(c.config), 1u) << c.config;
        EXPECT_EQ(states(config, c.line), c.expected) << c.config;
    }
}

// A cycle that moves back and forth ends too, after steps linear in the length.
TEST(OHiliteTables, CyclesEndOnLongLines)
{
    OHiliteConfig config;
    ASSERT_EQ(config.load("state(1,red,white) trans(0,{a},1,1) trans(1,{b},0,-1)"), 1u);
    std::string line(100000, 'a');
    line += "ab";
    std::string result = states(config, line);
    EXPECT_EQ(result.substr(0, 5), "10101");
    EXPECT_EQ(result.back(), '0');
}

TEST(OHiliteTables, WithoutTablesEveryByteIsStateZero)
{
    EXPECT_EQ(states(nullptr, nullptr, 0, "any text"), "00000000");
    OHiliteConfig config;
    ASSERT_EQ(config.load("state (1, red, white) back (blue)"), 1u); // no transitions, no tables
    EXPECT_FALSE(config.hasAutomaton());
    EXPECT_EQ(states(config, "abc"), "000");
}

TEST(OHiliteTables, NextStatesOutsideTheTablesReadAsZero)
{
    std::vector<unsigned char> next(256, 0);
    std::vector<char> advance(256, 1);
    next['a'] = 200; // a table made without the builder's checks
    EXPECT_EQ(states(next.data(), advance.data(), 1, "aa"), "00");
}

TEST(OHiliteTables, EachConfigurationBuildsItsOwnTables)
{
    OHiliteConfig config;
    ASSERT_EQ(config.load("state(1,red,white) trans(0,{a},1,1)"), 1u);
    EXPECT_EQ(states(config, "ab"), "10");
    ASSERT_EQ(config.load("state(4,red,white) trans(0,{b},4,1)"), 1u);
    EXPECT_EQ(config.tables().states(), 5u);
    EXPECT_EQ(states(config, "ab"), "04"); // nothing of the first one is left
    ASSERT_EQ(config.load("back(red)"), 1u); // no transitions: the tables stay
    EXPECT_EQ(states(config, "ab"), "04");
}

TEST(OHiliteTables, BuilderRefusesWhatDoesNotFit)
{
    OHiliteTables tables;
    char set[256] = {};
    set['a'] = 1;
    EXPECT_FALSE(tables.setTransition(0, set, 0, 1)); // no tables yet
    EXPECT_FALSE(tables.init(0));
    EXPECT_FALSE(tables.init(257));
    ASSERT_TRUE(tables.init(2));
    EXPECT_FALSE(tables.setTransition(2, set, 0, 1));
    EXPECT_FALSE(tables.setTransition(0, set, 2, 1));
    EXPECT_FALSE(tables.setTransition(-1, set, 0, 1));
    EXPECT_FALSE(tables.setTransition(0, set, 1, 128));
    EXPECT_TRUE(tables.setTransition(1, set, 0, -128));
    EXPECT_EQ(tables.nextState()[256 + 'a'], 0);
    EXPECT_EQ(static_cast<signed char>(tables.advance()[256 + 'a']), -128);
    EXPECT_EQ(tables.advance()['a'], 1);
}
