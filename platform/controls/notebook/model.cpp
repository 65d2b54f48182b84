/*
 * Keeps a notebook's pages in display order in pages_, with top_ holding the top page's id and
 * nextId_ counting out fresh ids. Id 0 means no page in every argument and result. A page with
 * BKA_MAJOR carries a tab and opens a section that runs until the next tabbed page. Every lookup
 * by id is a linear scan through indexOf, whose not-found answer is pages_.size().
 */
#include "platform/controls/notebook/model.h"

#include "platform/api/ctl_notebook.h"

namespace plat::notebook {

bool Page::hasTab() const
{
    return (style & BKA_MAJOR) != 0;
}

size_t Model::indexOf(ULONG id) const
{
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].id == id)
            return i;
    // The size serves as the not-found value, which callers compare against before indexing.
    return pages_.size();
}

Page* Model::find(ULONG id)
{
    size_t i = indexOf(id);
    return i < pages_.size() ? &pages_[i] : nullptr;
}

const Page* Model::find(ULONG id) const
{
    size_t i = indexOf(id);
    return i < pages_.size() ? &pages_[i] : nullptr;
}

ULONG Model::insert(USHORT style, USHORT order, ULONG ref)
{
    size_t at;
    switch (order) {
    case BKA_FIRST:
        at = 0;
        break;
    case BKA_LAST:
        at = pages_.size();
        break;
    case BKA_NEXT:
    case BKA_PREV:
        at = indexOf(ref);
        // BKA_NEXT inserts just after ref and BKA_PREV just before it; a missing ref inserts
        // nothing.
        if (ref == 0 || at == pages_.size())
            return 0;
        if (order == BKA_NEXT)
            ++at;
        break;
    default:
        return 0;
    }
    if (nextId_ == 0)  // every id has been given once: ids are never reused
        return 0;
    Page page;
    page.id = nextId_++;
    page.style = style;
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(at), page);
    // Only the first page added to an empty book becomes the top page; later inserts leave the top
    // alone.
    if (top_ == 0)
        top_ = page.id;
    return page.id;
}

bool Model::remove(ULONG id, Page* removed)
{
    size_t i = indexOf(id);
    if (id == 0 || i == pages_.size())
        return false;
    if (removed)
        *removed = pages_[i];
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(i));
    if (top_ == id)
        top_ = pages_.empty() ? 0 : pages_[i < pages_.size() ? i : pages_.size() - 1].id;
    return true;
}

std::vector<Page> Model::removeAll()
{
    std::vector<Page> all;
    // The swap leaves pages_ empty and returns the pages in order; nextId_ is kept, so later ids
    // stay distinct from these.
    all.swap(pages_);
    top_ = 0;
    return all;
}

ULONG Model::query(ULONG id, USHORT kind) const
{
    if (pages_.empty())
        return 0;
    switch (kind) {
    case BKA_FIRST:
        return pages_.front().id;
    case BKA_LAST:
        return pages_.back().id;
    case BKA_TOP:
        return top_;
    case BKA_NEXT:
    case BKA_PREV: {
        size_t i = indexOf(id);
        if (id == 0 || i == pages_.size())
            return 0;
        if (kind == BKA_NEXT)
            return i + 1 < pages_.size() ? pages_[i + 1].id : 0;
        return i > 0 ? pages_[i - 1].id : 0;
    }
    default:
        return 0;
    }
}

bool Model::setTop(ULONG id)
{
    if (!find(id))
        return false;
    top_ = id;
    return true;
}

std::vector<ULONG> Model::tabbedPages() const
{
    std::vector<ULONG> ids;
    for (const Page& p : pages_)
        if (p.hasTab())
            ids.push_back(p.id);
    return ids;
}

ULONG Model::tabOf(ULONG id) const
{
    size_t i = indexOf(id);
    if (i == pages_.size())
        return 0;
    // This counts down from i to 0 without underflowing size_t, so the page itself counts when it
    // has a tab.
    for (size_t k = i + 1; k-- > 0;)
        if (pages_[k].hasTab())
            return pages_[k].id;
    return 0;
}

ULONG Model::nextTabbed(ULONG id, int step) const
{
    size_t i = indexOf(id);
    if (i == pages_.size())
        return 0;
    if (step > 0) {
        for (size_t k = i + 1; k < pages_.size(); ++k)
            if (pages_[k].hasTab())
                return pages_[k].id;
        return 0;
    }
    // Backwards from the section's own tab, so that a page without a tab
    // goes to the tab before its section rather than to its section.
    ULONG section = tabOf(id);
    size_t from = section ? indexOf(section) : i;
    // For pages T1, a, T2, b with T marking a tab, going back from b returns T2. Going back from
    // T2 searches below it and returns T1.
    if (section && section != id && from < i)
        return section;
    for (size_t k = from; k-- > 0;)
        if (pages_[k].hasTab())
            return pages_[k].id;
    return 0;
}

} // namespace plat::notebook
