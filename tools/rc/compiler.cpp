/*
 * Compiles a resource script into the module contents and dependency list of a CompileResult. The
 * lexer first turns the whole source into tokens. ScriptCompiler then reads them by recursive
 * descent, one top-level statement at a time, filling the string and message tables and the menu,
 * dialog, bitmap and pointer maps. While it works it keeps two tables: names made by `define`, and
 * which resource kind and id each line has already claimed. It stops at the first error and leaves
 * one "file:line: message" in result.error. compileFile reads the script and finds the directory
 * that image file names are relative to.
 */
#include "tools/rc/compiler.h"

#include "platform/api/win.h"
#include "platform/kernel/modulefile.h"
#include "tools/common/sourcetext.h"
#include "tools/rc/imagefile.h"
#include "tools/rc/lexer.h"
#include "tools/rc/symbols.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <set>

namespace zrc {

namespace {

using resmod::DialogTemplate;
using resmod::Image;
using resmod::Kind;
using resmod::MenuItem;
using resmod::PresParam;
using resmod::WindowTemplate;

// Reserved words of the script language; parseDefine refuses them as names, so a `define` can
// never hide a statement or option keyword.
constexpr std::string_view kKeywords[] = {
    "define", "strings", "messages", "menu", "item", "separator", "submenu", "dialog", "control",
    "pushbutton", "defpushbutton", "checkbox", "radiobutton", "text", "groupbox", "entryfield", "listbox",
    "combobox", "bitmap", "pointer", "icon", "at", "size", "style", "attr", "frame", "pp", "font", "hidden",
    "hotspot",
};

bool isKeyword(std::string_view name)
{
    return std::find(std::begin(kKeywords), std::end(kKeywords), name) != std::end(kKeywords);
}

// Builds a style word by ORing together the values that builtinSymbol gives for each listed name.
ULONG builtinStyle(std::initializer_list<std::string_view> names)
{
    ULONG style = 0;
    for (std::string_view name : names) {
        int64_t value = 0;
        builtinSymbol(name, value);
        style |= static_cast<ULONG>(value);
    }
    return style;
}

// The control statements that stand for a class with its usual style; a
// `style` option adds bits to it.
struct ControlKind {
    // Statement word that selects this kind; it is matched against the token text in parseDialog.
    std::string_view keyword;
    // Predefined class of the control, or 0 when the class is read from the script (the plain
    // `control` statement).
    ULONG classId;
    ULONG style;
};

// A function-local static, so the table and its builtinStyle lookups are built once, on the first
// call. The `control` entry has class 0 and style 0, so that control gets its class from
// parseClass and its style only from `style` options.
const std::vector<ControlKind>& controlKinds()
{
    static const std::vector<ControlKind> kinds = {
        {"pushbutton", WC_BUTTON, builtinStyle({"BS_PUSHBUTTON", "WS_TABSTOP", "WS_VISIBLE"})},
        {"defpushbutton", WC_BUTTON, builtinStyle({"BS_PUSHBUTTON", "BS_DEFAULT", "WS_TABSTOP", "WS_VISIBLE"})},
        {"checkbox", WC_BUTTON, builtinStyle({"BS_AUTOCHECKBOX", "WS_TABSTOP", "WS_VISIBLE"})},
        {"radiobutton", WC_BUTTON, builtinStyle({"BS_AUTORADIOBUTTON", "WS_TABSTOP", "WS_VISIBLE"})},
        {"text", WC_STATIC, builtinStyle({"SS_TEXT", "WS_VISIBLE"})},
        {"groupbox", WC_STATIC, builtinStyle({"SS_GROUPBOX", "WS_VISIBLE"})},
        {"entryfield", WC_ENTRYFIELD, builtinStyle({"ES_AUTOSCROLL", "ES_MARGIN", "WS_TABSTOP", "WS_VISIBLE"})},
        {"listbox", WC_LISTBOX, builtinStyle({"WS_TABSTOP", "WS_VISIBLE"})},
        {"combobox", WC_COMBOBOX, builtinStyle({"CBS_DROPDOWN", "WS_TABSTOP", "WS_VISIBLE"})},
        {"control", 0, 0},
    };
    return kinds;
}

// Only the low word of the class id is kept, in decimal: 0xFFFF0005 becomes "#5".
std::string predefinedClassName(ULONG classId)
{
    return "#" + std::to_string(classId & 0xFFFF);
}

// Window options and where they may appear.
enum Option : unsigned {
    // Each option is a distinct bit, so a set of options fits in one unsigned mask, and the seen
    // and allowed sets can be tested with a bitwise AND.
    kAt = 1,
    kSize = 2,
    kStyle = 4,
    kFrame = 8,
    kPresParam = 16,
    kFont = 32,
    kHidden = 64,
};

struct OptionName {
    std::string_view keyword;
    Option option;
};

constexpr OptionName kOptions[] = {
    {"at", kAt}, {"size", kSize}, {"style", kStyle}, {"frame", kFrame},
    {"pp", kPresParam}, {"font", kFont}, {"hidden", kHidden},
};

// `hidden` is a control-only option and `frame` a dialog-only option; parseWindowOptions rejects
// an option whose bit is not in the mask it is given.
constexpr unsigned kDialogOptions = kAt | kSize | kStyle | kFrame | kPresParam | kFont;
constexpr unsigned kControlOptions = kAt | kSize | kStyle | kPresParam | kFont | kHidden;

// A font is written as point size, full stop, face name: "8.Helv".
bool isFontName(const std::string& font)
{
    // The first dot splits the text, so "10.Helv.Bold" passes with the face "Helv.Bold". ".Helv",
    // "8." and "x.Helv" fail: the size must be non-empty and all digits, and the face must be
    // non-empty.
    size_t dot = font.find('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < font.size() &&
           std::all_of(font.begin(), font.begin() + dot, [](char c) { return c >= '0' && c <= '9'; });
}

// Ids 0 and 0xFFFF are the anonymous ids of statics and separators; every
// other item or control id must be unique within its menu or dialog.
class IdRegistry {
public:
    // The line where `id` was first used, or 0 when it is new.
    int add(USHORT id, int line)
    {
        if (id == 0 || id == 0xFFFF)
            return 0;
        // emplace keeps the first line for an id, so every later duplicate is reported against the
        // first use.
        auto [it, inserted] = lines_.emplace(id, line);
        return inserted ? 0 : it->second;
    }

private:
    std::map<USHORT, int> lines_;
};

// Recursive-descent parser over one token list; each parse method returns false after fail() has
// set result_.error, and each caller passes that false straight back up.
class ScriptCompiler {
public:
    ScriptCompiler(std::vector<Token> tokens, const std::string& fileName, const std::string& baseDir,
                   CompileResult& result)
        : tokens_(std::move(tokens)), fileName_(fileName), baseDir_(baseDir), result_(result)
    {
    }

    bool run()
    {
        // Compiles the whole token list statement by statement; a statement's keyword picks its
        // parser, and `icon` is read the same way as `pointer`.
        while (peek().type != Token::Type::End) {
            const Token& t = next();
            bool ok;
            if (t.type != Token::Type::Name)
                ok = fail(t.line, "expected a statement (strings, messages, menu, dialog, bitmap, pointer, define)");
            else if (t.text == "define")
                ok = parseDefine();
            else if (t.text == "strings")
                ok = parseTextTable(Kind::String, result_.contents.strings);
            else if (t.text == "messages")
                ok = parseTextTable(Kind::Message, result_.contents.messages);
            else if (t.text == "menu")
                ok = parseMenu(t.line);
            else if (t.text == "dialog")
                ok = parseDialog(t.line);
            else if (t.text == "bitmap")
                ok = parseImage(t.line, Kind::Bitmap);
            else if (t.text == "pointer" || t.text == "icon")
                ok = parseImage(t.line, Kind::Pointer);
            else
                ok = fail(t.line, "unknown statement '" + t.text + "'");
            if (!ok)
                return false;
        }
        return true;
    }

private:
    // -- tokens ---------------------------------------------------------------
    const Token& peek() const { return tokens_[pos_]; }
    // Does not move past the End token, so reading at the end keeps returning End; the parsers
    // rely on the token list ending with one.
    const Token& next()
    {
        const Token& t = tokens_[pos_];
        if (t.type != Token::Type::End)
            ++pos_;
        return t;
    }
    bool peekName(std::string_view name) const
    {
        return peek().type == Token::Type::Name && peek().text == name;
    }
    bool peekPunct(char c) const { return peek().type == Token::Type::Punct && peek().punct == c; }

    // Always returns false, so callers can write `return fail(...)`; the message is prefixed with
    // the file name and the line in the same form that compileText uses for lexer errors.
    bool fail(int line, const std::string& message)
    {
        result_.error = fileName_ + ":" + std::to_string(line) + ": " + message;
        return false;
    }

    bool expectPunct(char c, const std::string& where)
    {
        if (peekPunct(c)) {
            next();
            return true;
        }
        // The error line is that of the token that was found instead, not of the statement that
        // needed the mark.
        return fail(peek().line, std::string("expected '") + c + "' " + where);
    }

    bool expectText(std::string& out, const std::string& what)
    {
        if (peek().type != Token::Type::String)
            return fail(peek().line, "expected " + what + " in quotes");
        out = next().text;
        return true;
    }

    // -- expressions ----------------------------------------------------------
    // expr := term { '|' term }; term := number | '-' number | name | '(' expr ')'
    bool parseExpr(int64_t& value)
    {
        if (!parseTerm(value))
            return false;
        while (peekPunct('|')) {
            next();
            int64_t rhs;
            if (!parseTerm(rhs))
                return false;
            // OR works on the low 32 bits and gives an unsigned result: -1 | 2 gives 4294967295,
            // not -1.
            value = static_cast<uint32_t>(value) | static_cast<uint32_t>(rhs);
        }
        return true;
    }

    // A name is looked up first among the script's defines, then among the builtin symbols;
    // parseDefine refuses builtin names, so the two sets never overlap.
    bool parseTerm(int64_t& value)
    {
        const Token& t = next();
        switch (t.type) {
        case Token::Type::Number:
            value = t.number;
            return true;
        case Token::Type::Name: {
            auto it = defines_.find(t.text);
            if (it != defines_.end()) {
                value = it->second;
                return true;
            }
            if (builtinSymbol(t.text, value))
                return true;
            return fail(t.line, "unknown name '" + t.text + "'");
        }
        case Token::Type::Punct:
            // A minus is only taken straight before a number literal, so "-NAME" or "-(1)" is not
            // accepted.
            if (t.punct == '-' && peek().type == Token::Type::Number) {
                value = -next().number;
                return true;
            }
            if (t.punct == '(')
                return parseExpr(value) && expectPunct(')', "to close the parenthesis");
            break;
        default:
            break;
        }
        return fail(t.line, "expected a number or a name");
    }

    bool parseRange(int64_t& value, int64_t min, int64_t max, const std::string& what)
    {
        // The line is taken before parsing, so a range error points to the start of the expression
        // even when it spans several lines. With parseId, 70000 gives "menu id 70000 is out of
        // range (0 to 65535)".
        int line = peek().line;
        if (!parseExpr(value))
            return false;
        if (value < min || value > max)
            return fail(line, what + " " + std::to_string(value) + " is out of range (" + std::to_string(min) +
                                  " to " + std::to_string(max) + ")");
        return true;
    }

    bool parseId(USHORT& id, const std::string& what)
    {
        int64_t v;
        if (!parseRange(v, 0, 0xFFFF, what))
            return false;
        id = static_cast<USHORT>(v);
        return true;
    }

    // A 32-bit word, written signed or unsigned.
    bool parseWord(ULONG& word, const std::string& what)
    {
        int64_t v;
        // Accepts -2147483648 to 4294967295; the cast wraps a negative value, so -1 is stored as
        // 0xFFFFFFFF.
        if (!parseRange(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(), what))
            return false;
        word = static_cast<ULONG>(v);
        return true;
    }

    bool parsePair(LONG& a, LONG& b, int64_t min, const std::string& what)
    {
        int64_t x, y;
        // Both values share one range: `at` passes -0x8000 and `size` passes 0, so coordinates fit
        // in a signed 16-bit range and sizes in 0 to 0x7FFF.
        if (!parseRange(x, min, 0x7FFF, what) || !expectPunct(',', "between the two values of " + what) ||
            !parseRange(y, min, 0x7FFF, what))
            return false;
        a = static_cast<LONG>(x);
        b = static_cast<LONG>(y);
        return true;
    }

    // -- statements -----------------------------------------------------------
    bool parseDefine()
    {
        const Token& name = next();
        if (name.type != Token::Type::Name)
            return fail(name.line, "expected a name after 'define'");
        int64_t ignored;
        // Names that are keywords or builtin symbols are refused, so a define never changes the
        // meaning of either.
        if (isKeyword(name.text) || builtinSymbol(name.text, ignored))
            return fail(name.line, "'" + name.text + "' is a reserved name");
        if (defines_.count(name.text))
            return fail(name.line, "'" + name.text + "' is already defined");
        int64_t value;
        // The value is computed here, once, so a define can use only names defined above it, and
        // later defines do not change it.
        if (!parseExpr(value))
            return false;
        defines_[name.text] = value;
        return true;
    }

    // Records where a resource is defined; false (with a message) for a second one.
    bool claim(Kind kind, USHORT id, int line, const std::string& what)
    {
        // The key is the resource kind and id together, so string 5 and message 5 can coexist, and
        // an id given again in a second `strings` block is still caught.
        auto [it, inserted] = defined_.emplace(std::make_pair(kind, id), line);
        if (inserted)
            return true;
        return fail(line, what + " " + std::to_string(id) + " is already defined at line " +
                              std::to_string(it->second));
    }

    bool parseTextTable(Kind kind, std::map<USHORT, std::string>& table)
    {
        const char* what = kind == Kind::String ? "string" : "message";
        if (!expectPunct('{', std::string("to open the ") + what + " table"))
            return false;
        while (!peekPunct('}')) {
            // End is checked before the next entry, so an unclosed table is reported as such
            // instead of as a bad id.
            if (peek().type == Token::Type::End)
                return fail(peek().line, std::string("the ") + what + " table is not closed");
            int line = peek().line;
            USHORT id;
            std::string text;
            if (!parseId(id, std::string(what) + " id") || !expectText(text, std::string("the ") + what + " text") ||
                !claim(kind, id, line, what))
                return false;
            // Stored only after claim succeeds, so a duplicate id never replaces the first text.
            table[id] = std::move(text);
        }
        next();
        return true;
    }

    bool parseMenu(int line)
    {
        USHORT id;
        if (!parseId(id, "menu id") || !claim(Kind::Menu, id, line, "menu"))
            return false;
        // One registry serves the whole menu tree, so item ids must be unique across all submenus
        // and not only within one list.
        IdRegistry ids;
        resmod::MenuTemplate menu;
        if (!expectPunct('{', "to open the menu") || !parseMenuItems(menu.items, 1, ids))
            return false;
        result_.contents.menus[id] = std::move(menu);
        return true;
    }

    // Items up to and including the closing brace.
    bool parseMenuItems(std::vector<MenuItem>& items, int depth, IdRegistry& ids)
    {
        while (!peekPunct('}')) {
            const Token& t = next();
            MenuItem item;
            // A separator takes no id, text or options; it gets the separator style and the id a
            // default MenuItem has.
            if (t.type == Token::Type::Name && t.text == "separator") {
                item.style = static_cast<USHORT>(builtinStyle({"MIS_SEPARATOR"}));
                items.push_back(item);
                continue;
            }
            bool submenu = t.type == Token::Type::Name && t.text == "submenu";
            if (t.type == Token::Type::End)
                return fail(t.line, "the menu is not closed");
            if (!submenu && !(t.type == Token::Type::Name && t.text == "item"))
                return fail(t.line, "expected 'item', 'submenu', 'separator' or '}' in a menu");
            // Default style: the submenu style for `submenu`, else a text item; any `style`
            // options are ORed onto it.
            item.style = static_cast<USHORT>(submenu ? resmod::kSubmenuStyle : builtinStyle({"MIS_TEXT"}));
            if (!parseId(item.id, "item id") || !expectText(item.text, "the item text") ||
                !parseItemOptions(item))
                return false;
            // Checked after the options are read, but reported at the line of the item keyword.
            if (int first = ids.add(item.id, t.line))
                return fail(t.line, "item id " + std::to_string(item.id) + " is already used at line " +
                                        std::to_string(first));
            if (submenu) {
                // The top-level list is depth 1, so a submenu may open only when the current list
                // is above depth kMaxMenuDepth, which caps the tree at kMaxMenuDepth levels.
                if (depth >= resmod::kMaxMenuDepth)
                    return fail(t.line, "submenus are nested deeper than " +
                                            std::to_string(resmod::kMaxMenuDepth) + " levels");
                // The recursive call consumes the submenu's closing brace; the item is added to
                // its parent only after its children.
                if (!expectPunct('{', "to open the submenu") || !parseMenuItems(item.items, depth + 1, ids))
                    return false;
            }
            items.push_back(std::move(item));
        }
        next();
        return true;
    }

    bool parseItemOptions(MenuItem& item)
    {
        bool haveStyle = false, haveAttr = false;
        // `style` and `attr` may come in either order, each at most once, and their values are
        // ORed into the item's defaults.
        while (peekName("style") || peekName("attr")) {
            const Token& t = next();
            bool style = t.text == "style";
            bool& seen = style ? haveStyle : haveAttr;
            if (seen)
                return fail(t.line, "'" + t.text + "' is given twice");
            seen = true;
            int64_t v;
            if (!parseRange(v, 0, 0xFFFF, style ? "item style" : "item attribute"))
                return false;
            (style ? item.style : item.attribute) |= static_cast<USHORT>(v);
        }
        return true;
    }

    bool parseDialog(int line)
    {
        DialogTemplate dialog;
        WindowTemplate& frame = dialog.frame;
        // A dialog's own window is always of the predefined frame class; options may change its
        // style, flags and presentation parameters.
        frame.className = predefinedClassName(WC_FRAME);
        if (!parseId(frame.id, "dialog id") || !claim(Kind::Dialog, frame.id, line, "dialog") ||
            !expectText(frame.text, "the dialog title") || !parseWindowOptions(frame, kDialogOptions, line, "dialog") ||
            !expectPunct('{', "to open the dialog"))
            return false;
        // Control ids are checked per dialog; ids 0 and 0xFFFF may repeat, as IdRegistry skips
        // them.
        IdRegistry ids;
        while (!peekPunct('}')) {
            const Token& t = next();
            if (t.type == Token::Type::End)
                return fail(t.line, "the dialog is not closed");
            // Matched on the text before the type is checked; a non-name token fails the test on
            // the next line whatever its text.
            auto kind = std::find_if(controlKinds().begin(), controlKinds().end(),
                                     [&](const ControlKind& k) { return t.text == k.keyword; });
            if (t.type != Token::Type::Name || kind == controlKinds().end())
                return fail(t.line, "expected a control statement or '}' in a dialog");
            WindowTemplate control;
            // The control starts with the kind's usual style; `style` options can only add bits,
            // and only `hidden` removes one.
            control.style = kind->style;
            if (kind->classId != 0)
                control.className = predefinedClassName(kind->classId);
            else if (!parseClass(control.className))
                return false;
            if (!parseId(control.id, "control id") || !expectText(control.text, "the control text") ||
                !parseWindowOptions(control, kControlOptions, t.line, "control"))
                return false;
            if (int first = ids.add(control.id, t.line))
                return fail(t.line, "control id " + std::to_string(control.id) + " is already used at line " +
                                        std::to_string(first));
            dialog.controls.push_back(std::move(control));
        }
        next();
        result_.contents.dialogs[frame.id] = std::move(dialog);
        return true;
    }

    // A predefined class by its WC_ name (or number), or a registered class by name.
    bool parseClass(std::string& className)
    {
        int line = peek().line;
        if (peek().type == Token::Type::String) {
            className = next().text;
            if (className.empty())
                return fail(line, "the class name is empty");
            return true;
        }
        int64_t v;
        if (!parseExpr(v))
            return false;
        // Only values from 0xFFFF0001 to 0xFFFFFFFF count as predefined classes; any other number
        // is refused.
        if (v <= 0xFFFF0000 || v > 0xFFFFFFFF)
            return fail(line, "a window class is a WC_ name or a class name in quotes");
        className = predefinedClassName(static_cast<ULONG>(v));
        return true;
    }

    bool parseWindowOptions(WindowTemplate& win, unsigned allowed, int line, const std::string& what)
    {
        unsigned seen = 0;
        std::set<ULONG> presParamIds;
        for (;;) {
            // The loop ends at the first token that is not an option name, leaving it (such as '{'
            // or the next control keyword) for the caller.
            if (peek().type != Token::Type::Name)
                break;
            auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                       [&](const OptionName& o) { return o.keyword == peek().text; });
            if (option == std::end(kOptions))
                break;
            const Token& t = next();
            // Options are matched against every keyword first and only then checked against
            // `allowed`, so `frame` on a control gives "does not apply" rather than an unknown
            // token.
            if (!(allowed & option->option))
                return fail(t.line, "'" + t.text + "' does not apply to a " + what);
            // Presentation parameters may repeat, with different ids.
            if ((seen & option->option) && option->option != kPresParam)
                return fail(t.line, "'" + t.text + "' is given twice");
            seen |= option->option;
            bool ok = true;
            switch (option->option) {
            case kAt:
                ok = parsePair(win.x, win.y, -0x8000, "position");
                break;
            case kSize:
                ok = parsePair(win.cx, win.cy, 0, "size");
                break;
            case kStyle: {
                ULONG style = 0;
                ok = parseWord(style, "style");
                // ORed, so a dialog's style is built from zero and a control's is added to its
                // kind's default.
                win.style |= style;
                break;
            }
            case kFrame:
                ok = parseWord(win.frameFlags, "frame flags");
                break;
            case kPresParam:
            case kFont: {
                PresParam pp;
                if (option->option == kFont) {
                    // `font` is a presentation parameter with the PP_FONTNAMESIZE id, so it counts
                    // as a duplicate if a `pp` with that same id is given too.
                    pp.id = PP_FONTNAMESIZE;
                    std::string font;
                    ok = expectText(font, "the font, as size.name,");
                    if (ok && !isFontName(font))
                        ok = fail(t.line, "a font is written as size.name, as in \"8.Helv\"");
                    pp.value.assign(font.begin(), font.end());
                    // Stored with a terminating zero: "8.Helv" gives 7 bytes.
                    pp.value.push_back(0);
                } else {
                    ok = parseWord(pp.id, "presentation parameter id") &&
                         expectPunct(',', "after the presentation parameter id") && parsePresParamValue(pp);
                }
                // Ids are tracked per window in presParamIds, so the same id is allowed once in
                // each window.
                if (ok && !presParamIds.insert(pp.id).second)
                    ok = fail(t.line, "presentation parameter " + std::to_string(pp.id) + " is given twice");
                win.presParams.push_back(std::move(pp));
                break;
            }
            case kHidden:
                break;
            }
            if (!ok)
                return false;
        }
        // Applied after all options, so `hidden` clears WS_VISIBLE even when a `style` option set
        // it explicitly.
        if (seen & kHidden)
            win.style &= ~static_cast<ULONG>(WS_VISIBLE);
        // `at` and `size` are required for every dialog and control, and the error points at the
        // statement's line.
        if (!(seen & kAt))
            return fail(line, "the " + what + " has no position ('at x, y')");
        if (!(seen & kSize))
            return fail(line, "the " + what + " has no size ('size cx, cy')");
        return true;
    }

    // A text (stored with its terminating zero) or a 32-bit number.
    bool parsePresParamValue(PresParam& pp)
    {
        // A quoted text is stored with a zero byte: "Helv" gives 5 bytes.
        if (peek().type == Token::Type::String) {
            const std::string& text = next().text;
            pp.value.assign(text.begin(), text.end());
            pp.value.push_back(0);
            return true;
        }
        ULONG word;
        if (!parseWord(word, "presentation parameter value"))
            return false;
        // A number is stored as the raw bytes of a ULONG in host byte order.
        pp.value.resize(sizeof word);
        std::memcpy(pp.value.data(), &word, sizeof word);
        return true;
    }

    bool parseImage(int line, Kind kind)
    {
        bool pointer = kind == Kind::Pointer;
        USHORT id;
        std::string file;
        if (!parseId(id, pointer ? "pointer id" : "bitmap id") ||
            !claim(kind, id, line, pointer ? "pointer" : "bitmap") || !expectText(file, "the image file name"))
            return false;
        LONG xHot = 0, yHot = 0;
        // Only pointers accept a `hotspot`; after a bitmap the word is left for run(), which
        // reports it as an unknown statement.
        bool hotspot = pointer && peekName("hotspot");
        if (hotspot) {
            next();
            if (!parsePair(xHot, yHot, 0, "hotspot"))
                return false;
        }
        // Absolute or empty names are kept as they are; any other is joined to the script's
        // directory, so "arrow.ptr" next to "res/app.rc" becomes "res/arrow.ptr".
        std::string path = file.empty() || file[0] == '/' ? file : baseDir_ + "/" + file;
        auto& deps = result_.dependencies;
        // Recorded before the file is read, so a file that fails to read is still listed; each
        // path appears once.
        if (std::find(deps.begin(), deps.end(), path) == deps.end())
            deps.push_back(path);
        Image image;
        std::string error;
        if (!readImageFile(path, image, error))
            return fail(line, error);
        if (pointer) {
            // Without a hotspot a pointer points with its top left pel.
            image.xHotspot = hotspot ? xHot : 0;
            // The default hotspot is the top left pel: a 32 x 32 pointer without a hotspot gets
            // (0, 31).
            image.yHotspot = hotspot ? yHot : LONG(image.cy) - 1;
            // Both coordinates are at least 0 (parsePair's minimum), so the unsigned compare only
            // tests the upper bounds: (32, 0) on a 32 x 32 image fails.
            if (ULONG(image.xHotspot) >= image.cx || ULONG(image.yHotspot) >= image.cy)
                return fail(line, "the hotspot lies outside the " + std::to_string(image.cx) + " x " +
                                      std::to_string(image.cy) + " image");
        }
        (pointer ? result_.contents.pointers : result_.contents.bitmaps)[id] = std::move(image);
        return true;
    }

    std::vector<Token> tokens_;
    // Index of the next token to read; next() never moves it past the End token.
    size_t pos_ = 0;
    std::string fileName_;
    std::string baseDir_;
    CompileResult& result_;
    // Values of the script's `define` names, filled in script order.
    std::map<std::string, int64_t> defines_;
    // Line that first defined each (kind, id) resource, for the message on a second definition.
    std::map<std::pair<Kind, USHORT>, int> defined_;
};

} // namespace

bool compileText(std::string_view source, const std::string& fileName, const std::string& baseDir,
                 CompileResult& result)
{
    // Cleared first so that contents, dependencies or an error from an earlier compile into the
    // same result do not remain.
    result = CompileResult{};
    std::vector<Token> tokens;
    int line = 0;
    std::string error;
    // The lexer reports the line of its error, which is given in the same "file:line: message"
    // form that the parser uses.
    if (!ScriptLexer(source).run(tokens, line, error)) {
        result.error = fileName + ":" + std::to_string(line) + ": " + error;
        return false;
    }
    return ScriptCompiler(std::move(tokens), fileName, baseDir, result).run();
}

bool compileFile(const std::string& path, CompileResult& result)
{
    std::string text, error;
    if (!tools::readSourceFile(path, text, error)) {
        result = CompileResult{};
        result.error = path + ": cannot read the script: " + error;
        return false;
    }
    size_t slash = path.rfind('/');
    // Directory of the script: "res/app.rc" gives "res", "/app.rc" gives "/", and a bare "app.rc"
    // gives ".".
    std::string baseDir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    return compileText(text, path, baseDir, result);
}

} // namespace zrc
