// Job properties: reading a driver data record, and what a record comes to
// on a queue (the form, orientation, resolution and copies a job gets).
// Plain logic, tested without a print server.
#pragma once

#include "platform/api/dev.h"
#include "platform/print/forms.h"

#include <string>
#include <vector>

namespace plat::print {

// A copy of the record when it is one of ours (size, version, terminated
// names); otherwise the empty record (the queue's defaults) and false.
bool readJobProperties(const DRIVDATA* data, JOBPROPS& out);
JOBPROPS emptyJobProperties();

struct JobSettings {
    Form form;            // as the server names it, unturned
    bool landscape = false;
    Resolution resolution;
    LONG copies = 1;
};

// The forms a queue offers: the server's, else A4 and Letter.
std::vector<Form> formsOf(const Capabilities& caps);
// What the record asks for, where the queue offers it; the queue's
// defaults for the rest.
JobSettings resolveSettings(const JOBPROPS& props, const Capabilities& caps);
// The record that gives these settings.
void storeSettings(const JobSettings& settings, JOBPROPS& props);

// "COP=n" among blank-separated queue-processor parameters: n, else 1.
LONG copiesOf(const char* queueProcParams);

} // namespace plat::print
