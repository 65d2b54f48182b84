/*
 * Tests how the editor loads and saves files, through RecordingEditor. The cases cover byte-exact
 * round trips of random files, line splitting and code-page conversion on load, line ends and
 * encoding kept through edits, failed loads and saves, backups, symlinks, file modes, size limits
 * and the file-name dialogue. Each test writes its input into a fresh directory from makeTempDir,
 * loads it with edLoad, edits through the editor's own calls, stores, and compares the bytes read
 * back, with checkDocument verifying the line store where the structure matters.
 */
#include "editor_support.h"

#include "framework/editor/TxtFilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A random file of the kinds users open: mixed line ends, NULs, Ctrl-Z,
// control bytes, valid and invalid UTF-8, and now and then a line longer
// than the read buffer.
std::string randomFile(std::mt19937& rng)
{
    // pick(n) yields 0..n-1 from the shared generator, so a fixed seed reproduces the same
    // sequence of files.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Entry 6 is an empty literal that is replaced by a single NUL below, since a C string cannot
    // carry one.
    static const char* const pieces[] = {"\r\n", "\n", "\r", "\n\r", "\r\r", "\n\n", "",
                                         "\x1a", "\t", "abc", "x y ", "   ", "\xc3\xa4", "\xe2\x82\xac", "\xff", "\xc3"};
    static const std::string nul(1, '\0');
    std::string file;
    // Between 0 and 39 pieces, so empty files occur too.
    int parts = pick(40);
    // About one file in 30 gets a run of 16384 to 36383 'L' bytes after piece parts / 2, and none
    // when parts is 0.
    bool longLine = pick(30) == 0;
    // About one file in three replaces pieces 14 and 15 with piece 12.
    bool utf8Only = pick(3) == 0;
    for (int i = 0; i < parts; ++i) {
        int k = pick(16);
        if (utf8Only && (k == 14 || k == 15))
            k = 12;
        file += k == 6 ? nul : std::string(pieces[k]);
        if (longLine && i == parts / 2)
            file += std::string(16384 + pick(20000), 'L');
    }
    // One file in four also ends with a Ctrl-Z byte.
    if (pick(4) == 0)
        file += '\x1a';
    return file;
}

TEST(EditorFiles, LoadingAndSavingWithoutEditsKeepsEveryByte)
{
    std::string dir = makeTempDir("roundtrip", true);
    std::string path = dir + "/file.txt";
    std::mt19937 rng(2024);
    RecordingEditor doc;
    // The same document is reused for all 3000 files, so each load must fully replace the previous
    // text.
    for (int i = 0; i < 3000; ++i) {
        std::string original = randomFile(rng);
        writeFile(path, original);
        doc.edLoad(path.c_str());
        ASSERT_EQ(checkDocument(doc), "");
        ASSERT_FALSE(doc.edQueryModified());
        // Storing the unmodified document must succeed and leave the file's bytes equal to the
        // original.
        ASSERT_EQ(doc.edStore(), OEditor::EDSTORE_OK);
        ASSERT_EQ(readFile(path), original) << "file " << i;
    }
    // Once the file is removed the directory must be empty, so no store may leave a temporary file
    // behind.
    fs::remove(path);
    EXPECT_TRUE(fs::is_empty(dir)) << "no temporary file left";
    fs::remove(dir);
}

TEST(EditorFiles, LoadSplitsLinesAndConvertsUtf8)
{
    std::string dir = makeTempDir("load");
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        bool utf8;
    } cases[] = {
        {"empty file", "", {""}, true},
        {"final line end gives an empty last line", "a\r\nb\r\n", {"a", "b", ""}, true},
        {"blank lines of an LF file survive", "a\n\n\nb", {"a", "", "", "b"}, true},
        {"UTF-8 that fits the code page is converted", "Gr\xc3\xbc\xc3\x9f" "e\n\xc3\x84", {"Gr\x81\xe1" "e", "\x8e"}, true},
        {"UTF-8 outside the code page stays as bytes", "\xe2\x82\xac 5", {"\xe2\x82\xac 5"}, false},
        {"invalid UTF-8 stays as bytes", "Gr\xfc\xdf" "e", {"Gr\xfc\xdf" "e"}, false},
    };
    RecordingEditor doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/f";
        writeFile(path, c.bytes);
        // Messages are cleared per case so that exactly one loaded notification is counted for
        // each load.
        doc.messages.clear();
        doc.edLoad(path.c_str());
        EXPECT_EQ(doc.lines(), c.lines);
        EXPECT_EQ(doc.isUtf8File(), c.utf8);
        EXPECT_EQ(doc.name(), path);
        EXPECT_EQ(doc.withCode(OEditor::EDMSG_LOADED).size(), 1u);
        EXPECT_EQ(doc.cursorPos().x, 0);
        EXPECT_EQ(doc.cursorPos().y, 0);
    }
}

TEST(EditorFiles, FiveLinesLoadWithTheRootOnLineTwoAndKeepTrailingSpaces)
{
    std::string path = makeTempDir("five") + "/five.tex";
    // Five lines with trailing spaces and no final line end.
    writeFile(path, "a \nb \nc \nd \ne ");
    RecordingEditor doc;
    doc.edLoad(path.c_str());
    EXPECT_EQ(doc.treeRoot()->avlQueryKey(0), 2u);
    EXPECT_EQ(doc.lines(), (std::vector<std::string>{"a ", "b ", "c ", "d ", "e "}));
    doc.edSetCursorPos(0, 4);  // moving through lines changes nothing
    doc.edStore();
    // After only cursor moves, the stored file must match the input exactly, trailing spaces
    // included.
    EXPECT_EQ(readFile(path), "a \nb \nc \nd \ne ");
}

TEST(EditorFiles, EditedFilesKeepTheirLineEndsAndEncoding)
{
    std::string dir = makeTempDir("edit");
    struct Case {
        const char* name;
        std::string bytes;
        std::string saved;
    } cases[] = {
        {"CR LF file", "ab\r\ncd", "a\r\nb\r\ncd\xc3\xa4"},
        {"LF file", "ab\ncd", "a\nb\ncd\xc3\xa4"},
        {"mixed file takes its first line end", "ab\rcd\n", "a\rb\rcd\xc3\xa4\n"},
        {"raw file stays raw", "ab\n\xff" "cd", "a\nb\n\xff" "cd\x84"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/f";
        writeFile(path, c.bytes);
        // A fresh document per case keeps one case's line ends and encoding from reaching the
        // next.
        RecordingEditor doc;
        doc.edLoad(path.c_str());
        doc.edSetCursorPos(1, 0);
        doc.edSplitLine();
        doc.edSetCursorPos(static_cast<ULONG>(doc.edQueryLineLength(2)), 2);
        doc.edInsertChar('\x84');  // a-umlaut in the code page
        EXPECT_EQ(doc.edStore(), OEditor::EDSTORE_OK);
        EXPECT_EQ(readFile(path), c.saved);
    }
    // A new document writes UTF-8 with LF line ends.
    RecordingEditor doc;
    doc.edInsertText("\x84\r\nb");
    std::string path = dir + "/new";
    // The document has no name, so saving asks for one and takes this scripted name.
    doc.names = {path};
    EXPECT_EQ(doc.edSave(), OEditor::EDSTORE_OK);
    EXPECT_EQ(readFile(path), "\xc3\xa4\nb");
}

TEST(EditorFiles, LineEndsFollowTheirLinesThroughEdits)
{
    std::string path = makeTempDir("ends") + "/mixed.txt";
    // Line ends: CR after a, LF after b, CR LF after c, LF CR after d, none after e.
    writeFile(path, "a\rb\nc\r\nd\n\re");
    RecordingEditor doc;
    doc.edLoad(path.c_str());
    doc.edSetCursorPos(1, 1);
    doc.edUnionLine();  // "bc" now ends as "c" did
    doc.edSetCursorPos(0, 0);
    doc.edDeleteLine();
    doc.edSetCursorPos(1, 0);
    doc.edSplitLine();  // "c" keeps the line end, "b" gets the usual one
    EXPECT_EQ(doc.lines(), (std::vector<std::string>{"b", "c", "d", "e"}));
    EXPECT_EQ(doc.edStore(), OEditor::EDSTORE_OK);
    EXPECT_EQ(readFile(path), "b\rc\r\nd\n\re");

    // Reloading forgets the line ends of the lines before.
    writeFile(path, "x\ny");
    doc.edLoad(path.c_str());
    doc.edStore();
    EXPECT_EQ(readFile(path), "x\ny");
}

TEST(EditorFiles, FailedLoadLeavesTheDocument)
{
    std::string dir = makeTempDir("failload");
    RecordingEditor doc;
    doc.setLines({"keep", "this"});
    // The inserted character marks the document modified, so each failed load is seen not to drop
    // unsaved edits.
    doc.edInsertChar('!');
    const std::string tooLong = dir + "/" + std::string(300, 'n');
    // Names that cannot be loaded: a missing file, a 300-byte file name, a directory, and
    // /proc/self/mem.
    for (const std::string& name : {dir + "/missing", tooLong, dir, std::string("/proc/self/mem")}) {
        SCOPED_TRACE(name.substr(0, 60));
        doc.messages.clear();
        doc.edLoad(name.c_str());
        EXPECT_EQ(doc.lines(), (std::vector<std::string>{"!keep", "this"}));
        EXPECT_TRUE(doc.edQueryModified()) << "the edits are still unsaved";
        EXPECT_EQ(doc.name(), OEditor::UNNAMED);
        // A failed load still sends one loaded notification.
        EXPECT_EQ(doc.withCode(OEditor::EDMSG_LOADED).size(), 1u);
        EXPECT_EQ(checkDocument(doc), "");
    }
}

// A line far longer than the read buffer arrives in many pieces; it loads
// whole, converted as one, in a buffer of the usual capacity.
TEST(EditorFiles, ALongLineLoadsWhole)
{
    std::string dir = makeTempDir("longline");
    std::string path = dir + "/long.tex";
    // 140002 bytes on disk load as 140001, the two-byte sequence becoming the single byte at index
    // 70000.
    std::string line = std::string(70000, 'L') + "\xc3\xa4" + std::string(70000, 'M');
    writeFile(path, line + "\nshort");
    RecordingEditor doc;
    doc.edLoad(path.c_str());
    ASSERT_EQ(doc.count(), 2u);
    const OEditorSegment* first = doc.edQuerySegLine(0);
    EXPECT_EQ(first->length, 140001);
    // tightCapacity gives the usual capacity for that length, so reading in pieces must not leave
    // a grown buffer behind.
    EXPECT_EQ(first->capacity, OEditorSegment::tightCapacity(140001));
    EXPECT_EQ(first->text[70000], '\x84');
    EXPECT_EQ(first->text[140001], 0);
    EXPECT_EQ(checkDocument(doc), "");
    // The modified flag is set before storing; the file read back must equal the original bytes,
    // the converted byte included.
    doc.edSetModified(1);
    EXPECT_EQ(doc.edStore(), OEditor::EDSTORE_OK);
    EXPECT_EQ(readFile(path), line + "\nshort");
    fs::remove_all(dir);
}

TEST(EditorFiles, FailedSaveKeepsTheFileAndTheModifiedMark)
{
    std::string dir = makeTempDir("failsave");
    std::string path = dir + "/a.tex";
    writeFile(path, "old contents\n");
    RecordingEditor doc;
    doc.edLoad(path.c_str());
    doc.edSetBackupOnSave(1);
    // 100000 bytes of text are far beyond the 4096-byte file size limit set below.
    doc.edInsertText(std::string(100000, 'x').c_str());
    {
        // While limit lives, writes past 4096 bytes fail and SIGXFSZ is ignored, so the process
        // survives and the store can report a write fault.
        FileSizeLimit limit(4096);
        EXPECT_EQ(doc.edStore(), OEditor::EDSTORE_WRITE_FAULT);
    }
    EXPECT_EQ(readFile(path), "old contents\n");
    EXPECT_TRUE(doc.edQueryModified());
    EXPECT_FALSE(fs::exists(path + "~")) << "no backup before the new file is complete";
    // The only entry left must be the original file: no backup and no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST(EditorFiles, SaveReplacesThroughLinksKeepsModeAndMakesBackups)
{
    std::string dir = makeTempDir("save");
    std::string path = dir + "/a.tex";
    writeFile(path, "first\n");
    ::chmod(path.c_str(), 0640);
    // The document is loaded through a symlink; storing must write to the target and leave the
    // link a link.
    fs::create_symlink(path, dir + "/link.tex");
    RecordingEditor doc;
    doc.edLoad((dir + "/link.tex").c_str());
    doc.edSetBackupOnSave(1);
    doc.edInsertChar('2');
    EXPECT_EQ(doc.edStore(), OEditor::EDSTORE_OK);
    EXPECT_FALSE(doc.edQueryModified());
    EXPECT_TRUE(fs::is_symlink(dir + "/link.tex"));
    EXPECT_EQ(readFile(path), "2first\n");
    // The backup lies beside the target, not the link, and holds the contents from before this
    // store.
    EXPECT_EQ(readFile(path + "~"), "first\n");
    doc.edInsertChar('3');
    EXPECT_EQ(doc.edStore(), OEditor::EDSTORE_OK);
    EXPECT_EQ(readFile(path), "23first\n");
    // A second store replaces the backup with the previous version.
    EXPECT_EQ(readFile(path + "~"), "2first\n");
    struct stat st;
    ::stat(path.c_str(), &st);
    // The 0640 mode set before the first store survives both replacements.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(EditorFiles, ManyLinesAndTheLongestNames)
{
    std::string dir = makeTempDir("limits", true);
    // The path totals dir.size() + 1 + (254 - dir.size()) = 255 bytes; the in-memory directory
    // keeps dir short enough.
    std::string path = dir + "/" + std::string(254 - dir.size(), 'n');
    ASSERT_EQ(path.size(), OEditor::FILENAME_SIZE - 1);
    std::string text;
    // 300000 LF-terminated lines load as 300001, the last one empty.
    for (int i = 0; i < 300000; ++i)
        text += "line\n";
    writeFile(path, text);
    RecordingEditor doc;
    doc.edLoad(path.c_str());
    EXPECT_EQ(doc.count(), 300001u) << "more lines than any fixed table would hold";
    EXPECT_EQ(doc.name(), path);

    doc.edSetBackupOnSave(1);
    doc.edInsertChar('!');
    EXPECT_EQ(doc.edStore(), OEditor::EDSTORE_OK);
    // The backup name is the path plus ~, 256 bytes.
    EXPECT_EQ(readFile(path + "~"), text) << "the backup name holds the whole name and its ~";
    EXPECT_EQ(readFile(path), "!" + text);
    fs::remove_all(dir);
}

TEST(EditorFiles, SaveAsksForANameUntilItIsUsable)
{
    std::string dir = makeTempDir("names");
    writeFile(dir + "/exists.tex", "x");
    RecordingEditor doc;
    doc.edInsertText("text");

    // Cancelled: nothing is written.
    doc.answers = {OEditor::EDFILE_ANSWER_CANCEL};
    // A cancelled dialogue returns 1 after a single ask-name code.
    EXPECT_EQ(doc.edSave(), 1u);
    EXPECT_EQ(doc.fileCodes, (std::vector<ULONG>{OEditor::EDFILE_ASK_NAME}));

    // NONAME counts as unnamed, an existing file may be refused, a missing
    // directory cannot be written; then a good name.
    doc.fileCodes.clear();
    doc.names = {"NONAME", dir + "/exists.tex", dir + "/missing/x.tex", dir + "/good.tex"};
    // Answers in call order: both ask-name calls get 0; code 2 for the existing file gets
    // OTHER_NAME and brings a new ask; code 3 for the missing directory gets 0; the final code 4
    // finds the answers used up and gets -1.
    doc.answers = {0, 0, OEditor::EDFILE_ANSWER_OTHER_NAME, 0, 0, 0};
    EXPECT_EQ(doc.edSave(), OEditor::EDSTORE_OK);
    EXPECT_EQ(doc.fileCodes, (std::vector<ULONG>{1, 1, 2, 1, 3, 1, 4}));
    EXPECT_EQ(readFile(dir + "/good.tex"), "text");
    EXPECT_EQ(readFile(dir + "/exists.tex"), "x");
    EXPECT_EQ(doc.name(), dir + "/good.tex");

    // A named document saves straight away; save-as always asks.
    doc.fileCodes.clear();
    EXPECT_EQ(doc.edSave(), OEditor::EDSTORE_OK);
    EXPECT_TRUE(doc.fileCodes.empty());
    doc.names = {dir + "/exists.tex"};
    // Save-as asks (1); code 2 for the existing file gets 0, so that file is overwritten; then
    // code 4 follows.
    doc.answers = {0, 0};
    EXPECT_EQ(doc.edSaveAs(), OEditor::EDSTORE_OK);
    EXPECT_EQ(doc.fileCodes, (std::vector<ULONG>{1, 2, 4}));
    EXPECT_EQ(readFile(dir + "/exists.tex"), "text");

    // An observer that never gives a usable name stops being asked.
    RecordingEditor silent;
    // With no names and no answers every call gets -1 and the buffer is left untouched; saving
    // stops after 16 file codes.
    EXPECT_EQ(silent.edSave(), 1u);
    EXPECT_EQ(silent.fileCodes.size(), 16u);

    char small[4];
    // A 4-byte buffer cannot hold the name, so the query returns 0.
    EXPECT_EQ(doc.edQueryFilename(sizeof small, small), 0u);
    char full[OEditor::FILENAME_SIZE];
    EXPECT_EQ(doc.edQueryFilename(sizeof full, full), 1u);
    EXPECT_EQ(std::string(full), dir + "/exists.tex");
    doc.edSetFilenameToUnnamed();
    EXPECT_EQ(doc.name(), "ohne Namen");
}

} // namespace
