/*
 * Default-constructed colours take WHITE's value through its call operator.
 */
#include "framework/core/OColor.h"

OColor::OColor() : value_(WHITE()) {}
