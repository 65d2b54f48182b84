/*
 * Holds the dialog's texts as two constant tables, and picks one by a language that the program
 * may set. WinSetFileDlgLanguage stores that setting atomically. FDLANG_LOCALE means the
 * environment is read again on each currentLanguage call instead of being fixed once.
 */
#include "platform/shell/filedlgtext.h"

#include "platform/api/filedlg.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace filedlg {

namespace {

constexpr Texts kEnglish{
    "Open",
    "Save as",
    "Directory:",
    "~File name:",
    "~Type of file:",
    "~Directories:",
    "F~iles:",
    "<All files>",
    "OK",
    "Cancel",
    "There is no directory for %s.",
    "The name is too long.",
};

// Code page 850: \x99 is "O with diaeresis", \x84 "a with diaeresis".
constexpr Texts kGerman{
    "\x99"
    "ffnen",
    "Speichern unter",
    "Verzeichnis:",
    "~Dateiname:",
    "Datei~typ:",
    "~Verzeichnisse:",
    "Datei~en:",
    "<Alle Dateien>",
    "OK",
    "Abbrechen",
    "Zu %s gibt es kein Verzeichnis.",
    "Der Name ist zu lang.",
};

std::atomic<ULONG> chosenLanguage{FDLANG_LOCALE};

} // namespace

const Texts& texts(ULONG language)
{
    // Any value other than FDLANG_GERMAN gets the English texts.
    return language == FDLANG_GERMAN ? kGerman : kEnglish;
}

ULONG localeLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::strncmp(value, "de", 2) == 0 ? FDLANG_GERMAN : FDLANG_ENGLISH;
    }
    return FDLANG_ENGLISH;
}

ULONG currentLanguage()
{
    ULONG chosen = chosenLanguage.load();
    return chosen == FDLANG_LOCALE ? localeLanguage() : chosen;
}

} // namespace filedlg

BOOL WinSetFileDlgLanguage(ULONG ulLanguage)
{
    // Values other than these three are refused, and the stored language stays unchanged.
    if (ulLanguage != FDLANG_LOCALE && ulLanguage != FDLANG_ENGLISH && ulLanguage != FDLANG_GERMAN)
        return FALSE;
    filedlg::chosenLanguage.store(ulLanguage);
    return TRUE;
}

ULONG WinQueryFileDlgLanguage()
{
    return filedlg::currentLanguage();
}
