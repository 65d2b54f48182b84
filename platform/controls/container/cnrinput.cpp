// Mouse and keyboard: selection by click, swipe and cursor keys in single,
// multiple and extended selection; expanding and collapsing in the tree
// view; Enter and double clicks; the context menu. The owner hears every
// change at once, and may remove records or destroy the container while it
// does: every step looks the records up again and stops when the container
// is gone.
#include "platform/controls/container/cnrwindow.h"

#include <algorithm>

namespace plat::cnr {

namespace {

// The selection style. Extended wins when both CCS_EXTENDSEL and CCS_MULTIPLESEL are set.
enum class Mode { Single, Multiple, Extended };

Mode modeOf(const Container& c)
{
    if (c.style & CCS_EXTENDSEL)
        return Mode::Extended;
    if (c.style & CCS_MULTIPLESEL)
        return Mode::Multiple;
    return Mode::Single;
}

// Applies emphasis changes to records named before the owner was told
// anything; records that went meanwhile are skipped. False when the
// container went away.
bool applyAll(Container& c, const std::vector<std::pair<RECORDCORE*, ULONG>>& changes, bool on)
{
    // The handle is kept apart because `c` may be freed by a notification; alive() tests both.
    HWND hwnd = c.hwnd;
    for (const auto& [record, bits] : changes) {
        if (!alive(hwnd, &c))
            return false;
        // Records are held as pointers and looked up again. A record the owner removed meanwhile
        // gives null and is passed over.
        if (Node* n = c.model.findInserted(record))
            if (!emphasize(c, n, on ? bits : 0, on ? 0 : bits))
                return false;
    }
    return alive(hwnd, &c);
}

// Bits for a record already in the list are merged into its entry, so each record gets one
// emphasize call. Entries keep the order in which records first appear.
void addChange(std::vector<std::pair<RECORDCORE*, ULONG>>& changes, Node* n, ULONG bits)
{
    for (auto& ch : changes)
        if (ch.first == n->record()) {
            ch.second |= bits;
            return;
        }
    changes.emplace_back(n->record(), bits);
}

// Every selected record but `except`, in the order they are shown (those
// not shown first), so that the owner hears of them in a fixed order.
void othersSelected(Container& c, Node* except, std::vector<std::pair<RECORDCORE*, ULONG>>& out)
{
    std::vector<std::pair<LONG, Node*>> others;
    for (Node* s : c.model.selected())
        if (s != except)
            others.emplace_back(rowOf(c, s), s);
    // Pairs sort by row first. Records not shown have row -1 and come first, ordered among
    // themselves by node address.
    std::sort(others.begin(), others.end());
    for (const auto& [row, s] : others)
        addChange(out, s, CRA_SELECTED);
}

bool deselectAll(Container& c)
{
    std::vector<std::pair<RECORDCORE*, ULONG>> off;
    othersSelected(c, nullptr, off);
    return applyAll(c, off, false);
}

// Only the current rows count: in the tree view the shown nodes, in the other views the top-level
// records. Records already selected are not told again.
bool selectAll(Container& c)
{
    std::vector<std::pair<RECORDCORE*, ULONG>> on;
    for (Node* n : rows(c))
        if (!(n->record()->flRecordAttr & CRA_SELECTED))
            on.emplace_back(n->record(), CRA_SELECTED);
    return applyAll(c, on, true);
}

// In the icon view this is the number of whole lines of cells visible times the cells per line. In
// the other views it is the visible rows less one, so one row stays in view after paging. For
// example, a 200-high area with 20-high rows gives 9.
LONG pageRows(Container& c)
{
    RECTL a = rowsArea(c);
    if (viewOf(c) == View::Icon)
        return std::max<LONG>(1, (a.yTop - a.yBottom) / cellSize(c).cy) * cellsPerLine(c);
    return std::max<LONG>(1, (a.yTop - a.yBottom) / rowHeight(c) - 1);
}

void enter(Container& c, Node* n, bool fromKey)
{
    // fKey tells the owner whether Enter or a double click caused it. The record is null for empty
    // space.
    NOTIFYRECORDENTER ne{c.hwnd, fromKey ? 1u : 0u, n ? n->record() : nullptr};
    notify(c, CN_ENTER, &ne);
}

} // namespace

// Every change is planned first, then applied in a fixed order: losses, then the gains of a Shift
// range, then the target, which also takes the cursor. Each step stops if the container is gone.
void pick(Container& c, Node* n, USHORT kc, bool fromKey)
{
    HWND hwnd = c.hwnd;
    RECORDCORE* target = n->record();
    std::vector<std::pair<RECORDCORE*, ULONG>> losing;
    std::vector<std::pair<RECORDCORE*, ULONG>> gaining;  // of a range, before the target
    ULONG gain = CRA_CURSORED, drop = 0;
    bool selected = target->flRecordAttr & CRA_SELECTED;
    switch (modeOf(c)) {
    case Mode::Extended:
        if (kc & KC_SHIFT) {
            // An anchor that is unset or not shown has row -1. The anchor then becomes the cursor
            // when that is shown, else the target. For example, with the anchor at row 2 and a
            // Shift click on row 5, records selected outside 2..5 lose their selection and
            // unselected rows 3 and 4 gain it, while row 5 gains it with the cursor.
            LONG to = rowOf(c, n), from = rowOf(c, c.model.anchor);
            if (from < 0) {
                c.model.anchor = c.model.cursor && rowOf(c, c.model.cursor) >= 0 ? c.model.cursor : n;
                from = rowOf(c, c.model.anchor);
            }
            LONG lo = std::min(from, to), hi = std::max(from, to);
            std::vector<std::pair<RECORDCORE*, ULONG>> outside;
            othersSelected(c, n, outside);
            for (const auto& [record, bits] : outside) {
                LONG r = rowOf(c, Node::of(record));
                if (r < lo || r > hi)
                    addChange(losing, Node::of(record), bits);
            }
            const auto& all = rows(c);
            for (LONG r = lo; r <= hi; ++r)
                if (all[static_cast<size_t>(r)] != n && !(all[static_cast<size_t>(r)]->record()->flRecordAttr & CRA_SELECTED))
                    gaining.emplace_back(all[static_cast<size_t>(r)]->record(), CRA_SELECTED);
            gain |= CRA_SELECTED;
        } else if (kc & KC_CTRL) {
            // Ctrl with the mouse toggles the target's selection. Ctrl with a key only moves the
            // cursor and the anchor.
            if (!fromKey)
                (selected ? drop : gain) |= CRA_SELECTED;
            c.model.anchor = n;
        } else {
            othersSelected(c, n, losing);
            gain |= CRA_SELECTED;
            c.model.anchor = n;
        }
        break;
    case Mode::Multiple:
        // A click toggles the selection; a key only moves the cursor and the anchor.
        if (!fromKey)
            (selected ? drop : gain) |= CRA_SELECTED;
        c.model.anchor = n;
        break;
    case Mode::Single:
        othersSelected(c, n, losing);
        gain |= CRA_SELECTED;
        break;
    }
    // The old cursor is told once, with its selection if it lost that too.
    if (c.model.cursor && c.model.cursor != n)
        addChange(losing, c.model.cursor, CRA_CURSORED);
    if (!applyAll(c, losing, false) || !applyAll(c, gaining, true))
        return;
    // The target may have been removed while the owner heard of the other changes, so it is looked
    // up again before its emphasis changes and its row is scrolled into view.
    if (Node* t = c.model.findInserted(target)) {
        if (!emphasize(c, t, gain, drop))
            return;
        if (alive(hwnd, &c))
            if (Node* still = c.model.findInserted(target))
                showRow(c, rowOf(c, still));
    }
}

bool expand(Container& c, Node* n, bool on)
{
    // When setExpanded returns false nothing is redrawn or sent, and false is returned.
    if (!c.model.setExpanded(n, on))
        return false;
    HWND hwnd = c.hwnd;
    RECORDCORE* record = n->record();
    // The shown rows changed. The widest row is measured again, the offsets are clamped to the new
    // content height, and rows from this one down are repainted.
    c.widestDirty = true;
    clampOffsets(c);
    invalidateFrom(c, rowOf(c, n));
    updateBars(c);
    notify(c, on ? CN_EXPANDTREE : CN_COLLAPSETREE, record);
    if (!alive(hwnd, &c))
        return true;
    // A cursor inside the closed branch comes up to the parent.
    Node* cursor = c.model.cursor;
    Node* parent = c.model.findInserted(record);
    // A cursor row of -1 means the cursor is hidden. Its parents are walked up to the root to
    // check that it sits inside this branch.
    if (!on && parent && cursor && rowOf(c, cursor) < 0) {
        for (Node* up = cursor->parent; up && up != c.model.root(); up = up->parent)
            if (up == parent) {
                pick(c, parent, 0, true);
                break;
            }
    }
    return true;
}

MRESULT buttonDown(Container& c, POINTL p, USHORT kc)
{
    HWND hwnd = c.hwnd;
    // Taking the focus can reach the owner, which may destroy the container.
    if (WinQueryFocus(HWND_DESKTOP) != hwnd) {
        WinSetFocus(HWND_DESKTOP, hwnd);
        if (!alive(hwnd, &c))
            return MRFROMLONG(TRUE);
    }
    LONG row = rowAt(c, p);
    if (row < 0) {
        // In extended selection, a click on empty space without Shift or Ctrl clears the
        // selection.
        if (modeOf(c) == Mode::Extended && !(kc & (KC_SHIFT | KC_CTRL)))
            deselectAll(c);
        return MRFROMLONG(TRUE);
    }
    Node* n = rows(c)[static_cast<size_t>(row)];
    // A click on a tree node's plus or minus square opens or closes it and leaves the selection
    // and the cursor alone.
    if (viewOf(c) == View::Tree && n->childCount() && plat::ctl::contains(expanderRect(c, n, rowRect(c, row)), p)) {
        expand(c, n, !n->expanded);
        return MRFROMLONG(TRUE);
    }
    c.dragging = true;
    // The capture keeps the swipe's moves coming while the pointer is outside the window.
    WinSetCapture(HWND_DESKTOP, hwnd);
    pick(c, n, kc, false);
    return MRFROMLONG(TRUE);
}

MRESULT buttonUp(Container& c)
{
    if (c.dragging) {
        c.dragging = false;
        if (WinQueryCapture(HWND_DESKTOP) == c.hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
    }
    return MRFROMLONG(TRUE);
}

MRESULT mouseMove(Container& c, MPARAM mp1, MPARAM mp2)
{
    // Moves in multiple selection, and moves without a press, get the default.
    if (!c.dragging || modeOf(c) == Mode::Multiple)
        return WinDefWindowProc(c.hwnd, WM_MOUSEMOVE, mp1, mp2);
    // A swipe takes the cursor (and a single or extended selection) along;
    // above or below the rows it scrolls one row per move.
    POINTL p = plat::ctl::mousePoint(mp1);
    RECTL a = rowsArea(c);
    auto count = static_cast<LONG>(rows(c).size());
    if (count == 0)
        return MRFROMLONG(TRUE);
    LONG row;
    // Above the rows, the target is the top visible row less one. Below them, it is the bottom
    // visible row plus one. pick() then scrolls that row into view, for example from top row 10 to
    // row 9.
    if (p.y >= a.yTop)
        row = rowAt(c, POINTL{std::clamp(p.x, a.xLeft, a.xRight - 1), a.yTop - 1}) - 1;
    else if (p.y < a.yBottom)
        row = rowAt(c, POINTL{std::clamp(p.x, a.xLeft, a.xRight - 1), a.yBottom}) + 1;
    else
        row = rowAt(c, POINTL{std::clamp(p.x, a.xLeft, a.xRight - 1), p.y});
    // A point inside the area but below the last record takes the last record.
    if (row < 0 && p.y < a.yTop && p.y >= a.yBottom)
        row = count - 1;  // below the last record
    row = std::clamp<LONG>(row, 0, count - 1);
    Node* n = rows(c)[static_cast<size_t>(row)];
    if (n != c.model.cursor)
        pick(c, n, modeOf(c) == Mode::Extended ? KC_SHIFT : 0, true);
    return MRFROMLONG(TRUE);
}

MRESULT doubleClick(Container& c, POINTL p)
{
    LONG row = rowAt(c, p);
    Node* n = row >= 0 ? rows(c)[static_cast<size_t>(row)] : nullptr;
    if (n && viewOf(c) == View::Tree && n->childCount() &&
        plat::ctl::contains(expanderRect(c, n, rowRect(c, row)), p))
        return MRFROMLONG(TRUE);  // the press before took care of it
    HWND hwnd = c.hwnd;
    RECORDCORE* record = n ? n->record() : nullptr;
    // The owner hears CN_ENTER first. The record is then looked up again, since the owner may have
    // removed it.
    enter(c, n, false);
    // A double click on a parent in the tree opens or closes it as well.
    if (record && alive(hwnd, &c) && viewOf(c) == View::Tree)
        if (Node* still = c.model.findInserted(record); still && still->childCount())
            expand(c, still, !still->expanded);
    return MRFROMLONG(TRUE);
}

MRESULT contextMenu(Container& c, POINTL p)
{
    LONG row = rowAt(c, p);
    // The owner gets the record under the pointer, or null over empty space.
    notify(c, CN_CONTEXTMENU, row >= 0 ? rows(c)[static_cast<size_t>(row)]->record() : nullptr);
    return MRFROMLONG(TRUE);
}

MRESULT key(Container& c, MPARAM mp1, MPARAM mp2)
{
    USHORT fl = charFlags(mp1);
    if (fl & KC_KEYUP)
        return WinDefWindowProc(c.hwnd, WM_CHAR, mp1, mp2);
    USHORT vk = (fl & KC_VIRTUALKEY) ? charVirtualKey(mp2) : 0;
    auto ch = static_cast<UCHAR>(charCode(mp2));
    View view = viewOf(c);
    Mode mode = modeOf(c);
    Node* cursor = c.model.cursor;
    // cur is -1 when there is no cursor or it is not shown.
    LONG cur = rowOf(c, cursor);
    auto count = static_cast<LONG>(rows(c).size());
    // In the icon view, Up and Down move a whole line of cells.
    LONG step = view == View::Icon ? cellsPerLine(c) : 1;
    LONG target = -1;
    bool navigate = true;
    switch (vk) {
    case VK_UP: target = cur - step; break;
    case VK_DOWN: target = cur + step; break;
    case VK_PAGEUP: target = cur - pageRows(c); break;
    case VK_PAGEDOWN: target = cur + pageRows(c); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_LEFT:
    case VK_RIGHT: {
        bool right = vk == VK_RIGHT;
        if (view == View::Icon) {
            target = cur + (right ? 1 : -1);
            break;
        }
        navigate = false;
        if (view == View::Tree && cur >= 0) {
            // Right on a closed parent opens it, and Right on an open one moves to its first
            // child. Left on an open parent closes it; otherwise Left moves to the parent unless
            // the record is top-level.
            if (cursor->childCount() && cursor->expanded != right)
                expand(c, cursor, right);
            else if (right && cursor->expanded && cursor->childCount())
                pick(c, c.model.children(cursor).front(), fl & (KC_SHIFT | KC_CTRL), true);
            else if (!right && cursor->parent != c.model.root())
                pick(c, cursor->parent, fl & (KC_SHIFT | KC_CTRL), true);
        } else if (view != View::Tree) {
            // The other list views scroll sideways by one line instead.
            scrollMessage(c, false, MPFROM2SHORT(0, right ? SB_LINERIGHT : SB_LINELEFT));
        }
        return MRFROMLONG(TRUE);
    }
    case VK_SPACE:
        navigate = false;
        // In extended selection without Ctrl, Space selects like a click, and with Shift as a
        // range. Otherwise it toggles the cursor's selection. In single selection Space falls
        // through to the default.
        if (mode != Mode::Single && cur >= 0) {
            if (mode == Mode::Extended && !(fl & KC_CTRL))
                pick(c, cursor, fl & KC_SHIFT, false);
            else
                emphasize(c, cursor, (cursor->record()->flRecordAttr & CRA_SELECTED) ? 0 : CRA_SELECTED,
                          (cursor->record()->flRecordAttr & CRA_SELECTED) ? CRA_SELECTED : 0);
            // The anchor moves only if the cursor record still belongs to the same node after the
            // owner heard of the change.
            if (alive(c.hwnd, &c) && c.model.findInserted(cursor->record()) == cursor)
                c.model.anchor = cursor;
            return MRFROMLONG(TRUE);
        }
        break;
    case VK_NEWLINE:
    case VK_ENTER:
        enter(c, cur >= 0 ? cursor : nullptr, true);
        return MRFROMLONG(TRUE);
    default:
        navigate = false;
        break;
    }
    if (navigate && vk) {
        if (count == 0)
            return MRFROMLONG(TRUE);
        // Without a cursor every move starts at the first record; Home and End keep their targets.
        if (cur < 0 && vk != VK_HOME && vk != VK_END)
            target = 0;  // no cursor yet: moves start at the first record
        target = std::clamp<LONG>(target, 0, count - 1);
        pick(c, rows(c)[static_cast<size_t>(target)], fl & (KC_SHIFT | KC_CTRL), true);
        return MRFROMLONG(TRUE);
    }
    if ((fl & KC_CHAR) && !(fl & KC_ALT) && !vk) {
        if ((fl & KC_CTRL) && mode != Mode::Single && (ch == '/' || ch == '\\')) {
            ch == '/' ? selectAll(c) : deselectAll(c);
            return MRFROMLONG(TRUE);
        }
        if (!(fl & KC_CTRL) && view == View::Tree && cur >= 0 && (ch == '+' || ch == '-')) {
            expand(c, cursor, ch == '+');
            return MRFROMLONG(TRUE);
        }
    }
    return WinDefWindowProc(c.hwnd, WM_CHAR, mp1, mp2);
}

} // namespace plat::cnr
