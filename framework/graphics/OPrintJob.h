// What a program's Print command does before it draws: choose the queue
// (the default one, else the first), let the user set the job's
// properties, open the printer context and start the document. Pages are
// drawn through an OMicroPS on dc().
#pragma once

#include "framework/graphics/OPrintDC.h"
#include "framework/graphics/OSpoolInfo.h"

#include <memory>

class OPrintJob {
public:
    enum Result { READY, NO_PRINTER, CANCELLED, FAILED };

    OPrintJob(const OAnchorBlockHandle& hab, const char* title);
    ~OPrintJob();

    OPrintJob(const OPrintJob&) = delete;
    OPrintJob& operator=(const OPrintJob&) = delete;

    // READY when a document was started on dc().
    Result result() const { return result_; }
    OPrintDC& dc() { return *dc_; }
    // The printable area's size in pels; its lower left corner is the
    // space's 0, 0.
    OSize printableSize() const { return OSize(area_.width(), area_.height()); }

    LONG newPage() { return dc_->newPage(); }
    // Ends the document: 1 when the server took the job.
    LONG end();

private:
    OSpoolInfo spool_;
    std::unique_ptr<OPrintDC> dc_;
    ORect area_;
    Result result_ = FAILED;
    bool started_ = false;
};
