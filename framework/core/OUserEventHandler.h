// The application's own messages, numbered above WM_USER.
#pragma once

#include "framework/core/OEventHandler.h"

class OUserEventHandler : public OEventHandler {
public:
    // Non-zero: handled; the message goes no further (result 0).
    virtual ULONG evUser(const OMsg& msg);

    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
};
