// The gallery's container page: a dialog (template CONTAINER_DIALOG_ID)
// whose container lists a directory, with buttons that switch between the
// detail, name, icon and tree views and sort by size, and a line that names
// the selection. The tree view shows what the subdirectories hold.
//
// ContainerPage works on any window loaded from that template, so the page
// can fill a window of its own (ContainerWindow, `gallery --container DIR`)
// or a notebook page.
#pragma once

#include "framework/compound/OContainer.h"
#include "framework/core/OCommandEventHandler.h"
#include "framework/core/OControl.h"
#include "framework/core/ODialog.h"
#include "framework/core/OFrame.h"
#include "platform/api/dosfile.h"
#include "tools/gallery/Gallery.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace gallery {

enum : ULONG {
    CONTAINER_DIALOG_ID = 200,
    CONTAINER_TITLE_STRING = 4,
    ID_CONTAINER = 401,
    ID_VIEW_DETAIL = 411,
    ID_VIEW_NAME = 412,
    ID_VIEW_ICON = 413,
    ID_VIEW_TREE = 414,
    ID_SORT = 415,
    ID_SELECTION = 416,
};

// One entry of a listed directory.
struct DirectoryEntry {
    std::string name;
    bool directory = false;
    ULONG size = 0;
    CDATE date{};
    CTIME time{};
};

// The entries of a directory (without "." and ".."), directories first,
// each group by name. Empty when it cannot be read.
std::vector<DirectoryEntry> listDirectory(const std::string& directory);

// A record of the listing: the entry's own fields after the core.
struct FileRecord : OContainerRecord {
    FileRecord(OContainer* container, const DirectoryEntry& entry);

    char name[CCHMAXPATHCOMP];
    PSZ namePointer;  // the Name column reads a string pointer
    ULONG size;
    CDATE date;
    CTIME time;
};

class ContainerPage : public OCommandEventHandler {
public:
    // Fills the container of `page` with the directory.
    ContainerPage(ODialog& page, const std::string& directory);
    ~ContainerPage() override;

    ContainerPage(const ContainerPage&) = delete;
    ContainerPage& operator=(const ContainerPage&) = delete;

    // The view buttons and Sort.
    ULONG evCommand(OCommandEvent& event) override;

    OContainer& container() { return *container_; }
    // CV_DETAIL, CV_NAME, CV_ICON or CV_TREE, with the attributes the page uses.
    void setView(ULONG view);
    // Largest first, directories last.
    void sortBySize();
    // The text of the selection line, from the records selected now.
    std::string describeSelection();

private:
    // Keeps the selection line current as the container reports changes.
    class SelectionWatcher : public OEventHandler {
    public:
        explicit SelectionWatcher(ContainerPage& page) : page_(page) {}
        OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;

    private:
        ContainerPage& page_;
    };

    void addColumns();
    void fill(const std::string& directory);

    ODialog& page_;
    std::unique_ptr<OContainer> container_;
    std::vector<std::unique_ptr<OContainerColumn>> columns_;
    SelectionWatcher watcher_;
    std::string title_;
    ULONG view_ = CV_DETAIL;
};

// The page in a window of its own, printing the notifications that reach it.
class ContainerWindow : public OFrame {
public:
    ContainerWindow(const OModuleHandle& module, const std::string& directory, std::FILE* out,
                    OPoint pos = OPoint(-1, -1));
    ~ContainerWindow() override;

    ContainerPage& page() { return *page_; }
    ODialog& dialog() { return *dialog_; }

private:
    std::unique_ptr<OControl> client_;
    std::unique_ptr<ODialog> dialog_;
    std::unique_ptr<ContainerPage> page_;
    std::unique_ptr<FocusToDialog> focus_;
    NotificationLog log_;
};

} // namespace gallery
