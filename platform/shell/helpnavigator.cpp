/*
 * Keeps the current Location and a bounded history of earlier ones. Every show call ends in go,
 * which pushes the page being left before it moves; back pops that page again. Locations hold
 * panel ids, not pointers, so panel() looks the id up in the library on each call.
 */
#include "platform/shell/helpnavigator.h"

namespace help {

Navigator::Navigator(LibraryPtr library) : library_(std::move(library)) {}

void Navigator::setLibrary(LibraryPtr library)
{
    library_ = std::move(library);
    clear();
}

const Panel* Navigator::panel() const
{
    return current_.page == Page::Panel && library_ ? library_->panel(current_.panel) : nullptr;
}

bool Navigator::showPanel(USHORT id)
{
    if (!library_ || library_->panel(id) == nullptr)
        return false;
    return go({Page::Panel, id});
}

bool Navigator::showPanel(std::string_view name)
{
    const Panel* p = library_ ? library_->panel(name) : nullptr;
    return p != nullptr && go({Page::Panel, p->id});
}

bool Navigator::showContents()
{
    return library_ && go({Page::Contents, 0});
}

bool Navigator::showIndex()
{
    return library_ && go({Page::Index, 0});
}

bool Navigator::back()
{
    if (history_.empty())
        return false;
    current_ = history_.back();
    history_.pop_back();
    return true;
}

void Navigator::clear()
{
    current_ = {};
    history_.clear();
}

bool Navigator::go(Location target)
{
    // The page already shown still counts as shown, but it adds no history entry.
    if (target == current_)
        return true;
    // The None page is never pushed, so Back never leads to an empty window.
    if (current_.page != Page::None) {
        if (history_.size() == kMaxHistory)
            history_.erase(history_.begin());
        history_.push_back(current_);
    }
    current_ = target;
    return true;
}

} // namespace help
