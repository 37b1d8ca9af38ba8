// The panel's topology lists: what each offers, when it is rebuilt, updated in place or kept,
// and which item a rebuilt list selects.
#include "vanter/topology_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calvera::vanter;
using strings = std::vector<std::string>;

namespace {

// Both band values are fixed here so that the width rule stays out of tests that are not about it:
// 0.2e9 against 2e9 is a ratio of 0.1, narrow enough for "Cross Coupled" to be offered. The medium
// is not set, so a test that depends on it must assign planar itself.
design_choice state(filter_class cls, int itype, int zerosor = 0, implementation impl = implementation::lumped) {
    design_choice d;
    d.cls = cls;
    d.itype = itype;
    d.zerosor = zerosor;
    d.impl = impl;
    d.design_w1 = 2e9;
    d.design_bw = 0.2e9;
    return d;
}

// This pair closes the lumped lists in a fixed order. The comparisons below are between whole
// vectors, so a change of order fails them just as a missing item does.
const strings single = {"Singly Terminated at Load", "Singly Terminated at Source"};
// The argument is taken by value, so a named list such as bp_allpole can be passed several times
// without collecting the pair more than once.
strings with_single(strings v) {
    v.insert(v.end(), single.begin(), single.end());
    return v;
}

}  // namespace

// Pins the full text and order of the lumped lists with no zeros entered. Order matters beyond
// display, because a selection is stored as an index into the list.
TEST(LumpedTopologies, ResultTableByClassAndType) {
    const strings lh = with_single({"Minimum Inductors", "Minimum Capacitors"});
    const strings lh_traps = with_single({"Minimum Inductors", "Minimum Capacitors", "Bridge T Traps"});
    const strings bp_allpole = {"Classical", "Equal Inductors", "High/Low Pass", "Coupled Resonator Series C",
                                "Coupled Resonator Shunt C", "Tubular"};
    const strings bp_notch = {"Classical Shunt Notches", "Classical Series Notches", "Node Capacitor Grounds", "ZigZag",
                              "Parametric", "High/Low Pass 1", "High/Low Pass 2"};
    // "Cross Coupled" is pushed before with_single runs on this list, so it follows "Tubular" at
    // index 6 and the singly terminated pair moves to 7 and 8.
    strings bp_cheb1 = bp_allpole;
    bp_cheb1.push_back("Cross Coupled");
    // The notch list has seven items where the all-pole list has six, which puts the pushed item
    // at index 7 here.
    strings bp_ellip = bp_notch;
    bp_ellip.push_back("Cross Coupled");
    const strings bs_classical = with_single({"Classical"});
    const strings bs_notch = with_single({"Classical Shunt Notches", "Classical Series Notches"});
    struct row {
        filter_class cls;
        int itype;
        strings items;
    } table[] = {
        {filter_class::low_pass, 1, lh},          {filter_class::low_pass, 2, lh},
        {filter_class::low_pass, 3, lh},          {filter_class::low_pass, 4, lh_traps},
        {filter_class::high_pass, 6, lh_traps},   {filter_class::low_pass, 11, lh_traps},
        {filter_class::band_pass, 1, with_single(bp_allpole)}, {filter_class::band_pass, 2, with_single(bp_allpole)},
        {filter_class::band_pass, 3, with_single(bp_cheb1)},   {filter_class::band_pass, 4, with_single(bp_notch)},
        {filter_class::band_pass, 6, with_single(bp_ellip)},   {filter_class::band_stop, 2, bs_classical},
        {filter_class::band_stop, 3, bs_classical},            {filter_class::band_stop, 4, bs_notch},
        {filter_class::band_stop, 6, bs_notch},                {filter_class::band_stop, 11, bs_classical},
    };
    // The class is cast to int because a scoped enumeration has no stream output of its own.
    // Together with the type it identifies the failing row.
    for (const row& r : table)
        EXPECT_EQ(lumped_topologies(state(r.cls, r.itype)), r.items) << static_cast<int>(r.cls) << ' ' << r.itype;
    // Cross Coupled sits at index 6 in the all-pole list and 7 in the notch list.
    EXPECT_EQ(lumped_topologies(state(filter_class::band_pass, 3))[6], "Cross Coupled");
    EXPECT_EQ(lumped_topologies(state(filter_class::band_pass, 6))[7], "Cross Coupled");
}

// With zeros entered, these four types share one short list in both band classes. For band pass
// type 6 that cuts ten items to four. For band stop it changes types 2 and 3, while types 4 and 6
// already have this list without zeros.
TEST(LumpedTopologies, ZerosEntered) {
    for (int itype : {2, 3, 4, 6}) {
        EXPECT_EQ(lumped_topologies(state(filter_class::band_pass, itype, 2)),
                  with_single({"Classical Shunt Notches", "Classical Series Notches"}))
            << itype;
        EXPECT_EQ(lumped_topologies(state(filter_class::band_stop, itype, 1)),
                  with_single({"Classical Shunt Notches", "Classical Series Notches"}))
            << itype;
    }
    // Type 1 is kept out of the loop because it does not get the notch forms: its six band-pass
    // forms shrink to "Classical" plus the pair.
    EXPECT_EQ(lumped_topologies(state(filter_class::band_pass, 1, 2)), with_single({"Classical"}));
    // Low pass type 2 offers the same four items with or without zeros. ActionTable still expects
    // a rebuild when zeros appear, so that decision does not rest on a comparison of the items.
    EXPECT_EQ(lumped_topologies(state(filter_class::low_pass, 2, 2)),
              with_single({"Minimum Inductors", "Minimum Capacitors"}));
}

// With w1 at 1.0 the limit lies between 0.98, which is offered, and 0.99, which is not. A w1 of
// zero refuses the item whatever the bandwidth, whereas a zero bandwidth with a non-zero w1 still
// offers it.
TEST(LumpedTopologies, CrossCoupledNeedsANarrowBand) {
    struct c {
        double w1, bw;
        bool offered;
    } cases[] = {{1.0, 0.98, true}, {1.0, 0.99, false}, {0.0, 0.0, false}, {0.0, 1.0, false}, {1.0, 0.0, true}};
    for (const auto& k : cases) {
        // Band pass type 3 is a combination that offers the item, so its absence can only come
        // from the two band values overwritten next.
        design_choice d = state(filter_class::band_pass, 3);
        d.design_w1 = k.w1;
        d.design_bw = k.bw;
        const strings v = lumped_topologies(d);
        // Membership is tested rather than the whole list, so this test does not depend on the
        // position of the item or on its neighbours.
        EXPECT_EQ(std::find(v.begin(), v.end(), "Cross Coupled") != v.end(), k.offered) << k.w1 << '/' << k.bw;
    }
}

TEST(TopologyLists, RebuildKeepsTheChoiceByText) {
    // The choice to be carried over is index 1, "Minimum Capacitors". The calls below move that
    // text around or drop it.
    const topology_list old{{"Minimum Inductors", "Minimum Capacitors", "Singly Terminated at Load"}, 1};
    EXPECT_EQ(rebuilt(old, {"Minimum Inductors", "Minimum Capacitors", "Bridge T Traps"}).selected, 1);
    // The text now stands at index 2, and the selection follows it there. Keeping the number 1
    // would have selected "Minimum Inductors".
    EXPECT_EQ(rebuilt(old, {"Bridge T Traps", "Minimum Inductors", "Minimum Capacitors"}).selected, 2);
    // "Singly Terminated at Load" occurs in both lists but was not the selected item, so it does
    // not count, and the selection falls back to the first item.
    EXPECT_EQ(rebuilt(old, {"Classical", "Singly Terminated at Load"}).selected, 0);
    // Item 0 and no selection remember nothing.
    EXPECT_EQ(rebuilt({{"A", "B"}, 0}, {"B", "A"}).selected, 0);
    // The lists are swapped on purpose. If item 0 were looked up by text, "A" would be found at
    // index 1, so a result of 0 shows that no lookup took place. The same pair of lists serves for
    // -1 here.
    EXPECT_EQ(rebuilt({{"A", "B"}, -1}, {"B", "A"}).selected, 0);
    // An index past the end is treated like no selection, so a stale number is not used to read
    // the old items.
    EXPECT_EQ(rebuilt({{"A", "B"}, 5}, {"B", "A"}).selected, 0);
    // An empty new list has no first item to fall back on, so the result is -1 rather than 0.
    EXPECT_EQ(rebuilt({{"A", "B"}, 1}, {}).selected, -1);
}

// Types 4 and 6 differ by a single item in band pass, as do types 2 and 3. Such a change edits the
// list instead of rebuilding it, and the selection index has to be corrected for the item that
// comes or goes.
TEST(LumpedTopologies, InPlaceCrossCoupled) {
    // Elliptic → Chebyshev II removes it; the other items and the selection stay.
    design_choice ellip = state(filter_class::band_pass, 6);
    // The snapshot stands for the design the current list was built for. It has to match the list
    // handed to build_lumped, since the edit to make is worked out from the snapshot and the new
    // design.
    const list_snapshot s6 = snapshot_of(ellip);
    topology_list list{lumped_topologies(ellip), 3};  // "ZigZag"
    design_choice cheb2 = state(filter_class::band_pass, 4);
    EXPECT_EQ(lumped_list_action(cheb2, s6), list_action::in_place);
    topology_list removed = build_lumped(list, cheb2, s6);
    EXPECT_EQ(removed.items, lumped_topologies(cheb2));
    // Ten items less one: seven notch forms and the singly terminated pair remain.
    EXPECT_EQ(removed.items.size(), 9u);
    // Index 3 lies before the removed index 7, so it needs no correction.
    EXPECT_EQ(removed.selected, 3);
    // Selected "Cross Coupled" goes, and the first item becomes selected.
    topology_list on_cc{lumped_topologies(ellip), 7};
    // The removed item was itself the selection, so there is no text left to follow. Keeping the
    // number 7 would have selected "Singly Terminated at Load", which moved into that place.
    EXPECT_EQ(build_lumped(on_cc, cheb2, s6).selected, 0);
    // Chebyshev II → Elliptic puts it back at index 7, after "High/Low Pass 2", keeping the choice.
    topology_list back = build_lumped({removed.items, 8}, ellip, snapshot_of(cheb2));
    EXPECT_EQ(back.items, lumped_topologies(ellip));
    EXPECT_EQ(back.items[7], "Cross Coupled");
    // Index 8 lies behind the insertion point 7, so it becomes 9 and still names the same text.
    EXPECT_EQ(back.selected, 9);  // "Singly Terminated at Source" moved one down
    // Butterworth → Chebyshev I adds it after "Tubular", index 6.
    topology_list cheb1 = build_lumped({lumped_topologies(state(filter_class::band_pass, 2)), 0},
                                       state(filter_class::band_pass, 3), snapshot_of(state(filter_class::band_pass, 2)));
    EXPECT_EQ(cheb1.items[6], "Cross Coupled");
    // Bessel ↔ Butterworth changes nothing in place.
    topology_list same = build_lumped({lumped_topologies(state(filter_class::band_pass, 1)), 2},
                                      state(filter_class::band_pass, 2), snapshot_of(state(filter_class::band_pass, 1)));
    EXPECT_EQ(same.items, lumped_topologies(state(filter_class::band_pass, 1)));
    // Unlike item 0, index 2 would reveal a reset to the first item, so it proves that the
    // selection was left alone.
    EXPECT_EQ(same.selected, 2);
}

TEST(LumpedTopologies, ActionTable) {
    const design_choice lp2 = state(filter_class::low_pass, 2);
    // The decisions below all start from this snapshot: low pass, type 2, no zeros, lumped.
    const list_snapshot s = snapshot_of(lp2);
    EXPECT_EQ(lumped_list_action(lp2, s), list_action::keep);
    // Low pass and high pass count as one family, so a change between them at the same type stays
    // in place. Band pass, two lines down, does not belong to it.
    EXPECT_EQ(lumped_list_action(state(filter_class::high_pass, 2), s), list_action::in_place);
    EXPECT_EQ(lumped_list_action(state(filter_class::low_pass, 6), s), list_action::rebuild);
    EXPECT_EQ(lumped_list_action(state(filter_class::band_pass, 2), s), list_action::rebuild);
    EXPECT_EQ(lumped_list_action(state(filter_class::low_pass, 2, 1), s), list_action::rebuild);
    // Class, type and zeros are equal here, so a different implementation is enough by itself to
    // force a rebuild.
    EXPECT_EQ(lumped_list_action(state(filter_class::low_pass, 2, 0, implementation::active), s), list_action::rebuild);
    // Low pass → high pass keeps "Minimum Capacitors" chosen.
    topology_list list{lumped_topologies(lp2), 1};
    EXPECT_EQ(build_lumped(list, state(filter_class::high_pass, 2), s).selected, 1);
    // "Tubular" chosen, band pass → band stop: the first item.
    const design_choice bp = state(filter_class::band_pass, 2);
    // Index 5 is "Tubular" in the band-pass list. The band-stop list for type 2 holds "Classical"
    // and the singly terminated pair, so the text is not found.
    EXPECT_EQ(build_lumped({lumped_topologies(bp), 5}, state(filter_class::band_stop, 2), snapshot_of(bp)).selected, 0);
}

// Unlike the lumped lists, these carry no singly terminated pair, and they also depend on the
// medium. A planar medium adds items at the end for low pass but between the others for band pass,
// so an index means little without the medium.
TEST(DistributedTopologies, ListsByClassTypeAndMedium) {
    // The lambda forces the distributed implementation and sets the medium, which state() leaves
    // at its default.
    auto d = [](filter_class cls, int itype, int zeros, bool planar) {
        design_choice c = state(cls, itype, zeros, implementation::distributed);
        c.planar = planar;
        return c;
    };
    struct row {
        design_choice c;
        strings items;
    } table[] = {
        {d(filter_class::low_pass, 2, 0, false),
         {"Minimum Segments", "Minimum Stubs", "Split Stubs", "Stepped Impedance", "Spaced Stubs"}},
        {d(filter_class::low_pass, 2, 0, true),
         {"Minimum Segments", "Minimum Stubs", "Split Stubs", "Stepped Impedance", "Spaced Stubs", "Radial Stubs",
          "Butterfly Stubs"}},
        {d(filter_class::low_pass, 2, 2, true),
         {"Stepped Stub Resonators", "Stepped Stub Resonators, Split", "Single Stub Resonators", "Radial Resonators",
          "Radial Resonators, Split"}},
        {d(filter_class::high_pass, 6, 0, false),
         {"Stepped Stub Resonators", "Stepped Stub Resonators, Split", "Single Stub Resonators", "Spaced Stubs"}},
        {d(filter_class::high_pass, 3, 0, true), {"Minimum Capacitors", "Minimum Stubs", "Spaced Stubs"}},
        {d(filter_class::band_pass, 1, 0, false),
         {"Minimum Segments", "Minimum Stubs", "Shunt Stub Resonators", "Parallel Edge Tapped",
          "Parallel Edge Untapped", "Interdigital", "Interdigital, Wide Band", "Combline"}},
        {d(filter_class::band_pass, 2, 0, true),
         {"Minimum Segments", "Minimum Stubs", "Shunt Stub Resonators", "Shunt Stub Resonators, Equal Width",
          "Parallel Edge Tapped", "Parallel Edge Untapped", "Hairpin Resonators", "Miniature Hairpin Resonators",
          "Ring Resonators", "Interdigital", "Interdigital, Wide Band", "Combline"}},
        {d(filter_class::band_pass, 6, 0, false), {"Stepped Stub Resonators", "Single Stub Resonators"}},
        {d(filter_class::band_pass, 6, 0, true),
         {"Stepped Stub Resonators", "Single Stub Resonators", "Miniature Hairpin Resonators", "Ring Resonators"}},
        {d(filter_class::band_stop, 2, 0, false),
         {"Stepped Stub Resonators", "Single Stub Resonators", "Notch Resonators, Open", "Notch Resonators, Vias",
          "Spaced Stubs"}},
        {d(filter_class::band_stop, 3, 1, false), {"Stepped Stub Resonators", "Single Stub Resonators"}},
        {d(filter_class::band_stop, 4, 0, false), {"Stepped Stub Resonators", "Single Stub Resonators", "Spaced Stubs"}},
        {d(filter_class::none, 2, 0, false), {}},
    };
    for (const row& r : table)
        EXPECT_EQ(distributed_topologies(r.c), r.items) << static_cast<int>(r.c.cls) << ' ' << r.c.itype;
    // The band-pass stub form on a planar medium gets a list two rows taller.
    EXPECT_TRUE(distributed_list_taller(d(filter_class::band_pass, 1, 0, true)));
    // Both conditions are needed for the taller list. This case drops the planar medium, the next
    // one drops the stub form by using type 6, and the last is planar but not band pass.
    EXPECT_FALSE(distributed_list_taller(d(filter_class::band_pass, 1, 0, false)));
    EXPECT_FALSE(distributed_list_taller(d(filter_class::band_pass, 6, 0, true)));
    EXPECT_FALSE(distributed_list_taller(d(filter_class::low_pass, 2, 0, true)));
    // Any difference rebuilds, the medium included; none keeps the list and its selection.
    const design_choice c = d(filter_class::low_pass, 2, 0, false);
    // Index 3 is "Stepped Impedance". It is not the first item, so both the kept list and the
    // rebuilt one must carry it over.
    topology_list list{distributed_topologies(c), 3};
    EXPECT_EQ(build_distributed(list, c, snapshot_of(c)), list);
    // Only the medium differs from the snapshot. The five shared items keep their places and the
    // two radial forms follow them, so the text is found again at index 3.
    const topology_list planar = build_distributed(list, d(filter_class::low_pass, 2, 0, true), snapshot_of(c));
    EXPECT_EQ(planar.items.size(), 7u);
    EXPECT_EQ(planar.selected, 3);
}

TEST(FixedTopologies, ActiveDigitalSwitchedCap) {
    // These stand for the item texts of the control, where a literal ampersand is written twice.
    // The topology list shows it once, and the active mapping has to double it again.
    const strings act_type = {"Thomas 1", "Thomas 2", "Akerberg", "Sallen && Key", "MFB",
                              "Leap Frog", "Parallel", "GIC Biquad", "GIC Ladder"};
    const strings active = active_topologies(act_type);
    // This is an assertion that stops the test because the next line reads index 3.
    ASSERT_EQ(active.size(), 9u);
    EXPECT_EQ(active[3], "Sallen & Key");
    EXPECT_EQ(digital_topologies().size(), 7u);
    EXPECT_EQ(digital_topologies().back(), "FIR Approximation");
    EXPECT_EQ(switched_cap_topologies().size(), 6u);
    EXPECT_EQ(switched_cap_topologies()[4], "Impulse Invariant, Modified");

    // The fixed lists do not vary with the design, so no case here expects an in-place update: the
    // outcome is either keep or rebuild. Low pass to high pass keeps the list, while a jump to
    // type 4, to band pass, to a first zero or to another implementation rebuilds it.
    const design_choice lp1 = state(filter_class::low_pass, 1, 0, implementation::active);
    const list_snapshot s = snapshot_of(lp1);
    struct c {
        design_choice d;
        list_action a;
    } cases[] = {
        {state(filter_class::high_pass, 1, 0, implementation::active), list_action::keep},
        {state(filter_class::low_pass, 2, 0, implementation::active), list_action::keep},
        {state(filter_class::low_pass, 4, 0, implementation::active), list_action::rebuild},
        {state(filter_class::band_pass, 1, 0, implementation::active), list_action::rebuild},
        {state(filter_class::low_pass, 1, 1, implementation::active), list_action::rebuild},
        {state(filter_class::low_pass, 1, 0, implementation::digital), list_action::rebuild},
    };
    for (const auto& k : cases) EXPECT_EQ(fixed_list_action(k.d, s), k.a);
    // One non-zero count of zeros to another keeps the list.
    EXPECT_EQ(fixed_list_action(state(filter_class::low_pass, 1, 3, implementation::active),
                                snapshot_of(state(filter_class::low_pass, 1, 1, implementation::active))),
              list_action::keep);
    // A rebuild keeps "GIC Biquad"; entry 0 stays entry 0.
    const topology_list designed{{"Minimum Inductors", "Minimum Capacitors", "Singly Terminated at Load",
                                  "Singly Terminated at Source"},
                                 0};
    // An empty snapshot does not match the design, so the lumped items are replaced. "Minimum
    // Inductors" was item 0, which is not remembered, and the new list starts at its own first
    // item.
    const topology_list built = build_active(designed, lp1, list_snapshot{}, act_type);
    EXPECT_EQ(built.items, active);
    EXPECT_EQ(built.selected, 0);
    EXPECT_EQ(build_active({active, 7}, lp1, list_snapshot{}, act_type).selected, 7);
    EXPECT_EQ(build_digital({digital_topologies(), 1}, lp1, list_snapshot{}).selected, 1);
    EXPECT_EQ(build_switched_cap(designed, lp1, list_snapshot{}).items, switched_cap_topologies());
}

// This is a coarser decision than lumped_list_action.
TEST(TopologyLists, UpdateDecision) {
    const list_snapshot s = snapshot_of(state(filter_class::low_pass, 2));
    EXPECT_FALSE(update_rebuilds_list(state(filter_class::low_pass, 3), s));  // Butterworth → Chebyshev I
    EXPECT_TRUE(update_rebuilds_list(state(filter_class::low_pass, 6), s));   // → Elliptic
    EXPECT_TRUE(update_rebuilds_list(state(filter_class::band_pass, 2), s));  // → band pass
    // For this same pair lumped_list_action answers rebuild, so the two functions cannot be
    // exchanged: a change of implementation alone does not count here.
    EXPECT_FALSE(update_rebuilds_list(state(filter_class::low_pass, 2, 0, implementation::active), s));
}
