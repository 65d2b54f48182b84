// A cut deletes only what the clipboard took: the document asks its observer
// after handing over the text.
#include "framework/editor/OEditor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in for the clipboard: it keeps the text a copy hands over and answers from took whether
// the clipboard accepted it.
class Observer : public OEditor {
public:
    void edCopyTextToClipbrd(const char* text) override { copied = text; }
    ULONG edQueryClipbrdTookText() override { return took ? 1 : 0; }

    std::string copied;
    bool took = true;
};

std::string lineOf(const OEditor& doc, ULONG line)
{
    char text[64] = {};
    doc.edQueryLineText(line, sizeof text, text);
    return text;
}

} // namespace

TEST(EditorCutHook, CutKeepsTheBlockTheClipboardRefused)
{
    // The same block, columns 1 to 4 of "abcdef", is cut under both answers. The text "bcd" is
    // always handed over, but only an accepted hand-over deletes it and clears the marking.
    for (bool took : {true, false}) {
        SCOPED_TRACE(took);
        Observer doc;
        doc.edInsertText("abcdef");
        doc.edSetCursorPos(1, 0);
        doc.edSetStartMark();
        doc.edSetCursorPos(4, 0);
        doc.edSetEndMark();
        doc.took = took;
        EXPECT_EQ(doc.edCutBlock(), took ? 1u : 0u);
        EXPECT_EQ(doc.copied, "bcd");
        EXPECT_EQ(lineOf(doc, 0), took ? "aef" : "abcdef");
        EXPECT_EQ(doc.edIsMarked(), took ? 0u : 1u);
    }
}
