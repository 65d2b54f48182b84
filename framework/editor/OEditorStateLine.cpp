/*
 * Builds five static-text fields with consecutive ids, each sized by the resource text of its own
 * id, and sets the first state of the position, insert, block and modified fields. Four fields are
 * published through the editor's globals for the view to write into; the hint field is reached
 * only through queryField. The destructor withdraws those published pointers.
 */
#include "framework/editor/OEditorStateLine.h"

#include "framework/editor/OEditorClient.h"

OEditorStateLine::OEditorStateLine(ULONG id, OWindow* owner, const OStyle& style, const OModuleHandle& resources,
                                   EDITORGLOBALS* editorGlobals, ULONG)
    : OControlSpeedbar(id, owner, style), globals(editorGlobals)
{
    // Each field starts with the text of its own id, which gives it its
    // width; then the changing fields get their first state.
    for (ULONG i = 0; i < FIELD_COUNT; ++i) {
        const ULONG fieldId = ID_POSITION + i;
        fields[i] = std::make_unique<OStaticText>(fieldId, this, OStyle(WS_VISIBLE) | OStaticText::STYLE_VCENTER,
                                                  fieldId, resources, OColor::BLACK, OColor::PALEGRAY, FONT);
    }
    queryField(ID_POSITION)->setText("1:1");
    char text[64] = "";
    resources.loadString(OEditorClient::STR_INSERT, sizeof text, text);
    queryField(ID_INSERT)->setText(text);
    // Reset before the second load, so a load that writes nothing leaves the block field empty
    // instead of showing the insert text.
    text[0] = '\0';
    resources.loadString(OEditorClient::STR_BLOCK_OFF, sizeof text, text);
    queryField(ID_BLOCK)->setText(text);
    queryField(ID_MODIFIED)->setText("");
    if (globals) {
        globals->positionField = queryField(ID_POSITION);
        globals->insertField = queryField(ID_INSERT);
        globals->blockField = queryField(ID_BLOCK);
        globals->modifiedField = queryField(ID_MODIFIED);
    }
    for (auto& field : fields)
        addControl(field.get(), ATTR_DISTANCE1);
    arrangeControls(1);
}

OEditorStateLine::~OEditorStateLine()
{
    if (globals) {
        // Only entries still pointing at this bar's own fields are cleared, so the view stops
        // writing into them and entries set elsewhere stay as they are.
        for (OWindow** field : {&globals->positionField, &globals->insertField, &globals->blockField,
                                &globals->modifiedField})
            for (auto& own : fields)
                if (*field == own.get())
                    *field = nullptr;
    }
}

OStaticText* OEditorStateLine::queryField(ULONG id) const
{
    // Ids outside 2 to 6 give null.
    if (id < ID_POSITION || id >= ID_POSITION + FIELD_COUNT)
        return nullptr;
    return fields[id - ID_POSITION].get();
}
