/*
 * Decides what each of five list boxes offers for a design and how an existing list moves to a new
 * design without losing the user's choice. The item functions build a full list in display order.
 * The action functions compare the design with the snapshot of the previous state, and the build
 * functions act on that verdict by returning the old list, editing it or passing fresh items
 * through rebuilt. Nothing here writes the snapshot, so the caller has to renew it after a build;
 * otherwise the next call compares against a stale state.
 */
#include "vanter/topology_lists.h"

#include <algorithm>
#include <cmath>

namespace calvera::vanter {

namespace {

// Splits the types into two sides at 3. The list actions compare sides rather than exact types, so
// a move from 1 to 3 stays on one side while 3 to 4 crosses over.
bool low_side(int itype) { return itype <= 3; }
// Entered zeros count only for types 2 and 3; for any other type a nonzero zerosor leaves this
// false.
bool zero_flag(const design_choice& d) { return d.zerosor != 0 && (d.itype == 2 || d.itype == 3); }
// Type 11 lies above 3 yet takes the plain form, so it has to be excluded by name here.
bool notch_list(const design_choice& d) { return (d.itype > 3 && d.itype != 11) || zero_flag(d); }
// Strictly below 0.99: a bandwidth of 0.5 on a design_w1 of 1 is narrow, while 0.99 itself is not.
bool narrow_band(const design_choice& d) {
    const double f = d.design_bw / d.design_w1;
    return f < 0.99;  // false for 0/0 (NaN) and for an infinite quotient
}
// With zerosor at 0, notch_list depends on the type alone, so exactly two types can pass: 6 in the
// notch form and 3 in the plain form.
bool offers_cross_coupled(const design_choice& d) {
    if (d.cls != filter_class::band_pass || d.zerosor != 0 || !narrow_band(d)) return false;
    return notch_list(d) ? d.itype == 6 : d.itype == 3;
}

bool same_implementation(const design_choice& d, const list_snapshot& s) { return d.impl == s.impl; }

}  // namespace

// Item order matters beyond display, because lumped_in_place takes the position of "Cross Coupled"
// from this list. For a narrow band pass of type 3 without zeros the result has nine items:
// "Classical", five band-pass forms, "Cross Coupled" at index 6 and the two singly terminated
// forms.
std::vector<std::string> lumped_topologies(const design_choice& d) {
    std::vector<std::string> v;
    const bool notch = notch_list(d);
    if (is_low_or_high(d.cls)) {
        v = {"Minimum Inductors", "Minimum Capacitors"};
        // Tests the bare type and not notch_list, so type 11 gets the bridge T row too, and added
        // zeros on types 2 and 3 do not bring it.
        if (d.itype > 3) v.push_back("Bridge T Traps");
    } else if (notch) {
        v = {"Classical Shunt Notches", "Classical Series Notches"};
    } else {
        v = {"Classical"};
    }
    if (d.cls == filter_class::band_pass && d.zerosor == 0) {
        if (notch)
            v.insert(v.end(), {"Node Capacitor Grounds", "ZigZag", "Parametric", "High/Low Pass 1", "High/Low Pass 2"});
        else
            v.insert(v.end(), {"Equal Inductors", "High/Low Pass", "Coupled Resonator Series C",
                               "Coupled Resonator Shunt C", "Tubular"});
        if (offers_cross_coupled(d)) v.push_back("Cross Coupled");
    }
    v.insert(v.end(), {"Singly Terminated at Load", "Singly Terminated at Source"});
    return v;
}

// Picks by class first, then by whether the response has stop-band zeros, either from its type or
// entered for types 2 and 3. Planar media append rows that other media do not offer. A planar band
// pass of type 2 without zeros gets twelve rows; type 1 gets eleven, since it lacks the
// equal-width stub row. A class of none gives an empty list, which rebuilt turns into selection
// -1.
std::vector<std::string> distributed_topologies(const design_choice& d) {
    const bool added_zeros = (d.itype == 2 || d.itype == 3) && d.zerosor != 0;
    const bool zeros_form = (d.itype > 3 && d.itype != 11) || added_zeros;
    std::vector<std::string> v;
    switch (d.cls) {
    case filter_class::low_pass:
    case filter_class::high_pass:
        if (zeros_form) {
            v = {"Stepped Stub Resonators", "Stepped Stub Resonators, Split", "Single Stub Resonators"};
            // Spaced stubs are offered only when the zeros come from the type itself, not when
            // they were entered; band stop below follows the same rule.
            if (!added_zeros) v.push_back("Spaced Stubs");
            if (d.planar) v.insert(v.end(), {"Radial Resonators", "Radial Resonators, Split"});
        } else if (d.cls == filter_class::low_pass) {
            v = {"Minimum Segments", "Minimum Stubs", "Split Stubs", "Stepped Impedance", "Spaced Stubs"};
            if (d.planar) v.insert(v.end(), {"Radial Stubs", "Butterfly Stubs"});
        } else {
            v = {"Minimum Capacitors", "Minimum Stubs", "Spaced Stubs"};
        }
        break;
    case filter_class::band_pass:
        if (zeros_form) {
            v = {"Stepped Stub Resonators", "Single Stub Resonators"};
            if (d.itype == 6 && d.planar) v.insert(v.end(), {"Miniature Hairpin Resonators", "Ring Resonators"});
        } else {
            v = {"Minimum Segments", "Minimum Stubs", "Shunt Stub Resonators"};
            if (d.itype != 1) v.push_back("Shunt Stub Resonators, Equal Width");
            v.insert(v.end(), {"Parallel Edge Tapped", "Parallel Edge Untapped"});
            if (d.planar)
                v.insert(v.end(), {"Hairpin Resonators", "Miniature Hairpin Resonators", "Ring Resonators"});
            v.insert(v.end(), {"Interdigital", "Interdigital, Wide Band", "Combline"});
        }
        break;
    case filter_class::band_stop:
        v = {"Stepped Stub Resonators", "Single Stub Resonators"};
        if (zeros_form) {
            if (!added_zeros) v.push_back("Spaced Stubs");
        } else {
            v.insert(v.end(), {"Notch Resonators, Open", "Notch Resonators, Vias", "Spaced Stubs"});
        }
        break;
    case filter_class::none:
        break;
    }
    return v;
}

bool distributed_list_taller(const design_choice& d) {
    const bool added_zeros = (d.itype == 2 || d.itype == 3) && d.zerosor != 0;
    const bool zeros_form = (d.itype > 3 && d.itype != 11) || added_zeros;
    return d.cls == filter_class::band_pass && !zeros_form && d.planar;
}

// Turns the radio caption's doubled ampersand into the single one a list shows. active_mapping
// reverses this when it looks the item up again, so the two spellings must change together.
std::vector<std::string> active_topologies(const std::vector<std::string>& act_type_items) {
    std::vector<std::string> v;
    for (const std::string& item : act_type_items) v.push_back(item == "Sallen && Key" ? "Sallen & Key" : item);
    return v;
}

std::vector<std::string> switched_cap_topologies() {
    return {"Bilinear",         "Matched Z", "Impulse Invariant", "Step Invariant", "Impulse Invariant, Modified",
            "Step Invariant, Modified"};
}

// Extends the switched-capacitor transforms, so both lists share their first six rows and indices.
std::vector<std::string> digital_topologies() {
    std::vector<std::string> v = switched_cap_topologies();
    v.push_back("FIR Approximation");
    return v;
}

// The old text is copied out before the new list is searched, so a choice survives even if its
// index moves. With "Minimum Capacitors" selected at index 1, a band-pass list has no such text
// and the selection falls to 0.
topology_list rebuilt(const topology_list& old, std::vector<std::string> items) {
    std::string remembered;
    // Index 0 is deliberately not followed: if its text sits further down the new list, the
    // selection still stays on the first row. The upper bound guards the item access against an
    // index past the end.
    const bool remember = old.selected > 0 && old.selected < static_cast<int>(old.items.size());
    if (remember) remembered = old.items[static_cast<std::size_t>(old.selected)];
    topology_list list{std::move(items), 0};
    if (remember) {
        const auto it = std::find(list.items.begin(), list.items.end(), remembered);
        if (it != list.items.end()) list.selected = static_cast<int>(it - list.items.begin());
    }
    if (list.items.empty()) list.selected = -1;
    return list;
}

list_action lumped_list_action(const design_choice& d, const list_snapshot& s) {
    if (!same_implementation(d, s)) return list_action::rebuild;
    const bool zeros = d.zerosor != 0;
    if (d.itype == s.itype && d.cls == s.cls && zeros == s.zeros) return list_action::keep;
    // Low pass and high pass count as equal here because both offer the same lumped rows on one
    // type side; a switch between them goes to lumped_in_place, which returns the list untouched.
    if (is_low_or_high(d.cls) == is_low_or_high(s.cls) && low_side(d.itype) == low_side(s.itype) &&
        (d.cls == filter_class::band_pass) == (s.cls == filter_class::band_pass) && zeros == s.zeros)
        return list_action::in_place;
    return list_action::rebuild;
}

// Edits a copy of the old list so that the other rows and the selected row stay put. It relies on
// lumped_list_action having ruled out a change of implementation, side or zeros.
topology_list lumped_in_place(const topology_list& old, const design_choice& d, const list_snapshot& s) {
    topology_list list = old;
    if (d.cls != filter_class::band_pass) return list;
    const auto held = std::find(list.items.begin(), list.items.end(), std::string("Cross Coupled"));
    const bool adds = (d.itype == 6 && s.itype == 4) || (d.itype == 3 && s.itype <= 2);
    const bool removes = (d.itype == 4 && s.itype == 6) || (d.itype <= 2 && s.itype == 3);
    // The check that the row is absent prevents a duplicate. offers_cross_coupled also guarantees
    // that the search in the full list succeeds, and the row is never first there, so stepping
    // back one item is valid.
    if (adds && held == list.items.end() && offers_cross_coupled(d)) {
        // At its place in the full order: right after the item that precedes it there.
        const std::vector<std::string> full = lumped_topologies(d);
        const auto at = std::find(full.begin(), full.end(), std::string("Cross Coupled"));
        const std::string& before = *(at - 1);
        auto pos = std::find(list.items.begin(), list.items.end(), before);
        // For type 2 to 3, "Tubular" is at index 5, so the new row goes in at 6. If the preceding
        // text is not in the live list, the full-list index is used, cut to the list's size to
        // keep the insertion in range.
        const int index = pos == list.items.end() ? static_cast<int>(at - full.begin())
                                                  : static_cast<int>(pos - list.items.begin()) + 1;
        const int clamped = std::min(index, static_cast<int>(list.items.size()));
        list.items.insert(list.items.begin() + clamped, "Cross Coupled");
        // A selection at or after the insertion point moves down with its text: index 6, "Singly
        // Terminated at Load", becomes 7.
        if (list.selected >= clamped) ++list.selected;
    } else if (removes && held != list.items.end()) {
        // The index is taken before the erase, which invalidates the iterator. Losing the selected
        // row selects row 0, and a selection below the removed row moves up by one.
        const int index = static_cast<int>(held - list.items.begin());
        list.items.erase(held);
        if (list.selected == index)
            list.selected = list.items.empty() ? -1 : 0;
        else if (list.selected > index)
            --list.selected;
    }
    return list;
}

// These lists have fixed contents or take them from the caller, so a design change decides only
// whether to rebuild, not which rows appear. Low pass to high pass on the same type side keeps the
// list.
list_action fixed_list_action(const design_choice& d, const list_snapshot& s) {
    const bool same = same_implementation(d, s) && is_low_or_high(d.cls) == is_low_or_high(s.cls) &&
                      (d.cls == filter_class::band_pass) == (s.cls == filter_class::band_pass) &&
                      low_side(d.itype) == low_side(s.itype) && (d.zerosor != 0) == s.zeros;
    return same ? list_action::keep : list_action::rebuild;
}

list_action distributed_list_action(const design_choice& d, const list_snapshot& s) {
    return snapshot_of(d) == s ? list_action::keep : list_action::rebuild;
}

topology_list build_lumped(const topology_list& old, const design_choice& d, const list_snapshot& s) {
    switch (lumped_list_action(d, s)) {
    case list_action::keep:
        return old;
    case list_action::in_place:
        return lumped_in_place(old, d, s);
    case list_action::rebuild:
        break;
    }
    return rebuilt(old, lumped_topologies(d));
}

topology_list build_distributed(const topology_list& old, const design_choice& d, const list_snapshot& s) {
    if (distributed_list_action(d, s) == list_action::keep) return old;
    return rebuilt(old, distributed_topologies(d));
}

// The radio captions are read only on a rebuild; on keep the old rows come back whatever the
// captions are.
topology_list build_active(const topology_list& old, const design_choice& d, const list_snapshot& s,
                           const std::vector<std::string>& act_type_items) {
    if (fixed_list_action(d, s) == list_action::keep) return old;
    return rebuilt(old, active_topologies(act_type_items));
}

topology_list build_switched_cap(const topology_list& old, const design_choice& d, const list_snapshot& s) {
    if (fixed_list_action(d, s) == list_action::keep) return old;
    return rebuilt(old, switched_cap_topologies());
}

topology_list build_digital(const topology_list& old, const design_choice& d, const list_snapshot& s) {
    if (fixed_list_action(d, s) == list_action::keep) return old;
    return rebuilt(old, digital_topologies());
}

// Stricter on class than the builders' own tests: low pass to high pass counts as a change here,
// although the lumped action would handle it in place.
bool update_rebuilds_list(const design_choice& d, const list_snapshot& s) {
    return d.cls != s.cls || low_side(d.itype) != low_side(s.itype);
}

}  // namespace calvera::vanter
