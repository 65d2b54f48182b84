// The window manager's and the controls' test support, built into this
// test program as well.
#include "../../window/wmtest.cpp"
#include "../ctltest.cpp"
