// The container's records without a window: where insertions go, the tree
// and what the tree view shows of it, and what is refused. A refused call
// must leave everything as it was.
#include "platform/controls/container/cnrmodel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using plat::cnr::InsertPlace;
using plat::cnr::Model;
using plat::cnr::Node;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Turns a CMA_ constant into the order pointer that the model reads. place(0) is nullptr, which
// appends.
RECORDCORE* place(ULONG which)
{
    return reinterpret_cast<RECORDCORE*>(static_cast<uintptr_t>(which));
}

class ModelTest : public ::testing::Test {
protected:
    // Allocates one record in the model under test, names it and files it under that name. A
    // second record with the same name replaces the first in byName, as the two "alpha"s do in
    // ChainsAndSortedInsertion.
    RECORDCORE* make(const char* name)
    {
        RECORDCORE* r = model->allocRecords(0, 1);
        // String literals live for the whole program, so the text outlives every record that
        // points at it.
        r->pszText = const_cast<char*>(name);
        byName[name] = r;
        return r;
    }
    bool insert(RECORDCORE* r, RECORDCORE* order = nullptr, RECORDCORE* parent = nullptr, ULONG count = 1,
                PFNCNRCOMPARE sort = nullptr)
    {
        std::vector<Node*> added;
        // The model's list of added nodes is not checked here, only whether the insertion was
        // accepted.
        return model->insert(r, count, InsertPlace{order, parent}, sort, nullptr, added);
    }
    std::vector<std::string> names(const std::vector<Node*>& nodes)
    {
        std::vector<std::string> out;
        for (Node* n : nodes)
            out.push_back(n->record()->pszText);
        return out;
    }
    std::vector<std::string> top() { return names(model->topLevel()); }
    // Node::of maps a record to the model's node for it.
    std::vector<std::string> below(const char* name) { return names(model->children(Node::of(byName[name]))); }
    std::vector<std::string> shown() { return names(model->shown()); }
    RECORDCORE* operator[](const char* name) { return byName[name]; }

    // Gives each table case a new model. byName is cleared first, so no names point into the model
    // being discarded.
    void fresh()
    {
        byName.clear();
        model = std::make_unique<Model>(false);
    }

    std::unique_ptr<Model> model = std::make_unique<Model>(false);
    std::map<std::string, RECORDCORE*> byName;
};

// Sorts by text; equal texts compare as 0.
SHORT byText(PRECORDCORE a, PRECORDCORE b, PVOID)
{
    return static_cast<SHORT>(std::string(a->pszText).compare(b->pszText));
}

TEST_F(ModelTest, InsertionPlaces)
{
    // One insertion: `after` names a sibling to go after and, when set, is used instead of
    // `order`.
    struct Step {
        const char* name;
        ULONG order;           // CMA_FIRST, CMA_END or 0
        const char* after;     // a sibling instead
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> want;
    } cases[] = {
        {"0 appends", {{"a", 0, nullptr}, {"b", 0, nullptr}, {"c", 0, nullptr}}, {"a", "b", "c"}},
        {"first and end", {{"b", CMA_END, nullptr}, {"a", CMA_FIRST, nullptr}, {"c", CMA_END, nullptr}}, {"a", "b", "c"}},
        {"after a sibling", {{"a", 0, nullptr}, {"c", 0, nullptr}, {"b", 0, "a"}, {"d", 0, "c"}}, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        for (const Step& s : c.steps) {
            RECORDCORE* r = make(s.name);
            // Worked case "after a sibling": a and c append to give a c; b after a gives a b c; d
            // after c gives a b c d.
            ASSERT_TRUE(insert(r, s.after ? byName[s.after] : place(s.order)));
        }
        EXPECT_EQ(top(), c.want);
        // The sibling walk agrees with the list after insertions in the middle.
        std::vector<std::string> walked;
        // Starting at front() relies on the case having inserted at least one record, which every
        // case does.
        for (Node* n = model->topLevel().front(); n; n = model->nextSibling(n))
            walked.push_back(n->record()->pszText);
        EXPECT_EQ(walked, c.want);
    }
}

TEST_F(ModelTest, ChainsAndSortedInsertion)
{
    // allocRecords(0, 3) hands back three records linked through preccNextRecord; the loop checks
    // there are exactly three.
    RECORDCORE* chain = model->allocRecords(0, 3);
    const char* letters[] = {"x", "y", "z"};
    int i = 0;
    for (RECORDCORE* r = chain; r; r = r->preccNextRecord)
        r->pszText = const_cast<char*>(letters[i++]);
    ASSERT_EQ(i, 3);
    ASSERT_TRUE(insert(make("m"), nullptr));
    // The chain goes in as one insertion of 3 at CMA_FIRST and keeps its own order, so x y z end
    // up before m.
    ASSERT_TRUE(insert(chain, place(CMA_FIRST), nullptr, 3));
    EXPECT_THAT(top(), ElementsAre("x", "y", "z", "m"));
    EXPECT_EQ(model->insertedCount(), 4u);

    // With a comparison each record goes where it sorts, after its equals.
    fresh();
    for (const char* n : {"delta", "alpha", "charlie", "bravo", "alpha"})
        ASSERT_TRUE(insert(make(n), place(CMA_FIRST), nullptr, 1, byText));
    EXPECT_THAT(top(), ElementsAre("alpha", "alpha", "bravo", "charlie", "delta"));
}

TEST_F(ModelTest, RefusedInsertionsChangeNothing)
{
    RECORDCORE* a = make("a");
    RECORDCORE* b = make("b");
    ASSERT_TRUE(insert(a));
    // A second model, whose records this model must refuse.
    Model other(false);
    RECORDCORE* foreign = other.allocRecords(0, 1);
    RECORDCORE* loose = make("loose");
    RECORDCORE* child = make("child");
    RECORDCORE* pair = model->allocRecords(0, 2);
    // The second record links back to the first, so walking three records visits `pair` twice.
    pair->preccNextRecord->preccNextRecord = pair;  // a loop: one record twice

    EXPECT_FALSE(insert(a)) << "already inserted";
    EXPECT_FALSE(insert(foreign)) << "another container's";
    EXPECT_FALSE(insert(nullptr));
    EXPECT_FALSE(insert(b, loose)) << "order not inserted";
    EXPECT_FALSE(insert(b, nullptr, loose)) << "parent not inserted";
    // child must be inserted below a for the next check: b goes to the top level, where child is
    // not a sibling.
    ASSERT_TRUE(insert(child, nullptr, a));
    EXPECT_FALSE(insert(b, child)) << "order is not a sibling";
    EXPECT_FALSE(insert(b, nullptr, nullptr, 2)) << "chain shorter than the count";
    EXPECT_FALSE(insert(pair, nullptr, nullptr, 3)) << "a record twice in the chain";
    // After all the refusals only a and child are inserted; b was never placed anywhere.
    EXPECT_THAT(top(), ElementsAre("a"));
    EXPECT_EQ(model->insertedCount(), 2u);
    EXPECT_FALSE(Node::of(b)->inserted);
}

TEST_F(ModelTest, TreeRemovalTakesTheBranch)
{
    for (const char* n : {"root1", "root2"})
        ASSERT_TRUE(insert(make(n)));
    for (const char* n : {"a", "b"})
        ASSERT_TRUE(insert(make(n), nullptr, (*this)["root1"]));
    ASSERT_TRUE(insert(make("a1"), nullptr, (*this)["a"]));
    // A parent that gains a child starts closed: CRA_COLLAPSED is set and CRA_EXPANDED is not.
    EXPECT_EQ((*this)["root1"]->flRecordAttr & (CRA_COLLAPSED | CRA_EXPANDED), CRA_COLLAPSED);

    // The tree's order walks parents before children, open or not.
    std::vector<std::string> walk;
    // nextInTree(nullptr) starts at the first top-level record.
    for (Node* n = model->nextInTree(nullptr); n; n = model->nextInTree(n))
        walk.push_back(n->record()->pszText);
    EXPECT_THAT(walk, ElementsAre("root1", "a", "a1", "b", "root2"));

    // Only open parents show their children.
    EXPECT_THAT(shown(), ElementsAre("root1", "root2"));
    EXPECT_TRUE(model->setExpanded(Node::of((*this)["root1"]), true));
    EXPECT_THAT(shown(), ElementsAre("root1", "a", "b", "root2"));
    // b has no children, so asking to open it is refused.
    EXPECT_FALSE(model->setExpanded(Node::of((*this)["b"]), true)) << "nothing to open";

    // Removing a parent takes its branch: none of it is inserted afterwards,
    // and each record can be inserted again on its own.
    RECORDCORE* a = (*this)["a"];
    std::vector<Node*> removed;
    // Removing a takes a1 with it: 5 inserted records drop to 3, and `removed` lists the branch
    // parent first.
    ASSERT_TRUE(model->remove(&a, 1, removed));
    EXPECT_THAT(names(removed), ElementsAre("a", "a1"));
    EXPECT_THAT(below("root1"), ElementsAre("b"));
    EXPECT_THAT(shown(), ElementsAre("root1", "b", "root2"));
    EXPECT_EQ(model->insertedCount(), 3u);
    // a1 goes back in on its own at the top level, appended after root2.
    EXPECT_TRUE(insert((*this)["a1"]));
    EXPECT_THAT(top(), ElementsAre("root1", "root2", "a1"));
}

TEST_F(ModelTest, FreeAndRemoveAreAllOrNothing)
{
    RECORDCORE* in = make("in");
    RECORDCORE* out = make("out");
    ASSERT_TRUE(insert(in));
    std::vector<Node*> removed;

    RECORDCORE* both[] = {out, in};
    // `out` was never inserted, but `in` is, so the whole free is refused and `out` still exists.
    EXPECT_FALSE(model->freeRecords(both, 2)) << "one is still inserted";
    EXPECT_NE(model->find(out), nullptr);
    // Refused because `out` is not inserted; `in` stays where it was.
    EXPECT_FALSE(model->remove(both, 2, removed)) << "one is not inserted";
    EXPECT_TRUE(Node::of(in)->inserted);
    RECORDCORE* twice[] = {out, out};
    // The same record twice in one call is refused.
    EXPECT_FALSE(model->freeRecords(twice, 2));

    ASSERT_TRUE(model->freeRecords(&out, 1));
    EXPECT_EQ(model->find(out), nullptr);
    EXPECT_FALSE(model->freeRecords(&out, 1)) << "freed already";
    // Removed nodes stay known to the model until release(); only after that does find() return
    // null.
    ASSERT_TRUE(model->remove(&in, 1, removed));
    std::vector<Node*> again;
    EXPECT_FALSE(model->remove(&in, 1, again)) << "removed already";
    model->release(removed);
    EXPECT_EQ(model->find(in), nullptr);
}

TEST_F(ModelTest, RemovedRecordsLeaveTheSelectionAndTheCursor)
{
    RECORDCORE* a = make("a");
    RECORDCORE* b = make("b");
    ASSERT_TRUE(insert(a));
    ASSERT_TRUE(insert(b));
    model->setEmphasis(Node::of(a), CRA_SELECTED | CRA_CURSORED, true);
    // a holds the cursor and the anchor, so removing it must clear both.
    model->anchor = Node::of(a);
    model->setEmphasis(Node::of(b), CRA_SELECTED, true);
    EXPECT_EQ(model->selected().size(), 2u);
    std::vector<Node*> removed;
    ASSERT_TRUE(model->remove(&a, 1, removed));
    EXPECT_EQ(model->cursor, nullptr);
    EXPECT_EQ(model->anchor, nullptr);
    // Only b is left selected, and a's record carries no selection or cursor bits.
    EXPECT_EQ(model->selected().size(), 1u);
    EXPECT_EQ(a->flRecordAttr & (CRA_SELECTED | CRA_CURSORED), 0u);
}

TEST_F(ModelTest, ColumnsInsertRemoveAndFree)
{
    // Three columns linked through pNextFieldInfo, the last one ending the chain.
    FIELDINFO* f = model->allocFields(3);
    ASSERT_NE(f, nullptr);
    FIELDINFO* g = f->pNextFieldInfo;
    FIELDINFO* h = g->pNextFieldInfo;
    EXPECT_EQ(h->pNextFieldInfo, nullptr);
    EXPECT_EQ(f->cb, sizeof(FIELDINFO));
    // g, h appended as one chain, then f put before them with CMA_FIRST.
    ASSERT_TRUE(model->insertFields(g, 2, nullptr));  // g and h
    ASSERT_TRUE(model->insertFields(f, 1, reinterpret_cast<FIELDINFO*>(CMA_FIRST)));
    EXPECT_THAT(model->columns(), ElementsAre(f, g, h));
    EXPECT_FALSE(model->insertFields(f, 1, nullptr)) << "inserted already";

    FIELDINFO* all[] = {f, g, h};
    // All are inserted, so freeing is refused.
    EXPECT_FALSE(model->freeFields(all, 3));
    std::vector<FIELDINFO*> removed;
    ASSERT_TRUE(model->removeFields(&g, 1, removed));
    EXPECT_THAT(model->columns(), ElementsAre(f, h));
    // g is already out, so the removal of all three is refused and f and h stay.
    EXPECT_FALSE(model->removeFields(all, 3, removed)) << "g is out already";
    EXPECT_THAT(model->columns(), ElementsAre(f, h));
    // Once removed, g can be freed.
    ASSERT_TRUE(model->freeFields(&g, 1));
    EXPECT_EQ(model->findField(g), nullptr);
}

} // namespace
