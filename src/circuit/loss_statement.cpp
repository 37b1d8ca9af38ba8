#include "circuit/loss_statement.h"

#include <cmath>
#include <vector>

#include "circuit/circuit.h"
#include "numeric/constants.h"
#include "numeric/number_text.h"

namespace {

// The loss frequencies of the parts with a finite Q, read as `refresh_loss_resistances` reads
// them (0 stands for the cut-off).
std::vector<long double> quality_loss_frequencies(const circuit& c)
{
    std::vector<long double> out;
    const long double cut = c.cutoff();
    auto take = [&](long double q, long double w) {
        if (q != 0.0L) out.push_back(w == 0.0L ? cut : w);
    };
    const int n = c.nele < 0 ? 0 : (c.nele > circuit::max_elements ? circuit::max_elements : c.nele);
    for (int k = 1; k <= n; ++k) {
        const bool lossy_kind = c.typ[k] == circuit::capacitor || c.typ[k] == circuit::inductor;
        if (c.typ[k] == circuit::compound) {
            take(c.tlq[k], c.wo[k]);
            take(c.tcq[k], c.wo[k]);
        } else if (lossy_kind) {
            take(c.sizq[k], c.wo[k]);
        }
        if (c.ori[k] == circuit::series && c.lbal[k]) {
            if (c.typ[k] == circuit::compound) {
                take(c.btlq[k], c.bwo[k]);
                take(c.btcq[k], c.bwo[k]);
            } else if (lossy_kind) {
                take(c.bsizq[k], c.bwo[k]);
            }
        }
        if (c.lpas[k] != 0) {
            take(c.passizq[k], c.paswo[k]);
            take(c.bpassizq[k], c.bpaswo[k]);
        }
        if (c.ipas[k] != 0 && c.is_extra_index(c.icr[k])) {
            const int j = c.icr[k];
            take(c.xpassizq[j], c.xpaswo[j]);
            take(c.bxpassizq[j], c.bxpaswo[j]);
        }
    }
    return out;
}

}  // namespace

bool has_quality_losses(const circuit& c)
{
    return !quality_loss_frequencies(c).empty();
}

std::string fixed_resistance_statement(const circuit& c, bool hertz)
{
    const std::vector<long double> w = quality_loss_frequencies(c);
    if (w.empty()) return "";
    for (long double x : w)
        if (!(std::fabs(x - w.front()) <= 1e-9L * std::fabs(w.front())) || !(x > 0.0L))
            return "Losses: Fixed at Each Part's Loss Frequency";
    const std::string f = hertz ? format_value(w.front() / two_pi, 4, false, "Hz")
                                : format_value(w.front(), 4, false, "R/S");
    return "Losses: Fixed Resistances at " + f;
}
