#pragma once
// The rules of the active circuit window that need no window: the captions of the topology
// windows, the change marks drawn in the change colour, when the transfer-function button is
// offered, the Export list's items.
#include <string>
#include <vector>

#include "active/records.h"

namespace active_window_rules {

// The caption of the window of an implementation code (0..8, 10..12); null for any other code,
// which has no window.
const char* window_caption(int code);

// Whether a value differs from its synthesised counterpart enough to be marked: never when the
// original is 0; otherwise the ratio (rounded to double) differs from 1 by more than 1e-6 in
// magnitude, so a sign flip alone is not a change.
bool value_changed(long double current, long double original);

// Sets the seven change marks of the current circuit's stages 1..n from the original, n being
// `nbiq` plus the final gain stage when it is drawn; the count is clipped to the stage table.
void mark_changes(Actcir& current, const Actcir& original);

// Whether "F(S)" is offered: never for the leap-frog window (7); for the GIC-ladder window (8)
// only with at most five stages before the output chain and, for a band pass, a relative
// bandwidth of at least 0.1.
bool transfer_button_shown(int window_number, const Actcir& current);

// The Export list of a window: the op-amp windows (0..8) also offer the host export.
std::vector<std::string> export_items(int window_number);

}  // namespace active_window_rules
