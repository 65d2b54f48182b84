// The system's standard file dialog with a title, an OK button text, a file
// type list, a filter and a start directory. After a file was chosen the
// path is the directory of that file, so the next dialog starts there.
#pragma once

#include "framework/core/ODialog.h"
#include "platform/api/filedlg.h"

class OFileDialog : public ODialog {
public:
    static constexpr size_t TITLE_SIZE = 60;     // at most 59 characters
    static constexpr size_t OKTEXT_SIZE = 60;    // at most 59 characters
    static constexpr size_t FILTER_SIZE = 32;    // at most 31 characters
    static constexpr size_t PATH_SIZE = 256;     // at most 255 characters, '/' at the end
    static constexpr size_t TYPE_LIST_SIZE = 8;  // 7 names and the null

    // Title "Dateiauswahl", the system's OK text, filter "*.*", and the
    // current directory as the path (empty, which the dialog takes as the
    // current directory, when it cannot be stored).
    OFileDialog(ULONG id, OWindow* parent, OWindow* owner);

    // A text too long for the field is cut to the field's capacity; a null
    // text is an empty one. Return 1.
    BOOL setTitle(char* title);
    BOOL setOKButtonText(char* text);
    BOOL setFilter(char* filter);
    // Stores the path with a '/' appended unless it ends with one (an empty
    // path becomes "/"). 0, keeping the old path, for a null path or one
    // that cannot be stored whole with its separator.
    BOOL setPath(char* path);
    // Keeps the pointers of the null-terminated list, at most 7; the caller
    // keeps the strings. A null list clears it. Returns 1.
    BOOL setTypeList(char** types);

    using ODialog::displayDialog;
    // Runs the dialog: 1 when the user chose a file with OK, otherwise 0.
    ULONG displayDialog();

    // Copy the full file name of the last dialog, or the path, when it is
    // shorter than the buffer size, and return its length; otherwise 0.
    ULONG queryFullFile(LONG size, char* buffer) const;
    ULONG queryLastPath(LONG size, char* buffer) const;

    const FILEDLG& queryFileDlg() const { return fileDlg_; }

private:
    FILEDLG fileDlg_{};
    char title_[TITLE_SIZE] = {};
    char okText_[OKTEXT_SIZE] = {};
    char filter_[FILTER_SIZE] = {};
    char path_[PATH_SIZE] = {};
    char* types_[TYPE_LIST_SIZE] = {};
};
