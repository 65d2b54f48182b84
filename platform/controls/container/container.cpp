// The container "#37": records the caller allocates through the control,
// fills and inserts, shown in an icon, name, text, tree or detail view,
// with single, multiple or extended selection. The records live in
// cnrmodel.cpp; this file is the window procedure and the CM_ messages.
// Each message checks every record and column it is given before it
// changes anything, so a refused message leaves the container as it was.
#include "platform/controls/container/cnrwindow.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <cstring>

namespace plat::cnr {

using plat::controls::kStateWord;
using plat::controls::kWindowData;

// Runs the container window. containerProc builds a Container on WM_CREATE, keeps it in the
// window's state word and deletes it on WM_DESTROY. Painting, input and scrolling go to the other
// container files, while the CM_ messages are answered by the helpers here. Handlers that change
// records, columns or settings let the model check and apply the change, then bring the width
// cache, offsets, bars and invalid regions up to date. Handlers that notify the owner keep the
// window handle and check alive afterwards, and a file-scope Registrar registers the class at
// static initialization.
Container* stateOf(HWND hwnd)
{
    return plat::controls::stateOf<Container>(hwnd);
}

namespace {

// These are the emphasis bits CM_SETRECORDEMPHASIS acts on; any others in the message are masked
// off.
constexpr ULONG kEmphasisBits = CRA_SELECTED | CRA_TARGET | CRA_CURSORED | CRA_INUSE | CRA_SOURCE;

MRESULT result(LONG value)
{
    // The cast through ULONG packs negative values such as -1 as their 32-bit pattern.
    return MRFROMLONG(static_cast<ULONG>(value));
}

// Paints again what records at the given rows changed: from the first of
// them down, since the rows below moved.
void invalidateRows(Container& c, const std::vector<Node*>& nodes)
{
    // In the tree view, when the model's shownClean is false, the whole view is repainted instead
    // of looking up rows.
    if (viewOf(c) == View::Tree && !c.model.shownClean()) {
        invalidateView(c);
        return;
    }
    // Finds the lowest shown row among the nodes. Nodes with no row (-1) are skipped, and when
    // none is shown nothing is invalidated.
    LONG first = -1;
    for (Node* n : nodes) {
        LONG r = rowOf(c, n);
        if (r >= 0 && (first < 0 || r < first))
            first = r;
    }
    if (first >= 0)
        invalidateFrom(c, first);
}

void layoutChanged(Container& c)
{
    // Offsets are clamped to the new content before the bars are placed and told their values;
    // then the whole window is repainted.
    clampOffsets(c);
    placeBars(c);
    updateBars(c);
    WinInvalidateRect(c.hwnd, nullptr, FALSE);
}

MRESULT insertRecords(Container& c, MPARAM mp1, MPARAM mp2)
{
    auto* ri = static_cast<const RECORDINSERT*>(PVOIDFROMMP(mp2));
    // A missing or short RECORDINSERT is refused with a null result.
    if (!ri || ri->cb < sizeof(RECORDINSERT))
        return nullptr;
    std::vector<Node*> added;
    InsertPlace place{ri->pRecordOrder, ri->pRecordParent};
    // On refusal nothing has changed and the result is null; on success, added lists the new
    // nodes.
    if (!c.model.insert(static_cast<RECORDCORE*>(PVOIDFROMMP(mp1)), ri->cRecordsInsert, place, c.info.pSortRecord,
                        nullptr, added))
        return nullptr;
    // Any new record may be the new widest row.
    for (Node* n : added)
        widthsAdded(c, n);
    // Only the first added record's parent is checked, and it is repainted only when it is not the
    // root.
    if (Node* parent = added.front()->parent; parent != c.model.root())
        invalidateRow(c, rowOf(c, parent));  // it shows its expander now
    // Without fInvalidateRecord the new rows are not repainted here, but the bars are updated
    // either way.
    if (ri->fInvalidateRecord)
        invalidateRows(c, added);
    updateBars(c);
    return result(static_cast<LONG>(c.model.insertedCount()));
}

MRESULT removeRecords(Container& c, MPARAM mp1, MPARAM mp2)
{
    // The low word of mp2 is the count and the high word the CMA_ flags; a count of 0 removes
    // every record.
    ULONG count = SHORT1FROMMP(mp2);
    USHORT flags = SHORT2FROMMP(mp2);
    auto* array = static_cast<RECORDCORE* const*>(PVOIDFROMMP(mp1));
    std::vector<Node*> removed;
    if (count == 0) {
        c.model.removeAll(removed);
        widthsChanged(c);
    } else {
        if (!array)
            return result(-1);
        // Every record is checked before any is removed, so one unknown record refuses the whole
        // message with -1 and changes nothing.
        for (ULONG i = 0; i < count; ++i)
            if (!c.model.findInserted(array[i]))
                return result(-1);
        // Rows and widths are read before removal, while the nodes still have their places.
        LONG first = -1;
        for (ULONG i = 0; i < count; ++i) {
            Node* n = Node::of(array[i]);
            LONG r = rowOf(c, n);
            if (r >= 0 && (first < 0 || r < first))
                first = r;
            if (n->inserted)
                widthsRemoved(c, n);
            // Removing a parent takes its children's rows along, so the widest row is measured
            // again in full.
            if (n->childCount())
                c.widestDirty = true;
        }
        c.model.remove(array, count, removed);
        if (flags & CMA_INVALIDATE) {
            // In the tree view, or when no removed record was shown, the whole view is repainted;
            // otherwise the view is repainted from the first removed row down.
            if (viewOf(c) == View::Tree || first < 0)
                invalidateView(c);
            else
                invalidateFrom(c, first);
        }
    }
    if (count == 0 && (flags & CMA_INVALIDATE))
        invalidateView(c);
    // With CMA_FREE the model frees the removed records after they have left the rows.
    if (flags & CMA_FREE)
        c.model.release(removed);
    // Removal can shrink the content below the current offsets.
    clampOffsets(c);
    updateBars(c);
    return result(static_cast<LONG>(c.model.insertedCount()));
}

MRESULT invalidateRecords(Container& c, MPARAM mp1, MPARAM mp2)
{
    ULONG count = SHORT1FROMMP(mp2);
    USHORT flags = SHORT2FROMMP(mp2);
    auto* array = static_cast<RECORDCORE* const*>(PVOIDFROMMP(mp1));
    // A count with no array is refused; a count of 0 needs no array and means every record.
    if (count && !array)
        return MRFROMLONG(FALSE);
    for (ULONG i = 0; i < count; ++i)
        if (!c.model.findInserted(array[i]))
            return MRFROMLONG(FALSE);
    // Changed text, or a call for all records, remeasures widths and repaints the view; otherwise
    // only each record's own row is repainted.
    if (count == 0 || (flags & CMA_TEXTCHANGED)) {
        // New texts may change how wide the rows and columns are.
        widthsChanged(c);
        clampOffsets(c);
        invalidateView(c);
    } else {
        for (ULONG i = 0; i < count; ++i)
            invalidateRow(c, rowOf(c, Node::of(array[i])));
    }
    updateBars(c);
    return MRFROMLONG(TRUE);
}

MRESULT insertFields(Container& c, MPARAM mp1, MPARAM mp2)
{
    auto* fi = static_cast<const FIELDINFOINSERT*>(PVOIDFROMMP(mp2));
    if (!fi || fi->cb < sizeof(FIELDINFOINSERT))
        return nullptr;
    // The model checks and inserts the columns; on refusal the result is null.
    if (!c.model.insertFields(static_cast<FIELDINFO*>(PVOIDFROMMP(mp1)), fi->cFieldInfoInsert, fi->pFieldInfoOrder))
        return nullptr;
    // As with records, the view is repainted only when the insert asks for it, while the bars are
    // always updated.
    if (fi->fInvalidateFieldInfo) {
        clampOffsets(c);
        invalidateView(c);
    }
    updateBars(c);
    return result(static_cast<LONG>(c.model.columns().size()));
}

MRESULT removeFields(Container& c, MPARAM mp1, MPARAM mp2)
{
    ULONG count = SHORT1FROMMP(mp2);
    USHORT flags = SHORT2FROMMP(mp2);
    std::vector<FIELDINFO*> removed;
    // Count 0 removes every column; a refusal from the model returns -1 before anything is freed
    // or repainted.
    if (count == 0)
        c.model.removeAllFields(removed);
    else if (!c.model.removeFields(static_cast<FIELDINFO* const*>(PVOIDFROMMP(mp1)), count, removed))
        return result(-1);
    if (flags & CMA_FREE)
        c.model.releaseFields(removed);
    clampOffsets(c);
    if (flags & CMA_INVALIDATE)
        invalidateView(c);
    updateBars(c);
    return result(static_cast<LONG>(c.model.columns().size()));
}

MRESULT queryField(Container& c, MPARAM mp1, MPARAM mp2)
{
    const auto& cols = c.model.columns();
    // An empty column list answers null for every command.
    if (cols.empty())
        return nullptr;
    switch (SHORT1FROMMP(mp2)) {
    case CMA_FIRST:
        return MRFROMP(cols.front());
    case CMA_LAST:
        return MRFROMP(cols.back());
    case CMA_NEXT:
    case CMA_PREV: {
        auto* f = static_cast<FIELDINFO*>(PVOIDFROMMP(mp1));
        FieldNode* fn = c.model.findField(f);
        // The reference column must be known and inserted. Its neighbour is found by position in
        // the column order, and moving past either end gives null.
        if (!fn || !fn->inserted)
            return nullptr;
        auto at = std::find(cols.begin(), cols.end(), f) - cols.begin();
        at += SHORT1FROMMP(mp2) == CMA_NEXT ? 1 : -1;
        return at >= 0 && static_cast<size_t>(at) < cols.size() ? MRFROMP(cols[static_cast<size_t>(at)]) : nullptr;
    }
    default:
        return nullptr;
    }
}

MRESULT setInfo(Container& c, const CNRINFO* in, ULONG mask)
{
    if (!in || in->cb < sizeof(CNRINFO))
        return MRFROMLONG(FALSE);
    CNRINFO& info = c.info;
    View before = viewOf(c);
    // Only the fields the mask names are copied. The title text is copied into the container,
    // while pszCnrTitle keeps the caller's pointer as given.
    if (mask & CMA_CNRTITLE) {
        info.pszCnrTitle = in->pszCnrTitle;
        c.title = in->pszCnrTitle ? in->pszCnrTitle : "";
    }
    if (mask & CMA_DELTA)
        info.cDelta = in->cDelta;
    if (mask & CMA_FLWINDOWATTR)
        info.flWindowAttr = in->flWindowAttr;
    if (mask & CMA_LINESPACING)
        info.cyLineSpacing = in->cyLineSpacing;
    if (mask & CMA_PFIELDINFOLAST)
        info.pFieldInfoLast = in->pFieldInfoLast;
    if (mask & CMA_PSORTRECORD)
        info.pSortRecord = in->pSortRecord;
    if (mask & CMA_SLBITMAPORICON)
        info.slBitmapOrIcon = in->slBitmapOrIcon;
    if (mask & CMA_XVERTSPLITBAR)
        info.xVertSplitbar = in->xVertSplitbar;
    if (mask & CMA_PFIELDINFOOBJECT)
        info.pFieldInfoObject = in->pFieldInfoObject;
    if (mask & CMA_TREEICON) {
        info.hptrExpanded = in->hptrExpanded;
        info.hptrCollapsed = in->hptrCollapsed;
    }
    if (mask & CMA_TREEBITMAP) {
        info.hbmExpanded = in->hbmExpanded;
        info.hbmCollapsed = in->hbmCollapsed;
    }
    if (mask & CMA_CXTREEINDENT)
        info.cxTreeIndent = in->cxTreeIndent;
    if (mask & CMA_CXTREELINE)
        info.cxTreeLine = in->cxTreeLine;
    if (mask & CMA_SLTREEBITMAPORICON)
        info.slTreeBitmapOrIcon = in->slTreeBitmapOrIcon;
    if (viewOf(c) != before) {
        // Another view has other rows: start at its top, with the cursor in sight.
        c.xOffset = c.yOffset = 0;
        c.widestDirty = true;
    }
    // Attributes, icon sizes and tree indent all change row widths, so the widest row is measured
    // again.
    if (mask & (CMA_FLWINDOWATTR | CMA_SLBITMAPORICON | CMA_SLTREEBITMAPORICON | CMA_CXTREEINDENT))
        c.widestDirty = true;
    // layoutChanged runs before scrolling, so an explicit origin is clamped against the new
    // content size.
    layoutChanged(c);
    // An explicit origin wins over bringing the cursor into view after a view switch.
    if (mask & CMA_PTLORIGIN)
        scrollTo(c, in->ptlOrigin.x, in->ptlOrigin.y);
    else if (viewOf(c) != before)
        showRow(c, rowOf(c, c.model.cursor));
    return MRFROMLONG(TRUE);
}

MRESULT queryInfo(Container& c, void* out, ULONG cb)
{
    if (!out)
        return nullptr;
    // The counts and the current origin are filled in at query time, and cb is set to the full
    // structure size.
    CNRINFO info = c.info;
    info.cb = sizeof(CNRINFO);
    info.cRecords = static_cast<ULONG>(c.model.insertedCount());
    info.cFields = static_cast<ULONG>(c.model.columns().size());
    info.ptlOrigin = POINTL{c.xOffset, c.yOffset};
    // At most cb bytes are written, and that byte count is returned; a cb of 0 writes nothing and
    // returns 0.
    size_t n = std::min<size_t>(cb, sizeof info);
    std::memcpy(out, &info, n);
    return result(static_cast<LONG>(n));
}

MRESULT queryRecord(Container& c, MPARAM mp1, MPARAM mp2)
{
    USHORT cmd = SHORT1FROMMP(mp2);
    Model& m = c.model;
    // First and last look only at top-level records and ignore mp1.
    if (cmd == CMA_FIRST || cmd == CMA_LAST) {
        const auto& top = m.topLevel();
        if (top.empty())
            return nullptr;
        return MRFROMP((cmd == CMA_FIRST ? top.front() : top.back())->record());
    }
    // Every other command needs an inserted reference record; an unknown command returns null.
    Node* n = m.findInserted(static_cast<RECORDCORE*>(PVOIDFROMMP(mp1)));
    if (!n)
        return nullptr;
    Node* to = nullptr;
    switch (cmd) {
    case CMA_NEXT: to = m.nextSibling(n); break;
    case CMA_PREV: to = m.prevSibling(n); break;
    // Top-level records report no parent.
    case CMA_PARENT: to = n->parent != m.root() ? n->parent : nullptr; break;
    case CMA_FIRSTCHILD: to = n->childCount() ? m.children(n).front() : nullptr; break;
    case CMA_LASTCHILD: to = n->childCount() ? m.children(n).back() : nullptr; break;
    default: break;
    }
    return to ? MRFROMP(to->record()) : nullptr;
}

MRESULT queryEmphasis(Container& c, MPARAM mp1, MPARAM mp2)
{
    // The low word of mp2 holds the bits searched for; a record matches when it has any one of
    // them.
    ULONG bits = SHORT1FROMMP(mp2);
    Node* n = nullptr;
    // CMA_FIRST or a null record starts the walk from the beginning; any other record must be
    // inserted, and the walk starts after it.
    if (!isPlace(PVOIDFROMMP(mp1), CMA_FIRST) && PVOIDFROMMP(mp1)) {
        n = c.model.findInserted(static_cast<RECORDCORE*>(PVOIDFROMMP(mp1)));
        if (!n)
            return nullptr;
    }
    if (bits == CRA_SELECTED && c.model.selected().empty())
        return nullptr;  // nothing to walk for
    for (n = c.model.nextInTree(n); n; n = c.model.nextInTree(n))
        if (n->record()->flRecordAttr & bits)
            return MRFROMP(n->record());
    return nullptr;
}

MRESULT setEmphasis(Container& c, MPARAM mp1, MPARAM mp2)
{
    HWND hwnd = c.hwnd;
    auto* record = static_cast<RECORDCORE*>(PVOIDFROMMP(mp1));
    bool on = SHORT1FROMMP(mp2) != 0;
    ULONG bits = SHORT2FROMMP(mp2) & kEmphasisBits;
    // With no bits left after masking, or an unknown record, the message is refused with FALSE.
    if (!bits || !c.model.findInserted(record))
        return MRFROMLONG(FALSE);
    // One cursor; one selected record unless the selection is multiple or
    // extended. The others lose theirs first, each told.
    std::vector<std::pair<RECORDCORE*, ULONG>> others;
    // The other records are kept as RECORDCORE pointers and looked up again before use, because
    // each emphasize call notifies the owner, who may change the container in between.
    if (on && (bits & CRA_CURSORED) && c.model.cursor && c.model.cursor->record() != record)
        others.emplace_back(c.model.cursor->record(), CRA_CURSORED);
    if (on && (bits & CRA_SELECTED) && !(c.style & (CCS_MULTIPLESEL | CCS_EXTENDSEL)))
        for (Node* s : c.model.selected())
            if (s->record() != record)
                others.emplace_back(s->record(), CRA_SELECTED);
    for (const auto& [r, b] : others) {
        // If the container was destroyed while the owner was told, TRUE is returned at once
        // without touching it.
        if (Node* o = c.model.findInserted(r))
            if (!emphasize(c, o, 0, b))
                return MRFROMLONG(TRUE);
    }
    if (Node* n = c.model.findInserted(record)) {
        if (!emphasize(c, n, on ? bits : 0, on ? 0 : bits))
            return MRFROMLONG(TRUE);
        // Turning the cursor on also moves the selection anchor to this record, looked up again
        // after the notification.
        if (alive(hwnd, &c) && on && (bits & CRA_CURSORED))
            c.model.anchor = c.model.findInserted(record);
    }
    return MRFROMLONG(TRUE);
}

RECTL recordRect(Container& c, Node* n, LONG row, ULONG extent)
{
    // Icon-view cells come back as rowRect gives them. Other views keep the row's height and take
    // the record's own width (the whole content width in the detail view), shifted by the offset
    // and at least 1 pel wide. CMA_TREEICON in the tree view asks for the expander square.
    RECTL r = rowRect(c, row);
    View v = viewOf(c);
    if (v == View::Tree && (extent & CMA_TREEICON))
        return expanderRect(c, n, r);
    if (v == View::Icon)
        return r;
    LONG width = v == View::Detail ? contentWidth(c) : recordWidth(c, n);
    r.xLeft -= c.xOffset;
    r.xRight = r.xLeft + std::max<LONG>(width, 1);
    return r;
}

MRESULT queryRecordRect(Container& c, RECTL* out, const QUERYRECORDRECT* q)
{
    if (!out || !q || q->cb < sizeof(QUERYRECORDRECT))
        return MRFROMLONG(FALSE);
    Node* n = c.model.findInserted(q->pRecord);
    LONG row = rowOf(c, n);
    // A record with no row in the current view gives FALSE.
    if (row < 0)
        return MRFROMLONG(FALSE);
    *out = recordRect(c, n, row, q->fsExtent);
    return MRFROMLONG(TRUE);
}

MRESULT queryRecordFromRect(Container& c, MPARAM mp1, const QUERYRECFROMRECT* q)
{
    if (!q || q->cb < sizeof(QUERYRECFROMRECT))
        return nullptr;
    // The search starts after the given record's row, or at the first touched row for CMA_FIRST or
    // null.
    LONG after = -1;
    if (!isPlace(PVOIDFROMMP(mp1), CMA_FIRST) && PVOIDFROMMP(mp1)) {
        after = rowOf(c, c.model.findInserted(static_cast<RECORDCORE*>(PVOIDFROMMP(mp1))));
        if (after < 0)
            return nullptr;
    }
    LONG first, last;
    rowsIn(c, q->rect, first, last);
    const auto& all = rows(c);
    // Rows are tried in order within those the rectangle touches, and the first hit is returned.
    for (LONG i = std::max(first, after + 1); i <= last; ++i) {
        Node* n = all[static_cast<size_t>(i)];
        RECTL r = recordRect(c, n, i, 0);
        const RECTL& s = q->rect;
        // CMA_COMPLETE needs the record's rectangle wholly inside the search rectangle, otherwise
        // any overlap counts. For example, a record spanning x 10 to 50 and a search from 40 to
        // 100 overlap but do not match completely.
        bool hit = (q->fsSearch & CMA_COMPLETE)
                       ? r.xLeft >= s.xLeft && r.xRight <= s.xRight && r.yBottom >= s.yBottom && r.yTop <= s.yTop
                       : r.xLeft < s.xRight && r.xRight > s.xLeft && r.yBottom < s.yTop && r.yTop > s.yBottom;
        if (hit)
            return MRFROMP(n->record());
    }
    return nullptr;
}

MRESULT expandMessage(Container& c, MPARAM mp1, bool on)
{
    auto* record = static_cast<RECORDCORE*>(PVOIDFROMMP(mp1));
    // Only collapse takes a null record, and it closes every expanded one.
    if (!record && !on) {
        // Every parent closes.
        std::vector<RECORDCORE*> open;
        // The open records are gathered first as RECORDCORE pointers, since each expand notifies
        // the owner, who may change the tree. Each is looked up again, and the loop stops if the
        // container is gone.
        for (Node* n = c.model.nextInTree(nullptr); n; n = c.model.nextInTree(n))
            if (n->expanded)
                open.push_back(n->record());
        HWND hwnd = c.hwnd;
        for (RECORDCORE* r : open)
            if (Node* n = c.model.findInserted(r)) {
                expand(c, n, false);
                if (!alive(hwnd, &c))
                    break;
            }
        return MRFROMLONG(TRUE);
    }
    Node* n = c.model.findInserted(record);
    // A record without children can neither expand nor collapse, so the message returns FALSE.
    if (!n || !n->childCount())
        return MRFROMLONG(FALSE);
    expand(c, n, on);
    return MRFROMLONG(TRUE);
}

void create(HWND hwnd)
{
    // The style is read once here, and its CCS_MINIRECORDCORE bit fixes the model's record kind
    // for the container's whole life.
    auto* c = new Container(hwnd, WinQueryWindowULong(hwnd, QWL_STYLE));
    c->info.cb = sizeof(CNRINFO);
    // A new container starts in the icon view.
    c->info.flWindowAttr = CV_ICON;
    // The state is stored before anything else, so stateOf finds it; then the font is measured and
    // the bars are created, placed and set.
    WinSetWindowPtr(hwnd, kStateWord, c);
    measureFont(*c);
    createBars(*c);
    placeBars(*c);
    updateBars(*c);
}

MRESULT setFocus(Container& c, bool on)
{
    c.focus = on;
    // Only the cursor's row is repainted, since the focus rectangle is drawn only there.
    invalidateRow(c, rowOf(c, c.model.cursor));
    notify(c, on ? CN_SETFOCUS : CN_KILLFOCUS, MPFROMHWND(c.hwnd));
    return nullptr;
}

MRESULT containerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Container* c = stateOf(hwnd);
    // Messages with no state, before WM_CREATE or after WM_DESTROY, go to the default procedure.
    if (!c && msg != WM_CREATE)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_CREATE:
        create(hwnd);
        return nullptr;
    case WM_DESTROY:
        // The state word is cleared before delete, so stateOf no longer returns this container and
        // alive turns false.
        WinSetWindowPtr(hwnd, kStateWord, nullptr);
        delete c;  // the records and columns still allocated go with it
        return nullptr;
    case WM_SIZE:
        layoutChanged(*c);
        return nullptr;
    case WM_PRESPARAMCHANGED:
        measureFont(*c);
        layoutChanged(*c);
        return nullptr;
    case WM_PAINT:
        paint(*c);
        return nullptr;
    case WM_ENABLE:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_SETFOCUS:
        // mp2's low word is nonzero when the window gains focus.
        return setFocus(*c, SHORT1FROMMP(mp2) != 0);
    case WM_BUTTON1DOWN:
        return buttonDown(*c, plat::ctl::mousePoint(mp1), plat::controls::mouseFlags(mp2));
    case WM_BUTTON1UP:
        return buttonUp(*c);
    case WM_MOUSEMOVE:
        return mouseMove(*c, mp1, mp2);
    case WM_BUTTON1DBLCLK:
        return doubleClick(*c, plat::ctl::mousePoint(mp1));
    case WM_BUTTON2DOWN:
        return contextMenu(*c, plat::ctl::mousePoint(mp1));
    case WM_CHAR:
        return key(*c, mp1, mp2);
    case WM_VSCROLL:
    case WM_HSCROLL:
        scrollMessage(*c, msg == WM_VSCROLL, mp2);
        return nullptr;

    case CM_ALLOCRECORD:
        // Allocation and freeing go straight to the model and touch neither layout nor painting.
        return MRFROMP(c->model.allocRecords(LONGFROMMP(mp1), SHORT1FROMMP(mp2)));
    case CM_FREERECORD:
        return MRFROMLONG(c->model.freeRecords(static_cast<RECORDCORE* const*>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2)));
    case CM_INSERTRECORD:
        return insertRecords(*c, mp1, mp2);
    case CM_REMOVERECORD:
        return removeRecords(*c, mp1, mp2);
    case CM_INVALIDATERECORD:
        return invalidateRecords(*c, mp1, mp2);
    case CM_ALLOCDETAILFIELDINFO:
        return MRFROMP(c->model.allocFields(SHORT1FROMMP(mp1)));
    case CM_FREEDETAILFIELDINFO:
        return MRFROMLONG(c->model.freeFields(static_cast<FIELDINFO* const*>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2)));
    case CM_INSERTDETAILFIELDINFO:
        return insertFields(*c, mp1, mp2);
    case CM_REMOVEDETAILFIELDINFO:
        return removeFields(*c, mp1, mp2);
    case CM_INVALIDATEDETAILFIELDINFO:
        // Column data or titles may have changed, so widths are remeasured, the layout redone and
        // the whole window repainted.
        widthsChanged(*c);
        layoutChanged(*c);
        return MRFROMLONG(TRUE);
    case CM_QUERYDETAILFIELDINFO:
        return queryField(*c, mp1, mp2);
    case CM_SETCNRINFO:
        return setInfo(*c, static_cast<const CNRINFO*>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2));
    case CM_QUERYCNRINFO:
        return queryInfo(*c, PVOIDFROMMP(mp1), SHORT1FROMMP(mp2));
    case CM_QUERYRECORD:
        return queryRecord(*c, mp1, mp2);
    case CM_QUERYRECORDEMPHASIS:
        return queryEmphasis(*c, mp1, mp2);
    case CM_SETRECORDEMPHASIS:
        return setEmphasis(*c, mp1, mp2);
    case CM_QUERYRECORDRECT:
        return queryRecordRect(*c, static_cast<RECTL*>(PVOIDFROMMP(mp1)),
                               static_cast<const QUERYRECORDRECT*>(PVOIDFROMMP(mp2)));
    case CM_QUERYRECORDFROMRECT:
        return queryRecordFromRect(*c, mp1, static_cast<const QUERYRECFROMRECT*>(PVOIDFROMMP(mp2)));
    case CM_SCROLLWINDOW: {
        // The amount is a signed pel count added to the current offset, and scrollTo clamps the
        // sum.
        auto amount = static_cast<LONG>(LONGFROMMP(mp2));
        if (LONGFROMMP(mp1) == CMA_VERTICAL)
            scrollTo(*c, c->xOffset, c->yOffset + amount);
        else if (LONGFROMMP(mp1) == CMA_HORIZONTAL)
            scrollTo(*c, c->xOffset + amount, c->yOffset);
        else
            return MRFROMLONG(FALSE);
        return MRFROMLONG(TRUE);
    }
    case CM_SORTRECORD: {
        auto compare = reinterpret_cast<PFNCNRCOMPARE>(PVOIDFROMMP(mp1));
        if (!compare)
            return MRFROMLONG(FALSE);
        // mp2 is passed through to the compare function. Sorting moves rows, so the widest row is
        // marked dirty and the view repainted.
        c->model.sort(compare, PVOIDFROMMP(mp2));
        c->widestDirty = true;
        invalidateView(*c);
        return MRFROMLONG(TRUE);
    }
    case CM_EXPANDTREE:
        return expandMessage(*c, mp1, true);
    case CM_COLLAPSETREE:
        return expandMessage(*c, mp1, false);
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct Registrar {
    // Registers the class once, when this file's statics are initialized, with kWindowData bytes
    // of window words.
    Registrar() { plat::wm::registerSystemClass("#37", containerProc, 0, kWindowData); }
} registrar;

} // namespace

} // namespace plat::cnr
