/*
 * Keeps the dialog's settings in fixed fields, builds the system's file dialog record from them on
 * each displayDialog call, and runs it. The setters cut or refuse over-long text, so every field
 * stays zero-terminated. A run ended with OK moves the path to the chosen file's directory; the
 * query methods copy results out afterwards.
 */
#include "framework/services/OFileDialog.h"

#include "platform/api/ctl.h"
#include "platform/api/dosfile.h"

#include <cstdio>
#include <cstring>

namespace {

// Copies at most N - 1 characters and always terminates: a 40-character filter in the 32-byte
// filter field keeps its first 31.
template <size_t N>
void storeCut(char (&field)[N], const char* text)
{
    size_t len = text ? strnlen(text, N - 1) : 0;
    if (len)
        std::memcpy(field, text, len);
    field[len] = '\0';
}

// Copies the text with its terminator only when it is shorter than size: 10 characters need size
// 11. An empty text also returns 0, like a refusal.
ULONG copyIfShorter(const char* text, LONG size, char* buffer)
{
    size_t len = std::strlen(text);
    if (!buffer || size <= 0 || len >= static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, text, len + 1);
    return static_cast<ULONG>(len);
}

} // namespace

OFileDialog::OFileDialog(ULONG id, OWindow* parent, OWindow* owner) : ODialog(id, parent, owner)
{
    storeCut(title_, "Dateiauswahl");
    storeCut(filter_, "*.*");
    // When the directory cannot be queried, or setPath refuses it as too long, the path stays
    // empty.
    char cwd[CCHMAXPATH];
    ULONG size = sizeof cwd;
    if (DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(cwd), &size) == NO_ERROR)
        setPath(cwd);
}

BOOL OFileDialog::setTitle(char* title)
{
    storeCut(title_, title);
    return 1;
}

BOOL OFileDialog::setOKButtonText(char* text)
{
    storeCut(okText_, text);
    return 1;
}

BOOL OFileDialog::setFilter(char* filter)
{
    storeCut(filter_, filter);
    return 1;
}

BOOL OFileDialog::setPath(char* path)
{
    if (!path)
        return 0;
    // A 255-character path fits only if it already ends in '/'; without one it would need 256
    // characters plus the terminator, so it is refused.
    size_t len = strnlen(path, PATH_SIZE);
    const bool hasSeparator = len > 0 && path[len - 1] == '/';
    if (len + (hasSeparator ? 0 : 1) >= PATH_SIZE)
        return 0;
    std::memcpy(path_, path, len);
    if (!hasSeparator)
        path_[len++] = '/';
    path_[len] = '\0';
    return 1;
}

BOOL OFileDialog::setTypeList(char** types)
{
    // Takes at most TYPE_LIST_SIZE - 1 pointers and nulls the rest, so the stored list always ends
    // in null; extra entries are ignored.
    size_t n = 0;
    if (types)
        for (; n < TYPE_LIST_SIZE - 1 && types[n]; ++n)
            types_[n] = types[n];
    for (size_t i = n; i < TYPE_LIST_SIZE; ++i)
        types_[i] = nullptr;
    return 1;
}

ULONG OFileDialog::displayDialog()
{
    // Clearing drops the previous run's result; an unset OK text or type list stays null, leaving
    // the system's default.
    std::memset(&fileDlg_, 0, sizeof fileDlg_);
    fileDlg_.cbSize = sizeof fileDlg_;
    fileDlg_.fl = FDS_OPEN_DIALOG | FDS_CENTER;
    fileDlg_.pszTitle = title_;
    int n = std::snprintf(fileDlg_.szFullFile, sizeof fileDlg_.szFullFile, "%s%s", path_, filter_);
    if (n < 0 || static_cast<size_t>(n) >= sizeof fileDlg_.szFullFile)
        return 0;
    if (okText_[0])
        fileDlg_.pszOKButton = okText_;
    if (types_[0])
        fileDlg_.papszITypeList = types_;

    HWND parent = queryParent() ? queryParent()->handle() : queryParentHandle();
    HWND owner = queryOwner() ? queryOwner()->handle() : queryOwnerHandle();
    if (!WinFileDlg(parent, owner, &fileDlg_) || fileDlg_.lReturn != DID_OK)
        return 0;

    // The path becomes the chosen file's directory; one too long for the
    // field leaves it as it was.
    const char* slash = std::strrchr(fileDlg_.szFullFile, '/');
    if (slash) {
        // Counts the slash itself: for "C:/work/a.txt" the length is 8, storing "C:/work/".
        size_t len = static_cast<size_t>(slash - fileDlg_.szFullFile) + 1;
        if (len < PATH_SIZE) {
            std::memcpy(path_, fileDlg_.szFullFile, len);
            path_[len] = '\0';
        }
    }
    return 1;
}

ULONG OFileDialog::queryFullFile(LONG size, char* buffer) const
{
    return copyIfShorter(fileDlg_.szFullFile, size, buffer);
}

ULONG OFileDialog::queryLastPath(LONG size, char* buffer) const
{
    return copyIfShorter(path_, size, buffer);
}
