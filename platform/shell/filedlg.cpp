// WinFileDlg: the standard file dialog, a modal dialog built on the spot
// from the predefined controls, like the message box. What it shows and
// what a typed name means is filedlg::Model; this file makes the windows,
// lays them out and answers their notifications.
#include "platform/api/ctl.h"
#include "platform/api/filedlg.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/dialogbuild.h"
#include "platform/controls/framestate.h"
#include "platform/controls/look.h"
#include "platform/shell/filedlgmodel.h"
#include "platform/shell/filedlgtext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The labels' ids: each label stands right before its control, so that its
// mnemonic hands the focus on to it.
constexpr ULONG kDirectoryLabel = 0x2F11;
// Each label needs an id of its own that does not collide with the FDID_ ids of the dialog's
// controls.
constexpr ULONG kNameLabel = 0x2F12;
constexpr ULONG kTypeLabel = 0x2F13;
constexpr ULONG kDirectoriesLabel = 0x2F14;
constexpr ULONG kFilesLabel = 0x2F15;
// Caps how many entries of the caller's type list are read, in case the list never ends with a
// null pointer.
constexpr size_t kMaxTypes = 1000;

// Lives on WinFileDlg's stack for the whole modal loop. The window's QWL_USER pointer leads
// fileDlgProc to it, and the model holds the state that the controls only mirror.
struct Dialog {
    HWND hwnd = 0;
    PFILEDLG record = nullptr;
    const filedlg::Texts* texts = nullptr;
    filedlg::Model model;
    // Combo entry k, for k > 0, is types[k - 1], because build inserts the all-files text as entry
    // 0.
    std::vector<std::string> types;  // the type box's entries after the first

    HWND item(ULONG id) const { return WinWindowFromID(hwnd, id); }

    std::string itemText(ULONG id) const
    {
        // A negative length is clamped to 0. The extra byte holds the terminator, and the final
        // resize drops it along with anything after a shorter copy.
        LONG len = WinQueryDlgItemTextLength(hwnd, id);
        std::string text(static_cast<size_t>(std::max<LONG>(len, 0)) + 1, '\0');
        WinQueryDlgItemText(hwnd, id, static_cast<LONG>(text.size()), text.data());
        text.resize(std::strlen(text.c_str()));
        return text;
    }

    std::string selectedText(ULONG id) const
    {
        // A negative index means nothing is selected, and every caller treats the resulting empty
        // string as "do nothing".
        SHORT index = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
        if (index < 0)
            return {};
        LONG len = LONGFROMMR(WinSendDlgItemMsg(hwnd, id, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(index), nullptr));
        if (len < 0)
            return {};
        std::string text(static_cast<size_t>(len) + 1, '\0');
        WinSendDlgItemMsg(hwnd, id, LM_QUERYITEMTEXT, MPFROM2SHORT(index, static_cast<USHORT>(text.size())),
                          text.data());
        text.resize(std::strlen(text.c_str()));
        return text;
    }

    void fillList(ULONG id, const std::vector<std::string>& names)
    {
        // Clears the list first so that repeated refills replace the entries instead of adding to
        // them.
        WinSendDlgItemMsg(hwnd, id, LM_DELETEALL, nullptr, nullptr);
        for (const std::string& name : names)
            WinSendDlgItemMsg(hwnd, id, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(name.c_str()));
    }

    // The directory as far as it fits, its start given up first.
    void showDirectory()
    {
        HWND field = item(FDID_DIRECTORY);
        SWP swp{};
        WinQueryWindowPos(field, &swp);
        std::string shown = model.directory();
        // When the path is too wide, leading characters are dropped one at a time until "..." plus
        // the rest fits. For "/home/user/projects" this might give "...user/projects", and at
        // worst, when nothing fits, just "...".
        if (plat::look::textExtent(field, shown, 0).cx > swp.cx) {
            size_t cut = 1;
            while (cut < shown.size() &&
                   plat::look::textExtent(field, "..." + shown.substr(cut), 0).cx > swp.cx)
                ++cut;
            shown = "..." + shown.substr(cut);
        }
        WinSetWindowText(field, shown.c_str());
    }

    // Must follow every change of the model's directory, so that the label and both lists show the
    // same place.
    void refill()
    {
        showDirectory();
        fillList(FDID_DIRECTORIES, model.directories());
        fillList(FDID_FILES, model.files());
    }

    void showInName(const std::string& text)
    {
        WinSetDlgItemText(hwnd, FDID_NAME, text.c_str());
        // Selecting the whole text means typing replaces it instead of adding to it.
        WinSendDlgItemMsg(hwnd, FDID_NAME, EM_SETSEL, MPFROM2SHORT(0, static_cast<USHORT>(text.size())), nullptr);
    }

    void choose(const std::string& path)
    {
        // snprintf cuts the path to the record's buffer and always terminates it. WinDismissDlg
        // then makes WinProcessDlg return DID_OK.
        std::snprintf(record->szFullFile, sizeof record->szFullFile, "%s", path.c_str());
        WinDismissDlg(hwnd, DID_OK);
    }

    void complain(const char* format, const std::string& typed)
    {
        // Format length plus name plus 1 is enough, because the two characters of "%s" give way to
        // the name. A format without "%s" ignores the extra argument.
        std::vector<char> text(std::strlen(format) + typed.size() + 1);
        std::snprintf(text.data(), text.size(), format, typed.c_str());
        char title[256] = "";
        WinQueryWindowText(hwnd, sizeof title, title);
        WinMessageBox(HWND_DESKTOP, hwnd, text.data(), title, 0, MB_OK | MB_ERROR);
        // Gives the focus back to the name field so the user can correct the text right away.
        WinSetFocus(HWND_DESKTOP, item(FDID_NAME));
    }

    // OK, or Enter where the default button takes it.
    void takeName()
    {
        const std::string typed = itemText(FDID_NAME);
        std::string chosen;
        switch (model.take(typed, chosen)) {
        case filedlg::Model::Outcome::Nothing:
            break;
        case filedlg::Model::Outcome::EnteredDirectory:
        case filedlg::Model::Outcome::NewFilter:
            refill();
            showInName(model.filter());
            break;
        case filedlg::Model::Outcome::Chosen:
            choose(chosen);
            break;
        case filedlg::Model::Outcome::NoDirectory:
            complain(texts->noDirectory, typed);
            break;
        case filedlg::Model::Outcome::TooLong:
            complain(texts->tooLong, typed);
            break;
        }
    }

    void enterSelectedDirectory()
    {
        std::string name = selectedText(FDID_DIRECTORIES);
        // Nothing selected, or a target that is not a directory, leaves the dialog unchanged.
        if (name.empty() || !model.enter(name))
            return;
        refill();
        showInName(model.filter());
    }

    void chooseSelectedFile()
    {
        std::string name = selectedText(FDID_FILES);
        if (!name.empty())
            choose(filedlg::normalPath(name, model.directory()));
    }

    void typeChosen()
    {
        SHORT index = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, FDID_TYPE, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
        std::string filter = "*";
        // Entry 0 (all files), no selection (-1) and an index past the list all fall back to "*".
        // Only the files list is refilled, because subdirectories do not depend on the filter.
        if (index > 0 && static_cast<size_t>(index) <= types.size()) {
            if (!filedlg::hasWildcard(types[static_cast<size_t>(index) - 1]))
                return;  // a type name without a pattern does not filter
            filter = types[static_cast<size_t>(index) - 1];
        }
        model.setFilter(filter);
        fillList(FDID_FILES, model.files());
        showInName(filter);
    }
};

MRESULT fileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The pointer is null before WinFileDlg sets it and after it is cleared, and in those times
    // every message goes only to WinDefDlgProc.
    auto* d = static_cast<Dialog*>(WinQueryWindowPtr(hwnd, QWL_USER));
    if (d) {
        switch (msg) {
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
            case DID_OK: d->takeName(); break;
            case DID_CANCEL: WinDismissDlg(hwnd, DID_CANCEL); break;
            default: break;
            }
            // Returning here keeps DID_OK away from the default processing, so only takeName
            // decides whether the dialog closes.
            return nullptr;
        case WM_CONTROL: {
            const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
            // LN_ENTER on the directory list enters the directory, LN_SELECT on the file list
            // copies the name into the name field, and LN_ENTER on the file list chooses the file.
            if (id == FDID_DIRECTORIES && code == LN_ENTER)
                d->enterSelectedDirectory();
            else if (id == FDID_FILES && code == LN_SELECT)
                d->showInName(d->selectedText(FDID_FILES));
            else if (id == FDID_FILES && code == LN_ENTER)
                d->chooseSelectedFile();
            else if (id == FDID_TYPE && code == CBN_LBSELECT)
                d->typeChosen();
            // Other control notifications are consumed here and never reach WinDefDlgProc.
            return nullptr;
        }
        default:
            break;
        }
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

HWND control(HWND box, ULONG classId, const char* text, ULONG style, const RECTL& r, ULONG id)
{
    // Turns the rectangle into a position and a size. HWND_BOTTOM places each new control behind
    // those made before it, so the sibling order follows the order of creation.
    return WinCreateWindow(box, WC_ID(classId), text, WS_VISIBLE | style, r.xLeft, r.yBottom, r.xRight - r.xLeft,
                           r.yTop - r.yBottom, box, HWND_BOTTOM, id, nullptr, nullptr);
}

// Makes and places the controls; false when one cannot be made.
bool build(Dialog& d)
{
    HWND box = d.hwnd;
    const filedlg::Texts& t = *d.texts;
    // "Xg" measures both the ascent and the descent. The line height is at least 12.
    const LONG h = std::max<LONG>(plat::look::textExtent(box, "Xg").cy, 12);
    const LONG m = 10, gap = 6, fieldH = h + 8, buttonH = h + 10, listH = 12 * h;
    LONG buttonW = 80;
    const char* okText = d.record->pszOKButton && *d.record->pszOKButton ? d.record->pszOKButton : t.ok;
    for (const char* text : {okText, t.cancel})
        buttonW = std::max<LONG>(buttonW, plat::look::textExtent(box, text).cx + 24);
    const LONG cx = 480;
    // Adds up the rows from the top margin to the bottom margin. With h = 12, fieldH is 20,
    // buttonH 22 and listH 144, which makes cy 304.
    const LONG cy = m + h + gap + h + fieldH + gap + h + fieldH + gap + h + listH + 2 * gap + buttonH + m;

    plat::dialog::placeFrame(box, 0, 0, cx, cy);
    // Controls sit inside the frame, so every coordinate below is shifted by the frame's insets.
    const plat::frame::Insets in = plat::frame::frameInsets(box);
    const LONG left = in.left + m, right = in.left + cx - m;
    // Works as a cursor moving down. Each row is cut from the current top, and top is then lowered
    // by that row's height plus any gap.
    LONG top = in.bottom + cy - m;
    // An x of -1 means the full width, from left to right.
    auto row = [&](LONG height, LONG x0 = -1, LONG x1 = -1) {
        RECTL r{x0 < 0 ? left : x0, top - height, x1 < 0 ? right : x1, top};
        return r;
    };
    bool ok = true;
    // Records a failure without stopping, so every control is attempted and the result is checked
    // once at the end.
    auto made = [&](HWND w) { ok = ok && w != 0; };

    // The directory.
    const LONG labelW = plat::look::textExtent(box, t.directory).cx + 6;
    made(control(box, WC_STATIC, t.directory, SS_TEXT | DT_LEFT | DT_VCENTER, row(h, left, left + labelW),
                 kDirectoryLabel));
    made(control(box, WC_STATIC, "", SS_TEXT | DT_LEFT | DT_VCENTER, row(h, left + labelW), FDID_DIRECTORY));
    top -= h + gap;
    // The name.
    made(control(box, WC_STATIC, t.fileName, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, row(h), kNameLabel));
    top -= h;
    // The text limit of CCHMAXPATH - 1 leaves room for the terminator in a path buffer.
    ENTRYFDATA efd{sizeof(ENTRYFDATA), static_cast<USHORT>(CCHMAXPATH - 1), 0, 0};
    made(WinCreateWindow(box, WC_ID(WC_ENTRYFIELD), "", WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOSCROLL | ES_MARGIN,
                         left, top - fieldH, right - left, fieldH, box, HWND_BOTTOM, FDID_NAME, &efd, nullptr));
    top -= fieldH + gap;
    // The types: a drop-down list, as high as its open list when made.
    made(control(box, WC_STATIC, t.fileType, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, row(h), kTypeLabel));
    top -= h;
    // The window includes room for eight lines of the open list below the field.
    made(control(box, WC_COMBOBOX, "", WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, row(fieldH + 8 * h), FDID_TYPE));
    top -= fieldH + gap;
    // The two lists side by side.
    const LONG columnW = (right - left - gap) / 2;
    made(control(box, WC_STATIC, t.directories, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC,
                 row(h, left, left + columnW), kDirectoriesLabel));
    top -= h;
    made(control(box, WC_LISTBOX, "", WS_TABSTOP | WS_GROUP, row(listH, left, left + columnW), FDID_DIRECTORIES));
    // Moves back up to the label row so that the second column lines up with the first.
    top += h;
    made(control(box, WC_STATIC, t.files, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC,
                 row(h, right - columnW, right), kFilesLabel));
    top -= h;
    made(control(box, WC_LISTBOX, "", WS_TABSTOP | WS_GROUP, row(listH, right - columnW, right), FDID_FILES));
    // OK and Cancel at the bottom left.
    const LONG by = in.bottom + m;
    made(WinCreateWindow(box, WC_ID(WC_BUTTON), okText, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT,
                         left, by, buttonW, buttonH, box, HWND_BOTTOM, DID_OK, nullptr, nullptr));
    made(WinCreateWindow(box, WC_ID(WC_BUTTON), t.cancel, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, left + buttonW + gap,
                         by, buttonW, buttonH, box, HWND_BOTTOM, DID_CANCEL, nullptr, nullptr));
    if (!ok)
        return false;

    WinSendDlgItemMsg(box, FDID_TYPE, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(t.allFiles));
    for (const std::string& type : d.types)
        WinSendDlgItemMsg(box, FDID_TYPE, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                          MPFROMP(type.c_str()));
    // Nothing handles this selection, since fileDlgProc is not yet installed, so the model's
    // starting filter is kept.
    WinSendDlgItemMsg(box, FDID_TYPE, LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
    return true;
}

void place(HWND box, HWND owner, const FILEDLG& record)
{
    SWP swp{};
    WinQueryWindowPos(box, &swp);
    // Only SWP_MOVE and SWP_ZORDER are given, so the zero size is ignored and the size set by
    // build stays.
    POINTL at = (record.fl & FDS_CENTER) ? plat::dialog::centreOn(owner, swp.cx, swp.cy)
                                         : POINTL{record.x, record.y};
    WinSetWindowPos(box, HWND_TOP, at.x, at.y, 0, 0, SWP_MOVE | SWP_ZORDER);
}

} // namespace

HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild)
{
    // A missing record gets no error code. A record of the wrong size gets FDS_ERR_BAD_RECORD, and
    // both return 0.
    if (!pfild || pfild->cbSize != sizeof(FILEDLG)) {
        if (pfild)
            pfild->lSRC = FDS_ERR_BAD_RECORD;
        return 0;
    }
    // The outputs are reset before any later check can fail, so a failure always leaves lReturn at
    // 0.
    pfild->lReturn = 0;
    pfild->lSRC = FDS_SUCCESSFUL;
    if (!WinQueryQueueOfThread()) {
        pfild->lSRC = FDS_ERR_NO_QUEUE;
        return 0;
    }
    // The start text must end within its buffer, because start and every later read treat it as a
    // C string.
    if (!std::memchr(pfild->szFullFile, '\0', sizeof pfild->szFullFile)) {
        pfild->lSRC = FDS_ERR_BAD_START;
        return 0;
    }
    // A missing or invalid parent becomes the desktop. An owner that is the desktop or no longer a
    // window is dropped.
    if (!hwndParent || !WinIsWindow(0, hwndParent))
        hwndParent = HWND_DESKTOP;
    if (hwndOwner && (hwndOwner == HWND_DESKTOP || !WinIsWindow(0, hwndOwner)))
        hwndOwner = 0;

    Dialog d;
    d.record = pfild;
    d.texts = &filedlg::texts(filedlg::currentLanguage());
    // The list ends at the first null pointer, or after kMaxTypes entries.
    if (pfild->papszITypeList)
        for (size_t i = 0; i < kMaxTypes && pfild->papszITypeList[i]; ++i)
            d.types.emplace_back(pfild->papszITypeList[i]);
    d.model.start(pfild->szFullFile);

    // The caller's title comes first. Otherwise FDS_SAVEAS_DIALOG picks the save title over the
    // open title.
    const char* title = pfild->pszTitle ? pfild->pszTitle
                        : (pfild->fl & FDS_SAVEAS_DIALOG) ? d.texts->saveTitle
                                                          : d.texts->openTitle;
    d.hwnd = plat::dialog::createFrame(hwndParent, hwndOwner, title, 0, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 0,
                                       FDID_DIALOG, nullptr);
    // A frame that was made but could not be filled is destroyed before the failure is reported.
    if (!d.hwnd || !build(d)) {
        if (d.hwnd)
            WinDestroyWindow(d.hwnd);
        pfild->lSRC = FDS_ERR_NO_WINDOW;
        return 0;
    }
    place(d.hwnd, hwndOwner, *pfild);
    // The lists and name are filled before the procedure is installed, so none of their
    // notifications reach the handlers.
    d.refill();
    d.showInName(d.model.startName());
    // The pointer is set before subclassing, so the first message fileDlgProc sees already finds
    // the Dialog.
    WinSetWindowPtr(d.hwnd, QWL_USER, &d);
    WinSubclassWindow(d.hwnd, fileDlgProc);
    if (plat::frame::State* st = plat::frame::stateOf(d.hwnd))
        st->dialogFocus = d.item(FDID_NAME);

    // The handle is kept for the return value, because the window no longer exists when WinFileDlg
    // returns.
    const HWND ran = d.hwnd;
    ULONG result = WinProcessDlg(d.hwnd);
    // The window may already be gone when the loop ends. The pointer is cleared first, so messages
    // sent while it is destroyed no longer reach the Dialog.
    if (WinIsWindow(0, d.hwnd)) {
        WinSetWindowPtr(d.hwnd, QWL_USER, nullptr);
        WinDestroyWindow(d.hwnd);
    }
    // Any result other than DID_OK, for example closing from the system menu, counts as Cancel.
    pfild->lReturn = result == DID_OK ? DID_OK : DID_CANCEL;
    return ran;
}
