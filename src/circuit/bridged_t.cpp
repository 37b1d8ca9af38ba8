// Bridged-T section transformation: a section of two series elements of one kind, a shunt
// series-LC element and a bridge of the other kind becomes the section of the opposite kinds
// with the same impedance matrix (equivalent mode), or takes the element values of the dual
// two-port (dual mode).

#include <optional>

#include "circuit/circuit.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace {

constexpr long double open_capacitor = 1e100L;  // a capacitor that is a short
constexpr double symmetry_tolerance = 1e-10;
constexpr long double negligible = 1e-10L;
constexpr long double dominant = 1e10L;

// u*v/(u+v); 1e100 when u + v is 0.
long double s(long double u, long double v)
{
    return parl(u, v);
}

// num / den, and 0 for a zero denominator.
long double quotient(long double num, long double den)
{
    return den == 0.0L ? 0.0L : num / den;
}

// The middle element taken as an inductor L in series with a capacitor C; another kind gives
// `other` for both.
void middle_parts(const circuit& c, int mid, long double& L, long double& C, long double other)
{
    switch (c.typ[mid]) {
    case circuit::capacitor:
        L = 0.0L, C = c.siz[mid];
        break;
    case circuit::inductor:
        L = c.siz[mid], C = open_capacitor;
        break;
    case circuit::compound:
        L = c.tl[mid], C = c.tc[mid];
        break;
    default:
        L = C = other;
        break;
    }
}

}  // namespace

bool circuit::transform_bridged_t(int pos, bool load_normalise, bool cutoff_normalise,
                                  bool equivalent)
{
    if (pos < 1 || pos + 2 > nele || pos + 2 > max_elements)
        return false;
    if (!lpas[pos] || (pastyp[pos] != capacitor && pastyp[pos] != inductor) ||
        passiz[pos] == 0.0L)
        return false;

    const bool ccl = pastyp[pos] == inductor;  // capacitor outer elements, inductor bridge
    const int mid = pos + 1;
    long double a = siz[pos], b = siz[pos + 2], p = passiz[pos], x, y;
    middle_parts(*this, mid, x, y, 1.0L);
    const long double r = quotient(a, b);
    const long double cut = param.cutfr;
    const bool by_cutoff = cutoff_normalise && cut != 1.0L;
    if (by_cutoff) {
        a *= cut, b *= cut, p *= cut, x *= cut, y *= cut;
    }
    long double m = (a + b) / 2.0L;
    const long double R = rl;
    const bool by_load = load_normalise && R != 1.0L;

    if (nearly_equal(r, 1.0L, symmetry_tolerance)) {
        if (icoup[pos] > 0 && icoup[pos + 2] < 0 && ccl) {
            x = x + m;
            m = 2.0L * m;
        }
        typ[mid] = compound;
        if (by_load) {
            if (ccl)
                m *= R, y *= R, p /= R, x /= R;
            else
                m /= R, x /= R, p *= R, y *= R;
        }
        long double outer, bridge, L, C;
        if (ccl && equivalent) {
            outer = p / 2.0L, bridge = m / 2.0L, L = x - p / 4.0L, C = s(y, 2.0L * m);
        } else if (ccl) {
            outer = 2.0L * x, bridge = y == 0.0L ? 2.0L * m : s(y, 2.0L * m);
            L = m / 2.0L, C = s(p, -4.0L * x);
        } else if (equivalent) {
            outer = 2.0L * p, bridge = 2.0L * m, L = m / 2.0L + x, C = s(y, -4.0L * p);
        } else {
            outer = y / 2.0L, bridge = m / 2.0L + x, L = p - y / 4.0L, C = 2.0L * m;
        }
        siz[pos] = siz[pos + 2] = outer;
        passiz[pos] = bridge;
        tl[mid] = L;
        tc[mid] = C;
    } else {
        if (by_load) {
            if (ccl)
                a *= R, b *= R, y *= R, p /= R, x /= R;
            else
                a /= R, b /= R, x /= R, p *= R, y *= R;
        }
        // Open-circuit impedance parameters z11 = D1/N and z21 = D2/N, normalised so that the
        // constant terms of D1 and D2 are 1: N = g s + h s^3, D1 = 1 + d s^2 + k s^4,
        // D2 = 1 + e s^2 + k s^4.
        long double g, h, d, e, k;
        if (ccl) {
            const long double S = a + b + y;
            g = quotient((a + b) * y, S);
            h = quotient(a * b * p * y, S);
            d = quotient(a * b * p + a * x * y + b * p * y + b * x * y, S);
            k = quotient(a * b * p * x * y, S);
            e = quotient(a * b * p + a * x * y + b * x * y, S);
        } else {
            g = y;
            h = (a + b) * p * y;
            d = a * p + a * y + b * p + x * y;
            e = a * p + b * p + x * y;
            k = a * b * p * y + a * p * x * y + b * p * x * y;
        }
        long double a2 = a, p2 = p, x2 = x, y2 = y;
        bool solved = false;
        if (ccl && equivalent) {
            if (g != 0.0L) {
                y2 = g;
                x2 = (e - h / g) / g;
                a2 = (d - e) / g;
                p2 = quotient(h, (a2 + a2 * r) * y2);
                solved = true;
            }
        } else if (ccl) {
            if (h != 0.0L && g != 0.0L && r != 0.0L) {
                p2 = g;
                a2 = k * (1.0L + r) / (r * h);
                const long double t = d - e, u = a2 + a2 * r;
                y2 = quotient(t * u, a2 * p2 - t);
                x2 = quotient((u + y2) * h, u * p2 * y2);
                solved = true;
            }
        } else if (equivalent) {
            if (h != 0.0L) {
                x2 = k / h;
                a2 = quotient(h, d - e);
                const long double u = a2 + a2 * r;
                y2 = quotient(u * g, u - g);
                p2 = quotient((u + y2) * h, a2 * a2 * r * y2);
                solved = true;
            }
        } else {
            if (h != 0.0L && g != 0.0L && k != 0.0L) {
                a2 = g / (1.0L + r);
                p2 = k / h;
                const long double w = (a2 + a2 * r) * p2, v = e - w;
                y2 = quotient(k - v * w, p2 * a2 * a2 * r);
                x2 = quotient(v, y2);
                solved = true;
            }
        }
        // A failed condition keeps the values as read (after scaling).
        siz[pos] = a2;
        siz[pos + 2] = solved ? a2 * r : b;
        passiz[pos] = p2;
        tl[mid] = x2;
        tc[mid] = y2;
        typ[mid] = compound;
    }

    // A degenerate middle element becomes a plain one.
    const long double refC = absl(pastyp[pos] == capacitor ? passiz[pos] : siz[pos]);
    const long double refL = absl(pastyp[pos] == inductor ? passiz[pos] : siz[pos]);
    const auto to_inductor = [&] {
        siz[mid] = tl[mid];
        typ[mid] = inductor;
    };
    const auto to_capacitor = [&] {
        siz[mid] = tc[mid];
        typ[mid] = capacitor;
    };
    if (absl(tc[mid]) < negligible * refC)
        to_inductor();
    if (absl(tc[mid]) > dominant * refC)
        to_inductor();
    else if (absl(tl[mid]) < negligible * refL)
        to_capacitor();
    else if (absl(tl[mid]) > dominant * refL)
        to_capacitor();

    if (equivalent) {
        if (ccl) {
            pastyp[pos] = capacitor;
            typ[pos] = typ[pos + 2] = inductor;
        } else {
            pastyp[pos] = inductor;
            typ[pos] = typ[pos + 2] = capacitor;
        }
    } else {
        long double L, C;
        middle_parts(*this, mid, L, C, 0.0L);
        if (C < 0.0L || L < 0.0L || (!ccl && typ[mid] == compound)) {
            // The dual section is not realisable as it stands: try its equivalent, kept only
            // when its middle capacitor is not negative, nor its middle inductor where the
            // middle element had no negative part before. The copy is this call's own.
            const std::optional<circuit> copy = *this;
            const bool both_positive = tc[mid] > 0.0L && tl[mid] > 0.0L;
            transform_bridged_t(pos, false, false, true);
            if (tc[mid] < 0.0L)
                *this = *copy;
            if (both_positive && tl[mid] < 0.0L)
                *this = *copy;
        }
    }

    // Back to the ladder's units, by the kinds as they now stand.
    if (by_load) {
        if (pastyp[pos] == capacitor) {
            passiz[pos] /= R;
            siz[pos] *= R;
            siz[pos + 2] *= R;
        } else {
            passiz[pos] *= R;
            siz[pos] /= R;
            siz[pos + 2] /= R;
        }
        if (typ[mid] == compound) {
            tl[mid] *= R;
            tc[mid] /= R;
        } else if (typ[mid] == capacitor) {
            siz[mid] /= R;
        } else if (typ[mid] == inductor) {
            siz[mid] *= R;
        }
    }
    if (by_cutoff) {
        siz[pos] /= cut;
        siz[pos + 2] /= cut;
        passiz[pos] /= cut;
        if (typ[mid] == compound) {
            tl[mid] /= cut;
            tc[mid] /= cut;
        } else {
            siz[mid] /= cut;
        }
    }
    return true;
}
