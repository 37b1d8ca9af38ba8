#pragma once
// Graph records of known shape for the plotter's tests: a first-order Bode page and a small
// s-plane.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "design/graph_records.h"

namespace {

// A first-order low pass with its corner at 1000 rad/s, 400 points from 10 to 1e5 rad/s.
inline std::unique_ptr<data> bode_record()
{
    auto d = std::make_unique<data>();
    d->type = data::frequency;
    d->val = 1;
    d->lfreq = 1;
    d->llogx = 1;
    d->ny = 5;
    d->npts = 400;
    d->xmin = 10;
    d->xmax = 1e5;
    d->lxmin = std::log(d->xmin);
    d->lxmax = std::log(d->xmax);
    for (int j = 0; j <= d->npts; ++j) {
        const double w = std::exp(d->lxmin + j * (d->lxmax - d->lxmin) / d->npts);
        const double x = w / 1000;
        d->y[0][j] = -10 * std::log10(1 + x * x);
        d->y[1][j] = -std::atan(x) * 57.29577951308232;
        d->y[2][j] = 1e-3 / (1 + x * x);
        d->y[3][j] = 1 / std::sqrt(1 + x * x);
        d->y[4][j] = -std::atan(x);
    }
    for (int k = 0; k < 5; ++k) {
        d->ymin[k] = *std::min_element(d->y[k], d->y[k] + d->npts + 1);
        d->ymax[k] = *std::max_element(d->y[k], d->y[k] + d->npts + 1);
    }
    std::snprintf(d->caption, sizeof d->caption, "Bode Caption");
    std::snprintf(d->xtitle, sizeof d->xtitle, "Frequency (r/s)");
    std::snprintf(d->ytitle[0], 200, "Magnitude (dB)");
    d->dispbase = 0;
    d->lasbase = 0;  // a fill clears it: the record is not a background copy
    return d;
}

// An s-plane of three poles (two of them on one point) and one zero, -2..0 by -2..2.
inline std::unique_ptr<data> plane_record_of_poles()
{
    auto p = std::make_unique<data>();
    p->type = data::s_plane;
    p->val = 1;
    p->points = 1;
    p->ny = 2;
    p->np[0] = 3;
    p->x[0][1] = -1, p->y[0][1] = 1;
    p->x[0][2] = -1, p->y[0][2] = -1;
    p->x[0][3] = -1, p->y[0][3] = -1;
    p->np[1] = 1;
    p->x[1][1] = 0, p->y[1][1] = 1.5;
    p->xmin = -1, p->xmax = 0;
    p->ymin[0] = -1.5, p->ymax[0] = 1.5;
    p->ymin[12] = -1, p->ymax[12] = 0;
    p->basedef = 0;
    p->lasbase = 0;
    std::snprintf(p->ytitle[0], 200, "Imag");
    std::snprintf(p->caption, sizeof p->caption, "S Plane");
    return p;
}

}  // namespace
