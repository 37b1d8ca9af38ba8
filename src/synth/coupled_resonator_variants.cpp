// The coupled-resonator variants of a synthesised ladder.
#include "synth/coupled_resonator_variants.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr double absent = -1.0;

void mark_all_invalid(const coupled_resonator_places& p)
{
    for (int m = 0; m < 3; ++m) {
        for (circuit* f : p.forms[m]) f->val = 0;
        for (circuit* t : p.targets[m]) t->val = 0;
    }
}

coupled_forms_failure& first_pass_failure()
{
    static coupled_forms_failure f;
    return f;
}

bool run_mode(circuit& cir, const coupled_resonator_places& p, int mode, circuit_transform transform)
{
    circuit* const* f = p.forms[mode];
    return transform(cir, *f[0], *f[1], *f[2], *f[3], *p.targets[mode][0], *p.targets[mode][1], -1.0, mode);
}

}  // namespace

coupled_forms_failure last_first_pass_failure()
{
    return first_pass_failure();
}

void clear_first_pass_failure()
{
    first_pass_failure() = {};
}

coupled_forms_failure& slot_forms_failure(int slot)
{
    static std::array<coupled_forms_failure, 10> slots{};
    return slots[slot >= 0 && slot < 9 ? slot : 9];
}

void fill_normalised_element_table(circuit& c)
{
    const int n = std::clamp(c.nele, 0, circuit::max_elements);
    c.Gn = n;
    for (int i = 1; i <= n && i < circuit::group_size; ++i) {
        const bool plain = c.typ[i] == circuit::capacitor || c.typ[i] == circuit::inductor;
        c.Gx[i] = plain ? static_cast<double>(c.siz[i]) : absent;
        if (c.typ[i] == circuit::compound) {
            const bool shunt = c.ori[i] == circuit::shunt;
            c.Gxc[i] = static_cast<double>(shunt ? c.tc[i] : c.tl[i]);
            c.Gxl[i] = static_cast<double>(shunt ? c.tl[i] : c.tc[i]);
        } else {
            c.Gxc[i] = c.Gxl[i] = absent;
        }
    }
    c.Gx[0] = c.rl != 0 ? static_cast<double>(c.rg / c.rl) : 0.0;
    if (n + 1 < circuit::group_size) c.Gx[n + 1] = 1.0;
}

void derive_coupled_resonator_variants(circuit& cir, const coupled_resonator_places& places, bool second_pass,
                                       circuit_transform transform)
{
    fill_normalised_element_table(cir);
    cir.ori1 = cir.ori[1];
    cir.rgorg = cir.rg;
    first_pass_failure() = {};
    // First pass.
    bool first_ok = false;
    for (int mode = 0; mode < 3; ++mode) {
        const bool ok = run_mode(cir, places, mode, transform);
        if (mode == 0) first_ok = ok;
        if (!ok) {
            first_pass_failure() = {last_coupled_form_failure(), mode};
            mark_all_invalid(places);
            break;
        }
    }
    // A ladder without a source resistance has no mirrored source.
    if (!second_pass || !first_ok || cir.rg == 0) return;
    // Second pass with the mirrored source. Only a mode whose transform succeeded replaces its
    // first-pass circuits: a failed call leaves half-built work circuits that must not overwrite
    // valid forms. In every mode the target of the third form goes into the place of that target.
    // The source resistance is put back exactly as it was (all 80 bits).
    const long double saved_rg = cir.rg;
    cir.rg = cir.rl * cir.rl / cir.rg;
    auto work = std::make_unique<circuit[]>(6);
    for (int mode = 0; mode < 3; ++mode) {
        if (!transform(cir, work[0], work[1], work[2], work[3], work[4], work[5], -1.0, mode)) break;
        *places.forms[mode][0] = work[0];
        *places.forms[mode][2] = work[2];
        *places.targets[mode][0] = work[4];
    }
    cir.rg = saved_rg;
}
