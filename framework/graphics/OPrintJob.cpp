/*
 * Runs the start of a print job in order: queue list, default queue, job properties, context,
 * printable area and document start. result_ stays FAILED when any step after the properties
 * dialog fails.
 */
#include "framework/graphics/OPrintJob.h"

OPrintJob::OPrintJob(const OAnchorBlockHandle& hab, const char* title)
{
    spool_.EnumQueues();
    const LONG queue = spool_.QueryDefaultQueue();
    if (queue < 0) {
        result_ = NO_PRINTER;
        return;
    }
    const LONG chosen = spool_.SetJobProperties(hab, queue);
    if (chosen == DPDM_CANCELLED) {
        result_ = CANCELLED;
        return;
    }
    // Any answer other than 1 or DPDM_CANCELLED leaves result_ at FAILED.
    if (chosen != 1)
        return;
    dc_ = std::make_unique<OPrintDC>(hab, spool_, queue, nullptr, 1, OPrintDC::FLAG_STANDARD);
    OSize size;
    if (dc_->handle() == 0 || dc_->queryPrintableArea(area_, size) != 1 || area_.width() <= 0 ||
        area_.height() <= 0 || dc_->startDocument(title) != 1)
        return;
    started_ = true;
    result_ = READY;
}

OPrintJob::~OPrintJob()
{
    // A job left unfinished sends nothing.
    if (started_)
        dc_->abortDocument();
}

LONG OPrintJob::end()
{
    if (!started_)
        return 0;
    // The flag is cleared first so the destructor does not abort a document that has already
    // ended.
    started_ = false;
    return dc_->endDocument();
}
