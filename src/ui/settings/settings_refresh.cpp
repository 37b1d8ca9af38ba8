// The settings dialog's refresh: its guards, its two layouts, the order of its stages and the
// first stage (working values; class, type and implementation controls; orders and taps; the
// band-pass options).
#include "ui/settings/settings_refresh.h"

#include <string>

#include "approx/main_window_controls.h"
#include "circuit/open_load.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "ui/main_window/control_set.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/permanent_forms.h"
#include "ui/settings/settings_dialog.h"
#include "ui/main_window/switched_cap_rows.h"

using namespace calvera::ui::refresh;

namespace calvera::ui::settings_refresh {

gain_edit_home& remembered_gain_edit_home() {
    static gain_edit_home home;
    return home;
}

// While the one-page design panel stands in for the dialog's pages: the panel alone, its
// frequency row just above the dialog's Save button. No stage runs and the guard stays clear.
void panel_layout(TInitialize& dl) {
    TVanterBasic& p = *dl.MainBasic;
    p.BringToFront();
    for (TControl* c : std::initializer_list<TControl*>{dl.Passive_Tabs, dl.Trans_Tabs, dl.Active_Tabs, dl.DigBox,
                                                        dl.Switch, dl.Ideal, p.TopoCirSelect, p.TopoTrnSelect,
                                                        p.TopoActSelect, p.TopoSwtSelect, p.TopoDigSelect})
        c->Hide();
    p.LinFreq->SetTop(dl.Save->Top() - p.LinFreq->Height() - 10);
    for (TControl* c : std::initializer_list<TControl*>{p.ViewGroup, p.AutoFreq, p.Minf, p.Maxf, p.ApplyFreq})
        c->SetTop(p.LinFreq->Top());
    auto* min_label = dynamic_cast<TControl*>(p.FindComponent("Minftxt"));
    auto* max_label = dynamic_cast<TControl*>(p.FindComponent("Maxftxt"));
    if (min_label) min_label->SetTop(p.Minf->Top() - min_label->Height() - 2);
    if (max_label) max_label->SetTop(p.Maxf->Top() - max_label->Height() - 2);
    p.Minf->SetHeight(row_height - 1);
    p.Maxf->SetHeight(row_height - 1);
    p.AutoFreq->Show();
    p.Minf->SetEnabled(true);
    p.Maxf->SetEnabled(true);
    const bool manual = !p.AutoFreq->Checked();
    for (TControl* c : std::initializer_list<TControl*>{p.Minf, p.Maxf, min_label, max_label})
        if (c) c->SetVisible(manual);
    p.ApplyFreq->Hide();
    p.OptionsFreq->Hide();
    for (TControl* c : std::initializer_list<TControl*>{p.BaseLumped, p.BaseDistrib, p.BaseActive, p.BaseSwCap,
                                                        p.BaseDigital})
        c->SetEnabled(true);
}

void set_class_flags(working_values& v, const std::string& text) {
    v.LP = text == "Low Pass";
    v.HP = text == "High Pass";
    v.BP = text == "Band Pass";
    v.BS = text == "Band Stop";
    v.D1 = text == "Diplexer 1";
    v.D2 = text == "Diplexer 2";
    v.LB = text == "Low/Band";
    v.HB = text == "High/Band";
    v.BB = text == "Band/Band";
    v.SS = text == "Stop/Stop";
    v.NP = text == "N-Plexer";
}

namespace {

// Step 4: the class flags from the class group's text; all clear while the class box is hidden.
void read_class_flags(TInitialize& dl, working_values& v) {
    set_class_flags(v, shown(dl.HiLoBox) ? selected_text(dl.HiLoPass) : std::string());
}

}  // namespace

// The class flags folded: multiple-band classes while "Multiple Bands" is on, single-band ones
// otherwise.
void fold_class_flags(TInitialize& dl, working_values& v) {
    if (on(dl.ClassesN)) {
        v.LB |= v.LP;
        v.HB |= v.HP;
        v.BB |= v.BP;
        v.SS |= v.BS;
        v.LP = v.HP = v.BP = v.BS = false;
    } else {
        v.LP |= v.LB;
        v.HP |= v.HB;
        v.BP |= v.BB;
        v.BS |= v.SS;
        v.LB = v.HB = v.BB = v.SS = false;
    }
}

namespace {

// Step 13: the six-item list with the diplexers for finite lumped or line terminations, else
// the four-item list; rebuilt only when its length must change.
void rebuild_class_list(TInitialize& dl, const working_values& v) {
    TStrings* items = dl.HiLoPass->Items();
    const bool six = (v.LUMP && v.RS > 0 && !calvera::loads::taken_as_open_load(v.RS, v.RL)) ||
                     (v.DIST && v.TRS > 0 && !calvera::loads::taken_as_open_load(v.TRS, v.TRL));
    int select = -1;
    if (six && items->Count() == 4) {
        replace_items(items, v.multi ? six_classes_multi : six_classes);
        if (v.LP || v.LB) select = 0;
        if (v.HP || v.HB) select = 1;
        if (v.BP || v.BB) select = 3;
        if (v.BS || v.SS) select = 4;
    } else if (!six && items->Count() == 6) {
        replace_items(items, v.multi ? four_classes_multi : four_classes);
        if (v.LP || v.LB || v.D1 || v.D2) select = 0;
        if (v.HP || v.HB) select = 1;
        if (v.BP || v.BB) select = 2;
        if (v.BS || v.SS) select = 3;
    } else {
        return;
    }
    // With no class applying (the class box hidden) the first class is chosen.
    dl.HiLoPass->SetItemIndex(select < 0 ? 0 : select);
}

// Step 7: whether the stop-band zeros complete a Butterworth or Chebyshev I design.
int effective_type(TInitialize& dl, const working_values& v) {
    if (v.t != 2 && v.t != 3) return v.t;
    if (!zeros_complete_design(on(dl.Asymmetric), v.N, v.M)) return v.t;
    return v.t == 2 ? 4 : 6;
}

}  // namespace

void first_stage(TInitialize& dl, working_values& v) {
    // 2. Resistances and order.
    // A load the design takes as open (0, or 1e12 times the source and up) is the open load, as
    // the main window stores it: the options shown are those of the design the main window gets.
    v.RS = parse_value(dl.GenResistor->Text());
    v.RL = calvera::loads::open_load(v.RS, parse_value(dl.LoadResistor->Text()));
    v.TRS = parse_value(dl.ETRg->Text());
    v.TRL = calvera::loads::open_load(v.TRS, parse_value(dl.ETRl->Text()));
    dl.LimitsBox->Show();
    dl.FreqBox->Show();
    v.N = int_of(dl.Order);

    // 3. The type names a previous distributed refresh masked.
    TStrings* types = dl.FilType->Items();
    if (types->Count() >= 12) {
        types->SetStrings(9, "Raised Cos");
        types->SetStrings(11, "Delay");
    }

    // 4, 5. Class flags; asymmetric flag and upper order.
    read_class_flags(dl, v);
    fold_class_flags(dl, v);
    v.asymmetric = on(dl.Asymmetric) && (v.BP || v.D1 || v.D2);
    v.M = v.asymmetric ? int_of(dl.OrderHi) : 0;

    // 6, 7. Type index and effective type.
    const int code = type_code_of(selected_text(dl.FilType), dl.CusDef->ItemIndex(), dl.Custom->ItemIndex());
    v.t = code < 0 ? 0 : code;
    v.e = effective_type(dl, v);

    // 8. Implementation.
    v.LUMP = v.DIST = v.ACT = v.SWC = v.DIG = false;
    dl.FilImp->Show();
    const int imp = dl.FilImp->ItemIndex();
    if (imp >= 0 && imp < dl.FilImp->Items()->Count()) {
        const std::string& text = dl.FilImp->Items()->Strings(imp);
        v.DIG = text == "Digital";
        v.LUMP = text == "Lumped";
        v.ACT = text == "Active";
        v.SWC = text == "SwCap";
        v.DIST = text == "Distrib";
    }
    dl.DipType->SetColumns(3);

    // 9. Line and lumped boxes.
    dl.TxBox->Show();
    dl.TxDielBox->SetCaption(!shown(dl.PhysType) || dl.PhysType->ItemIndex() == 0 ? "Line Parameters"
                                                                                  : "Substrate Parameters");
    // "VSG Analysis" follows its page's S-parameter button once the options stage has set it.
    if (v.LUMP) dl.PassBox->Show();

    // 10. FIR mode.
    v.fir = (v.DIG && dl.IIRFIR->ItemIndex() == 1 && shown(dl.IIRFIR)) || (v.SWC && on(dl.SwFir)) ||
            ((v.DIG || v.SWC) && v.t == 7 && custom_z_definition(dl.CusDef) && dl.CusDen->Lines()->Count() == 0);

    // 11. Active topology code.
    v.a = 0;
    if (v.ACT) {
        static constexpr int codes[] = {0, 1, 6, 2, 3, 7, 4, 5, 8};
        const int k = dl.ActType->ItemIndex();
        if (k >= 0 && k < 9) v.a = codes[k];
    } else if (v.SWC) {
        if (v.fir) {
            v.a = 10;
        } else if (dl.SwitchType->ItemIndex() == 0 || dl.SwitchType->ItemIndex() == 1) {
            v.a = 10 + dl.SwitchType->ItemIndex();
        }
    }

    // 12. Multiple bands.
    dl.ClassesN->SetVisible(shown(dl.HiLoBox) && dl.HiLoPass->Enabled() && !v.DIST && !v.fir && v.t != 8 && v.t != 9 &&
                            v.t != 10);
    v.multi = on(dl.ClassesN);

    // 13, 14. The class list and its captions for the multiple-band state.
    rebuild_class_list(dl, v);
    switch_class_texts(dl.HiLoPass->Items(), v.multi);

    // 15. Implementation pages.
    for (TControl* page :
         std::initializer_list<TControl*>{dl.DigBox, dl.Active_Tabs, dl.Passive_Tabs, dl.Switch, dl.Trans_Tabs})
        page->SetVisible(!vanter_mode);

    // 16. Custom Z-domain design; the IIR/FIR choice.
    // The third definition is "ActZ" on these pages whatever it is labelled yet (the label follows
    // the page only in the custom-box stage below).
    v.actz = (v.DIG || v.SWC) && v.t == 7 && custom_z_definition(dl.CusDef);
    dl.IIRFIR->SetVisible(!((v.DIG && v.t == 7) || v.actz));

    // 17. Digital transform code.
    if (v.DIG) {
        static constexpr int codes[] = {0, 1, 4, 2, 3};
        const int k = dl.Digital->ItemIndex();
        v.d = k >= 0 && k < 5 ? codes[k] : k;
        dl.Invarmod->SetVisible(!v.fir && (v.d == 2 || v.d == 3));
        if (on(dl.Invarmod)) v.d += 3;
    } else if (v.SWC) {
        const int k = dl.SwDigital->ItemIndex();
        v.d = k == 4 ? 5 : k == 5 ? 6 : k;
    } else {
        v.d = 0;
    }

    // 18. Zero-kind counts.
    v.axis_zeros = v.negative_zeros = v.complex_zeros = 0;
    for (int k = 1; k <= zerosor(); ++k) {
        if (zeroscoim(k) != 0) {
            ++v.complex_zeros;
        } else if (zerosco(k) < 0) {
            ++v.negative_zeros;
        } else if (zerosco(k) > 0) {
            ++v.axis_zeros;
        }
    }

    // 19. FIR window and sampling controls.
    v.f = v.fir ? (v.DIG ? dl.FIRType->ItemIndex() : dl.SwFIRType->ItemIndex()) : -1;
    dl.Frequency->SetEnabled(!(v.DIG && v.fir && v.f >= 13));
    dl.Srate->SetEnabled(!(v.SWC && v.fir && v.f >= 13));
    dl.Digital->SetVisible(!v.fir && !v.actz);
    dl.FIRType->SetVisible(v.fir && !v.actz);

    // 20. The gain edit's home, remembered once per run.
    gain_edit_home& home = remembered_gain_edit_home();
    if (!home.top) home.top = dl.Sgain->Top();
    if (!home.left) home.left = dl.Sgain->Left();

    // 21. Orders and taps.
    if (v.fir && v.DIG) {
        dl.Order->Hide();
        dl.Nataps->Hide();
        dl.Ntaps->Show();
        dl.FIRType->BringToFront();
        dl.SwFIRType->SendToBack();
        v.N = int_of(dl.Ntaps);
    } else if (v.fir) {
        dl.Order->Hide();
        dl.Ntaps->Hide();
        dl.Nataps->Show();
        dl.SwFIRType->BringToFront();
        dl.FIRType->SendToBack();
        place_switched_cap_rows(dl, true, {*home.left, *home.top});
        dl.SwFIRopt->SendToBack();
        dl.Sgain->BringToFront();
        v.N = int_of(dl.Nataps);
    } else if (v.t == 11) {
        v.N = int_of(dl.MagOrder);
        const bool zeros = dl.MagTrZ->Checked();
        for (TControl* c : std::initializer_list<TControl*>{dl.MagZ, dl.MagZtxt, dl.Zeromin, dl.Zeromintxt,
                                                            dl.Zeromintxt2, dl.Zeromax, dl.Zeromaxtxt, dl.Zeromaxtxt2})
            c->SetVisible(zeros);
    } else {
        dl.Order->Show();
        dl.Ntaps->Hide();
        dl.Nataps->Hide();
        dl.FIRType->SendToBack();
        dl.SwFIRType->SendToBack();
        v.N = int_of(dl.Order);
    }
    if (!v.fir) place_switched_cap_rows(dl, false, {*home.left, *home.top});
    if (v.fir && v.t == 7) v.N = dl.CusNum->Lines()->Count();
    if (v.fir) v.N -= 1;
    dl.MultiSelect->Hide();
    dl.MultiBox->Hide();
    dl.NPlexBox->Hide();

    // 22. Band-pass options.
    dl.Asymmetric->SetVisible(!v.fir && (v.D1 || (v.BP && between(v.t, 2, 6))));
    dl.ConstrictPassband->SetVisible((v.t == 3 || v.t == 4 || v.t == 6) && !v.fir && v.N > 2 && !on(dl.Asymmetric));
    dl.BandSelect->SetVisible(on(dl.ConstrictPassband) && v.t == 6);
    dl.ZigZag->SetVisible(v.BP && v.LUMP && is_even(v.N) && v.N > 2 && between(v.e, 4, 6) &&
                          (!on(dl.Asymmetric) || v.N == v.M));
    dl.FCon->SetVisible(on(dl.ConstrictPassband));
}

}  // namespace calvera::ui::settings_refresh

void TInitialize::RefreshControls() {
    using namespace calvera::ui::settings_refresh;
    if (init_refresh_guard || LoadingSettings) return;
    if (vanter_mode && MainBasic != nullptr) {
        panel_layout(*this);
        substrate_rows(*this);
        return;
    }
    // 1. The pages show; the guard is taken and put back on every way out, also when a rule
    // throws (a guard left set would make every later refresh of the dialog return at once).
    for (TControl* page :
         std::initializer_list<TControl*>{Passive_Tabs, Trans_Tabs, Active_Tabs, DigBox, Switch, Ideal})
        page->Show();
    byte_guard guard(init_refresh_guard, std::uint8_t{1});
    working_values v;
    first_stage(*this, v);
    option_stage(*this, v);
    band_stage(*this, v);
    last_stage(*this, v);
    // As on the main window, the automatically placed controls close up around the ones this
    // refresh hid, and the spin bars follow their edits to the new places.
    calvera::ui::refresh::lay_out_controls(*this);
    calvera::ui::refresh::attach_spin_bars(*this);
}

void TInitialize::RefreshMatchingPanel() {
    if (Initialize == nullptr) return;
    calvera::ui::settings_refresh::matching_group(*Initialize);
}

void refresh_settings_dialog_if_shown() {
    if (Initialize != nullptr && Initialize->Visible()) Initialize->RefreshControls();
}
