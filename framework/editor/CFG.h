// Reader of highlighting configurations.
//
// The reader turns each statement of a configuration text into a call of one
// of five hooks, as soon as the statement has been read; what statements
// came before an error keep their effect. It builds nothing itself: a derived
// class fills its colour and automaton tables from the hooks.
//
//   state ( number , text colour , background colour )
//   trans ( from , { elements and ranges } , to , advance )
//   mark ( text colour , background colour )
//   back ( colour )
//   stringtable breakat "..." breakwithout "..." string "..." ... end
//
// A comment runs from ";" to the next carriage return or line feed.
#pragma once

#include "framework/core/OColor.h"
#include "platform/api/base.h"

class CFG {
public:
    static constexpr ULONG CFG_SYMBOL_SIZE = 32;        // longest symbol plus its zero
    static constexpr ULONG CFG_STRING_BLOCK_SIZE = 8192; // the hot strings of one table

    CFG() = default;
    virtual ~CFG() = default;

    // Starts reading `text` (zero-terminated, not copied) from its beginning.
    void cfgInitStream(const char* text);
    // 1 when the whole text was read, 0 when a malformed statement stopped it.
    ULONG cfgScannCfgStream();
    // The highest state number declared so far (not a count).
    ULONG cfgQueryStateCount() const { return cfgMaxState; }
    // Transitions of the present text handed on so far, including the one
    // being handled. The automaton's tables are made at the first one, for
    // cfgQueryStateCount() + 1 states; later transitions stay inside them.
    ULONG cfgQueryTransitionCount() const { return cfgTransitions; }

    // Hooks; the reader's own versions do nothing (and free the string block).
    virtual void cfgMsgState(ULONG state, const OColor& text, const OColor& background);
    // `set` holds 256 bytes; a non-zero entry puts that byte in the set.
    virtual void cfgMsgTransition(LONG from, char* set, LONG to, LONG advance);
    virtual void cfgMsgMark(const OColor& text, const OColor& background);
    virtual void cfgMsgBack(const OColor& background);
    // `data` is a block of CFG_STRING_BLOCK_SIZE bytes from editorAllocBlock
    // (the document's hot-string table frees it) with `count` zero-terminated
    // strings; it belongs to the callee from now on.
    virtual void cfgMsgHotStringTable(char* data, LONG count, char* startChars, char* stopChars);

    // Lexical steps; each returns 1 on success and 0 on failure.
    ULONG cfgEndOfStream() const;
    int cfgGetChar(); // the next byte, or 0 at the end (nothing is consumed then)
    ULONG cfgBackChar();
    ULONG cfgSpace();
    ULONG cfgComment(); // 1 when a comment was skipped
    ULONG cfgReadSymbol(char* buffer);
    ULONG cfgReadNatural(LONG* value);
    ULONG cfgReadElement(char* c);
    ULONG cfgReadSet(char* set);
    ULONG cfgTransformColor(const char* name, OColor* colour);

    // Statements, after their keyword.
    ULONG cfgReadState();
    ULONG cfgReadTransition();
    ULONG cfgReadMark();
    ULONG cfgReadBack();
    ULONG cfgStringTable();

protected:
    const char* cfgText = "";
    LONG cfgLength = 0; // -1: the text is too long to be read
    LONG cfgPos = 0;
    ULONG cfgMaxState = 0;
    ULONG cfgTransitions = 0;
    ULONG cfgTableStates = 0; // states of the automaton's tables, fixed at the first transition

private:
    int peekChar(LONG ahead = 0) const;
    void skipBlanksAndComments();
    ULONG expect(char c);
    ULONG readColour(OColor* colour);
    ULONG readStateNumber(LONG limit, LONG* value);
};
