/*
 * Holds a stored ladder to the ladders of a fresh synthesis and gives it back the second tanks its
 * file lacks. complete_second_tanks drives the work: ladders with nothing to restore leave at
 * once, the others need a partner that agrees part by part, and a completed copy must also agree
 * in its transfer. The caller's circuit changes only when the result is `completed`. Element
 * tables are read from position 1 up to nele.
 */
#include "file/earlier_second_tanks.h"

#include <algorithm>
#include <cmath>

namespace calvera::file {

namespace {

// A count outside the tables is clamped, so the loops that use it stay inside them; a negative
// count gives no positions.
int positions(const circuit& c) { return std::clamp(c.nele, 0, circuit::max_elements); }

bool same_part(long double stored, long double rebuilt) {
    // Equal infinities match here; the finite tests below would turn them down.
    if (stored == rebuilt) return true;
    // For a part of 100 the allowed difference is 1e-5: 100.000001 matches, 100.1 does not. Zero
    // matches only zero.
    const long double scale = std::max(std::fabs(stored), std::fabs(rebuilt));
    return std::isfinite(stored) && std::isfinite(rebuilt) && std::fabs(stored - rebuilt) <= part_tolerance * scale;
}

// The completed ladder responds as the rebuilt one: its transfer at frequencies from a
// hundredth to a hundred times its own cut-off (or centre), both analysed alike.
bool responds_alike(const circuit& completed, const circuit& rebuilt) {
    const long double w0 = rebuilt.param.cutfr > 0 ? static_cast<long double>(rebuilt.param.cutfr) : 1.0L;
    long double peak = 0;
    std::vector<complexl> a, b;
    for (int k = 0; k <= 80; ++k) {
        // Twenty points a decade: k = 0 gives w0 / 100, k = 40 gives w0 and k = 80 gives 100 · w0.
        const long double w = w0 * std::pow(10.0L, (k - 40) / 20.0L);
        a.push_back(completed.transfer_at(w));
        b.push_back(rebuilt.transfer_at(w));
        peak = std::max(peak, abs(b.back()));
        if (!std::isfinite(static_cast<double>(abs(a.back())))) return false;
    }
    if (!(peak > 0)) return false;
    // The peak is known only after all samples, hence a second loop. Measuring against it keeps
    // tiny values near a transmission zero from failing on rounding.
    for (std::size_t k = 0; k < a.size(); ++k)
        if (abs(a[k] - b[k]) > response_tolerance * peak) return false;
    return true;
}

}  // namespace

bool has_compound(const circuit& c) {
    for (int i = 1; i <= positions(c); ++i)
        if (c.typ[i] == circuit::compound) return true;
    return false;
}

bool tank_parts_positive(const circuit& c) {
    for (int i = 1; i <= positions(c); ++i)
        if (c.typ[i] == circuit::compound && !(c.tl[i] > 0 && c.tc[i] > 0)) return false;
    return true;
}

bool has_second_tank(const circuit& c) {
    for (int i = 1; i <= positions(c); ++i)
        if (c.typ[i] == circuit::compound && c.ltank2[i]) return true;
    return false;
}

bool same_ladder_but_second_tanks(const circuit& stored, const circuit& rebuilt) {
    if (stored.nele != rebuilt.nele || stored.nele < 1 || stored.nele > circuit::max_elements) return false;
    for (int i = 1; i <= stored.nele; ++i) {
        if (stored.typ[i] != rebuilt.typ[i] || stored.ori[i] != rebuilt.ori[i]) return false;
        if (stored.typ[i] == circuit::compound) {
            if (!same_part(stored.tl[i], rebuilt.tl[i]) || !same_part(stored.tc[i], rebuilt.tc[i])) return false;
        } else if (!same_part(stored.siz[i], rebuilt.siz[i])) {
            return false;
        }
    }
    return true;
}

second_tank_check complete_second_tanks(circuit& stored, const std::vector<circuit>& rebuilt, bool run_gave_ladders) {
    if (!has_compound(stored) || has_second_tank(stored)) return second_tank_check::whole;
    bool tanks_made = false;
    for (const circuit& r : rebuilt) tanks_made = tanks_made || has_second_tank(r);
    for (const circuit& r : rebuilt) {
        if (!same_ladder_but_second_tanks(stored, r)) continue;
        if (!has_second_tank(r)) return second_tank_check::whole;
        // Work goes on in a copy, so a failed response test leaves `stored` as it was.
        circuit completed = stored;
        for (int i = 1; i <= completed.nele; ++i) {
            if (completed.typ[i] != circuit::compound || !r.ltank2[i]) continue;
            completed.ltank2[i] = 1;
            completed.tl2[i] = r.tl2[i];
            completed.tc2[i] = r.tc2[i];
        }
        // The completed ladder is taken only when it is the rebuilt one in its response too.
        if (!responds_alike(completed, r)) continue;
        stored = completed;
        return second_tank_check::completed;
    }
    // A partner that failed the response test had second tanks, so tanks_made is set and the
    // ladder ends unconfirmed.
    if (run_gave_ladders && !tanks_made && tank_parts_positive(stored)) return second_tank_check::whole;
    return second_tank_check::unconfirmed;
}

}  // namespace calvera::file
