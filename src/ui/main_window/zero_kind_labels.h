#pragma once
// The caption of the main window's "Add Stop Band Zeros" button says what kind of stop-band zeros
// the design has.

// The caption for the zero list as it is now.
const char* zero_kind_caption();
// Sets the main window's Zeros button to that caption (nothing without a main window).
void update_zero_kind_labels();
