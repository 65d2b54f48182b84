// A window message: window-handle word (always 0 in messages the framework
// builds), message number and two parameters; and a procedure's result.
#pragma once

#include "platform/api/base.h"

class OMsg {
public:
    explicit OMsg(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) : msg_(msg), mp1_(mp1), mp2_(mp2) {}

    HWND hwnd() const { return hwnd_; }
    ULONG msg() const { return msg_; }
    MPARAM mp1() const { return mp1_; }
    MPARAM mp2() const { return mp2_; }

private:
    HWND hwnd_ = 0;
    ULONG msg_;
    MPARAM mp1_;
    MPARAM mp2_;
};

class OMsgResult {
public:
    OMsgResult() = default;
    OMsgResult(MRESULT value) : value_(value) {}

    MRESULT operator()() const { return value_; }
    MRESULT value() const { return value_; }

private:
    MRESULT value_ = nullptr;
};
