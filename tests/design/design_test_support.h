#pragma once
// Helpers shared by the design-state tests.

#include "design/option_blocks.h"

namespace design_test {

// The built-in display defaults that the start-up settings load gives `display_defaults`.
inline display_defaults_record builtin_display_defaults()
{
    display_defaults_record d{};
    d.sigdig = 4;
    d.zoom = 0;
    d.balcheck = 0;
    d.bal2check = 0;
    d.parcheck = 1;
    d.base = 1;
    d.frequency = {0, 1, 1, 1, 1, 1};
    d.sparameter = {0, 1, 1, 0, 1, 1};
    d.third = {0, 1, 1, 0, 0, 1};
    d.step = d.ramp = d.impulse = 1;
    return d;
}

}  // namespace design_test
