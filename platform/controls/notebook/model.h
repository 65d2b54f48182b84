// The notebook's pages as plain data: their order, ids, styles, texts and
// windows, and which one is on top. No window-system calls, so the rules of
// inserting, deleting and walking can be tested alone.
#pragma once

#include "platform/api/base.h"

#include <string>
#include <vector>

namespace plat::notebook {

struct Page {
    ULONG id = 0;
    USHORT style = 0;  // BKA_MAJOR, BKA_STATUSTEXTON, BKA_AUTOPAGESIZE
    HWND hwnd = 0;
    ULONG data = 0;
    std::string tabText;
    std::string statusText;

    bool hasTab() const;
};

class Model {
public:
    // A new page placed by the order (BKA_FIRST, BKA_LAST, or BKA_NEXT and
    // BKA_PREV relative to `ref`). Its id, or 0 when the order or the
    // reference is no good. The first page comes on top.
    ULONG insert(USHORT style, USHORT order, ULONG ref);
    // Takes one page out; false when there is none with that id. When it
    // was on top, the page after it (else the one before) comes on top.
    bool remove(ULONG id, Page* removed);
    // Takes every page out, in order; nothing is on top afterwards.
    std::vector<Page> removeAll();

    Page* find(ULONG id);
    const Page* find(ULONG id) const;
    // BKA_FIRST, BKA_LAST, BKA_TOP, or BKA_NEXT and BKA_PREV of `id`; 0
    // when there is no such page.
    ULONG query(ULONG id, USHORT kind) const;

    ULONG top() const { return top_; }
    // False for an id that is not a page.
    bool setTop(ULONG id);

    size_t count() const { return pages_.size(); }
    const std::vector<Page>& pages() const { return pages_; }

    // The pages with a major tab, in order.
    std::vector<ULONG> tabbedPages() const;
    // The tab that stands for a page: its own, or the last tab before it
    // (the section it belongs to); 0 when no tab comes before it.
    ULONG tabOf(ULONG id) const;
    // The next (step 1) or previous (step -1) page with a tab, from `id`'s
    // section; 0 at either end.
    ULONG nextTabbed(ULONG id, int step) const;

private:
    size_t indexOf(ULONG id) const;  // count() when not found

    std::vector<Page> pages_;
    ULONG nextId_ = 1;
    ULONG top_ = 0;
};

} // namespace plat::notebook
