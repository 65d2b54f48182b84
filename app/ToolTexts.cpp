/*
 * Builds output-list texts from module messages: fillIn puts the given values into a message's
 * numbered placeholders, and two functions give the built-in report for when the program directory
 * cannot be found.
 */
#include "app/ToolTexts.h"

#include <vector>

std::string fillIn(const std::string& text, std::initializer_list<std::string> values)
{
    // byNumber[0] holds the value for %1; the pointers stay valid while the call's initializer
    // list lives.
    std::vector<const std::string*> byNumber;
    for (const std::string& v : values)
        byNumber.push_back(&v);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        size_t n = static_cast<size_t>(next - '1');
        // With values {"x","y"}, "a %2 b" becomes "a y b": the '%' and its digit are replaced and
        // i skips the digit, while "%3" is copied as it stands.
        if (text[i] == '%' && next >= '1' && next <= '9' && n < byNumber.size()) {
            out += *byNumber[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Plain ASCII: the same bytes go to standard error and into a message box.
const char* unknownDirectoryText(bool english)
{
    if (english)
        return "Zelmar cannot determine its program directory: it is unknown, or its path is too long. "
               "Without it Zelmar finds neither its language module nor its help nor zelmar.cfg. "
               "Start Zelmar from the program directory of the distribution.";
    return "Zelmar kann sein Programmverzeichnis nicht ermitteln: Es ist unbekannt, oder sein Pfad ist zu lang. "
           "Ohne dieses Verzeichnis findet Zelmar weder sein Sprachmodul noch seine Hilfe noch zelmar.cfg. "
           "Starten Sie Zelmar aus dem Programmverzeichnis der Distribution.";
}

const char* unknownDirectoryTitle()
{
    return "Zelmar";
}
