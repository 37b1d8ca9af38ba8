// Norton level transformation at a position: the impedance level of one side of the ladder
// changes by x*x, and the element at the position with its like neighbours of the other
// orientation absorbs the ideal transformer, so that the rest of the ladder sees the same
// network.

#include "circuit/norton.h"

#include <algorithm>
#include <optional>

#include "circuit/circuit.h"
#include "circuit/conversions.h"
#include "numeric/guarded.h"

namespace {

// A series capacitor or shunt inductor of this value is an open or a short that leaves the
// ladder unchanged.
constexpr long double null_large = 1e308L;
// Magnitudes from here on are null sizes.
constexpr long double null_limit = 1e307L;
// Neighbours this much smaller or larger than the rewritten element are dropped.
constexpr double negligible_ratio = 1e8;

long double null_value(std::uint8_t kind, std::uint8_t orientation)
{
    if (kind == circuit::capacitor)
        return orientation == circuit::shunt ? 0.0L : null_large;
    if (kind == circuit::inductor)
        return orientation == circuit::series ? 0.0L : null_large;
    return 0.0L;
}

// num / den, and 0 for a zero denominator.
long double guarded_quotient(long double num, long double den)
{
    return den == 0.0L ? 0.0L : num / den;
}

}  // namespace

long double norton_ratio(const long double& left, const long double& middle,
                         const long double& right, bool series, bool capacitor,
                         bool toward_load, int mode)
{
    const long double b = middle;
    if (b == 0.0L)
        return 0.0L;
    const long double n = mode == 1 ? left : right;
    if (n == 0.0L)
        return 1.0L;
    const bool set_a = (mode == 1) == toward_load;
    const long double s = n + b;
    if (series && capacitor)
        return set_a ? guarded_quotient(b, s) : s / b;
    if (capacitor)
        return set_a ? s / n : guarded_quotient(n, s);
    if (series)
        return set_a ? guarded_quotient(n, s) : s / n;
    return set_a ? s / b : guarded_quotient(b, s);
}

namespace {

// The program-wide loss settings of an element kind, given to inserted elements.
void give_loss_settings(circuit& c, int i, std::uint8_t kind, bool doubled)
{
    const param& d = c.param;
    const long double f = doubled ? 2.0L : 1.0L;
    if (kind == circuit::capacitor) {
        c.sizq[i] = d.qcap;
        c.sizrs[i] = d.rscap * f;
        c.sizrp[i] = d.rpcap * f;
        c.sizXr[i] = d.Xcap * f;
    } else if (kind == circuit::inductor) {
        c.sizq[i] = d.qind;
        c.sizrs[i] = d.rsind * f;
        c.sizrp[i] = d.rpind * f;
        c.sizXr[i] = doubled ? d.Xind / 2.0 : d.Xind;
    } else if (kind == circuit::compound) {
        c.tcq[i] = d.qcap;
        c.tcrs[i] = d.rscap * f;
        c.tcrp[i] = d.rpcap * f;
        c.tcXr[i] = d.Xcap * f;
        c.tlq[i] = d.qind;
        c.tlrs[i] = d.rsind * f;
        c.tlrp[i] = d.rpind * f;
        c.tlXr[i] = doubled ? d.Xind / 2.0 : d.Xind;
    }
}

// An opened position becomes a null element of the given kind and orientation.
void make_null_element(circuit& c, int i, std::uint8_t kind, std::uint8_t orientation)
{
    c.newele[i] = 0;
    c.typ[i] = kind;
    c.ori[i] = orientation;
    c.lbal[i] = 0;
    c.lbal2[i] = 0;
    c.lpas[i] = 0;
    c.ires[i] = 0;
    c.icoup[i] = 0;
    c.ltank2[i] = 0;
    c.siz[i] = null_value(kind, orientation);
    give_loss_settings(c, i, kind, false);
}

// Like values of one kind and orientation joined: reciprocal sum for shunt inductors and
// series capacitors, plain sum for series inductors and shunt capacitors.
long double join_like(std::uint8_t kind, std::uint8_t orientation, long double a, long double b)
{
    const bool reciprocal = (kind == circuit::inductor) == (orientation == circuit::shunt);
    return reciprocal ? par_combine(a, b) : a + b;
}

}  // namespace

bool circuit::apply_impedance_transform(long double x, int& p, int a)
{
    return transform_level_from(x, p, a, false);
}

bool circuit::transform_level_from(long double x, int& p, int a, bool backup)
{
    return transform_level(x, p, a, backup) == level_outcome::applied;
}

circuit::level_outcome circuit::transform_level(long double x, int& p, int a, bool backup)
{
    if (x == 0.0L)
        return level_outcome::refused;
    if (x == 1.0L)
        return level_outcome::applied;
    // The copy lives in this call: nothing outside (no design-state circuit) is overwritten.
    std::optional<circuit> saved;
    if (backup)
        saved = *this;
    if (a == p || !is_position(p))
        return level_outcome::refused;
    const long double X = x * x;
    const bool no_source_change = param.diplex || param.diplex2;

    // Cross-coupled ladders: the level changes from the middle of the coupled range on.
    if (lcross && ifirstcross <= p && p <= ilastcross) {
        const int m = (ifirstcross + ilastcross) / 2;
        const long double keep_rg = rg, keep_brg = brg;
        rescale_range(X * rl, m + (a > p ? 1 : 0), a);
        if (no_source_change) {
            rg = keep_rg;
            brg = keep_brg;
        }
        return level_outcome::applied;
    }

    const auto kind = [this](int i) -> int { return is_position(i) ? typ[i] : 0; };
    const auto orient = [this](int i) -> int { return is_position(i) ? ori[i] : -1; };
    // The cursor follows the element at p when positions open in front of it; a caller that
    // passes the cursor itself as p sees it move once.
    const auto opened_before = [this, &p](int count) {
        if (&p != &iwork3 && iwork3 != 0 && iwork3 >= p)
            iwork3 += count;
        p += count;
    };

    const bool toward = a > p;
    const int count_before = nele;
    const bool merged_case = typ[p] == merged;
    const bool compound_case = typ[p] == compound;
    const bool pair_right = !compound_case && p < nele && ori[p + 1] != ori[p] &&
                            typ[p + 1] == typ[p];
    const bool pair_left = !compound_case && p > 1 && ori[p - 1] != ori[p] &&
                           typ[p - 1] == typ[p];
    const bool pair_case = !merged_case && (pair_left || pair_right);
    const int k = compound_case ? 2 : 1;
    // An element with neither a like neighbour of the other orientation nor a tank or a
    // coupled pair has nothing to absorb the transformer: the step would rewrite unrelated
    // neighbours, so the transformation is refused.
    if (!merged_case && !pair_case && !compound_case)
        return level_outcome::refused;

    bool inserted_left = false, inserted_right = false;
    int inserted[4] = {};
    int ninserted = 0;
    long double merged_ratio = 0.0L;

    if (merged_case) {
        if (!is_position(p - 1) || !is_position(p + 1))
            return level_outcome::refused;
        const long double d = sqrt_abs(siz[p - 1] * siz[p + 1]);
        if (d == 0.0L)
            return level_outcome::refused;
        merged_ratio = siz[p] / d;
    } else if (pair_case) {
        const std::uint8_t other = ori[p] == series ? shunt : series;
        const bool need_right = p == nele || typ[p + 1] != typ[p] || ori[p + 1] == ori[p];
        const bool need_left = p == 1 || typ[p - 1] != typ[p] || ori[p - 1] == ori[p];
        if (nele + int(need_right) + int(need_left) > max_elements)
            return level_outcome::refused;
        if (need_right) {
            shift_elements(p + 1, -1);
            make_null_element(*this, p + 1, typ[p], other);
            inserted_right = true;
        }
        if (need_left) {
            shift_elements(p, -1);
            opened_before(1);
            make_null_element(*this, p - 1, typ[p], other);
            inserted_left = true;
        }
    } else if (compound_case) {
        const int o = ori[p];
        const auto lossy_or_grouped = [&](int i) { return kind(i) == resistor || kind(i) == compound; };
        const bool left_two = p <= 1 || ori[p - 1] == o || lossy_or_grouped(p - 1) ||
                              kind(p - 2) == merged;
        const bool right_two = p >= nele - 1 || ori[p + 1] == o || lossy_or_grouped(p + 1) ||
                               kind(p + 2) == merged;
        // Both sides without an inductor and a capacitor: there is nothing to mirror.
        if (left_two && right_two)
            return level_outcome::refused;
        bool left_one = false, right_one = false;
        if (!left_two && !right_two) {
            left_one = p < 3 || orient(p - 2) != orient(p - 1) || lossy_or_grouped(p - 2) ||
                       (p >= 4 && kind(p - 3) == merged) || kind(p - 2) == kind(p - 1);
            right_one = p > nele - 2 || orient(p + 2) != orient(p + 1) ||
                        lossy_or_grouped(p + 2) || (p <= nele - 3 && kind(p + 3) == merged) ||
                        kind(p + 1) == kind(p + 2);
        }
        const std::uint8_t other = o == series ? shunt : series;
        if (left_two || right_two) {
            if (nele + 2 > max_elements)
                return level_outcome::refused;
            const int s = left_two ? -1 : 1;
            // Mirror the kinds of the other side; without a usable pair there, an inductor
            // next to the tank and a capacitor behind it.
            std::uint8_t near_kind = static_cast<std::uint8_t>(kind(p - 2 * s));
            std::uint8_t far_kind = static_cast<std::uint8_t>(kind(p - s));
            const bool lc = (near_kind == capacitor && far_kind == inductor) ||
                            (near_kind == inductor && far_kind == capacitor);
            if (!lc) {
                near_kind = inductor;
                far_kind = capacitor;
            }
            if (s < 0) {
                shift_elements(p, -2);
                opened_before(2);
            } else {
                shift_elements(p + 1, -2);
            }
            make_null_element(*this, p + s, near_kind, other);
            make_null_element(*this, p + 2 * s, far_kind, other);
            ires[p + s] = s;
            ires[p + 2 * s] = -s;
            inserted[ninserted++] = p + s;
            inserted[ninserted++] = p + 2 * s;
            const int beyond = p + 3 * s;
            if (is_position(beyond)) {
                int into = 0;
                if (typ[beyond] == typ[p + s] && ori[beyond] == ori[p + s])
                    into = p + s;
                else if (typ[beyond] == typ[p + 2 * s] && ori[beyond] == ori[p + 2 * s])
                    into = p + 2 * s;
                if (into != 0) {
                    siz[into] = join_like(typ[into], ori[into], siz[into], siz[beyond]);
                    // The joined position keeps the losses of the element it took in.
                    sizq[into] = sizq[beyond];
                    sizrs[into] = sizrs[beyond];
                    sizrp[into] = sizrp[beyond];
                    sizXr[into] = sizXr[beyond];
                    if (into == p + s)
                        inserted[0] = 0;
                    else
                        inserted[1] = 0;
                    shift_elements(beyond, 1);
                    if (s < 0) {
                        --p;
                        if (&p != &iwork3 && iwork3 > beyond)
                            --iwork3;
                        for (int& q : inserted)
                            if (q != 0)
                                --q;
                    }
                }
            }
        } else if (left_one || right_one) {
            if (nele + 1 > max_elements)
                return level_outcome::refused;
            const int s = left_one ? -1 : 1;
            if (s < 0) {
                shift_elements(p, -1);
                opened_before(1);
            } else {
                shift_elements(p + 1, -1);
            }
            const std::uint8_t partner = static_cast<std::uint8_t>(kind(p + 2 * s));
            const std::uint8_t new_kind = partner == capacitor ? inductor : capacitor;
            make_null_element(*this, p + s, new_kind, other);
            ires[p + s] = s;
            if (is_position(p + 2 * s))
                ires[p + 2 * s] = -s;
            int at = p + s;
            if (new_kind == kind(p - s) && swap_with_neighbour(p + s))
                at = p + 2 * s;
            inserted[ninserted++] = at;
        }
        if (kind(p + 1) != kind(p - 2) && ires[p + 1] != 0)
            swap_with_neighbour(p + 1);
        // A tank needs an inductor and a capacitor of the other orientation on each side.
        for (int side : {-1, 1}) {
            const int n1 = p + side, n2 = p + 2 * side;
            const bool ok = is_position(n1) && is_position(n2) && ori[n1] != o &&
                            ori[n2] != o &&
                            ((typ[n1] == inductor && typ[n2] == capacitor) ||
                             (typ[n1] == capacitor && typ[n2] == inductor));
            if (!ok)
                return level_outcome::refused;
        }
    }
    if (!is_position(p - 1) || !is_position(p + 1))
        return level_outcome::refused;

    // A far end on the load side names a position (or the load) behind the opened
    // positions: it moves with the elements it names, so the same part is rescaled.
    if (toward)
        a += nele - count_before;
    // The far part of the ladder changes its level.
    if (p != 1 || a != 0) {
        const long double keep_rg = rg, keep_brg = brg;
        const bool inserted_toward = toward ? inserted_right : inserted_left;
        const int w = merged_case || (pair_case && inserted_toward) ? 1
                      : compound_case                               ? 3
                                                                    : 2;
        const int M = toward ? p + w : p - w;
        if (M != 0 || toward) {
            rescale_range(X * rl, M, a);
        } else {
            rg *= X;
            brg *= X;
        }
        if (no_source_change) {
            rg = keep_rg;
            brg = keep_brg;
        }
    } else if (!no_source_change) {
        rg *= X;
        brg *= X;
    }

    bool stepped = true;
    if (merged_case) {
        siz[p] = merged_ratio * sqrt_abs(siz[p - 1] * siz[p + 1]);
    } else {
        const int lo = std::max(p - k, 1), hi = std::min(p + k, nele);
        // Balanced series elements are folded into one element for the step.
        for (int j = lo; j <= hi; ++j) {
            if (!lbal[j] || ori[j] != series)
                continue;
            if (typ[j] == capacitor) {
                siz[j] = par_combine(siz[j], bsiz[j]);
            } else if (typ[j] == inductor || typ[j] == resistor) {
                siz[j] += bsiz[j];
            } else if (typ[j] == compound) {
                tl[j] += btl[j];
                tc[j] = par_combine(tc[j], btc[j]);
                tr[j] += btr[j];
            }
            sizrs[j] += bsizrs[j];
            sizrp[j] += bsizrp[j];
        }
        // Inserted neighbours of a balanced pair are balanced like the element they face.
        if (pair_case) {
            if (inserted_left) {
                lbal[p - 1] = lbal[p + 1];
                lbal2[p - 1] = lbal2[p + 1];
            }
            if (inserted_right) {
                lbal[p + 1] = lbal[p - 1];
                lbal2[p + 1] = lbal2[p - 1];
            }
            if (inserted_left)
                inserted[ninserted++] = p - 1;
            if (inserted_right)
                inserted[ninserted++] = p + 1;
        }

        long double old_siz[5], old_tl[5], old_tc[5];
        for (int j = p - 2; j <= p + 2; ++j) {
            const int q = std::clamp(j, 0, positions - 1);
            old_siz[j - p + 2] = siz[q];
            old_tl[j - p + 2] = tl[q];
            old_tc[j - p + 2] = tc[q];
        }

        if (compound_case) {
            const bool ser = ori[p] == series;
            const int li = typ[p - 1] == inductor ? p - 1 : p - 2;
            const int ri = typ[p + 1] == inductor ? p + 1 : p + 2;
            const int lc = li == p - 1 ? p - 2 : p - 1;
            const int rc = ri == p + 1 ? p + 2 : p + 1;
            stepped = norton_step(x, siz[li], tl[p], siz[ri], ser, false, toward) &&
                      norton_step(x, siz[lc], tc[p], siz[rc], ser, true, toward);
        } else {
            stepped = norton_step(x, siz[p - 1], siz[p], siz[p + 1], ori[p] == series,
                                  typ[p] == capacitor, toward);
        }

        // Loss data follow the new values; inserted elements take the loss settings.
        const auto carry_capacitor = [](long double v, long double nv, long double& rs,
                                        long double& rp, long double& X) {
            if (nv != 0.0L && absl(nv) < null_limit) {
                const long double U = v / nv;
                rs *= U;
                rp *= U;
                X *= U;
            }
        };
        const auto carry_inductor = [](long double v, long double nv, long double& rs,
                                       long double& rp, long double& X) {
            if (v != 0.0L && absl(v) < null_limit && nv != 0.0L) {
                const long double U = nv / v;
                rs *= U;
                rp *= U;
                X /= U;
            }
        };
        for (int j = lo; j <= hi; ++j) {
            if (std::find(inserted, inserted + ninserted, j) != inserted + ninserted) {
                give_loss_settings(*this, j, typ[j], lbal[j] != 0);
                continue;
            }
            const int o = j - p + 2;
            if (o < 0 || o > 4)
                continue;
            if (typ[j] == capacitor)
                carry_capacitor(old_siz[o], siz[j], sizrs[j], sizrp[j], sizXr[j]);
            else if (typ[j] == inductor)
                carry_inductor(old_siz[o], siz[j], sizrs[j], sizrp[j], sizXr[j]);
            else if (typ[j] == compound) {
                carry_inductor(old_tl[o], tl[j], tlrs[j], tlrp[j], tlXr[j]);
                carry_capacitor(old_tc[o], tc[j], tcrs[j], tcrp[j], tcXr[j]);
            }
        }
        // Balanced series elements are split over both rails again.
        for (int j = lo; j <= hi; ++j) {
            if (!lbal[j] || ori[j] != series)
                continue;
            if (typ[j] == compound) {
                tl[j] /= 2.0L;
                tr[j] /= 2.0L;
                tc[j] *= 2.0L;
                tlrs[j] /= 2.0L;
                tlrp[j] /= 2.0L;
                tcrs[j] /= 2.0L;
                tcrp[j] /= 2.0L;
                tcXr[j] /= 2.0L;
                tlXr[j] *= 2.0L;
                btl[j] = tl[j];
                btc[j] = tc[j];
                btr[j] = tr[j];
                btlq[j] = tlq[j];
                btcq[j] = tcq[j];
                btlrs[j] = tlrs[j];
                btlrp[j] = tlrp[j];
                btcrs[j] = tcrs[j];
                btcrp[j] = tcrp[j];
                btcXr[j] = tcXr[j];
                btlXr[j] = tlXr[j];
                continue;
            }
            if (typ[j] == capacitor) {
                siz[j] *= 2.0L;
                sizXr[j] /= 2.0L;
            } else {
                siz[j] /= 2.0L;
                if (typ[j] == inductor)
                    sizXr[j] *= 2.0L;
            }
            sizrs[j] /= 2.0L;
            sizrp[j] /= 2.0L;
            bsiz[j] = siz[j];
            bsizq[j] = sizq[j];
            bsizrs[j] = sizrs[j];
            bsizrp[j] = sizrp[j];
            bsizXr[j] = sizXr[j];
        }
    }

    check_neighbour_values(p, negligible_ratio, merged_case ? 1 : k);
    mark_symmetric();
    regroup_range(1, nele);

    if (!stepped)
        return level_outcome::refused;
    const bool negative = (is_position(p - 1) && siz[p - 1] < 0.0L) ||
                          (is_position(p + 1) && siz[p + 1] < 0.0L);
    if (negative && saved) {
        *this = *saved;
        return level_outcome::refused;
    }
    return negative ? level_outcome::negative_neighbour : level_outcome::applied;
}
