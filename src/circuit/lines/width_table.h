#pragma once
// The impedance-to-width table: impedance against ln(width) of a strip on one substrate,
// looked up by cubic spline and, for the closed-form kinds, refined by Newton's method on the
// exact model. The table is keyed on the substrate values it was built from and rebuilt on the
// first lookup with a different substrate, so filters on different substrates can coexist.

#include "circuit/lines/records.h"

struct width_table {
    static constexpr int capacity = 602;
    long double ln_width[capacity];
    long double impedance[capacity];
    int n = 0;                         // last point index
    bool valid = false;                // width_table_valid
    unsigned char spline_reset = 1;    // width_spline_reset
    int cursor = 0;
    long double b[capacity], c[capacity], d[capacity];   // width of impedance
    unsigned char forward_reset = 1;                       // impedance of width
    int forward_cursor = 0;
    long double fb[capacity], fc[capacity], fd[capacity];
    // Whether each lookup's abscissae are monotone: its start is then found by bisection.
    bool impedance_monotone = false, ln_width_monotone = false;
    // The substrate values the table was built from.
    int key_type = 0;
    long double key_er = 0, key_h = 0, key_h2 = 0, key_s = 0, key_t = 0, key_ref = 0;
    // Test seam: number of builds since start-up.
    long builds = 0;
};

width_table& line_width_table_state();

// Clears width_table_valid and sets width_spline_reset: every substrate change calls it.
void invalidate_width_table();

// Fills points 0..n of the two tables for the substrate; false when the substrate cannot be
// tabulated (t <= 0, t >= total height, height or permittivity not positive).
bool build_width_table(long double* ln_width, long double* impedance, int n, const tsub& s);

// The width in metres of a line of impedance Z on the substrate, with its line quantities;
// 0 without a physical medium, -1 when no acceptable width exists. See width_table.cpp.
long double width_for_impedance(long double& Z, long double Sbas, long double& So,
                                long double& sqere, long double& PVo, long double& Vo,
                                long double& Lo, long double& Co, long double& Ao,
                                long double& Aco, long double& Ado, long double& Aro, double w,
                                const tsub& s, const param& p);

// The forward lookup: the tabulated impedance of a width (metres) by spline over the same
// table; -1 when the table cannot be built.
long double line_width_table(long double width, const tsub& s);
