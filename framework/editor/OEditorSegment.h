// One line of the editor's text: a node of the document's line tree (keyed
// by line number, relative to the path from the root) and a member of the
// doubly linked list of lines, with the character-level editing primitives.
//
// The text buffer grows and shrinks in steps of 32 bytes: a text of n
// characters lives in a buffer of (n + 32) rounded down to a multiple of 32.
// Screen lines allocate per-character arrays with the same capacity and rely
// on it being greater than the length.
#pragma once

#include "framework/editor/OEditorAvlTree.h"

class OEditorSegment : public OEditorAvlNode {
public:
    // Longest text a segment holds; operations that would exceed it are refused.
    static constexpr LONG MAX_LENGTH = 0x7FFFFFDF;
    // Result of an operation refused for a negative position or count, a
    // text that would exceed MAX_LENGTH, or an allocation that failed.
    static constexpr ULONG SEG_REFUSED = 0xFFFF;

    static LONG tightCapacity(LONG length) { return (length + 32) & ~31; }

    OEditorSegment() = default;
    ~OEditorSegment() override;

    void avlSetKey(ULONG k) override;
    ULONG avlQueryKey() const override;
    ULONG avlQueryKey(LONG offset) const override;
    LONG avlCalcOffsetLeft(LONG offset) const override;
    LONG avlCalcOffsetRight(LONG offset) const override;
    void avlUpdateCorrLeft(LONG delta) override;
    void avlUpdateCorrRight(LONG delta) override;
    void avlUpdateCorr(LONG delta) override;
    void avlAdjustKey(LONG offset) override;

    virtual ULONG edSegSetPredPtr(OEditorSegment* s);
    virtual ULONG edSegSetSuccPtr(OEditorSegment* s);
    virtual OEditorSegment* edSegQueryPredPtr() const;
    virtual OEditorSegment* edSegQuerySuccPtr() const;
    virtual ULONG edSegAssignString(const char* s);
    virtual ULONG edSegAssignString(LONG n, const char* s);
    virtual ULONG edSegExportString(LONG max, char* dst) const;
    virtual ULONG edSegQueryChar(LONG pos, char* c) const;
    virtual ULONG edSegInsertString(LONG pos, const char* s);
    virtual ULONG edSegInsertString(LONG pos, LONG n, const char* s);
    virtual ULONG edSegCutString(LONG pos, LONG n);
    // Copies at most max - 1 removed characters and a terminating zero into
    // dst (a buffer of max bytes).
    virtual ULONG edSegCutString(LONG pos, LONG n, LONG max, char* dst);
    virtual ULONG edSegInsertChar(LONG pos, char c);
    virtual ULONG edSegOverrideChar(LONG pos, char c);
    virtual ULONG edSegDeleteChar(LONG pos);
    virtual ULONG edSegNormSeg();
    virtual OEditorSegment* edSegSplit(LONG pos);
    virtual ULONG edSegUnion(const OEditorSegment* other);
    virtual ULONG edSegUnion(LONG gap, char fill, const OEditorSegment* other);
    virtual ULONG edSegUnlink();
    virtual ULONG edSegLinkPredSeg(OEditorSegment* s);
    virtual ULONG edSegLinkSuccSeg(OEditorSegment* s);

    // Takes over a buffer of tightCapacity(n) bytes holding n characters and a
    // zero (null for an empty text). Used when lines are loaded in bulk.
    void edSegAdoptBuffer(char* buffer, LONG n);

    ULONG key = 0;       // line number, relative to the path from the root
    LONG keyCorr = 0;    // shift pending for this node and its right subtree
    LONG leftSize = 0;   // characters in the left subtree (kept by the document)
    OEditorSegment* pred = nullptr;
    OEditorSegment* succ = nullptr;
    char* text = nullptr;  // length characters and a zero, or null when empty
    LONG length = 0;
    LONG capacity = 0;

private:
    // Every operation that makes the text longer: pads the text with `pad`
    // up to pos when pos lies past the end, then inserts n characters of s at
    // pos. The work is done in place while the buffer keeps the terminating
    // zero and keepFree further bytes free; otherwise the text moves into a
    // tight buffer.
    ULONG insertText(LONG pos, char pad, const char* s, LONG n, LONG keepFree);
    // Removes n characters at pos (both valid), giving memory back when the
    // tight capacity of the new length differs from the present one.
    ULONG removeText(LONG pos, LONG n);
    bool replaceBuffer(LONG newCapacity, LONG keep);
    void freeText();
};
