// The main window's control refresh: its guards and the order of its steps. The rules of the
// steps are in main_refresh_codes.cpp (class, type and design codes), main_refresh_spec.cpp
// (the specification page) and main_refresh_pages.cpp (the implementation pages).
#include <cstdint>

#include "design/mode_flags.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/main_window/control_set.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/refresh_state.h"

void TMain::RefreshControls() {
    using namespace calvera::ui::refresh;
    // 1. Guards.
    if (refresh_hold || refresh_nesting || settings_loading || refresh_running) return;
    // The bytes set here are put back on every way out, also when a step throws: the exception
    // still reaches the handler that asked for the refresh, but no guard stays set behind it (a
    // guard left set would make every later refresh and change handler return at once for good).
    byte_guard running(refresh_running, std::uint8_t{1});
    byte_guard updating(controls_updating, std::uint8_t{1});

    // 2. The frequency and graph-limit boxes; the mask over the pages of an embedded-windows frame.
    LimitsBox->Show();
    FreqBox->Show();
    if (FormStyle() == fsMDIForm && !vanter_mode) PanelMask->Show();

    // 3. Outer guard; no automatic update starts from here.
    byte_guard nesting(refresh_nesting, std::uint8_t{1});
    byte_guard automatic(auto_update, std::uint8_t{0});

    // 4. Implementation.
    if (!displays_regraphing) refresh_implementation_flags();

    // 5. Ideal-response boxes of the line and lumped pages.
    TxBox->Show();
    refresh_line_frame();
    if (lumped()) {
        GenBias->SetVisible(ReflS->Visible());
        PassBox->Show();
    }

    // 6, 7. The one-page panel.
    refresh_panel_buttons();
    if (!resize_running && !vanter_mode) vanter_design_current = 0;

    // 8. FIR design and active implementation code.
    refresh_fir_and_active_codes();

    // 9. Multiple bands (as the last refresh left the type) and the class list.
    refresh_multiple_bands(itype, ftype);
    if (!displays_regraphing) refresh_class_list();

    // 10. The stacked implementation pages; step 17 brings the right one to the front.
    for (TControl* page : {static_cast<TControl*>(DigBox), static_cast<TControl*>(Active_Tabs),
                           static_cast<TControl*>(Passive_Tabs), static_cast<TControl*>(Switch),
                           static_cast<TControl*>(Trans_Tabs)})
        page->Show();

    // 11. Filter type, effective type, digital codes and order.
    refresh_type_codes();

    // 12. Specification options, first block.
    refresh_options_first();
    refresh_pass_hilo_options();
    settle_high_order();
    refresh_order_options();
    refresh_prototype_options();

    // 13. Active and switched-capacitor pages; zero sequencing of the lumped page.
    refresh_active_page();
    refresh_switched_cap_page();

    // 14. Line page, first block.
    refresh_line_page_first();

    // 15. The stop-band choice keeps its design width while the parts button shows; otherwise it
    // reaches the right edge of the attribute box (inside the box's 8-pixel margin).
    if (!stop_band_width_taken_) {
        stop_band_width_ = StopBand->Width();
        stop_band_width_taken_ = true;
    }
    StopBand->SetWidth(Parts1But->Visible() ? stop_band_width_ : FilAttBox->Width() - 8 - StopBand->Left());

    // 16. Sampling period.
    refresh_sampling_period();

    // 17. The page of the implementation in front.
    if (!vanter_mode) refresh_pages_in_front();

    // 18. Type and class boxes, forced class, second multiple-bands pass, class flags.
    refresh_type_and_class_boxes();

    // 19. Specification page, second block.
    refresh_options_second();
    refresh_band_captions();

    // 20. Zero-kind captions, stop-band items, mode, hints and values; order caption.
    refresh_stop_band();

    // 21. Lumped options.
    refresh_lumped_options();

    // 22. Line page, second block and complex terminations.
    refresh_line_page_second();

    // 23. Time entry in F1; inverse Legendre; GIC items; custom boxes.
    refresh_time_entry();
    refresh_active_gic_items();
    refresh_custom_boxes();

    // 24. Line aliasing, prewarping, zero sequencing, filter-type items again, line options.
    refresh_line_aliasing();
    prewarp = static_cast<std::uint8_t>((on(Alias) && digital()) || (on(SwAlias) && switched_cap()) ||
                                        (!digital() && !switched_cap() && ticked(Alias)));
    rerun_zero_sequencing();
    refresh_filter_type_items();
    if (distributed()) {
        ETsegs->Hide();
        Equal->Hide();
    }
    refresh_line_page_third();

    // 25. Panel requirement rows; standard attenuation.
    refresh_panel_requirements();
    stcut = static_cast<std::uint8_t>(ticked(StandardCut) || !shown(StandardCut));

    // 26. Mask, matching controls, class box.
    refresh_mask_and_matching();
    HiLoPass->Show();

    // 27. Spin bars.
    refresh_spin_bars();

    // 28. Line aliasing frequency.
    refresh_line_null_frequency();

    // 29. Heights; the panel's frequency range.
    refresh_heights();
    refresh_panel_frequency_range();

    // The automatically placed controls close up around the ones this refresh hid (around the
    // stop-band choice as its final item count sizes it); the spin bars follow their edits to
    // the new places.
    lay_out_controls(*this);
    refresh_spin_bars();

    // A notice of a typed field that the entries no longer give goes with this rebuild.
    WithdrawCorrectedEntryNotice();

    // 30. The guard restores the bytes it set.
}

bool TMain::AnyMdiChildMaximized(const TCustomForm* form) const {
    if (!form || form->FormStyle() != fsMDIForm) return false;
    for (int i = 0; i < form->MDIChildCount(); ++i) {
        if (form->MDIChildren(i)->WindowState() == wsMaximized) return true;
    }
    return false;
}

// Step 26: the mask over the pages of an embedded-windows frame, the controls of the matching
// mode and the matching panel.
void TMain::refresh_mask_and_matching() {
    const bool frame = FormStyle() == fsMDIForm;
    const bool child_maximized = AnyMdiChildMaximized(this);
    PanelMask->SetVisible(frame && !child_maximized && !vanter_mode);
    if (!PanelMask->Visible() && frame && child_maximized) {
        for (TControl* c : {static_cast<TControl*>(FilType), static_cast<TControl*>(HiLoBox),
                            static_cast<TControl*>(FilAttBox), static_cast<TControl*>(FreqBox),
                            static_cast<TControl*>(LimitsBox), static_cast<TControl*>(CustomBox),
                            static_cast<TControl*>(DataBox), static_cast<TControl*>(Zbox),
                            static_cast<TControl*>(MagBox), static_cast<TControl*>(DigBox),
                            static_cast<TControl*>(Passive_Tabs), static_cast<TControl*>(Trans_Tabs),
                            static_cast<TControl*>(Active_Tabs), static_cast<TControl*>(Switch),
                            static_cast<TControl*>(Ideal)})
            c->Hide();
    }
    const bool matching = Zmode != 0;
    for (TControl* c : {static_cast<TControl*>(Zmisc), static_cast<TControl*>(Type1), static_cast<TControl*>(Type2),
                        static_cast<TControl*>(Zstubend), static_cast<TControl*>(ETZo),
                        static_cast<TControl*>(ETZotxt), static_cast<TControl*>(PsZautofil),
                        static_cast<TControl*>(LoadPsRlTouchData), static_cast<TControl*>(ClearPsZdata),
                        static_cast<TControl*>(LoadPsRgTouchData), static_cast<TControl*>(LoadTxTouchData),
                        static_cast<TControl*>(ClearTxZdata)})
        c->SetVisible(matching);
    ZTerm->SetVisible(matching && PsZautofil->Checked());
    ZTermtxt->SetVisible(ZTerm->Visible());
    if (matching) {
        Tessaly->BringToFront();
        Tessaly->Show();
        RefreshMatchingPanel();
    } else {
        Tessaly->Hide();
    }
}

// Step 27: each spin bar beside its edit, with the edit's visibility.
void TMain::refresh_spin_bars() { calvera::ui::refresh::attach_spin_bars(*this); }

// Step 29: every edit is one row high less one pixel; the labels of the digital rate and the
// graph limits less three.
void TMain::refresh_heights() { calvera::ui::refresh::set_standard_heights(*this, row_height); }
