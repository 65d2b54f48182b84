// Support for the framework core tests: an application per test, a plain
// framework class, a class whose procedure records what reaches it, and a
// window object that creates itself.
#pragma once

#include "framework/core/OApplication.h"
#include "framework/core/OEventHandler.h"
#include "framework/core/OModule.h"
#include "framework/core/OWindow.h"
#include "platform/api/spy.h"
#include "platform/api/win.h"
#include "platform/kernel/module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fwtest {

// A private class registered the framework's way (default procedure).
constexpr const char* kPlainClass = "FwTestPlain";
// A private class and a predefined class whose procedure records every
// message it receives. WM_COMMAND and user messages get a reply of
// recordedReply(msg); everything else goes on to WinDefWindowProc.
constexpr const char* kRecordClass = "FwTestRecord";
constexpr const char* kRecordSystemClass = "#240";

struct Received {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    bool operator==(const Received&) const = default;
};

MRESULT recordedReply(ULONG msg);
// What the recording procedures received for one window, oldest first.
std::vector<Received> received(HWND hwnd);
std::vector<ULONG> receivedMsgs(HWND hwnd);
// Whether the recording procedure of the window received the message.
bool reached(HWND hwnd, ULONG msg);
// Message numbers the spy saw reach the window's procedure.
std::vector<ULONG> spiedMsgs(HWND hwnd);

// Registers the recording procedure as predefined class `name` ("#8")
// when the layer has no such class yet; a class that exists is kept.
void ensureSystemClass(const char* name);

// The window's rectangle in its parent's coordinates.
ORect windowRect(HWND hwnd);
bool sameRect(const ORect& a, const ORect& b);
std::string str(const ORect& r);

// A window object of the given class, created at once as a child of
// `parent` (the desktop for null).
class TestWindow : public OWindow {
public:
    explicit TestWindow(const char* className = kPlainClass, OWindow* parent = nullptr, ULONG id = 1,
                        const ORect& rect = ORect(0, 0, 100, 100), ULONG style = 0);
};

// Records the name of each handler a message passes through, in order;
// consumes nothing.
class Probe : public OEventHandler {
public:
    Probe(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    ~Probe() override;

    OMsgResult enter(OWindow* window, OWindow* source, const OMsg& msg) override;

    std::string name;
    std::vector<std::string>* log;
    OWindow* lastSource = nullptr;
    std::vector<OWindow*> served;  // detached in the destructor

    void attach(OWindow* w)
    {
        handleEventsFor(w);
        served.push_back(w);
    }
};

// A module file written for a test and removed after it.
class ModuleFile {
public:
    explicit ModuleFile(const resmod::ModuleContents& contents);
    ~ModuleFile();
    std::string path;
};

// That file, loaded.
struct LoadedModule {
    explicit LoadedModule(const resmod::ModuleContents& contents) : file(contents), module(file.path.c_str()) {}
    ModuleFile file;
    OModule module;
};

class FwTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Dispatches every message waiting in the queue.
    void drain();
    // Writes and loads a module for the test; freed in TearDown.
    void loadModule(const resmod::ModuleContents& contents);
    const OModule& module() const { return loaded_->module; }

    std::unique_ptr<OApplication> app;

private:
    std::unique_ptr<LoadedModule> loaded_;
};

} // namespace fwtest
