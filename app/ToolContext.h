// What the client window, the format dialog and the worker thread share, and
// the user messages the two threads post to each other.
#pragma once

#include "framework/core/OModule.h"
#include "platform/api/win.h"

class OHelp;
class ToolApplication;
class ToolClient;
class WorkerThread;

struct ToolContext {
    OModule* module = nullptr;               // texts, dialogs and menu
    OHelp** helpSlot = nullptr;              // the application's help pointer; the help comes after the frame
    ToolApplication* application = nullptr;
    WorkerThread* workerThread = nullptr;    // set by the worker thread's constructor
    ToolClient* client = nullptr;            // set by the client's constructor

    // The module's handle; 0 (no texts) without a module.
    OModuleHandle moduleHandle() const { return module ? OModuleHandle(*module) : OModuleHandle(); }
};

// Worker window -> client: a job has ended; enable the job controls.
constexpr ULONG UM_JOB_DONE = WM_USER + 1;
// Client -> worker window: end the thread. Worker window -> client: the
// worker's loop is ending.
constexpr ULONG UM_SHUTDOWN = WM_USER + 2;
// Client -> worker window: read zelmar.cfg into the lists (mp1 list 420, mp2 list 421).
constexpr ULONG UM_LOAD_LANGUAGES = WM_USER + 4;
// Format dialog -> worker window: build the format (mp1 list 420, mp2 list 421).
constexpr ULONG UM_BUILD_FORMAT = WM_USER + 5;

// Controls of the format dialog (template 100).
constexpr ULONG ID_OUTPUT_LIST = 403;
constexpr ULONG ID_START = 404;
constexpr ULONG ID_CLOSE = 405;
constexpr ULONG ID_HELP = 406;
constexpr ULONG ID_FORMAT_NAME = 416;
constexpr ULONG ID_DEFAULT_LANGUAGE = 420;
constexpr ULONG ID_SECOND_LANGUAGE = 421;
constexpr ULONG ID_LANGUAGE_DAT = 422;

// Resource ids of the language module.
constexpr ULONG IDS_TITLE = 1;
constexpr ULONG IDS_HELP_TITLE = 2;
constexpr ULONG IDM_MAIN = 1;
constexpr ULONG IDM_EXIT = 101;
constexpr ULONG IDM_ABOUT = 131;
constexpr ULONG IDD_FORMAT = 100;
constexpr ULONG IDD_ABOUT = 200;
constexpr ULONG IDMSG_WARNING_TITLE = 3;
constexpr ULONG IDMSG_NAME_EMPTY = 4;
constexpr ULONG IDMSG_FORMAT_EXISTS = 5;
constexpr ULONG IDMSG_NAME_INVALID = 6;
constexpr USHORT IDH_FORMAT_DIALOG = 2000;
