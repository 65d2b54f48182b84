#include "editor_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// A document of n lines "line i", built in one load.
void fillLines(RecordingEditor& doc, int n)
{
    // The text goes to a fresh temporary file and comes in with one edLoad, so the document is
    // made by a single load, not by n separate edits.
    std::string path = makeTempDir("lines", true) + "/lines.txt";
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "line " + std::to_string(i) + (i + 1 < n ? "\n" : "");
    writeFile(path, text);
    doc.edLoad(path.c_str());
}

std::map<const OEditorSegment*, LONG> corrections(const RecordingEditor& doc)
{
    std::map<const OEditorSegment*, LONG> result;
    for (const OEditorSegment* s = doc.edQuerySegLine(0); s; s = s->succ)
        result[s] = s->keyCorr;
    return result;
}

TEST(EditorLineStore, InsertingBeforeLineZeroTouchesOnlyOnePath)
{
    RecordingEditor doc;
    fillLines(doc, 1000);
    std::set<const OEditorSegment*> path;
    for (const OEditorSegment* p = doc.treeRoot(); p; p = static_cast<const OEditorSegment*>(p->left))
        path.insert(p);
    auto before = corrections(doc);

    doc.edSetCursorPos(0, 0);
    doc.edInsertLine(new OEditorSegment);
    for (const auto& [s, corr] : before) {
        if (!path.count(s)) {
            EXPECT_EQ(s->keyCorr, corr) << "a node off the path changed";
        }
    }
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(std::string(doc.edQuerySegLine(static_cast<ULONG>(i) + 1)->text), "line " + std::to_string(i));
    EXPECT_EQ(checkDocument(doc), "");

    // Appending after the last line needs no correction anywhere.
    before = corrections(doc);
    doc.edSetCursorPos(0, 1000);
    doc.edAppendLine(new OEditorSegment);
    for (const auto& [s, corr] : before)
        EXPECT_EQ(s->keyCorr, corr);
    EXPECT_EQ(checkDocument(doc), "");
}

TEST(EditorLineStore, SizesOfLinesAndBlocks)
{
    RecordingEditor doc;
    doc.setLines({"a", "bb", "ccc", "dddd", "eeeee", "ffffff"});
    EXPECT_EQ(doc.edCalcSizeToLine(0), 1);
    EXPECT_EQ(doc.edCalcSizeToLine(3), 10);
    EXPECT_EQ(doc.edCalcSizeToLine(99), 21) << "past the end: the whole text";
    EXPECT_EQ(doc.edCalcBlockSize(5, 3), 0);
    EXPECT_EQ(doc.edCalcBlockSize(3, 3), 4);
    EXPECT_EQ(doc.edCalcBlockSize(1, 4), 14);
    EXPECT_EQ(doc.edQueryLineLength(9), 0);
    char buffer[8];
    EXPECT_EQ(doc.edQueryLineText(9, sizeof buffer, buffer), 0xFFFFu);
    EXPECT_EQ(doc.edQueryLineText(5, sizeof buffer, buffer), 0u);
    EXPECT_STREQ(buffer, "ffffff");
}

TEST(EditorLineStore, ConsistencyReportAfterDeletingANodeWithTwoChildren)
{
    RecordingEditor doc;
    fillLines(doc, 40);
    // Insertions leave corrections on the paths; then delete the root line,
    // which has two children.
    for (int i = 0; i < 10; ++i) {
        doc.edSetCursorPos(0, static_cast<ULONG>(i * 3));
        doc.edInsertLine(new OEditorSegment);
        doc.edInsertString("new");
    }
    // avlQueryKey(0) gives the root's line number with no correction from above; the assert makes
    // sure the delete hits the two-children case.
    ULONG rootLine = doc.treeRoot()->avlQueryKey(0);
    ASSERT_TRUE(doc.treeRoot()->left && doc.treeRoot()->right);
    doc.edSetCursorPos(0, rootLine);
    doc.edDeleteLine();
    ASSERT_EQ(checkDocument(doc), "");

    std::string report = makeTempDir("report") + "/editor.log";
    // edCheck returns 0 once the report is written. Both line totals in its header must read 49,
    // which is 40 loaded + 10 inserted − 1 deleted.
    ASSERT_EQ(doc.edCheck(report.c_str()), 0u);
    std::string text = readFile(report);
    EXPECT_EQ(text.rfind("linecount=49\nDurchgez\x84hlte Zeilenzahl=49\n", 0), 0u);
    EXPECT_NE(text.find("Zeile   0 -  1, L\x84nge     9, Berechnete L\x84nge     9      \n"), std::string::npos);
    EXPECT_EQ(text.find('*'), std::string::npos);
    // A path in a directory that does not exist makes edCheck return 2.
    EXPECT_EQ(doc.edCheck("/no/such/dir/editor.log"), 2u);
}

// Counts CountedSegment destructions so the test can see which nodes avlDeleteTree frees.
int destroyed = 0;

struct CountedSegment : OEditorSegment {
    ~CountedSegment() override { ++destroyed; }
};

TEST(EditorLineStore, DeletingTheTree)
{
    OEditorAvlTree tree;
    // avlDeleteTree on an empty tree returns 2; on a filled tree it returns 0.
    EXPECT_EQ(tree.avlDeleteTree(), 2u);

    destroyed = 0;
    CountedSegment* segments[5];
    for (ULONG i = 0; i < 5; ++i) {
        segments[i] = new CountedSegment;
        // Keys 0 to 4 are set directly and inserted with correction 0; the succ links join them
        // into the same chain a document keeps.
        segments[i]->avlSetKey(i);
        tree.avlInsertNode(segments[i], 0);
        if (i)
            segments[i - 1]->edSegLinkSuccSeg(segments[i]);
    }
    EXPECT_EQ(tree.avlSearchNode(3, 0), segments[3]);
    EXPECT_EQ(tree.avlSearchNode(7, 0), nullptr);
    // For a key that is absent, avlUpdateCorr returns 1 and avlDeleteNode returns nullptr, and
    // neither changes the tree.
    EXPECT_EQ(tree.avlUpdateCorr(7, 0, 1), 1u) << "no node with that key: nothing changes";
    EXPECT_EQ(tree.avlDeleteNode(7, 0), nullptr);
    // Deleting the tree must destroy all five segments and leave root null.
    EXPECT_EQ(tree.avlDeleteTree(), 0u);
    EXPECT_EQ(destroyed, 5);
    EXPECT_EQ(tree.root, nullptr);
}

TEST(EditorLineStore, AbsoluteKeys)
{
    OEditorAvlTree tree;
    // These overloads take no correction argument; each delete must return the node with the key
    // asked for, and the test then frees it itself.
    for (ULONG key : {50u, 20u, 80u, 10u, 30u, 70u, 90u, 60u}) {
        auto* s = new OEditorSegment;
        s->avlSetKey(key);
        tree.avlInsertNode(s);
    }
    for (ULONG key : {20u, 50u, 10u}) {
        OEditorAvlNode* node = tree.avlDeleteNode(key);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->avlQueryKey(), key);
        delete node;
    }
    // The remaining keys must still be found after the three deletes, and 50 must be gone.
    for (ULONG key : {30u, 60u, 70u, 80u, 90u})
        EXPECT_NE(tree.avlSearchNode(key), nullptr) << key;
    EXPECT_EQ(tree.avlSearchNode(50u), nullptr);
}

} // namespace
