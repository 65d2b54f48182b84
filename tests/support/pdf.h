// Looking at printed PDF files with the poppler tools: page count and size
// (pdfinfo), fonts (pdffonts) and pages as pels (pdftoppm).
#pragma once

#include "tests/support/files.h"
#include "tests/support/xserver.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct PdfInfo {
    int pages = -1;
    double width = 0;   // points, of the first page
    double height = 0;
};

inline PdfInfo pdfInfo(const std::string& path)
{
    PdfInfo info;
    std::string out;
    if (runProgram("pdfinfo", {path}, &out) != 0)
        return info;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Pages:", 0) == 0)
            info.pages = std::stoi(line.substr(6));
        else if (line.rfind("Page size:", 0) == 0)
            std::sscanf(line.c_str() + 10, "%lf x %lf", &info.width, &info.height);
    }
    return info;
}

inline std::string pdfFonts(const std::string& path)
{
    std::string out;
    runProgram("pdffonts", {path}, &out);
    return out;
}

// One page as grey pels, top row first.
struct GreyPage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pels;

    unsigned char at(int x, int y) const { return pels[static_cast<size_t>(y) * width + x]; }
    // The box of the pels darker than half grey: left, top, right, bottom
    // (inclusive); false when there are none.
    bool inkBox(int& left, int& top, int& right, int& bottom, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const
    {
        if (x1 < 0)
            x1 = width - 1;
        if (y1 < 0)
            y1 = height - 1;
        left = width, top = height, right = -1, bottom = -1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (at(x, y) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right >= 0;
    }
};

inline bool renderPage(const std::string& pdf, int page, int dpi, GreyPage& out)
{
    const std::string base = pdf + ".render";
    if (runProgram("pdftoppm", {"-gray", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                                std::to_string(page), "-singlefile", pdf, base}) != 0)
        return false;
    const std::string data = readFile(base + ".pgm");
    std::remove((base + ".pgm").c_str());
    int w = 0, h = 0, maxval = 0, used = 0;
    if (std::sscanf(data.c_str(), "P5 %d %d %d%n", &w, &h, &maxval, &used) != 3 || maxval != 255)
        return false;
    const size_t start = static_cast<size_t>(used) + 1;
    if (data.size() < start + static_cast<size_t>(w) * h)
        return false;
    out.width = w;
    out.height = h;
    out.pels.assign(data.begin() + static_cast<std::ptrdiff_t>(start), data.begin() + static_cast<std::ptrdiff_t>(start) + static_cast<std::ptrdiff_t>(w) * h);
    return true;
}

} // namespace testing_support
