// The tool's rules that need no windows: the language switch, the format
// name check and the frame's start position.
#include "app/FormatDialog.h"
#include "app/ToolApplication.h"
#include "app/ToolFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

// Only an argument exactly equal to "-044", after the program name, selects English. Other
// arguments around it, even "-049", change nothing, and argv[0] itself is never tested.
TEST(ToolRules, EnglishOnlyForTheExactSwitch)
{
    struct Case {
        std::vector<const char*> args;
        bool english;
    };
    for (const Case& c : {Case{{"zelmar", "-044"}, true}, Case{{"zelmar", "x", "-044", "y"}, true},
                          Case{{"zelmar", "-044", "-049"}, true}, Case{{"zelmar"}, false},
                          Case{{"zelmar", "-044x", "-44", "-O44"}, false}, Case{{"-044"}, false}}) {
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(ToolApplication::englishRequested(static_cast<int>(argv.size()), argv.data()), c.english)
            << argv.size() << " arguments, last " << argv.back();
    }
}

// Names are lowercased and must not be empty; the hyphen, blank and "../x" cases are invalid. At
// most 31 characters are kept and checked, so a 40-character name is valid and a hyphen in
// position 32 goes unseen.
TEST(ToolRules, FormatNames)
{
    using Check = FormatDialog::NameCheck;
    struct Case {
        const char* typed;
        Check check;
        const char* name;
    };
    const std::string longName(40, 'a');
    const std::string badTail = longName.substr(0, 31) + "-";
    for (const Case& c : {Case{"latex2", Check::Valid, "latex2"}, Case{"MyLaTeX", Check::Valid, "mylatex"},
                          Case{"", Check::Empty, ""}, Case{"my-latex", Check::Invalid, "my-latex"},
                          Case{"my latex", Check::Invalid, "my latex"}, Case{"gr\xfc\xdf", Check::Invalid, nullptr},
                          Case{"../x", Check::Invalid, "../x"},
                          Case{longName.c_str(), Check::Valid, nullptr},
                          // only the first 31 characters are checked
                          Case{badTail.c_str(), Check::Valid, nullptr}}) {
        char name[FormatDialog::NAME_SIZE];
        EXPECT_EQ(FormatDialog::checkFormatName(c.typed, name), c.check) << c.typed;
        // The stored name is compared only where the case gives one, but its length is checked for
        // every case.
        if (c.name) {
            EXPECT_STREQ(name, c.name);
        }
        EXPECT_LE(std::strlen(name), 31u);
    }
}

// A 500 by 400 frame on a 1024 by 768 screen centres at 262, 184 and is shifted by the two random
// values: to 267, 192 with 16838 and 5758, and to 197, 138 with zeros. With 2 or 3 pels of room,
// none, or a frame larger than the screen, the corner is the plain centre, e.g. (1024 - 1100) / 2
// = -38.
TEST(ToolRules, StartPosition)
{
    struct Case {
        OSize screen, frame;
        LONG r1, r2;
        OPoint corner;
    };
    for (const Case& c : {
             Case{{1024, 768}, {500, 400}, 16838, 5758, {267, 192}},
             Case{{1024, 768}, {1022, 400}, 16838, 5758, {1, 192}},   // 2 pels of room: centred
             Case{{1024, 768}, {500, 765}, 16838, 5758, {267, 1}},
             Case{{1024, 768}, {1024, 768}, 16838, 5758, {0, 0}},
             Case{{1024, 768}, {1100, 800}, 16838, 5758, {-38, -16}},  // larger than the screen
             Case{{1024, 768}, {500, 400}, 0, 0, {262 - 65, 184 - 46}},
         }) {
        OPoint p = ToolFrame::startPosition(c.screen, c.frame, c.r1, c.r2);
        EXPECT_EQ(p.x, c.corner.x) << c.frame.cx << "x" << c.frame.cy;
        EXPECT_EQ(p.y, c.corner.y) << c.frame.cx << "x" << c.frame.cy;
    }
}

TEST(ToolRules, RandomValuesOfAFreshThread)
{
    // Every thread starts from the same state, so the frame opens at the same place.
    for (int i = 0; i < 2; ++i) {
        LONG a = 0, b = 0;
        // Each new thread's first two values are 16838 and 5758, so ToolRandom's state is per
        // thread and starts the same each time.
        std::thread([&] {
            a = ToolRandom::next();
            b = ToolRandom::next();
        }).join();
        EXPECT_EQ(a, 16838);
        EXPECT_EQ(b, 5758);
    }
}
