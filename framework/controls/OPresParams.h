// Presentation parameters for a control being created: colour indices and a
// font in a 32-byte field, laid out as the creation call reads them.
#pragma once

#include "framework/core/OColor.h"
#include "platform/api/base.h"

#include <vector>

class OPresParams {
public:
    static constexpr ULONG FONT_FIELD = 32;

    OPresParams& color(ULONG id, const OColor& color);
    // A font name that does not fit the field (with its terminator) is left
    // out rather than cut into another font's name.
    OPresParams& font(const char* nameSize);

    // The block for WinCreateWindow.
    void* data() { return block_.data(); }
    ULONG size() const;

private:
    void append(ULONG id, const void* value, ULONG cb);

    std::vector<BYTE> block_ = std::vector<BYTE>(4, 0);  // the byte count comes first
};
