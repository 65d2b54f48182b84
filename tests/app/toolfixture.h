// The format tool run by the driver against a demo tree made for the test.
#pragma once

#include "app/ToolContext.h"
#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/dos.h"
#include "platform/api/win.h"
#include "support/files.h"
#include "tools/drive/ToolDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ToolTest : public ::testing::Test, public ToolDriver {
protected:
    void SetUp() override
    {
        root = dir / "r";
        bin = root + "/vordax/bin";
        work = root + "/vordax/work/zelmar";
    }
    void TearDown() override { EXPECT_TRUE(finished() || close()) << "the tool did not end"; }

    // The demo tree, with the fake engine (and its script) or the real one.
    void makeTree(bool fake, const std::string& script = "")
    {
        std::string command = std::string("'" ZL_BIN_DIR "/make-demo-tree' ") + (fake ? "--fake '" : "'") + root +
                              "' '" ZL_BIN_DIR "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        for (const char* f : {"zlm044.dll", "zlm049.dll", "zlm044.hlp", "zlm049.hlp"})
            ASSERT_TRUE(exists(bin + "/" + f)) << f;
        if (!script.empty())
            writeFile(bin + "/fakeengine.script", script);
    }

    // Starts the tool from the tree's bin and waits until its dialog is ready.
    void start(const std::vector<std::string>& args = {"-044"}, bool waitForDialog = true)
    {
        ASSERT_TRUE(ToolDriver::start(bin, args, waitForDialog)) << "the tool did not come up";
    }
    bool ended() { return waitEnded(); }

    // A text of the tool's language module, as the user sees it.
    std::string moduleText(const char* module, ULONG id, bool message)
    {
        HMODULE hmod = 0;
        char fail[64];
        if (DosLoadModule(fail, sizeof fail, (bin + "/" + module).c_str(), &hmod) != 0)
            return "";
        char buf[512] = {};
        if (message)
            WinLoadMessage(anchorBlock(), hmod, id, sizeof buf, buf);
        else
            WinLoadString(anchorBlock(), hmod, id, sizeof buf, buf);
        DosFreeModule(hmod);
        return buf;
    }

    ScratchDir dir;
    std::string root, bin, work;
};
