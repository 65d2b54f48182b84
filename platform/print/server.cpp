/*
 * Talks to the print server through libcups to list its destinations and to read what one of them
 * offers. Each public call opens its own Connection, which closes when the call returns.
 * listDestinations turns every cups_dest_t into a Destination through destinationOf.
 * queryCapabilities splits a "queue/instance" name, fetches that destination and its info, and
 * fills Capabilities with forms, resolutions and the copy limit. Options are read through
 * option(), which turns a missing one into an empty string.
 */
#include "platform/print/server.h"

#include <cups/cups.h>

#include <algorithm>

namespace plat::print {

namespace {

constexpr int kConnectTimeoutMs = 5000;

// A missing option comes back as an empty string, so callers compare without null checks.
std::string option(const cups_dest_t& d, const char* name)
{
    const char* v = cupsGetOption(name, d.num_options, d.options);
    return v ? v : "";
}

Destination destinationOf(const cups_dest_t& d)
{
    Destination out;
    out.queue = d.name ? d.name : "";
    out.instance = d.instance ? d.instance : "";
    // Queue "laser" with instance "draft" gives "laser/draft"; without an instance the name is
    // just "laser".
    out.name = out.instance.empty() ? out.queue : out.queue + "/" + out.instance;
    out.comment = option(d, "printer-info");
    out.model = option(d, "printer-make-and-model");
    out.deviceUri = option(d, "device-uri");
    const std::string state = option(d, "printer-state");
    out.paused = state == "5";
    // "4" maps to processing and "5" to stopped (which is also paused); any other value, including
    // a missing one, maps to idle.
    out.state = state == "4" ? "processing" : state == "5" ? "stopped" : "idle";
    return out;
}

// One value of a resolution attribute in dots per inch; false for values
// no printer has.
bool resolutionAt(ipp_attribute_t* a, int i, Resolution& out)
{
    ipp_res_t units;
    int y = 0;
    int x = ippGetResolution(a, i, &y, &units);
    // Per-centimetre values become per-inch, rounded: 118 per cm gives 118 * 2.54 + 0.5 = 300.22,
    // so 300.
    if (units == IPP_RES_PER_CM) {
        x = static_cast<int>(x * 2.54 + 0.5);
        y = static_cast<int>(y * 2.54 + 0.5);
    }
    // On rejection `out` is left untouched.
    if (x <= 0 || y <= 0 || x > 9600 || y > 9600)
        return false;
    out = Resolution{x, y};
    return true;
}

} // namespace

Connection::Connection()
{
    // Waits at most kConnectTimeoutMs for the connection; on failure http_ stays null and operator
    // bool reports false.
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
    // Once connected, the timeout for later I/O becomes 5000 / 1000.0 * 6 = 30 seconds.
    if (http_)
        httpSetTimeout(http_, kConnectTimeoutMs / 1000.0 * 6, nullptr, nullptr);
}

Connection::~Connection()
{
    if (http_)
        httpClose(http_);
}

std::string driverNameOf(const Destination& dest)
{
    // A queue "laser" with no model gives "CUPS.laser".
    return std::string(kDriver) + "." + (dest.model.empty() ? dest.queue : dest.model);
}

void splitName(const std::string& name, std::string& queue, std::string& instance)
{
    // Only the first slash splits: "a/b/c" gives queue "a" and instance "b/c". Without a slash,
    // substr(0, npos) keeps the whole name and the instance is empty.
    const size_t slash = name.find('/');
    queue = name.substr(0, slash);
    instance = slash == std::string::npos ? "" : name.substr(slash + 1);
}

std::vector<Destination> listDestinations()
{
    std::vector<Destination> out;
    Connection server;
    if (!server)
        return out;
    cups_dest_t* dests = nullptr;
    // cupsGetDests2 allocates the array; it is freed below with the same count.
    const int n = cupsGetDests2(server.get(), &dests);
    for (int i = 0; i < n; ++i)
        out.push_back(destinationOf(dests[i]));
    cupsFreeDests(n, dests);
    return out;
}

bool queryCapabilities(const std::string& name, Capabilities& out)
{
    // Reset first, so a false return leaves empty capabilities.
    out = Capabilities{};
    Connection server;
    if (!server)
        return false;
    std::string queue, instance;
    splitName(name, queue, instance);
    // An empty instance passes nullptr, which names the printer itself.
    cups_dest_t* dest = cupsGetNamedDest(server.get(), queue.c_str(), instance.empty() ? nullptr : instance.c_str());
    if (!dest)
        return false;
    if (cups_dinfo_t* info = cupsCopyDestInfo(server.get(), dest)) {
        const int count = cupsGetDestMediaCount(server.get(), dest, info, 0);
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            if (!cupsGetDestMediaByIndex(server.get(), dest, info, i, 0, &size))
                continue;
            Form f{size.media, size.width, size.length, size.left, size.bottom, size.right, size.top};
            // Names the records cannot hold, and sizes that make no sense, are not offered.
            if (f.name.empty() || f.name.size() >= CCHMAXFORMNAME || f.width <= 0 || f.length <= 0)
                continue;
            // Of forms sharing a name, only the first is kept.
            if (std::none_of(out.forms.begin(), out.forms.end(), [&](const Form& g) { return g.name == f.name; }))
                out.forms.push_back(f);
        }
        cups_size_t def{};
        if (cupsGetDestMediaDefault(server.get(), dest, info, 0, &def))
            out.defaultForm = def.media;
        if (ipp_attribute_t* a = cupsFindDestSupported(server.get(), dest, info, "printer-resolution")) {
            for (int i = 0; i < ippGetCount(a); ++i) {
                Resolution r;
                if (resolutionAt(a, i, r))
                    out.resolutions.push_back(r);
            }
        }
        if (ipp_attribute_t* a = cupsFindDestDefault(server.get(), dest, info, "printer-resolution"))
            resolutionAt(a, 0, out.defaultResolution);
        if (ipp_attribute_t* a = cupsFindDestSupported(server.get(), dest, info, "copies")) {
            int upper = 0;
            // ippGetRange returns the lower bound and writes the upper one, which becomes the copy
            // limit.
            ippGetRange(a, 0, &upper);
            out.maxCopies = upper;
        }
        cupsFreeDestInfo(info);
    }
    // The dest's own default ("media" from its options) wins over the server's.
    if (const char* media = cupsGetOption("media", dest->num_options, dest->options))
        out.defaultForm = media;
    // Freed only after its options were read just above.
    cupsFreeDests(1, dest);
    return true;
}

} // namespace plat::print
