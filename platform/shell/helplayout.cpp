/*
 * Turns the navigator's current page into styled text blocks and then positions that text for
 * drawing. `pageText` builds a title and blocks from a panel, the contents or the index, with
 * contents and index lines as single-link entries. `layoutPage` splits each block's runs into
 * words, lets `LineBuilder` wrap them between margins into fragments with positions and line
 * heights, adds gaps, indents and bullets, and finally records which fragments belong to each
 * link. `linkAt` and `linkBounds` then answer hit tests and link rectangles from the finished
 * fragments.
 */
#include "platform/shell/helplayout.h"

#include <algorithm>
#include <optional>

namespace help {

// ---------------------------------------------------------------------------
// Page text.

std::string panelTitle(const Panel& panel, bool showPanelIds)
{
    // With ids shown, panel 12 titled "Intro" becomes "12  Intro", two blanks apart.
    return showPanelIds ? std::to_string(panel.id) + "  " + panel.title : panel.title;
}

namespace {

PageBlock entry(const Panel& panel, USHORT level, bool showPanelIds)
{
    PageBlock block;
    block.kind = PageBlock::Kind::Entry;
    block.level = level;
    // An entry is one link run to the panel, carrying the same title text the panel page shows.
    block.runs.push_back({Run::Kind::Link, panel.id, panelTitle(panel, showPanelIds)});
    return block;
}

PageBlock::Kind blockKind(Block::Kind kind)
{
    switch (kind) {
    case Block::Kind::Heading:
        return PageBlock::Kind::Heading;
    case Block::Kind::ListItem:
        return PageBlock::Kind::ListItem;
    case Block::Kind::Paragraph:
        break;
    }
    return PageBlock::Kind::Paragraph;
}

} // namespace

PageText pageText(const Navigator& navigator, bool showPanelIds)
{
    PageText page;
    const Library* library = navigator.library();
    if (library == nullptr)
        return page;
    switch (navigator.page()) {
    case Navigator::Page::Panel:
        // A panel page with no panel selected stays empty; the title too is left blank.
        if (const Panel* panel = navigator.panel()) {
            page.title = panelTitle(*panel, showPanelIds);
            for (const Block& block : panel->blocks)
                page.blocks.push_back({blockKind(block.kind), 0, block.runs});
        }
        break;
    case Navigator::Page::Contents:
        page.title = library->label(Label::Key::Contents);
        // Contents lines whose panel the library cannot find are skipped rather than shown broken.
        for (const ContentsEntry& line : library->contents())
            if (const Panel* panel = library->panel(line.panel))
                page.blocks.push_back(entry(*panel, line.level, showPanelIds));
        break;
    case Navigator::Page::Index:
        page.title = library->label(Label::Key::Index);
        // Index lines all sit at level 0, so they get no indent.
        for (const Panel* panel : library->index())
            page.blocks.push_back(entry(*panel, 0, showPanelIds));
        break;
    case Navigator::Page::None:
        break;
    }
    return page;
}

// ---------------------------------------------------------------------------
// Layout.

int PageLayout::linkAt(LONG x, LONG y) const
{
    for (const Fragment& f : fragments)
        if (f.link >= 0 && x >= f.x && x < f.x + f.width && y >= f.top && y < f.top + f.height)
            return f.link;
    return -1;
}

PageRect PageLayout::linkBounds(size_t link) const
{
    PageRect box;
    bool first = true;
    // An unknown link number, or a link with no fragments, yields a default PageRect.
    if (link >= links.size())
        return box;
    for (size_t index : links[link].fragments) {
        const Fragment& f = fragments[index];
        PageRect r{f.x, f.top, f.x + f.width, f.top + f.height};
        if (first) {
            box = r;
            first = false;
            continue;
        }
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

namespace {

// A piece of a word inside one run.
struct Piece {
    TextStyle style;
    int link;
    std::string text;
};

// A word: the characters between blanks, which may cross runs ("[link](x).").
// The blank before it takes the style of the run it stands in, so that a
// blank inside a link is underlined with it.
struct Word {
    bool blankBefore = false;
    TextStyle blankStyle = TextStyle::Body;
    int blankLink = -1;
    std::vector<Piece> pieces;
};

// The style of a run in a block; no block: the page title.
TextStyle runStyle(Run::Kind run, std::optional<PageBlock::Kind> block)
{
    // The page title has no block and is styled Title whatever its runs are.
    if (!block)
        return TextStyle::Title;
    if (run == Run::Kind::Link)
        return TextStyle::Link;
    // Inside a heading, emphasis is not distinguished: plain and emphasised runs both take the
    // heading style, while links keep the link style.
    if (block == PageBlock::Kind::Heading)
        return TextStyle::Heading;
    return run == Run::Kind::Emphasis ? TextStyle::Emphasis : TextStyle::Body;
}

// Splits the runs into words; every link run gets the next link number.
std::vector<Word> splitWords(const std::vector<Run>& runs, std::optional<PageBlock::Kind> kind,
                             std::vector<LinkBox>& links)
{
    std::vector<Word> words;
    bool pendingBlank = false;
    TextStyle blankStyle = TextStyle::Body;
    int blankLink = -1;
    bool inWord = false;
    for (const Run& run : runs) {
        TextStyle style = runStyle(run.kind, kind);
        int link = -1;
        if (run.kind == Run::Kind::Link) {
            // Link numbers index `links`, which layoutPage shares across all blocks, so numbers
            // run through the whole page. A link run consisting only of blanks still takes a
            // number.
            link = static_cast<int>(links.size());
            links.push_back({run.target, {}});
        }
        bool pieceOpen = false;
        for (char c : run.text) {
            if (c == ' ' || c == '\t') {
                // In a run of blanks only the first one decides the blank's style and link; the
                // rest are folded into it.
                if (!pendingBlank) {
                    pendingBlank = true;
                    blankStyle = style;
                    blankLink = link;
                }
                inWord = false;
                pieceOpen = false;
                continue;
            }
            if (!inWord) {
                Word word;
                // A blank before the block's first word is dropped. For "see " then link "the
                // page" then ".", the words are "see", "the" and "page."; "page." has a link piece
                // and a body piece.
                word.blankBefore = pendingBlank && !words.empty();
                word.blankStyle = blankStyle;
                word.blankLink = blankLink;
                words.push_back(std::move(word));
                pendingBlank = false;
                inWord = true;
            }
            if (!pieceOpen) {
                words.back().pieces.push_back({style, link, {}});
                pieceOpen = true;
            }
            words.back().pieces.back().text += c;
        }
    }
    return words;
}

// Places words on lines between two edges and keeps the y position.
class LineBuilder {
public:
    LineBuilder(PageLayout& out, const TextMeasure& measure, LONG left, LONG right, LONG top)
        : out_(out), measure_(measure), left_(left), right_(std::max(right, left + 1)), top_(top), x_(left)
    {
    }

    // A blank goes on the line only together with the word behind it, so no
    // line ends in a blank.
    void addWord(const Word& word)
    {
        LONG blank = 0;
        if (word.blankBefore && hasContent())
            blank = measure_.width(word.blankStyle, " ");
        LONG width = 0;
        for (const Piece& p : word.pieces)
            width += measure_.width(p.style, p.text);
        // A word that does not fit moves to a new line, and the blank before it is dropped there.
        if (hasContent() && x_ + blank + width > right_) {
            endLine();
            blank = 0;
        }
        if (blank > 0)
            place(word.blankStyle, word.blankLink, " ", blank);
        // A word wider than a whole line is not moved on its own; it falls through to be broken
        // character by character.
        if (x_ + width <= right_) {
            for (const Piece& p : word.pieces)
                place(p.style, p.link, p.text, measure_.width(p.style, p.text));
            return;
        }
        // Wider than the line: break between characters, at least one per line.
        for (const Piece& p : word.pieces)
            for (char c : p.text) {
                std::string one(1, c);
                LONG w = measure_.width(p.style, one);
                // With 30 units left and a word of 10-unit characters, three characters fit before
                // a new line starts; a line always takes at least one character.
                if (hasContent() && x_ + w > right_)
                    endLine();
                place(p.style, p.link, one, w);
            }
    }

    // Ends the last line; returns the y below it.
    LONG finish()
    {
        if (hasContent())
            endLine();
        return top_;
    }

    // The baseline of the first line, once it is ended; -1 before.
    LONG firstBaseline() const { return firstBaseline_; }

private:
    // Fragments added since lineStart_ are the current line's.
    bool hasContent() const { return lineStart_ < out_.fragments.size(); }

    // Adds the text to the line, joining it to the fragment before it when
    // style and link agree.
    void place(TextStyle style, int link, const std::string& text, LONG width)
    {
        if (hasContent()) {
            Fragment& last = out_.fragments.back();
            // Merging needs the new text to start where the last fragment ends, so a run
            // continuing across pieces stays one fragment.
            if (last.style == style && last.link == link && last.x + last.width == x_) {
                last.text += text;
                last.width += width;
                x_ += width;
                return;
            }
        }
        Fragment f;
        f.style = style;
        f.link = link;
        f.x = x_;
        f.width = width;
        f.text = text;
        out_.fragments.push_back(std::move(f));
        x_ += width;
    }

    void endLine()
    {
        LONG ascent = 0, descent = 0;
        for (size_t i = lineStart_; i < out_.fragments.size(); ++i) {
            // The line's height is the tallest ascent plus the deepest descent on it: Body at 10/3
            // beside Heading at 14/4 gives height 18 with the baseline at top + 14.
            ascent = std::max(ascent, measure_.ascent(out_.fragments[i].style));
            descent = std::max(descent, measure_.descent(out_.fragments[i].style));
        }
        for (size_t i = lineStart_; i < out_.fragments.size(); ++i) {
            Fragment& f = out_.fragments[i];
            f.top = top_;
            f.height = ascent + descent;
            f.baseline = top_ + ascent;
        }
        if (firstBaseline_ < 0)
            firstBaseline_ = top_ + ascent;
        top_ += ascent + descent;
        lineStart_ = out_.fragments.size();
        x_ = left_;
    }

    PageLayout& out_;
    const TextMeasure& measure_;
    LONG left_;
    LONG right_;
    LONG top_;
    LONG x_;
    // out_ is declared first and so initialised first, which makes it usable here; fragments
    // already in the layout belong to earlier lines.
    size_t lineStart_ = out_.fragments.size();
    LONG firstBaseline_ = -1;
};

LONG gapBefore(const PageBlock* previous, const PageBlock& block, const LayoutMetrics& m)
{
    if (previous == nullptr)
        return 0;
    if (block.kind == PageBlock::Kind::Heading)
        return m.headingGap;
    // Consecutive list items, or consecutive entries at any levels, sit closer together than other
    // blocks.
    bool sameList = (block.kind == PageBlock::Kind::ListItem || block.kind == PageBlock::Kind::Entry) &&
                    previous->kind == block.kind;
    return sameList ? m.itemGap : m.blockGap;
}

} // namespace

PageLayout layoutPage(const PageText& page, LONG width, const TextMeasure& measure, const LayoutMetrics& m)
{
    PageLayout out;
    out.width = width;
    const LONG left = m.margin;
    // Narrower widths than the margins allow still leave a one-unit column.
    const LONG right = std::max(width - m.margin, left + 1);
    LONG y = m.margin;

    if (!page.title.empty()) {
        LineBuilder title(out, measure, left, right, y);
        std::vector<LinkBox> none;
        // The title's words get no link numbers since they go into a throwaway vector, not
        // out.links.
        for (const Word& word : splitWords({{Run::Kind::Text, 0, page.title}}, std::nullopt, none))
            title.addWord(word);
        y = title.finish() + m.titleGap;
        out.ruleY = y;
        // The rule is one unit high, followed by ruleGap before the first block.
        y += 1 + m.ruleGap;
    }

    const PageBlock* previous = nullptr;
    for (const PageBlock& block : page.blocks) {
        LONG indent = 0;
        if (block.kind == PageBlock::Kind::ListItem)
            indent = m.itemIndent;
        else if (block.kind == PageBlock::Kind::Entry)
            indent = block.level * m.levelIndent;
        y += gapBefore(previous, block, m);
        // An indent past the right edge is clamped so each block keeps at least one unit of width.
        LineBuilder lines(out, measure, std::min(left + indent, right - 1), right, y);
        for (const Word& word : splitWords(block.runs, block.kind, out.links))
            lines.addWord(word);
        y = lines.finish();
        if (block.kind == PageBlock::Kind::ListItem && lines.firstBaseline() >= 0)
            out.bullets.push_back(
                {left + m.itemIndent / 2 - m.bulletRadius, lines.firstBaseline() - measure.ascent(TextStyle::Body) / 3});
        previous = &block;
    }
    // Link fragment lists are filled only now, once every fragment's index and merged extent are
    // final.
    for (size_t i = 0; i < out.fragments.size(); ++i)
        if (out.fragments[i].link >= 0)
            out.links[out.fragments[i].link].fragments.push_back(i);
    // The height ends below the last block's last line plus the bottom margin.
    out.height = y + m.bottomMargin;
    return out;
}

} // namespace help
