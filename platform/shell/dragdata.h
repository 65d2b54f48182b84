// What the drag loop and the host's file drops need of the drag data
// beyond the API.
#pragma once

#include "platform/api/drag.h"

namespace plat::shell {

// Gives up one hold of a drag-information block, as DrgFreeDraginfo does;
// when it was the last hold, the items' string handles go with the block.
bool releaseDragInfo(PDRAGINFO pdinfo);

} // namespace plat::shell
