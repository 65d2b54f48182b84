// The framework tests share one support file.
#include "framework/core/fwtest.cpp"
