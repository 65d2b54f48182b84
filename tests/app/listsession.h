// What the worker window does with a build, without windows: the runner's
// lines and the build's own lines end up in one output list.
#pragma once

#include "app/FormatBuild.h"
#include "framework/services/OSession.h"
#include "platform/api/dos.h"
#include "platform/api/win.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

class ListSession : public OSession, public BuildOutput {
public:
    ~ListSession() override
    {
        if (stopper.joinable())
            stopper.join();
    }

    ULONG sessNotify(ULONG code, const char* text, ULONG) override
    {
        codes.push_back(code);
        if (code == SESS_TEXT) {
            addLine(text);
            if (stopOn && lines.back() == stopOn)
                stopper = std::thread([this] { sessStopSession(); });
        } else if (code == SESS_RESET) {
            clearLines();
        }
        return 0;
    }
    void clearLines() override { lines.clear(); }
    void addLine(const char* text) override { lines.emplace_back(text); }
    void showLastLine() override { top = static_cast<long>(lines.size()) - 1; }
    // The tool's own lines, as the English module has them.
    std::string message(ULONG id) const override
    {
        static HMODULE english = [] {
            HMODULE hmod = 0;
            DosLoadModule(nullptr, 0, ZL_BIN_DIR "/zlm044.dll", &hmod);
            return hmod;
        }();
        char text[1024] = {};
        LONG n = WinLoadMessage(0, english, id, sizeof text, text);
        return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
    }

    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    bool contains(const std::string& text) const
    {
        return std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // Whether a line holding `text` follows the first line holding `marker`,
    // before any line holding `before`.
    bool after(const std::string& marker, const std::string& text, const std::string& before) const
    {
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(marker) != std::string::npos; });
        for (; it != lines.end(); ++it) {
            if (!before.empty() && it->find(before) != std::string::npos)
                return false;
            if (it->find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string all() const
    {
        std::string s;
        for (const std::string& l : lines)
            s += l + "\n";
        return s;
    }

    std::vector<ULONG> codes;
    std::vector<std::string> lines;
    long top = -2;
    const char* stopOn = nullptr;  // a line that makes another thread stop the run
    std::thread stopper;
};
