/*
 * Writes the hyphenation set-up a build reads. writeHyphenationSetup composes both paths first and
 * gives up if either is too long. It then writes hyphen.cfg, or removes hyphen.cfg and writes
 * language.dat. Each writer reports success only when the stream saw no error and closed cleanly.
 */
#include "app/HyphenSetup.h"
#include "app/ToolConfig.h"

#include <cstdio>
#include <cstring>

namespace {

// One language's line(s): "<dat name> <pattern file>", then "=<language>"
// when the language is a synonym of the dat name.
void writeDatLine(FILE* file, const LanguageEntry* row)
{
    // A null row, or one lacking any of its three strings, writes nothing.
    if (!row || !row->queryLanguage() || !row->queryPatternFile() || !row->queryDatName())
        return;
    std::fprintf(file, "%s %s", row->queryDatName(), row->queryPatternFile());
    // Language "ngerman" with dat name "german" writes "german <pattern file>", then "=ngerman".
    if (std::strcmp(row->queryLanguage(), row->queryDatName()) != 0)
        std::fprintf(file, "\n=%s", row->queryLanguage());
    std::fputs("\n", file);
}

// Null strings print as empty text.
const char* text(const char* s)
{
    return s ? s : "";
}

bool closeFile(FILE* file)
{
    // The error flag is read first because the stream is gone after fclose; fclose can still fail
    // when it flushes buffered output.
    bool ok = !std::ferror(file);
    return std::fclose(file) == 0 && ok;
}

} // namespace

bool writeHyphenCfg(const char* path, const LanguageEntry* defaultRow, const LanguageEntry* secondRow)
{
    FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    std::fputs("%% This is file 'hyphen.cfg'\n"
               "%% created by the Vordax Zelmar\n"
               "\n"
               "%% Konfigurationsdatei -- Trennmuster: 'hyphen.cfg'\n"
               "\\message{Loading hyphenation patterns:}\n"
               "\n",
               file);
    // Without a default row only the header is written, and a second row is ignored.
    if (defaultRow) {
        const char* language = text(defaultRow->queryLanguage());
        // "%%%%" reaches the file as "%%".
        std::fprintf(file, "%%%% %s\n\\chardef\\l@%s=\\language\n\\input %s\n\n", language, language,
                     text(defaultRow->queryPatternFile()));
        if (secondRow) {
            const char* second = text(secondRow->queryLanguage());
            std::fprintf(file, "%%%% %s\n\\newlanguage\\l@%s \\language=\\l@%s\n\\input %s\n\n", second, second,
                         second, text(secondRow->queryPatternFile()));
            // After the second language loads, the default is made the current language again.
            std::fprintf(file, "%%%% Default hyphenation patterns: %s\n\\language=\\l@%s\n", language, language);
        }
        std::fputs("\\lefthyphenmin=2 \\righthyphenmin=3\n"
                   "\\message{done.}\n"
                   "\\endinput\n",
                   file);
    }
    return closeFile(file);
}

bool writeLanguageDat(const char* path, const LanguageEntry* defaultRow, const LanguageEntry* secondRow)
{
    FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    writeDatLine(file, defaultRow);
    writeDatLine(file, secondRow);
    return closeFile(file);
}

bool writeHyphenationSetup(const char* distributionDir, bool languageDat, const LanguageEntry* defaultRow,
                           const LanguageEntry* secondRow)
{
    char cfgPath[TOOL_PATH_SIZE];
    char datPath[TOOL_PATH_SIZE];
    int n1 = std::snprintf(cfgPath, sizeof cfgPath, "%s/work/zelmar/hyphen.cfg", distributionDir);
    int n2 = std::snprintf(datPath, sizeof datPath, "%s/work/zelmar/language.dat", distributionDir);
    if (n1 < 0 || n2 < 0 || static_cast<size_t>(n1) >= sizeof cfgPath || static_cast<size_t>(n2) >= sizeof datPath)
        return false;
    if (!languageDat)
        return writeHyphenCfg(cfgPath, defaultRow, secondRow);
    // The result is ignored; a missing hyphen.cfg is what is wanted.
    std::remove(cfgPath);
    return writeLanguageDat(datPath, defaultRow, secondRow);
}
