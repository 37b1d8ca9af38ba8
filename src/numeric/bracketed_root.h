#pragma once
// A root of f inside a bracket [a, b] whose ends have values fa and fb of opposite signs, by
// false position with the Illinois step (the end kept twice in a row has its value halved), so
// that a smooth f converges superlinearly where bisection takes one bit per evaluation. Stops
// when the bracket is below `relative` times the root, |f| below `small`, f is not finite or
// after `steps` evaluations; returns the last point (the bracket's midpoint when fa, fb do
// not differ).

#include <cmath>

template <class F>
long double bracketed_root(const F& f, long double a, long double b, long double fa, long double fb,
                           long double relative, long double small, int steps = 100)
{
    long double x = 0.5L * (a + b);
    int side = 0;
    for (int k = 0; k < steps; ++k) {
        x = fb != fa ? (a * fb - b * fa) / (fb - fa) : 0.5L * (a + b);
        if (!(x > std::fmin(a, b) && x < std::fmax(a, b))) x = 0.5L * (a + b);
        const long double fx = f(x);
        if (!std::isfinite(fx) || fx == 0.0L) break;
        if ((fx > 0.0L) == (fa > 0.0L)) {
            a = x, fa = fx;
            if (side == -1) fb /= 2.0L;
            side = -1;
        } else {
            b = x, fb = fx;
            if (side == 1) fa /= 2.0L;
            side = 1;
        }
        if (std::fabs(b - a) < relative * std::fabs(x) || std::fabs(fx) < small) break;
    }
    return x;
}
