/*
 * Builds a frame window whose client is one editor control, then reads the command line. Every
 * "-hilite=" argument is loaded as a highlighting configuration, and the last argument is opened
 * as the document unless it is empty or a switch. The window takes the position stored in the
 * profile for that document, or the shell's default position. The title shows the view's file name
 * after each load.
 */
#include "framework/editor/OEditorFrame.h"

#include "framework/editor/EditorRecords.h"
#include "framework/editor/OEditorClient.h"
#include "framework/services/OProfile.h"
#include "platform/api/win.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

OStyle frameStyle(const OAttr& attributes)
{
    const OStyle style = OFrame::FRAME_TITLEBAR | OFrame::FRAME_SYSMENU | OFrame::FRAME_SIZEBORDER |
                         OFrame::FRAME_MINMAX | OFrame::FRAME_TASKLIST;
    // Only an embedded editor adds the shell-position style to the common frame styles.
    return attributes.contains(OEditorControl::embedded) ? style | OFrame::FRAME_SHELLPOSITION : style;
}

// The file is read in 64 KiB pieces appended to the string; false when it cannot be opened or a
// read error occurs.
bool readWholeFile(const char* name, std::string* text)
{
    std::FILE* file = name ? std::fopen(name, "rb") : nullptr;
    if (!file)
        return false;
    char buffer[65536];
    size_t got;
    bool ok = true;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text->append(buffer, got);
    ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

OEditorFrame::OEditorFrame(int argc, char** argv, ULONG id, OWindow* owner, OApplication* application,
                           const OModuleHandle& resources, const OAttr& attributes, OProfile* profile)
    : OFrame(id, owner, "", frameStyle(attributes))
{
    control = std::make_unique<OEditorControl>(argc, argv, FID_CLIENT, this, application, resources, attributes,
                                               profile);
    control->show();
    const size_t switchLength = std::strlen(HILITE_SWITCH);
    // Arguments are scanned from index 1, so the program name is skipped, and each matching file
    // is passed to the view in command-line order.
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strncmp(argv[i], HILITE_SWITCH, switchLength) == 0)
            loadSyntaxHiliteStateTable(argv[i] + switchLength);

    // The program's own name is never the document; without a document the
    // editor starts empty and unnamed.
    const char* document = argc > 1 && argv && argv[argc - 1] ? argv[argc - 1] : nullptr;
    // With "editor -hilite=a.cfg", the last argument starts with '-', so the editor starts empty.
    if (document && (!document[0] || document[0] == '-'))
        document = nullptr;
    if (document)
        loadFile(document);
    // A stored position is looked up only for a named document; without one, or when lookup fails,
    // the shell position is used.
    if (!document || !showStoredPosition(document, profile)) {
        ORect rect;
        frameShellPosition(rect);
        showRect(rect);
    }
    showTitle();
    activate();
    control->queryClient()->setFocus();
}

OEditorFrame::~OEditorFrame()
{
    control.reset();
}

void OEditorFrame::loadFile(const char* name)
{
    control->queryClient()->loadFile(name);
    showTitle();
}

ULONG OEditorFrame::loadSyntaxHiliteStateTable(const char* name)
{
    std::string text;
    if (!readWholeFile(name, &text))
        return 0;
    control->queryClient()->loadSyntaxHiliteStateTable(text.c_str());
    return 1;
}

void OEditorFrame::showTitle()
{
    // The zero-filled buffer gives an empty title whenever the view cannot copy the name into it.
    char name[OEditor::FILENAME_SIZE] = "";
    control->queryClient()->edQueryFilename(sizeof name, name);
    setWindowTitleFilename(name);
}

bool OEditorFrame::showStoredPosition(const char* fileName, OProfile* profile)
{
    std::string key;
    // A missing profile, a missing key, data that cannot be decoded or a rectangle with no width
    // or height all return false, which makes the caller fall back to the shell position.
    if (!profile || !editorrecords::positionKey(fileName, &key))
        return false;
    unsigned char data[editorrecords::POSITION_SIZE];
    ULONG size = sizeof data;
    ORestorePosition position;
    if (!profile->queryProfileData(key.c_str(), data, &size) || !editorrecords::decodePosition(data, size, &position))
        return false;
    const ORect rect = position.queryRect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return false;
    show(position);
    return true;
}
