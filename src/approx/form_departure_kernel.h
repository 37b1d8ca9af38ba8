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

// The sections' values at the points `where` (mapped to the complex variable by `point`) and
// their peak over them: what every form of the design is held to, worked out once.
struct sampled_sections {
    std::vector<complexl> truth;
    long double peak = 0.0L;
};

template <class Point>
sampled_sections sample_sections(const std::vector<long double>& where, Point point, const polyml& sections)
{
    sampled_sections s;
    s.truth.resize(where.size());
    for (std::size_t i = 0; i < where.size(); ++i) {
        s.truth[i] = sections.evaluate(point(where[i]));
        if (std::isfinite(abs(s.truth[i]))) s.peak = std::fmax(s.peak, abs(s.truth[i]));
    }
    return s;
}

// The departure of `form` from the sections sampled at the same points.
template <class Form, class Point>
form_departure departure_from(const std::vector<long double>& where, Point point, const sampled_sections& sampled,
                              const Form& form)
{
    form_departure d;
    const long double peak = sampled.peak;
    if (!(peak > 0.0L)) return d;
    const long double floor = form_floor * peak;
    for (std::size_t i = 0; i < where.size(); ++i) {
        const complexl v = form.evaluate(point(where[i]));
        const complexl& truth = sampled.truth[i];
        const long double t = abs(truth);
        long double e = abs(v - truth) / std::fmax(t, floor);
        if (!std::isfinite(e)) e = HUGE_VALL;
        const long double at_peak = std::isfinite(e) ? abs(v - truth) / peak : HUGE_VALL;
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

template <class Form, class Point>
form_departure departure_at(const std::vector<long double>& where, Point point, const Form& form,
                            const polyml& sections)
{
    return departure_from(where, point, sample_sections(where, point, sections), form);
}
