// Support for the editor view's window tests: an application, the editor's
// English module, a top-level frame whose client is the view, and helpers
// that read the view's pels.
#pragma once

#include "framework/core/OApplication.h"
#include "framework/core/OFrame.h"
#include "framework/core/OModule.h"
#include "framework/editor/OEditorClient.h"
#include "platform/api/automation.h"
#include "platform/api/win.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace viewtest {

// The LaTeX highlighting configuration zedit ships: commands blue, braces
// dark cyan, comments dark green, mathematics dark red.
std::string latexConfig();

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A frame at (10, 10) whose view (the client) is cx x cy pels, shown,
    // active and focused, holding `text` (lines separated by CR LF) with the
    // cursor at (0, 0).
    void open(LONG cx, LONG cy, const std::string& text = "");
    // Serves the queue until nothing is left to do.
    void idle();
    // Serves the queue until the condition holds (a generous limit).
    template <class Condition>
    bool serveUntil(Condition condition);

    std::string line(ULONG n) const;
    std::vector<std::string> lines() const;
    OPoint cursorPos() const;

    // A pel of the view as shown, 0x00RRGGBB.
    ULONG pel(LONG x, LONG y) const;
    // The RGB value of a colour index.
    ULONG rgb(const OColor& colour) const;
    // Window y of the middle of a line's row; x of a column.
    LONG rowY(LONG lineNumber) const;
    LONG colX(LONG lineNumber, LONG column) const;
    // Whether a cell (column of a line) shows a pel of the colour, and
    // whether every pel of its row strip between two x positions has it.
    bool cellHas(LONG lineNumber, LONG column, ULONG colour) const;
    // Which of the candidates the glyph of a cell is drawn in (anti-aliased
    // over its background): the candidate that best explains its darkest
    // pel; 0xFFFFFFFF for a cell without ink.
    ULONG inkColour(LONG lineNumber, LONG column, const std::vector<ULONG>& candidates) const;
    // The colour most pels of a cell show: its background behind the glyph.
    ULONG cellBackground(LONG lineNumber, LONG column) const;
    // Whether the cells of columns from..to (exclusive) have that background.
    bool cellsAre(LONG lineNumber, LONG from, LONG to, ULONG colour) const;
    bool stripIs(LONG lineNumber, LONG x0, LONG x1, ULONG colour) const;
    // The desktop point of a window point of the view.
    POINTL toDesktop(LONG x, LONG y) const;

    // The view's picture, taken once per idle state: reading pels one by one
    // would compose the window for each.
    struct Picture {
        LONG width = 0;
        LONG height = 0;
        std::vector<uint8_t> rgb;  // top row first
    };
    mutable Picture picture;
    mutable bool pictureTaken = false;

    EDITORGLOBALS globals;
    std::unique_ptr<OApplication> app;
    std::unique_ptr<OModule> module;
    std::unique_ptr<OFrame> frame;
    std::unique_ptr<OEditorClient> view;
};

template <class Condition>
bool ViewTest::serveUntil(Condition condition)
{
    return testing_support::waitUntil([&] {
        QMSG q;
        while (WinPeekMsg(app->handle(), &q, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(app->handle(), &q);
        return condition();
    });
}

} // namespace viewtest
