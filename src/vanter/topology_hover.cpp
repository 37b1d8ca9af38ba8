/*
 * Decides what the topology lists show while the mouse moves over them: which rows to repaint, and
 * which picture and memo belong to the row. hover_move advances the caller's hover_fields and
 * reports entering, leaving and the paints due; after a leave, leave_paints supplies the plain
 * repaint and hover_leave resets the fields. The preview functions are separate lookups, one for
 * each kind of list, that match the row's text and use the filter class, type or zeros to choose
 * between variants. They return resource names only, and hold no state beyond constant tables.
 */
#include "vanter/topology_hover.h"

#include <algorithm>
#include <array>

namespace calvera::vanter {

// Expects f as the previous call or hover_leave left it. With 5 rows, hover row 2, the mouse now
// on 3 and row 0 selected, it asks for row 3 highlighted and row 2 plain. The selected row is
// never in the paints, so its own look stays.
hover_move_result hover_move(hover_fields& f, int rows, int row_at, int selected) {
    hover_move_result out;
    // Rows 1..n-1 count as "over a row" here, row 0 not: a move within row 0 runs the enter
    // step again, which changes nothing visible.
    const bool was_over = f.hover_row >= 1 && f.hover_row <= rows - 1;
    // The old row must be saved before it is overwritten, since it is the one to be painted plain
    // further down.
    f.last_hover_row = f.hover_row;
    f.hover_row = row_at;
    // Leaving returns without paints and with hover_row still out of range, so the next move onto
    // the list counts as an enter.
    if (f.hover_row < 0 || f.hover_row >= rows) {
        out.leave = true;
        return out;
    }
    if (!was_over) {
        out.enter = true;
        // Drops the old row, which on an enter is no row that was being tracked as hovered.
        f.last_hover_row = -1;
    }
    // The range test above means there is at least one row here, so lo is 0 and hi is rows - 1, in
    // the order std::clamp requires.
    const int lo = std::min(0, rows - 1), hi = std::max(0, rows - 1);
    f.hover_row = std::clamp(f.hover_row, lo, hi);
    // Lifts the -1 of an enter to 0. Entering at row 2 therefore also asks for row 0 to be painted
    // plain, unless row 0 is the selected one.
    f.last_hover_row = std::clamp(f.last_hover_row, lo, hi);
    out.row = f.hover_row;
    if (f.hover_row != selected) out.paints.push_back({f.hover_row, true});
    if (f.last_hover_row != f.hover_row && f.last_hover_row != selected) out.paints.push_back({f.last_hover_row, false});
    f.last_hover_row = f.hover_row;
    return out;
}

// Covers the whole list and not just the last hovered row: 3 rows with row 1 selected give rows 0
// and 2. A selected value outside the list leaves no row out.
std::vector<row_paint> leave_paints(int rows, int selected) {
    std::vector<row_paint> out;
    for (int r = 0; r < rows; ++r)
        if (r != selected) out.push_back({r, false});
    return out;
}

void hover_leave(hover_fields& f) {
    f.last_hover_row = -1;
    f.hover_row = -1;
}

bool elliptic_type(int itype) { return itype >= 4 && itype <= 6; }

// User-entered stop-band zeros give types 2 and 3 the same variants as types 4 to 6: type 2 is
// false with no zeros and true with one. Type 1 stays false however many zeros there are. The
// lumped and active previews use elliptic_type alone and so ignore the zeros.
bool distributed_zero_test(int itype, int zerosor) {
    return elliptic_type(itype) || ((itype == 2 || itype == 3) && zerosor != 0);
}

namespace {

// A picture cell "other type / elliptic type" ("" none).
struct by_type {
    const char* other;
    const char* elliptic;
    const char* pick(bool ellip) const { return ellip ? elliptic : other; }
};

// One list row: its exact text, the memo, which does not depend on the class, and a picture cell
// for each of the four classes.
struct lumped_row {
    const char* text;
    by_type memo;
    by_type low, high, pass, stop;
};

// Fills both halves of a cell when the filter type makes no difference.
by_type same(const char* s) { return {s, s}; }

// Built on the first call and kept, so the reference stays good. Rows are found by their whole
// text, so "High/Low Pass" does not catch "High/Low Pass 1" and the order of entries does not
// matter. A text changed here must be changed in the list it comes from as well, or the row loses
// its preview.
const std::vector<lumped_row>& lumped_table() {
    static const std::vector<lumped_row> t = {
        {"Minimum Inductors", same("LowButMinInd_Mem"), {"LowButMinInd", "LowEllipMinInd"},
         {"HighButMinInd", "HighEllipMinInd"}, same(""), same("")},
        {"Minimum Capacitors", same("LowButMinCap_Mem"), {"LowButMinCap", "LowEllipMinCap"},
         {"HighButMinCap", "HighEllipMinCap"}, same(""), same("")},
        {"Bridge T Traps", same("TrapMemo"), same("LowTrap"), same("HighTrap"), same("HighTrap"), same("HighTrap")},
        {"Classical Series Notches", same("ClassEllipMemo"), {"StopButClass", "StopEllipClass"},
         {"StopButClass", "StopEllipClass"}, {"PassButClass", "PassEllipClass"}, {"StopButClass", "StopEllipClass2"}},
        {"Classical Shunt Notches", same("ClassEllip2Memo"), {"StopButClass", "StopEllipClass"},
         {"StopButClass", "StopEllipClass"}, {"PassButClass", "PassEllipClass2"}, {"StopButClass", "StopEllipClass"}},
        {"Classical", same("ClassMemo"), {"StopButClass", "StopEllipClass"}, {"StopButClass", "StopEllipClass"},
         {"PassButClass", "PassEllipClass"}, {"StopButClass", "StopEllipClass"}},
        {"High/Low Pass", same("HiLoMemo"), {"PassHiLo", "PassHiLo1"}, {"PassHiLo", "PassHiLo1"},
         {"PassHiLo", "PassHiLo1"}, {"PassHiLo", "PassHiLo1"}},
        {"High/Low Pass 1", same("HiLo1Memo"), same("PassHiLo1"), same("PassHiLo1"), same("PassHiLo1"), same("PassHiLo1")},
        {"High/Low Pass 2", same("HiLo2Memo"), same("PassHiLo2"), same("PassHiLo2"), same("PassHiLo2"), same("PassHiLo2")},
        {"Parametric", same("ParaMemo"), same("PassPara"), same("PassPara"), same("PassPara"), same("PassPara")},
        {"Coupled Resonator Series C", same("CopledMemo"), same("PassResoTopC"), same("PassResoTopC"),
         same("PassResoTopC"), same("PassResoTopC")},
        {"Coupled Resonator Shunt C", same("CopledMemo"), same("PassResoVertC"), same("PassResoVertC"),
         same("PassResoVertC"), same("PassResoVertC")},
        {"Tubular", same("TubularMemo"), same("PassTubular"), same("PassTubular"), same("PassTubular"), same("PassTubular")},
        {"ZigZag", same("ZigZagMemo"), same("PassZigZag"), same("PassZigZag"), same("PassZigZag"), same("PassZigZag")},
        {"Cross Coupled", same("CrossMemo"), same("PassCross"), same("PassCross"), same("PassCross"), same("PassCross")},
        {"Node Capacitor Grounds", same("NodeCapMemo"), same("PassNodeCap"), same("PassNodeCap"), same("PassNodeCap"),
         same("PassNodeCap")},
        {"Equal Inductors", {"EquIndMemo", "EllipEquIndMemo"}, {"PassEquInd", "PassEllipEquInd"},
         {"PassEquInd", "PassEllipEquInd"}, {"PassEquInd", "PassEllipEquInd"}, {"PassEquInd", "PassEllipEquInd"}},
        {"Singly Terminated at Load", same("SingleLoadMemo"), same("SingleLoad"), same("SingleLoad"), same("SingleLoad"),
         same("SingleLoad")},
        {"Singly Terminated at Source", same("SingleSourceMemo"), same("SingleSource"), same("SingleSource"),
         same("SingleSource"), same("SingleSource")},
    };
    return t;
}

}  // namespace

// "Classical Series Notches" for band stop and type 6 gives ClassEllipMemo with StopEllipClass2;
// type 2 gives the same memo with StopButClass.
topology_preview lumped_preview(const std::string& row, filter_class cls, int itype) {
    const bool ellip = elliptic_type(itype);
    for (const lumped_row& r : lumped_table()) {
        if (row != r.text) continue;
        const by_type* cell = nullptr;
        switch (cls) {
            case filter_class::low_pass: cell = &r.low; break;
            case filter_class::high_pass: cell = &r.high; break;
            case filter_class::band_pass: cell = &r.pass; break;
            case filter_class::band_stop: cell = &r.stop; break;
            case filter_class::none: break;
        }
        // Without a class cell is null and the picture stays empty, but the memo is still
        // returned. A row with empty cells does the same: "Minimum Inductors" for band pass has a
        // memo and no picture.
        return {r.memo.pick(ellip), cell ? cell->pick(ellip) : ""};
    }
    return {};
}

// Tests the row's text from top to bottom and returns at the first match; a row may fix one pair
// of names or choose by class, by the zero test or by both.
topology_preview distributed_preview(const std::string& row, filter_class cls, int itype, int zerosor) {
    const bool holds = distributed_zero_test(itype, zerosor);
    const bool low = cls == filter_class::low_pass, high = cls == filter_class::high_pass,
               pass = cls == filter_class::band_pass, stop = cls == filter_class::band_stop;
    // Takes the picture first, while topology_preview holds the memo first; the swap happens only
    // here.
    auto p = [](const char* picture, const char* memo) { return topology_preview{memo, picture}; };
    if (row == "Minimum Segments")
        return pass ? p("LowButMinSeg", "LowPassMinSeg_Mem") : p("LowButMinSeg", "LowButMinSeg_Mem");
    if (row == "Minimum Capacitors") return p("HighButMinSeg", "HighButMinSeg_Mem");
    if (row == "Minimum Stubs") {
        if (high) return p("HighButMinStub", "HighButMinStub_Mem");
        if (pass) return p("LowButMinStub", "LowPassMinStub_Mem");
        return p("LowButMinStub", "LowButMinStub_Mem");
    }
    if (row == "Radial Stubs") return p("LowButRadial", "LowButRadial_Mem");
    // Any class but low pass takes the High picture, band pass and band stop included, and the
    // memo is shared by all.
    if (row == "Radial Resonators") return p(low ? "LowEllipRad" : "HighEllipRad", "LowEllipRad_Mem");
    if (row == "Radial Resonators, Split")
        return p(low ? "LowEllipRadSplit" : "HighEllipRadSplit", "LowEllipRadSplit_Mem");
    if (row == "Butterfly Stubs") return p("LowButButterfly", "LowButButterfly_Mem");
    if (row == "Split Stubs") return p("LowButSplit", "LowButSplit_Mem");
    if (row == "Spaced Stubs") {
        if (low) return holds ? p("LowEllipSpaced", "LowEllipSpaced_Mem") : p("LowButSpaced", "LowButSpaced_Mem");
        if (high) return holds ? p("HighEllipSpaced", "LowEllipSpaced_Mem") : p("HighButSpaced", "HighButSpaced_Mem");
        if (stop)
            return holds ? p("BstopEllipSpaced", "BstopEllipSpaced_Mem") : p("BstopButSpaced", "BstopButSpaced_Mem");
        // Reached for band pass or no class, for which this row has no preview.
        return {};
    }
    if (row == "Stepped Impedance") return p("LowButStepped", "LowButStepped_Mem");
    if (row == "Hairpin Resonators") return p("HairpinOpen", "HairpinOpen_Mem");
    if (row == "Miniature Hairpin Resonators") return holds ? p("MiniPinEllip", "MiniPinEllip_Mem") : p("MiniPin", "MiniPin_Mem");
    if (row == "Ring Resonators") return holds ? p("RingResEllip", "RingResEllip_Mem") : p("RingRes", "RingRes_Mem");
    if (row == "Parallel Edge Tapped") return p("ParaEdgeTap", "ParaEdgeTap_Mem");
    if (row == "Parallel Edge Untapped") return p("ParaEdgeNotap", "ParaEdgeNotap_Mem");
    if (row == "Interdigital") return p("InterdigitalTap", "InterdigitalTap_Mem");
    if (row == "Combline") return p("ComblineTap", "ComblineTap_Mem");
    if (row == "Interdigital, Wide Band") return p("InterdigitalWide", "InterdigitalWide_Mem");
    if (row == "Shunt Stub Resonators") return p("ShuntStub", "ShuntStub_Mem");
    if (row == "Shunt Stub Resonators, Equal Width") return p("ShuntStubEqu", "ShuntStubEqu_Mem");
    if (row == "Notch Resonators, Open") return p("StopNotchOpen", "StopNotchOpen_Mem");
    if (row == "Notch Resonators, Vias") return p("StopNotchVia", "StopNotchVia_Mem");
    if (row == "Single Stub Resonators") {
        // Only band stop looks at the zero test here; the other classes have one pair each.
        if (stop) return holds ? p("StopEllipStubs", "StopEllipStubs_Mem") : p("StopStubs", "StopStubs_Mem");
        if (high) return p("HighEllipSingle", "LowEllipSingle_Mem");
        if (pass) return p("BpassEllipSingle", "BpassEllipSingle_Mem");
        return p("LowEllipSingle", "LowEllipSingle_Mem");
    }
    if (row == "Stepped Stub Resonators") {
        if (stop) return holds ? p("StopEllipStepped", "StopEllipStepped_Mem") : p("StopStepped", "StopStepped_Mem");
        // Once band stop is dealt with, a design without zeros shows the "Stepped Impedance" pair
        // whatever its class, so the lines below run only when holds is true. A low pass of type 2
        // gives LowButStepped with no zeros and LowEllipStepped with two.
        if (!holds) return p("LowButStepped", "LowButStepped_Mem");
        if (low) return p("LowEllipStepped", "LowEllipStepped_Mem");
        if (high) return p("HighEllipStepped", "LowEllipStepped_Mem");
        if (pass) return p("BpassEllipStepped", "BpassEllipStepped_Mem");
        return {};
    }
    if (row == "Stepped Stub Resonators, Split")
        return p(low ? "LowEllipSteppedSplit" : "HighEllipSteppedSplit", "LowEllipSteppedSplit_Mem");
    return {};
}

namespace {

const std::string separator = "--------------";

// True for low and high pass and also when no class is set.
bool absorb_unless_band(filter_class cls) { return cls != filter_class::band_pass && cls != filter_class::band_stop; }

}  // namespace

// Rows are recognised by their position in act_type_items, so that list must keep its order:
// moving an entry gives it another entry's picture. The last field of the result says whether the
// absorb control is shown.
active_preview_result active_preview(const std::string& row, const std::vector<std::string>& act_type_items,
                                     filter_class cls, int itype) {
    const bool ellip = elliptic_type(itype);
    const bool shown = absorb_unless_band(cls);
    // The bounds test comes first, so a short or empty list just fails to match and the row falls
    // through to the blank pair.
    auto item = [&](std::size_t i) { return i < act_type_items.size() && row == act_type_items[i]; };
    auto r = [](const char* picture, const char* memo, bool absorb) {
        return active_preview_result{{memo, picture}, absorb};
    };
    if (row == separator) return r("ActBlank", "ActBlank_Mem", false);
    if (item(0)) return r("Thomas1", "Thomas1_Mem", shown);
    if (item(1)) return r("Thomas2", "Thomas2_Mem", shown);
    if (item(2)) return r("Ackerberg", "Ackerberg_Mem", shown);
    // The literal text is accepted too, so this row is found whatever entry 3 of the list reads.
    if (item(3) || row == "Sallen & Key") return r(ellip ? "Sallen_Ellip" : "Sallen", "Sallen_Mem", shown);
    if (item(4)) return r(ellip ? "MFB_Ellip" : "MFB", "MFB_Mem", shown);
    // Entries 5, 6 and 8 never show the absorb control; the others show it unless the class is a
    // band class.
    if (item(5)) return r(ellip ? "LeapFrog_Ellip" : "LeapFrog", "LeapFrog_Mem", false);
    if (item(6)) return r("Parallel", "Parallel_Mem", false);
    if (item(7)) return r("GICBiq", "GICBiq_Mem", shown);
    if (item(8)) return r("GICLad", "GICLad_Mem", false);
    return r("ActBlank", "ActBlank_Mem", false);
}

// Answers for the selected row what active_preview answers for a hovered one, but goes by text
// instead of position, so the three names must match the list's wording exactly. Any other text
// counts as shown outside the band classes.
bool absorb_shown_for_selection(const std::string& selected, filter_class cls) {
    if (!absorb_unless_band(cls)) return false;
    return selected != "Leap Frog" && selected != "Parallel" && selected != "GIC Ladder";
}

// Where a caption treats & as the accelerator mark, && shows as a single one. The result is for
// display only: active_preview looks for the text with one ampersand.
std::string active_caption(const std::string& row) { return row == "Sallen & Key" ? "Sallen && Key" : row; }

// switched_cap changes the memo but not the picture: "Matched Z" gives MatchZ with MatchZS_Mem
// when it is true and with MatchZ_Mem when it is false.
method_preview_result method_preview(const std::string& row, bool switched_cap) {
    struct method {
        const char* text;
        const char* picture;
        const char* memo;
        const char* memo_s;
    };
    // The size must equal the number of entries. A spare slot would have a null text, which row
    // cannot be compared with, and it would also take the last place that the return below tests
    // for.
    static const std::array<method, 7> methods = {{
        {"Bilinear", "Bilinear", "Bilinear_Mem", "BilinearS_Mem"},
        {"Matched Z", "MatchZ", "MatchZ_Mem", "MatchZS_Mem"},
        {"Impulse Invariant", "ImpInVar", "ImpInVar_Mem", "ImpInVarS_Mem"},
        {"Step Invariant", "StepInVar", "StepInVar_Mem", "StepInVarS_Mem"},
        {"Impulse Invariant, Modified", "ImpInVar_Mod", "ImpInVar_Mod_Mem", "ImpInVarS_Mod_Mem"},
        {"Step Invariant, Modified", "StepInVar_Mod", "StepInVar_Mod_Mem", "StepInVarS_Mod_Mem"},
        {"FIR Approximation", "FIRapprox", "FIRapprox_Mem", "FIRapproxS_Mem"},
    }};
    for (std::size_t i = 0; i < methods.size(); ++i) {
        const method& m = methods[i];
        if (row != m.text) continue;
        // The last field is true only for the final entry, "FIR Approximation", and is found by
        // position, so new methods belong before it.
        return {true, {switched_cap ? m.memo_s : m.memo, m.picture}, i == methods.size() - 1};
    }
    return {};
}

}  // namespace calvera::vanter
