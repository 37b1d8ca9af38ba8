/*
 * Translates a topology row's text, or its index for switched capacitors, into an ordered list of
 * control writes. Each mapping returns a plan and touches no control itself. Plans can write one
 * control twice, first a reset and then the row's value, so they must be applied front to back
 * with the last write winning. The row texts are compared exactly with those the topology lists
 * build, so renaming a row means changing both places.
 */
#include "vanter/topology_mappings.h"

#include <algorithm>
#include <vector>

#include "numeric/number_text.h"

namespace calvera::vanter {

namespace {

// Names and states pair up by position. The two states are independent, so a caller may tick both
// boxes, as the bridge T row does.
void first_element(write_plan& p, const char* shunt_name, const char* series_name, bool shunt, bool series) {
    p.push_back(write_check(shunt_name, shunt));
    p.push_back(write_check(series_name, series));
}

}  // namespace

// Clears the seven boxes that lumped_mapping may tick. That function only ticks them and never
// clears them, so these writes have to come first, or the tick of an earlier topology would stay
// on beside the new one.
write_plan lumped_defaults(const std::string& stop_band_attenuation) {
    write_plan p;
    for (const char* box : {"ZigZag", "EqualInd", "PasHiLo", "PasHiLo2", "MinInd", "CapGround", "BridgeT"})
        p.push_back(write_check(box, false));
    p.push_back(write_item("MinCapInd", 0));
    p.push_back(write_item("StopBand", 2));
    p.push_back(write_text("F3", stop_band_attenuation));
    return p;
}

// Sets which element comes first, shunt or series, and ticks the boxes that mark special forms. A
// text without a branch yields only the SwitchType write and leaves the first-element pair alone.
write_plan lumped_mapping(const std::string& t, const design_choice& d) {
    write_plan p;
    const bool odd = d.norder % 2 != 0;
    // An odd order behaves like the types up to 3 here; only an even order with a type above 3
    // gives false.
    const bool low_type = d.itype <= 3 || odd;
    auto pair = [&](bool shunt, bool series) { first_element(p, "Fshunt", "Fseries", shunt, series); };
    auto check = [&](const char* box) { p.push_back(write_check(box, true)); };
    // High pass mirrors low pass, and "Minimum Capacitors" mirrors this row. A low pass of type 6
    // and order 4 starts with a series element, at order 5 with a shunt one; the high pass gives
    // the reverse in both cases.
    if (t == "Minimum Inductors") {
        if (d.cls == filter_class::low_pass)
            pair(low_type, !low_type);
        else if (d.cls == filter_class::high_pass)
            pair(!low_type, low_type);
        else
            pair(false, true);
    } else if (t == "Minimum Capacitors") {
        if (d.cls == filter_class::high_pass)
            pair(low_type, !low_type);
        else if (d.cls == filter_class::low_pass)
            pair(!low_type, low_type);
        else
            pair(true, false);
    } else if (t == "1st Element Shunt" || t == "Cross Coupled") {
        pair(true, false);
    } else if (t == "1st Element Series" || t == "Classical" || t == "Coupled Resonator Shunt C" || t == "Tubular" ||
               t == "Singly Terminated at Load") {
        pair(false, true);
    } else if (t == "Classical Series Notches") {
        // The first element follows the parity of the order: order 5 starts shunt here and series
        // for the shunt notches, order 4 the other way round.
        pair(odd, !odd);
    } else if (t == "Classical Shunt Notches") {
        pair(!odd, odd);
    } else if (t == "Equal Inductors") {
        pair(false, true);
        check("EqualInd");
        // The lumped list offers this row only outside the notch form, that is for types up to 3
        // and type 11, so among its rows only type 11 gets the second tick.
        if (d.itype > 3) check("ZigZag");
    } else if (t == "Coupled Resonator Series C") {
        pair(true, false);
    } else if (t == "ZigZag") {
        pair(true, false);
        check("ZigZag");
    } else if (t == "Bridge T Traps") {
        // The one row that ticks both first-element boxes at once.
        pair(true, true);
        check("MinInd");
        check("BridgeT");
    } else if (t == "Node Capacitor Grounds") {
        pair(true, false);
        check("CapGround");
    } else if (t == "High/Low Pass 1" || t == "High/Low Pass") {
        pair(true, false);
        check("PasHiLo");
    } else if (t == "High/Low Pass 2") {
        pair(true, false);
        check("PasHiLo2");
    } else if (t == "Parametric") {
        pair(odd, !odd);
        check("EqualInd");
    }
    p.push_back(write_item("SwitchType", 0));
    return p;
}

// Builds the active page's writes from the list text, the panel's absorb state and the number of
// radio items. With no radio items the fallback index is -1, so it does not name an item that does
// not exist.
write_plan active_mapping(const std::string& t, bool panel_absorb, int act_type_count) {
    write_plan p;
    p.push_back(write_item("SwitchType", 0));
    // The radio group doubles the ampersand that the list shows single; an unknown text or an
    // empty selection falls back to the first item.
    p.push_back(write_item_text("ActType", t == "Sallen & Key" ? "Sallen && Key" : t, act_type_count > 0 ? 0 : -1));
    p.push_back(write_check("Anofirst", panel_absorb));
    // "Final Gain Stage" ticked: the stage is added only where the sections cannot take the gain
    // themselves (a band stop of notch stages alone, whose notch forms fix their gains), and
    // without it such a design would be refused for a box the panel does not show.
    p.push_back(write_check("Afingain", true));
    // Only this row ticks the compensation box and fills its value; other texts leave both
    // controls as they were.
    if (t == "MFB") {
        p.push_back(write_check("Acompyes", true));
        p.push_back(write_text("Acomp", "2"));
    }
    p.push_back(write_item("SwitchType", 0));
    return p;
}

// Finds the row by its text and writes the matching transform. The modified variants share the
// item of their plain form and differ only in a check box. An unknown text returns an empty plan,
// so no control changes.
write_plan digital_mapping(const std::string& t, const std::string& taps) {
    struct row {
        const char* topology;
        const char* item;
        bool modified;
    };
    static const row rows[] = {
        {"Bilinear", "Bilinear", false},
        {"Matched Z", "Matched Z", false},
        {"Impulse Invariant", "Impulse Invariant", false},
        {"Step Invariant", "Step Invariant", false},
        {"Impulse Invariant, Modified", "Impulse Invariant", true},
        {"Step Invariant, Modified", "Step Invariant", true},
        {"FIR Approximation", "FIR Approx", false},
    };
    write_plan p;
    for (const row& r : rows) {
        if (t != r.topology) continue;
        p.push_back(write_item_text("Digital", r.item, -1));
        // Written for every matched row, not just the modified ones, so that going from "Step
        // Invariant, Modified" to "Step Invariant" removes the tick.
        p.push_back(write_check("Invarmod", r.modified));
        if (t == "FIR Approximation") p.push_back(write_text("FIRtaps", taps));
        break;
    }
    return p;
}

// Works by index instead of text, so the order of switched_cap_topologies must stay that of the
// SwDigital items. The limit of six has to grow with that list.
write_plan switched_cap_mapping(int selected, bool parallel) {
    write_plan p;
    // Both vocabularies have the same order; an index outside the six transforms (no selection
    // before the list's first build) leaves the transform as it is.
    if (selected >= 0 && selected < 6) p.push_back(write_item("SwDigital", selected));
    p.push_back(write_item("SwitchType", parallel ? 1 : 0));
    return p;
}

namespace {

// The first-element pair of the distributed page by a parity rule.
void first_stub(write_plan& p, bool series) { first_element(p, "Tseries", "Tshunt", series, !series); }
// Odd orders start with a series element; used for band stop.
bool order_parity_series(const design_choice& d) { return d.norder % 2 != 0; }
// Series when half the order, rounded down, and zerosor are both even or both odd. Order 6 gives
// half 3, so zerosor 1 starts series and zerosor 2 starts shunt; order 7 gives the same results.
bool zero_parity_series(const design_choice& d) {
    const int half = d.norder / 2;
    return (half % 2 == 0) == (d.zerosor % 2 == 0);
}

struct distributed_row {
    const char* topology;
    const char* combo;
};
// Several rows share one combo item, and distributed_mapping tells them apart through check boxes.
// A new distributed row needs an entry here even if it needs no boxes, because without one its
// mapping stops after the defaults.
const std::vector<distributed_row>& distributed_rows() {
    static const std::vector<distributed_row> rows = {
        {"Minimum Segments", "Lumped Translation"},
        {"Minimum Capacitors", "Lumped Translation"},
        {"Minimum Stubs", "Lumped Translation"},
        {"Split Stubs", "Lumped Translation"},
        {"Stepped Impedance", "Stepped Impedance"},
        {"Spaced Stubs", "Spaced Stubs"},
        {"Radial Stubs", "Lumped Translation"},
        {"Radial Resonators", "Lumped Translation"},
        {"Radial Resonators, Split", "Lumped Translation"},
        {"Butterfly Stubs", "Lumped Translation"},
        {"Stepped Stub Resonators", "Lumped Translation"},
        {"Stepped Stub Resonators, Split", "Lumped Translation"},
        {"Single Stub Resonators", "Lumped Translation"},
        {"Shunt Stub Resonators", "Shunt Stub Resonators"},
        {"Shunt Stub Resonators, Equal Width", "Shunt Stub Resonators"},
        {"Parallel Edge Tapped", "Parallel Edge Coupled"},
        {"Parallel Edge Untapped", "Parallel Edge Coupled"},
        {"Hairpin Resonators", "Hairpin"},
        {"Miniature Hairpin Resonators", "Miniature Hairpin"},
        {"Ring Resonators", "Ring Resonator"},
        {"Interdigital", "Interdigital"},
        {"Interdigital, Wide Band", "Interdigital"},
        {"Combline", "Combline"},
        {"Notch Resonators, Open", "Notch Resonators"},
        {"Notch Resonators, Vias", "Notch Resonators"},
    };
    return rows;
}

}  // namespace

// An empty result means the text is not a known topology; distributed_mapping tests for exactly
// that.
std::string distributed_combo_item(const std::string& topology) {
    for (const distributed_row& r : distributed_rows())
        if (topology == r.topology) return r.combo;
    return {};
}

// Works in three stages: defaults, the combo item, then the row's own changes. Rows without a
// branch, such as "Ring Resonators" or "Parallel Edge Tapped", are fully described by the first
// two. The centre text is read only for "Combline".
write_plan distributed_mapping(const std::string& t, const design_choice& d, const std::string& band_pass_centre) {
    write_plan p;
    // These resets come before the row's writes because the branches mostly state just their
    // differences. Moved to the end, they would undo the row's ticks, for example ETcomb for
    // "Minimum Segments".
    for (const char* box : {"ETWideBand", "ETAlternate", "ETsplit", "ETcomb"}) p.push_back(write_check(box, false));
    p.push_back(write_text("ETsplitrat", "4"));
    p.push_back(write_text("ETwidval", "4"));
    p.push_back(write_check("ETTapped", true));
    for (const char* box : {"ETStubEqu", "ETrad", "ETradsplit", "ETostub"}) p.push_back(write_check(box, false));
    p.push_back(write_text("ETsplitang", "90"));
    p.push_back({"ForceOrder", write_kind::panel_enable, {}, 1});

    const std::string combo = distributed_combo_item(t);
    if (!combo.empty()) {
        p.push_back(write_combo_text("ETDistribTop", combo));
        auto check = [&](const char* box, bool on) { p.push_back(write_check(box, on)); };
        const bool two_or_three = d.itype == 2 || d.itype == 3;
        const bool edges = is_low_or_high(d.cls);
        // True only with entered zeros on a low pass or high pass of type 2 or 3; the radial rows
        // then choose the first element by parity instead of always starting shunt.
        const bool radial_zero_line = two_or_three && d.zerosor != 0 && edges;
        if (t == "Minimum Segments") {
            check("Tshunt", true), check("ETcomb", true), check("Tseries", false);
        } else if (t == "Minimum Capacitors") {
            check("Tshunt", true), check("Tseries", false);
        } else if (t == "Minimum Stubs") {
            check("Tseries", true), check("ETcomb", true), check("Tshunt", false);
        } else if (t == "Split Stubs") {
            check("ETsplit", true), check("Tshunt", true), check("Tseries", false);
            p.push_back(write_text("ETsplitrat", "0"));
            p.push_back(write_text("ETwidval", "2"));
        } else if (t == "Stepped Impedance") {
            check("Tshunt", true), check("Tseries", false);
        } else if (t == "Radial Stubs" || t == "Radial Resonators") {
            check("ETrad", true), check("Tshunt", true), check("ETRadAlternate", true);
            check("Tseries", false), check("ETcomb", false);
            // Comes after the fixed Tshunt tick on purpose, since it overrides it: order 6 with
            // zerosor 1 ends with Tseries on and Tshunt off. The list offers "Radial Stubs" only
            // without zeros, so in practice this serves the resonator row.
            if (radial_zero_line) first_stub(p, zero_parity_series(d));
        } else if (t == "Radial Resonators, Split") {
            check("ETrad", true), check("Tshunt", true), check("ETRadAlternate", true), check("ETradsplit", true);
            check("Tseries", false);
            p.push_back(write_text("ETsplitang", "0"));
            if (radial_zero_line) first_stub(p, zero_parity_series(d));
        } else if (t == "Butterfly Stubs") {
            check("Tshunt", true), check("ETrad", true), check("ETradsplit", true), check("Tseries", false);
            p.push_back(write_text("ETsplitang", "0"));
        } else if (t == "Stepped Stub Resonators") {
            check("ETcomb", false);
            // Band stop goes by the parity of the order, while the low-pass and high-pass case
            // below goes by the zeros. The classes do not overlap, so at most one of them writes
            // the pair.
            if (d.cls == filter_class::band_stop) first_stub(p, order_parity_series(d));
            if (d.cls != filter_class::band_stop && d.cls != filter_class::band_pass) check("ETAlternate", true);
            // Needs no test of zerosor: for types 2 and 3 the list offers this row on low pass and
            // high pass only when zeros were entered. The split and single stub rows rely on the
            // same fact.
            if (two_or_three && edges) first_stub(p, zero_parity_series(d));
        } else if (t == "Stepped Stub Resonators, Split") {
            check("ETsplit", true), check("ETAlternate", true), check("ETcomb", false);
            p.push_back(write_text("ETsplitrat", "0"));
            p.push_back(write_text("ETwidval", "2"));
            if (two_or_three && edges) first_stub(p, zero_parity_series(d));
        } else if (t == "Single Stub Resonators") {
            check("ETcomb", true);
            if (d.cls == filter_class::band_stop) first_stub(p, order_parity_series(d));
            if (two_or_three && edges) first_stub(p, zero_parity_series(d));
        } else if (t == "Shunt Stub Resonators, Equal Width") {
            check("ETStubEqu", true);
        } else if (t == "Parallel Edge Untapped") {
            // The defaults tick this box, so the tapped row needs no branch and only the untapped
            // one clears it.
            check("ETTapped", false);
        } else if (t == "Interdigital, Wide Band") {
            check("ETWideBand", true);
        } else if (t == "Combline") {
            // The value written is four times the band-pass centre, so a centre of 2.5 gives 10.
            // It is derived from the text at mapping time, so a later change of the centre needs a
            // new plan.
            const long double centre = parse_value(band_pass_centre);
            p.push_back(write_text("ETnull", format_value(4.0L * centre, 4, false, "")));
        } else if (t == "Notch Resonators, Open") {
            check("ETostub", true), check("ETStubEqu", true);
        } else if (t == "Notch Resonators, Vias") {
            check("ETostub", false), check("ETStubEqu", true);
        }
    }
    // Written for unknown texts as well, so even a plan holding only defaults ends by selecting
    // item 0.
    p.push_back(write_item("SwitchType", 0));
    return p;
}

}  // namespace calvera::vanter
