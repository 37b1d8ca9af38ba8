#pragma once
// Checks of the graph ranges (minf, maxf with the log axis; mint, maxt). Each shows its own
// "ERROR!" notice and returns true when it rejects the range; while `layout_updating` is set
// it returns true at once without a notice.
bool check_frequency_range();
bool check_time_range();
