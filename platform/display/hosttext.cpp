/*
 * Converts clipboard text between code page 850 with CR LF and the host's UTF-8 with LF.
 */
#include "platform/display/hosttext.h"

#include "platform/kernel/codepage.h"

namespace plat::display {

std::string clipboardTextToHost(std::string_view cp850Text)
{
    std::string lf;
    lf.reserve(cp850Text.size());
    // Only the CR of a CR LF pair is dropped; a lone CR stays.
    for (size_t i = 0; i < cp850Text.size(); ++i)
        if (!(cp850Text[i] == '\r' && i + 1 < cp850Text.size() && cp850Text[i + 1] == '\n'))
            lf += cp850Text[i];
    return cp850::toUtf8(lf);
}

std::string clipboardTextFromHost(std::string_view utf8Text)
{
    std::string bytes = cp850::fromUtf8Dropping(utf8Text);
    std::string crlf;
    crlf.reserve(bytes.size() + bytes.size() / 16);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // "a\r\nb\nc" becomes "a\r\nb\r\nc"; existing pairs are not doubled.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            crlf += '\r';
        crlf += bytes[i];
    }
    return crlf;
}

} // namespace plat::display
