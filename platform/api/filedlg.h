// The standard file dialog: a modal dialog of the layer's own, built from
// the predefined controls, in which the user picks a file by name.
//
// The dialog shows the directory, a file-name field, a combination box of
// file types, the list of subdirectories (with ".." above the root) and the
// sorted list of the files that match the filter, and OK and Cancel.
// Keyboard: Tab goes round the controls; Enter in the name field enters a
// directory that is typed, takes a typed pattern ('*' or '?') as the new
// filter, and otherwise chooses the file; Enter or a double click in the
// directory list enters the directory, in the file list chooses the file;
// Esc cancels. The dialog never changes the current directory of the
// process. A file chosen need not exist (a program may save under the
// name); its directory must.
#pragma once

#include "platform/api/base.h"
#include "platform/api/dosfile.h"

// Flags (fl).
constexpr ULONG FDS_CENTER = 0x00000001;         // centred on the owner; else at (x, y) in the parent
constexpr ULONG FDS_OPEN_DIALOG = 0x00000100;    // default title "Open"
constexpr ULONG FDS_SAVEAS_DIALOG = 0x00000200;  // default title "Save as"

// lSRC: how the call went.
constexpr LONG FDS_SUCCESSFUL = 0;
constexpr LONG FDS_ERR_BAD_RECORD = 1;    // a null record, or cbSize is not sizeof(FILEDLG)
constexpr LONG FDS_ERR_NO_QUEUE = 2;      // the calling thread has no message queue
constexpr LONG FDS_ERR_BAD_START = 3;     // szFullFile holds no terminating zero
constexpr LONG FDS_ERR_NO_WINDOW = 4;     // the dialog could not be made

// Window ids of the dialog's controls (values of our own); OK and Cancel
// are DID_OK and DID_CANCEL.
constexpr ULONG FDID_DIALOG = 0x2F00;       // the dialog window itself
constexpr ULONG FDID_DIRECTORY = 0x2F01;    // static text: the directory the lists show
constexpr ULONG FDID_NAME = 0x2F02;         // entry field: the file name, or a pattern
constexpr ULONG FDID_TYPE = 0x2F03;         // drop-down list of file types
constexpr ULONG FDID_DIRECTORIES = 0x2F04;  // list box of subdirectories
constexpr ULONG FDID_FILES = 0x2F05;        // list box of files

// The record. It carries pointers, so its size is the host's: callers put
// sizeof(FILEDLG) into cbSize.
struct FILEDLG {
    ULONG cbSize;
    ULONG fl;                 // FDS_*
    ULONG ulUser;             // the caller's, untouched
    LONG lReturn;             // out: DID_OK or DID_CANCEL (0 when the dialog did not run)
    LONG lSRC;                // out: FDS_SUCCESSFUL or FDS_ERR_*
    PSZ pszTitle;             // null: the default title of the kind
    PSZ pszOKButton;          // null or empty: "OK"
    PSZ* papszITypeList;      // file type names ending with a null, or null
    LONG x;                   // without FDS_CENTER: the lower left corner in the parent
    LONG y;
    // In: a start directory and a file name or pattern ("/x/y/*.tex"; no
    // directory: the current one; no pattern: "*"). Out, after OK: the
    // chosen file as an absolute path.
    CHAR szFullFile[CCHMAXPATH];
};
using PFILEDLG = FILEDLG*;

// Runs the dialog modally on the calling thread (sends from other threads
// are served meanwhile). Returns non-zero when the dialog ran, whatever the
// user chose (lReturn tells), and 0 when it could not (lSRC tells). The
// window is destroyed when the call returns; the handle is not reused.
HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild);

// The language of the dialog's labels. The record has no field for it: it
// follows the locale (LC_ALL, else LC_MESSAGES, else LANG; a value
// beginning with "de" is German, any other English) unless the program sets
// it for the process.
constexpr ULONG FDLANG_LOCALE = 0;
constexpr ULONG FDLANG_ENGLISH = 44;
constexpr ULONG FDLANG_GERMAN = 49;
// FALSE for a value not listed above.
BOOL WinSetFileDlgLanguage(ULONG ulLanguage);
// The language in force: FDLANG_ENGLISH or FDLANG_GERMAN.
ULONG WinQueryFileDlgLanguage();
