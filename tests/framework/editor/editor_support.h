// Test support for the editor: a document that records its notifications and
// answers its hooks, and a checker for every invariant of the line store.
#pragma once

#include "framework/editor/OEditor2.h"

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

struct RecordedMessage {
    ULONG code;
    std::vector<ULONG_PTR> args;
    // For the marking notifications: the points, copied when they were sent.
    std::vector<OPoint> points = {};
};

class RecordingEditor : public OEditor2 {
public:
    std::vector<RecordedMessage> messages;

    // Answers to the line-break question.
    ULONG wrapOn = 0;
    LONG wrapColumn = 0;

    // Clipboard: what the document copied, and what it gets when it pastes.
    std::string copied;
    int copies = 0;
    bool clipboardHasText = false;
    std::string clipboardText;

    // File-name dialogue: the codes asked, and scripted answers. For code 1
    // the next name (if any) is put into the buffer.
    std::vector<ULONG> fileCodes;
    std::vector<LONG> answers;       // consumed in order; -1 when used up
    std::vector<std::string> names;  // consumed in order by code 1

    void edMsg(ULONG code) override;
    void edMsg(ULONG code, ULONG_PTR a) override;
    void edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b) override;
    void edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c) override;
    void edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d) override;
    void edCopyTextToClipbrd(const char* text) override;
    char* edQueryTextFromClipbrd() override;
    LONG edFileMessage(ULONG code, LONG max, char* name) override;

    // Replaces the text by these lines, cursor at (0, 0), nothing recorded,
    // not modified.
    void setLines(const std::vector<std::string>& lines);
    std::vector<std::string> lines() const;
    OPoint cursorPos() const { return cursor; }
    ULONG count() const { return lineCount; }
    const OEditorSegment* treeRoot() const { return rootSeg(); }
    bool isUtf8File() const { return utf8File; }
    std::string name() const { return fileName; }
    void mark(LONG x1, LONG y1, LONG x2, LONG y2);

    // The recorded messages with this code.
    std::vector<RecordedMessage> withCode(ULONG code) const;
    std::vector<ULONG> codes() const;
};

// Empty when the tree rooted at `root` and the list starting at `first` hold
// every invariant of the line store; otherwise a description of the first
// fault. `lines` receives the text in line order.
std::string checkLineStore(const OEditorSegment* root, const OEditorSegment* first, ULONG lineCount,
                           std::vector<std::string>* lines = nullptr);

// Checks a document built on RecordingEditor.
std::string checkDocument(const RecordingEditor& doc, std::vector<std::string>* lines = nullptr);

// A fresh directory below the test temp directory, or, with inMemory, on a
// memory file system where there is one (so that many fsyncs cost nothing).
std::string makeTempDir(const std::string& tag, bool inMemory = false);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);

// Makes every write beyond `bytes` fail while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_;
    void (*oldHandler_)(int);
};
