// The framework's container classes: the sizes their records carry on this
// system, records of derived classes whose own fields live through
// allocation, insertion, painting and freeing, and the arrays the column
// operations hand the container.
#include "framework/core/fwtest.h"

#include "framework/compound/OContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace fwtest;

namespace {

// A record with fields of its own after the core, as a file list keeps them.
struct FileRecord : OContainerRecord {
    // Copies the name into the record's own buffer, cut to 39 characters by snprintf. namePointer
    // and the core's four text pointers all point at that buffer, so the strings the container
    // reads live inside the object.
    FileRecord(OContainer* container, const char* name, ULONG size) : OContainerRecord(container), size(size)
    {
        std::snprintf(this->name, sizeof this->name, "%s", name);
        namePointer = this->name;
        pszIcon = pszName = pszText = pszTree = this->name;
    }
    char name[40];
    // The Name column reads this pointer at its offset, so it must keep pointing at name.
    PSZ namePointer;
    ULONG size;
    CDATE date{1, 2, 2003};
    CTIME time{4, 5, 6, 0};
    // Stays 0xC0FFEE unless something writes over the end of the record; the intact check reads it
    // after each step.
    ULONG canary = 0xC0FFEE;
};

// What the container received of one message, read while it was handled.
class MessageProbe : public OEventHandler {
public:
    explicit MessageProbe(ULONG msg) : msg_(msg) {}
    // For the chosen message, records mp1 and the count from mp2's low word. It copies the
    // field-record pointers at once, since the array may not outlive the call. Every message is
    // then passed on along the chain.
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override
    {
        if (msg.msg() == msg_) {
            mp1.push_back(msg.mp1());
            count.push_back(SHORT1FROMMP(msg.mp2()));
            auto* fields = static_cast<PFIELDINFO*>(msg.mp1());
            contents.emplace_back(fields, fields + SHORT1FROMMP(msg.mp2()));
        }
        return chainWithSource(index, source, msg);
    }
    std::vector<void*> mp1;
    std::vector<ULONG> count;
    std::vector<std::vector<PFIELDINFO>> contents;

private:
    // The one message number this probe records.
    ULONG msg_;
};

// Gives each test a visible parent window and owns the containers made in it.
class ContainerClassesTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        parent = std::make_unique<TestWindow>(kPlainClass, nullptr, 1, ORect(0, 0, 420, 300), WS_VISIBLE);
    }
    void TearDown() override
    {
        // The containers are released before their parent window is destroyed.
        containers.clear();
        parent.reset();
        FwTest::TearDown();
    }
    OContainer& make(ULONG style = 0)
    {
        // Each container gets id 30 plus the number made before it, so ids differ within one test.
        HWND h = WinCreateWindow(parent->handle(), WC_ID(WC_CONTAINER), "", WS_VISIBLE | style, 10, 10, 400, 200,
                                 parent->handle(), HWND_TOP, 30 + static_cast<ULONG>(containers.size()), nullptr,
                                 nullptr);
        containers.push_back(std::make_unique<OContainer>(OWindowHandle(h)));
        return *containers.back();
    }
    // Walks the records in item order: first, then each next one, until the container returns
    // null.
    static std::vector<PRECORDCORE> inserted(OContainer& c)
    {
        std::vector<PRECORDCORE> out;
        for (auto* r = static_cast<PRECORDCORE>(WinSendMsg(c.handle(), CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
             r; r = static_cast<PRECORDCORE>(WinSendMsg(c.handle(), CM_QUERYRECORD, r, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))))
            out.push_back(r);
        return out;
    }

    std::unique_ptr<TestWindow> parent;
    std::vector<std::unique_ptr<OContainer>> containers;
};

} // namespace

TEST_F(ContainerClassesTest, SizesComeFromTheRecordsOfThisSystem)
{
    OContainer& c = make();
    OContainer& mini = make(CCS_MINIRECORDCORE);
    OCnrInfo info;
    OContainerColumn column(&c);
    OContainerRecord* plain = c.cnrNewRecord<OContainerRecord>();
    ASSERT_NE(plain, nullptr);
    // Storage too small for the record class is refused; the small core's
    // container still hands out room for the whole object.
    PRECORDCORE tooSmall = c.cnrAllocRecord(sizeof(OContainerRecord) - 1);
    // A FileRecord from the small-core container must still get storage for the whole object. The
    // writes below reach its last own bytes, which would leave the allocation if it were sized for
    // the small core.
    FileRecord* onMini = mini.cnrNewRecord<FileRecord>("mini", 1u);
    ASSERT_NE(onMini, nullptr);
    std::memset(onMini->name, 'x', sizeof onMini->name - 1);  // the object's last bytes are its own
    onMini->canary = 1;

    RECORDINSERT& ri = plain->queryInsertInfo();
    FIELDINFOINSERT& fi = column.queryInsertInfo();
    struct Case {
        const char* what;
        size_t got, want;
    } cases[] = {
        {"information record size field", info.cb, sizeof(CNRINFO)},
        {"information record otherwise zero", info.flWindowAttr | info.cRecords | info.cxTreeIndent, 0},
        {"field record", column.queryFieldInfo() ? column.queryFieldInfo()->cb : 0, sizeof(FIELDINFO)},
        {"column insertion record size", fi.cb, sizeof(FIELDINFOINSERT)},
        {"column insert-after", reinterpret_cast<uintptr_t>(fi.pFieldInfoOrder), 0},
        {"column invalidate flag", fi.fInvalidateFieldInfo, 1},
        {"column count", fi.cFieldInfoInsert, 1},
        {"record core of a record object", plain->cb, sizeof(RECORDCORE)},
        {"record insertion record size", ri.cb, sizeof(RECORDINSERT)},
        {"record insert-after", reinterpret_cast<uintptr_t>(ri.pRecordOrder), 0},
        {"record parent", reinterpret_cast<uintptr_t>(ri.pRecordParent), 0},
        {"record invalidate flag", ri.fInvalidateRecord, 1},
        {"record z-order", ri.zOrder, CMA_TOP},
        {"record count", ri.cRecordsInsert, 1},
        {"storage below the record class", reinterpret_cast<uintptr_t>(tooSmall), 0},
        {"small core of a record object", onMini->cb, sizeof(MINIRECORDCORE)},
        {"container of a record", reinterpret_cast<uintptr_t>(plain->queryContainer()),
         reinterpret_cast<uintptr_t>(&c)},
    };
    // Each case compares a value the classes filled in with the system structure's size or the
    // expected default, naming the case on failure.
    for (const Case& k : cases)
        EXPECT_EQ(k.got, k.want) << k.what;
}

// Shows four columns, each reading a FileRecord field at its offset in the detail view. The
// records are then checked whole after insertion, painting, a refused free, removal and the final
// free.
TEST_F(ContainerClassesTest, DerivedRecordFieldsSurviveTheirLife)
{
    OContainer& c = make(CCS_EXTENDSEL);
    OCnrInfo info;
    info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
    c.cnrSetInfo(info, OContainer::flWindowAttr);
    std::vector<FileRecord*> records;
    for (auto [name, size] : {std::pair{"alpha.tex", 100u}, {"beta.sty", 2000u}, {"gamma.cls", 30000u}}) {
        FileRecord* r = c.cnrNewRecord<FileRecord>(name, size);
        ASSERT_NE(r, nullptr);
        records.push_back(r);
    }
    FileRecord& sample = *records[0];
    struct ColumnSpec {
        OAttr data;
        ULONG offset;
        const char* title;
    } specs[] = {
        {OContainerColumn::string, sample.offsetOf(&sample.namePointer), "Name"},
        {OContainerColumn::ulong | OContainerColumn::right, sample.offsetOf(&sample.size), "Size"},
        {OContainerColumn::date, sample.offsetOf(&sample.date), "Date"},
        {OContainerColumn::time, sample.offsetOf(&sample.time), "Time"},
    };
    std::vector<std::unique_ptr<OContainerColumn>> columns;
    for (const ColumnSpec& s : specs) {
        auto col = std::make_unique<OContainerColumn>(&c);
        ASSERT_NE(col->queryFieldInfo(), nullptr);
        // Each column's data type comes from its spec, plus a separator; titles are static
        // strings.
        col->queryFieldInfo()->flData = s.data.value() | CFA_SEPARATOR;
        col->queryFieldInfo()->flTitle = CFA_STRING;
        col->queryFieldInfo()->pTitleData = const_cast<char*>(s.title);
        col->queryFieldInfo()->offStruct = s.offset;
        c.cnrInsertColumn(*col);
        // The column objects are kept alive, since the container goes on using their field
        // records.
        columns.push_back(std::move(col));
    }
    for (FileRecord* r : records)
        c.cnrInsertRecord(*r);
    // Selects and cursors the second record, so painting also draws emphasis.
    WinSendMsg(c.handle(), CM_SETRECORDEMPHASIS, records[1]->core(), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
    drain();  // paints the detail view, reading every column at its offset

    auto intact = [](FileRecord* r, const char* name, ULONG size) {
        return std::strcmp(r->name, name) == 0 && r->namePointer == r->name && r->size == size &&
               r->date.year == 2003 && r->time.seconds == 6 && r->canary == 0xC0FFEEu;
    };
    auto core = inserted(c);
    ASSERT_EQ(core.size(), 3u);
    // fromCore maps a core pointer from the container back to the same derived object.
    EXPECT_EQ(OContainerRecord::fromCore<FileRecord>(core[1]), records[1]);
    EXPECT_TRUE(intact(OContainerRecord::fromCore<FileRecord>(core[2]), "gamma.cls", 30000));

    // Freeing records that are still inserted is refused: they stay whole.
    OContainerRecord* all[] = {records[0], records[1], records[2]};
    c.cnrFreeRecord(all, 3);
    EXPECT_EQ(inserted(c).size(), 3u);
    EXPECT_TRUE(intact(records[0], "alpha.tex", 100));
    // After the refused free, invalidating and repainting reads the same records, which must still
    // hold their values.
    c.cnrInvalidateRecordTextChanged(all, 3);
    drain();
    EXPECT_TRUE(intact(records[1], "beta.sty", 2000));

    c.cnrRemoveRecord(all, 0);  // nothing named: nothing removed
    EXPECT_EQ(inserted(c).size(), 3u);
    // Removing all three empties the container without freeing them, so their fields can still be
    // read.
    c.cnrRemoveRecord(all, 3);
    EXPECT_TRUE(inserted(c).empty());
    EXPECT_TRUE(intact(records[2], "gamma.cls", 30000));
    c.cnrFreeRecord(all, 3);  // the storage goes back; ASan sees any later use

    OContainerColumn* cols[] = {columns[0].get(), columns[1].get(), columns[2].get(), columns[3].get()};
    // Columns are removed before they are freed; freeing clears each column's field record.
    c.cnrRemoveColumn(cols, 4);
    c.cnrFreeColumn(cols, 4);
    for (auto& col : columns)
        EXPECT_EQ(col->queryFieldInfo(), nullptr) << "a freed field record is not named any more";
}

TEST_F(ContainerClassesTest, ColumnArraysHandedToTheContainer)
{
    OContainer& c = make();
    OContainerColumn a(&c), b(&c), d(&c);
    for (OContainerColumn* col : {&a, &b, &d})
        c.cnrInsertColumn(*col);
    // Both probes are attached to the container, so they see its messages before passing them on.
    MessageProbe removes(CM_REMOVEDETAILFIELDINFO);
    MessageProbe frees(CM_FREEDETAILFIELDINFO);
    removes.handleEventsFor(&c);
    frees.handleEventsFor(&c);

    OContainerColumn* one[] = {&b};
    c.cnrRemoveColumn(one, 1);
    ASSERT_EQ(removes.mp1.size(), 1u);
    // One column: its own field-record member stands in for the array.
    auto* at = static_cast<char*>(removes.mp1[0]);
    EXPECT_TRUE(at >= reinterpret_cast<char*>(&b) && at < reinterpret_cast<char*>(&b) + sizeof b);
    EXPECT_EQ(removes.contents[0], std::vector<PFIELDINFO>{b.queryFieldInfo()});

    // Three: an array of their field records, made for the call.
    OContainerColumn* three[] = {&a, &b, &d};
    // b was removed by the single-column call, so it is inserted again, making all three inserted
    // for the next removal.
    c.cnrInsertColumn(b);
    c.cnrRemoveColumn(three, 3);
    ASSERT_EQ(removes.mp1.size(), 2u);
    EXPECT_EQ(removes.count[1], 3u);
    EXPECT_EQ(removes.contents[1], (std::vector<PFIELDINFO>{a.queryFieldInfo(), b.queryFieldInfo(), d.queryFieldInfo()}));
    for (OContainerColumn* col : three)
        EXPECT_FALSE(reinterpret_cast<char*>(removes.mp1[1]) >= reinterpret_cast<char*>(col) &&
                     reinterpret_cast<char*>(removes.mp1[1]) < reinterpret_cast<char*>(col) + sizeof *col);

    // A free is sent once for all three columns, with a count of 3, and the columns' field records
    // become null.
    c.cnrFreeColumn(three, 3);
    ASSERT_EQ(frees.count.size(), 1u);
    EXPECT_EQ(frees.count[0], 3u);
    EXPECT_EQ(a.queryFieldInfo(), nullptr);
    // The probes are detached from the container before they go out of scope.
    frees.stopHandlingEventsFor(&c);
    removes.stopHandlingEventsFor(&c);
}
