/*
 * Turns the design in memory into "key=value" lines, taking values from window controls found by
 * name, from the design's global values and from the window records handed in by the caller. Each
 * public section function builds its own string and passes a section_writer, which appends to that
 * string, through its helpers, so the order of calls is the order of lines. design_file_text joins
 * the sections and puts the end line last, since a reader treats a file that announces this line
 * and lacks it as cut short. Many values are written only when they differ from a usual state, so
 * a missing line carries meaning too. The diagnostic tail of a support file is built separately
 * and is no part of the design text.
 */
#include "file/design_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

#include "approx/zero_table.h"
#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "design/implementation_rules.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "file/active_record.h"
#include "file/circuit_record.h"
#include "file/design_check.h"
#include "file/requirement_lengths.h"
#include "file/window_records.h"
#include "numeric/number_text.h"
#include "platform/controls.h"
#include "platform/controls_grids.h"
#include "platform/controls_reading.h"
#include "platform/file_read.h"

namespace calvera::file {

namespace {

constexpr int real_text_digits = 20;
// Row 3, column 2 gets the key index 300002. The step has to stay above the number of columns, or
// a cell of one row would share its index with a cell of the next.
constexpr long long grid_row_step = 100000;  // a matching-grid row's step in its key index

// "%.18e" and "%.16g" as printf writes them, with "." whatever the process locale (a Qt
// program runs with the user's locale).
std::string e18(double x) {
    // The longest finite result has a sign, 19 digits, a point and an exponent such as "e-308", 26
    // characters in all, so 64 are enough and the error code of to_chars needs no test. The text
    // has no closing zero byte; its end is r.ptr.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 18);
    return std::string(buffer, r.ptr);
}
// Keeps at most 16 significant digits and drops trailing zeros, so 0.5 gives "0.5" where e18 would
// give 18 decimals and an exponent. A double may need 17 digits to come back bit for bit, so this
// form suits settings rather than computed values.
std::string g16(double x) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 16);
    return std::string(buffer, r.ptr);
}

// Writes the lines of one section, reading the controls of one window by name.
class section_writer {
public:
    // Keeps a reference to the text and a plain pointer to the window, so both must outlive the
    // writer. The window may be null: each lookup then finds nothing and only the calls that are
    // given a value (line, indexed, integer) still write.
    section_writer(std::string& out, const TComponent* window) : out_(out), window_(window) {}
    // Another window's controls, written into the same text.
    section_writer(section_writer& other, const TComponent* window) : out_(other.out_), window_(window) {}

    void line(std::string_view key, std::string_view value) {
        out_.append(key);
        out_ += '=';
        // A line break inside a value would end the line early and make its rest look like a new
        // key, so each CR or LF becomes a space: "a\nb" is written as "a b", and a CR LF pair as
        // two spaces. The key is written unchanged.
        for (char c : value) out_ += (c == '\n' || c == '\r') ? ' ' : c;
        out_ += '\n';
    }
    void indexed(std::string_view key, long long index, std::string_view value) {
        line(std::string(key) + "[" + std::to_string(index) + "]", value);
    }
    void integer(std::string_view key, long long value) { line(key, std::to_string(value)); }

    // Gives null when there is no window, no component of that name, or one of another class than
    // T. Each caller tests for null, so a renamed or retyped control drops its line from the file
    // without an error.
    template <class T>
    const T* find(std::string_view name) const {
        return window_ ? dynamic_cast<const T*>(window_->FindComponent(std::string(name))) : nullptr;
    }
    // A control the window lacks writes no line.
    void index(std::string_view key, std::string_view control) {
        // The same call serves both kinds of list: the control is tried as a radio group first,
        // then as a combo box. Other list controls are not handled here; the panel's list boxes
        // are written by write_panel directly.
        if (auto* g = find<TRadioGroup>(control)) integer(key, g->ItemIndex());
        else if (auto* b = find<TComboBox>(control)) integer(key, b->ItemIndex());
    }
    // Looks for radio groups only, unlike index. A missing line therefore means either that the
    // usual item is selected or that no radio group of this name exists.
    void index_unless(std::string_view key, std::string_view control, int usual) {
        if (auto* g = find<TRadioGroup>(control); g && g->ItemIndex() != usual) integer(key, g->ItemIndex());
    }
    void check(std::string_view key, std::string_view control) {
        if (auto* b = find<TCheckBox>(control)) integer(key, b->Checked() ? 1 : 0);
    }
    void text(std::string_view key, std::string_view control) {
        if (auto* c = find<TControl>(control)) line(key, c->Text());
    }
    // The comparison is by characters, not by value: with the usual text "3.010", an edit that
    // holds "3.01" still gets its line.
    void text_unless(std::string_view key, std::string_view control, std::string_view usual) {
        if (auto* c = find<TControl>(control); c && c->Text() != usual) line(key, c->Text());
    }
    // The text of the selected item: empty while the list is hidden or nothing is selected.
    void item_text(std::string_view key, std::string_view control) {
        if (auto* b = find<TComboBox>(control)) line(key, selected_text(b));
    }
    // Writes 1 or nothing. A hidden control and a missing one leave the same trace, and a 0 is not
    // written for either.
    void visible(std::string_view key, std::string_view control) {
        if (auto* c = find<TControl>(control); c && c->Visible()) integer(key, 1);
    }
    // Every row of a matching grid that holds a text, all its columns, under row × 100000 + column.
    void matching_grid(std::string_view key, std::string_view control) {
        auto* g = find<TStringGrid>(control);
        if (!g) return;
        const int columns = g->ColCount();
        for (int r = 1; r < g->RowCount(); ++r) {
            // Stops before a key index would leave the range of a 32-bit int. With 5 columns, row
            // 21474 still fits (2147400005) and row 21475 does not (2147500005). The cast keeps
            // the product itself from overflowing.
            if (static_cast<long long>(r) * grid_row_step + columns > 2147483647LL) break;
            // One filled cell is enough for the whole row to be written, its empty cells included.
            // Blank rows leave a gap in the indexes, and the rows after them keep their own
            // numbers.
            if (!row_has_text(*g, r, columns)) continue;
            for (int c = 0; c < columns; ++c) indexed(key, r * grid_row_step + c, g->Cells(c, r));
        }
    }
    // Every row of the custom magnitude grid that holds a text: column 0, then column 1.
    void magnitude_grid(std::string_view control) {
        auto* g = find<TStringGrid>(control);
        if (!g) return;
        for (int r = 1; r < g->RowCount(); ++r) {
            // Only the two columns that are written decide whether the row counts as filled; a
            // text further right does not bring the row into the file.
            if (!row_has_text(*g, r, std::min(2, g->ColCount()))) continue;
            indexed("MagGrid0", r, g->Cells(0, r));
            indexed("MagGrid1", r, g->Cells(1, r));
        }
    }

private:
    static bool row_has_text(const TStringGrid& g, int row, int columns) {
        for (int c = 0; c < columns; ++c)
            if (!g.Cells(c, row).empty()) return true;
        return false;
    }
    // A reference and not a copy: two writers made on the same string, one for the main window and
    // one for a dialog, add to the same text in the order they are called.
    std::string& out_;
    const TComponent* window_;
};

// Takes long double so that an extended value reaches the conversion unrounded; e18 and g16 narrow
// to double first. Use it, or trimmed_text, for values kept in extended precision.
std::string real_text(long double x) { return value_to_text(x, real_text_digits); }
std::string trimmed_text(long double x) { return value_to_trimmed_text(x, real_text_digits); }

void write_matching_and_terminations(section_writer& w) {
    w.check("Equal", "Equal");
    w.index("Distrib", "Distrib");
    w.check("Type1", "Type1");
    w.check("Type2", "Type2");
    w.check("PsZautofil", "PsZautofil");
    w.text("ZTerm", "ZTerm");
    w.index("Zstubend", "Zstubend");
    w.index("Nele", "Nele");
    w.index("Zdef", "Zdef");
    w.index("Xdef", "Xdef");
    w.text("Tele", "Tele");
    w.matching_grid("Zgrid", "Zgrid");
    w.matching_grid("ZTgrid", "ZTgrid");
    // The two tables belong to ntpass and are left out together with it when it is zero.
    if (ntpass != 0) {
        w.integer("ntpass", ntpass);
        // Entries 0 … 2 ntpass + 1 of two 16-entry tables.
        const int last = std::clamp(2 * ntpass + 1, -1, 15);
        // With ntpass 3 the loop runs over entries 0 to 7; with 8 the computed end 17 is cut to
        // 15, the tables' last index; with a negative ntpass the end is -1 and the loop does not
        // run. Zero entries are skipped, so a missing index stands for zero.
        for (int i = 0; i <= last; ++i) {
            if (ntcpassN[i] != 0) w.indexed("ntcpassN", i, trimmed_text(ntcpassN[i]));
            if (ntcstopN[i] != 0) w.indexed("ntcstopN", i, trimmed_text(ntcstopN[i]));
        }
    }
    if (Zmode != 0) w.integer("Zmode", Zmode);
    w.text("Nequ", "Nequ");
    // This box is recorded only when it is unticked, so a file without the line means ticked. The
    // boxes written through check get a line in both states.
    if (auto* b = w.find<TCheckBox>("Equw"); b && !b->Checked()) w.integer("Equw", 0);
    w.text_unless("Equdb", "Equdb", "3.010");
    if (setatten != 0) w.line("setatten", g16(setatten));
    if (setfreq != 0) w.line("setfreq", g16(setfreq));
    if (lorderhiset != 0) w.integer("lorderhiset", lorderhiset);
}

// The key in the file and the name of the control often differ ("MinFreq" is the edit "Minf",
// "Prewarp" the box "Alias"). Renaming a control needs a change to the second argument only;
// changing the first alters the file format.
void write_options(section_writer& w) {
    w.check("StandardCut", "StandardCut");
    w.text("CutOffAtten", "CutOffAtten");
    w.text("MinFreq", "Minf");
    w.text("MaxFreq", "Maxf");
    w.text("MinTime", "Mint");
    w.text("MaxTime", "Maxt");
    w.index("AnalogorDigital", "FilImp");
    w.text("GenResis", "GenResistor");
    w.text("LoadResis", "LoadResistor");
    w.text("AlpCos", "AlpCos");
    for (const char* name : {"GenBias", "Trn_Gen_Bias", "EvenOrder"}) w.check(name, name);
    w.check("InvLeg", "InvLegendre");
    w.check("InvLeg2", "InvLegendre2");
    for (const char* name : {"EvenPass", "EvenStop", "Qcomp", "Fshunt", "Fseries", "MinInd"}) w.check(name, name);
    w.index("DigType", "Digital");
    w.check("Invarmod", "Invarmod");
    w.check("Prewarp", "Alias");
    w.check("Invarmod", "Invarmod");
    w.text("FIRtaps", "FIRtaps");
    w.check("Sync", "SyncDroop");
    w.index("Syncor", "Syncor");
    w.index("IIRFIR", "IIRFIR");
    w.text("SampFreq", "Frequency");
    // From here to stopdbhi the values come from the design's variables and not from edits, so
    // they keep more digits than a control may show. The choice of e18 or real_text decides
    // whether a value passes through double.
    w.line("stoprip", e18(stoprip));
    w.line("passf", real_text(passf));
    w.line("passfhi", real_text(passfhi));
    w.line("passfdb", real_text(passfdb));
    w.line("stopfreq", e18(stopfreq));
    w.line("stopfreqhi", e18(stopfreqhi));
    w.line("stopfreqdb", e18(stopfreqdb));
    w.line("stopdb", e18(stopdb));
    w.line("stopdbhi", e18(stopdbhi));
    w.check("linstop", "LinStop");
    w.check("besequi", "BesEqui");
    w.check("delequi", "DelEqui");
    w.check("deltime", "DelTime");
    w.check("parametric", "Asymmetric");
    // These four are written only when they are not zero, so their absence from a file stands for
    // zero.
    if (lfliphi != 0) w.integer("lfliphi", lfliphi);
    if (constrictvar != 0) w.integer("constrictvar", constrictvar);
    if (lpasslossin != 0) w.integer("lpasslossin", lpasslossin);
    if (constrictorg != 0) w.integer("constrictorg", constrictorg);
    w.check("constrictp", "ConstrictPassband");
    w.index("bandselectp", "BandSelect");
    w.check("SetSource", "SetSource");
    w.check("SourceCmp", "SourceCmp");
    w.text("ndel", "Ndel");
    w.text("ndel2", "Ndel2");
    w.index("equirip", "Equirip");
    w.index("equirip2", "Equirip2");
    w.index("gausTrans", "GausTrans");
    w.integer("lpass", lpass);
    w.integer("lfreq", lfreq);
    w.integer("ldb", ldb);
    w.line("cutdel", trimmed_text(cutdel));
    for (const char* name : {"Lqdef", "Cqdef", "Lrsdef", "Crsdef", "Lrpdef", "Crpdef", "LXdef", "CXdef", "ETlq", "ETcq",
                             "ETls", "ETcs", "ETlp", "ETcp", "ETlXr", "ETcXr"})
        w.text(name, name);
}

void write_zero_dialog(std::string& out, const design_file_sources& sources) {
    // Without the dialog the whole group is missing from the file, its two totals included,
    // although those come from the sources and not from a control.
    if (!sources.zeros_dialog) return;
    section_writer z(out, sources.zeros_dialog);
    z.index("ZeroFormat", "ZeroFormat");
    z.integer("Zeronordertot", sources.zeros_total_order);
    z.integer("Zeronseqtot", sources.zeros_sequence_total);
    // Each key keeps the number of its edit. If Zero1 and Zero3 hold text and Zero2 is empty, the
    // file has Zerozerostxt1 and Zerozerostxt3, with no renumbering.
    for (int k = 1; k <= 10; ++k) {
        auto* edit = z.find<TControl>("Zero" + std::to_string(k));
        if (edit && !edit->Text().empty()) z.line("Zerozerostxt" + std::to_string(k), edit->Text());
    }
}

// One complex-termination box (lumped "Cir" or distributed "Trn"): its visibility keys, its
// choices where they differ from the usual ones, its resistance and order edits and its boxes.
struct termination_box {
    // Becomes part of nearly every control name and key of the box: "Zdef", this kind and "RS"
    // make "ZdefCirRS" or "ZdefTrnRS". Only the two resistance edits do not follow the pattern and
    // are named in full.
    const char* kind;         // "Cir" or "Trn"
    const char* source_edit;  // the box's source resistance edit
    const char* load_edit;    // its load resistance edit
    bool load_order_first;    // the distributed box writes the load's order first
};
constexpr termination_box lumped_box{"Cir", "GenResistorz", "LoadResistorz", false};
constexpr termination_box line_box{"Trn", "ETRgz", "ETRlz", true};

// Serves both boxes, so a change here alters the lumped and the distributed lines alike. The
// lumped box is written with the implementation settings and the distributed one with the line
// settings, in different sections of the file.
void write_termination_box(section_writer& w, const termination_box& box) {
    const std::string k = box.kind;
    for (const char* part : {"Zgrid", "Zdef"})
        for (const char* side : {"RS", "RL"}) w.visible(part + k + side + "vis", part + k + side);
    // The item left unwritten is 1 for the Zdef lists and 0 for the Xdef lists. The key also
    // carries the ending "item", which keeps it apart from the visibility key of the same control.
    w.index_unless("Zdef" + k + "RSitem", "Zdef" + k + "RS", 1);
    w.index_unless("Zdef" + k + "RLitem", "Zdef" + k + "RL", 1);
    w.index_unless("Xdef" + k + "RSitem", "Xdef" + k + "RS", 0);
    w.index_unless("Xdef" + k + "RLitem", "Xdef" + k + "RL", 0);
    w.visible(std::string(box.source_edit) + "vis", box.source_edit);
    w.visible(std::string(box.load_edit) + "vis", box.load_edit);
    w.text(box.source_edit, box.source_edit);
    w.text(box.load_edit, box.load_edit);
    w.visible("Zor" + k + "RSvis", "Zor" + k + "RS");
    w.visible("Zor" + k + "RLvis", "Zor" + k + "RL");
    if (box.load_order_first) w.text("Zor" + k + "RL", "Zor" + k + "RL");
    w.text("Zor" + k + "RS", "Zor" + k + "RS");
    if (!box.load_order_first) w.text("Zor" + k + "RL", "Zor" + k + "RL");
    w.visible("Z" + k + "RScompvis", "Z" + k + "RScomp");
    w.visible("Z" + k + "RLcompvis", "Z" + k + "RLcomp");
    // These two boxes are written only when ticked, while Ztune below is written only when
    // unticked. Their missing lines therefore mean opposite states, which matters when another box
    // is added here.
    for (const std::string& name : {"Z" + k + "RScomp", "Z" + k + "RLcomp"})
        if (auto* b = w.find<TCheckBox>(name); b && b->Checked()) w.integer(name, 1);
    if (auto* b = w.find<TCheckBox>("Ztune" + k); b && !b->Checked()) w.integer("Ztune" + k, 0);
}

void write_implementation_and_custom(section_writer& w) {
    w.integer("passive", implementation.passive);
    w.integer("active", implementation.active);
    w.integer("switchcap", implementation.switchcap);
    w.integer("digital", implementation.digital);
    w.integer("transline", implementation.transline);
    w.integer("lfrinv", lfrinv ? 1 : 0);
    w.integer("lfrinvp", lfrinvp ? 1 : 0);
    w.integer("zerosor", zerosor());
    // A negative count is written as 0, which agrees with write_zero_lists: it clamps the same
    // count and then writes no entries.
    w.integer("zerossor", std::max(0, static_cast<int>(zeross.or)));
    for (const char* name : {"FIRType", "FIRopt", "SwFIRType", "SwFIRopt"}) w.index(name, name);
    w.check("SwFir", "SwFir");
    w.line("alpcos", e18(alpcos));
    w.line("tnsav", e18(tnsav));
    w.index("cosalpha", "CosAlpha");
    w.text("datarate", "DataRate");
    w.index_unless("interp", "Interp", 1);
    // A line appears only for a ticked box, so its absence means unticked. The key is not always
    // the control's name in lower case, hence the pairs.
    for (auto [key, control] : {std::pair{"rootraise", "RootRaise"}, {"datatrans", "DataTrans"},
                                {"datatrans2", "DataTrans2"}, {"datatrans3", "DataTrans3"}})
        if (auto* b = w.find<TCheckBox>(control); b && b->Checked()) w.integer(key, 1);
    w.visible("Zbox", "Zbox");
    w.index("DipType", "DipType");
    w.index("MagCustom", "Custom");
    for (const char* name : {"MagOrder", "MaxQ", "MinQ", "MagZ", "Zeromin", "Zeromax"}) w.text(name, name);
    w.check("MagTrZ", "MagTrZ");
    w.magnitude_grid("MagGrid");
    w.text("DipCen1", "Dcen1");
    w.text("DipCen2", "Dcen2");
    w.text("DipBw1", "Dbw1");
    w.text("DipBw2", "Dbw2");
    // Written in both states: a file without the line would reopen with the user's preference.
    w.check("ComplexCir", "ComplexCir");
    write_termination_box(w, lumped_box);
    for (const char* name : {"ZigZag", "ZigRes", "EqualInd", "CapGround"}) w.check(name, name);
    w.check("pasMatchZ", "MatchZ");
    w.check("pasBridgeT", "BridgeT");
    w.check("pasCirAltOri", "CirAltOri");
    w.check("PasHiLo", "PasHiLo");
    w.check("PasHiLo2", "PasHiLo2");
    w.index("MinCapInd", "MinCapInd");
    w.index("Zquen", "Zquen");
}

// The stop-band zero lists, the zero positions and "Auto Sequence".
void write_zero_lists(section_writer& w, const TComponent* zeros_dialog) {
    // Each co table holds two numbers per zero: entry i, and its partner at i plus the capacity,
    // which goes under the key ending in "im". Numbering starts at 1.
    constexpr int capacity = zero_table_capacity;
    for (int i = 1; i <= zerosor(); ++i) {
        w.indexed("zerosco", i, real_text(zeros.co[i]));
        w.indexed("zerosraw", i, real_text(zerosraw.co[i]));
        // The partner in zeros decides for both tables: when it is not zero, the lines of zeros
        // and zerosraw are written together, even if the one from zerosraw is zero.
        if (zeros.co[i + capacity] != 0) {
            w.indexed("zeroscoim", i, real_text(zeros.co[i + capacity]));
            w.indexed("zerosrawim", i, real_text(zerosraw.co[i + capacity]));
        }
    }
    // Keeps the loop inside the table: a negative count gives no entries, and one above the
    // capacity stops at the last zero that has room for its partner.
    const int second = std::clamp(static_cast<int>(zeross.or), 0, capacity);
    for (int i = 1; i <= second; ++i) {
        w.indexed("zerossco", i, real_text(zeross.co[i]));
        if (zeross.co[i + capacity] != 0) w.indexed("zerosscoim", i, real_text(zeross.co[i + capacity]));
    }
    // Unlike the zero lists this table starts at index 0. Zero entries are skipped, so the indexes
    // in the file may have gaps.
    for (int i = 0; i < iseq_count; ++i)
        if (iseq[i] != 0) w.indexed("iseq", i, std::to_string(iseq[i]));
    // "Auto Sequence" sits in the zeros dialog and not in the main window, so it needs a second
    // writer on the same text. Without the dialog the line is missing.
    if (zeros_dialog) {
        section_writer z(w, zeros_dialog);
        z.check("AutoSeq", "AutoSequence");
    }
}

// How a line option is written: the text of an edit, a check box as 0/1, the item index of a
// list, the text of its selected item, or the hairpin tuning (1 for "Tuning Type 1" plus 2 for
// "Tuning Type 2").
enum class line_key { text, check, index, item_text, hair };
// One row of the table below: the key goes into the file and the control is looked up by name. The
// hair form does not use its control field, because it combines two boxes whose names are fixed in
// write_line_settings.
struct line_option {
    line_key form;
    const char* key;
    const char* control;
};
// The line options of the main window in the order the file holds them.
constexpr line_option line_options[] = {
    {line_key::text, "ETnull", "ETnull"},
    {line_key::text, "ETSo", "ETSo"},
    {line_key::text, "ETRo", "ETRo"},
    {line_key::text, "ETGo", "ETGo"},
    {line_key::text, "ETVo", "ETVo"},
    {line_key::text, "ETZo", "ETZo"},
    {line_key::text, "ETRg", "ETRg"},
    {line_key::text, "ETRl", "ETRl"},
    {line_key::index, "ETVo_Select", "ETVo_Select"},
    {line_key::check, "ETCover", "ETCover"},
    {line_key::check, "ETUnbal", "ETUnbal"},
    {line_key::check, "ETfixwid", "ETfixwid"},
    {line_key::check, "ETfixres", "ETfixres"},
    {line_key::check, "ETadjlen", "ETadjlen"},
    {line_key::check, "ETadjradwid", "ETadjradwid"},
    {line_key::text, "ETwidval", "ETwidval"},
    {line_key::text, "ETresval", "ETresval"},
    {line_key::check, "ETsplit", "ETsplit"},
    {line_key::check, "ETAlternate", "ETAlternate"},
    {line_key::text, "ETsplitrat", "ETsplitrat"},
    {line_key::check, "ETrad", "ETrad"},
    {line_key::check, "ETdel", "ETdel"},
    {line_key::check, "ETfixrad", "ETfixrad"},
    {line_key::check, "ETadjradlen", "ETadjradlen"},
    {line_key::check, "ETOffset", "ETOffset"},
    {line_key::text, "ETradval", "ETradval"},
    {line_key::text, "ETOffsetVal", "ETOffsetVal"},
    {line_key::check, "ETradsplit", "ETradsplit"},
    {line_key::check, "ETRadAlternate", "ETRadAlternate"},
    {line_key::text, "ETsplitang", "ETsplitang"},
    {line_key::text, "ETstripthick", "Strip_Thick"},
    {line_key::text, "ETdielheight", "Diel_Height"},
    {line_key::text, "ETdielheight2", "Diel_Height2"},
    {line_key::text, "ETcoverheight", "Cover_Height"},
    {line_key::text, "ETsuspendheight", "Suspend_Height"},
    {line_key::text, "ETstripresis", "Strip_Resis"},
    {line_key::text, "ETdielloss", "Diel_Loss"},
    {line_key::index, "ETphystype", "PhysType"},
    {line_key::index, "ETDistribTop", "ETDistribTop"},
    {line_key::item_text, "ETDistribTopText", "ETDistribTop"},
    {line_key::check, "ETSetAlias", "ETSetAlias"},
    {line_key::check, "ETPinned", "ETPinned"},
    {line_key::check, "ETTapped", "ETTapped"},
    {line_key::check, "ETWideBand", "ETWideBand"},
    {line_key::check, "ETViaEnds", "ETViaEnds"},
    {line_key::check, "ETStubEqu", "ETStubEqu"},
    {line_key::check, "ETOpenShuntStubs", "ETOpenShuntStubs"},
    {line_key::check, "ETSetZ", "ETSetZ"},
    {line_key::check, "ETSetHgap", "ETSetHgap"},
    {line_key::check, "ETSetRHgap", "ETSetRHgap"},
    {line_key::index, "ETGroundSide", "ETGroundSide"},
    {line_key::text, "ETZval", "ETZval"},
    {line_key::text, "ETHWidval", "ETHWidval"},
    {line_key::text, "HairExt", "HairExt"},
    {line_key::text, "ETHgap", "ETHgap"},
    {line_key::text, "ETRHgap", "ETRHgap"},
    {line_key::check, "Tseries", "Tseries"},
    {line_key::check, "Tshunt", "Tshunt"},
    {line_key::check, "ETcomb", "ETcomb"},
    {line_key::hair, "HairTune", ""},
    {line_key::check, "FastMulti", "FastMulti"},
    {line_key::check, "ETsegs", "ETsegs"},
    {line_key::check, "ETequal", "ETequal"},
    {line_key::check, "ETequalFin", "ETequalFin"},
    {line_key::check, "ETostub", "ETostub"},
    {line_key::index, "Tquen", "Tquen"},
    {line_key::check, "ETOptimize", "ETOptimize"},
    {line_key::check, "ComplexTrn", "ComplexTrn"},
};

// The distributed settings: the line values of the design, every line option of the main
// window (controls by name) and the distributed termination box, then the length unit.
void write_line_settings(section_writer& w) {
    // These values are narrowed to double for e18. TRg and TRl appear again in write_terminations
    // under other keys, where real_text takes them without that step.
    for (auto [key, value] : {std::pair{"Tnull", Tnull}, {"Dnull", Dnull}, {"TRo", TRo}, {"TGo", TGo}, {"TVo", TVo},
                              {"TZo", TZo}, {"PVo", PVo}, {"TRg", TRg}, {"TRl", TRl}, {"TSo", TSo}, {"Dsego", Dsego}})
        w.line(key, e18(static_cast<double>(value)));
    w.integer("Tcomb", Tcomb);
    for (const line_option& o : line_options) {
        switch (o.form) {
            case line_key::text: w.text(o.key, o.control); break;
            case line_key::check: w.check(o.key, o.control); break;
            case line_key::index: w.index(o.key, o.control); break;
            case line_key::item_text: w.item_text(o.key, o.control); break;
            // Two boxes are packed into one number: neither ticked gives 0, only the first 1, only
            // the second 2, both 3. A missing box counts as unticked, and the line is written in
            // every case.
            case line_key::hair: {
                int tuning = 0;
                if (auto* b = w.find<TCheckBox>("HairTune1"); b && b->Checked()) tuning += 1;
                if (auto* b = w.find<TCheckBox>("HairTune2"); b && b->Checked()) tuning += 2;
                w.integer(o.key, tuning);
                break;
            }
        }
    }
    write_termination_box(w, line_box);
    w.integer("ETunits", ETunits);
}

// The frozen limits of every graph kind: the six flags, then the tables of each frozen kind.
void write_frozen_limits(section_writer& w) {
    // The names and the sets below are matched by position alone, so a new graph kind has to go
    // into both at the same place, and the loops' bound of 6 has to grow with them.
    static constexpr const char* kinds[] = {"rofreq", "freq", "time", "plane", "planez", "zin"};
    struct frozen {
        std::uint8_t flag;
        const double* min;
        const double* max;
        int div;
        const int* divx;
    };
    // The flags and divisions are copied when the function runs, while the limits are reached
    // through pointers. Only the two plane kinds carry a second division; null in the last field
    // suppresses its line for the others.
    const frozen sets[] = {{rofreqfrez, rofreqmin, rofreqmax, rofreqdiv, nullptr},
                           {freqfrez, freqmin, freqmax, freqdiv, nullptr},
                           {timefrez, timemin, timemax, timediv, nullptr},
                           {planefrez, planemin, planemax, planediv, &planedivx},
                           {planezfrez, planezmin, planezmax, planezdiv, &planezdivx},
                           {zinfrez, zinmin, zinmax, zindiv, nullptr}};
    for (int k = 0; k < 6; ++k) w.integer(std::string(kinds[k]) + "frez", sets[k].flag);
    for (int k = 0; k < 6; ++k) {
        // The flags above are written for all six kinds, zero or not, but a kind that is not
        // frozen gets no limits.
        if (sets[k].flag == 0) continue;
        const std::string kind = kinds[k];
        for (int i = 0; i < data::axes; ++i) {
            w.indexed(kind + "min", i, e18(sets[k].min[i]));
            w.indexed(kind + "max", i, e18(sets[k].max[i]));
        }
        w.integer(kind + "div", sets[k].div);
        if (sets[k].divx) w.integer(kind + "divx", *sets[k].divx);
    }
}

// The design panel: its mode, then (when the panel exists) its requirement editors, its
// five topology lists by item and by text, its option boxes and edits. The boxes are written
// ticked or not, so that a design reopens with them as saved whatever the user's defaults.
void write_panel(section_writer& w, const design_file_sources& sources) {
    // Comes before the test for a missing panel, so the shown state is recorded even when there is
    // no panel to read from.
    if (sources.panel_shown) w.integer("lbasicpanel", 1);
    if (sources.panel == nullptr) return;
    section_writer p(w, sources.panel);
    // Limits the unit to 0 to 3 before it is used to convert length cells; the line ETunits itself
    // is written from the unclamped value.
    const int unit = std::clamp<int>(ETunits, 0, 3);
    // Writes column 1 of an editor, from row 1 on, under the row's own number. is_length tells
    // which rows hold a length in the current unit; those go through requirement_length_file_text,
    // the others are written as shown. An editor that does not exist writes nothing.
    const auto rows = [&](const char* key, const char* editor, auto is_length) {
        const auto* e = p.find<TValueListEditor>(editor);
        if (e == nullptr) return;
        for (int r = 1; r < e->RowCount(); ++r) {
            const std::string cell = e->Cells(1, r);
            p.indexed(key, r, is_length(r) ? requirement_length_file_text(cell, unit) : cell);
        }
    };
    // The general editor holds the rows of the implementation the shown panel laid out last;
    // while the panel is hidden they are no part of the design (a reader lays out others).
    const bool distributed = implementation.transline != 0;
    // Rows 4 to 7 are lengths only for a distributed design; for the other implementations the
    // same rows are written unconverted.
    if (sources.panel_shown)
        rows("Basic_requirements", "Requirements", [&](int r) { return distributed && r >= 4 && r <= 7; });
    // In this editor rows 3 to 6 are treated as lengths whatever the implementation. It is also
    // written while the panel is hidden, unlike the general editor above.
    rows("Basic_requiresav2", "RequireSav", [](int r) { return r >= 3 && r <= 6; });
    for (const char* editor : {"LowPassRequire", "HighPassRequire", "BandPassRequire", "BandStopRequire"})
        rows((std::string("Basic_") + editor).c_str(), editor, [](int) { return false; });
    static constexpr std::pair<const char*, const char*> lists[] = {{"Basic_Toposelect", "TopoCirSelect"},
                                                                    {"Basic_TopoTrnselect", "TopoTrnSelect"},
                                                                    {"Basic_TopoActselect", "TopoActSelect"},
                                                                    {"Basic_TopoSwtselect", "TopoSwtSelect"},
                                                                    {"Basic_TopoDigselect", "TopoDigSelect"}};
    // All the item indexes come first and the texts follow in a second loop, so the lines of one
    // list are not next to each other. List boxes are read here because index does not know them.
    for (const auto& [key, list] : lists)
        if (const auto* l = p.find<TListBox>(list)) p.integer(key, l->ItemIndex());
    for (const auto& [key, list] : lists)
        if (const auto* l = p.find<TListBox>(list)) p.line(std::string(key) + "Text", selected_text(l));
    p.check("Basic_ForceOrder", "ForceOrder");
    // The enabled states of the box and of its order edit are recorded only while the order is
    // forced. They are written as 1 or 0, so here a disabled control does get a line.
    if (const auto* force = p.find<TCheckBox>("ForceOrder"); force != nullptr && force->Checked()) {
        p.integer("Basic_ForceOrderE", force->Enabled() ? 1 : 0);
        if (const auto* order = p.find<TControl>("BasOrd")) p.integer("Basic_BasOrdE", order->Enabled() ? 1 : 0);
    }
    for (const char* box : {"ViewGroup", "LinFreq", "AutoFreq", "Anofirst", "ETOptimize", "SwParallel"})
        p.check(std::string("Basic_") + box, box);
    p.text("Basic_FIRtaps", "FIRtaps");
    p.text("Basic_BasOrd", "BasOrd");
    p.text("MinBasicFreq", "Minf");
    p.text("MaxBasicFreq", "Maxf");
}

void write_terminations(section_writer& w) {
    w.line("rgrovalue", e18(rgrovalue));
    w.line("rgvalue", e18(rgvalue));
    w.line("rlvalue", e18(rlvalue));
    w.line("trgvalue", real_text(TRg));
    w.line("trlvalue", real_text(TRl));
}

}  // namespace

// Gives what follows the last dot: "3.2.17" becomes "17". A text without a dot is returned whole,
// and one that ends in a dot gives an empty text.
std::string minor_version(std::string_view full_version) {
    const std::size_t dot = full_version.rfind('.');
    return std::string(dot == std::string_view::npos ? full_version : full_version.substr(dot + 1));
}

// The tests are independent and the last one that holds wins: with both bpass and diplex set the
// result is 4. When no flag is set the code is 0, the same as for lopas.
int filter_class_code() {
    int code = 0;
    if (lopas || lopasN) code = 0;
    if (hipas || hipasN) code = 1;
    if (bpass || bpassN) code = 2;
    if (bstop || bstopN) code = 3;
    if (diplex || diplex2 || diplexN) code = 4;
    return code;
}

std::string design_specification_text(const design_file_sources& sources) {
    std::string out;
    section_writer w(out, sources.main);
    w.line("Calvera", sources.version);
    w.line("Minor", minor_version(sources.full_version));
    // The design ends with its end line (design_file_text): a file without it was cut short.
    w.line("EndLine", "ENDOFDATA");
    w.index("FilterType", "FilType");
    w.integer("FilterClass", filter_class_code());
    w.index("FilterClas8", "HiLoPass");
    if (auto* g = w.find<TRadioGroup>("HiLoPass")) w.integer("FilterCount", g->Items()->Count());
    // "Multiple Bands": without it a multi-band design would reopen as a single band.
    w.check("FilterClassesN", "ClassesN");
    w.index("RadHz", "RadHz");
    w.check("Logdef", "Logdef");
    w.index("PassBand", "BWcorners");
    w.index("StopBand", "StopBand");
    for (const char* name : {"Order", "Ntaps", "Nataps", "OrderHi"}) w.text(name, name);
    w.text("F1val", "F1");
    w.text("FCon", "FCon");
    w.text("F2val", "F2");
    w.text("F3val", "F3");
    w.text("F3aval", "F3a");
    w.text("F4val", "F4");
    w.text("BWdval", "BWd");
    w.text("Ripple", "Ripple");
    w.text("RipRat", "RipRat");
    write_matching_and_terminations(w);
    write_options(w);
    // Takes the text itself and not the writer, since its controls are in the dialog. Mixing both
    // is possible because a writer stores no text of its own: each line is already in the string.
    write_zero_dialog(out, sources);
    write_implementation_and_custom(w);
    return out;
}

std::string design_closing_text() {
    std::string out;
    // There is no window here, so only calls that are given a value may be used on this writer;
    // the control lookups would write nothing.
    section_writer w(out, nullptr);
    if (lhavecir != 0) w.integer("lhavecir", lhavecir);
    if (lhavetrn != 0) w.integer("lhavetrn", lhavetrn);
    if (lgsplaneup != 0) {
        w.integer("lgsplaneup", lgsplaneup);
        w.integer("itype", itype);
        // Written only when it differs, so a file that has itype but no itypes means that both are
        // equal.
        if (itypes != itype) w.integer("itypes", itypes);
        w.integer("norder", norder);
        w.integer("norderhi", norderhi);
    }
    if (norderhi != 0) w.integer("norderhi", norderhi);
    return out;
}

std::string design_zeros_and_terminations_text(const design_file_sources& sources) {
    std::string out;
    section_writer w(out, sources.main);
    write_line_settings(w);
    write_zero_lists(w, sources.zeros_dialog);
    write_frozen_limits(w);
    write_panel(w, sources);
    write_terminations(w);
    // Appending to the string directly while w still refers to it is sound: the writer holds the
    // string object and no pointer into its characters, so it can be used again for the grids
    // below.
    out += lumped_windows_text(sources.lumped_windows);
    out += line_windows_text(sources.line_windows);
    // Every row of the complex-termination grids that holds a text, under its own index.
    for (const char* grid : {"ZgridCirRS", "ZgridCirRL", "ZgridTrnRS", "ZgridTrnRL"}) w.matching_grid(grid, grid);
    return out;
}

std::string lumped_windows_text(const std::array<lumped_window_save, 9>& windows) {
    std::string out;
    section_writer w(out, nullptr);
    // The shown state is copied into a plain table of 0 and 1, which the loops here test and
    // write_circuit_record receives. Windows are numbered from 1; entry 0 stays 0.
    std::uint8_t shown[slot_count] = {};
    for (int n = 1; n < slot_count; ++n) shown[n] = windows[static_cast<std::size_t>(n)].shown ? 1 : 0;
    for (int n = 1; n < slot_count; ++n) {
        if (!shown[n]) continue;
        const transfer_window_place& p = windows[static_cast<std::size_t>(n)].place;
        w.indexed("hcirdem", n, std::to_string(p.height));
        w.indexed("wcirdem", n, std::to_string(p.width));
        w.indexed("tcirdem", n, std::to_string(p.top));
        w.indexed("lcirdem", n, std::to_string(p.left));
    }
    for (int n = 1; n < slot_count; ++n) {
        if (!shown[n]) continue;
        const cir_init& b = lcirinit[n];
        w.indexed("lcirinitzoom", n, std::to_string(b.zoom));
        w.indexed("lcirinitsigdig", n, std::to_string(b.sigdig));
        // The two balance values are written only when not zero, unlike zoom and sigdig, which
        // each shown window gets.
        if (b.balcheck != 0) w.indexed("lcirinitbalcheck", n, std::to_string(b.balcheck));
        if (b.bal2check != 0) w.indexed("lcirinitbal2check", n, std::to_string(b.bal2check));
    }
    const std::pair<const char*, const circuit_table*> tables[] = {
        {"cir", &cir},       {"cir_def", &cir_def},   {"cir_bas", &cir_bas},     {"cirb", &cirb},
        {"cir_defb", &cir_defb}, {"cir2b", &cir2b}, {"cir_def2b", &cir_def2b}};
    for (const auto& [prefix, table] : tables) write_circuit_record(out, prefix, *table, cir, shown);
    write_circuit_record(out, "cir_raw", cir_raw, cir, shown);
    // These lines come after all the circuit records, so a reader that goes line by line has met a
    // window's records before its ShowCircuit line. That key has no value; its number is part of
    // the key.
    for (int n = 1; n < slot_count; ++n) {
        if (!shown[n]) continue;
        const lumped_window_save& s = windows[static_cast<std::size_t>(n)];
        w.line("ShowCircuit" + std::to_string(n), "");
        w.line("Circap" + std::to_string(n), s.caption);
        w.line("resdef" + std::to_string(n), s.restore_visible ? "1" : "0");
    }
    return out;
}

std::string line_windows_text(const std::array<line_window_save, 9>& windows) {
    std::string out;
    for (int n = 1; n < slot_count; ++n) write_line_window_block(out, n, windows[static_cast<std::size_t>(n)]);
    return out;
}

namespace {

// Used as the last number of the first group: windows 1 to 9 of active_file_order are written
// before the second part of the page keys, and those from 10 on after it.
constexpr int first_switched_cap_window = 9;

// Splits one key table in two at switched_cap_page_first_key. The flag turns on at that key and
// stays on, so a call with false writes the keys before it and a call with true writes that key
// and the ones after it. The order of the table therefore decides which part a key belongs to.
void write_page_keys(section_writer& w, bool switched_cap_page) {
    bool in_switched_cap = false;
    for (const page_key& k : active_page_keys()) {
        if (k.key == switched_cap_page_first_key) in_switched_cap = true;
        if (in_switched_cap != switched_cap_page) continue;
        switch (k.act) {
            case page_act::text: w.text(k.key, k.control); break;
            case page_act::check: w.check(k.key, k.control); break;
            case page_act::index: w.index(k.key, k.control); break;
        }
    }
}

void write_active_window_block(std::string& out, int order, const active_window_save& s) {
    // order counts from 1, as in the file's keys, while the array starts at 0.
    const std::string_view name = active_file_order[order - 1];
    const auto& rows = active_record_rows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const active_record_row& r) { return r.name == name; });
    // Nothing at all is written when the name has no row or either record is missing, so a block
    // is not left half written.
    if (row == rows.end() || s.current == nullptr || s.reference == nullptr) return;
    section_writer w(out, nullptr);
    // The row holds two separate numbers: block selects the display options here, while slot
    // selects the saved window in write_active_window_blocks. They must not be exchanged.
    const act_init& o = design_objects().active_blocks[row->block];
    const std::string stem = std::string(row->option_stem) + "_init";
    w.integer(stem + "zoom", o.zoom);
    w.integer(stem + "sigdig", o.sigdig);
    w.integer(stem + "ipart", o.ipart);
    w.integer(stem + "icap", o.icap);
    w.integer(stem + "icomp", o.icomp);
    if (o.ldispres != 0) w.integer(stem + "ldispres", o.ldispres);
    // The current record goes under the plain name and the reference under the same name with
    // "_def", so both can be told apart by key alone.
    write_active_record(out, row->name, *s.current);
    write_active_record(out, std::string(row->name) + "_def", *s.reference);
    w.indexed("hactdem", order, std::to_string(s.place.height));
    w.indexed("wactdem", order, std::to_string(s.place.width));
    w.indexed("tactdem", order, std::to_string(s.place.top));
    w.indexed("lactdem", order, std::to_string(s.place.left));
}

void write_active_window_blocks(std::string& out, const design_file_sources& sources, int first, int last) {
    const auto& rows = active_record_rows();
    for (int order = first; order <= last; ++order) {
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const active_record_row& r) { return r.name == active_file_order[order - 1]; });
        // A row may have no place among the saved windows; testing both ends of the range keeps
        // the array access below within bounds.
        if (row == rows.end() || row->slot < 0 || row->slot >= active_window_save_slots) continue;
        const active_window_save& s = sources.active_windows[static_cast<std::size_t>(row->slot)];
        if (s.written) write_active_window_block(out, order, s);
    }
}

}  // namespace

std::string active_windows_text(const design_file_sources& sources) {
    std::string out;
    section_writer w(out, sources.main);
    w.integer("ActType", active_impl_code);
    write_page_keys(w, false);
    write_active_window_blocks(out, sources, 1, first_switched_cap_window);
    write_page_keys(w, true);
    // The end is the size of the name table, so a name added at its end is written without a
    // change here.
    write_active_window_blocks(out, sources, first_switched_cap_window + 1, static_cast<int>(active_file_order.size()));
    return out;
}

std::string design_custom_text(const design_file_sources& sources) {
    std::string out;
    section_writer w(out, sources.main);
    // One line per memo line, in order; an empty memo writes none.
    for (auto [key, control] : {std::pair{"CusNum", "CusNum"}, {"CusDen", "CusDen"}})
        if (auto* memo = w.find<TMemo>(control))
            for (int i = 0; i < memo->Lines()->Count(); ++i) w.line(key, memo->Lines()->Strings(i));
    w.index("CusDef", "CusDef");
    w.index("CusTyp", "CusType");
    return out;
}

std::string design_file_text(const design_file_sources& sources) {
    // C++ does not fix in which order these calls run, only the order of their texts, so no
    // section function may rely on another having run before it. The second tank line has to stay
    // before the end line, because it counts only there.
    return design_specification_text(sources) + design_zeros_and_terminations_text(sources) +
           transfer_function_text(sources.windows) + discrete_window_text(sources.windows) + user_data_text() +
           active_windows_text(sources) + response_windows_text(sources.response_windows) + design_custom_text(sources) +
           design_closing_text() + std::string(second_tank_announcement) + "=1\nENDOFDATA=1\n";
}

std::string failure_report_tail(int failure_point, const std::string& settings_folder) {
    std::string out = "ifailpont=" + std::to_string(failure_point) + "\n";
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // The error-code forms do not throw for a folder that is missing or cannot be read: the loop
    // is skipped and the report holds just its first line. An error while stepping on ends the
    // loop and keeps the files found so far.
    for (fs::directory_iterator it(settings_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code type_ec;
        // The ending is compared by exact case, so "a.ini" is taken and "A.INI" is not. A folder
        // with such a name fails the last test, as does an entry whose type cannot be read.
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".ini") == 0 && it->is_regular_file(type_ec))
            files.push_back(it->path());
    }
    // The order in which a folder lists its files is not defined; sorting by name gives the same
    // report for the same files.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    for (const fs::path& file : files) {
        // A file that cannot be read whole within the reader's bound is left out, as one that
        // cannot be opened.
        const std::optional<std::string> bytes = calvera::platform::read_whole_file(file.string());
        if (!bytes) continue;
        // The heading is added only after the read has succeeded, so a skipped file leaves no
        // empty heading. The bytes follow unchanged, with their own line ends.
        out += "\n\n\n*** ini_file_name=" + file.filename().string() + " ***\n";
        out += *bytes;
    }
    return out;
}

}  // namespace calvera::file
