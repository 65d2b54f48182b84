// What the help window shows, as plain data: the text of a page (a panel,
// the contents or the index) and its layout for a given width, with lines
// wrapped at blanks, list bullets, indented contents entries and the boxes
// of the links. No windows here: the window measures text through
// TextMeasure and draws what the layout says.
//
// Page coordinates are pels with the origin at the top left of the page and
// y growing downwards; the window turns them upside down when it draws.
#pragma once

#include "platform/api/base.h"
#include "platform/shell/helpfile.h"
#include "platform/shell/helpnavigator.h"

#include <string>
#include <string_view>
#include <vector>

namespace help {

// One block of a page. Entries are the lines of the contents and the index:
// indented by their level, never bulleted.
struct PageBlock {
    enum class Kind { Paragraph, Heading, ListItem, Entry };
    Kind kind = Kind::Paragraph;
    USHORT level = 0;
    std::vector<Run> runs;

    bool operator==(const PageBlock&) const = default;
};

struct PageText {
    std::string title;
    std::vector<PageBlock> blocks;

    bool operator==(const PageText&) const = default;
};

// The text of the navigator's current page: a panel's title and blocks, or
// the contents (nested as the library lists them) or the index as links.
// With panel ids shown, every panel title carries its id in front. Empty for
// no page.
PageText pageText(const Navigator& navigator, bool showPanelIds);
// A panel's title as the window shows it.
std::string panelTitle(const Panel& panel, bool showPanelIds);

enum class TextStyle : BYTE { Body, Emphasis, Link, Heading, Title };

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Advance width of the text; widths of adjacent pieces add up.
    virtual LONG width(TextStyle style, std::string_view text) const = 0;
    // Pels above and below the baseline of the style's font.
    virtual LONG ascent(TextStyle style) const = 0;
    virtual LONG descent(TextStyle style) const = 0;
};

// Spacing in pels.
struct LayoutMetrics {
    LONG margin = 14;        // left, right and top of the page
    LONG bottomMargin = 14;
    LONG titleGap = 6;       // from the title to the rule under it
    LONG ruleGap = 10;       // from the rule to the first block
    LONG blockGap = 8;       // between paragraphs
    LONG headingGap = 14;    // above a heading
    LONG itemGap = 4;        // between list items and between entries
    LONG itemIndent = 22;    // text of a list item
    LONG bulletRadius = 2;
    LONG levelIndent = 22;   // per contents level
};

// A piece of text on one line in one style.
struct Fragment {
    TextStyle style = TextStyle::Body;
    int link = -1;         // index into PageLayout::links; -1 for none
    LONG x = 0;            // left edge
    LONG top = 0;          // top of the line
    LONG height = 0;       // height of the line
    LONG baseline = 0;     // from the top of the page
    LONG width = 0;
    std::string text;
};

struct Bullet {
    LONG x = 0;  // centre
    LONG y = 0;
};

// A box in page coordinates; right and bottom are exclusive.
struct PageRect {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    bool operator==(const PageRect&) const = default;
};

struct LinkBox {
    USHORT target = 0;
    std::vector<size_t> fragments;  // in reading order
};

struct PageLayout {
    std::vector<Fragment> fragments;
    std::vector<Bullet> bullets;
    std::vector<LinkBox> links;   // in reading order
    LONG ruleY = -1;              // the line under the title; -1 without a title
    LONG width = 0;
    LONG height = 0;              // the whole page, bottom margin included

    // The link whose text covers the point; -1 for none.
    int linkAt(LONG x, LONG y) const;
    // The smallest box holding every fragment of the link.
    PageRect linkBounds(size_t link) const;
};

// Lays the page out for the given width. Lines break at blanks; a word wider
// than a whole line is broken between characters. Every line holds at least
// one character, however narrow the page.
PageLayout layoutPage(const PageText& page, LONG width, const TextMeasure& measure,
                      const LayoutMetrics& metrics = {});

} // namespace help
