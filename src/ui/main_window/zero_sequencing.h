#pragma once
// Stop-band zero sequencing: the order in which the prototype's stop-band zeros are extracted
// along the ladder. The orderings work on a root set in place; each root keeps its sequence
// number when it moves.
struct rootl;

// Exchange sort by magnitude: for i < j, roots i and j are exchanged when root j's magnitude is
// smaller (ascending) or larger (descending); equal magnitudes are never exchanged.
void order_zeros_by_magnitude(rootl& zeros, bool ascending);
// The symmetric order "<->": the smallest zero near the middle, growing alternately towards both
// ends (5 zeros a1..a5 sorted ascending give a4, a2, a1, a3, a5).
void order_zeros_symmetric(rootl& zeros);
// The sequencing mode of a page: its item index when the group is shown (0 "<->", 1 "-->",
// 2 "<--"), else 0; 0 becomes 1 for Matched, with "Stop Band" checked and shown, or with a high
// side order.
int zero_sequence_mode(int item_index, bool group_shown, int type_code, bool stop_band_zeros, int high_order);
// Orders the set for a mode and the class (low/band pass ascend for "-->").
void order_zeros(rootl& zeros, int mode, int high_order, bool low_or_band_pass);
