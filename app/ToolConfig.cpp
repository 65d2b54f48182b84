#include "app/ToolConfig.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Copies path[0, end) into out; the caller guarantees end < TOOL_PATH_SIZE.
void copyPrefix(const char* path, size_t end, char (&out)[TOOL_PATH_SIZE])
{
    std::memcpy(out, path, end);
    out[end] = '\0';
}

// Index of the last '/' at or after `lowest`, or -1.
long lastSeparator(const char* path, size_t length, size_t lowest)
{
    for (size_t i = length; i-- > lowest;) {
        if (path[i] == '/')
            return static_cast<long>(i);
    }
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isBlankText(const char* text)
{
    while (*text && isBlank(*text))
        ++text;
    return *text == '\0';
}

// Copies the next blank-separated word of *text into field (cut to max
// characters) and advances *text past it.
void nextField(const char*& text, char* field, size_t max)
{
    while (*text && isBlank(*text))
        ++text;
    size_t n = 0;
    while (*text && !isBlank(*text)) {
        if (n < max)
            field[n++] = *text;
        ++text;
    }
    field[n] = '\0';
}

} // namespace

void deriveDistributionDir(const char* programDir, char (&dir)[TOOL_PATH_SIZE])
{
    size_t length = strnlen(programDir, TOOL_PATH_SIZE);
    long cut = length < TOOL_PATH_SIZE ? lastSeparator(programDir, length, 1) : -1;
    copyPrefix(programDir, cut < 0 ? 0 : static_cast<size_t>(cut), dir);
}

void deriveRootDir(const char* distributionDir, char (&root)[TOOL_PATH_SIZE])
{
    size_t length = strnlen(distributionDir, TOOL_PATH_SIZE);
    if (length == TOOL_PATH_SIZE) {
        root[0] = '\0';
        return;
    }
    long cut = lastSeparator(distributionDir, length, 0);
    copyPrefix(distributionDir, cut < 0 ? length : static_cast<size_t>(cut), root);
}

bool deriveToolPaths(const char* programDir, ToolPaths& paths)
{
    int n = std::snprintf(paths.program, sizeof paths.program, "%s", programDir);
    if (n < 0 || static_cast<size_t>(n) >= sizeof paths.program)
        return false;
    deriveDistributionDir(paths.program, paths.distribution);
    deriveRootDir(paths.distribution, paths.root);
    n = std::snprintf(paths.work, sizeof paths.work, "%s/work/zelmar", paths.distribution);
    return n >= 0 && static_cast<size_t>(n) < sizeof paths.work;
}

void parseConfigLine(const char* text, ConfigLine& line)
{
    nextField(text, line.language, LANGUAGE_NAME_MAX);
    nextField(text, line.patternFile, PATTERN_FILE_MAX);
    nextField(text, line.datName, DAT_NAME_MAX);
}

bool configFilePath(const char* programDir, char (&path)[TOOL_PATH_SIZE])
{
    int n = std::snprintf(path, sizeof path, "%s/zelmar.cfg", programDir);
    return n >= 0 && static_cast<size_t>(n) < sizeof path;
}

bool readToolConfig(const char* path, const std::function<void(const ConfigLine&)>& onLine)
{
    FILE* file = std::fopen(path, "r");
    if (!file)
        return false;
    bool read = readToolConfig(file, onLine);
    std::fclose(file);
    return read;
}

bool readToolConfig(std::FILE* file, const std::function<void(const ConfigLine&)>& onLine)
{
    char buffer[256];
    bool continuation = false;  // the previous piece was cut before its line end
    // fgets fails at the end and on a read error alike; either ends the
    // reading (an error repeats for ever).
    while (std::fgets(buffer, sizeof buffer, file)) {
        if (buffer[0] == '\0')
            continue;
        size_t length = std::strlen(buffer);
        bool ended = buffer[length - 1] == '\n';
        // The blank tail of a line cut at 255 characters (often just its
        // line end) is no line of its own.
        bool leftover = continuation && isBlankText(buffer);
        continuation = !ended;
        if (leftover)
            continue;
        ConfigLine line;
        parseConfigLine(buffer, line);
        onLine(line);
    }
    return !std::ferror(file);
}

namespace {

// The lines of the file that get a row, or none when it cannot be read whole.
template <typename Source>
std::vector<ConfigLine> rowsOf(Source source)
{
    std::vector<ConfigLine> rows;
    bool read = readToolConfig(source, [&](const ConfigLine& line) {
        if (rows.size() < LanguageTable::LANGUAGE_ROWS)
            rows.push_back(line);
    });
    if (!read)
        rows.clear();
    return rows;
}

void fill(const std::vector<ConfigLine>& rows, LanguageTable& table,
          const std::function<void(const char* language, bool preselect)>& addItem)
{
    for (const ConfigLine& line : rows) {
        if (!table.add(line.language, line.patternFile, line.datName))
            return;
        addItem(line.language, std::strcmp(line.language, PRESELECTED_LANGUAGE) == 0);
    }
}

} // namespace

void loadLanguages(const char* path, LanguageTable& table,
                   const std::function<void(const char* language, bool preselect)>& addItem)
{
    fill(rowsOf(path), table, addItem);
}

void loadLanguages(std::FILE* file, LanguageTable& table,
                   const std::function<void(const char* language, bool preselect)>& addItem)
{
    fill(rowsOf(file), table, addItem);
}
