// A printer context's device: the queue (or output file) it prints to, the
// job settings its driver data gave, the geometry they make, and the job
// that runs between the start and the end of a document.
#pragma once

#include "platform/graphics/printsurface.h"
#include "platform/print/forms.h"
#include "platform/print/job.h"
#include "platform/print/jobprops.h"
#include "platform/print/page.h"

#include <memory>
#include <mutex>
#include <string>

namespace plat::print {

class Printer final : public PrintSurface {
public:
    static std::shared_ptr<Printer> open(LONG type, LONG count, const PDEVOPENDATA data);

    bool drawing() override;
    void close() override;

    LONG escape(LONG code, LONG inCount, const BYTE* in, PLONG outCount, PBYTE out);
    LONG hardcopyCaps(LONG start, LONG count, PHCINFO info);

    void fillArea(const RECTL& r, const AreaPaint& paint, const std::vector<RECTL>& clip) override;
    void line(POINTL a, POINTL b, uint32_t rgb, const std::vector<RECTL>& clip) override;
    void ellipse(POINTL centre, const double m[4], bool fill, bool outline, const AreaPaint& area, uint32_t lineRgb,
                 const std::vector<RECTL>& clip) override;
    void text(const Font& font, POINTL base, const char* s, size_t n, uint32_t rgb, double alpha,
              const std::vector<RECTL>& clip) override;
    void image(const RECTL& target, const PelSource& source, const RECTL& src, bool invert,
               const std::vector<RECTL>& clip) override;
    std::shared_ptr<Surface> beginPatch(const RECTL& area) override;
    void endPatch(const Surface& before, const Surface& after, const RECTL& area) override;

private:
    Printer() = default;
    PdfPages& pages();  // made with the first page; the lock is held
    LONG startDocument(const BYTE* in, LONG inCount);
    LONG endDocument(PLONG outCount, PBYTE out);

    std::mutex lock_;
    LONG type_ = OD_QUEUED;
    std::string queue_;
    std::string outputFile_;
    Capabilities caps_;
    JobSettings settings_;
    Geometry geometry_;
    LONG jobCopies_ = 1;  // "COP=" of the open data
    std::unique_ptr<Job> job_;
    std::unique_ptr<PdfPages> pages_;
};

} // namespace plat::print
