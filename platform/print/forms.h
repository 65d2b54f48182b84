// Forms and page geometry: the media a queue offers, the printable area of
// the current form at a resolution, and the records DevQueryHardcopyCaps
// fills. Plain logic, tested without a print server.
#pragma once

#include "platform/api/dev.h"

#include <string>
#include <vector>

namespace plat::print {

// A form as the print server gives it: sizes and margins in hundredths of
// a millimetre.
struct Form {
    std::string name;  // the server's media name ("iso_a4_210x297mm")
    LONG width = 0;
    LONG length = 0;
    LONG left = 0;
    LONG bottom = 0;
    LONG right = 0;
    LONG top = 0;
};

struct Resolution {
    LONG x = 0;
    LONG y = 0;
};

// What a queue offers for its jobs.
struct Capabilities {
    std::vector<Form> forms;
    std::string defaultForm;
    std::vector<Resolution> resolutions;
    Resolution defaultResolution;
    LONG maxCopies = 0;  // 0: not known
};

// A4 and Letter without margins, for queues that name no media.
std::vector<Form> fallbackForms();
// The form a self-describing media name gives ("iso_a5_148x210mm"),
// without margins; false for names that give no size.
bool formFromMediaName(const std::string& name, Form& out);
// The form turned for landscape: a quarter turn, the top edge to the left.
Form turned(const Form& form);

// Where a job's pels lie on the paper.
struct Geometry {
    double pageWidth = 0;   // the paper in points (1/72 inch)
    double pageHeight = 0;
    LONG dpiX = 300;
    LONG dpiY = 300;
    POINTL origin{0, 0};    // the printable area's lower left, pels from the paper's lower left
    SIZEL pels{0, 0};       // the printable area
    HCINFO info{};          // the form as DevQueryHardcopyCaps reports it
};

// The printable area is the form inside its margins, rounded inwards to
// whole millimetres; its pels start where those millimetres fall at the
// resolution (truncated), as a program computes them from the form.
Geometry geometryOf(const Form& form, LONG dpiX, LONG dpiY);
// The record of one form (no HCAPS_CURRENT flag).
HCINFO hardcopyInfo(const Form& form, LONG dpiX, LONG dpiY);

// Millimetres at a resolution, truncated: value / 25.4 * dpi.
LONG pelsOf(LONG millimetres, LONG dpi);

} // namespace plat::print
