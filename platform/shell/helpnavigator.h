// What a help window shows and how the reader moves through a library: the
// current page (a panel, the contents or the index), links, and a history to
// go back through. No windows here; the help window drives a navigator and
// draws its current page.
#pragma once

#include "platform/shell/helplibrary.h"

#include <string_view>
#include <vector>

namespace help {

class Navigator {
public:
    enum class Page { None, Panel, Contents, Index };

    // The history keeps this many earlier pages; the oldest fall off.
    static constexpr size_t kMaxHistory = 100;

    explicit Navigator(LibraryPtr library = nullptr);

    // Changes the library; the page becomes None and the history is cleared.
    void setLibrary(LibraryPtr library);
    const Library* library() const { return library_.get(); }

    Page page() const { return current_.page; }
    // The panel shown; null unless page() is Panel.
    const Panel* panel() const;

    // Each of these shows a page and returns true, remembering the page it
    // leaves; when there is nothing to show (no library, no such panel) it
    // changes nothing and returns false. Showing the page already shown
    // adds nothing to the history.
    bool showPanel(USHORT id);
    bool showPanel(std::string_view name);
    bool showContents();
    bool showIndex();
    // A link of the current panel, by its target.
    bool followLink(USHORT target) { return showPanel(target); }

    bool canGoBack() const { return !history_.empty(); }
    // Returns to the page shown before; false when there is none.
    bool back();

    // Nothing shown, no history (the help window was closed).
    void clear();

private:
    struct Location {
        Page page = Page::None;
        USHORT panel = 0;
        bool operator==(const Location&) const = default;
    };

    bool go(Location target);

    LibraryPtr library_;
    Location current_;
    std::vector<Location> history_;
};

} // namespace help
