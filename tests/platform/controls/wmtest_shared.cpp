// The window manager tests' fixture and spy helpers, built into this test
// program as well.
#include "../window/wmtest.cpp"
