// Printing the picture: the job-properties dialog of the chosen queue, then
// the picture scaled to fit the printable area on one page.
#pragma once

#include "framework/core/OModule.h"
#include "framework/core/OWindow.h"
#include "framework/graphics/OBitmap.h"
#include "framework/graphics/OPrintJob.h"

namespace zview {

// Prints the picture as a job of that title; without a queue the owner
// shows a message box. The job's result (READY: printed and taken).
OPrintJob::Result printPicture(OWindow& owner, const OModuleHandle& module, OBitmap& picture, const char* title);

} // namespace zview
