/*
 * Checks a caller's driver data record before copying it, and settles what the record asks for
 * against what a queue offers. readJobProperties gives a sane JOBPROPS, resolveSettings picks the
 * form, orientation, resolution and copies, and storeSettings writes settings back into a record.
 * copiesOf reads a copy count from a parameter string.
 */
#include "platform/print/jobprops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat::print {

namespace {

bool terminated(const char* s, size_t n)
{
    return std::memchr(s, '\0', n) != nullptr;
}

const Form* findForm(const std::vector<Form>& forms, const std::string& name)
{
    for (const Form& f : forms)
        if (f.name == name)
            return &f;
    return nullptr;
}

} // namespace

JOBPROPS emptyJobProperties()
{
    JOBPROPS p{};
    p.cb = sizeof(JOBPROPS);
    p.lVersion = JOBPROPS_VERSION;
    p.lOrientation = JP_PORTRAIT;
    p.lCopies = 1;
    return p;
}

bool readJobProperties(const DRIVDATA* data, JOBPROPS& out)
{
    out = emptyJobProperties();
    // Longer records are accepted; only the JOBPROPS part is copied, and cb is set back to its
    // size.
    if (!data || data->cb < static_cast<LONG>(sizeof(JOBPROPS)) || data->lVersion != JOBPROPS_VERSION)
        return false;
    JOBPROPS p;
    std::memcpy(&p, data, sizeof p);
    if (!terminated(p.szDeviceName, sizeof p.szDeviceName) || !terminated(p.szFormName, sizeof p.szFormName))
        return false;
    p.cb = sizeof(JOBPROPS);
    if (p.lOrientation != JP_LANDSCAPE)
        p.lOrientation = JP_PORTRAIT;
    // A resolution of zero or less in either direction means none was asked for, and
    // resolveSettings then uses the queue's.
    if (p.lXResolution <= 0 || p.lYResolution <= 0)
        p.lXResolution = p.lYResolution = 0;
    p.lCopies = std::max<LONG>(1, p.lCopies);
    out = p;
    return true;
}

std::vector<Form> formsOf(const Capabilities& caps)
{
    return caps.forms.empty() ? fallbackForms() : caps.forms;
}

JobSettings resolveSettings(const JOBPROPS& props, const Capabilities& caps)
{
    JobSettings s;
    const std::vector<Form> forms = formsOf(caps);
    Form named;
    // The form is chosen in this order: by exact name among the offered forms; then, only when the
    // server lists none, by the size in the name itself; then the queue's default; then the first
    // form. forms is never empty, since formsOf falls back to A4 and Letter.
    if (const Form* f = findForm(forms, props.szFormName))
        s.form = *f;
    else if (caps.forms.empty() && formFromMediaName(props.szFormName, named))
        s.form = named;
    else if (const Form* d = findForm(forms, caps.defaultForm))
        s.form = *d;
    else
        s.form = forms.front();
    s.landscape = props.lOrientation == JP_LANDSCAPE;
    const Resolution asked{props.lXResolution, props.lYResolution};
    auto offered = [&](const Resolution& r) {
        return caps.resolutions.empty() ||
               std::any_of(caps.resolutions.begin(), caps.resolutions.end(),
                           [&](const Resolution& o) { return o.x == r.x && o.y == r.y; });
    };
    // A queue that lists no resolutions accepts any that is asked for. Asking for 600 x 600 where
    // only 300 and 1200 are offered falls back to the queue's default.
    if (asked.x > 0 && asked.y > 0 && offered(asked))
        s.resolution = asked;
    else if (caps.defaultResolution.x > 0)
        s.resolution = caps.defaultResolution;
    else if (!caps.resolutions.empty())
        s.resolution = caps.resolutions.front();
    else
        s.resolution = Resolution{300, 300};
    s.copies = std::max<LONG>(1, props.lCopies);
    return s;
}

void storeSettings(const JobSettings& s, JOBPROPS& props)
{
    std::memset(props.szFormName, 0, sizeof props.szFormName);
    // A name that would not fit with its terminator leaves the field all zeros.
    if (s.form.name.size() < sizeof props.szFormName)
        std::memcpy(props.szFormName, s.form.name.c_str(), s.form.name.size());
    props.lOrientation = s.landscape ? JP_LANDSCAPE : JP_PORTRAIT;
    props.lXResolution = s.resolution.x;
    props.lYResolution = s.resolution.y;
    props.lCopies = std::max<LONG>(1, s.copies);
}

LONG copiesOf(const char* params)
{
    if (!params)
        return 1;
    for (const char* p = params; *p;) {
        while (*p == ' ')
            ++p;
        // The first COP= token decides: "XYZ COP=3" gives 3, while "COP=0", "COP=3x" or
        // "COP=10000" give 1 without looking further.
        if (std::strncmp(p, "COP=", 4) == 0) {
            char* end = nullptr;
            long n = std::strtol(p + 4, &end, 10);
            if (end != p + 4 && (*end == '\0' || *end == ' ') && n >= 1 && n <= 9999)
                return static_cast<LONG>(n);
            return 1;
        }
        while (*p && *p != ' ')
            ++p;
    }
    return 1;
}

} // namespace plat::print
