#pragma once
// The main window's controls that the matching fit reads at the moment of use, reached without
// the window code: the window points these at its own controls when it is created; tests point
// them at controls built with the control model. A control that is not there reads as
// unchecked, item 0.

#include "platform/controls_std.h"

struct matching_window_controls {
    TRadioGroup* Distrib = nullptr;  // "Frequencies": 0 "Discrete", 1 "Broadband"
    TCheckBox* Type1 = nullptr;      // "Type I"
    TCheckBox* Type2 = nullptr;      // "Type II"
};

matching_window_controls& matching_controls();
