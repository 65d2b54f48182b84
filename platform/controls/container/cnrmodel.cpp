/*
 * Keeps the container's records and columns apart from any window. Each allocation is one zeroed
 * block: the bookkeeping node sits in front and the caller-visible core follows it. The sets
 * records_ and fields_ remember every block handed out, so the insert, remove and free calls look
 * a caller's pointer up before touching it. Inserted records form a tree of child vectors under
 * root_; sibling indices and the tree view's flat list shown_ are rebuilt lazily once insert,
 * remove, sort or expand marks them dirty. Removing only unlinks nodes and clears their placement
 * state; release or freeRecords frees them later, so callers can still read removed records.
 */
#include "platform/controls/container/cnrmodel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace plat::cnr {

namespace {

// Both cores begin alike, so the chain and the attributes are read the
// same way from either.
static_assert(offsetof(MINIRECORDCORE, preccNextRecord) == offsetof(RECORDCORE, preccNextRecord));
static_assert(offsetof(MINIRECORDCORE, flRecordAttr) == offsetof(RECORDCORE, flRecordAttr));
static_assert(offsetof(MINIRECORDCORE, pszIcon) == offsetof(RECORDCORE, pszIcon));
static_assert(offsetof(MINIRECORDCORE, hptrIcon) == offsetof(RECORDCORE, hptrIcon));
// Keeping both node sizes multiples of the strictest alignment lets the record that follows a node
// in its block keep calloc's alignment.
static_assert(sizeof(Node) % alignof(std::max_align_t) == 0);
static_assert(sizeof(FieldNode) % alignof(std::max_align_t) == 0);

// Larger records than this are refused: sizes travel in 32 bits.
constexpr ULONG kMaxRecordBytes = 0x10000000;

// Copies the link out as bytes at the offset both cores share, so the read is the same whichever
// core the record really uses.
RECORDCORE* nextOf(RECORDCORE* r)
{
    RECORDCORE* next;
    std::memcpy(&next, reinterpret_cast<char*>(r) + offsetof(RECORDCORE, preccNextRecord), sizeof next);
    return next;
}

// Returned by reference from children() for a childless parent, so it must outlive every call.
const std::vector<Node*> kNone;

// The attributes that belong to the container's bookkeeping: a record that
// leaves the container leaves them behind.
constexpr ULONG kPlaceAttrs = CRA_SELECTED | CRA_CURSORED | CRA_EXPANDED | CRA_COLLAPSED;

} // namespace

// records_ and fields_ hold every block still allocated, inserted or not, so this frees
// everything; shown_ and selected_ only point into these blocks.
Model::~Model()
{
    for (RECORDCORE* r : records_) {
        Node* n = Node::of(r);
        n->~Node();
        std::free(n);
    }
    for (FIELDINFO* f : fields_) {
        FieldNode* n = FieldNode::of(f);
        n->~FieldNode();
        std::free(n);
    }
}

// --- records ----------------------------------------------------------------

RECORDCORE* Model::allocRecords(ULONG extra, ULONG count)
{
    // The cap keeps coreSize() plus extra within 32 bits, because a record's size is kept in a
    // uint32_t.
    if (count == 0 || extra > kMaxRecordBytes)
        return nullptr;
    const auto size = static_cast<uint32_t>(coreSize() + extra);
    std::vector<Node*> made;
    made.reserve(count);
    for (ULONG i = 0; i < count; ++i) {
        // calloc zeroes the whole block, so the core and the caller's bytes start at zero.
        void* block = std::calloc(1, sizeof(Node) + size);
        // A failed allocation frees the blocks made so far; nothing has entered records_ yet, so
        // the call leaves no trace.
        if (!block) {
            for (Node* n : made) {
                n->~Node();
                std::free(n);
            }
            return nullptr;
        }
        Node* n = new (block) Node;
        n->size = size;
        // cb counts only the core, not the caller's extra bytes.
        n->record()->cb = static_cast<ULONG>(coreSize());
        made.push_back(n);
    }
    // Links each record to the next and the last to null; for count 3 that gives 0→1, 1→2, 2→null.
    // Each is then registered in records_.
    for (ULONG i = 0; i < count; ++i) {
        RECORDCORE* next = i + 1 < count ? made[i + 1]->record() : nullptr;
        std::memcpy(reinterpret_cast<char*>(made[i]->record()) + offsetof(RECORDCORE, preccNextRecord), &next,
                    sizeof next);
        records_.insert(made[i]->record());
    }
    return made[0]->record();
}

Node* Model::find(RECORDCORE* r) const
{
    // Membership is checked before Node::of, so a pointer the model never allocated is never
    // stepped back from or read.
    return r && records_.count(r) ? Node::of(r) : nullptr;
}

bool Model::freeRecords(RECORDCORE* const* records, ULONG count)
{
    if (!records || count == 0)
        return false;
    std::unordered_set<Node*> seen;
    // The first pass checks every entry before anything is freed; {A, A} fails at the second A
    // because seen already holds it.
    for (ULONG i = 0; i < count; ++i) {
        Node* n = find(records[i]);
        if (!n || n->inserted || !seen.insert(n).second)
            return false;
    }
    for (ULONG i = 0; i < count; ++i)
        freeNode(Node::of(records[i]));
    return true;
}

void Model::freeNode(Node* n)
{
    // Leaving records_ makes later lookups refuse this pointer.
    records_.erase(n->record());
    selected_.erase(n);
    n->~Node();
    std::free(n);
}

void Model::release(const std::vector<Node*>& nodes)
{
    // A node inserted again since it was removed stays allocated.
    for (Node* n : nodes)
        if (!n->inserted)
            freeNode(n);
}

void Model::reindex(Node* parent)
{
    // Counting runs only when the parent is dirty, so repeated lookups cost nothing until the next
    // insert, detach or sort.
    if (!parent->indicesDirty || !parent->children)
        return;
    auto& kids = *parent->children;
    for (size_t i = 0; i < kids.size(); ++i)
        kids[i]->index = static_cast<uint32_t>(i);
    parent->indicesDirty = false;
}

const std::vector<Node*>& Model::children(Node* parent)
{
    if (!parent)
        parent = &root_;
    if (!parent->children)
        return kNone;
    reindex(parent);
    return *parent->children;
}

bool Model::insert(RECORDCORE* first, ULONG count, const InsertPlace& place, PFNCNRCOMPARE sort, PVOID sortData,
                   std::vector<Node*>& added)
{
    added.clear();
    if (count == 0)
        return false;
    // Walks exactly count links from first, so the chain needs no null at its end, but every link
    // must be a record of this model that is not yet inserted.
    RECORDCORE* r = first;
    for (ULONG i = 0; i < count; ++i) {
        Node* n = find(r);
        if (!n || n->inserted)
            return false;
        added.push_back(n);
        r = nextOf(r);
    }
    if (count > 1) {
        // A chain that loops back, such as A→B→A with count 3, reaches a node twice and is refused
        // here before anything has changed.
        std::unordered_set<Node*> seen(added.begin(), added.end());
        if (seen.size() != added.size()) {
            added.clear();
            return false;
        }
    }
    Node* parent = &root_;
    // A named parent must itself be inserted.
    if (place.parent && !(parent = findInserted(place.parent))) {
        added.clear();
        return false;
    }
    if (!parent->children)
        parent->children = std::make_unique<std::vector<Node*>>();
    auto& kids = *parent->children;
    // Appending at the end is the default, and an order of 0 leaves it in place.
    size_t pos = kids.size();
    if (!sort) {
        if (isPlace(place.order, CMA_FIRST)) {
            pos = 0;
        } else if (place.order && !isPlace(place.order, CMA_END)) {
            Node* after = findInserted(place.order);
            // The record to follow must be an inserted child of the same parent.
            if (!after || after->parent != parent) {
                added.clear();
                return false;
            }
            // Indices are counted again first so that after->index is current.
            reindex(parent);
            pos = after->index + 1u;
        }
    }

    const bool hadChildren = !kids.empty();
    const size_t before = kids.size();
    for (Node* n : added) {
        n->inserted = true;
        n->parent = parent;
        n->depth = parent == &root_ ? 0 : parent->depth + 1;
        // Placement attributes from an earlier insertion are dropped.
        n->record()->flRecordAttr &= ~kPlaceAttrs;
        n->expanded = false;
    }
    if (sort) {
        for (Node* n : added) {
            // upper_bound places a record after its equals, which assumes the siblings are already
            // in the order of this function. For keys 1,3,3,5, a new 3 goes to position 3.
            auto at = std::upper_bound(kids.begin(), kids.end(), n, [&](Node* a, Node* b) {
                return sort(a->record(), b->record(), sortData) < 0;
            });
            // Landing before existing siblings shifts their positions, so their stored indices go
            // stale.
            if (at != kids.end())
                parent->indicesDirty = true;
            n->index = static_cast<uint32_t>(at - kids.begin());
            kids.insert(at, n);
        }
    } else {
        if (pos < kids.size())
            parent->indicesDirty = true;
        kids.insert(kids.begin() + static_cast<ptrdiff_t>(pos), added.begin(), added.end());
        for (size_t i = 0; i < added.size(); ++i)
            added[i]->index = static_cast<uint32_t>(pos + i);
    }
    // A collapsed parent that gets its first child is marked CRA_COLLAPSED.
    if (parent != &root_ && !hadChildren && !parent->expanded)
        parent->record()->flRecordAttr |= CRA_COLLAPSED;
    insertedCount_ += added.size();

    // Appending at the end of the top level keeps the tree's list valid.
    bool appended = parent == &root_ && !parent->indicesDirty && pos == before;
    if (!shownDirty_ && appended) {
        for (Node* n : added) {
            n->row = static_cast<uint32_t>(shown_.size());
            shown_.push_back(n);
        }
    } else {
        shownDirty_ = true;
    }
    return true;
}

// Nodes are reached by index because inserting into out can move its storage.
void Model::collect(Node* n, std::vector<Node*>& out)
{
    // Parents before children, without recursion: trees may be deep.
    size_t start = out.size();
    out.push_back(n);
    for (size_t i = start; i < out.size(); ++i)
        if (out[i]->children)
            out.insert(out.end(), out[i]->children->begin(), out[i]->children->end());
}

void Model::detach(Node* n)
{
    Node* parent = n->parent;
    // The node's index must be current before it is used to erase.
    reindex(parent);
    auto& kids = *parent->children;
    kids.erase(kids.begin() + n->index);
    if (n->index < kids.size())
        parent->indicesDirty = true;
    // A parent that loses its last child drops its expanded and collapsed marks.
    if (kids.empty() && parent != &root_) {
        parent->record()->flRecordAttr &= ~(CRA_EXPANDED | CRA_COLLAPSED);
        parent->expanded = false;
    }
}

void Model::forget(Node* n)
{
    n->inserted = false;
    n->parent = nullptr;
    // This drops only the vector; the children are forgotten one by one, since collect put them in
    // the same list.
    n->children.reset();
    n->indicesDirty = false;
    n->expanded = false;
    n->record()->flRecordAttr &= ~kPlaceAttrs;
    selected_.erase(n);
    if (cursor == n)
        cursor = nullptr;
    if (anchor == n)
        anchor = nullptr;
    --insertedCount_;
}

bool Model::remove(RECORDCORE* const* records, ULONG count, std::vector<Node*>& removed)
{
    removed.clear();
    if (!records || count == 0)
        return false;
    // Every entry is checked before any is removed.
    for (ULONG i = 0; i < count; ++i)
        if (!findInserted(records[i]))
            return false;
    for (ULONG i = 0; i < count; ++i) {
        Node* n = Node::of(records[i]);
        if (!n->inserted)  // went with a parent named before it, or named twice
            continue;
        size_t from = removed.size();
        // The subtree is collected before detaching, then every node in it is forgotten, so the
        // counts and selection match what was taken out.
        collect(n, removed);
        detach(n);
        for (size_t k = from; k < removed.size(); ++k)
            forget(removed[k]);
    }
    shownDirty_ = true;
    return true;
}

void Model::removeAll(std::vector<Node*>& removed)
{
    removed.clear();
    if (root_.children) {
        for (Node* n : *root_.children)
            collect(n, removed);
        // All top-level links go at once, so nodes are not detached one by one.
        root_.children.reset();
    }
    root_.indicesDirty = false;
    for (Node* n : removed)
        forget(n);
    shownDirty_ = true;
}

void Model::sort(PFNCNRCOMPARE compare, PVOID data)
{
    if (!compare)
        return;
    // Walks the parents breadth first, adding each child that has children of its own after its
    // siblings are sorted.
    std::vector<Node*> parents{&root_};
    for (size_t i = 0; i < parents.size(); ++i) {
        Node* p = parents[i];
        if (!p->children)
            continue;
        auto& kids = *p->children;
        // stable_sort keeps records that compare equal in their existing order.
        std::stable_sort(kids.begin(), kids.end(),
                         [&](Node* a, Node* b) { return compare(a->record(), b->record(), data) < 0; });
        p->indicesDirty = true;
        for (Node* k : kids)
            if (k->children)
                parents.push_back(k);
    }
    shownDirty_ = true;
}

Node* Model::nextSibling(Node* n)
{
    // children() counts the indices again, so n->index can be trusted; top-level nodes have root_
    // as their parent.
    const auto& kids = children(n->parent);
    return n->index + 1u < kids.size() ? kids[n->index + 1] : nullptr;
}

Node* Model::prevSibling(Node* n)
{
    const auto& kids = children(n->parent);
    return n->index > 0 ? kids[n->index - 1] : nullptr;
}

Node* Model::nextInTree(Node* n)
{
    if (!n) {
        const auto& top = topLevel();
        return top.empty() ? nullptr : top.front();
    }
    // Descends into the first child whether or not the node is expanded.
    if (n->childCount())
        return n->children->front();
    // Otherwise it climbs the ancestors, returning the first one that has a next sibling; a node
    // on the tree's last path returns null.
    for (; n && n != &root_; n = n->parent)
        if (Node* next = nextSibling(n))
            return next;
    return nullptr;
}

// --- the tree view's list ------------------------------------------------------

void Model::buildShown()
{
    shown_.clear();
    // insertedCount_ is the most rows the list can hold.
    shown_.reserve(insertedCount_);
    // A stack of (parent, next child) pairs instead of recursion.
    std::vector<std::pair<Node*, size_t>> stack{{&root_, 0}};
    while (!stack.empty()) {
        auto& [parent, next] = stack.back();
        const auto& kids = children(parent);
        if (next >= kids.size()) {
            stack.pop_back();
            continue;
        }
        // next is advanced before a push can invalidate the reference taken from stack.back().
        Node* n = kids[next++];
        n->row = static_cast<uint32_t>(shown_.size());
        shown_.push_back(n);
        // Only an expanded parent's children are listed, right after it.
        if (n->expanded && n->childCount())
            stack.emplace_back(n, 0);
    }
    shownDirty_ = false;
}

const std::vector<Node*>& Model::shown()
{
    if (shownDirty_)
        buildShown();
    return shown_;
}

bool Model::setExpanded(Node* n, bool expanded)
{
    // Returns false for a childless node or one already in the requested state, leaving the list
    // clean.
    if (!n->childCount() || n->expanded == expanded)
        return false;
    n->expanded = expanded;
    ULONG& attr = n->record()->flRecordAttr;
    attr = (attr & ~(CRA_EXPANDED | CRA_COLLAPSED)) | (expanded ? CRA_EXPANDED : CRA_COLLAPSED);
    shownDirty_ = true;
    return true;
}

ULONG Model::setEmphasis(Node* n, ULONG bits, bool on)
{
    ULONG& attr = n->record()->flRecordAttr;
    // changed keeps only bits that really flip. With CRA_SELECTED already set, turning on
    // CRA_SELECTED|CRA_CURSORED changes only CRA_CURSORED.
    ULONG changed = on ? bits & ~attr : bits & attr;
    attr = on ? attr | bits : attr & ~bits;
    if (changed & CRA_SELECTED) {
        if (on)
            selected_.insert(n);
        else
            selected_.erase(n);
    }
    // Turning the cursor bit off on n clears cursor.
    if (changed & CRA_CURSORED)
        cursor = on ? n : nullptr;
    return changed;
}

// --- columns -----------------------------------------------------------------------

FIELDINFO* Model::allocFields(ULONG count)
{
    // More than 0xFFFF columns in one call are refused.
    if (count == 0 || count > 0xFFFF)
        return nullptr;
    std::vector<FieldNode*> made;
    for (ULONG i = 0; i < count; ++i) {
        void* block = std::calloc(1, sizeof(FieldNode) + sizeof(FIELDINFO));
        if (!block) {
            for (FieldNode* n : made)
                std::free(n);
            return nullptr;
        }
        FieldNode* n = new (block) FieldNode;
        n->field()->cb = sizeof(FIELDINFO);
        made.push_back(n);
    }
    for (ULONG i = 0; i < count; ++i) {
        made[i]->field()->pNextFieldInfo = i + 1 < count ? made[i + 1]->field() : nullptr;
        fields_.insert(made[i]->field());
    }
    return made[0]->field();
}

FieldNode* Model::findField(FIELDINFO* f) const
{
    return f && fields_.count(f) ? FieldNode::of(f) : nullptr;
}

void Model::freeField(FIELDINFO* f)
{
    fields_.erase(f);
    FieldNode* n = FieldNode::of(f);
    n->~FieldNode();
    std::free(n);
}

bool Model::freeFields(FIELDINFO* const* fields, ULONG count)
{
    if (!fields || count == 0)
        return false;
    std::unordered_set<FieldNode*> seen;
    for (ULONG i = 0; i < count; ++i) {
        FieldNode* n = findField(fields[i]);
        if (!n || n->inserted || !seen.insert(n).second)
            return false;
    }
    for (ULONG i = 0; i < count; ++i)
        freeField(fields[i]);
    return true;
}

bool Model::insertFields(FIELDINFO* first, ULONG count, FIELDINFO* order)
{
    if (count == 0)
        return false;
    std::vector<FIELDINFO*> chain;
    std::unordered_set<FIELDINFO*> seen;
    // Follows pNextFieldInfo for count columns; a null or unknown link makes findField fail, so
    // the walk stops there.
    for (FIELDINFO* f = first; chain.size() < count; f = f->pNextFieldInfo) {
        FieldNode* n = findField(f);
        if (!n || n->inserted || !seen.insert(f).second)
            return false;
        chain.push_back(f);
    }
    size_t pos = columns_.size();
    if (isPlace(order, CMA_FIRST)) {
        pos = 0;
    } else if (order && !isPlace(order, CMA_END)) {
        FieldNode* after = findField(order);
        if (!after || !after->inserted)
            return false;
        // The new columns go just after the column named by order.
        pos = static_cast<size_t>(std::find(columns_.begin(), columns_.end(), order) - columns_.begin()) + 1;
    }
    columns_.insert(columns_.begin() + static_cast<ptrdiff_t>(pos), chain.begin(), chain.end());
    for (FIELDINFO* f : chain) {
        FieldNode* n = FieldNode::of(f);
        n->inserted = true;
        // Each new column's widest data must be measured again.
        n->widestDirty = true;
    }
    return true;
}

bool Model::removeFields(FIELDINFO* const* fields, ULONG count, std::vector<FIELDINFO*>& removed)
{
    removed.clear();
    if (!fields || count == 0)
        return false;
    for (ULONG i = 0; i < count; ++i) {
        FieldNode* n = findField(fields[i]);
        if (!n || !n->inserted)
            return false;
    }
    for (ULONG i = 0; i < count; ++i) {
        FieldNode* n = FieldNode::of(fields[i]);
        // The first pass rejects any column that is not inserted.
        if (!n->inserted)
            continue;  // named twice
        n->inserted = false;
        columns_.erase(std::find(columns_.begin(), columns_.end(), fields[i]));
        removed.push_back(fields[i]);
    }
    return true;
}

void Model::removeAllFields(std::vector<FIELDINFO*>& removed)
{
    // removed gets every column in display order before the list is emptied.
    removed = columns_;
    for (FIELDINFO* f : columns_)
        FieldNode::of(f)->inserted = false;
    columns_.clear();
}

void Model::releaseFields(const std::vector<FIELDINFO*>& fields)
{
    // Columns inserted again since their removal are kept.
    for (FIELDINFO* f : fields)
        if (!FieldNode::of(f)->inserted)
            freeField(f);
}

} // namespace plat::cnr
