// The coupled-resonator variant transform: the four forms synthesised, the third and fourth
// copied into their targets and tidied for display and analysis.

#include "synth/coupled_resonators.h"

#include <algorithm>

namespace {

bool is_inductor(const circuit& c, int i)
{
    return c.is_position(i) && c.typ[i] == circuit::inductor;
}

// An inductor at the end position `end` (1 or the count) is merged with its inductor run:
// from the end itself when it is a shunt inductor, else from the position next to it.
void merge_end_inductor(circuit& c, int end, int inward)
{
    if (!is_inductor(c, end))
        return;
    int p = c.ori[end] == circuit::shunt ? end : end + inward;
    c.merge_element_sequence(p);
}

void set_losses(circuit& t, int j, long double rs, long double q, long double rp, long double X)
{
    t.sizrs[j] = rs;
    t.sizq[j] = q;
    t.sizrp[j] = rp;
    t.sizXr[j] = X;
}

// The design's default losses of the element kind at j.
void set_default_losses(circuit& t, int j, const param& d)
{
    t.newele[j] = 0;
    if (t.typ[j] == circuit::inductor)
        set_losses(t, j, d.rsind, d.qind, d.rpind, d.Xind);
    else if (t.typ[j] == circuit::capacitor)
        set_losses(t, j, d.rscap, d.qcap, d.rpcap, d.Xcap);
    else if (t.typ[j] == circuit::merged)
        set_losses(t, j, 0, 0, 0, 0);
}

}  // namespace

bool apply_circuit_transform(circuit& proto, circuit& form1, circuit& form2, circuit& form3,
                             circuit& form4, circuit& target3, circuit& target4,
                             double set_value, int variant)
{
    if (!synthesize_coupled_resonators(proto, form1, form2, form3, form4, set_value, variant))
        return false;
    target3 = form3;
    target4 = form4;
    circuit* const targets[] = {&target3, &target4};

    if (variant == 0) {
        // The end inductors move inward: each end shows its resonator capacitor.
        for (circuit* t : targets) {
            if (is_inductor(*t, 1))
                t->swap_with_neighbour(1);
            if (is_inductor(*t, t->nele))
                t->swap_with_neighbour(t->nele);
        }
    }

    const int D = variant == 0 ? 3 : 0;
    for (int i = target3.nele - D; i >= D + 1; --i)
        for (circuit* t : targets)
            if (t->is_position(i) && t->ires[i] != 0 && t->typ[i] == circuit::capacitor)
                t->split_with_inductor(i);

    for (int p = 2; p < target3.nele; ++p) {
        for (circuit* t : targets) {
            if (!is_inductor(*t, p - 1) || !is_inductor(*t, p) || !is_inductor(*t, p + 1))
                continue;
            if (t->ori[p] == circuit::series)
                t->merge_element_at(p);
            else
                t->merge_element_sequence(p);
        }
    }

    merge_end_inductor(target3, 1, 1);
    merge_end_inductor(target4, 1, 1);
    merge_end_inductor(target3, target3.nele, -1);
    merge_end_inductor(target4, target4.nele, -1);

    const param& d = proto.param;
    for (int j = 0; j <= std::min(target3.nele, circuit::positions - 1); ++j)
        for (circuit* t : targets)
            set_default_losses(*t, j, d);
    return true;
}

void lay_out_resonator_records(const circuit& form, const resonator_form_records& r, int end_option)
{
    const auto empty = [](const circuit& c) { return c.nele <= 0; };
    if (empty(r.restore) || empty(r.restore_balanced) || empty(r.restore_split)) {
        if (empty(r.restore)) r.restore = form;
        if (empty(r.restore_balanced)) r.restore_balanced = circuit::prepare_display_copy(form);
        if (empty(r.restore_split)) r.restore_split = circuit::prepare_split_copy(form, r.restore_balanced);
        if (end_option == 2 && r.restore_balanced.ori[1] == circuit::shunt && r.balanced.Cr > 0) {
            r.restore_balanced.transform_end_sections(r.balanced.Cr);
            r.restore_split.transform_end_sections(r.split.Cr);
        }
    }
    if (empty(r.working)) r.working = r.restore;
    if (empty(r.balanced)) r.balanced = r.restore_balanced;
    if (empty(r.split)) r.split = r.restore_split;
}
