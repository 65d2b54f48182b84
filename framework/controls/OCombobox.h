// Combination boxes and the handler family that decodes their
// notifications.
#pragma once

#include "framework/core/OEventHandler.h"
#include "framework/core/OWindow.h"

class OCombobox : public OWindow {
public:
    // Wraps and subclasses an existing combination box.
    explicit OCombobox(const OWindowHandle& combobox);
    OCombobox(ULONG id, OWindow* parent);
    OCombobox(ULONG id, OWindow* parent, const OStyle& style);

    static const OStyle STYLE_SIMPLE;
    static const OStyle STYLE_DROPDOWN;
    static const OStyle STYLE_DROPDOWNLIST;
};

// Subclasses override evCBEnter and evCBSelect; event is the OEventHandler override through which
// this family's messages arrive.
class OComboboxEventHandler : public OEventHandler {
public:
    virtual ULONG evCBEnter(OCombobox* combobox);
    virtual ULONG evCBSelect(OCombobox* combobox);

    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
};

// Each style is a distinct nonzero bit, so every choice stays visible in a combined OStyle.
inline constexpr OStyle OCombobox::STYLE_SIMPLE{0x1};
inline constexpr OStyle OCombobox::STYLE_DROPDOWN{0x2};
inline constexpr OStyle OCombobox::STYLE_DROPDOWNLIST{0x4};
