// The container's records and columns without a window: what was
// allocated, what is inserted where, the tree, and the cursor, anchor and
// selection. Every pointer a caller passes is looked up first, so a record
// that is not the container's, or one already freed, is refused rather than
// touched.
//
// Each record's storage is one block: the bookkeeping (Node) in front, then
// the record as the caller sees it (the core and the caller's bytes). The
// same holds for columns (FieldNode before the FIELDINFO).
#pragma once

#include "platform/api/ctl_container.h"

#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

namespace plat::cnr {

struct alignas(16) Node {
    Node* parent = nullptr;
    std::unique_ptr<std::vector<Node*>> children;  // only for parents
    uint32_t index = 0;   // among the parent's children, while the parent's indices are clean
    uint32_t row = 0;     // in the tree view's list of shown records, while that is clean
    uint32_t depth = 0;   // 0 for the top level
    uint32_t size = 0;    // bytes of the record: core and caller's bytes
    bool inserted = false;
    bool expanded = false;
    bool indicesDirty = false;  // the children's indices need counting again

    size_t childCount() const { return children ? children->size() : 0; }
    RECORDCORE* record() { return reinterpret_cast<RECORDCORE*>(reinterpret_cast<char*>(this) + sizeof(Node)); }
    static Node* of(RECORDCORE* r) { return reinterpret_cast<Node*>(reinterpret_cast<char*>(r) - sizeof(Node)); }
};

struct alignas(16) FieldNode {
    bool inserted = false;
    // The widest data of the column (pels) and how many records have it;
    // dirty when it must be measured again.
    LONG widest = 0;
    LONG widestCount = 0;
    bool widestDirty = true;

    FIELDINFO* field() { return reinterpret_cast<FIELDINFO*>(reinterpret_cast<char*>(this) + sizeof(FieldNode)); }
    static FieldNode* of(FIELDINFO* f) { return reinterpret_cast<FieldNode*>(reinterpret_cast<char*>(f) - sizeof(FieldNode)); }
};

// Where CM_INSERTRECORD puts its records, as the model sees it.
struct InsertPlace {
    RECORDCORE* order = nullptr;   // CMA_FIRST, CMA_END, 0 or a sibling
    RECORDCORE* parent = nullptr;
};

class Model {
public:
    explicit Model(bool mini) : mini_(mini) {}
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    size_t coreSize() const { return mini_ ? sizeof(MINIRECORDCORE) : sizeof(RECORDCORE); }

    // --- records ---------------------------------------------------------
    // `count` records of the core and `extra` bytes each, zeroed, linked by
    // preccNextRecord; null when count is 0 or the memory is not there.
    RECORDCORE* allocRecords(ULONG extra, ULONG count);
    // All or nothing: false when one is unknown, inserted or named twice.
    bool freeRecords(RECORDCORE* const* records, ULONG count);

    // Node of a record the container allocated; null for anything else.
    Node* find(RECORDCORE* r) const;
    Node* findInserted(RECORDCORE* r) const
    {
        Node* n = find(r);
        return n && n->inserted ? n : nullptr;
    }

    // Inserts the chain of `count` records from `first`. Without a sort
    // function they follow `place.order` in chain order; with one each goes
    // where it sorts (after its equals). Fills `added` with the nodes in the
    // order inserted; false (nothing changed) when the chain, the parent or
    // the order is not acceptable.
    bool insert(RECORDCORE* first, ULONG count, const InsertPlace& place, PFNCNRCOMPARE sort, PVOID sortData,
                std::vector<Node*>& added);
    // Takes the records out, each with everything below it. All or nothing:
    // false when one is not inserted. `removed` gets every node taken out
    // (parents before children), once each.
    bool remove(RECORDCORE* const* records, ULONG count, std::vector<Node*>& removed);
    // Takes out every record.
    void removeAll(std::vector<Node*>& removed);
    // Frees nodes that are no longer inserted.
    void release(const std::vector<Node*>& nodes);

    // Sorts the children of every parent.
    void sort(PFNCNRCOMPARE compare, PVOID data);

    size_t insertedCount() const { return insertedCount_; }
    const std::vector<Node*>& topLevel() { return children(&root_); }
    // The children of a node (of the top level for null), indices clean.
    const std::vector<Node*>& children(Node* parent);
    Node* root() { return &root_; }

    // Walks (CM_QUERYRECORD): null when there is no such record.
    Node* nextSibling(Node* n);
    Node* prevSibling(Node* n);
    // The next record in the tree's order (parents before their children),
    // expanded or not.
    Node* nextInTree(Node* n);

    // --- the tree view's list of shown records ------------------------
    // Top-level records with the children of expanded parents below them.
    const std::vector<Node*>& shown();
    // False when it changed and must be built again.
    bool shownClean() const { return !shownDirty_; }
    void invalidateShown() { shownDirty_ = true; }
    bool setExpanded(Node* n, bool expanded);

    // --- cursor, anchor and selection ------------------------------------
    Node* cursor = nullptr;
    Node* anchor = nullptr;
    // Sets or clears emphasis bits; the bits that changed. Keeps the
    // cursor (one record) and the set of selected records.
    ULONG setEmphasis(Node* n, ULONG bits, bool on);
    const std::unordered_set<Node*>& selected() const { return selected_; }

    // --- columns -----------------------------------------------------------
    FIELDINFO* allocFields(ULONG count);
    bool freeFields(FIELDINFO* const* fields, ULONG count);
    FieldNode* findField(FIELDINFO* f) const;
    // Inserts the chain of `count` columns after `order` (CMA_FIRST,
    // CMA_END, 0 or an inserted column); false when something does not fit.
    bool insertFields(FIELDINFO* first, ULONG count, FIELDINFO* order);
    // All or nothing: false when one is not inserted. `removed` gets them.
    bool removeFields(FIELDINFO* const* fields, ULONG count, std::vector<FIELDINFO*>& removed);
    void removeAllFields(std::vector<FIELDINFO*>& removed);
    void releaseFields(const std::vector<FIELDINFO*>& fields);
    const std::vector<FIELDINFO*>& columns() const { return columns_; }

private:
    void reindex(Node* parent);
    void detach(Node* n);
    void collect(Node* n, std::vector<Node*>& out);
    void forget(Node* n);
    void freeNode(Node* n);
    void buildShown();
    void freeField(FIELDINFO* f);

    bool mini_;
    Node root_;
    size_t insertedCount_ = 0;
    std::unordered_set<RECORDCORE*> records_;
    std::unordered_set<Node*> selected_;
    std::vector<Node*> shown_;
    bool shownDirty_ = true;
    std::unordered_set<FIELDINFO*> fields_;
    std::vector<FIELDINFO*> columns_;
};

// The special insert-after values as pointers.
inline bool isPlace(const void* p, ULONG which)
{
    return reinterpret_cast<uintptr_t>(p) == which;
}

} // namespace plat::cnr
