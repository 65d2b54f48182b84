// The file dialog's texts in English and German (code page 850), and the
// language in force.
#pragma once

#include "platform/api/base.h"

namespace filedlg {

struct Texts {
    const char* openTitle;
    const char* saveTitle;
    const char* directory;     // before the directory shown at the top
    const char* fileName;
    const char* fileType;
    const char* directories;
    const char* files;
    const char* allFiles;      // the first entry of the type box
    const char* ok;
    const char* cancel;
    const char* noDirectory;   // message: the directory of a typed name is missing; "%s" the name
    const char* tooLong;       // message: a typed name is too long for a path
};

const Texts& texts(ULONG language);
// The language set by the program, else the locale's.
ULONG currentLanguage();
// FDLANG_GERMAN when the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty begins with "de"; FDLANG_ENGLISH otherwise.
ULONG localeLanguage();

} // namespace filedlg
