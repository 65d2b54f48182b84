/*
 * Compiles a help source text into library data. Lines are read and converted to code page 850,
 * then each line drives a small state machine (top level, contents block, awaiting a title, panel
 * body) that collects labels, the library title, a contents outline and panels made of blocks; the
 * inline markup of each finished block is parsed into runs. References from links and contents
 * entries are only recorded while reading, and finish resolves them once every panel id and name
 * is known. The first fault ends compilation and is kept as "file:line: message"; compileText and
 * compileFile are the entry points.
 */
#include "tools/hc/compiler.h"

#include "platform/kernel/binaryio.h"
#include "tools/common/sourcetext.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace zhc {

namespace {

using help::Block;
using help::Panel;
using help::Run;

// Contents entries are indented by this many spaces per nesting level, so an indent of four spaces
// means level 2.
constexpr size_t kIndentPerLevel = 2;
// The only characters a backslash may escape in inline text; a backslash before anything else, or
// at the end of a block, is an error.
constexpr std::string_view kEscapable = "\\*[]().-";

// number counts from 1 in source order, and every reported fault refers to it.
struct Line {
    int number = 0;
    std::string text;  // code page 850, without the line end
};

bool isBlank(char c)
{
    // Only space and tab count as blanks; other whitespace bytes are refused earlier by readLines.
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Splits off the first blank-separated word.
std::string_view firstWord(std::string_view& rest)
{
    // rest is trimmed first and again after the word, so "  12 intro x" yields "12" and leaves
    // rest as "intro x"; an empty or all-blank rest yields an empty word.
    rest = trim(rest);
    size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end]))
        ++end;
    std::string_view word = rest.substr(0, end);
    rest = trim(rest.substr(end));
    return word;
}

bool allDigits(std::string_view s)
{
    // False for the empty string, so an empty target or id is never taken for a number.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A panel id: 1 to 65535, decimal; 0 when the text is not one.
USHORT panelId(std::string_view s)
{
    // The five-digit limit keeps stoul from overflowing; "99999" still passes this check but fails
    // the 0xFFFF test below. "0" yields 0, which doubles as "not an id", while "00007" gives 7.
    if (!allDigits(s) || s.size() > 5)
        return 0;
    unsigned long value = std::stoul(std::string(s));
    return value <= 0xFFFF ? static_cast<USHORT>(value) : 0;
}

std::string quoted(std::string_view s)
{
    return "'" + std::string(s) + "'";
}

// The text of a block as it is gathered from its lines, with the line each
// piece came from, so that a fault inside it is reported on its own line.
struct BlockText {
    // The block kind decides how the whole gathered text is stored; headings and list items set it
    // explicitly when they open.
    Block::Kind kind = Block::Kind::Paragraph;
    std::string text;
    std::vector<std::pair<size_t, int>> lines;  // offset in text -> source line

    void append(std::string_view piece, int line)
    {
        if (!text.empty())
            text += ' ';
        lines.emplace_back(text.size(), line);
        for (char c : piece)
            text += c == '\t' ? ' ' : c;
    }
    int lineAt(size_t offset) const
    {
        int line = lines.empty() ? 0 : lines.front().second;
        for (const auto& [start, number] : lines)
            if (start <= offset)
                line = number;
        return line;
    }
};

// A reference to a panel by id or name, resolved when every panel is known.
struct Reference {
    std::string target;
    int line = 0;
};

// State accumulates across the whole source, so one instance compiles exactly one text through
// run.
class Compiler {
public:
    explicit Compiler(std::string fileName) : fileName_(std::move(fileName)) {}

    bool run(std::string_view source, help::LibraryData& out, std::string& error);

private:
    // Top is before any panel or after .end, Contents is inside .contents until .end, Title is
    // right after .panel until its .title, Body is everything after the title.
    enum class State { Top, Contents, Title, Body };

    // Keeps only the first message, so errors raised while unwinding from a failure cannot
    // overwrite it; returning false lets callers write "return fail(...)".
    bool fail(int line, const std::string& message);
    bool readLines(std::string_view source);
    bool line(const Line& l);
    bool command(const Line& l, std::string_view word, std::string_view rest);
    bool contentsLine(const Line& l);
    bool label(const Line& l, std::string_view rest);
    bool startPanel(const Line& l, std::string_view rest);
    bool titleText(const Line& l, std::string_view text, std::string& out);
    bool closeBlock();
    bool parseInline(const BlockText& block, Block& out);
    bool finish(help::LibraryData& out);
    bool resolve(const Reference& ref, USHORT& id);

    std::string fileName_;
    std::string error_;
    std::vector<Line> lines_;

    State state_ = State::Top;
    int contentsLine_ = 0;  // where the open .contents block began
    bool haveTitle_ = false;
    bool haveContents_ = false;
    std::string libraryTitle_;
    std::vector<help::Label> labels_;
    std::map<USHORT, int> labelLines_;  // key -> line of its .label

    std::vector<Panel> panels_;           // in source order
    // Parallel to panels_: the line of each .panel, used to report a panel that never got its
    // .title.
    std::vector<int> panelLines_;
    std::map<USHORT, int> idLines_;       // id -> line of its .panel
    std::map<std::string, int> nameLines_;  // lower-cased name -> line
    // True while block_ holds text that still has to be parsed and stored in the last panel.
    bool blockOpen_ = false;
    BlockText block_;

    // Links by position in panels_ (panel, block, run), then contents lines.
    struct LinkRef {
        size_t panel, block, run;
        Reference ref;
    };
    // Positions are kept as indices rather than pointers because panels_, their blocks and runs
    // keep growing, and a growing vector may move its elements.
    std::vector<LinkRef> links_;
    struct ContentsRef {
        Reference ref;
        USHORT level;
    };
    // Contents entries in source order, with their targets still unresolved.
    std::vector<ContentsRef> contents_;
};

bool Compiler::fail(int line, const std::string& message)
{
    if (error_.empty())
        error_ = fileName_ + ":" + std::to_string(line) + ": " + message;
    return false;
}

// Splits the source into lines and converts each to code page 850. Tabs are
// kept (they count as blanks); other control characters are refused.
bool Compiler::readLines(std::string_view source)
{
    // A UTF-8 byte order mark at the very start is dropped before splitting.
    if (source.substr(0, 3) == "\xEF\xBB\xBF")
        source.remove_prefix(3);
    int number = 0;
    while (!source.empty()) {
        size_t end = source.find('\n');
        std::string_view raw = source.substr(0, end);
        // A last line without a newline is still taken whole; a final newline adds no empty line
        // because the loop stops once the source is used up.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        // Lines ending in CR LF lose the CR, so both line-end styles read alike.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        Line l;
        l.number = ++number;
        std::string message;
        if (!tools::toCodePage850(raw, l.text, message))
            return fail(l.number, message);
        for (char c : l.text) {
            unsigned char b = static_cast<unsigned char>(c);
            // C0 control bytes other than tab, and DEL, are refused after the conversion, so every
            // later step sees only printable text and tabs.
            if ((b < 0x20 && c != '\t') || b == 0x7F)
                return fail(l.number, "control character " + tools::codePointName(b) + " in the text");
        }
        lines_.push_back(std::move(l));
    }
    return true;
}

bool Compiler::run(std::string_view source, help::LibraryData& out, std::string& error)
{
    // Each stage runs only when the previous one succeeded; error is copied even on success, when
    // it is empty.
    bool ok = readLines(source);
    for (size_t i = 0; ok && i < lines_.size(); ++i)
        ok = line(lines_[i]);
    ok = ok && finish(out);
    error = error_;
    return ok;
}

bool Compiler::line(const Line& l)
{
    std::string_view text = trim(l.text);
    // A comment line is skipped in every state, including inside .contents, and never ends an open
    // block.
    if (text.substr(0, 2) == "//")
        return true;
    // Inside .contents every line that does not start with a dot, blank lines included, is an
    // outline entry.
    if (state_ == State::Contents && !(text.size() > 1 && text[0] == '.'))
        return contentsLine(l);
    // A command is a dot followed by a letter; "." alone or ".5" is ordinary text.
    if (text.size() > 1 && text[0] == '.' && std::isalpha(static_cast<unsigned char>(text[1]))) {
        std::string_view rest = text.substr(1);
        std::string_view word = firstWord(rest);
        return command(l, word, rest);
    }
    // A blank line ends the open paragraph or list item in a panel body and is ignored elsewhere,
    // including between .panel and .title.
    if (text.empty())
        return state_ != State::Body || closeBlock();
    switch (state_) {
    case State::Top:
        return fail(l.number, "text outside a panel; a panel begins with .panel");
    case State::Title:
        return fail(l.number, ".title must follow .panel");
    default:
        break;
    }
    // A list item begins with "- "; any other line starts a paragraph or
    // continues the open block.
    if (text[0] == '-' && (text.size() == 1 || isBlank(text[1]))) {
        if (!closeBlock())
            return false;
        std::string_view item = trim(text.substr(1));
        if (item.empty())
            return fail(l.number, "empty list item");
        block_ = BlockText{Block::Kind::ListItem, {}, {}};
        block_.append(item, l.number);
        blockOpen_ = true;
        return true;
    }
    if (!blockOpen_) {
        block_ = BlockText{Block::Kind::Paragraph, {}, {}};
        blockOpen_ = true;
    }
    block_.append(text, l.number);
    return true;
}

bool Compiler::command(const Line& l, std::string_view word, std::string_view rest)
{
    // Inside .contents only .end is accepted, so the block cannot run into a panel silently.
    if (state_ == State::Contents && word != "end")
        return fail(l.number, "." + std::string(word) + " inside .contents; the block ends with .end");
    if (word == "end") {
        if (state_ != State::Contents)
            return fail(l.number, ".end without .contents");
        state_ = State::Top;
        return true;
    }
    if (word == "label")
        return label(l, rest);
    // Both .library and .contents are refused once a panel exists, and each may appear only once.
    if (word == "library" || word == "contents") {
        if (state_ != State::Top || !panels_.empty())
            return fail(l.number, "." + std::string(word) + " must come before the first panel");
        if (word == "library") {
            if (haveTitle_)
                return fail(l.number, "the library has a title already");
            haveTitle_ = true;
            return titleText(l, rest, libraryTitle_);
        }
        if (haveContents_)
            return fail(l.number, "the library has contents already");
        if (!rest.empty())
            return fail(l.number, ".contents takes no arguments; the entries follow on their own lines");
        haveContents_ = true;
        contentsLine_ = l.number;
        state_ = State::Contents;
        return true;
    }
    // The open block is closed first, so it is stored in the panel it belongs to before the new
    // panel becomes panels_.back().
    if (word == "panel")
        return closeBlock() && startPanel(l, rest);
    if (word == "title") {
        if (state_ != State::Title)
            return fail(l.number, panels_.empty() ? ".title outside a panel" : "the panel has a title already");
        state_ = State::Body;
        return titleText(l, rest, panels_.back().title);
    }
    if (word == "heading") {
        if (state_ != State::Body)
            return fail(l.number, state_ == State::Title ? ".title must follow .panel" : ".heading outside a panel");
        if (!closeBlock())
            return false;
        if (rest.empty())
            return fail(l.number, "a heading needs a text");
        // A heading is a one-line block closed at once, so text on the next line starts a new
        // paragraph instead of continuing the heading.
        block_ = BlockText{Block::Kind::Heading, {}, {}};
        block_.append(rest, l.number);
        blockOpen_ = true;
        return closeBlock();
    }
    return fail(l.number, "unknown command ." + std::string(word));
}

bool Compiler::contentsLine(const Line& l)
{
    std::string_view text = l.text;
    // Trailing blanks are stripped here while leading spaces are kept, because they carry the
    // entry's level.
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (trim(text).empty())
        return true;
    size_t indent = 0;
    while (indent < text.size() && text[indent] == ' ')
        ++indent;
    // The line is not blank after the strip, so text[indent] exists; a tab right after the leading
    // spaces, or instead of them, is refused.
    if (text[indent] == '\t')
        return fail(l.number, "contents entries are indented with spaces, two per level");
    if (indent % kIndentPerLevel != 0)
        return fail(l.number, "contents entries are indented by two spaces per level");
    std::string_view rest = text.substr(indent);
    std::string_view target = firstWord(rest);
    if (!rest.empty())
        return fail(l.number, "one panel per contents line; unexpected " + quoted(rest));
    size_t level = indent / kIndentPerLevel;
    size_t previous = contents_.empty() ? 0 : contents_.back().level;
    // The first entry must be at level 0, and each later one may go at most one level deeper than
    // the entry before it: levels 0,1,2,1,0 pass, while 0,2 fails.
    if (level > (contents_.empty() ? 0 : previous + 1))
        return fail(l.number, "contents entry nested more than one level below the entry before it");
    if (level > help::kMaxContentsLevel)
        return fail(l.number, "contents nested deeper than " + std::to_string(help::kMaxContentsLevel) + " levels");
    // Only the target text and its line are kept; whether the panel exists is checked in finish.
    contents_.push_back({{std::string(target), l.number}, static_cast<USHORT>(level)});
    return true;
}

// ".label KEY TEXT": a text of the help window itself, in the library's
// language.
bool Compiler::label(const Line& l, std::string_view rest)
{
    if (state_ != State::Top || !panels_.empty())
        return fail(l.number, ".label must come before the first panel");
    std::string_view name = firstWord(rest);
    help::Label label;
    bool known = false;
    // Tries every key from 1 to kLabelKeyCount, stopping at the first whose name equals the word
    // exactly; after a match label.key holds that key.
    for (USHORT k = 1; k <= help::kLabelKeyCount && !known; ++k) {
        label.key = static_cast<help::Label::Key>(k);
        known = name == help::labelName(label.key);
    }
    if (!known)
        return fail(l.number, "unknown label " + quoted(name) + "; labels are contents, back, close and index");
    USHORT key = static_cast<USHORT>(label.key);
    if (auto it = labelLines_.find(key); it != labelLines_.end())
        return fail(l.number, "label " + quoted(name) + " is given twice (first at line " +
                                  std::to_string(it->second) + ")");
    if (rest.empty())
        return fail(l.number, "label " + quoted(name) + " needs a text");
    // The label text obeys the same rules as a title: not empty, within kMaxTitleLength bytes,
    // tabs turned into spaces.
    if (!titleText(l, rest, label.text))
        return false;
    labelLines_[key] = l.number;
    labels_.push_back(std::move(label));
    return true;
}

bool Compiler::startPanel(const Line& l, std::string_view rest)
{
    // When the previous panel still lacks its .title, the fault is reported at that panel's .panel
    // line rather than here.
    if (state_ == State::Title)
        return fail(panelLines_.back(), ".title must follow .panel");
    std::string_view idText = firstWord(rest);
    std::string_view name = firstWord(rest);
    USHORT id = panelId(idText);
    if (id == 0)
        return fail(l.number, "a panel id is a number from 1 to 65535" +
                                  (idText.empty() ? std::string() : ", not " + quoted(idText)));
    if (!rest.empty())
        return fail(l.number, "unexpected " + quoted(rest) + " after the panel name");
    if (auto it = idLines_.find(id); it != idLines_.end())
        return fail(l.number, "panel " + std::to_string(id) + " is defined twice (first at line " +
                                  std::to_string(it->second) + ")");
    Panel panel;
    panel.id = id;
    if (!name.empty()) {
        panel.name = name;
        // All-digit names are refused because resolve treats any all-digit target as an id, so
        // such a name could never be referred to.
        if (allDigits(name) || !help::isValidPanelName(panel.name))
            return fail(l.number, "invalid panel name " + quoted(name) +
                                      ": a letter or '_', then letters, digits, '_', '-' and '.'");
        // Names are compared case-insensitively for duplicates, so "Intro" and "intro" clash.
        std::string key;
        for (char c : name)
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (auto it = nameLines_.find(key); it != nameLines_.end())
            return fail(l.number, "panel name " + quoted(name) + " is used twice (first at line " +
                                      std::to_string(it->second) + ")");
        nameLines_[key] = l.number;
    }
    idLines_[id] = l.number;
    panels_.push_back(std::move(panel));
    panelLines_.push_back(l.number);
    state_ = State::Title;
    return true;
}

bool Compiler::titleText(const Line& l, std::string_view text, std::string& out)
{
    if (text.empty())
        return fail(l.number, "a title needs a text");
    // The length is checked in code page 850 bytes before tabs become spaces; the replacement
    // keeps the length unchanged.
    if (text.size() > help::kMaxTitleLength)
        return fail(l.number, "a title holds at most " + std::to_string(help::kMaxTitleLength) + " bytes");
    out.clear();
    for (char c : text)
        out += c == '\t' ? ' ' : c;
    return true;
}

bool Compiler::closeBlock()
{
    if (!blockOpen_)
        return true;
    // The flag is cleared before parsing, so a failed block is not parsed a second time by a later
    // close.
    blockOpen_ = false;
    Block out;
    out.kind = block_.kind;
    if (!parseInline(block_, out))
        return false;
    Panel& panel = panels_.back();
    // The block count is capped at 65535 before the push.
    if (panel.blocks.size() == 0xFFFF)
        return fail(block_.lineAt(0), "a panel holds at most 65535 blocks");
    panel.blocks.push_back(std::move(out));
    return true;
}

// Emphasis is *text*; a link is [text](target). Neither nests in the other.
// A backslash makes the next of \ * [ ] ( ) . - an ordinary character.
bool Compiler::parseInline(const BlockText& block, Block& out)
{
    const std::string& s = block.text;
    std::string text;
    bool emphasis = false;
    size_t emphasisStart = 0;

    auto flush = [&](Run::Kind kind) {
        if (!text.empty())
            out.runs.push_back({kind, 0, std::move(text)});
        text.clear();
    };
    // Takes the character a backslash at s[i] escapes and steps over it.
    auto escape = [&](size_t& at) {
        if (at + 1 >= s.size() || kEscapable.find(s[at + 1]) == std::string_view::npos)
            return fail(block.lineAt(at), "'\\' escapes one of \\ * [ ] ( ) . - only");
        text += s[++at];
        return true;
    };

    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\') {
            if (!escape(i))
                return false;
        } else if (c == '*') {
            // Text before an opening '*' becomes a Text run, text up to the closing '*' an
            // Emphasis run: "a *b* c" gives "a ", emphasised "b", then " c"; "**" fails as empty
            // emphasis.
            if (emphasis && text.empty())
                return fail(block.lineAt(i), "empty emphasis");
            flush(emphasis ? Run::Kind::Emphasis : Run::Kind::Text);
            emphasis = !emphasis;
            emphasisStart = i;
        } else if (c == '[') {
            if (emphasis)
                return fail(block.lineAt(i), "a link inside emphasis");
            // "see [intro](12)." gives a Text run "see ", a Link run "intro" aimed at "12", then a
            // Text run "."; the target ends at the first ')', is trimmed and takes no escapes.
            flush(Run::Kind::Text);
            size_t open = i;
            for (++i; i < s.size() && s[i] != ']'; ++i) {
                if (s[i] == '*' || s[i] == '[')
                    return fail(block.lineAt(i), std::string("'") + s[i] + "' inside a link's text");
                if (s[i] != '\\')
                    text += s[i];
                else if (!escape(i))
                    return false;
            }
            if (i >= s.size())
                return fail(block.lineAt(open), "unterminated link: '[' without ']'");
            if (i + 1 >= s.size() || s[i + 1] != '(')
                return fail(block.lineAt(i), "a link needs its target in parentheses right after ']'");
            size_t close = s.find(')', i + 2);
            if (close == std::string::npos)
                return fail(block.lineAt(i), "unterminated link target: '(' without ')'");
            std::string_view target = trim(std::string_view(s).substr(i + 2, close - i - 2));
            if (trim(text).empty())
                return fail(block.lineAt(open), "empty link text");
            if (target.empty())
                return fail(block.lineAt(i), "empty link target");
            out.runs.push_back({Run::Kind::Link, 0, std::move(text)});
            text.clear();
            // The block index is the panel's current block count because closeBlock pushes this
            // block next; the run index is the link just added.
            links_.push_back({panels_.size() - 1, panels_.back().blocks.size(), out.runs.size() - 1,
                              {std::string(target), block.lineAt(i)}});
            // The loop's increment then steps past the ')'.
            i = close;
        } else if (c == ']') {
            return fail(block.lineAt(i), "']' without '['");
        } else {
            text += c;
        }
        // Checked after every character, so an overlong run is reported on the line where it
        // passes the limit.
        if (text.size() > binio::kMaxTextLength)
            return fail(block.lineAt(i), "text longer than 65535 bytes");
    }
    if (emphasis)
        return fail(block.lineAt(emphasisStart), "unterminated emphasis: '*' without its closing '*'");
    flush(Run::Kind::Text);
    // Run count is capped at 65535.
    if (out.runs.size() > 0xFFFF)
        return fail(block.lineAt(0), "a block holds at most 65535 pieces of text");
    return true;
}

bool Compiler::resolve(const Reference& ref, USHORT& id)
{
    // An all-digit target is always an id and must name a defined panel; any other target is
    // matched by name against the panels in source order, and the first match wins.
    if (allDigits(ref.target)) {
        id = panelId(ref.target);
        if (id != 0 && idLines_.count(id) == 1)
            return true;
        return fail(ref.line, "no panel " + ref.target);
    }
    for (const Panel& p : panels_)
        if (help::samePanelName(p.name, ref.target)) {
            id = p.id;
            return true;
        }
    return fail(ref.line, "no panel named " + quoted(ref.target));
}

bool Compiler::finish(help::LibraryData& out)
{
    int last = lines_.empty() ? 1 : lines_.back().number;
    if (state_ == State::Contents)
        return fail(contentsLine_, "unterminated .contents: no .end");
    // A .panel at the very end without its .title is caught here, since no later command would
    // report it.
    if (state_ == State::Title)
        return fail(panelLines_.back(), ".title must follow .panel");
    if (!closeBlock())
        return false;
    if (panels_.empty())
        return fail(last, "the help source defines no panels");

    // Each link's resolved id is written straight into its run, which its stored indices locate.
    for (LinkRef& link : links_)
        if (!resolve(link.ref, panels_[link.panel].blocks[link.block].runs[link.run].target))
            return false;

    help::LibraryData library;
    library.title = libraryTitle_;
    library.labels = std::move(labels_);
    if (haveContents_) {
        // Maps each listed id to its first line, so a panel listed twice is reported with both
        // places.
        std::map<USHORT, int> listed;
        for (const ContentsRef& entry : contents_) {
            USHORT id = 0;
            if (!resolve(entry.ref, id))
                return false;
            if (auto it = listed.find(id); it != listed.end())
                return fail(entry.ref.line, "panel " + std::to_string(id) + " is in the contents twice (first at line " +
                                                std::to_string(it->second) + ")");
            listed[id] = entry.ref.line;
            library.contents.push_back({id, entry.level});
        }
    } else {
        // Without .contents, every panel is listed at level 0 in source order.
        for (const Panel& p : panels_)
            library.contents.push_back({p.id, 0});
    }
    library.panels = std::move(panels_);
    // Sorting happens only after all links are resolved, because the link indices refer to source
    // order.
    std::sort(library.panels.begin(), library.panels.end(),
              [](const Panel& a, const Panel& b) { return a.id < b.id; });
    out = std::move(library);
    return true;
}

} // namespace

bool compileText(std::string_view source, const std::string& fileName, CompileResult& result)
{
    // The result is reset first, so a reused result keeps no earlier library or error.
    result = CompileResult{};
    Compiler compiler(fileName);
    return compiler.run(source, result.library, result.error);
}

bool compileFile(const std::string& path, CompileResult& result)
{
    std::string text, error;
    if (!tools::readSourceFile(path, text, error)) {
        result = CompileResult{};
        // A read failure gets its own message with the path and the reader's error, and nothing is
        // compiled.
        result.error = path + ": cannot read the help source: " + error;
        return false;
    }
    return compileText(text, path, result);
}

} // namespace zhc
