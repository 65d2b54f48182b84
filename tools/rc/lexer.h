// Splits a resource script into tokens. Texts in quotes are converted from
// UTF-8 to code page 850 here, so that every later stage sees the bytes the
// module will hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrc {

struct Token {
    enum class Type { End, Name, Number, String, Punct };
    Type type = Type::End;
    std::string text;   // name, or the code-page bytes of a string
    int64_t number = 0;
    char punct = 0;     // one of { } , | ( ) -
    int line = 0;
};

class ScriptLexer {
public:
    explicit ScriptLexer(std::string_view source) : source_(source) {}

    // Tokenises the whole source, ending with an End token. On failure
    // returns false with the line and message of the first fault.
    bool run(std::vector<Token>& tokens, int& errorLine, std::string& error);

private:
    bool fail(std::string message);
    bool skipSpaceAndComments();
    bool readNumber(Token& token);
    bool readString(Token& token);
    bool readEscape(std::string& utf8);
    bool toCodePage(const std::string& utf8, std::string& out);

    std::string_view source_;
    size_t pos_ = 0;
    int line_ = 1;
    int errorLine_ = 0;
    std::string error_;
};

} // namespace zrc
