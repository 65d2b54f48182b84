/*
 * Fills a container control from a directory listing and switches its views. listDirectory turns
 * find results into sorted entries. ContainerPage builds its columns from field offsets taken from
 * a sample record, then inserts one record per entry, plus one level of children for each
 * subdirectory. ContainerPage handles the view and sort commands itself, while its
 * SelectionWatcher rewrites the selection label whenever the container reports an emphasis change.
 * ContainerWindow creates the frame's client, the dialog and the page in that order, and its
 * destructor unhooks the handlers before releasing them in reverse order.
 */
#include "tools/gallery/ContainerPage.h"

#include "framework/services/OFindFile.h"
#include "platform/api/ctl.h"

#include <algorithm>
#include <cstring>

namespace gallery {

namespace {

DirectoryEntry entryOf(const FILEFINDBUF3& f)
{
    DirectoryEntry e;
    e.name = f.achName;
    e.directory = f.attrFile & FILE_DIRECTORY;
    // Directories get size 0, so they show 0 bytes in the Size column and the selection text.
    e.size = e.directory ? 0 : f.cbFile;
    // The find buffer's year counts from 1980, so a stored 44 gives 2024.
    e.date = CDATE{static_cast<UCHAR>(f.fdateLastWrite.day), static_cast<UCHAR>(f.fdateLastWrite.month),
                   static_cast<USHORT>(1980 + f.fdateLastWrite.year)};
    // Seconds are stored in two-second units, so twosecs 15 gives 30.
    e.time = CTIME{static_cast<UCHAR>(f.ftimeLastWrite.hours), static_cast<UCHAR>(f.ftimeLastWrite.minutes),
                   static_cast<UCHAR>(f.ftimeLastWrite.twosecs * 2), 0};
    return e;
}

SHORT bySize(PRECORDCORE a, PRECORDCORE b, PVOID)
{
    ULONG sa = OContainerRecord::fromCore<FileRecord>(a)->size, sb = OContainerRecord::fromCore<FileRecord>(b)->size;
    // Orders larger sizes first; equal sizes compare as 0.
    return static_cast<SHORT>(sa > sb ? -1 : sa < sb ? 1 : 0);
}

HPOINTER iconOf(bool directory)
{
    return WinQuerySysPointer(HWND_DESKTOP, directory ? SPTR_FOLDER : SPTR_FILE, FALSE);
}

// These attributes are added to every view set by setView.
constexpr ULONG kAttributes = CA_CONTAINERTITLE | CA_TITLESEPARATOR | CA_DETAILSVIEWTITLES | CA_TREELINE;

} // namespace

std::vector<DirectoryEntry> listDirectory(const std::string& directory)
{
    std::vector<DirectoryEntry> out;
    OFindFile find;
    std::string pattern = directory + "/*";
    for (ULONG found = find.findFirst(pattern.c_str(), OFindFile::directory); found; found = find.findNext()) {
        const FILEFINDBUF3& f = find.queryFindBuffer();
        // The "." and ".." entries are skipped, so they never become records or get listed as
        // subdirectories in fill.
        if (std::strcmp(f.achName, ".") != 0 && std::strcmp(f.achName, "..") != 0)
            out.push_back(entryOf(f));
    }
    std::sort(out.begin(), out.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        // Directories come before files, and each group is ordered by byte-wise name comparison,
        // so a directory "zz" precedes a file "aa".
        return a.directory != b.directory ? a.directory : a.name < b.name;
    });
    return out;
}

FileRecord::FileRecord(OContainer* container, const DirectoryEntry& entry)
    : OContainerRecord(container), namePointer(name), size(entry.size), date(entry.date), time(entry.time)
{
    // snprintf truncates the name to the record's array and always terminates it; every string
    // pointer of the record, and namePointer, point into that array.
    std::snprintf(name, sizeof name, "%s", entry.name.c_str());
    pszIcon = pszName = pszText = pszTree = name;
    hptrIcon = hptrMiniIcon = iconOf(entry.directory);
}

// ---------------------------------------------------------------------------

OMsgResult ContainerPage::SelectionWatcher::event(LONG index, OWindow* source, const OMsg& msg)
{
    // The chain runs first, so the label update follows the other handling of the message.
    OMsgResult result = chainWithSource(index, source, msg);
    if (msg.msg() == WM_CONTROL && SHORT1FROMMP(msg.mp1()) == ID_CONTAINER && SHORT2FROMMP(msg.mp1()) == CN_EMPHASIS)
        WinSetDlgItemText(page_.page_.handle(), ID_SELECTION, page_.describeSelection().c_str());
    return result;
}

ContainerPage::ContainerPage(ODialog& page, const std::string& directory)
    : page_(page), watcher_(*this), title_(directory)
{
    container_ = std::make_unique<OContainer>(page.windowHandleFromID(ID_CONTAINER));
    addColumns();
    fill(directory);
    setView(CV_DETAIL);
    // The label is set once by hand, because the watcher only reacts to later emphasis changes.
    WinSetDlgItemText(page.handle(), ID_SELECTION, describeSelection().c_str());
    OCommandEventHandler::handleEventsFor(&page);
    watcher_.handleEventsFor(&page);
}

ContainerPage::~ContainerPage()
{
    // The handlers are removed in reverse order of registration, while page_ still exists.
    watcher_.stopHandlingEventsFor(&page_);
    OCommandEventHandler::stopHandlingEventsFor(&page_);
}

void ContainerPage::addColumns()
{
    // The offsets come from a record, as the columns read them.
    FileRecord* sample = container_->cnrNewRecord<FileRecord>(DirectoryEntry{});
    // The sample serves only to measure offsets and is freed before any column is made; if it
    // cannot be allocated, the container gets no columns.
    if (!sample)
        return;
    struct Spec {
        ULONG data, title;
        ULONG offset;
        const char* text;
    } specs[] = {
        {CFA_STRING | CFA_SEPARATOR, CFA_LEFT, sample->offsetOf(&sample->namePointer), "Name"},
        {CFA_ULONG | CFA_RIGHT | CFA_SEPARATOR, CFA_RIGHT, sample->offsetOf(&sample->size), "Size"},
        {CFA_DATE | CFA_CENTER | CFA_SEPARATOR, CFA_CENTER, sample->offsetOf(&sample->date), "Date"},
        {CFA_TIME | CFA_CENTER, CFA_CENTER, sample->offsetOf(&sample->time), "Time"},
    };
    OContainerRecord* samples[] = {sample};
    container_->cnrFreeRecord(samples, 1);
    for (const Spec& s : specs) {
        auto column = std::make_unique<OContainerColumn>(container_.get());
        if (FIELDINFO* f = column->queryFieldInfo()) {
            f->flData = s.data;
            // Every title is text, whatever the data type of its column.
            f->flTitle = s.title | CFA_STRING | CFA_HORZSEPARATOR;
            f->pTitleData = const_cast<char*>(s.text);
            f->offStruct = s.offset;
            container_->cnrInsertColumn(*column);
        }
        // The column is kept even when it has no field info, so columns_ holds one entry per spec.
        columns_.push_back(std::move(column));
    }
}

void ContainerPage::fill(const std::string& directory)
{
    for (const DirectoryEntry& e : listDirectory(directory)) {
        FileRecord* r = container_->cnrNewRecord<FileRecord>(e);
        if (!r)
            break;
        container_->cnrInsertRecord(*r);
        if (!e.directory)
            continue;
        // What a subdirectory holds shows below it in the tree view.
        for (const DirectoryEntry& inner : listDirectory(directory + "/" + e.name)) {
            FileRecord* child = container_->cnrNewRecord<FileRecord>(inner);
            if (!child)
                break;
            // The parent is set before insertion, so the child lands under its directory's record.
            child->queryInsertInfo().pRecordParent = r->core();
            container_->cnrInsertRecord(*child);
        }
    }
}

void ContainerPage::setView(ULONG view)
{
    view_ = view;
    OCnrInfo info;
    info.pszCnrTitle = title_.data();
    // The tree view is combined with CV_ICON.
    info.flWindowAttr = view | kAttributes | (view == CV_TREE ? CV_ICON : 0);
    container_->cnrSetInfo(info, OContainer::cnrTitle | OContainer::flWindowAttr);
}

void ContainerPage::sortBySize()
{
    // The comparator goes as the message's first parameter; the order it gives is largest first.
    WinSendMsg(container_->handle(), CM_SORTRECORD, reinterpret_cast<MPARAM>(bySize), nullptr);
}

std::string ContainerPage::describeSelection()
{
    HWND c = container_->handle();
    auto next = [c](PVOID after) {
        // Asks for the next selected record after the one given, starting from CMA_FIRST.
        return static_cast<PRECORDCORE>(WinSendMsg(c, CM_QUERYRECORDEMPHASIS, after, MPFROMSHORT(CRA_SELECTED)));
    };
    PRECORDCORE first = next(MPFROMLONG(CMA_FIRST));
    if (!first)
        return "Nothing selected";
    size_t count = 1;
    for (PRECORDCORE r = next(first); r; r = next(r))
        ++count;
    // With more than one selection only the count is shown, for example "3 selected".
    if (count > 1)
        return std::to_string(count) + " selected";
    const FileRecord* f = OContainerRecord::fromCore<FileRecord>(first);
    return std::string("Selected: ") + f->name + " (" + std::to_string(f->size) + " bytes)";
}

ULONG ContainerPage::evCommand(OCommandEvent& event)
{
    // 1 means the command was handled here; 0 leaves it to other handlers.
    switch (event.command()) {
    case ID_VIEW_DETAIL:
        setView(CV_DETAIL);
        return 1;
    case ID_VIEW_NAME:
        setView(CV_NAME);
        return 1;
    case ID_VIEW_ICON:
        setView(CV_ICON);
        return 1;
    case ID_VIEW_TREE:
        setView(CV_TREE);
        return 1;
    case ID_SORT:
        sortBySize();
        return 1;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------

ContainerWindow::ContainerWindow(const OModuleHandle& module, const std::string& directory, std::FILE* out,
                                 OPoint pos)
    : OFrame(2, nullptr, loadText(module, CONTAINER_TITLE_STRING).c_str(),
             FRAME_TITLEBAR | FRAME_SYSMENU | FRAME_SIZEBORDER | FRAME_MINMAX | FRAME_TASKLIST),
      log_(out)
{
    client_ = std::make_unique<OControl>(FID_CLIENT, this);
    dialog_ = std::make_unique<ODialog>(CONTAINER_DIALOG_ID, client_.get(), module);
    page_ = std::make_unique<ContainerPage>(*dialog_, directory);
    // The client is sized to the dialog only after the page has filled it.
    fitClientToDialog(*client_, *dialog_);
    log_.handleEventsFor(dialog_.get());
    focus_ = std::make_unique<FocusToDialog>(dialog_.get());
    // FocusToDialog is handed the dialog and watches the client.
    focus_->handleEventsFor(client_.get());
    placeFrame(*this, *client_, pos);
}

ContainerWindow::~ContainerWindow()
{
    focus_->stopHandlingEventsFor(client_.get());
    log_.stopHandlingEventsFor(dialog_.get());
    // The page goes first because its destructor unhooks from the dialog, which must still exist;
    // the client goes last because it holds the dialog.
    page_.reset();
    dialog_.reset();
    client_.reset();
}

} // namespace gallery
