// Printer device contexts: opening them on a queue or a file, their forms,
// and the escapes that run a job.
#include "platform/print/printer.h"

#include "platform/api/dosfile.h"
#include "platform/graphics/graphicsstate.h"
#include "platform/print/server.h"

#include <algorithm>
#include <cstring>

namespace plat::print {

namespace {

// A string of the open data, when it is there and shorter than `limit`.
bool openString(LONG count, const PDEVOPENDATA data, LONG index, size_t limit, std::string& out)
{
    // The index must lie within count and its pointer must be non-null.
    if (count <= index || !data[index])
        return false;
    const char* s = data[index];
    // strnlen stops at limit, so unterminated data is never read further. limit counts the
    // terminator: with 260, 259 characters pass and 260 fail. Empty strings fail too.
    const size_t n = strnlen(s, limit);
    if (n == 0 || n >= limit)
        return false;
    out.assign(s, n);
    return true;
}

std::string resolutionText(const Resolution& r)
{
    // 300 by 300 gives "300dpi"; 300 by 600 gives "300x600dpi".
    return r.x == r.y ? std::to_string(r.x) + "dpi" : std::to_string(r.x) + "x" + std::to_string(r.y) + "dpi";
}

} // namespace

std::shared_ptr<Printer> Printer::open(LONG type, LONG count, const PDEVOPENDATA data)
{
    if (count < 1 || !data)
        return nullptr;
    std::shared_ptr<Printer> p(new Printer);
    p->type_ = type;
    // A direct context names an output file, any other a queue, whose capabilities must be
    // readable; caps_ stays default for a file.
    if (type == OD_DIRECT) {
        if (!openString(count, data, 0, CCHMAXPATH, p->outputFile_))
            return nullptr;
    } else {
        if (!openString(count, data, 0, CCHMAXDEVICENAME, p->queue_) || !queryCapabilities(p->queue_, p->caps_))
            return nullptr;
    }
    JOBPROPS props;
    // Driver data is entry 2 and copies entry 6, each used only when count reaches it.
    readJobProperties(count > 2 ? reinterpret_cast<const DRIVDATA*>(data[2]) : nullptr, props);
    p->settings_ = resolveSettings(props, p->caps_);
    p->jobCopies_ = count > 6 ? copiesOf(data[6]) : 1;
    // Landscape turns the form before the geometry, so the pels and resolution are those of the
    // turned page.
    const Form form = p->settings_.landscape ? turned(p->settings_.form) : p->settings_.form;
    p->geometry_ = geometryOf(form, p->settings_.resolution.x, p->settings_.resolution.y);
    p->dpiX_ = p->geometry_.dpiX;
    p->dpiY_ = p->geometry_.dpiY;
    p->size_ = p->geometry_.pels;
    return p;
}

bool Printer::drawing()
{
    std::lock_guard<std::mutex> lock(lock_);
    return job_ != nullptr;
}

void Printer::close()
{
    std::lock_guard<std::mutex> lock(lock_);
    // The pages write into the job's spool file, so they go before the job.
    pages_.reset();
    if (job_)
        job_->cancel();
    job_.reset();
}

LONG Printer::hardcopyCaps(LONG start, LONG count, PHCINFO info)
{
    std::lock_guard<std::mutex> lock(lock_);
    const std::vector<Form> forms = formsOf(caps_);
    // A count of 0 asks only for the number of forms.
    if (count == 0)
        return static_cast<LONG>(forms.size());
    if (start < 0 || count < 0 || !info)
        return DQHC_ERROR;
    LONG filled = 0;
    // A start past the end fills nothing and returns 0.
    for (size_t i = static_cast<size_t>(start); i < forms.size() && filled < count; ++i, ++filled) {
        const Form form = settings_.landscape ? turned(forms[i]) : forms[i];
        info[filled] = hardcopyInfo(form, dpiX_, dpiY_);
        // The current form is matched by name on the unturned forms.
        if (forms[i].name == settings_.form.name)
            info[filled].flAttributes |= HCAPS_CURRENT;
    }
    return filled;
}

PdfPages& Printer::pages()
{
    // Made on the first drawing or NEWFRAME of a job; callers check job_ first, since it is
    // dereferenced here.
    if (!pages_)
        pages_ = std::make_unique<PdfPages>(*job_->document(Job::Format::Pdf), geometry_, job_->title());
    return *pages_;
}

LONG Printer::startDocument(const BYTE* in, LONG inCount)
{
    // Information contexts cannot print, and only one job runs at a time.
    if (type_ == OD_INFO || job_ || inCount < 0 || (inCount > 0 && !in))
        return DEVESC_ERROR;
    const char* name = reinterpret_cast<const char*>(in);
    // The title ends at inCount bytes or the first NUL.
    std::string title = inCount > 0 ? std::string(name, strnlen(name, static_cast<size_t>(inCount))) : "";
    std::vector<std::pair<std::string, std::string>> options{
        {"copies", std::to_string(std::min<LONG>(jobCopies_ * settings_.copies, 99999))}};
    if (!caps_.forms.empty())
        options.emplace_back("media", settings_.form.name);
    if (!caps_.resolutions.empty())
        options.emplace_back("printer-resolution", resolutionText(settings_.resolution));
    auto job = std::make_unique<Job>(queue_, outputFile_, title, std::move(options));
    // The job is kept only once it has started.
    if (!job->start())
        return DEVESC_ERROR;
    job_ = std::move(job);
    return DEV_OK;
}

LONG Printer::endDocument(PLONG outCount, PBYTE out)
{
    if (!job_)
        return DEVESC_ERROR;
    bool ok = true;
    if (pages_) {
        pages_->endPage(false);  // a page after the last NEWFRAME only when drawn on
        ok = pages_->finish();
    }
    pages_.reset();
    // A failed PDF skips the job's finish and cancels it.
    ok = ok && job_->finish();
    // The id is read before the job is released.
    const LONG id = job_->id();
    if (!ok)
        job_->cancel();
    job_.reset();
    if (!ok)
        return DEVESC_ERROR;
    // The id is returned only when the buffer holds a LONG; otherwise the result is still DEV_OK
    // and outCount is unchanged.
    if (outCount && out && *outCount >= static_cast<LONG>(sizeof(LONG))) {
        std::memcpy(out, &id, sizeof id);
        *outCount = sizeof id;
    }
    return DEV_OK;
}

LONG Printer::escape(LONG code, LONG inCount, const BYTE* in, PLONG outCount, PBYTE out)
{
    // The whole escape runs under the printer's lock, which startDocument, endDocument and pages()
    // rely on.
    std::lock_guard<std::mutex> lock(lock_);
    switch (code) {
    case DEVESC_STARTDOC:
        return startDocument(in, inCount);
    case DEVESC_ENDDOC:
        return endDocument(outCount, out);
    case DEVESC_ABORTDOC:
        if (!job_)
            return DEVESC_ERROR;
        // Pages are dropped before the cancel, as in close().
        pages_.reset();
        job_->cancel();
        job_.reset();
        return DEV_OK;
    case DEVESC_NEWFRAME:
        if (!job_)
            return DEVESC_ERROR;
        // A job of raw data has no pages unless something was drawn.
        if (pages_ || !job_->hasDocument(Job::Format::Raw))
            pages().endPage(true);
        return DEV_OK;
    case DEVESC_RAWDATA:
        if (!job_ || inCount < 0 || (inCount > 0 && !in))
            return DEVESC_ERROR;
        // A failed raw write fails the escape.
        return job_->document(Job::Format::Raw)->write(in, static_cast<size_t>(inCount)) ? DEV_OK : DEVESC_ERROR;
    default:
        return DEVESC_NOTIMPLEMENTED;
    }
}

void Printer::fillArea(const RECTL& r, const AreaPaint& paint, const std::vector<RECTL>& clip)
{
    std::lock_guard<std::mutex> lock(lock_);
    // Outside a job, drawing is dropped without error, as in the methods below.
    if (job_)
        pages().fillArea(r, paint, clip);
}

void Printer::line(POINTL a, POINTL b, uint32_t rgb, const std::vector<RECTL>& clip)
{
    std::lock_guard<std::mutex> lock(lock_);
    if (job_)
        pages().line(a, b, rgb, clip);
}

void Printer::ellipse(POINTL centre, const double m[4], bool fill, bool outline, const AreaPaint& area,
                      uint32_t lineRgb, const std::vector<RECTL>& clip)
{
    std::lock_guard<std::mutex> lock(lock_);
    if (job_)
        pages().ellipse(centre, m, fill, outline, area, lineRgb, clip);
}

void Printer::text(const Font& font, POINTL base, const char* s, size_t n, uint32_t rgb, double alpha,
                   const std::vector<RECTL>& clip)
{
    std::lock_guard<std::mutex> lock(lock_);
    if (job_)
        pages().text(font, base, s, n, rgb, alpha, clip);
}

void Printer::image(const RECTL& target, const PelSource& source, const RECTL& src, bool invert,
                    const std::vector<RECTL>& clip)
{
    std::lock_guard<std::mutex> lock(lock_);
    if (job_)
        pages().image(target, source, src, invert, clip);
}

std::shared_ptr<Surface> Printer::beginPatch(const RECTL& area)
{
    std::lock_guard<std::mutex> lock(lock_);
    // Without a job the result is null, the same as for an empty area.
    return job_ ? pages().beginPatch(area) : nullptr;
}

void Printer::endPatch(const Surface& before, const Surface& after, const RECTL& area)
{
    std::lock_guard<std::mutex> lock(lock_);
    if (job_)
        pages().endPatch(before, after, area);
}

} // namespace plat::print

namespace plat {

std::shared_ptr<PrintSurface> openPrinter(LONG type, LONG count, const PDEVOPENDATA data)
{
    return print::Printer::open(type, count, data);
}

} // namespace plat

namespace {

// The printer of a context, outside the graphics lock.
std::shared_ptr<plat::print::Printer> printerOf(HDC hdc, bool& known)
{
    // The graphics lock is held only for the lookup; the shared_ptr keeps the printer alive after
    // it, so the printer's own lock is never taken under the graphics lock.
    auto lock = plat::lockGraphics();
    plat::DeviceContext* dc = plat::GraphicsState::instance().contexts.find(hdc);
    known = dc != nullptr;
    // The cast is null for contexts that are not printers; known still tells them apart from
    // unknown handles.
    return dc ? std::dynamic_pointer_cast<plat::print::Printer>(dc->printer()) : nullptr;
}

} // namespace

LONG DevEscape(HDC hdc, LONG lCode, LONG lInCount, PBYTE pbInData, PLONG plOutCount, PBYTE pbOutData)
{
    bool known = false;
    std::shared_ptr<plat::print::Printer> printer = printerOf(hdc, known);
    // A known context that is not a printer gets DEVESC_NOTIMPLEMENTED; an unknown handle gets
    // DEVESC_ERROR.
    if (!printer)
        return known ? DEVESC_NOTIMPLEMENTED : DEVESC_ERROR;
    return printer->escape(lCode, lInCount, pbInData, plOutCount, pbOutData);
}

LONG DevQueryHardcopyCaps(HDC hdc, LONG lStartForm, LONG lForms, PHCINFO phciHcInfo)
{
    bool known = false;
    std::shared_ptr<plat::print::Printer> printer = printerOf(hdc, known);
    // Unlike DevEscape, both an unknown handle and a non-printer context give DQHC_ERROR.
    return printer ? printer->hardcopyCaps(lStartForm, lForms, phciHcInfo) : DQHC_ERROR;
}
