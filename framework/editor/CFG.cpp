/*
 * Parses a configuration text by recursive descent, keeping a read position into the caller's text
 * rather than a copy. Each statement reader consumes its tokens through the lexical steps and then
 * calls its virtual hook, so effects arrive statement by statement. cfgInitStream must run before
 * cfgScannCfgStream, because it resets the position and the counters that the statement readers
 * share. The state and transition readers cooperate through cfgMaxState and cfgTableStates: states
 * raise the maximum until the first transition fixes the table size. Every token reader swallows
 * the blanks after it, so the next reader starts at a significant byte.
 */
#include "framework/editor/CFG.h"

#include "framework/editor/EditorPlatform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Colour names, each in a column of 11 characters. A word selects the column
// in which its first occurrence begins, so "gray" selects darkgray.
constexpr char kColourNames[] = "default    white      black      background blue       red        pink       "
                                "green      cyan       yellow     neutral    darkgray   darkblue   darkred    "
                                "darkpink   darkgreen  darkcyan   brown      palegray ";
// A match's offset divided by this width indexes kColours, whose entries follow the names' order;
// "red" starts at offset 55, and 55 / 11 = 5 gives RED.
constexpr size_t kColourColumn = 11;
const OColor kColours[] = {
    OColor::DEFAULT,  OColor::WHITE,    OColor::BLACK,     OColor::BACKGROUND, OColor::BLUE,
    OColor::RED,      OColor::PINK,     OColor::GREEN,     OColor::CYAN,       OColor::YELLOW,
    OColor::NEUTRAL,  OColor::DARKGRAY, OColor::DARKBLUE,  OColor::DARKRED,    OColor::DARKPINK,
    OColor::DARKGREEN, OColor::DARKCYAN, OColor::BROWN,    OColor::PALEGRAY,
};

// State numbers are accepted from 0 to 255.
constexpr LONG kMaxStates = 256;

bool isBlank(int c)
{
    // Zero is excluded because peekChar returns 0 at the end, so blank skipping stops there.
    return c > 0 && c <= 0x20;
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// ---------------------------------------------------------------------------
// Hooks

void CFG::cfgMsgState(ULONG, const OColor&, const OColor&) {}
void CFG::cfgMsgTransition(LONG, char*, LONG, LONG) {}
void CFG::cfgMsgMark(const OColor&, const OColor&) {}
void CFG::cfgMsgBack(const OColor&) {}

void CFG::cfgMsgHotStringTable(char* data, LONG, char*, char*)
{
    editorFreeBlock(data); // handed over, and nobody here keeps it
}

// ---------------------------------------------------------------------------
// Stream

void CFG::cfgInitStream(const char* text)
{
    // A null text is read as empty.
    cfgText = text ? text : "";
    size_t length = std::strlen(cfgText);
    // A length beyond LONG is marked -1 so that scanning refuses at once instead of letting
    // positions overflow.
    cfgLength = length > INT32_MAX ? -1 : static_cast<LONG>(length);
    cfgPos = 0;
    cfgMaxState = 0;
    cfgTransitions = 0;
    cfgTableStates = 0;
}

ULONG CFG::cfgScannCfgStream()
{
    if (cfgLength < 0)
        return 0;
    char keyword[CFG_SYMBOL_SIZE];
    for (;;) {
        // Blanks and comments may separate statements.
        skipBlanksAndComments();
        if (cfgEndOfStream())
            return 1;
        if (!cfgReadSymbol(keyword))
            return 0;
        ULONG ok = 0;
        // An unknown keyword leaves ok at 0 and stops the scan.
        if (std::strcmp(keyword, "state") == 0)
            ok = cfgReadState();
        else if (std::strcmp(keyword, "trans") == 0)
            ok = cfgReadTransition();
        else if (std::strcmp(keyword, "mark") == 0)
            ok = cfgReadMark();
        else if (std::strcmp(keyword, "back") == 0)
            ok = cfgReadBack();
        else if (std::strcmp(keyword, "stringtable") == 0)
            ok = cfgStringTable();
        if (!ok)
            return 0;
    }
}

// ---------------------------------------------------------------------------
// Lexical steps

ULONG CFG::cfgEndOfStream() const
{
    return cfgPos >= cfgLength ? 1 : 0;
}

int CFG::peekChar(LONG ahead) const
{
    // Past the end this yields 0. The byte is widened as unsigned so that values above 0x7F stay
    // positive and can index 256-entry sets.
    return cfgPos + ahead < cfgLength ? static_cast<unsigned char>(cfgText[cfgPos + ahead]) : 0;
}

int CFG::cfgGetChar()
{
    int c = peekChar();
    // At the end the position is left where it is.
    if (c)
        ++cfgPos;
    return c;
}

ULONG CFG::cfgBackChar()
{
    if (cfgPos == 0)
        return 0;
    --cfgPos;
    return 1;
}

ULONG CFG::cfgSpace()
{
    while (isBlank(peekChar()))
        ++cfgPos;
    return 1;
}

ULONG CFG::cfgComment()
{
    if (peekChar() != ';')
        return 0;
    // The comment stops before its line end, which cfgSpace then skips as a blank.
    for (int c = peekChar(); c && c != '\r' && c != '\n'; c = peekChar())
        ++cfgPos;
    return 1;
}

void CFG::skipBlanksAndComments()
{
    // Alternates until no comment follows, so "; a\n ; b\n x" skips both comments and stops at x.
    do
        cfgSpace();
    while (cfgComment());
}

ULONG CFG::expect(char c)
{
    cfgSpace();
    // Compared as unsigned char to match what peekChar returns.
    if (peekChar() != static_cast<unsigned char>(c))
        return 0;
    ++cfgPos;
    return cfgSpace();
}

ULONG CFG::cfgReadSymbol(char* buffer)
{
    cfgSpace();
    ULONG n = 0;
    // Only lowercase letters make a symbol, so "State" fails.
    for (int c = peekChar(); c >= 'a' && c <= 'z'; c = peekChar()) {
        // One byte is kept for the terminator, which allows at most 31 letters.
        if (n + 1 == CFG_SYMBOL_SIZE)
            return 0; // too long
        buffer[n++] = static_cast<char>(c);
        ++cfgPos;
    }
    if (n == 0)
        return 0;
    buffer[n] = '\0';
    return cfgSpace();
}

ULONG CFG::cfgReadNatural(LONG* value)
{
    cfgSpace();
    // A minus counts only before a digit; a lone "-" then fails the digit test.
    bool negative = peekChar() == '-' && isDigit(peekChar(1));
    if (negative)
        ++cfgPos;
    if (!isDigit(peekChar()))
        return 0;
    // Values beyond 32 bits are refused, never wrapped.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t v = 0;
    for (int c = peekChar(); isDigit(c); c = peekChar()) {
        // v is at most 2^31 before each multiply, so the 64-bit sum cannot overflow before the
        // check.
        v = v * 10 + (c - '0');
        if (v > limit)
            return 0;
        ++cfgPos;
    }
    *value = static_cast<LONG>(negative ? -v : v);
    return cfgSpace();
}

ULONG CFG::cfgReadElement(char* c)
{
    cfgSpace();
    int b = peekChar();
    // These bytes delimit sets, so they can appear only escaped: "_," gives ','.
    if (b == 0 || b == ',' || b == '{' || b == '}')
        return 0;
    ++cfgPos;
    if (b == '_') {
        int next = peekChar();
        if (next == 0 || isBlank(next))
            return 0;
        // "_65" gives byte 65; "_-1" is read and then refused by the range check.
        if (isDigit(next) || (next == '-' && isDigit(peekChar(1)))) {
            LONG code;
            if (!cfgReadNatural(&code) || code < 0 || code > 255)
                return 0;
            *c = static_cast<char>(code);
            return 1;
        }
        // Any other escaped byte stands for itself: "_{" gives '{'.
        b = next;
        ++cfgPos;
    }
    *c = static_cast<char>(b);
    return cfgSpace();
}

ULONG CFG::cfgReadSet(char* set)
{
    if (!expect('{'))
        return 0;
    std::memset(set, 0, 256);
    for (;;) {
        char first, last;
        if (!cfgReadElement(&first))
            return 0;
        last = first;
        // A range like "a..z"; a reversed "z..a" is swapped below.
        if (peekChar() == '.' && peekChar(1) == '.') {
            cfgPos += 2;
            if (!cfgReadElement(&last))
                return 0;
        }
        unsigned char lo = static_cast<unsigned char>(first), hi = static_cast<unsigned char>(last);
        if (lo > hi)
            std::swap(lo, hi);
        // Marks hi - lo + 1 entries, so 'a'..'c' marks three.
        std::memset(set + lo, 1, static_cast<size_t>(hi - lo) + 1);
        // No blank skip is needed here, since cfgReadElement already consumed the blanks after the
        // element.
        int c = cfgGetChar();
        if (c == '}')
            return cfgSpace();
        if (c != ',')
            return 0;
    }
}

ULONG CFG::cfgTransformColor(const char* name, OColor* colour)
{
    // An empty name is refused because strstr would match it at offset 0.
    const char* found = name && *name ? std::strstr(kColourNames, name) : nullptr;
    if (!found)
        return 0;
    *colour = kColours[static_cast<size_t>(found - kColourNames) / kColourColumn];
    return 1;
}

ULONG CFG::readColour(OColor* colour)
{
    char name[CFG_SYMBOL_SIZE];
    return cfgReadSymbol(name) && cfgTransformColor(name, colour);
}

ULONG CFG::readStateNumber(LONG limit, LONG* value)
{
    // Accepts 0 through limit - 1.
    return cfgReadNatural(value) && *value >= 0 && *value < limit;
}

// ---------------------------------------------------------------------------
// Statements

ULONG CFG::cfgReadState()
{
    LONG state;
    OColor text, background;
    if (!expect('(') || !readStateNumber(kMaxStates, &state))
        return 0;
    // The maximum is raised before the rest is read, so a state statement that fails later still
    // counts.
    cfgMaxState = std::max(cfgMaxState, static_cast<ULONG>(state));
    if (!expect(',') || !readColour(&text) || !expect(',') || !readColour(&background) || !expect(')'))
        return 0;
    cfgMsgState(static_cast<ULONG>(state), text, background);
    return 1;
}

ULONG CFG::cfgReadTransition()
{
    // Once the tables exist, a later state statement cannot make them larger.
    LONG limit = static_cast<LONG>(cfgTransitions ? cfgTableStates : cfgMaxState + 1);
    LONG from, to, advance;
    char set[256];
    // advance is limited to -128..127.
    if (!expect('(') || !readStateNumber(limit, &from) || !expect(',') || !cfgReadSet(set) || !expect(',') ||
        !readStateNumber(limit, &to) || !expect(',') || !cfgReadNatural(&advance) || advance < -128 ||
        advance > 127 || !expect(')'))
        return 0;
    // The counter rises before the hook runs, and the first transition freezes the table size.
    if (cfgTransitions++ == 0)
        cfgTableStates = cfgMaxState + 1;
    cfgMsgTransition(from, set, to, advance);
    return 1;
}

ULONG CFG::cfgReadMark()
{
    OColor text, background;
    if (!expect('(') || !readColour(&text) || !expect(',') || !readColour(&background) || !expect(')'))
        return 0;
    cfgMsgMark(text, background);
    return 1;
}

ULONG CFG::cfgReadBack()
{
    OColor background;
    if (!expect('(') || !readColour(&background) || !expect(')'))
        return 0;
    cfgMsgBack(background);
    return 1;
}

ULONG CFG::cfgStringTable()
{
    // The block is taken before parsing and is either handed to the hook or freed below.
    char* block = static_cast<char*>(editorAllocBlock(CFG_STRING_BLOCK_SIZE));
    if (!block)
        return 0;
    char startChars[256] = {};
    char stopChars[256] = {};
    ULONG used = 0;
    LONG count = 0;
    char keyword[CFG_SYMBOL_SIZE];
    // The first keyword follows "stringtable" with nothing but blanks between.
    for (bool first = true;; first = false) {
        if (!first)
            skipBlanksAndComments();
        if (!cfgReadSymbol(keyword))
            break;
        if (std::strcmp(keyword, "end") == 0) {
            // Ownership of the block passes to the hook, so it is not freed here.
            cfgMsgHotStringTable(block, count, startChars, stopChars);
            return 1;
        }
        bool isStart = std::strcmp(keyword, "breakat") == 0;
        bool isStop = std::strcmp(keyword, "breakwithout") == 0;
        bool isString = std::strcmp(keyword, "string") == 0;
        if (!isStart && !isStop && !isString)
            break;
        skipBlanksAndComments();
        // A quoted text has no escapes; it runs to the next double quote.
        if (cfgGetChar() != '"')
            break;
        LONG begin = cfgPos;
        while (peekChar() && peekChar() != '"')
            ++cfgPos;
        // Reaching the end of the text without a closing quote ends the table.
        if (cfgEndOfStream())
            break; // no closing quote
        ULONG length = static_cast<ULONG>(cfgPos - begin);
        const char* text = cfgText + begin;
        ++cfgPos;
        if (isString) {
            // Adds 1 for the terminator: with 8190 bytes used, a 1-byte string still fits exactly.
            if (length + 1 > CFG_STRING_BLOCK_SIZE - used)
                break; // the strings of one table must fit their block
            std::memcpy(block + used, text, length);
            block[used + length] = '\0';
            used += length + 1;
            ++count;
        } else {
            // Each byte of the quoted text is marked; repeated breakat or breakwithout lines add
            // to the same set.
            for (ULONG i = 0; i < length; ++i)
                (isStart ? startChars : stopChars)[static_cast<unsigned char>(text[i])] = 1;
        }
    }
    // On any failure the block is freed and the hook is never called.
    editorFreeBlock(block);
    return 0;
}
