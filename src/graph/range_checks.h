#pragma once
// Checks of the graph ranges of the main window (Minf, Maxf with the "Log" axis; Mint, Maxt).
// Each shows its own "ERROR!" notice and returns true when it rejects the range.

struct data;

// While `layout_updating` is set (start-up, a design being read) it rejects at once without a
// notice; while the real-time update option is on but `auto_update` is momentarily off (the
// program writing the edits itself, as the automatic graph limits do with Minf before Maxf) it
// accepts without a test.
bool check_frequency_range();
// While `layout_updating` is set it rejects at once without a notice.
bool check_time_range();
// The range check of the time fills: while `layout_updating` is set it accepts without a test;
// otherwise check_time_range, and a rejection clears `record.val`.
bool check_time_response_range(data& record);
// check_frequency_range; a rejection clears `record.val`.
bool check_frequency_response_range(data& record);
