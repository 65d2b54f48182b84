// The worker's invisible object window: it holds the session runner that
// runs the engine and the language table, and takes the jobs as user
// messages, one at a time.
#pragma once

#include "app/FormatBuild.h"
#include "app/LanguageEntry.h"
#include "app/ToolContext.h"
#include "framework/core/OObjectWindow.h"
#include "framework/core/OUserEventHandler.h"
#include "framework/services/OSession.h"

#include <atomic>

class OListbox;

class WorkerWindow : public OObjectWindow, public OSession, public OUserEventHandler, private BuildOutput {
public:
    explicit WorkerWindow(ToolContext* context);
    ~WorkerWindow() override;

    ULONG evUser(const OMsg& msg) override;
    // Engine lines go to the output list; a new run empties it.
    ULONG sessNotify(ULONG code, const char* text, ULONG reserved) override;

    // Called by the main thread when closing begins: stops a running engine
    // and refuses every build from now on, also one about to start.
    void stopForShutdown();

    const LanguageTable& queryLanguageTable() const { return table; }

    // The lines that end a build when no format was installed.
    static void reportOutcome(BuildOutput& out, LONG result, bool started, bool stopped);

private:
    void loadLanguages(OListbox* defaultList, OListbox* secondList);
    void buildFormat(OListbox* defaultList, OListbox* secondList);
    void postClient(ULONG msg);
    HWND outputListHandle() const;

    void clearLines() override;
    void addLine(const char* text) override;
    void showLastLine() override;
    bool runWasStopped() const override { return runStopped; }
    std::string message(ULONG id) const override;

    ToolContext* context;
    LanguageTable table;
    std::atomic<bool> shuttingDown{false};
    bool runStarted = false;
    bool runStopped = false;
    bool runAttempted = false;  // the runner began a run in this build
};
