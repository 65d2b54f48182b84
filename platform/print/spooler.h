// The records SplEnumQueue and SplEnumDevice write: one block of records,
// then the queues' driver data, then the strings they point to. Plain
// logic over the server's destinations, tested without a server.
#pragma once

#include "platform/api/spooler.h"
#include "platform/print/server.h"

#include <vector>

namespace plat::print {

// The queues' default job properties: the queue's defaults throughout.
JOBPROPS defaultJobProperties(const Destination& dest);

SPLERR packQueues(const std::vector<Destination>& dests, PVOID buffer, ULONG size, ULONG& returned, ULONG& total,
                  ULONG& needed);
SPLERR packDevices(const std::vector<Destination>& dests, PVOID buffer, ULONG size, ULONG& returned, ULONG& total,
                   ULONG& needed);

} // namespace plat::print
