#pragma once
// What went wrong in one evaluation of a ladder (input impedance, transfer, a section or a
// bridged block). The walks still return a value, so that a response curve keeps its points,
// but a caller that passes a status learns that the value is not a result.

struct analysis_status {
    int singular_systems = 0;  // a block or section whose equations had no solution
    int refused_circuits = 0;  // element count beyond the per-position capacity

    bool ok() const { return singular_systems == 0 && refused_circuits == 0; }
};
