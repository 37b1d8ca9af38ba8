/*
 * Turns the text of a design file back into control settings and design values, one key=value line
 * at a time. An ordered table maps a key to an action: simple actions set one control through the
 * sink, special ones run a rule that may set design globals or keep the value in the read state.
 * Lines the table does not take are offered to the circuit-window and transfer-record readers.
 * Line order matters, because the version keys decide how later values are converted. Counts are
 * stored as the file gives them, so validate_design_counts has to follow the read.
 */
#include "file/design_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <unordered_map>

#include "approx/zero_table.h"
#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "design/implementation_rules.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "design/user_time_data.h"
#include "file/line_grammar.h"
#include "file/reader_utilities.h"
#include "file/settings_file.h"
#include "numeric/number_text.h"
#include "platform/controls.h"
#include "platform/controls_grids.h"

namespace calvera::file {

// ---- the component sink ---------------------------------------------------------------------------------

TComponent* component_sink::find(reader_window w, std::string_view control) const {
    // A window that is not there gives null, and so does a control the window does not own. The
    // setters below cast the result with dynamic_cast, which passes null on, so a line for a
    // missing window or control is dropped without an error.
    TComponent* owner = window(w);
    return owner ? owner->FindComponent(std::string(control)) : nullptr;
}

void component_sink::set_text(reader_window w, std::string_view control, std::string_view text) {
    if (auto* c = dynamic_cast<TControl*>(find(w, control))) c->SetText(std::string(text));
}

void component_sink::append_line(reader_window w, std::string_view memo, std::string_view text) {
    // The memo's lines run its change handler as a user's edit does.
    if (auto* m = dynamic_cast<TMemo*>(find(w, memo))) m->Lines()->Add(std::string(text));
}

// Unlike the enable and visible setters, this one needs a TCheckBox: a control of another kind
// under that name is left as it is.
void component_sink::set_checked(reader_window w, std::string_view control, bool on) {
    if (auto* b = dynamic_cast<TCheckBox*>(find(w, control))) b->SetChecked(on);
}

void component_sink::set_enabled(reader_window w, std::string_view control, bool on) {
    if (auto* c = dynamic_cast<TControl*>(find(w, control))) c->SetEnabled(on);
}

void component_sink::set_visible(reader_window w, std::string_view control, bool on) {
    if (auto* c = dynamic_cast<TControl*>(find(w, control))) c->SetVisible(on);
}

// Selects an item of a radio group, combo box or list box. The index comes from a file and may not
// fit the present list; a value outside it is ignored and the old selection stays.
void component_sink::set_index(reader_window w, std::string_view control, int index) {
    TComponent* c = find(w, control);
    // -1 is let through and means no selection. With three items, -1, 0, 1 and 2 are set, while 3
    // and -2 change nothing.
    auto fits = [index](int count) { return index >= -1 && index < count; };
    if (auto* g = dynamic_cast<TRadioGroup*>(c)) {
        if (fits(g->Items()->Count())) g->SetItemIndex(index);
    } else if (auto* b = dynamic_cast<TComboBox*>(c)) {
        if (fits(b->Items()->Count())) b->SetItemIndex(index);
    } else if (auto* l = dynamic_cast<TListBox*>(c)) {
        if (fits(l->Items()->Count())) l->SetItemIndex(index);
    }
}

// Answers 0 for a missing window, a missing grid or a control that is no grid. Callers test row <
// row_count before they write, so the 0 makes them skip the write without a test of their own.
int component_sink::row_count(reader_window w, std::string_view grid) {
    TComponent* c = find(w, grid);
    if (auto* g = dynamic_cast<TStringGrid*>(c)) return g->RowCount();
    if (auto* e = dynamic_cast<TValueListEditor*>(c)) return e->RowCount();
    return 0;
}

int component_sink::column_count(reader_window w, std::string_view grid) {
    TComponent* c = find(w, grid);
    if (auto* g = dynamic_cast<TStringGrid*>(c)) return g->ColCount();
    if (auto* e = dynamic_cast<TValueListEditor*>(c)) return e->ColCount();
    return 0;
}

// Takes the column before the row, as SetCells does. No bounds are tested here: the caller has to
// check the row, and a column that varies, against row_count and column_count first.
void component_sink::set_cell(reader_window w, std::string_view grid, int column, int row, std::string_view text) {
    TComponent* c = find(w, grid);
    if (auto* g = dynamic_cast<TStringGrid*>(c)) g->SetCells(column, row, std::string(text));
    if (auto* e = dynamic_cast<TValueListEditor*>(c)) e->SetCells(column, row, std::string(text));
}

// -1 stands for a control that is missing or has no item list, which keeps it apart from a list
// that is present but empty (0).
int component_sizes::item_count(reader_window w, std::string_view control) {
    TComponent* c = sink_.find(w, control);
    if (auto* g = dynamic_cast<TRadioGroup*>(c)) return g->Items()->Count();
    if (auto* b = dynamic_cast<TComboBox*>(c)) return b->Items()->Count();
    if (auto* l = dynamic_cast<TListBox*>(c)) return l->Items()->Count();
    return -1;
}

namespace {

// ---- the key table --------------------------------------------------------------------------------------

// What an entry does with its line.
enum class act : std::uint8_t {
    text,     // the control's text := the value
    check,    // Checked := the integer is not 0
    index,    // item index := the integer
    visible,  // Visible := the integer is not 0
    special,  // a rule of its own, by the entry's `rule`
};

// The rules of their own, named after their key.
enum class rule : std::uint8_t {
    none,
    header, minor, filter_type, filter_class, filter_class8, filter_count,
    geometry,
    orderhi, f3val, parametric, logdef, gaus6, gaus12,
    setatten, setfreq, lorderhiset, ntpass, ntcpassN, ntcstopN,
    stoprip, stopdb, stopdbhi, stopfreq, stopfreqhi, stopfreqdb, passf, passfhi, passfdb,
    lpass, lfliphi, lfreq, ldb, lfrinv, lfrinvp, constrictvar, constrictorg, cutdel,
    stopband, lpasslossin, norderhi, mag_grid0, mag_grid1,
    implementation, dig_type, zero_totals_order, zero_totals_seq,
    zerosor, zerossor, zeros_re, zeros_im, zerosraw_re, zerosraw_im, zeross_re, zeross_im, iseq,
    frez, limit_min, limit_max, division, division_x,
    zgrid, ztgrid, zmode, termination_grid,
    units,
    line_value, tcomb, topology_text, topology_index, dielectric_select, phys_type, hair_tune,
    termination_value,
    alpcos, tnsav, lhavecir, lhavetrn, lgsplaneup, itype, itypes, norder,
    basic_panel, basic_requirements, basic_requiresav, basic_class_row, basic_topo, basic_enabled,
};

// One row of the key table. The indexed flag decides what the key is compared with: the line's
// whole key for a plain entry, the name in front of the bracket for an indexed one. So "Order"
// takes the line "Order=5" and "hcirdem" takes "hcirdem[2]=300".
struct entry {
    std::string_view key;
    bool indexed = false;
    act action = act::special;
    reader_window window = reader_window::main;
    std::string_view control;  // the control, or the rule's argument
    rule how = rule::none;
    // Read by the rule in how; the entries of the four simple actions leave it at 0.
    int argument = 0;
};

// The fields these builders leave out take the defaults of entry, so how stays rule::none for
// text, check, index and visible.
constexpr entry text(std::string_view key, std::string_view control, reader_window w = reader_window::main) {
    return {key, false, act::text, w, control};
}
constexpr entry check(std::string_view key, std::string_view control, reader_window w = reader_window::main) {
    return {key, false, act::check, w, control};
}
constexpr entry index(std::string_view key, std::string_view control, reader_window w = reader_window::main) {
    return {key, false, act::index, w, control};
}
constexpr entry visible(std::string_view key, std::string_view control) {
    return {key, false, act::visible, reader_window::main, control};
}
// The window is fixed to main here. A rule that writes to the panel, such as basic_class_row,
// therefore names reader_window::panel itself and does not use the entry's window.
constexpr entry special(std::string_view key, rule how, int argument = 0, std::string_view control = {}) {
    return {key, false, act::special, reader_window::main, control, how, argument};
}
// Like special, but matched by name, with the number in brackets handed to the rule as i. A
// bracket without a usable number can give a negative i, so a rule must test it before using it as
// a subscript.
constexpr entry indexed(std::string_view key, rule how, int argument = 0, std::string_view control = {}) {
    return {key, true, act::special, reader_window::main, control, how, argument};
}

// Geometry tables: argument = kind (0 lumped, 1 distributed, 2 active) * 4 + field (height,
// width, top, left).
// Frozen graph kinds: argument the graph kind (data::frequency …).
// Zero lists: argument unused. Termination grids: argument 0 … 3.

// The header keys, tried for every line before the prefix test.
const entry header_entries[] = {
    special("Calvera", rule::header),
    special("Minor", rule::minor),
    special("FilterType", rule::filter_type),
};

// The main window's block: skipped by keys that begin with "gs", "gz", "cir" or "trn".
const entry main_entries[] = {
    // Filter class and result-window places.
    special("FilterClass", rule::filter_class),
    check("FilterClassesN", "ClassesN"),
    indexed("hcirdem", rule::geometry, 0), indexed("wcirdem", rule::geometry, 1),
    indexed("tcirdem", rule::geometry, 2), indexed("lcirdem", rule::geometry, 3),
    indexed("htrndem", rule::geometry, 4), indexed("wtrndem", rule::geometry, 5),
    indexed("ttrndem", rule::geometry, 6), indexed("ltrndem", rule::geometry, 7),
    indexed("hactdem", rule::geometry, 8), indexed("wactdem", rule::geometry, 9),
    indexed("tactdem", rule::geometry, 10), indexed("lactdem", rule::geometry, 11),
    special("FilterClas8", rule::filter_class8),
    special("FilterCount", rule::filter_count),
    // The specification: edit boxes.
    text("Order", "Order"), text("Ntaps", "Ntaps"), text("Nataps", "Nataps"),
    special("OrderHi", rule::orderhi),
    text("F1val", "F1"), text("F2val", "F2"), text("FCon", "FCon"),
    special("F3val", rule::f3val),
    text("F3aval", "F3a"), text("F4val", "F4"), text("BWdval", "BWd"), text("Ripple", "Ripple"),
    text("RipRat", "RipRat"), text("Nequ", "Nequ"), text("Equdb", "Equdb"), text("CutOffAtten", "CutOffAtten"),
    text("MinFreq", "Minf"), text("MaxFreq", "Maxf"), text("MinTime", "Mint"), text("MaxTime", "Maxt"),
    text("AlpCos", "AlpCos"), text("datarate", "DataRate"), text("MagOrder", "MagOrder"), text("MaxQ", "MaxQ"),
    text("MinQ", "MinQ"), text("MagZ", "MagZ"), text("Zeromin", "Zeromin"), text("Zeromax", "Zeromax"),
    text("DipCen1", "Dcen1"), text("DipCen2", "Dcen2"), text("DipBw1", "Dbw1"), text("DipBw2", "Dbw2"),
    text("ndel", "Ndel"), text("ndel2", "Ndel2"),
    // Check boxes.
    check("Equal", "Equal"), check("Equw", "Equw"), check("StandardCut", "StandardCut"),
    check("rootraise", "RootRaise"), check("datatrans", "DataTrans"), check("datatrans2", "DataTrans2"),
    check("datatrans3", "DataTrans3"), check("MagTrZ", "MagTrZ"), check("EvenOrder", "EvenOrder"),
    check("InvLeg", "InvLegendre"), check("InvLeg2", "InvLegendre2"), check("EvenPass", "EvenPass"),
    check("EvenStop", "EvenStop"), check("linstop", "LinStop"), check("besequi", "BesEqui"),
    check("delequi", "DelEqui"), check("deltime", "DelTime"), check("constrictp", "ConstrictPassband"),
    check("SetSource", "SetSource"), check("SourceCmp", "SourceCmp"),
    special("parametric", rule::parametric),
    // Radio groups.
    index("RadHz", "RadHz"), index("PassBand", "BWcorners"), index("cosalpha", "CosAlpha"),
    index("interp", "Interp"), index("DipType", "DipType"), index("MagCustom", "Custom"), index("Custom", "Custom"),
    index("bandselectp", "BandSelect"), index("gausTrans", "GausTrans"), index("equirip", "Equirip"),
    index("equirip2", "Equirip2"),
    // Design values and kept values.
    special("Logdef", rule::logdef),
    special("setatten", rule::setatten), special("setfreq", rule::setfreq),
    special("lorderhiset", rule::lorderhiset), special("ntpass", rule::ntpass),
    indexed("ntcpassN", rule::ntcpassN), indexed("ntcstopN", rule::ntcstopN),
    special("stoprip", rule::stoprip), special("stopdb", rule::stopdb), special("stopdbhi", rule::stopdbhi),
    special("stopfreq", rule::stopfreq), special("stopfreqhi", rule::stopfreqhi),
    special("stopfreqdb", rule::stopfreqdb), special("passf", rule::passf), special("passfhi", rule::passfhi),
    special("passfdb", rule::passfdb),
    special("lpass", rule::lpass), special("lfliphi", rule::lfliphi), special("lfreq", rule::lfreq),
    special("ldb", rule::ldb), special("lfrinv", rule::lfrinv), special("lfrinvp", rule::lfrinvp),
    special("constrictvar", rule::constrictvar), special("constrictorg", rule::constrictorg),
    special("cutdel", rule::cutdel),
    special("StopBand", rule::stopband), special("lpasslossin", rule::lpasslossin),
    special("norderhi", rule::norderhi),
    indexed("MagGrid0", rule::mag_grid0), indexed("MagGrid1", rule::mag_grid1),
    special("gaus6", rule::gaus6), special("gaus12", rule::gaus12),
    // Implementation.
    index("AnalogorDigital", "FilImp"),
    special("passive", rule::implementation, 0), special("active", rule::implementation, 1),
    special("switchcap", rule::implementation, 2), special("digital", rule::implementation, 3),
    special("transline", rule::implementation, 4),
    check("ZigZag", "ZigZag"), check("ZigRes", "ZigRes"), check("EqualInd", "EqualInd"),
    check("CapGround", "CapGround"), check("pasMatchZ", "MatchZ"), check("pasBridgeT", "BridgeT"),
    check("pasCirAltOri", "CirAltOri"), check("PasHiLo", "PasHiLo"), check("PasHiLo2", "PasHiLo2"),
    check("Qcomp", "Qcomp"), check("Fseries", "Fseries"), check("Fshunt", "Fshunt"), check("MinInd", "MinInd"),
    index("MinCapInd", "MinCapInd"), index("Zquen", "Zquen"),
    // Digital and FIR.
    special("DigType", rule::dig_type),
    check("Invarmod", "Invarmod"), check("Prewarp", "Alias"), check("Sync", "SyncDroop"),
    index("Syncor", "Syncor"), index("IIRFIR", "IIRFIR"), text("FIRtaps", "FIRtaps"),
    text("SampFreq", "Frequency"), index("FIRType", "FIRType"), index("FIRopt", "FIRopt"),
    index("SwFIRType", "SwFIRType"), index("SwFIRopt", "SwFIRopt"), check("SwFir", "SwFir"),
    // Part qualities and parasitics.
    text("Lqdef", "Lqdef"), text("Cqdef", "Cqdef"), text("Lrsdef", "Lrsdef"), text("Crsdef", "Crsdef"),
    text("Lrpdef", "Lrpdef"), text("Crpdef", "Crpdef"), text("LXdef", "LXdef"), text("CXdef", "CXdef"),
    text("ETlq", "ETlq"), text("ETcq", "ETcq"), text("ETls", "ETls"), text("ETcs", "ETcs"),
    text("ETlp", "ETlp"), text("ETcp", "ETcp"), text("ETlXr", "ETlXr"), text("ETcXr", "ETcXr"),
    // The stop-band zeros dialog.
    index("ZeroFormat", "ZeroFormat", reader_window::zeros),
    special("Zeronordertot", rule::zero_totals_order), special("Zeronseqtot", rule::zero_totals_seq),
    text("Zerozerostxt1", "Zero1", reader_window::zeros), text("Zerozerostxt2", "Zero2", reader_window::zeros),
    text("Zerozerostxt3", "Zero3", reader_window::zeros), text("Zerozerostxt4", "Zero4", reader_window::zeros),
    text("Zerozerostxt5", "Zero5", reader_window::zeros), text("Zerozerostxt6", "Zero6", reader_window::zeros),
    text("Zerozerostxt7", "Zero7", reader_window::zeros), text("Zerozerostxt8", "Zero8", reader_window::zeros),
    text("Zerozerostxt9", "Zero9", reader_window::zeros), text("Zerozerostxt10", "Zero10", reader_window::zeros),
    check("AutoSeq", "AutoSequence", reader_window::zeros),
    // Zero lists and positions.
    special("zerosor", rule::zerosor), special("zerossor", rule::zerossor),
    indexed("zerosco", rule::zeros_re), indexed("zeroscoim", rule::zeros_im),
    indexed("zerosraw", rule::zerosraw_re), indexed("zerosrawim", rule::zerosraw_im),
    indexed("zerossco", rule::zeross_re), indexed("zerosscoim", rule::zeross_im),
    indexed("iseq", rule::iseq),
    // Frozen graph limits.
    special("rofreqfrez", rule::frez, data::reflection), special("freqfrez", rule::frez, data::frequency),
    special("timefrez", rule::frez, data::time), special("planefrez", rule::frez, data::s_plane),
    special("planezfrez", rule::frez, data::z_plane), special("zinfrez", rule::frez, data::input_impedance),
    indexed("rofreqmin", rule::limit_min, data::reflection), indexed("rofreqmax", rule::limit_max, data::reflection),
    indexed("freqmin", rule::limit_min, data::frequency), indexed("freqmax", rule::limit_max, data::frequency),
    indexed("timemin", rule::limit_min, data::time), indexed("timemax", rule::limit_max, data::time),
    indexed("planemin", rule::limit_min, data::s_plane), indexed("planemax", rule::limit_max, data::s_plane),
    indexed("planezmin", rule::limit_min, data::z_plane), indexed("planezmax", rule::limit_max, data::z_plane),
    indexed("zinmin", rule::limit_min, data::input_impedance),
    indexed("zinmax", rule::limit_max, data::input_impedance),
    special("rofreqdiv", rule::division, data::reflection), special("freqdiv", rule::division, data::frequency),
    special("timediv", rule::division, data::time), special("planediv", rule::division, data::s_plane),
    special("planedivx", rule::division_x, data::s_plane), special("planezdiv", rule::division, data::z_plane),
    special("planezdivx", rule::division_x, data::z_plane), special("zindiv", rule::division, data::input_impedance),
    // Matching panel.
    check("Type1", "Type1"), check("Type2", "Type2"), check("PsZautofil", "PsZautofil"), text("ZTerm", "ZTerm"),
    index("Zstubend", "Zstubend"), index("Nele", "Nele"), index("Zdef", "Zdef"), index("Xdef", "Xdef"),
    index("Distrib", "Distrib"), text("Tele", "Tele"),
    indexed("Zgrid", rule::zgrid), indexed("ZTgrid", rule::ztgrid), special("Zmode", rule::zmode),
    // Terminations of the lumped and the distributed page.
    check("ComplexCir", "ComplexCir"), check("ComplexTrn", "ComplexTrn"),
    visible("ZgridCirRSvis", "ZgridCirRS"), visible("ZgridCirRLvis", "ZgridCirRL"),
    visible("ZgridTrnRSvis", "ZgridTrnRS"), visible("ZgridTrnRLvis", "ZgridTrnRL"),
    visible("ZdefCirRSvis", "ZdefCirRS"), visible("ZdefCirRLvis", "ZdefCirRL"),
    visible("ZdefTrnRSvis", "ZdefTrnRS"), visible("ZdefTrnRLvis", "ZdefTrnRL"),
    index("ZdefCirRSitem", "ZdefCirRS"), index("ZdefCirRLitem", "ZdefCirRL"),
    index("ZdefTrnRSitem", "ZdefTrnRS"), index("ZdefTrnRLitem", "ZdefTrnRL"),
    index("XdefCirRSitem", "XdefCirRS"), index("XdefCirRLitem", "XdefCirRL"),
    index("XdefTrnRSitem", "XdefTrnRS"), index("XdefTrnRLitem", "XdefTrnRL"),
    visible("GenResistorzvis", "GenResistorz"), visible("LoadResistorzvis", "LoadResistorz"),
    visible("ETRgzvis", "ETRgz"), visible("ETRlzvis", "ETRlz"),
    text("GenResistorz", "GenResistorz"), text("LoadResistorz", "LoadResistorz"),
    text("ETRgz", "ETRgz"), text("ETRlz", "ETRlz"),
    visible("ZorCirRSvis", "ZorCirRS"), visible("ZorCirRLvis", "ZorCirRL"),
    visible("ZorTrnRSvis", "ZorTrnRS"), visible("ZorTrnRLvis", "ZorTrnRL"),
    text("ZorCirRS", "ZorCirRS"), text("ZorCirRL", "ZorCirRL"), text("ZorTrnRS", "ZorTrnRS"),
    text("ZorTrnRL", "ZorTrnRL"),
    visible("ZCirRScompvis", "ZCirRScomp"), visible("ZCirRLcompvis", "ZCirRLcomp"),
    visible("ZTrnRScompvis", "ZTrnRScomp"), visible("ZTrnRLcompvis", "ZTrnRLcomp"),
    check("ZCirRScomp", "ZCirRScomp"), check("ZCirRLcomp", "ZCirRLcomp"), check("ZTrnRScomp", "ZTrnRScomp"),
    check("ZTrnRLcomp", "ZTrnRLcomp"),
    check("ZtuneCir", "ZtuneCir"), check("ZtuneTrn", "ZtuneTrn"),
    check("GenBias", "GenBias"), check("Trn_Gen_Bias", "Trn_Gen_Bias"),
    text("GenResis", "GenResistor"), text("LoadResis", "LoadResistor"),
    // The complex-termination grids (written by the writer; read like the matching grid) and
    // the termination box.
    indexed("ZgridCirRS", rule::termination_grid, 0, "ZgridCirRS"),
    indexed("ZgridCirRL", rule::termination_grid, 1, "ZgridCirRL"),
    indexed("ZgridTrnRS", rule::termination_grid, 2, "ZgridTrnRS"),
    indexed("ZgridTrnRL", rule::termination_grid, 3, "ZgridTrnRL"),
    visible("Zbox", "Zbox"),
    special("ETunits", rule::units),
};

// Everything from "Tnull" on that this reader takes: the distributed page, the termination and
// closing values of the design and the one-page panel.
const entry later_entries[] = {
    special("Tnull", rule::line_value, 0), special("TRo", rule::line_value, 1), special("TGo", rule::line_value, 2),
    special("TVo", rule::line_value, 3), special("TZo", rule::line_value, 4), special("PVo", rule::line_value, 5),
    special("TRg", rule::line_value, 6), special("TRl", rule::line_value, 7), special("TSego", rule::line_value, 8),
    special("TSo", rule::line_value, 8), special("Dnull", rule::line_value, 9),
    special("Dsego", rule::line_value, 10),
    special("Tcomb", rule::tcomb),
    special("ETDistribTopText", rule::topology_text), special("ETDistribTop", rule::topology_index),
    text("ETnull", "ETnull"), text("ETSo", "ETSo"), text("ETsego", "ETSo"), text("ETRo", "ETRo"),
    text("ETGo", "ETGo"), text("ETVo", "ETVo"), text("ETRg", "ETRg"), text("ETRl", "ETRl"), text("ETZo", "ETZo"),
    text("ETwidval", "ETwidval"), text("ETresval", "ETresval"), text("ETOffsetVal", "ETOffsetVal"),
    text("ETHgap", "ETHgap"), text("ETsplitrat", "ETsplitrat"), text("ETradval", "ETradval"),
    text("ETsplitang", "ETsplitang"), text("ETstripthick", "Strip_Thick"), text("ETdielheight", "Diel_Height"),
    text("ETdielheight2", "Diel_Height2"), text("ETcoverheight", "Cover_Height"),
    text("ETsuspendheight", "Suspend_Height"), text("ETZval", "ETZval"), text("ETHWidval", "ETHWidval"),
    text("HairExt", "HairExt"), text("ETRHgap", "ETRHgap"),
    text("ETstripresis", "Strip_Resis"), text("ETdielloss", "Diel_Loss"),
    index("ETstripresissel", "Strip_Resis_Select"), index("ETdiellosssel", "Diel_Loss_Select"),
    check("ETCover", "ETCover"), check("ETUnbal", "ETUnbal"), check("ETfixwid", "ETfixwid"),
    check("ETfixres", "ETfixres"), check("ETsplit", "ETsplit"), check("ETradsplit", "ETradsplit"),
    check("ETAlternate", "ETAlternate"), check("ETadjlen", "ETadjlen"), check("ETrad", "ETrad"),
    check("ETdel", "ETdel"), check("ETfixrad", "ETfixrad"), check("ETadjradwid", "ETadjradwid"),
    check("ETadjradlen", "ETadjradlen"), check("ETOffset", "ETOffset"), check("ETRadAlternate", "ETRadAlternate"),
    check("ETSetAlias", "ETSetAlias"), check("ETPinned", "ETPinned"), check("ETTapped", "ETTapped"),
    check("ETViaEnds", "ETViaEnds"), check("ETStubEqu", "ETStubEqu"), check("ETOpenShuntStubs", "ETOpenShuntStubs"),
    check("ETWideBand", "ETWideBand"), check("ETSetZ", "ETSetZ"), check("ETSetHgap", "ETSetHgap"),
    check("ETSetRHgap", "ETSetRHgap"), check("Tseries", "Tseries"), check("Tshunt", "Tshunt"),
    check("ETcomb", "ETcomb"), check("FastMulti", "FastMulti"), check("ETsegs", "ETsegs"),
    check("ETequal", "ETequal"), check("ETequalFin", "ETequalFin"), check("ETostub", "ETostub"),
    check("ETOptimize", "ETOptimize"),
    special("ETVo_Select", rule::dielectric_select), special("ETphystype", rule::phys_type),
    index("ETGroundSide", "ETGroundSide"), index("ETGoundSide", "ETGroundSide"), index("Tquen", "Tquen"),
    special("HairTune", rule::hair_tune),
    // Termination values of the design.
    special("rgvalue", rule::termination_value, 0), special("rgrovalue", rule::termination_value, 1),
    special("rlvalue", rule::termination_value, 2), special("trgvalue", rule::termination_value, 3),
    special("trlvalue", rule::termination_value, 4),
    // The raised-cosine alpha and the closing keys.
    special("alpcos", rule::alpcos), special("tnsav", rule::tnsav),
    special("lhavecir", rule::lhavecir), special("lhavetrn", rule::lhavetrn),
    special("lgsplaneup", rule::lgsplaneup), special("itype", rule::itype), special("itypes", rule::itypes),
    special("norder", rule::norder),
    // The one-page panel.
    special("lbasicpanel", rule::basic_panel),
    indexed("Basic_requirements", rule::basic_requirements, 0, "Requirements"),
    indexed("Basic_requiresav", rule::basic_requiresav, 0, "RequireSav"),
    indexed("Basic_requiresav2", rule::basic_requiresav, 0, "RequireSav"),
    indexed("Basic_LowPassRequire", rule::basic_class_row, 0, "LowPassRequire"),
    indexed("Basic_HighPassRequire", rule::basic_class_row, 0, "HighPassRequire"),
    indexed("Basic_BandPassRequire", rule::basic_class_row, 0, "BandPassRequire"),
    indexed("Basic_BandStopRequire", rule::basic_class_row, 0, "BandStopRequire"),
    special("Basic_ToposelectText", rule::basic_topo, 0), special("Basic_TopoTrnselectText", rule::basic_topo, 1),
    special("Basic_TopoActselectText", rule::basic_topo, 2), special("Basic_TopoSwtselectText", rule::basic_topo, 3),
    special("Basic_TopoDigselectText", rule::basic_topo, 4),
    check("Basic_ForceOrder", "ForceOrder", reader_window::panel),
    special("Basic_ForceOrderE", rule::basic_enabled, 0, "ForceOrder"),
    check("Basic_ETOptimize", "ETOptimize", reader_window::panel),
    check("Basic_ViewGroup", "ViewGroup", reader_window::panel),
    check("Basic_LinFreq", "LinFreq", reader_window::panel),
    check("Basic_AutoFreq", "AutoFreq", reader_window::panel),
    check("Basic_Anofirst", "Anofirst", reader_window::panel),
    check("Basic_SwParallel", "SwParallel", reader_window::panel),
    text("Basic_FIRtaps", "FIRtaps", reader_window::panel), text("Basic_BasOrd", "BasOrd", reader_window::panel),
    special("Basic_BasOrdE", rule::basic_enabled, 0, "BasOrd"),
    text("MinBasicFreq", "Minf", reader_window::panel), text("MaxBasicFreq", "Maxf", reader_window::panel),
};

// The whole table in its order: header, main block, the rest. An entry's number is its place.
struct table {
    // Pointers into the three constant arrays above, which live as long as the program. The
    // position in this vector is the entry's number.
    std::vector<const entry*> entries;
    // Half-open range of the main block: main_end is already the number of the first later entry.
    std::size_t main_begin = 0, main_end = 0;
    // The first entry of each literal, by the buffer it is compared with.
    std::unordered_map<std::string_view, int> plain, named;
};

// Built once, on the first call, and constant afterwards. The order of the three loops is the
// precedence between entries, so moving a block changes which entry wins when a line matches both
// a plain and an indexed one.
const table& key_table() {
    static const table t = [] {
        table out;
        for (const entry& e : header_entries) out.entries.push_back(&e);
        out.main_begin = out.entries.size();
        for (const entry& e : main_entries) out.entries.push_back(&e);
        out.main_end = out.entries.size();
        for (const entry& e : later_entries) out.entries.push_back(&e);
        for (std::size_t i = 0; i < out.entries.size(); ++i) {
            // Plain and indexed entries go to separate maps because one kind is looked up by key
            // and the other by name. emplace leaves an existing key alone, so a literal listed
            // twice in one kind keeps its first, lower number.
            const entry& e = *out.entries[i];
            (e.indexed ? out.named : out.plain).emplace(e.key, static_cast<int>(i));
        }
        return out;
    }();
    return t;
}

// Compares the beginning of the key, case included: "cirinitzoom" skips the block, "hcirdem[1]"
// does not. substr shortens itself for a short key, so a key of one letter just compares unequal.
bool skips_main_block(std::string_view key) {
    return key.substr(0, 2) == "gs" || key.substr(0, 2) == "gz" || key.substr(0, 3) == "cir" ||
           key.substr(0, 3) == "trn";
}

bool in_main_block(const table& t, int i) {
    return static_cast<std::size_t>(i) >= t.main_begin && static_cast<std::size_t>(i) < t.main_end;
}

// ---- applying one entry -------------------------------------------------------------------------------

bool flag(std::string_view v) { return parse_int(v) != 0; }

// The order must match the arguments of the line_value entries. "TSego" and "TSo" both carry 8 and
// so end in TSo, with Dnull next at 9. The number is not tested here and must be 0 … 10.
long double& line_value(int which) {
    long double* values[] = {&Tnull, &TRo, &TGo, &TVo, &TZo, &PVo, &TRg, &TRl, &TSo, &Dnull, &Dsego};
    return *values[which];
}

// The frozen set of a graph kind (every kind of the table has one).
frozen_limits frozen(int kind) {
    // The result is a set of pointers to the stored limits, so writing through it changes the
    // design values themselves. The callers use the pointers without a test, so kind must be one
    // that frozen_limits_of fills in.
    frozen_limits set{};
    frozen_limits_of(kind, set);
    return set;
}

// Lumped and distributed windows share one slot limit, the active ones have their own. A slot
// outside its list or an unknown kind gives null, on which the geometry rule drops the line.
saved_geometry* geometry(design_read_state& s, int kind, int slot) {
    if (slot < 0) return nullptr;
    if (kind == 0 && slot < lumped_window_slots) return &s.cir_windows[static_cast<std::size_t>(slot)];
    if (kind == 1 && slot < lumped_window_slots) return &s.trn_windows[static_cast<std::size_t>(slot)];
    if (kind == 2 && slot < active_window_slots) return &s.act_windows[static_cast<std::size_t>(slot)];
    return nullptr;
}

// A matching-grid line: the cell row × 100000 + column, inside the grid.
void grid_cell(design_reader_sink& sink, std::string_view grid, bool& clear_pending, int i, std::string_view value) {
    // The grid is emptied by the first line that names it, so a file without lines for a grid
    // leaves its contents alone. The flag is dropped at once, otherwise each later line would wipe
    // the cells written before it. Row 0 is not cleared.
    if (clear_pending) {
        clear_pending = false;
        const int rows = sink.row_count(reader_window::main, grid);
        const int columns = sink.column_count(reader_window::main, grid);
        for (int r = 1; r < rows; ++r)
            for (int c = 0; c < columns; ++c) sink.set_cell(reader_window::main, grid, c, r, "");
    }
    // Tested after the clearing, so a line with a bad index still empties the grid when it is the
    // first one for it.
    if (i < 0) return;
    // Index 300002 gives row 3, column 2; index 100000 gives row 1, column 0.
    const int row = i / 100000, column = i % 100000;
    // The limits are those of the grid as it stands now. A cell beyond them is dropped; the grid
    // does not grow.
    if (row < sink.row_count(reader_window::main, grid) && column < sink.column_count(reader_window::main, grid))
        sink.set_cell(reader_window::main, grid, column, row, value);
}

// The header's version as a whole number; a file may write any real there (NaN, 1e300), so
// it is held within int's range before the conversion.
int whole_version(double version) {
    // Written as a negated test because a comparison with NaN is false: NaN, zero and negative
    // versions all leave here with 0.
    if (!(version > 0.0)) return 0;
    if (version >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    // The conversion cuts the fraction off, so 13.3 gives 13.
    return static_cast<int>(version);
}

// True when the file is older than the given version and minor number. Against 12.2 and 8, a file
// of 12.2 minor 7 or of 11.9 minor 20 is below, one of 12.2 minor 8 is not. The versions are
// compared for exact equality, so the parsed value has to be the same double as the literal.
bool version_below(const design_read_state& s, double version, int minor_limit) {
    return s.file_version < version || (s.file_version == version && s.file_minor < minor_limit);
}

// Carries out the rules that need more than one control setting. Some write straight into design
// globals, some go to the sink, and some keep the value in s for code that holds the state after
// the read.
void apply_special(const entry& e, int i, std::string_view v, design_reader_sink& sink, design_read_state& s) {
    constexpr reader_window main = reader_window::main;
    constexpr int capacity = zero_table_capacity;
    // Noted before the rule runs, so a key counts as read even if its value is then refused by a
    // list or a missing control. Indexed keys are not noted.
    if (!e.indexed) s.values_read.emplace(e.key);
    switch (e.how) {
        case rule::none: break;
        case rule::header:
            // The version tests below use these two fields, so the "Calvera" line has to come
            // before "Minor", "FilterType", "DigType" and "ETVo_Select" for old values to be
            // converted.
            s.file_version = parse_real(v);
            s.has_product_header = true;
            break;
        case rule::minor:
            // Stored first, because version_below reads it right after. An "ETSetAlias" line later
            // in the file still overrides the box set here.
            s.file_minor = parse_int(v);
            // Older files had "Set 1/4 Len Freq" on without saving it.
            if (s.has_product_header && version_below(s, 12.2, 8)) sink.set_checked(main, "ETSetAlias", true);
            break;
        case rule::filter_type: {
            // For those files the three items rotate: 8 becomes 9, 9 becomes 10 and 10 becomes 8.
            // The test uses the minor number too, so "FilterType" has to follow "Minor".
            int t = parse_int(v);
            // Up to 8.1 minor 18 the list held "Raised Cos", "Matched", "Custom" at 8, 9, 10.
            if (s.has_product_header && version_below(s, 8.1, 19) && t >= 8 && t <= 10) t = t == 10 ? 8 : t + 1;
            sink.set_index(main, "FilType", t);
            break;
        }
        case rule::filter_class:
            // Fills both the code and the index; a "FilterClas8" line then replaces the index
            // alone. With the two lines the other way round, that index would be overwritten here.
            s.filter_class_code = s.filter_class_index = parse_int(v);
            break;
        case rule::filter_class8: s.filter_class_index = parse_int(v); break;
        case rule::filter_count: s.filter_class_count = parse_int(v); break;
        case rule::geometry:
            if (saved_geometry* g = geometry(s, e.argument / 4, i)) {
                // The argument holds two numbers: 9 gives kind 9 / 4 = 2 (active) and field 9 % 4
                // = 1 (width), which is "wactdem". The order of this array must match the field
                // numbers used in the table.
                int* fields[] = {&g->height, &g->width, &g->top, &g->left};
                *fields[e.argument % 4] = parse_int(v);
            }
            break;
        case rule::orderhi:
            // The text is kept as well because switching the "Asymmetric" box can overwrite this
            // control; the parametric rule writes it back from here.
            sink.set_text(main, "OrderHi", v);
            s.saved_orderhi_text = std::string(v);
            break;
        case rule::f3val:
            // One value goes to two controls. An "F3aval" line after this one gives F3a its own
            // text; if it came earlier, that text would be lost here.
            sink.set_text(main, "F3", v);
            sink.set_text(main, "F3a", v);
            break;
        case rule::parametric:
            // The box's handler copies the order into the upper order when it is turned on; the
            // saved upper order then comes back.
            sink.set_checked(main, "Asymmetric", flag(v));
            // An empty text means that no "OrderHi" line with a value came before this one; the
            // control then keeps what the handler put there.
            if (!s.saved_orderhi_text.empty()) sink.set_text(main, "OrderHi", s.saved_orderhi_text);
            break;
        case rule::logdef:
            logdef = flag(v) ? 1 : 0;
            sink.set_checked(main, "Logdef", logdef != 0);
            break;
        case rule::gaus6:
            // Acts on 1 alone. A 0 must not touch the group, because it would undo a choice
            // already made by "gausTrans" or "gaus12".
            if (parse_int(v) == 1) sink.set_index(main, "GausTrans", 2);
            break;
        case rule::gaus12:
            if (parse_int(v) == 1) sink.set_index(main, "GausTrans", 4);
            break;
        case rule::setatten: setatten = parse_real(v); break;
        case rule::setfreq: setfreq = parse_real(v); break;
        // Read as a real number and reduced to 0 or 1, so 0.5 counts as set.
        case rule::lorderhiset: lorderhiset = parse_real(v) != 0.0 ? 1 : 0; break;
        case rule::ntpass: ntpass = parse_int(v); break;
        case rule::ntcpassN:
            // Subscripts 0 … 15 are taken. A line outside that range still counts as matched but
            // stores nothing.
            if (i >= 0 && i < 16) ntcpassN[i] = parse_ext(v);
            break;
        case rule::ntcstopN:
            if (i >= 0 && i < 16) ntcstopN[i] = parse_ext(v);
            break;
        case rule::stoprip: stoprip = parse_real(v); break;
        case rule::stopdb: stopdb = parse_real(v); break;
        case rule::stopdbhi: stopdbhi = parse_real(v); break;
        case rule::stopfreq: stopfreq = parse_real(v); break;
        case rule::stopfreqhi: stopfreqhi = parse_real(v); break;
        case rule::stopfreqdb: stopfreqdb = parse_real(v); break;
        case rule::passf: passf = parse_ext(v); break;
        case rule::passfhi: passfhi = parse_ext(v); break;
        case rule::passfdb: passfdb = parse_ext(v); break;
        case rule::lpass: lpass = flag(v) ? 1 : 0; break;
        case rule::lfliphi: lfliphi = flag(v) ? 1 : 0; break;
        case rule::lfreq: lfreq = flag(v) ? 1 : 0; break;
        case rule::ldb: ldb = flag(v) ? 1 : 0; break;
        case rule::lfrinv: lfrinv = flag(v); break;
        case rule::lfrinvp: lfrinvp = flag(v); break;
        case rule::constrictvar: constrictvar = flag(v) ? 1 : 0; break;
        case rule::constrictorg: constrictorg = flag(v) ? 1 : 0; break;
        case rule::cutdel: cutdel = parse_value(std::string(v)); break;
        // This value and the next two are held in the state and reach no control or design global
        // here; they take effect when code that holds the state applies them.
        case rule::stopband: s.saved_stopband_index = parse_int(v); break;
        case rule::lpasslossin: s.saved_passloss_flag = flag(v); break;
        case rule::norderhi: s.saved_norderhi = parse_int(v); break;
        case rule::mag_grid0:
        case rule::mag_grid1: {
            const int column = e.how == rule::mag_grid0 ? 0 : 1;
            // Row 0 is refused, so a file cannot overwrite the top row. The grid must have its
            // rows before these lines arrive, since it is not enlarged for them.
            if (i >= 1 && i < sink.row_count(main, "MagGrid") && column < sink.column_count(main, "MagGrid"))
                sink.set_cell(main, "MagGrid", column, i, v);
            break;
        }
        case rule::implementation: {
            // The argument indexes this array, so its order must match the five entries: 0
            // passive, 1 active, 2 switchcap, 3 digital, 4 transline.
            std::uint8_t* flags[] = {&implementation.passive, &implementation.active, &implementation.switchcap,
                                     &implementation.digital, &implementation.transline};
            *flags[e.argument] = flag(v) ? 1 : 0;
            // A 0 clears the flag and presses nothing. If several lines say 1, the presses follow
            // the file order, so the last of them is pressed last. The flag is already stored when
            // the press runs.
            if (*flags[e.argument]) sink.press_implementation(e.argument);
            break;
        }
        case rule::dig_type: {
            // Two renumberings that exclude each other. With a product header below version 6,
            // values from 1 up move one place: 3 becomes 4 and stays 4, while 0 stays 0.
            // Otherwise, up to version 7, a 4 becomes item 0 with "IIRFIR" set to 1. Without the
            // else, the shifted 4 would be taken for the second case as well.
            int n = parse_int(v);
            if (s.has_product_header && s.file_version < 6) {
                if (n > 0 && n < std::numeric_limits<int>::max()) ++n;  // no list has that many items anyway
            } else if (s.file_version <= 7 && n == 4) {
                n = 0;
                sink.set_index(main, "IIRFIR", 1);
            }
            sink.set_index(main, "Digital", n);
            break;
        }
        case rule::zero_totals_order:
        case rule::zero_totals_seq:
            // Kept by the sink as the dialog's two totals; each line sets its own.
            (e.how == rule::zero_totals_order ? s.zero_total_order : s.zero_sequence_total) = parse_int(v);
            // Both totals are passed for each of the two lines, so the first call carries the
            // other total as the state held it before, and the second call completes the pair.
            sink.set_zero_totals(s.zero_total_order, s.zero_sequence_total);
            break;
        case rule::zerosor:
            // One value goes to both zeros and zerosraw. It is stored as read and may be out of
            // range until validate_design_counts clamps it.
            zeros.or = zerosraw.or = parse_int(v);
            break;
        case rule::zerossor:
            zeross.or = parse_int(v);
            // The flag tells a file that gave this value from one that did not, which the value
            // alone cannot show when it is 0.
            s.zerossor_seen = true;
            break;
        case rule::zeros_re:
        case rule::zeros_im:
        case rule::zerosraw_re:
        case rule::zerosraw_im:
        case rule::zeross_re:
        case rule::zeross_im: {
            // Limits i to one half of the array; with the second half added below, the largest
            // subscript is 2 × capacity - 1.
            if (i < 0 || i >= capacity) break;
            polyl& list = (e.how == rule::zeros_re || e.how == rule::zeros_im)       ? zeros
                          : (e.how == rule::zerosraw_re || e.how == rule::zerosraw_im) ? zerosraw
                                                                                       : zeross;
            const bool imaginary = e.how == rule::zeros_im || e.how == rule::zerosraw_im || e.how == rule::zeross_im;
            // Real parts fill the first capacity places and imaginary parts the next, so
            // "zeroscoim[3]" goes to place 3 + capacity. The list is not cleared here, so places
            // without a line keep their former values.
            list.co[i + (imaginary ? capacity : 0)] = parse_ext(v);
            break;
        }
        case rule::iseq:
            if (i >= 0 && i < iseq_count) iseq[i] = parse_int(v);
            break;
        case rule::frez: *frozen(e.argument).flag = flag(v) ? 1 : 0; break;
        case rule::limit_min:
            if (i >= 0 && i < data::axes) frozen(e.argument).min[i] = parse_real(v);
            break;
        case rule::limit_max:
            if (i >= 0 && i < data::axes) frozen(e.argument).max[i] = parse_real(v);
            break;
        case rule::division: *frozen(e.argument).div = parse_int(v); break;
        case rule::division_x: *frozen(e.argument).divx = parse_int(v); break;
        case rule::zgrid: grid_cell(sink, "Zgrid", s.zgrid_clear_pending, i, v); break;
        case rule::ztgrid: grid_cell(sink, "ZTgrid", s.ztgrid_clear_pending, i, v); break;
        case rule::termination_grid:
            // The four grids have a clear flag each, so the first line of one grid does not empty
            // another.
            grid_cell(sink, e.control, s.termination_grid_clear_pending[static_cast<std::size_t>(e.argument)], i, v);
            break;
        case rule::zmode: Zmode = flag(v) ? 1 : 0; break;
        case rule::units:
            // The unit is kept and not applied here. The flag beside it tells a 0 in the file from
            // a missing line.
            s.saved_units = parse_int(v);
            s.units_seen = true;
            break;
        // TRg and TRl have a second way in, the keys "trgvalue" and "trlvalue" of the
        // termination_value rule; whichever line comes later in the file wins.
        case rule::line_value: line_value(e.argument) = parse_ext(v); break;
        case rule::tcomb: Tcomb = flag(v) ? 1 : 0; break;
        case rule::topology_text:
            // Kept as text beside the index from "ETDistribTop", without setting a control. The
            // flag marks the line as present even when its value is empty.
            s.saved_topology_text = std::string(v);
            s.topology_text_seen = true;
            break;
        case rule::topology_index: s.saved_topology_index = parse_int(v); break;
        case rule::dielectric_select: {
            int n = parse_int(v);
            // The version is cut to a whole number for this test, so 9.7 counts as 9, and the
            // minor number plays no part.
            const design_read_context context{s.has_product_header, whole_version(s.file_version)};
            // The index is translated before it reaches the list, because an index of the old list
            // could otherwise select a different item of the present one.
            if (context.old_dielectric_list()) n = remap_dielectric_index(n);
            sink.set_index(main, "ETVo_Select", n);
            break;
        }
        // -1 would pass the range test of the component sink and clear the selection, so negative
        // values become 0, the first item. A value that is too large is still ignored there.
        case rule::phys_type: sink.set_index(main, "PhysType", std::max(0, parse_int(v))); break;
        case rule::hair_tune: {
            // Two boxes share one number as bits: 0 is neither, 1 the first, 2 the second, 3 both.
            // Both are written for each line, so an earlier tick does not survive a 0.
            const int code = parse_int(v);
            sink.set_checked(main, "HairTune1", (code & 1) != 0);
            sink.set_checked(main, "HairTune2", (code & 2) != 0);
            break;
        }
        case rule::termination_value:
            // The three design values go through parse_resistance; TRg and TRl are long double and
            // use the extended form. The default branch is argument 4, "trlvalue".
            switch (e.argument) {
                case 0: rgvalue = parse_resistance(v); break;
                case 1: rgrovalue = parse_resistance(v); break;
                case 2: rlvalue = parse_resistance(v); break;
                case 3: TRg = parse_resistance_ext(v); break;
                default: TRl = parse_resistance_ext(v); break;
            }
            break;
        case rule::alpcos: alpcos = parse_real(v); break;
        case rule::tnsav: tnsav = parse_real(v); break;
        case rule::lhavecir: lhavecir = flag(v) ? 1 : 0; break;
        case rule::lhavetrn: lhavetrn = flag(v) ? 1 : 0; break;
        case rule::lgsplaneup: lgsplaneup = flag(v) ? 1 : 0; break;
        case rule::itype: itype = parse_int(v); break;
        case rule::itypes: itypes = parse_int(v); break;
        case rule::norder: norder = parse_int(v); break;
        case rule::basic_panel: s.basic_panel_flag = flag(v); break;
        case rule::basic_requirements:
        case rule::basic_requiresav: {
            // Without a panel window the line still counts as matched but has no effect.
            if (!sink.has_window(reader_window::panel)) break;
            if (i < 1 || i >= sink.row_count(reader_window::panel, e.control)) break;
            // Rows 4 … 7 of "Requirements" are lengths while the transline flag is set, so the
            // "transline" line must have been read before these. In "RequireSav" rows 3 … 6 are
            // lengths whatever the flag says. The other rows are copied as text.
            const bool numeric = e.how == rule::basic_requirements ? (i >= 4 && i <= 7 && implementation.transline != 0)
                                                                   : (i >= 3 && i <= 6);
            if (numeric) {
                // The number is turned into text in the panel's unit, so panel_unit has to be
                // right before these lines are read; a later change of it does not rewrite the
                // cells.
                sink.set_cell(reader_window::panel, e.control, 1, i, requirement_length_text(parse_ext(v), s.panel_unit));
            } else {
                sink.set_cell(reader_window::panel, e.control, 1, i, v);
            }
            break;
        }
        case rule::basic_class_row:
            if (sink.has_window(reader_window::panel) && i >= 1 && i < sink.row_count(reader_window::panel, e.control))
                sink.set_cell(reader_window::panel, e.control, 1, i, v);
            break;
        case rule::basic_topo: {
            // The argument picks the text in the order of the five "Basic_Topo…" entries. The
            // texts are kept in the state and no control is set here.
            std::string* texts[] = {&s.basic_topo_text, &s.basic_topo_trn_text, &s.basic_topo_act_text,
                                    &s.basic_topo_swt_text, &s.basic_topo_dig_text};
            *texts[e.argument] = std::string(v);
            break;
        }
        // Used by "Basic_ForceOrderE" and "Basic_BasOrdE": they set whether the control is
        // enabled, while the same keys without the last E set its value.
        case rule::basic_enabled: sink.set_enabled(reader_window::panel, e.control, flag(v)); break;
    }
}

}  // namespace

namespace {

// The entry that takes a line, by the table's lookup: the first of the key's and the name's
// entries in table order, the main block skipped for the prefixed keys.
int entry_of(const table& t, std::string_view key, std::string_view name, bool has_index) {
    // Taken from the whole key once, because it holds for both lookups below.
    const bool skip_main = skips_main_block(key);
    int found = -1;
    auto consider = [&](const std::unordered_map<std::string_view, int>& map, std::string_view literal) {
        const auto it = map.find(literal);
        if (it == map.end()) return;
        if (skip_main && in_main_block(t, it->second)) {
            // A later entry of the same literal outside the block (none in this table) would be
            // the one; the table holds each literal once per kind.
            return;
        }
        // Keeps the lower of the two possible hits, which gives the same winner as walking the
        // table from the top.
        if (found < 0 || it->second < found) found = it->second;
    };
    // A plain entry must equal the whole key, bracket included, so "Order[2]" does not reach
    // "Order". Full literals are compared, not beginnings: "ZgridCirRSvis" and
    // "ZgridCirRS[100001]" go to different entries.
    consider(t.plain, key);
    // A bare name without an index does not reach the indexed entry of that name; it is left to
    // the record readers.
    if (has_index) consider(t.named, name);
    return found;
}

// The four simple actions need no more than the entry and the value, so a new control of these
// kinds takes one table row and no new rule.
void apply(const entry& e, int i, std::string_view v, design_reader_sink& sink, design_read_state& s) {
    switch (e.action) {
        case act::text: sink.set_text(e.window, e.control, v); break;
        case act::check: sink.set_checked(e.window, e.control, flag(v)); break;
        case act::index: sink.set_index(e.window, e.control, parse_int(v)); break;
        case act::visible: sink.set_visible(e.window, e.control, flag(v)); break;
        case act::special:
            apply_special(e, i, v, sink, s);
            // Told after the rule has run, so the sink finds the value already in place. Indexed
            // keys and the four simple actions are not reported.
            if (!e.indexed) sink.value_read(e.key);
            break;
    }
}

// The user's time data rows; true when the line is one (whether a row matched or not).
bool user_data_row(const design_line& l) {
    // Claims every key that begins with these five letters, so an unknown one does not travel on
    // to the table or the record readers. compare works on what a shorter key has and comes out
    // unequal.
    if (l.key.compare(0, 5, "Rdata") != 0) return false;
    polyL& data = Rdata;
    if (l.key == "Rdataor") {
        // Stored as read; validate_design_counts brings it into range, so it must not serve as a
        // loop bound before that.
        data.or = parse_int(l.value);
    } else if (l.key == "Rdataval") {
        data.val = parse_int(l.value) != 0 ? 1 : 0;
    } else if (l.key == "Rdatatn") {
        data.param.tn = parse_real(l.value);
    } else if (l.name == "Rdataco" && l.index >= 0 && l.index < static_cast<int>(std::size(data.co))) {
        // The bound is the size of the array itself and so follows a change of the array. The test
        // against 0 catches a bracket without a usable number.
        data.co[l.index] = parse_ext(l.value);
    }
    return true;
}

// The custom transfer function: each "CusNum"/"CusDen" line one more memo line, the two groups'
// item indexes; true when the line is one of them.
bool custom_function_row(const design_line& l, design_reader_sink& sink) {
    // The memo has the same name as its key. Lines are added behind what the memo already holds
    // and nothing is emptied here, so a second read into the same window appends to the first text
    // unless the memos were cleared before.
    if (l.key == "CusNum" || l.key == "CusDen") {
        sink.append_line(reader_window::main, l.key, l.value);
        return true;
    }
    // The key "CusTyp" goes to the control "CusType"; "CusDef" has the same name in both places.
    if (l.key == "CusDef" || l.key == "CusTyp") {
        sink.set_index(reader_window::main, l.key == "CusDef" ? "CusDef" : "CusType", parse_int(l.value));
        return true;
    }
    return false;
}

}  // namespace

// Tries the takers of a line in a fixed order: end line, user data, custom function, key table,
// circuit-window records, transfer records. The first that takes the line ends the search. A line
// without a taker is ignored and not counted.
void read_design_line(std::string_view line, design_reader_sink& sink, design_read_state& state) {
    const std::optional<design_line> split = split_design_line(line);
    if (!split) return;
    const design_line& l = *split;
    if (l.key == "ENDOFDATA") {
        // Sets the flag and no more; read_design_text acts on it. A caller that feeds lines itself
        // has to test stop_reading, since a further call would still process its line.
        state.stop_reading = true;
        return;
    }
    if (user_data_row(l) || custom_function_row(l, sink)) {
        ++state.matched_lines;
        return;
    }
    const table& t = key_table();
    // A bracket counts as an index even if no number came out of it. Such a line goes to its
    // indexed entry, whose rule then refuses the subscript, and not on to the record readers.
    const int found = entry_of(t, l.key, l.name, l.index >= 0 || l.key.find('[') != std::string::npos);
    if (found < 0) {
        // Asked before the transfer reader because an open circuit-window block may claim the
        // lines that follow it. reapply_transfer_records has to keep this order to hand the same
        // lines to the transfer reader.
        if (read_window_record_line(l, state.circuit_windows, &sink)) {
            ++state.matched_lines;
        } else if (read_transfer_line(l, state.windows, {state.has_product_header, state.file_version})) {
            ++state.matched_lines;
            ++state.transfer_lines;
        }
        return;
    }
    // Counted before the entry is applied, so matched_lines tells how many lines were recognised,
    // not how many changed something.
    ++state.matched_lines;
    apply(*t.entries[static_cast<std::size_t>(found)], l.index, l.value, sink, state);
}

// Returns the running total in state, not the count for this text alone, so a state used before
// gives a larger number. If stop_reading is already set, nothing is read.
int read_design_text(std::string_view bytes, design_reader_sink& sink, design_read_state& state) {
    for (const std::string& line : text_lines(bytes)) {
        // Tested before each line, so text behind "ENDOFDATA", such as a failure-report tail, is
        // not read.
        if (state.stop_reading) break;
        read_design_line(line, sink, state);
    }
    return state.matched_lines;
}

// Goes over the bytes a second time for the sake of the transfer records. Lines the key table
// knows are skipped, so their controls and values are not applied twice.
void reapply_transfer_records(std::string_view bytes) {
    const table& t = key_table();
    // Context and window state start fresh, so nothing is carried over from the first pass and the
    // header line has to be met again to set the version.
    transfer_read_context context;
    transfer_windows windows;
    // The circuit windows' lines (and whatever an open block takes) are theirs, as in the loop.
    window_records circuit_windows;
    // Files without the section (older ones) keep what the closing steps derived.
    if (bytes.substr(0, 6) != "ksval=" && bytes.find("\nksval=") == std::string_view::npos) return;
    // The blocks are written sparsely against their start values: they start from them again.
    start_transfer_records();
    for (const std::string& line : text_lines(bytes)) {
        const std::optional<design_line> l = split_design_line(line);
        if (!l) continue;
        if (l->key == "ENDOFDATA") break;
        // No continue here: the line falls through to the table test below, which drops it. It
        // must come before the records for their reader to get the version.
        if (l->key == "Calvera") context = {true, parse_real(l->value)};
        // These keys are not in the table, so without this test they would be offered to the
        // record readers.
        if (l->key.compare(0, 5, "Rdata") == 0 || l->key == "CusNum" || l->key == "CusDen") continue;
        if (entry_of(t, l->key, l->name, l->index >= 0 || l->key.find('[') != std::string::npos) >= 0) continue;
        // Without a sink, the circuit windows' lines are followed just to keep them from the
        // transfer reader; what they leave in the local records is discarded at the end.
        if (read_window_record_line(*l, circuit_windows, nullptr)) continue;
        read_transfer_line(*l, windows, context);
    }
    // The counts have just been read from the file again, so a check made after the first pass no
    // longer covers them.
    validate_transfer_counts();
}

// Tells whether a text has design content without applying it. One known key is enough, so a lone
// "Calvera=13.3" gives true; custom-function or transfer-record lines by themselves do not.
bool holds_design_keys(std::string_view bytes) {
    const table& t = key_table();
    for (const std::string& line : text_lines(bytes)) {
        const std::optional<design_line> l = split_design_line(line);
        if (!l) continue;
        // The end line closes the design part, so keys behind it do not count.
        if (l->key == "ENDOFDATA") return false;
        if (l->key.compare(0, 5, "Rdata") == 0) return true;
        if (entry_of(t, l->key, l->name, l->key.find('[') != std::string::npos) >= 0) return true;
    }
    return false;
}

// To be called once the lines are in. Clamping moves a bad count to the nearest limit; it does not
// touch the list entries themselves.
void validate_design_counts() {
    constexpr int largest_zero_count = zero_table_capacity - 1;
    // The largest value let through is one less than the capacity: if that were 40, 55 would
    // become 39 and -3 would become 0.
    for (polyl* list : {&zeros, &zerosraw, &zeross}) list->or = std::clamp(list->or, 0, largest_zero_count);
    ntpass = std::clamp(ntpass, 0, 7);
    // Here -1 is a legal value, unlike for the zero lists, and smaller numbers are raised to it.
    Rdata.or = std::clamp(Rdata.or, -1, user_data_max_samples - 1);
    // A number that differs from itself is NaN. NaN and negative values fall back to 0.1, while 0
    // is kept.
    if (Rdata.param.tn < 0 || !(Rdata.param.tn == Rdata.param.tn)) Rdata.param.tn = 0.1;
    validate_transfer_counts();
}

// Reports where a line would go without applying it. A default result stands for lines that other
// takers claim and for keys outside the table. The first two tests must follow the early tests of
// read_design_line, or the two functions would disagree about a line.
design_key_target design_key_target_of(const design_line& l) {
    if (l.key == "ENDOFDATA" || l.key.compare(0, 5, "Rdata") == 0) return {};
    if (l.key == "CusNum" || l.key == "CusDen" || l.key == "CusDef" || l.key == "CusTyp") return {};
    const table& t = key_table();
    const int found = entry_of(t, l.key, l.name, l.index >= 0 || l.key.find('[') != std::string::npos);
    if (found < 0) return {};
    const entry& e = *t.entries[static_cast<std::size_t>(found)];
    // This variable has the name of the enum, yet act::text below still means the enum, because a
    // name in front of :: is looked up as a type or namespace and variables are passed over.
    design_key_act act = design_key_act::special;
    switch (e.action) {
        case act::text: act = design_key_act::text; break;
        case act::check: act = design_key_act::check; break;
        case act::index: act = design_key_act::index; break;
        case act::visible: act = design_key_act::visible; break;
        case act::special: act = design_key_act::special; break;
    }
    // For a special entry the control may be empty or a rule's argument, and the window is main
    // even where the rule writes to the panel. Both can be relied on for the other four actions.
    return {act, e.window, e.control};
}

// The position in the result is the number that design_table_entry returns for that entry, so the
// two can be used together.
std::vector<design_table_key> design_table_keys() {
    std::vector<design_table_key> out;
    for (const entry* e : key_table().entries) out.push_back({e->key, e->indexed});
    return out;
}

// Gives the entry's number without applying anything, or -1 if no entry takes the key. The bracket
// in key alone decides whether name is looked up.
int design_table_entry(std::string_view key, std::string_view name) {
    return entry_of(key_table(), key, name, key.find('[') != std::string_view::npos);
}

// Answers the same question by walking the table instead of using the maps. The two agree as long
// as no literal stands twice within one kind with its first place inside the main block; for a
// prefixed key the walk would go on to the second place, while the map knows the first alone.
int design_table_entry_linear(std::string_view key, std::string_view name) {
    const table& t = key_table();
    const bool skip_main = skips_main_block(key);
    const bool has_index = key.find('[') != std::string_view::npos;
    for (std::size_t i = 0; i < t.entries.size(); ++i) {
        if (skip_main && in_main_block(t, static_cast<int>(i))) continue;
        const entry& e = *t.entries[i];
        // The first hit has the lowest number, which is the winner entry_of finds by comparing its
        // two hits.
        if (e.indexed ? (has_index && name == e.key) : key == e.key) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace calvera::file
