// "Delay Equalize" on the continuous design: the fitted all-pass network cascaded into G(s).

#include "approx/delay_equalizer_design.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "approx/main_window_controls.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_gs.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"

namespace {

void say(const char* title, const std::string& line1, const std::string& line2)
{
    if (!quiet_checks) show_notice(title, line1, line2);
}

// An equaliser the design cannot have: its reason is the notice of the command that asked (marked
// shown, so that the command ends on it and adds no general failure notice after it).
void refuse(const std::string& line1, const std::string& line2)
{
    if (quiet_checks) return;
    show_notice("Error!", line1, line2);
    notice_shown = 1;
}

std::string seconds(long double x) { return format_value(x, 4, false, "S"); }

// The last fit, kept for the same filter, band and order: the driver runs many times over one
// design (every window and every synthesis trial), and the fit is the costly part.
struct remembered_fit {
    std::vector<long double> key;
    equaliser_fit fit;
};

std::vector<long double> fit_key(const polyml& g, const delay_band& band, int order)
{
    std::vector<long double> k{band.lo, band.hi, static_cast<long double>(order), static_cast<long double>(g.npol)};
    for (int i = 1; i <= g.npol; ++i) {
        const polys2l& s = g.section[i];
        k.push_back(s.num.or);
        for (int j = 0; j <= s.num.or; ++j) k.push_back(s.num.co[j]);
        k.push_back(s.den.or);
        for (int j = 0; j <= s.den.or; ++j) k.push_back(s.den.co[j]);
    }
    return k;
}

const equaliser_fit& fitted(const polyml& g, const delay_band& band, int order)
{
    static remembered_fit last;
    std::vector<long double> key = fit_key(g, band, order);
    if (key != last.key) {
        last.fit = fit_delay_equalizer(g, band, order);
        last.key = std::move(key);
    }
    return last.fit;
}

// A section whose poles lie so far from the band that its own delay hardly varies over it
// does not equalise: its delay over the band is a constant plus a swing (largest less smallest
// sampled delay) below this share of the equalised spread, so leaving it out moves the St Dev
// by less than half that share. The fit pushes a section there when the order asked is more
// than the delay can use; the ladder would carry parts at many times the band's frequency.
constexpr long double idle_section_share = 1e-3L;

struct idle_sections {
    int order = 0;            // the orders they add (2 for a pair, 1 for the first-order one)
    long double pole_hz = 0;  // the largest pole of them, in Hz
};

idle_sections sections_that_add_nothing(const equaliser_fit& fit, const delay_band& band)
{
    idle_sections idle;
    const int count = allpass_section_count(fit.network);
    for (int k = 0; k < count; ++k) {
        allpass_network one;
        const bool pair = k < fit.network.second;
        if (pair) {
            one.order = 2;
            one.second = 1;
            one.a[0] = fit.network.a[k];
            one.b[0] = fit.network.b[k];
        } else {
            one.order = 1;
            one.first = true;
            one.a_first = fit.network.a_first;
        }
        long double lo = 0, hi = 0;
        for (int i = 0; i < delay_band_samples; ++i) {
            const long double t =
                allpass_group_delay(one, band.lo + (band.hi - band.lo) * i / (delay_band_samples - 1));
            if (i == 0 || t < lo) lo = t;
            if (i == 0 || t > hi) hi = t;
        }
        if (!(hi - lo < idle_section_share * fit.after.stdev)) continue;
        idle.order += pair ? 2 : 1;
        const long double pole = pair ? std::hypot(one.a[0], one.b[0]) : one.a_first;
        idle.pole_hz = std::fmax(idle.pole_hz, pole / (2 * std::numbers::pi_v<long double>));
    }
    return idle;
}

bool band_pass_class() { return bpass && !diplex && !diplex2 && !lopasN && !hipasN && !bpassN && !bstopN; }
bool low_pass_class() { return lopas && !hipas && !bpass && !bstop && !diplex && !diplex2 && !lopasN && !hipasN && !bpassN && !bstopN; }

}  // namespace

bool design_equaliser_band(const param& p, const polyml& g, delay_band& band)
{
    const bool band_pass = p.bpass != 0;
    return equaliser_band(g, band_pass, p.lequw == 0, p.equdb, p.cutfr, p.bw1, p.bw2, band);
}

bool apply_delay_equalizer()
{
    const bool asked = gs.param.equal != 0;
    gs.param.equal = 0;
    if (!asked) return true;
    // The distributed page hides the box and keeps its state. Its ideal windows show the filter
    // alone; its line filters on ideal ("RGLC") lines take the network as the ladder's sections,
    // which their balanced form folds into lattice positions. The physical media have no such
    // form: their filters are the filter alone, and their windows say so.
    const bool ideal_lines = implementation.transline && gs.param.partximp == 0;
    if (implementation.transline && !(ideal_lines && delay_equalizer_suspended)) return true;
    // While a circuit command runs, G(s) stays the filter's. A lumped ladder takes the network as
    // sections after its elements (the zeros go to gsallzero, at their real frequency); the
    // other circuits are the filter alone.
    const bool ladder_tail = (implementation.passive && !implementation.active) || ideal_lines;
    if (delay_equalizer_suspended && !ladder_tail) return true;
    if (implementation.digital || implementation.switchcap) {
        say("Notice", "No Delay Equalizer Is Designed for Digital or Switched Capacitor Filters",
            "The Coefficients Are the Filter's Without One");
        return true;
    }
    const bool low = low_pass_class();
    if (!low && !band_pass_class()) {
        if (delay_equalizer_suspended) return true;
        say("Notice", "No Delay Equalizer Is Designed for This Filter Class",
            "Only Low Pass and Band Pass Filters Are Delay Equalized");
        return true;
    }
    const int order = gs.param.Nequ;
    if (order < 1) {
        refuse("Order of Delay Equalizer Must Be at Least 1", "Or Clear Delay Equalize");
        return false;
    }
    const int sections = order / 2 + order % 2;
    if (order > delay_equalizer_max_order || gs.num.or + order > polyl::max_order ||
        gs.den.or + order > polyl::max_order || gsmp.npol + sections > polyml::max_section) {
        refuse("Order of Delay Equalizer Is Too Large",
           "The Filter and Its Equalizer Together Exceed What the Program Holds");
        return false;
    }
    delay_band band;
    param p = gs.param;
    p.cutfr = cutfr;
    p.bw1 = bw1;
    p.bw2 = bw2;
    p.bpass = low ? 0 : 1;
    if (!design_equaliser_band(p, gsmp, band)) {
        char line[120];
        std::snprintf(line, sizeof line, "The Filter Never Falls %.4g dB Below Its Pass Band", std::fabs(gs.param.equdb));
        refuse(line, "Tick Passband or Enter Another Level to Equalize To");
        return false;
    }
    const equaliser_fit& fit = fitted(gsmp, band, order);
    if (!(fit.after.stdev < 0.99L * fit.before.stdev)) {
        refuse("A Delay Equalizer of Order " + std::to_string(order) + " Does Not Flatten This Delay",
            "Its Delay Spread Stays " + seconds(fit.after.stdev) + " of " + seconds(fit.before.stdev) +
                ": Clear Delay Equalize or Change the Band");
        return false;
    }

    const idle_sections idle = sections_that_add_nothing(fit, band);
    if (idle.order > 0) {
        const int useful = order - idle.order;
        refuse(
            "A Delay Equalizer of Order " + std::to_string(order) + " Gives Nothing Over Order " + std::to_string(useful),
            "Its Section at " + format_value(idle.pole_hz, 4, false, "Hz") +
                " Changes the Band's Delay by Under 0.1 % of Its Spread: " +
                (useful > 0 ? "Enter Order " + std::to_string(useful) : std::string("Clear Delay Equalize")));
        return false;
    }

    if (delay_equalizer_suspended) {
        // Each second-order section by its zero a + j|b| (a double real zero as two first-order
        // sections), the first-order one by its zero a.
        if (gsallzero.or + order > rootl::max_count) {
            refuse("Order of Delay Equalizer Is Too Large",
               "The Filter and Its Equalizer Together Exceed What the Program Holds");
            return false;
        }
        for (int k = 0; k < fit.network.second; ++k) {
            const complexl z(fit.network.a[k], std::fabs(fit.network.b[k]));
            gsallzero.root[++gsallzero.or] = z;
            if (z.im == 0.0L) gsallzero.root[++gsallzero.or] = z;
        }
        if (fit.network.first) gsallzero.root[++gsallzero.or] = complexl(fit.network.a_first, 0.0L);
        gsallzero.val = 1;
        return true;
    }

    // Cascade the network into the sectioned form and G(s).
    static polyml equalised;
    equalised = gsmp;
    polyl num = gs.num;
    polyl den = gs.den;
    for (int k = 0; k < allpass_section_count(fit.network); ++k) {
        polys2l s = allpass_section(fit.network, k);
        s.param = gs.param;
        make_section_cascade(equalised, s);
        // Its pole and zero frequencies and Qs, as the sections of G(s) have them (the loop
        // biquads and the ladder forms build a stage from them).
        const int at = equalised.npol;
        section_rule_a(s.den, equalised.wo[at], equalised.Q[at]);
        section_rule_a(s.num, equalised.wn[at], equalised.Qn[at]);
        polyl n, d;
        n.or = s.num.or;
        d.or = s.den.or;
        for (int j = 0; j <= s.num.or; ++j) n.co[j] = s.num.co[j];
        for (int j = 0; j <= s.den.or; ++j) d.co[j] = s.den.co[j];
        num *= n;
        den *= d;
    }
    // The delivered cascade must give the fitted spread and keep |G| as it was.
    const delay_spread got = delay_spread_over(equalised, band);
    bool sound = std::isfinite(got.stdev) && std::fabs(got.stdev - fit.after.stdev) <= 1e-6L * fit.before.stdev &&
                 equalised.npol == gsmp.npol + allpass_section_count(fit.network);
    for (int i = 0; sound && i <= 20; ++i) {
        const long double w = band.lo + (band.hi - band.lo) * i / 20;
        const long double before = gsmp.magnitude_jw(w);
        sound = std::fabs(equalised.magnitude_jw(w) - before) <= 1e-9L * std::fmax(before, 1e-300L);
    }
    if (!sound) {
        refuse("Algorithm Failed", "The Delay Equalized Filter Does Not Keep the Fitted Delay");
        return false;
    }
    gsmp = equalised;
    gs.num = num;
    gs.den = den;
    if (gsms.repr == 0 && gsmp.repr == 0) {
        gsms.to_parallel(gsmp, gs);
    } else {
        gsms.repr = 1;
    }
    gs.param.equal = 1;
    gsmp.meml[1].param.equal = 1;
    return true;
}

namespace {

bool equaliser_asked()
{
    param p;
    fill_param_from_main(p);
    return p.equal != 0;
}

}  // namespace

circuit_equaliser_pause::circuit_equaliser_pause() : outside_(delay_equalizer_suspended)
{
    suspended_.emplace(delay_equalizer_suspended, std::uint8_t{1});
    if (gs.param.equal) gs.val = 0;
}

circuit_equaliser_pause::~circuit_equaliser_pause()
{
    if (!resumed_ && outside_ == 0 && equaliser_asked()) gs.val = 0;
}

void circuit_equaliser_pause::resume()
{
    if (resumed_) return;
    resumed_ = true;
    suspended_.reset();  // the guard puts the flag back now
    if (delay_equalizer_suspended || !equaliser_asked()) return;
    // A command that ended on a notice left no G(s); the equalised one is computed when a
    // window asks for it, with its own notices. One the command computed is computed again now,
    // quietly: a refused equaliser leaves it stale for a window to say why.
    if (!gs.val || gs.param.equal) return;
    const byte_guard<std::uint8_t> quiet(quiet_checks, std::uint8_t{1});
    gs.val = 0;
    compute_continuous_transfer();
}
