// The help window's page text and layout as plain logic: word wrap, links
// over several lines, spacing of blocks, contents and index pages.
#include "platform/shell/helplayout.h"
#include "tests/platform/shell/helpfixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using help::PageBlock;
using help::PageLayout;
using help::PageText;
using help::Run;
using help::TextStyle;

// Every character is 10 pels wide (12 in headings, 14 in titles); body lines
// are 8 + 2 pels high, heading lines 10 + 3, title lines 12 + 4.
class FixedMeasure : public help::TextMeasure {
public:
    // Width is a fixed amount per byte, so "aaa bbb" in body text is 7 × 10 = 70 pels.
    LONG width(TextStyle style, std::string_view text) const override
    {
        LONG per = style == TextStyle::Title ? 14 : style == TextStyle::Heading ? 12 : 10;
        return per * static_cast<LONG>(text.size());
    }
    LONG ascent(TextStyle style) const override
    {
        // Line heights are ascent plus descent: 10 for body, 13 for headings, 16 for titles.
        return style == TextStyle::Title ? 12 : style == TextStyle::Heading ? 10 : 8;
    }
    LONG descent(TextStyle style) const override
    {
        return style == TextStyle::Title ? 4 : style == TextStyle::Heading ? 3 : 2;
    }
};

help::LayoutMetrics bare()
{
    help::LayoutMetrics m;
    // All spacing is zero, so every position is a plain multiple of character sizes; only the item
    // and level indents remain, 20 and 30.
    m.margin = m.bottomMargin = m.titleGap = m.ruleGap = m.blockGap = m.headingGap = m.itemGap = 0;
    m.itemIndent = 20;
    m.levelIndent = 30;
    return m;
}

PageText paragraph(std::vector<Run> runs)
{
    // An untitled page with a single paragraph at level 0.
    return PageText{"", {PageBlock{PageBlock::Kind::Paragraph, 0, std::move(runs)}}};
}

// The text of each line, fragments joined in order.
std::vector<std::string> lines(const PageLayout& layout)
{
    // std::map keeps the tops in order, so lines come out top to bottom; within a line, fragments
    // are joined in the order the layout stored them.
    std::map<LONG, std::string> byTop;
    for (const help::Fragment& f : layout.fragments)
        byTop[f.top] += f.text;
    std::vector<std::string> out;
    for (const auto& [top, text] : byTop)
        out.push_back(text);
    return out;
}

PageLayout lay(const PageText& page, LONG width, const help::LayoutMetrics& m = bare())
{
    return help::layoutPage(page, width, FixedMeasure(), m);
}

} // namespace

TEST(HelpLayout, WrapsAtBlanksAndBreaksWordsWiderThanTheLine)
{
    struct Case {
        const char* text;
        LONG width;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", 70, {"aaa bbb", "ccc"}},  // exactly full
        {"aaa bbb ccc", 69, {"aaa", "bbb", "ccc"}},
        {"aaa bbb ccc", 1000, {"aaa bbb ccc"}},
        {"  a   b\t c ", 1000, {"a b c"}},       // blanks collapse, none at the ends
        {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},
        {"ab cdefghij", 35, {"ab", "cde", "fgh", "ij"}},
        {"abc", 4, {"a", "b", "c"}},              // narrower than a character
    };
    for (const Case& c : cases) {
        PageLayout layout = lay(paragraph({{Run::Kind::Text, 0, c.text}}), c.width);
        EXPECT_EQ(lines(layout), c.lines) << c.text << " in " << c.width;
        // No fragment may end past the width, except that a single character wider than the line
        // may reach 10, hence the max with 10.
        for (const help::Fragment& f : layout.fragments)
            EXPECT_LE(f.x + f.width, std::max<LONG>(c.width, 10)) << c.text;
    }
}

TEST(HelpLayout, WordsStayWholeAcrossRunsAndLinksKeepTheirBlanks)
{
    // "see [this](7). next" at 80 pels: "this." cannot be split at the run
    // boundary, so it moves to the second line as a whole.
    PageLayout layout = lay(paragraph({{Run::Kind::Text, 0, "see "},
                                       {Run::Kind::Link, 7, "this"},
                                       {Run::Kind::Text, 0, ". next"}}),
                            80);
    // "see this." would need 90 pels, more than 80, and "this." cannot be split at the run
    // boundary, so it moves down whole.
    EXPECT_EQ(lines(layout), (std::vector<std::string>{"see", "this.", "next"}));
    ASSERT_EQ(layout.links.size(), 1u);
    EXPECT_EQ(layout.links[0].target, 7);
    ASSERT_EQ(layout.links[0].fragments.size(), 1u);
    const help::Fragment& link = layout.fragments[layout.links[0].fragments[0]];
    EXPECT_EQ(link.text, "this");
    EXPECT_EQ(link.style, TextStyle::Link);
    EXPECT_EQ(link.x, 0);
    // The link sits at the start of the second line, whose top is 10 (8 + 2).
    EXPECT_EQ(link.top, 10);

    // A link over three lines is one link with three fragments; blanks inside
    // it belong to it (underlined), the blanks around it do not.
    layout = lay(paragraph({{Run::Kind::Text, 0, "go "},
                            {Run::Kind::Link, 9, "one two three four"},
                            {Run::Kind::Emphasis, 0, " now"}}),
                 80);
    // "go one" is 60 pels; adding " two" would make 100, more than 80. "four now" is exactly 80
    // and fits.
    EXPECT_EQ(lines(layout), (std::vector<std::string>{"go one", "two", "three", "four now"}));
    ASSERT_EQ(layout.links.size(), 1u);
    std::vector<std::string> pieces;
    for (size_t i : layout.links[0].fragments)
        pieces.push_back(layout.fragments[i].text);
    EXPECT_EQ(pieces, (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(layout.fragments[layout.links[0].fragments[0]].x, 30);  // after "go "
    // The union of the four fragments: x from 0 to 60 ("one" starts at 30 and is 30 wide), top 0
    // to 40, four lines of 10.
    EXPECT_EQ(layout.linkBounds(0), (help::PageRect{0, 0, 60, 40}));

    struct Hit {
        LONG x, y;
        int link;
    } hits[] = {{35, 5, 0}, {29, 5, -1}, {5, 15, 0}, {45, 35, -1}, {35, 35, 0}, {0, 40, -1}};
    for (const Hit& h : hits)
        EXPECT_EQ(layout.linkAt(h.x, h.y), h.link) << h.x << "," << h.y;

    // One link with an inner blank on one line is one fragment.
    layout = lay(paragraph({{Run::Kind::Link, 3, "a b"}}), 1000);
    ASSERT_EQ(layout.fragments.size(), 1u);
    EXPECT_EQ(layout.fragments[0].text, "a b");
    // The inner blank stays inside the link fragment: 3 characters, 30 pels.
    EXPECT_EQ(layout.fragments[0].width, 30);
}

TEST(HelpLayout, BlocksAreSpacedAndListItemsBulleted)
{
    // Default metrics, so the expectations are written in terms of m's fields and hold whatever
    // values they have.
    help::LayoutMetrics m;  // the window's own spacing
    PageText page{"Title",
                  {{PageBlock::Kind::Paragraph, 0, {{Run::Kind::Text, 0, "para"}}},
                   {PageBlock::Kind::Heading, 0, {{Run::Kind::Text, 0, "Head"}}},
                   {PageBlock::Kind::ListItem, 0, {{Run::Kind::Text, 0, "one"}}},
                   {PageBlock::Kind::ListItem, 0, {{Run::Kind::Text, 0, "two"}}},
                   {PageBlock::Kind::Paragraph, 0, {{Run::Kind::Text, 0, "end"}}}}};
    PageLayout layout = lay(page, 400, m);

    std::map<std::string, const help::Fragment*> at;
    for (const help::Fragment& f : layout.fragments)
        at[f.text] = &f;
    // Six distinct texts: the title and the five blocks, each one fragment.
    ASSERT_EQ(at.size(), 6u);
    const LONG titleTop = m.margin;
    EXPECT_EQ(at["Title"]->top, titleTop);
    EXPECT_EQ(at["Title"]->style, TextStyle::Title);
    // The rule lies below the title line (12 + 4 = 16) plus titleGap.
    EXPECT_EQ(layout.ruleY, titleTop + 16 + m.titleGap);
    // The rule is 1 pel thick, then ruleGap.
    const LONG paraTop = layout.ruleY + 1 + m.ruleGap;
    EXPECT_EQ(at["para"]->top, paraTop);
    // The baseline is the top plus the body ascent of 8.
    EXPECT_EQ(at["para"]->baseline, paraTop + 8);
    EXPECT_EQ(at["Head"]->top, paraTop + 10 + m.headingGap);
    EXPECT_EQ(at["Head"]->style, TextStyle::Heading);
    // The heading line is 13 high (10 + 3); blockGap separates it from the list.
    const LONG oneTop = at["Head"]->top + 13 + m.blockGap;
    EXPECT_EQ(at["one"]->top, oneTop);
    EXPECT_EQ(at["one"]->x, m.margin + m.itemIndent);
    // Consecutive list items use itemGap, not blockGap.
    EXPECT_EQ(at["two"]->top, oneTop + 10 + m.itemGap);
    EXPECT_EQ(at["end"]->top, at["two"]->top + 10 + m.blockGap);
    EXPECT_EQ(at["end"]->x, m.margin);
    EXPECT_EQ(layout.height, at["end"]->top + 10 + m.bottomMargin);

    ASSERT_EQ(layout.bullets.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const help::Fragment* item = at[i == 0 ? "one" : "two"];
        EXPECT_GT(layout.bullets[i].x, m.margin);
        // Each bullet sits in the indent between the margin and the item text, vertically between
        // the line's top and its baseline.
        EXPECT_LT(layout.bullets[i].x + m.bulletRadius, item->x);
        EXPECT_GT(layout.bullets[i].y, item->top);
        EXPECT_LT(layout.bullets[i].y, item->baseline);
    }
}

TEST(HelpLayout, ContentsAndIndexAreLinksToEveryPanel)
{
    auto bytes = helptest::sampleBytes();
    auto library = help::Library::fromMemory(bytes.data(), bytes.size());
    ASSERT_NE(library, nullptr);
    help::Navigator nav(library);
    // A navigator that shows nothing yields an empty PageText.
    EXPECT_EQ(help::pageText(nav, false), PageText{});

    ASSERT_TRUE(nav.showContents());
    PageText contents = help::pageText(nav, false);
    EXPECT_EQ(contents.title, "Contents");
    // A contents or index line is one Entry block holding a single link run to its panel.
    auto entry = [](USHORT level, USHORT id, const char* title) {
        return PageBlock{PageBlock::Kind::Entry, level, {{Run::Kind::Link, id, title}}};
    };
    EXPECT_EQ(contents.blocks,
              (std::vector<PageBlock>{entry(0, 2000, "Gamma"), entry(1, 2, "beta"), entry(1, 3, "Alpha")}));
    PageLayout layout = lay(contents, 400);
    ASSERT_EQ(layout.links.size(), 3u);
    EXPECT_EQ(layout.fragments[layout.links[0].fragments[0]].x, 0);
    // Level 1 is indented by levelIndent, 30.
    EXPECT_EQ(layout.fragments[layout.links[1].fragments[0]].x, 30);
    EXPECT_EQ(layout.links[2].target, 3);

    ASSERT_TRUE(nav.showIndex());
    PageText index = help::pageText(nav, true);
    EXPECT_EQ(index.title, "Index");
    EXPECT_EQ(index.blocks,
              (std::vector<PageBlock>{entry(0, 3, "3  Alpha"), entry(0, 2, "2  beta"), entry(0, 2000, "2000  Gamma")}));

    // A panel: its title (with the id when asked) and its blocks as they are.
    ASSERT_TRUE(nav.showPanel(USHORT(3)));
    PageText panel = help::pageText(nav, true);
    EXPECT_EQ(panel.title, "3  Alpha");
    ASSERT_EQ(panel.blocks.size(), 2u);
    EXPECT_EQ(panel.blocks[0].kind, PageBlock::Kind::Heading);
    EXPECT_EQ(panel.blocks[1].kind, PageBlock::Kind::ListItem);
    // A panel's runs pass through unchanged.
    EXPECT_EQ(panel.blocks[1].runs, library->panel(USHORT(3))->blocks[1].runs);
}
