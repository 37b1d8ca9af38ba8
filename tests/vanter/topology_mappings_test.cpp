// The mappings of the chosen topology onto the main window's implementation options. Each plan
// is run on a small model of the controls (last write wins) and the end state is compared.
#include "vanter/topology_mappings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace calvera::vanter;

namespace {

// The end state of the controls a plan writes: checks and items as numbers, texts as texts.
struct end_state {
    // A control written by item text appears only in the text map. The fallback index that travels
    // with such a write is not kept, so a test that needs it has to walk the plan itself.
    std::map<std::string, int> value;
    std::map<std::string, std::string> text;
    // Zero means that the plan never touches the control, which is different from writing 0 to it.
    // Several tests depend on that difference, because an untouched control keeps whatever it had
    // before.
    int count(const std::string& c) const { return static_cast<int>(value.count(c) + text.count(c)); }
};

// Plain assignment into the maps makes a later write replace an earlier one. A default followed by
// a specific value therefore ends as the specific value, while the order of writes is lost and
// must be checked on the plan.
end_state run(const write_plan& p) {
    end_state s;
    for (const control_write& w : p) {
        if (w.kind == write_kind::text || w.kind == write_kind::item_text || w.kind == write_kind::combo_text)
            s.text[w.control] = w.text;
        else
            s.value[w.control] = w.value;
    }
    return s;
}

// The order is a parameter because its parity decides the first element in many rows. The other
// fields stay at their defaults.
design_choice choice(filter_class cls, int itype, int norder, int zerosor = 0) {
    design_choice d;
    d.cls = cls;
    d.itype = itype;
    d.norder = norder;
    d.zerosor = zerosor;
    return d;
}

}  // namespace

// Shows how class, type and parity of the order choose between a shunt and a series first element.
// For "Minimum Inductors" in low pass, type 6 gives series at order 4 and shunt at order 5, while
// type 2 gives shunt at order 4. High pass turns this round: type 6 at order 4 gives shunt.
// "Minimum Capacitors" gives the opposite of "Minimum Inductors" for the same design, as high pass
// type 6 at order 4 shows.
TEST(LumpedMapping, FirstElementTable) {
    // In the band-pass notch rows only the order varies: "Classical Series Notches" and
    // "Parametric" start with shunt at order 5 and series at order 4, and "Classical Shunt
    // Notches" does the reverse. "Bridge T Traps" is the one row that sets both boxes.
    const auto lp = filter_class::low_pass, hp = filter_class::high_pass, bp = filter_class::band_pass;
    struct row {
        const char* topology;
        design_choice d;
        int shunt, series;  // -1: not written
    } table[] = {
        {"Minimum Inductors", choice(lp, 6, 4), 0, 1},  {"Minimum Inductors", choice(lp, 6, 5), 1, 0},
        {"Minimum Inductors", choice(lp, 2, 4), 1, 0},  {"Minimum Inductors", choice(hp, 6, 4), 1, 0},
        {"Minimum Inductors", choice(hp, 2, 5), 0, 1},  {"Minimum Inductors", choice(bp, 2, 5), 0, 1},
        {"Minimum Capacitors", choice(hp, 2, 4), 1, 0}, {"Minimum Capacitors", choice(hp, 6, 4), 0, 1},
        {"Minimum Capacitors", choice(lp, 2, 3), 0, 1}, {"Minimum Capacitors", choice(lp, 4, 4), 1, 0},
        {"Minimum Capacitors", choice(bp, 2, 4), 1, 0}, {"Cross Coupled", choice(bp, 3, 4), 1, 0},
        {"1st Element Shunt", choice(bp, 3, 4), 1, 0},  {"1st Element Series", choice(bp, 3, 4), 0, 1},
        {"Classical", choice(bp, 2, 4), 0, 1},          {"Classical Series Notches", choice(bp, 6, 5), 1, 0},
        {"Classical Series Notches", choice(bp, 6, 4), 0, 1}, {"Classical Shunt Notches", choice(bp, 6, 5), 0, 1},
        {"Classical Shunt Notches", choice(bp, 6, 4), 1, 0},  {"Coupled Resonator Shunt C", choice(bp, 2, 4), 0, 1},
        {"Coupled Resonator Series C", choice(bp, 2, 4), 1, 0}, {"Tubular", choice(bp, 2, 4), 0, 1},
        {"Bridge T Traps", choice(lp, 6, 4), 1, 1},     {"Parametric", choice(bp, 6, 5), 1, 0},
        {"Parametric", choice(bp, 6, 4), 0, 1},         {"Singly Terminated at Load", choice(lp, 2, 3), 0, 1},
        {"Singly Terminated at Source", choice(lp, 2, 3), -1, -1}, {"", choice(lp, 2, 3), -1, -1},
        {"minimum inductors", choice(lp, 2, 3), -1, -1},
    };
    for (const row& r : table) {
        const write_plan p = lumped_mapping(r.topology, r.d);
        const end_state s = run(p);
        // A negative entry demands that neither box is written. That holds for the source
        // termination, for an empty text and for a text in the wrong case, so an unmatched
        // topology leaves the earlier choice standing.
        if (r.shunt < 0) {
            EXPECT_EQ(s.count("Fshunt") + s.count("Fseries"), 0) << r.topology;
        } else {
            // Always the shunt box first, then the series box.
            ASSERT_GE(p.size(), 2u);
            EXPECT_EQ(p[0].control, "Fshunt") << r.topology;
            EXPECT_EQ(p[1].control, "Fseries") << r.topology;
            EXPECT_EQ(s.value.at("Fshunt"), r.shunt) << r.topology << ' ' << r.d.norder;
            EXPECT_EQ(s.value.at("Fseries"), r.series) << r.topology << ' ' << r.d.norder;
        }
        // The switch type closes the plan even when the topology matches nothing, so a lumped plan
        // is never empty.
        EXPECT_EQ(p.back(), write_item("SwitchType", 0)) << r.topology;
    }
}

// lumped_mapping ticks the boxes a topology needs, and lumped_defaults clears them. Since the last
// write wins, the defaults have to be applied first; run afterwards, they would untick what the
// mapping has just set.
TEST(LumpedMapping, OptionsAndDefaults) {
    const auto bp = filter_class::band_pass;
    EXPECT_EQ(run(lumped_mapping("Equal Inductors", choice(bp, 6, 4))).value.at("ZigZag"), 1);
    // For type 2 the box is not written at all, not even as 0. A tick left by an earlier topology
    // is removed by the defaults, not by this plan.
    EXPECT_EQ(run(lumped_mapping("Equal Inductors", choice(bp, 2, 4))).count("ZigZag"), 0);
    const end_state traps = run(lumped_mapping("Bridge T Traps", choice(filter_class::low_pass, 6, 4)));
    // The traps need two boxes together: the minimum inductor form and the bridge option on top of
    // it.
    EXPECT_EQ(traps.value.at("MinInd"), 1);
    EXPECT_EQ(traps.value.at("BridgeT"), 1);
    EXPECT_EQ(run(lumped_mapping("Node Capacitor Grounds", choice(bp, 6, 4))).value.at("CapGround"), 1);
    EXPECT_EQ(run(lumped_mapping("High/Low Pass", choice(bp, 2, 4))).value.at("PasHiLo"), 1);
    EXPECT_EQ(run(lumped_mapping("High/Low Pass 2", choice(bp, 6, 4))).value.at("PasHiLo2"), 1);
    const write_plan d = lumped_defaults("40 dB");
    // The size is asserted because the lines below index the plan up to 9.
    ASSERT_EQ(d.size(), 10u);
    const char* order[] = {"ZigZag", "EqualInd", "PasHiLo", "PasHiLo2", "MinInd", "CapGround", "BridgeT"};
    // The position is compared as well as the content, so adding, dropping or reordering a default
    // means changing this array too. The cast avoids a signed index.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(d[static_cast<std::size_t>(i)], write_check(order[i], false));
    EXPECT_EQ(d[7], write_item("MinCapInd", 0));
    EXPECT_EQ(d[8], write_item("StopBand", 2));
    // The text is the argument of lumped_defaults, passed through unchanged.
    EXPECT_EQ(d[9], write_text("F3", "40 dB"));
}

// The topology text is handed on to the "ActType" control, with the single ampersand of the list
// doubled again for the item text. Text that matches nothing is still written, and the fallback
// index then decides.
TEST(ActiveMapping, Table) {
    struct row {
        const char* topology;
        bool absorb;
        const char* act_type;
        bool mfb;
    } table[] = {{"Thomas 1", true, "Thomas 1", false},  {"Sallen & Key", true, "Sallen && Key", false},
                 {"MFB", false, "MFB", true},            {"GIC Ladder", false, "GIC Ladder", false},
                 {"", true, "", false},                  {"Unknown", false, "Unknown", false}};
    for (const row& r : table) {
        const write_plan p = active_mapping(r.topology, r.absorb, 9);
        const end_state s = run(p);
        // The switch type is written at both ends of the plan, so both positions are checked on
        // the plan itself; the end state would show a single value.
        EXPECT_EQ(p.front(), write_item("SwitchType", 0));
        EXPECT_EQ(p.back(), write_item("SwitchType", 0));
        EXPECT_EQ(s.text.at("ActType"), r.act_type);
        // An unknown or empty text falls back to the first item.
        for (const control_write& w : p) {
            // The plan is walked here because run() drops the index of an item-text write. The
            // value 0 is what selects the first item when the text is not found.
            if (w.control == "ActType") {
                EXPECT_EQ(w.value, 0);
            }
        }
        EXPECT_EQ(s.value.at("Anofirst"), r.absorb ? 1 : 0);
        EXPECT_EQ(s.value.at("Afingain"), 1);
        // The compensation box is written for "MFB" alone. For the other rows it must be absent
        // from the plan, not merely 0.
        EXPECT_EQ(s.count("Acompyes"), r.mfb ? 1 : 0) << r.topology;
        if (r.mfb) {
            EXPECT_EQ(s.text.at("Acomp"), "2");
        }
    }
}

// The two "Modified" topologies share a transform with their plain forms and differ only in the
// "Invarmod" box.
TEST(DigitalMapping, Table) {
    struct row {
        const char* topology;
        const char* digital;
        int modified;
        bool taps;
    } table[] = {{"Bilinear", "Bilinear", 0, false},
                 {"Matched Z", "Matched Z", 0, false},
                 {"Impulse Invariant", "Impulse Invariant", 0, false},
                 {"Step Invariant", "Step Invariant", 0, false},
                 {"Impulse Invariant, Modified", "Impulse Invariant", 1, false},
                 {"Step Invariant, Modified", "Step Invariant", 1, false},
                 {"FIR Approximation", "FIR Approx", 0, true}};
    for (const row& r : table) {
        const write_plan p = digital_mapping(r.topology, "512");
        ASSERT_GE(p.size(), 2u);
        // The fallback here is -1, unlike the 0 used for "ActType", so the plan does not name a
        // first item to fall back on.
        EXPECT_EQ(p[0], write_item_text("Digital", r.digital, -1));
        // The box is written for the plain transforms too, as false, so a tick left by a modified
        // one does not survive.
        EXPECT_EQ(p[1], write_check("Invarmod", r.modified != 0));
        EXPECT_EQ(p.size(), r.taps ? 3u : 2u);
        if (r.taps) {
            // The tap count is the caller's text, passed through as it came. Only the FIR row has
            // this third write.
            EXPECT_EQ(p[2], write_text("FIRtaps", "512"));
        }
    }
    // An unmatched text gives an empty plan, without even the closing switch type that the lumped
    // mapping writes. The last text shows that case matters.
    for (const char* t : {"", "Minimum Inductors", "bilinear"}) EXPECT_TRUE(digital_mapping(t, "512").empty()) << t;
}

// The index itself is handed on, not the text, so the order of the topology list and that of the
// "SwDigital" control have to stay the same.
TEST(SwitchedCapMapping, IndexPassesThrough) {
    for (int i = 0; i < 6; ++i) {
        // The flag goes to the switch type as 0 or 1. The extra parentheses keep the commas inside
        // the braces from splitting the macro's arguments.
        EXPECT_EQ(switched_cap_mapping(i, false), (write_plan{write_item("SwDigital", i), write_item("SwitchType", 0)}));
        EXPECT_EQ(switched_cap_mapping(i, true), (write_plan{write_item("SwDigital", i), write_item("SwitchType", 1)}));
    }
    // No selection (or a design-time entry beyond the six) leaves the transform alone.
    EXPECT_EQ(switched_cap_mapping(-1, false), (write_plan{write_item("SwitchType", 0)}));
    // Index 6 is the first one past the six entries, so it marks the upper edge of the range. The
    // switch type is still written.
    EXPECT_EQ(switched_cap_mapping(6, true), (write_plan{write_item("SwitchType", 1)}));
}

// An empty topology and no class isolate what a distributed plan writes regardless of the choice.
// The combo and the first-element pair are absent, so they keep their earlier state.
TEST(DistributedMapping, DefaultsAndCommonEnd) {
    const write_plan p = distributed_mapping("", choice(filter_class::none, 2, 3), "1 GHz");
    const end_state s = run(p);
    EXPECT_EQ(s.count("ETDistribTop"), 0);
    EXPECT_EQ(s.text.at("ETsplitrat"), "4");
    EXPECT_EQ(s.text.at("ETwidval"), "4");
    EXPECT_EQ(s.text.at("ETsplitang"), "90");
    // Tapped is the default; in the table below "Parallel Edge Untapped" is the row that must turn
    // it off.
    EXPECT_EQ(s.value.at("ETTapped"), 1);
    EXPECT_EQ(s.value.at("ForceOrder"), 1);
    EXPECT_EQ(s.count("Tseries") + s.count("Tshunt") + s.count("ETRadAlternate"), 0);
    EXPECT_EQ(p.back(), write_item("SwitchType", 0));
}

// A row lists only the boxes and texts worth checking for it, so an entry left out is not a claim
// that the control is untouched. The combo text often differs from the topology: "Hairpin
// Resonators" selects "Hairpin".
TEST(DistributedMapping, Rows) {
    // The parity rule in numbers: order 5 halves to 2, so with 2 zeros both are even and the
    // result is series, while 1 zero gives shunt. Order 3 halves to 1, which with 2 zeros gives
    // shunt. The band-stop rows of type 6 follow the order itself instead: 4 gives shunt and 5
    // gives series, although both halve to 2.
    const auto lp = filter_class::low_pass, bp = filter_class::band_pass, bs = filter_class::band_stop;
    struct row {
        const char* topology;
        design_choice d;
        const char* combo;
        std::map<std::string, int> boxes;
        // These are the texts that must replace a default, such as "ETsplitrat" going from "4" to
        // "0" or "ETsplitang" from "90" to "0". They hold only if the specific write comes after
        // the default.
        std::map<std::string, std::string> texts;
    } table[] = {
        {"Minimum Segments", choice(lp, 2, 3), "Lumped Translation", {{"Tshunt", 1}, {"Tseries", 0}, {"ETcomb", 1}}, {}},
        {"Minimum Stubs", choice(lp, 2, 3), "Lumped Translation", {{"Tshunt", 0}, {"Tseries", 1}, {"ETcomb", 1}}, {}},
        {"Split Stubs", choice(lp, 2, 3), "Lumped Translation", {{"ETsplit", 1}, {"Tshunt", 1}},
         {{"ETsplitrat", "0"}, {"ETwidval", "2"}}},
        {"Stepped Impedance", choice(lp, 2, 3), "Stepped Impedance", {{"Tshunt", 1}, {"Tseries", 0}}, {}},
        {"Radial Stubs", choice(lp, 2, 3), "Lumped Translation",
         {{"ETrad", 1}, {"Tshunt", 1}, {"Tseries", 0}, {"ETRadAlternate", 1}, {"ETcomb", 0}}, {}},
        // Zero parity: half order and zeros both even or both odd → series.
        {"Radial Resonators", choice(lp, 2, 5, 2), "Lumped Translation", {{"Tseries", 1}, {"Tshunt", 0}}, {}},
        {"Radial Resonators", choice(lp, 2, 5, 1), "Lumped Translation", {{"Tseries", 0}, {"Tshunt", 1}}, {}},
        {"Radial Resonators, Split", choice(lp, 3, 3, 2), "Lumped Translation",
         {{"Tseries", 0}, {"Tshunt", 1}, {"ETradsplit", 1}, {"ETRadAlternate", 1}}, {{"ETsplitang", "0"}}},
        {"Butterfly Stubs", choice(lp, 2, 3), "Lumped Translation", {{"ETradsplit", 1}, {"Tshunt", 1}},
         {{"ETsplitang", "0"}}},
        {"Stepped Stub Resonators", choice(lp, 6, 5), "Lumped Translation", {{"ETAlternate", 1}, {"ETcomb", 0}}, {}},
        {"Stepped Stub Resonators", choice(lp, 2, 5, 0), "Lumped Translation",
         {{"ETAlternate", 1}, {"Tseries", 1}, {"Tshunt", 0}}, {}},
        {"Stepped Stub Resonators", choice(bp, 6, 5), "Lumped Translation", {{"ETAlternate", 0}}, {}},
        {"Stepped Stub Resonators", choice(bs, 6, 4), "Lumped Translation",
         {{"ETAlternate", 0}, {"Tseries", 0}, {"Tshunt", 1}}, {}},
        {"Single Stub Resonators", choice(bs, 6, 4), "Lumped Translation", {{"ETcomb", 1}, {"Tseries", 0}, {"Tshunt", 1}},
         {}},
        {"Single Stub Resonators", choice(bs, 6, 5), "Lumped Translation", {{"ETcomb", 1}, {"Tseries", 1}, {"Tshunt", 0}},
         {}},
        {"Shunt Stub Resonators, Equal Width", choice(bp, 2, 3), "Shunt Stub Resonators",
         {{"ETStubEqu", 1}, {"ETTapped", 1}, {"ETWideBand", 0}}, {}},
        {"Parallel Edge Untapped", choice(bp, 2, 3), "Parallel Edge Coupled", {{"ETTapped", 0}}, {}},
        {"Parallel Edge Tapped", choice(bp, 2, 3), "Parallel Edge Coupled", {{"ETTapped", 1}}, {}},
        {"Ring Resonators", choice(bp, 6, 3), "Ring Resonator", {}, {}},
        {"Hairpin Resonators", choice(bp, 2, 3), "Hairpin", {}, {}},
        {"Miniature Hairpin Resonators", choice(bp, 2, 3), "Miniature Hairpin", {}, {}},
        {"Interdigital, Wide Band", choice(bp, 2, 3), "Interdigital", {{"ETWideBand", 1}}, {}},
        {"Notch Resonators, Open", choice(bs, 2, 3), "Notch Resonators", {{"ETostub", 1}, {"ETStubEqu", 1}}, {}},
        {"Notch Resonators, Vias", choice(bs, 2, 3), "Notch Resonators", {{"ETostub", 0}, {"ETStubEqu", 1}}, {}},
    };
    for (const row& r : table) {
        const write_plan p = distributed_mapping(r.topology, r.d, "1 GHz");
        const end_state s = run(p);
        EXPECT_EQ(s.text.at("ETDistribTop"), r.combo) << r.topology;
        // Lookup with at() throws for a control that was never written, so an expected 0 requires
        // an explicit write of 0.
        for (const auto& [box, v] : r.boxes) EXPECT_EQ(s.value.at(box), v) << r.topology << ' ' << box;
        for (const auto& [edit, t] : r.texts) EXPECT_EQ(s.text.at(edit), t) << r.topology << ' ' << edit;
        EXPECT_EQ(p.back(), write_item("SwitchType", 0));
    }
    // The resonator rows from the shunt stubs on leave the first-element pair alone.
    for (const char* t : {"Hairpin Resonators", "Combline", "Interdigital", "Shunt Stub Resonators"}) {
        // Low pass stubs do write this pair, so after a change to one of these resonators the
        // earlier first-element choice remains in the controls.
        const end_state s = run(distributed_mapping(t, choice(bp, 2, 3), "1 GHz"));
        EXPECT_EQ(s.count("Tseries") + s.count("Tshunt"), 0) << t;
    }
    // Case and trailing blanks do not match.
    EXPECT_EQ(run(distributed_mapping("hairpin resonators", choice(bp, 2, 3), "")).count("ETDistribTop"), 0);
    // The combo is left alone here, but the plan still carries the defaults and the closing switch
    // type.
    EXPECT_EQ(run(distributed_mapping("Combline ", choice(bp, 2, 3), "")).count("ETDistribTop"), 0);
}

// The frequency written is four times the centre: 1 GHz gives "4 G", and 900 MHz gives 3600 MHz,
// shown as "3.6 G" with the prefix moved up and the unit dropped. An empty or unreadable centre
// gives "0" rather than leaving the control unwritten.
TEST(DistributedMapping, ComblineQuarterLengthFrequency) {
    struct c {
        const char* centre;
        const char* null_text;
    } cases[] = {{"1 GHz", "4 G"}, {"900 MHz", "3.6 G"}, {"", "0"}, {"abc", "0"}};
    for (const auto& k : cases) {
        const end_state s = run(distributed_mapping("Combline", choice(filter_class::band_pass, 2, 3), k.centre));
        EXPECT_EQ(s.text.at("ETDistribTop"), "Combline");
        EXPECT_EQ(s.text.at("ETnull"), k.null_text) << k.centre;
    }
}
