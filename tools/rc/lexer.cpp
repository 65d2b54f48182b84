/*
 * Turns resource-script text into tokens in one pass. run calls skipSpaceAndComments before each
 * token, chooses a reader by the token's first character, and appends an End token once the input
 * is used up. Every reader reports a fault through fail, which records the current line and
 * message so that run can return the first fault. pos_ is the shared cursor, and line_ advances
 * only in skipSpaceAndComments, since no token can contain a newline.
 */
#include "tools/rc/lexer.h"

#include "platform/kernel/codepage.h"
#include "platform/kernel/modulefile.h"
#include "tools/common/sourcetext.h"

namespace zrc {

namespace {

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

} // namespace

// Returns false so that a reader can end with "return fail(...)"; the recorded line is line_ at
// the moment of the fault.
bool ScriptLexer::fail(std::string message)
{
    errorLine_ = line_;
    error_ = std::move(message);
    return false;
}

bool ScriptLexer::run(std::vector<Token>& tokens, int& errorLine, std::string& error)
{
    // A UTF-8 byte order mark is skipped only at the very start of the source.
    if (source_.substr(0, 3) == "\xEF\xBB\xBF")
        pos_ = 3;
    bool ok = true;
    while (ok) {
        ok = skipSpaceAndComments();
        if (!ok)
            break;
        Token token;
        token.line = line_;
        // The End token carries the last line, so faults at the end of input can name it.
        if (pos_ >= source_.size()) {
            tokens.push_back(token);
            return true;
        }
        char c = source_[pos_];
        // Names start only with an ASCII letter or underscore; a non-ASCII byte falls through to
        // the error branch.
        if (isNameStart(c)) {
            size_t start = pos_;
            while (pos_ < source_.size() && isNameChar(source_[pos_]))
                ++pos_;
            token.type = Token::Type::Name;
            token.text = source_.substr(start, pos_ - start);
        } else if (c >= '0' && c <= '9') {
            ok = readNumber(token);
        } else if (c == '"') {
            ok = readString(token);
        } else if (std::string_view("{},|()-").find(c) != std::string_view::npos) {
            token.type = Token::Type::Punct;
            token.punct = c;
            ++pos_;
        } else {
            const char* p = source_.data() + pos_;
            char32_t ch;
            // The character is decoded only to name it in the message. Control and non-ASCII
            // characters are shown through codePointName, and other printable ASCII is quoted as
            // is.
            if (!cp850::decodeUtf8(p, source_.data() + source_.size(), ch))
                ok = fail("invalid UTF-8");
            else if (ch < 0x20 || ch > 0x7E)
                ok = fail("unexpected character " + tools::codePointName(ch));
            else
                ok = fail(std::string("unexpected character '") + c + "'");
        }
        // A token is kept only if its reader succeeded; after a failure the loop ends with ok
        // false.
        if (ok)
            tokens.push_back(std::move(token));
    }
    errorLine = errorLine_;
    error = error_;
    return false;
}

bool ScriptLexer::skipSpaceAndComments()
{
    while (pos_ < source_.size()) {
        char c = source_[pos_];
        if (c == '\n') {
            ++line_;
            ++pos_;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++pos_;
        } else if (source_.compare(pos_, 2, "//") == 0) {
            while (pos_ < source_.size() && source_[pos_] != '\n')
                ++pos_;
        } else if (source_.compare(pos_, 2, "/*") == 0) {
            int startLine = line_;
            size_t end = source_.find("*/", pos_ + 2);
            if (end == std::string_view::npos) {
                line_ = startLine;
                // line_ has not moved yet, so an unclosed comment is reported on the line where it
                // opens.
                return fail("comment is not closed");
            }
            // Newlines inside the comment are counted so later tokens keep their true line.
            for (; pos_ < end; ++pos_)
                if (source_[pos_] == '\n')
                    ++line_;
            pos_ = end + 2;
        } else {
            break;
        }
    }
    return true;
}

bool ScriptLexer::readNumber(Token& token)
{
    int base = 10;
    if (source_.compare(pos_, 2, "0x") == 0 || source_.compare(pos_, 2, "0X") == 0) {
        base = 16;
        pos_ += 2;
    }
    size_t start = pos_;
    uint64_t value = 0;
    bool overflow = false;
    // All name characters are taken, so "12ab" or "0x1g" fails as one malformed number instead of
    // splitting into two tokens.
    for (; pos_ < source_.size() && isNameChar(source_[pos_]); ++pos_) {
        char c = source_[pos_];
        int digit = (c >= '0' && c <= '9') ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : 99;
        if (digit >= base)
            return fail("malformed number");
        value = value * base + digit;
        // The flag stays set once raised: 4294967295 is accepted, 4294967296 fails.
        overflow = overflow || value > 0xFFFFFFFFu;
    }
    // Reached for "0x" with no digits after it.
    if (pos_ == start)
        return fail("malformed number");
    if (overflow)
        return fail("number does not fit in 32 bits");
    token.type = Token::Type::Number;
    token.number = static_cast<int64_t>(value);
    return true;
}

bool ScriptLexer::readEscape(std::string& utf8)
{
    if (pos_ >= source_.size())
        return fail("text is not closed");
    // The character after the backslash is consumed before the switch, whether it is known or not.
    switch (source_[pos_++]) {
    case '\\':
        utf8 += '\\';
        return true;
    case '"':
        utf8 += '"';
        return true;
    case 'n':
        utf8 += '\n';
        return true;
    case 't':
        utf8 += '\t';
        return true;
    default:
        return fail("unknown escape sequence in text (use \\\\, \\\", \\n or \\t)");
    }
}

bool ScriptLexer::readString(Token& token)
{
    ++pos_;  // opening quote
    std::string utf8;
    for (;;) {
        // A text must close on its own line; a newline or the end of input ends it with an error.
        if (pos_ >= source_.size() || source_[pos_] == '\n')
            return fail("text is not closed");
        char c = source_[pos_++];
        if (c == '"')
            break;
        if (c == '\\') {
            if (!readEscape(utf8))
                return false;
        } else {
            utf8 += c;
        }
    }
    token.type = Token::Type::String;
    return toCodePage(utf8, token.text);
}

bool ScriptLexer::toCodePage(const std::string& utf8, std::string& out)
{
    std::string error;
    // Conversion errors are passed on as the lexer's message, on the line of the closing quote.
    if (!tools::toCodePage850(utf8, out, error))
        return fail(error);
    // The limit counts code-page bytes after conversion, not the UTF-8 bytes of the source.
    if (out.size() > resmod::kMaxTextLength)
        return fail("text is longer than 65535 bytes");
    return true;
}

} // namespace zrc
