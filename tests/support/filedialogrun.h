// Runs a file dialog on a thread of its own with a message queue, so that a
// test can drive it through the automation interface as a user would and
// look at it while it runs its modal loop.
#pragma once

#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/filedlg.h"
#include "platform/api/win.h"
#include "tests/support/wait.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class FileDialogRun {
public:
    // `run` shows the dialog on the new thread and returns when it ends.
    explicit FileDialogRun(std::function<void()> run)
    {
        thread_ = std::thread([this, run] {
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            run();
            done_ = true;
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
        });
        testing_support::waitUntil([&] {
            dialog = AutoFindWindow(0, FDID_DIALOG, nullptr);
            return done_ || (dialog && WinIsWindowVisible(dialog));
        });
        settle();
    }
    ~FileDialogRun() { finish(); }

    FileDialogRun(const FileDialogRun&) = delete;
    FileDialogRun& operator=(const FileDialogRun&) = delete;

    static bool settle() { return AutoWaitIdle(20000); }
    // Waits for the dialog's end; false when it has not ended in time (it
    // is then cancelled, so that the thread can end).
    bool finish()
    {
        settle();
        bool ended = testing_support::waitUntil([&] { return done_.load(); }, std::chrono::seconds(10));
        if (!ended && dialog)
            WinDismissDlg(dialog, DID_CANCEL);
        if (thread_.joinable())
            thread_.join();
        return ended;
    }
    bool done() const { return done_; }

    bool key(USHORT vk, UCHAR ch = 0, USHORT shift = 0) { return AutoTypeKey(vk, ch, shift) && settle(); }
    bool type(const char* text) { return AutoTypeText(text) && settle(); }

    HWND item(ULONG id) const { return WinWindowFromID(dialog, id); }
    std::string text(ULONG id) const
    {
        char buffer[CCHMAXPATH] = "";
        WinQueryWindowText(item(id), sizeof buffer, buffer);
        return buffer;
    }
    // The dialog item that holds the focus (the control itself for a window
    // inside it); 0 when the focus is outside the dialog.
    ULONG focusId() const
    {
        HWND w = WinQueryFocus(HWND_DESKTOP);
        while (w && WinQueryWindow(w, QW_PARENT) != dialog)
            w = WinQueryWindow(w, QW_PARENT);
        return w ? WinQueryWindowUShort(w, QWS_ID) : 0;
    }
    std::vector<std::string> items(ULONG id) const
    {
        std::vector<std::string> out;
        LONG n = LONGFROMMR(WinSendMsg(item(id), LM_QUERYITEMCOUNT, nullptr, nullptr));
        for (LONG i = 0; i < n; ++i) {
            char buffer[CCHMAXPATHCOMP] = "";
            WinSendMsg(item(id), LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof buffer), buffer);
            out.push_back(buffer);
        }
        return out;
    }
    // The middle of row `index` of a list box, on the desktop.
    POINTL row(ULONG id, LONG index) const
    {
        HWND list = item(id);
        RECTL r{};
        WinQueryWindowRect(list, &r);
        LONG height = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHEIGHT, nullptr, nullptr));
        POINTL p{(r.xRight - r.xLeft) / 3, r.yTop - 2 - height * index - height / 2};
        WinMapWindowPoints(list, HWND_DESKTOP, &p, 1);
        return p;
    }

    HWND dialog = 0;

private:
    std::thread thread_;
    std::atomic<bool> done_{false};
};
