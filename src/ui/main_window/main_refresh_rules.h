#pragma once
// Small predicates the steps of the main window's control refresh share: the class and
// implementation of the design, the stop-band zero list and the way options are read. A check
// box counts as checked only while it is also visible (`on`); `ticked` reads its own state.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "approx/zero_table.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "file/layout_file.h"
#include "platform/controls_extra.h"
#include "platform/controls_reading.h"
#include "platform/controls_std.h"
#include "platform/controls_view.h"
#include "ui/control_helpers.h"
#include "ui/main_window/control_set.h"

namespace calvera::ui::refresh {

inline bool on(const TCheckBox* box) { return is_checked_and_visible(box); }
inline bool ticked(const TCheckBox* box) { return box->Checked(); }
inline bool shown(const TControl* control) { return control->Visible(); }

// The C conversion of a control's text to an integer, held within the int range.
inline int int_of(const TControl* control) { return file::parse_int(control->Text()); }

inline bool is_even(int n) { return n % 2 == 0; }
inline bool is_odd(int n) { return n % 2 != 0; }
inline bool between(int v, int lo, int hi) { return v >= lo && v <= hi; }

// ---- class and implementation
inline bool low_pass() { return lopas != 0; }
inline bool high_pass() { return hipas != 0; }
inline bool band_pass() { return bpass != 0; }
inline bool band_stop() { return bstop != 0; }
inline bool diplexer_1() { return diplex != 0; }
inline bool diplexer_2() { return diplex2 != 0; }
inline bool diplexer() { return diplex != 0 || diplex2 != 0; }
inline bool band_band() { return bpassN != 0; }
inline bool multi_band_class() { return lopasN != 0 || hipasN != 0 || bpassN != 0 || bstopN != 0; }

inline bool lumped() { return implementation.passive != 0; }
inline bool active() { return implementation.active != 0; }
inline bool switched_cap() { return implementation.switchcap != 0; }
inline bool distributed() { return implementation.transline != 0; }
inline bool digital() { return implementation.digital != 0; }
inline bool fir() { return fir_mode != 0; }

// The lumped source is finite: a source resistance above 0 whose load is not the open load.
inline bool finite_source() { return rgvalue > 0 && !calvera::loads::taken_as_open_load(rgvalue, rlvalue); }

// The type code of a "Filter Type" item text; -1 for any other text.
inline int type_code_of(const std::string& text, int cusdef_index, int custom_index) {
    static constexpr std::array<std::pair<const char*, int>, 11> codes{{{"Gaussian", 0},
                                                                        {"Bessel", 1},
                                                                        {"Butterworth", 2},
                                                                        {"Legendre", 12},
                                                                        {"Chebyshev I", 3},
                                                                        {"Chebyshev II", 4},
                                                                        {"Hourglass", 5},
                                                                        {"Elliptic", 6},
                                                                        {"Raised Cos", 10},
                                                                        {"Matched", 8},
                                                                        {"Delay", 9}}};
    if (text == "Custom") return cusdef_index == 1 && custom_index == 1 ? 11 : 7;
    for (const auto& [name, code] : codes) {
        if (text == name) return code;
    }
    return -1;
}

// The first frequency edit holds a time (a rise or delay time) for the time-domain types and the
// matched and delay FIR windows. Decided by the type code, never by the item's place in the list.
inline bool first_entry_is_time(int type_code, bool fir_design, int fir_window) {
    return fir_design ? fir_window > 12 : type_code == 8 || type_code == 9;
}

// ---- rules the main window's refresh and the settings dialog's refresh share

// The text of the diplexer items of the class list while the list shows the multiple-band classes.
inline constexpr const char* multi_band_dashes = "----------------";  // 16
// The text of an active topology the design cannot use.
inline constexpr const char* blanked_topology = "--------------";  // 14

// The class items' single-band and multi-band texts.
struct text_pair {
    const char* single;
    const char* multi;
};

// Replaces the items inside one update, so nothing runs and the selection stays in range.
template <class Container>
void replace_items(TStrings* items, const Container& texts) {
    items->BeginUpdate();
    items->Clear();
    for (const char* t : texts) items->Add(t);
    items->EndUpdate();
}

// An item that holds one text of its pair gets the other when the multiple-band state asks for
// it; an item holding neither keeps its text.
inline void switch_text(TStrings* items, int index, const text_pair& pair, bool multi) {
    if (index < 0 || index >= items->Count()) return;
    const std::string& now = items->Strings(index);
    if (multi && now == pair.single) items->SetStrings(index, pair.multi);
    if (!multi && now == pair.multi) items->SetStrings(index, pair.single);
}

// The class texts follow the multiple-band state, in place: low pass, high pass, the first
// diplexer, the band pass item (index 3 of a six-item list, else 2) and the two after it.
inline void switch_class_texts(TStrings* items, bool multi) {
    const int band = items->Count() == 6 ? 3 : 2;
    switch_text(items, 0, {"Low Pass", "Low/Band"}, multi);
    switch_text(items, 1, {"High Pass", "High/Band"}, multi);
    switch_text(items, 2, {"Diplexer 1", multi_band_dashes}, multi);
    switch_text(items, band, {"Band Pass", "Band/Band"}, multi);
    switch_text(items, band + 1, {"Band Stop", "Stop/Stop"}, multi);
    switch_text(items, band + 2, {"Diplexer 2", multi_band_dashes}, multi);
}

// The six-item class list (with the diplexers) and the four-item list, single- or multiple-band.
inline constexpr std::array<const char*, 6> six_classes{"Low Pass",  "High Pass", "Diplexer 1",
                                                        "Band Pass", "Band Stop", "Diplexer 2"};
inline constexpr std::array<const char*, 6> six_classes_multi{"Low/Band",  "High/Band", multi_band_dashes,
                                                              "Band/Band", "Stop/Stop", multi_band_dashes};
inline constexpr std::array<const char*, 4> four_classes{"Low Pass", "High Pass", "Band Pass", "Band Stop"};
inline constexpr std::array<const char*, 4> four_classes_multi{"Low/Band", "High/Band", "Band/Band", "Stop/Stop"};

// The number of stop-band zeros that complete one leg of order n.
inline int half_order(int n) { return is_even(n) ? (n - 2) / 2 : (n - 1) / 2; }

// Whether the entered stop-band zeros complete a Butterworth or Chebyshev I design of order n
// (upper order m of an asymmetric one) into a Chebyshev II or Elliptic one: all zeros on the
// frequency axis, half the order of each leg of them (zeros above 1 belong to the upper leg).
inline bool zeros_complete_design(bool asymmetric_checked, int n, int m) {
    if (splane_drag) return true;
    const int count = zerosor();
    if (count == 0) return false;
    auto plain = [](int k) { return zerosco(k) > 0 && zeroscoim(k) == 0; };
    if (asymmetric_checked) {
        if (is_even(n) != is_even(m)) return false;
        int upper = 0;
        int lower = 0;
        for (int k = 1; k <= count; ++k) {
            if (!plain(k)) return false;
            (zerosco(k) > 1 ? upper : lower) += 1;
        }
        return upper == half_order(n) && lower == half_order(m);
    }
    for (int k = 1; k <= count; ++k) {
        if (!plain(k)) return false;
    }
    return count == half_order(n);
}

// The column words of row 0 of a complex-termination grid, columns 1 and 2, for the definition
// text ("Polar", "Cartesian", "Parallel") and the reactance text ("Reac", "Ind", "Cap"); false
// (the cells keep their text) when neither applies.
inline bool termination_headers(const std::string& zdef, const std::string& xdef, bool source, std::string& first,
                                std::string& second) {
    const std::string side = source ? "Zsrc" : "Zld";
    const char* words[2] = {nullptr, nullptr};
    if (zdef == "Polar") {
        words[0] = " (Mag)";
        words[1] = " (Deg)";
    } else if (xdef == "Reac") {
        words[0] = " (Re)";
        words[1] = " (im)";
    } else if (xdef == "Ind") {
        words[0] = " (R)";
        words[1] = " (H)";
    } else if (xdef == "Cap") {
        words[0] = " (R)";
        words[1] = " (C)";
    } else {
        return false;
    }
    first = side + words[0];
    second = side + words[1];
    return true;
}

// The frequency word of column 0 of the termination and matching grids.
inline const char* frequency_header(int radhz_index) { return radhz_index != 0 ? "Freq (Hz)" : "Frq (R/S)"; }

// Row 0 of the matching grids: source real and imaginary, load real and imaginary, by the
// "JX Definition" item (an index outside the list reads as "Reactance").
inline const std::array<const char*, 4>& matching_reactive_headers(int xdef_index) {
    static constexpr std::array<std::array<const char*, 4>, 3> words{{{"Zsrc (re)", "Zsrc (im)", "Zld (re)", "Zld (im)"},
                                                                      {"Zsrc (R)", "Zsrc (H)", "Zld (R)", "Zld (H)"},
                                                                      {"Zsrc (R)", "Zsrc (F)", "Zld (R)", "Zld (F)"}}};
    return words[static_cast<std::size_t>(xdef_index >= 0 && xdef_index < 3 ? xdef_index : 0)];
}

// ---- control lists both refreshes walk (Set: the main window or the settings dialog)

// Each spin bar beside its edit (its height, top and visibility), the topology bar beside its combo.
template <class Set>
void attach_spin_bars(Set& s) {
    const std::pair<TControl*, TScrollBar*> bars[] = {
        {s.Order, s.OrderTab},       {s.OrderHi, s.OrderHiTab},   {s.Nequ, s.NequTab},         {s.Tele, s.TeleTab},
        {s.ZorCirRL, s.ZorCirRLTab}, {s.ZorCirRS, s.ZorCirRSTab}, {s.ZorTrnRL, s.ZorTrnRLTab}, {s.ZorTrnRS, s.ZorTrnRSTab},
        {s.MagZ, s.MagZTab},         {s.MagOrder, s.MagOrderTab}, {s.Ntaps, s.NtapsTab},       {s.Nataps, s.NatapsTab},
        {s.FIRtaps, s.FIRtapsTab},   {s.FCon, s.FConTab}};
    for (const auto& [edit, bar] : bars) attach_spin_bar(edit, bar);
    attach_side_control(s.ETDistribTop, s.ETDistribTopTab);
}

// Every edit one row high less one pixel; the labels of the digital rate and the graph limits
// less three.
template <class Set>
void set_standard_heights(Set& s, int row) {
    for (TControl* c : std::initializer_list<TControl*>{
             s.Order, s.Ntaps, s.Nataps, s.OrderHi, s.F1, s.F1m, s.F2, s.FCon, s.F3, s.F3a, s.F4, s.AlpCos, s.BWd,
             s.Minf, s.Maxf, s.Mint, s.Maxt, s.DataRate, s.GenResistor, s.LoadResistor, s.FIRtaps, s.Frequency,
             s.ZTerm, s.Ripple, s.RipRat, s.CutOffAtten, s.Dbw1, s.Dbw2, s.Dcen1, s.Dcen2, s.Lqdef, s.Cqdef, s.Lrsdef,
             s.Crsdef, s.Lrpdef, s.Crpdef, s.LXdef, s.CXdef, s.ETlq, s.ETcq, s.ETls, s.ETcs, s.Strip_Thick,
             s.Diel_Height, s.Diel_Height2, s.Cover_Height, s.Suspend_Height, s.Strip_Resis, s.Diel_Loss, s.ETlp,
             s.ETcp, s.ETlXr, s.ETcXr, s.Nequ, s.Equdb, s.NPlexLeg, s.NPlexTotal, s.Again, s.Arcon, s.Acomp, s.Orout,
             s.Orin, s.Ocin, s.Ogain, s.Obw, s.SWrout, s.SWrin, s.SWcin, s.SWgain, s.SWslew, s.SWclip, s.Ndel,
             s.Ndel2, s.ETnull, s.ETRo, s.ETGo, s.ETVo, s.ETSo, s.ETRg, s.ETRl, s.ETZo, s.Sgain, s.Sccon, s.Srate,
             s.MagOrder, s.MaxQ, s.MinQ, s.MagZ, s.Zeromin, s.Zeromax, s.WidMax, s.WidMin, s.GapMax, s.GapMin,
             s.AngMax, s.AngMin, s.Tele, s.ETHWidval, s.ETHgap, s.ETRHgap, s.ETZval, s.HairExt})
        c->SetHeight(row - 1);
    for (TControl* c : std::initializer_list<TControl*>{s.Frequencytxt1, s.Minftxt, s.Maxftxt, s.Minttxt, s.Maxttxt})
        c->SetHeight(row - 3);
}

// The filter-only controls of the lumped and line pages that a matching design does not use.
template <class Set>
void hide_filter_only_controls(Set& s) {
    for (TControl* c : std::initializer_list<TControl*>{
             s.TxBox, s.PassBox, s.MatchZ, s.CapGround, s.BridgeT, s.PasHiLo, s.PasHiLo2, s.ZigZag, s.ZigRes,
             s.ComplexCir, s.CirCompSrc, s.CirCompLoad, s.EqualInd, s.Zquen, s.Qcomp, s.MinInd,
             s.GenResistor, s.GenResistortxt, s.LoadResistor, s.LoadResistortxt, s.ComplexTrn, s.Tshunt, s.Tseries,
             s.ETsegs, s.ETequal, s.ETequalFin, s.ETostub, s.Tquen, s.ETOptimize, s.ETnull, s.ETnulltxt, s.ETcomb,
             s.ETRg, s.Trgtxt, s.ETRl, s.Trltxt, s.TrnCompSrc, s.TrnCompLoad, s.ETfixwid, s.ETrad, s.ETdel,
             s.ETsplit, s.ETSo, s.Tsegtxt, s.ETDistribTop, s.ETDistribToptxt, s.ETViaEnds, s.ETStubEqu,
             s.ETWideBand, s.ETPinned, s.ETTapped, s.ETSetZ, s.ETSetHgap, s.ETHgap, s.ETRHgap, s.ETHWidval, s.ETZval,
             s.ETSetAlias})
        c->Hide();
}

// Row 0 of the two matching grids for the "Z Definition", "JX Definition" and frequency-unit items.
template <class Set>
void set_matching_headers(Set& s) {
    const auto& reactive = matching_reactive_headers(s.Xdef->ItemIndex());
    const char* frequency = frequency_header(s.RadHz->ItemIndex());
    const bool polar = s.Zdef->ItemIndex() == 0;
    s.Zgrid->SetCells(0, 0, frequency);
    s.Zgrid->SetCells(1, 0, polar ? "Zsrc (Mag)" : reactive[0]);
    s.Zgrid->SetCells(2, 0, polar ? "Zsrc (Deg)" : reactive[1]);
    s.Zgrid->SetCells(3, 0, polar ? "Zld (Mag)" : reactive[2]);
    s.Zgrid->SetCells(4, 0, polar ? "Zld (Deg)" : reactive[3]);
    s.ZTgrid->SetCells(0, 0, frequency);
    s.ZTgrid->SetCells(1, 0, polar ? "Zld (Mag)" : reactive[2]);
    s.ZTgrid->SetCells(2, 0, polar ? "Zld (Deg)" : reactive[3]);
}

// The page of the implementation in front; each tab control shows with its implementation and
// brings the group of its current tab to the front (no tab selected, or no tabs, counts as the
// first).
template <class Set>
void pages_in_front(Set& s, bool dig, bool lump, bool act, bool swc, bool dist) {
    if (dig) {
        s.DigBox->BringToFront();
    } else if (lump) {
        s.Passive_Tabs->BringToFront();
    } else if (act) {
        s.Active_Tabs->BringToFront();
    } else if (swc) {
        s.Switch->BringToFront();
    } else if (dist) {
        s.Trans_Tabs->BringToFront();
    } else {
        s.Ideal->BringToFront();
    }
    s.Passive_Tabs->SetVisible(lump);
    s.Trans_Tabs->SetVisible(dist);
    s.Active_Tabs->SetVisible(act);
    auto raise = [](TTabControl* tabs, std::initializer_list<TControl*> groups) {
        if (!tabs->Visible()) return;
        int index = tabs->Tabs()->Count() == 0 ? 0 : tabs->TabIndex();
        if (index < 0) index = 0;
        if (index < static_cast<int>(groups.size())) groups.begin()[index]->BringToFront();
    };
    raise(s.Passive_Tabs, {s.Pass_Set, s.Pass_Ele});
    raise(s.Trans_Tabs, {s.Trans_Set, s.Trans_Sub, s.Trans_Geo, s.Trans_Radial, s.Trans_Ele});
    raise(s.Active_Tabs, {s.Act_Set, s.Act_Ele});
}

// The hints of the stop-band edits for the stop-band definition in force: the edit alone, the
// low-pass leg and the high-pass leg of an asymmetric design; nullptr when no definition is set.
struct stop_band_hints {
    const char* alone;
    const char* low_leg;
    const char* high_leg;
};
inline const stop_band_hints* stop_band_hints_for(bool attenuation, bool frequency, bool ratio) {
    static constexpr stop_band_hints attenuation_hints{"Enter Stop Band Attenuation",
                                                       "Enter Low Pass Leg Stop Band Attenuation",
                                                       "Enter High Pass Leg Stop Band Attenuation"};
    static constexpr stop_band_hints frequency_hints{"Enter Stop Band Frequency",
                                                     "Enter Low Pass Leg Stop Band Frequency",
                                                     "Enter High Pass Leg Stop Band Frequency"};
    static constexpr stop_band_hints ratio_hints{"Enter Normalized Stop Band Ratio (Ws/Wp)",
                                                 "Enter Low Pass Leg Normalized Stop Band Ratio (Ws/Wp)",
                                                 "Enter High Pass Leg Normalized Stop Band Ratio (Ws/Wp)"};
    if (attenuation) return &attenuation_hints;
    if (frequency) return &frequency_hints;
    if (ratio) return &ratio_hints;
    return nullptr;
}

// The band-pass Chebyshev I design with zeros off the frequency axis.
inline bool bad_zero_state() {
    if (!band_pass() || itype != 3 || norderhi != 0) return false;
    for (int k = 1; k <= zerosor(); ++k) {
        if ((zerosco(k) > 0 && zeroscoim(k) != 0) || zerosco(k) < 0) return true;
    }
    return false;
}

// The width an item of the group needs beside its indicator, for its widest item.
inline int widest_item(const TRadioGroup* group) {
    const TFont& font = *group->Font();
    int widest = 0;
    for (int i = 0; i < group->Items()->Count(); ++i)
        widest = std::max(
            widest, check_caption_left(font) + measure_text(font, strip_accelerators(group->Items()->Strings(i))).cx);
    return widest;
}

// The most columns, up to wanted, in whose cells every item of the group fits beside its
// indicator (cells as the group lays them out); at least one.
inline int columns_holding_items(const TRadioGroup* group, int wanted) {
    const int widest = widest_item(group);
    for (int columns = wanted; columns > 1; --columns) {
        if (widest <= (group->Width() - 10) / columns) return columns;
    }
    return 1;
}

// The rows of a radio group at its columns set a height for them.
inline void fit_height_to_rows(TRadioGroup* group) {
    const int columns = std::max(group->Columns(), 1);
    const int rows = (group->Items()->Count() + columns - 1) / columns;
    group->SetHeight(group_caption_height(*group->Font()) + 5 + rows * check_indicator_size);
}

// The "Diplxer Type" choice, in the box's face at its table width, takes the most columns (up
// to three) in which its items fit and is as high as its rows then need: one row of three
// leaves the options below it a row more.
inline void fit_diplexer_type(TRadioGroup* group) {
    group->Font()->SetName(group->Parent()->Font()->Name());
    group->SetWidth(calvera::ui::spec_width("DipType"));
    group->SetColumns(columns_holding_items(group, 3));
    fit_height_to_rows(group);
}

// The width a radio group needs to show its caption and its items in one column.
inline int one_column_width(const TRadioGroup* group) {
    const TFont& font = *group->Font();
    return std::max(group_caption_left + measure_text(font, strip_accelerators(group->Caption())).cx + 2,
                    10 + widest_item(group));
}

// The stop-band choice and the band definition share the top of the options column. When both
// show (a band design given by its stop band), they stand side by side, one column each: the
// stop-band choice keeps its right edge, the band definition ends one pixel before it; the
// options then flow below the two. Otherwise each has its own place back (the band definition
// its home, the stop-band choice its left and top with two columns, its right edge kept). The
// main window and the settings dialog place them so.
inline void place_band_choices(TRadioGroup* stop_band, TRadioGroup* band_definition, const TRect& home) {
    const int right = stop_band->Left() + stop_band->Width();
    const bool both = stop_band->Visible() && band_definition->Visible();
    if (!both) {
        stop_band->SetColumns(2);
        stop_band->SetBounds(home.Left, home.Top, right - home.Left, home.Height());
        band_definition->SetBounds(home.Left, home.Top, home.Width(), home.Height());
        return;
    }
    stop_band->SetColumns(1);
    const int rows = std::max(stop_band->Items()->Count(), 2);
    const int stop_width = one_column_width(stop_band);
    const int stop_height = group_caption_height(*stop_band->Font()) + 5 + rows * check_indicator_size;
    stop_band->SetBounds(right - stop_width, home.Top, stop_width, std::max(stop_height, home.Height()));
    const int definition_width = std::max(one_column_width(band_definition), right - stop_width - 1 - home.Left);
    band_definition->SetBounds(right - stop_width - 1 - definition_width, home.Top, definition_width, home.Height());
}

// The automatic layout of the main window's and the settings dialog's controls, run at the end
// of their refresh. A Filter Attributes box that holds its options in none of its layouts (the
// second diplexer with "% of Band" or "Ripple Def.") makes room, one step at a time, the least
// first, until they fit:
// 1. the band-stop width edit goes up to the ripple's row when that row is free, so that the
//    rows below the edits start higher;
// 2. "Diplxer Type" takes the three columns the implementation step gives it in one row, in the
//    narrow face and as wide as its items then need (ending at the box's edge).
// When the box still does not hold them, both steps are undone. Then
// 3. "Stop Band", alone at the top of the options column, takes one row of its three items in
//    the narrow face, as wide as they need (keeping its right edge), so the options start higher;
//    undone when the box still does not hold them;
// 4. with "Stop Band" so, a diplexer's two band widths ("BP 2", "Triplexer 2") share one row,
//    each caption (in the narrow face) before its edit, so the options start a row higher still;
//    undone when the box still does not hold them.
// Every state that fits keeps the places the table and the flow give it; the faces and rows the
// steps change are put back at the start of every layout.
inline void lay_out_controls(calvera::ui::ControlSet& s) {
    const TRect stop_ratio = calvera::ui::spec_place("F3a");
    const TRect ripple = calvera::ui::spec_place("Ripple");
    const int label_offset = calvera::ui::spec_place("F3atxt").Top - stop_ratio.Top;
    const auto put_band_stop_width = [&](int top) {
        s.BWd->SetTop(top);
        s.BWdtxt->SetTop(top + label_offset);
    };
    // The outer band width shares the high stop ratio's row; when both show (an asymmetric first
    // diplexer "BP 1") it takes the row below.
    const int band_stop_top = stop_ratio.Top + (shown(s.F3a) ? calvera::ui::spec_place("F3a").Top - calvera::ui::spec_place("F3").Top : 0);
    put_band_stop_width(band_stop_top);
    if (shown(s.DipType)) fit_diplexer_type(s.DipType);
    s.StopBand->Font()->SetName(s.FilAttBox->Font()->Name());
    const auto band_widths_in_one_row = [&](bool one_row) {
        for (TControl* caption : {static_cast<TControl*>(s.Dbw1txt), static_cast<TControl*>(s.Dbw2txt)})
            caption->Font()->SetName(one_row ? calvera::ui::narrow_font_name : s.FilAttBox->Font()->Name());
        s.join_row(s.Dbw2txt, one_row);
    };
    band_widths_in_one_row(false);
    place_band_choices(s.StopBand, s.BWcorners, calvera::ui::spec_place("StopBand"));
    s.reflow();
    if (!s.overfull(s.FilAttBox)) return;
    bool moved = false;
    if (shown(s.BWd) && !shown(s.Ripple) && !shown(s.RipRat) && !shown(s.Rippletxt)) {
        put_band_stop_width(ripple.Top);
        moved = true;
        s.reflow();
        if (!s.overfull(s.FilAttBox)) return;
    }
    if (shown(s.DipType) && columns_holding_items(s.DipType, 3) < 3) {
        s.DipType->Font()->SetName(calvera::ui::narrow_font_name);
        s.DipType->SetWidth(std::max(s.DipType->Width(), 10 + 3 * widest_item(s.DipType)));
        s.DipType->SetColumns(3);
        fit_height_to_rows(s.DipType);
        moved = true;
        s.reflow();
        if (!s.overfull(s.FilAttBox)) return;
    }
    if (moved) {
        put_band_stop_width(band_stop_top);
        fit_diplexer_type(s.DipType);
        s.reflow();
    }
    // The stop-band choice alone at the top of the options column in one row of its three items,
    // in the narrow face and as wide as they need, keeping its right edge; and back.
    const bool stop_band_alone = shown(s.StopBand) && !shown(s.BWcorners);
    const auto stop_band_in_one_row = [&] {
        const int right = s.StopBand->Left() + s.StopBand->Width();
        s.StopBand->Font()->SetName(calvera::ui::narrow_font_name);
        const int width = std::max(s.StopBand->Width(), 10 + 3 * widest_item(s.StopBand));
        s.StopBand->SetBounds(right - width, s.StopBand->Top(), width, s.StopBand->Height());
        s.StopBand->SetColumns(3);
        fit_height_to_rows(s.StopBand);
    };
    const auto stop_band_back = [&] {
        s.StopBand->Font()->SetName(s.FilAttBox->Font()->Name());
        place_band_choices(s.StopBand, s.BWcorners, calvera::ui::spec_place("StopBand"));
    };
    if (stop_band_alone) {
        stop_band_in_one_row();
        s.reflow();
        if (!s.overfull(s.FilAttBox)) return;
        stop_band_back();
        s.reflow();
    }
    if (stop_band_alone && shown(s.Dbw1) && shown(s.Dbw2)) {
        stop_band_in_one_row();
        band_widths_in_one_row(true);
        s.reflow();
        if (!s.overfull(s.FilAttBox)) return;
        band_widths_in_one_row(false);
        stop_band_back();
        s.reflow();
    }
    if (!shown(s.Dbw1) || !s.overfull(s.FilAttBox)) return;
    // The band widths of a diplexer's two bands ("BP 2", "Triplexer 2") flow as the first options;
    // where the options fit in none of the steps above (no state the window offers today), they
    // go back beside the centre-frequency edits, where the form puts them, and the options flow
    // without them.
    TControl* const widths[] = {s.Dbw1txt, s.Dbw1, s.Dbw2txt, s.Dbw2};
    for (TControl* c : widths) c->SetVisible(false);
    s.reflow();
    for (TControl* c : widths) c->SetVisible(true);
    const TRect first = calvera::ui::spec_place("F1"), second = calvera::ui::spec_place("F2");
    const int label_top = calvera::ui::spec_place("F1txt").Top - first.Top;
    s.Dbw1->SetBounds(first.Right + 4, first.Top, 40, first.Height());
    s.Dbw2->SetBounds(second.Right + 4, second.Top, 40, second.Height());
    s.Dbw1txt->SetBounds(first.Right + 4, first.Top + label_top, s.Dbw1txt->Width(), s.Dbw1txt->Height());
    s.Dbw2txt->SetBounds(second.Right + 4, second.Top + label_top, s.Dbw2txt->Width(), s.Dbw2txt->Height());
}

// The Gaussian "Transition" choice shares the stop-band choice's place; when the band definition
// (or the band-width edits) may show there, it goes below them, inside the Filter Attributes box,
// where the options flow around it. It goes by the band definition's own place (home), which
// the band definition has whenever the transition shows (no stop band beside it), so that a
// refresh never places it by where the previous one left the band definition. The main window
// and the settings dialog place it so.
inline void place_transition_choice(TControl* transition, const TRect& home, bool definition_shows) {
    transition->SetLeft(home.Left);
    transition->SetTop(definition_shows ? home.Bottom + 1 : home.Top);
}

}  // namespace calvera::ui::refresh
