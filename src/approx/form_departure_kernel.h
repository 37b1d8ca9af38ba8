#pragma once
// The measure the departures of a G(z) form (section_conversion.cpp) and of a G(s) form
// (axis_departure.cpp) share: at the points `where` (angles from z = 1, or frequencies), mapped
// to the complex variable by `point`, the largest |form - sections| relative to the sections'
// value, or to form_floor of their peak where they lie lower, and relative to that peak.

#include <cmath>
#include <vector>

#include "approx/transfer_drivers.h"
#include "numeric/complexl.h"
#include "numeric/polyml.h"

template <class Form, class Point>
form_departure departure_at(const std::vector<long double>& where, Point point, const Form& form,
                            const polyml& sections)
{
    form_departure d;
    std::vector<complexl> truth(where.size());
    long double peak = 0.0L;
    for (std::size_t i = 0; i < where.size(); ++i) {
        truth[i] = sections.evaluate(point(where[i]));
        if (std::isfinite(abs(truth[i]))) peak = std::fmax(peak, abs(truth[i]));
    }
    if (!(peak > 0.0L)) return d;
    const long double floor = form_floor * peak;
    for (std::size_t i = 0; i < where.size(); ++i) {
        const complexl v = form.evaluate(point(where[i]));
        const long double t = abs(truth[i]);
        long double e = abs(v - truth[i]) / std::fmax(t, floor);
        if (!std::isfinite(e)) e = HUGE_VALL;
        const long double at_peak = std::isfinite(e) ? abs(v - truth[i]) / peak : HUGE_VALL;
        d.peak_error = std::fmax(d.peak_error, at_peak);
        if (e > d.error) {
            d.error = e;
            d.theta = where[i];
            const long double a = abs(v);
            d.db = a > 0.0L && t > 0.0L ? 20.0L * std::log10(a / t) : (a > 0.0L ? HUGE_VALL : -HUGE_VALL);
        }
    }
    d.misses = d.error > form_tolerance;
    return d;
}
