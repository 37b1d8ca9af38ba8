// The hover preview of the topology lists: row tracking, clamping and row repaints, and what
// each list's hovered row brings to the front.
#include "vanter/topology_hover.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace calvera::vanter;

namespace {

// The UTF-8 form of the no-break space, two bytes long. It looks like an ordinary space in an
// editor but does not compare equal to one, so the expected texts below join it in by name to keep
// it visible.
const std::string nbsp = "\xC2\xA0";

// ---- row tracking ---------------------------------------------------------------------------

TEST(TopologyHover, MoveFromRowTwoToThreeWithRowZeroSelected) {
    // The two numbers differ on purpose: the row that gets repainted plain is 2, the first field,
    // and not 1, the second.
    hover_fields f{2, 1};
    const hover_move_result r = hover_move(f, 6, 3, 0);
    EXPECT_FALSE(r.leave);
    EXPECT_FALSE(r.enter);
    EXPECT_EQ(r.row, 3);
    // The order is part of the contract: the newly hovered row is painted first, then the one left
    // behind. Row 0 is selected and takes no part in this move, so it is not repainted.
    EXPECT_EQ(r.paints, (std::vector<row_paint>{{3, true}, {2, false}}));
    EXPECT_EQ(f.hover_row, 3);
    EXPECT_EQ(f.last_hover_row, 3);
}

// A move counts as leaving when row_at is outside 0 to rows - 1. Otherwise the enter step runs if
// the previous row is not above 0 or no longer fits the list: -1, 0, and 9 in a list of four rows
// all enter, while 3 in a list of five does not.
TEST(TopologyHover, StepsOfTheStateMachine) {
    struct row_case {
        const char* what;
        hover_fields before;
        int rows, row_at, selected;
        bool leave, enter;
        int row;
        // Rows to repaint, in order, with true for the hover look and false for plain. The
        // selected row is left out: moving from 3 to the selected row 2 gives {3, false} and
        // nothing for row 2.
        std::vector<row_paint> paints;
    };
    const row_case cases[] = {
        // Coming from outside: the enter step resets the previous row, the clamp makes it 0, and
        // row 0 is repainted plain because it is neither hovered nor selected.
        {"enter onto row 2", {-1, -1}, 5, 2, 4, false, true, 2, {{2, true}, {0, false}}},
        {"enter onto the selected row", {-1, -1}, 5, 2, 2, false, true, 2, {{0, false}}},
        {"hovering the selected row paints nothing", {3, 3}, 5, 2, 2, false, false, 2, {{3, false}}},
        {"staying on the selected row", {2, 2}, 5, 2, 2, false, false, 2, {}},
        // Row 0 does not count as "over a row": a move within it runs the enter step again.
        {"move within row 0", {0, 0}, 5, 0, 3, false, true, 0, {{0, true}}},
        {"below the last row is leaving", {2, 1}, 5, 5, 0, true, false, -1, {}},
        {"no row at all is leaving", {2, 1}, 5, -1, 0, true, false, -1, {}},
        {"an empty list always leaves", {-1, -1}, 0, 0, -1, true, false, -1, {}},
        // A stale previous row of a longer list is clamped into the new range.
        {"stale previous row after a rebuild", {9, 9}, 4, 1, 3, false, true, 1, {{1, true}, {0, false}}},
        {"last row, nothing selected", {1, 1}, 3, 2, -1, false, false, 2, {{2, true}, {1, false}}},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.what);
        // hover_move writes to the fields it is given, so each case works on a copy; the table
        // itself is const.
        hover_fields f = c.before;
        const hover_move_result r = hover_move(f, c.rows, c.row_at, c.selected);
        EXPECT_EQ(r.leave, c.leave);
        // For a leaving move the remaining columns are fillers and are not compared. Resetting the
        // fields and repainting the list are the business of hover_leave and leave_paints, tested
        // below.
        if (c.leave) continue;
        EXPECT_EQ(r.enter, c.enter);
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.paints, c.paints);
        // Both fields end up on the new row, whatever they held before, so the next move starts
        // from a matching pair.
        EXPECT_EQ(f.hover_row, c.row);
        EXPECT_EQ(f.last_hover_row, c.row);
    }
}

TEST(TopologyHover, LeaveRepaintsEveryUnselectedRowAndResetsTheFields) {
    // The arguments are the number of rows and the selected row. With four rows and row 1
    // selected, rows 0, 2 and 3 are painted plain; a selection of -1 means none is skipped.
    EXPECT_EQ(leave_paints(4, 1), (std::vector<row_paint>{{0, false}, {2, false}, {3, false}}));
    EXPECT_EQ(leave_paints(2, -1), (std::vector<row_paint>{{0, false}, {1, false}}));
    EXPECT_TRUE(leave_paints(0, -1).empty());
    hover_fields f{3, 2};
    hover_leave(f);
    // With -1 in both fields, the next move onto a row runs the enter step, as the first cases of
    // the table above show.
    EXPECT_EQ(f.hover_row, -1);
    EXPECT_EQ(f.last_hover_row, -1);
}

// ---- the lumped list ------------------------------------------------------------------------

TEST(TopologyHover, LumpedTable) {
    using fc = filter_class;
    struct row_case {
        const char* row;
        fc cls;
        int itype;
        // The memo name comes first and the picture name second. An empty name means that nothing
        // is brought forward for that half.
        topology_preview want;
    };
    // Memo and picture are chosen separately. Minimum Inductors keeps one memo for types 2 and 6
    // while the picture changes from LowButMinInd to LowEllipMinInd. The classical notches need
    // care: for type 6, Series takes the picture ending in 2 for band stop but the one without it
    // for band pass, and Shunt is the other way round.
    const row_case cases[] = {
        {"Minimum Inductors", fc::low_pass, 2, {"LowButMinInd_Mem", "LowButMinInd"}},
        {"Minimum Inductors", fc::low_pass, 6, {"LowButMinInd_Mem", "LowEllipMinInd"}},
        {"Minimum Capacitors", fc::high_pass, 5, {"LowButMinCap_Mem", "HighEllipMinCap"}},
        {"Minimum Capacitors", fc::high_pass, 7, {"LowButMinCap_Mem", "HighButMinCap"}},
        // A list not yet rebuilt for band pass: the memo comes, the picture stays.
        {"Minimum Inductors", fc::band_pass, 2, {"LowButMinInd_Mem", ""}},
        {"Bridge T Traps", fc::low_pass, 6, {"TrapMemo", "LowTrap"}},
        {"Bridge T Traps", fc::band_stop, 6, {"TrapMemo", "HighTrap"}},
        {"Classical Series Notches", fc::band_stop, 6, {"ClassEllipMemo", "StopEllipClass2"}},
        {"Classical Shunt Notches", fc::band_stop, 4, {"ClassEllip2Memo", "StopEllipClass"}},
        {"Classical Series Notches", fc::band_pass, 6, {"ClassEllipMemo", "PassEllipClass"}},
        {"Classical Shunt Notches", fc::band_pass, 6, {"ClassEllip2Memo", "PassEllipClass2"}},
        {"Classical Series Notches", fc::band_stop, 3, {"ClassEllipMemo", "StopButClass"}},
        {"Classical Shunt Notches", fc::band_pass, 2, {"ClassEllip2Memo", "PassButClass"}},
        {"Classical", fc::band_pass, 1, {"ClassMemo", "PassButClass"}},
        {"High/Low Pass", fc::band_pass, 6, {"HiLoMemo", "PassHiLo1"}},
        {"High/Low Pass", fc::band_pass, 3, {"HiLoMemo", "PassHiLo"}},
        {"Coupled Resonator Shunt C", fc::band_pass, 3, {"CopledMemo", "PassResoVertC"}},
        {"Equal Inductors", fc::band_pass, 6, {"EllipEquIndMemo", "PassEllipEquInd"}},
        {"Equal Inductors", fc::band_pass, 2, {"EquIndMemo", "PassEquInd"}},
        {"Singly Terminated at Source", fc::high_pass, 2, {"SingleSourceMemo", "SingleSource"}},
        // Whole and case-sensitive: anything else brings nothing.
        {"classical", fc::band_pass, 2, {"", ""}},
        {"Classical ", fc::band_pass, 2, {"", ""}},
        {"", fc::low_pass, 2, {"", ""}},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " type " + std::to_string(c.itype));
        EXPECT_EQ(lumped_preview(c.row, c.cls, c.itype), c.want);
    }
}

// ---- the distributed list -------------------------------------------------------------------

TEST(TopologyHover, DistributedZeroTest) {
    // With a second argument of 0, types 4 to 6 pass; with 2, types 2 and 3 pass as well. The loop
    // runs past the types used in the tables, up to 12, to show that the upper end stays closed at
    // 6.
    for (int t = 0; t <= 12; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(distributed_zero_test(t, 0), t >= 4 && t <= 6);
        EXPECT_EQ(distributed_zero_test(t, 2), t >= 2 && t <= 6);
    }
}

TEST(TopologyHover, DistributedTable) {
    using fc = filter_class;
    struct row_case {
        const char* row;
        fc cls;
        // zerosor can change the outcome for one and the same type: type 2 with zerosor 2 gets
        // LowEllipStepped in the table below, while type 2 with zerosor 0 is used with the plain
        // names.
        int itype, zerosor;
        topology_preview want;
    };
    // Some names are shared between classes, so a memo and its picture need not match. High pass
    // Spaced Stubs of type 6 pairs the memo LowEllipSpaced_Mem with the picture HighEllipSpaced,
    // and band pass Minimum Stubs has a memo of its own but the low pass picture. Spaced Stubs for
    // band pass brings nothing, although the same row works for the other three classes.
    const row_case cases[] = {
        {"Miniature Hairpin Resonators", fc::band_pass, 6, 0, {"MiniPinEllip_Mem", "MiniPinEllip"}},
        {"Ring Resonators", fc::band_pass, 6, 0, {"RingResEllip_Mem", "RingResEllip"}},
        {"Miniature Hairpin Resonators", fc::band_pass, 3, 0, {"MiniPin_Mem", "MiniPin"}},
        {"Ring Resonators", fc::band_pass, 3, 0, {"RingRes_Mem", "RingRes"}},
        {"Stepped Stub Resonators", fc::low_pass, 2, 2, {"LowEllipStepped_Mem", "LowEllipStepped"}},
        {"Stepped Impedance", fc::low_pass, 2, 0, {"LowButStepped_Mem", "LowButStepped"}},
        // Type 7 lists the resonator rows but takes the plain arms.
        {"Stepped Stub Resonators", fc::low_pass, 7, 0, {"LowButStepped_Mem", "LowButStepped"}},
        {"Spaced Stubs", fc::low_pass, 7, 0, {"LowButSpaced_Mem", "LowButSpaced"}},
        {"Spaced Stubs", fc::high_pass, 6, 0, {"LowEllipSpaced_Mem", "HighEllipSpaced"}},
        {"Spaced Stubs", fc::band_stop, 3, 0, {"BstopButSpaced_Mem", "BstopButSpaced"}},
        {"Spaced Stubs", fc::band_pass, 6, 0, {"", ""}},
        {"Minimum Stubs", fc::band_pass, 2, 0, {"LowPassMinStub_Mem", "LowButMinStub"}},
        {"Minimum Stubs", fc::low_pass, 2, 0, {"LowButMinStub_Mem", "LowButMinStub"}},
        {"Minimum Stubs", fc::high_pass, 2, 0, {"HighButMinStub_Mem", "HighButMinStub"}},
        {"Minimum Segments", fc::band_pass, 2, 0, {"LowPassMinSeg_Mem", "LowButMinSeg"}},
        {"Single Stub Resonators", fc::band_stop, 3, 0, {"StopStubs_Mem", "StopStubs"}},
        {"Single Stub Resonators", fc::band_stop, 6, 0, {"StopEllipStubs_Mem", "StopEllipStubs"}},
        {"Single Stub Resonators", fc::high_pass, 6, 0, {"LowEllipSingle_Mem", "HighEllipSingle"}},
        {"Stepped Stub Resonators", fc::band_pass, 5, 0, {"BpassEllipStepped_Mem", "BpassEllipStepped"}},
        {"Stepped Stub Resonators", fc::band_stop, 3, 1, {"StopEllipStepped_Mem", "StopEllipStepped"}},
        {"Radial Resonators", fc::high_pass, 6, 0, {"LowEllipRad_Mem", "HighEllipRad"}},
        {"Stepped Stub Resonators, Split", fc::low_pass, 6, 0, {"LowEllipSteppedSplit_Mem", "LowEllipSteppedSplit"}},
        {"Interdigital, Wide Band", fc::band_pass, 2, 0, {"InterdigitalWide_Mem", "InterdigitalWide"}},
        {"Not a topology", fc::band_pass, 2, 0, {"", ""}},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " type " + std::to_string(c.itype));
        EXPECT_EQ(distributed_preview(c.row, c.cls, c.itype, c.zerosor), c.want);
    }
}

// ---- the active list ------------------------------------------------------------------------

TEST(TopologyHover, ActiveTable) {
    using fc = filter_class;
    // The list holds "Sallen && Key" while the hovered row is given as "Sallen & Key", so the
    // lookup has to allow for the doubled ampersand. The dashes stand at index 5, the place "Leap
    // Frog" takes in with_leap below.
    const std::vector<std::string> items = {"Thomas 1", "Thomas 2", "Akerberg", "Sallen && Key", "MFB",
                                            "--------------", "Parallel", "GIC Biquad", "GIC Ladder"};
    struct row_case {
        const char* row;
        fc cls;
        int itype;
        // Here the picture stands before the memo, the reverse of topology_preview. The check in
        // the loop puts them back in order, so new rows must follow this struct and not the other
        // tables.
        const char* picture;
        const char* memo;
        bool absorb;
    };
    // An unknown row brings ActBlank and its memo, unlike the lumped and distributed lists, which
    // bring nothing. Only the picture depends on the type: MFB takes MFB_Ellip for types 4 and 6
    // but MFB for 3 and 7, with MFB_Mem throughout. The absorb flag depends on row and class:
    // Thomas 1 has it for low pass and not for band pass, Parallel not even for low pass.
    const row_case cases[] = {
        {"--------------", fc::low_pass, 2, "ActBlank", "ActBlank_Mem", false},
        {"Thomas 1", fc::low_pass, 2, "Thomas1", "Thomas1_Mem", true},
        {"Thomas 1", fc::band_pass, 2, "Thomas1", "Thomas1_Mem", false},
        {"Sallen & Key", fc::high_pass, 6, "Sallen_Ellip", "Sallen_Mem", true},
        {"Sallen & Key", fc::high_pass, 1, "Sallen", "Sallen_Mem", true},
        {"MFB", fc::low_pass, 6, "MFB_Ellip", "MFB_Mem", true},
        {"MFB", fc::low_pass, 4, "MFB_Ellip", "MFB_Mem", true},
        {"MFB", fc::low_pass, 3, "MFB", "MFB_Mem", true},
        {"MFB", fc::low_pass, 7, "MFB", "MFB_Mem", true},
        // "Leap Frog" is a separator in this ActType: it is no topology here.
        {"Leap Frog", fc::low_pass, 2, "ActBlank", "ActBlank_Mem", false},
        {"Parallel", fc::low_pass, 2, "Parallel", "Parallel_Mem", false},
        {"GIC Biquad", fc::band_stop, 2, "GICBiq", "GICBiq_Mem", false},
        {"GIC Ladder", fc::low_pass, 2, "GICLad", "GICLad_Mem", false},
        {"thomas 1", fc::low_pass, 2, "ActBlank", "ActBlank_Mem", false},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.row);
        const active_preview_result r = active_preview(c.row, items, c.cls, c.itype);
        EXPECT_EQ(r.preview, (topology_preview{c.memo, c.picture}));
        EXPECT_EQ(r.absorb_shown, c.absorb);
    }
    const std::vector<std::string> with_leap = {"Thomas 1", "Thomas 2", "Akerberg", "Sallen && Key", "MFB", "Leap Frog"};
    // The same text gave ActBlank against the first list. What a row means therefore depends on
    // the items passed in, not on its name alone.
    EXPECT_EQ(active_preview("Leap Frog", with_leap, fc::low_pass, 6).preview,
              (topology_preview{"LeapFrog_Mem", "LeapFrog_Ellip"}));
    // In Windows captions a single ampersand marks the shortcut letter, and a doubled one shows as
    // a plain ampersand.
    EXPECT_EQ(active_caption("Sallen & Key"), "Sallen && Key");
    EXPECT_EQ(active_caption("MFB"), "MFB");
    EXPECT_TRUE(absorb_shown_for_selection("Thomas 2", fc::low_pass));
    // An empty selection still shows the option for high pass; it is refused by the class, as with
    // band stop, or by one of the three names below.
    EXPECT_TRUE(absorb_shown_for_selection("", fc::high_pass));
    EXPECT_FALSE(absorb_shown_for_selection("Thomas 2", fc::band_stop));
    for (const char* s : {"Leap Frog", "Parallel", "GIC Ladder"}) EXPECT_FALSE(absorb_shown_for_selection(s, fc::low_pass));
}

// ---- the digital and switched-capacitor lists ------------------------------------------------

TEST(TopologyHover, MethodTable) {
    const method_preview_result fir = method_preview("FIR Approximation", false);
    EXPECT_TRUE(fir.matched);
    EXPECT_TRUE(fir.fir_taps_shown);
    EXPECT_EQ(fir.preview, (topology_preview{"FIRapprox_Mem", "FIRapprox"}));
    // The second argument picks the switched-capacitor memo, the one with the S in its name. The
    // picture has no such variant, so StepInVar_Mod is used as it is.
    const method_preview_result step = method_preview("Step Invariant, Modified", true);
    EXPECT_FALSE(step.fir_taps_shown);
    EXPECT_EQ(step.preview, (topology_preview{"StepInVarS_Mod_Mem", "StepInVar_Mod"}));
    EXPECT_EQ(method_preview("Matched Z", false).preview, (topology_preview{"MatchZ_Mem", "MatchZ"}));
    // Names are matched whole: the trailing space is enough to miss. A caller can tell such a miss
    // from matched, without looking at the preview.
    EXPECT_FALSE(method_preview("Bilinear ", false).matched);
    EXPECT_FALSE(method_preview("", true).matched);
}

// ---- the memo texts ---------------------------------------------------------------------------

TEST(TopologyHover, EveryMemoTheTablesNameExistsOnce) {
    const std::vector<std::string> names = memo_names();
    EXPECT_EQ(names.size(), 83U);
    // A set drops repeats, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // memo_lines answers an unknown name with an empty list, so this catches a name that is listed
    // but has no text behind it.
    for (const std::string& n : names) EXPECT_FALSE(memo_lines(n).empty()) << n;
    EXPECT_TRUE(memo_lines("NoSuchMemo").empty());
}

TEST(TopologyHover, MemoTextsByteForByte) {
    using lines = std::vector<std::string>;
    // An empty string stands for the blank line between two paragraphs. Trailing spaces count as
    // well, such as the one after "inductors", so an edit to a memo has to be repeated here
    // exactly.
    EXPECT_EQ(memo_lines("LowButMinInd_Mem"),
              (lines{"Odd Order: Selected the ladder sequence that produces the fewest inductors ", "",
                     "Even Order: Does nothing. " + nbsp + "No minimum inductor sequence exists."}));
    EXPECT_EQ(memo_lines("TrapMemo"),
              (lines{"Realizes transition zeros with BridgeT sections. " + nbsp + "Useful for element value flexibility."}));
    // The two spaces after "nothing." are ordinary ones here, unlike in LowButMinInd_Mem, which is
    // why this memo is missing from the no-break space list further down.
    EXPECT_EQ(memo_lines("HighButMinStub_Mem"),
              (lines{"Odd Order: Selectes the ladder sequence that produces the fewest stubs", "",
                     "Even Order: Does nothing.  No minimum stub sequence exists"}));
    EXPECT_EQ(memo_lines("LowPassMinSeg_Mem"),
              (lines{"Odd Order: Selects the ladder sequence that produces the fewest series segments", "",
                     "Even Order: Does nothing. " + nbsp + "No minimum series segment sequence exists.", "",
                     "Sometimes useful for medium and wide bands"}));
    EXPECT_EQ(memo_lines("HighButSpaced_Mem").back(),
              "Usefule fo rmaintaining realizable geometry, high pass frequency response accuracy, and eliminating the "
              "need for capacitors");
    EXPECT_EQ(memo_lines("InterdigitalTap_Mem").front(),
              "Synthesizes using quarter length resonators with alternating open and via shorted ends and tapped input "
              "and output.  ");
    EXPECT_EQ(memo_lines("ActBlank_Mem"), (lines{"Not a valid selection"}));
    // The fifth line of the memo. With at, a shorter memo throws and fails the test instead of
    // being read past its end.
    EXPECT_EQ(memo_lines("Ackerberg_Mem").at(4),
              "Eliminates the effect of element value error on notch depth performance.  ");
    EXPECT_EQ(memo_lines("FIRapprox_Mem"),
              (lines{"Reproduces the filter impulse response with FIR taps", "",
                     "Useful for insuring the stability of the filter under all circumstances, without exception"}));
    EXPECT_EQ(memo_lines("BilinearS_Mem").back(), "Cascade topology selection is recommended, when feasible.");
    EXPECT_EQ(memo_lines("ImpInVarS_Mem").back(), "Parallel topology selection is recommended, when feasible.");
}

TEST(TopologyHover, NoBreakSpacesOnlyWhereTheMemosCarryThem) {
    // The check works both ways: a memo in this set must hold exactly one no-break space, and any
    // other memo must hold none. Adding one to a text means adding its name here.
    const std::set<std::string> with_nbsp = {"LowButMinInd_Mem",  "LowButMinCap_Mem",  "TrapMemo",
                                             "ParaMemo",          "ZigZagMemo",        "LowButMinStub_Mem",
                                             "LowButMinSeg_Mem",  "HighButMinSeg_Mem", "LowPassMinStub_Mem",
                                             "LowPassMinSeg_Mem"};
    for (const std::string& n : memo_names()) {
        int count = 0;
        // The search resumes one byte after a hit, on the second byte of the pair. The two-byte
        // sequence cannot start there, so no space is counted twice.
        for (const std::string& l : memo_lines(n))
            for (std::size_t p = l.find(nbsp); p != std::string::npos; p = l.find(nbsp, p + 1)) ++count;
        EXPECT_EQ(count, with_nbsp.count(n) ? 1 : 0) << n;
    }
}

TEST(TopologyHover, SwitchedCapMemosDifferOnlyInTheSelectionWord) {
    // Each pair names the digital memo first and its switched-capacitor twin second. The expected
    // text is built from the first, so a change to a digital memo must be carried over to its
    // twin.
    const std::pair<const char*, const char*> pairs[] = {
        {"Bilinear_Mem", "BilinearS_Mem"},         {"MatchZ_Mem", "MatchZS_Mem"},
        {"ImpInVar_Mem", "ImpInVarS_Mem"},         {"StepInVar_Mem", "StepInVarS_Mem"},
        {"ImpInVar_Mod_Mem", "ImpInVarS_Mod_Mem"}, {"StepInVar_Mod_Mem", "StepInVarS_Mod_Mem"},
        {"FIRapprox_Mem", "FIRapproxS_Mem"}};
    for (const auto& [d, s] : pairs) {
        SCOPED_TRACE(d);
        std::vector<std::string> want = memo_lines(d);
        const std::size_t p = want.back().find("Z-Transform selection");
        // The 11 characters replaced are "Z-Transform"; the word "selection" stays, giving
        // "topology selection". The guard is needed because the last line of FIRapprox_Mem has no
        // such phrase, and replace would throw on npos. For that pair the two memos must be
        // identical.
        if (p != std::string::npos) want.back().replace(p, 11, "topology");
        EXPECT_EQ(memo_lines(s), want);
    }
}

}  // namespace
