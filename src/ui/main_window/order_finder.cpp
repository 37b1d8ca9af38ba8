// The "Set Order" box of the options dialog: the smallest order that reaches a stop-band
// attenuation at a stop-band frequency, by the closed forms of approx/minimum_order.h where the
// type has one and by raising the order of the computed prototype otherwise.
#include <algorithm>
#include <cmath>
#include <string>

#include "approx/minimum_order.h"
#include "approx/prototype_update.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"

namespace {

order_class current_order_class() {
    if (hipas) return order_class::high_pass;
    if (bpass) return order_class::band_pass;
    if (bstop) return order_class::band_stop;
    return order_class::low_pass;
}

// Rebuilds the prototype at a trial order and returns its attenuation at r; the order and the
// prototype's stale mark are put back afterwards, so that no trial order outlives the check.
long double trial_attenuation(int order, long double r) {
    long double a = 0;
    {
        // The control refresh would take the order back from the order box.
        byte_guard hold(refresh_hold, std::uint8_t{1});
        byte_guard trial(norder, static_cast<std::int32_t>(order));
        Main->ResetDesign();
        update_prototype();
        if (gsproto.val) a = prototype_attenuation_db(gsproto, r);
    }
    Main->ResetDesign();
    return a;
}

// Writes an order into the main window's order box (its change handler applies it) and shows
// the confirmation, or refuses an order above 20.
void send_order(TOptionsPage& page, int n) {
    if (n > max_found_order) {
        show_notice("Error", "Required Order Exceeds 20", "Reduce Stop Band Attenuation or Increase Stop Band Frequency");
        return;
    }
    Main->Order->SetText(std::to_string(n));
    page.Entry->SetVisible(true);
}

// The magnitude of the pass-band edge attenuation the main window holds ("3.010" dB by default).
long double cut_off_attenuation() {
    const long double a = std::fabs(parse_value(Main->CutOffAtten->Text()));
    return a > 0 ? a : 3.0103L;
}

// A search with "Stop Band" on "Ratio" and "Even Order Mod" as checked, both put back after.
int search_with_ratio_stop_band(double r, double atten_db) {
    byte_guard even(evenor, static_cast<std::uint8_t>(Main->EvenOrder->Checked() ? 1 : 0));
    byte_guard by_db(ldb, std::uint8_t{0});
    byte_guard by_ratio(lpass, std::uint8_t{1});
    byte_guard by_freq(lfreq, std::uint8_t{0});
    int item = 0;
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        item = Main->StopBand->ItemIndex();
        Main->StopBand->SetItemIndex(0);
    }
    on_scope_exit put_back([item] {
        byte_guard updating(controls_updating, std::uint8_t{1});
        Main->StopBand->SetItemIndex(item);
    });
    return calc_minimum_order(norder, r, atten_db, true);
}

}  // namespace

int calc_minimum_order(int start, double r, double atten_db, bool write_order_box) {
    if (Main == nullptr) return start;
    // Runs last, after every guard below has put its value back: the order found stays and is
    // written into the order box, whose handler then applies it to the design as it was.
    int found = 0;
    on_scope_exit keep_found([&found, write_order_box] {
        if (found == 0) return;
        norder = found;
        if (!write_order_box) return;
        Main->Order->SetText(std::to_string(found));
        if (OptionsPage) OptionsPage->Entry->SetVisible(true);
    });
    // Everything the search changes is put back on every way out.
    byte_guard order(norder);
    byte_guard ratio(passf);
    byte_guard ratio_base(passf_base);
    byte_guard by_db(ldb);
    byte_guard by_ratio(lpass);
    byte_guard by_freq(lfreq);
    byte_guard c1(lopas), c2(hipas), c3(bpass), c4(bstop), c5(diplex), c6(diplex2), c7(diplexN);
    byte_guard c8(lopasN), c9(hipasN), c10(bpassN), c11(bstopN);
    byte_guard impl(implementation);
    byte_guard constrict(constrictvar);
    byte_guard rebuilding(layout_updating, std::uint8_t{1});
    // The control refresh would take the order, the class and the implementation back from the
    // main window's controls while a trial prototype is built.
    byte_guard hold(refresh_hold, std::uint8_t{1});
    byte_guard searching(order_search_active, std::uint8_t{1});
    byte_guard even_order(evenor);
    byte_guard even_pass(force_even_pass, std::uint8_t{0});
    byte_guard even_stop(force_even_stop, std::uint8_t{0});
    const bool hilo2 = Main->PasHiLo2->Checked();
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        Main->PasHiLo2->SetChecked(false);
    }
    on_scope_exit put_back_hilo2([hilo2] {
        byte_guard updating(controls_updating, std::uint8_t{1});
        Main->PasHiLo2->SetChecked(hilo2);
    });
    on_scope_exit stale_afterwards([] {
        // The prototype of the last trial is not the design's: the next use rebuilds it.
        Main->ResetDesign();
        Main->ResetDesign();
    });

    lopas = 1;
    hipas = bpass = bstop = diplex = diplex2 = diplexN = lopasN = hipasN = bpassN = bstopN = 0;
    implementation = implementation_flags{};
    const bool inverse_type = itype >= 4 && itype <= 6;
    const bool even = (Main->EvenOrder->Checked() && itype == 3) || inverse_type;
    if (inverse_type) {
        passf = passf_base = r;
        ldb = lfreq = 0;
        lpass = 1;
    }
    int first = write_order_box ? 1 : std::max(1, start - 2);
    if (inverse_type && even) first = std::max(first, 3);
    const long double ripple = std::fabs(dbrip);
    for (int n = first; n <= max_found_order; ++n) {
        Main->ResetDesign();
        Main->ResetDesign();
        norder = n;
        constrictvar = n > 2 ? constrict.saved() : 0;
        if (itype == 0 && Main->GausTrans->ItemIndex() > 0 && norder < 3) norder = 3;
        if (!inverse_type || n % 2 != 0) {
            evenor = force_even_pass = force_even_stop = 0;
        } else {
            evenor = (even || constrictvar) ? 1 : 0;
            if (itype == 5 || itype == 6) {
                force_even_pass = (Main->EvenPass->Checked() || constrictvar) ? 1 : 0;
                force_even_stop = (Main->EvenStop->Checked() || constrictvar) ? 1 : 0;
            }
        }
        update_prototype();
        if (!gsproto.val) {
            show_notice("Error", "Unable to Computer Minimum Order", "With This Topology");
            return start;
        }
        long double a = prototype_attenuation_db(gsproto, r);
        if (n % 2 == 0 && ((itype == 3 && !Main->EvenOrder->Checked()) ||
                           (itype == 6 && Main->EvenOrder->Checked() && Main->EvenPass->Checked())))
            a += ripple;
        if (a > 0.99L * atten_db) {
            found = norder;
            return found;
        }
    }
    if (itype > 1) {
        show_notice("Error", "Required Order Exceeds 20", "Reduce Stop Band Attenuation or Increase Stop Band Frequency");
    } else {
        show_notice("Error", "Required Order Exceeds 20, or May Not be realizable With This Filter Type",
                    "Reduce Stop Band Attenuation or Increase Stop Band Frequency");
    }
    return start;
}

void TOptionsPage::SetOrderClick(TObject* Sender) {
    if (Main == nullptr) return;
    guarded_handler(76, [&] {
        const long double A = parse_value(Atten->Text());
        const long double f = parse_value(Freq->Text());
        setatten = static_cast<double>(A);
        setfreq = static_cast<double>(f);
        const long double f_rad = lhz ? f * two_pi : f;
        const order_class c = current_order_class();
        const long double r = stop_ratio_of_entry(c, f_rad, cutfr, bw);
        // A frequency typed as the cut-off the window shows is the cut-off, whatever the last
        // bit of its conversion to rad/s.
        if (r <= 1 + 1e-12L && itype != 9) {
            switch (c) {
                case order_class::low_pass:
                    show_notice("Error", "Stop Band Frequency Must be",
                                "Greater Than the Passband Frquenecy For Low Pass Filters");
                    break;
                case order_class::high_pass:
                    show_notice("Error", "Stop Band Frequency Must be",
                                "Less Than the Passband Frquenecy For High Pass Filters");
                    break;
                default: show_notice("Error", "Stop Band Width Must be"); break;
            }
            return;
        }
        Main->ResetDesign();
        Main->ResetDesign();
        const double rd = static_cast<double>(r);
        const double Ad = static_cast<double>(A);
        long double J = 0;
        switch (itype) {
            case 0:
            case 1:
            case 12: calc_minimum_order(norder, rd, Ad, true); return;
            case 2: J = butterworth_degree(A, cut_off_attenuation(), r); break;
            case 3:
                Main->RippleChange(Sender);
                if (Main->StandardCut->Checked() && !Main->EvenOrder->Checked() && !Main->ConstrictPassband->Checked()) {
                    J = chebyshev_degree(A, std::fabs(dbrip), r);
                    J = parity_checked_degree(J, A, [r](int n) { return trial_attenuation(n, r); });
                } else {
                    byte_guard even(evenor, static_cast<std::uint8_t>(Main->EvenOrder->Checked() ? 1 : 0));
                    calc_minimum_order(norder, rd, Ad, true);
                    return;
                }
                break;
            case 4:
                if (Main->EvenOrder->Checked()) {
                    search_with_ratio_stop_band(rd, Ad);
                    return;
                }
                J = chebyshev_degree(A, cut_off_attenuation(), r);
                break;
            case 5: search_with_ratio_stop_band(rd, Ad); return;
            case 6:
                Main->RippleChange(Sender);
                if (Main->StandardCut->Checked() && !Main->ConstrictPassband->Checked() &&
                    (!Main->EvenOrder->Checked() || (!Main->EvenPass->Checked() && !Main->EvenStop->Checked()))) {
                    J = elliptic_degree(A, std::fabs(dbrip), r);
                    byte_guard by_db(ldb, std::uint8_t{0});
                    byte_guard by_ratio(lpass, std::uint8_t{1});
                    byte_guard by_freq(lfreq, std::uint8_t{0});
                    byte_guard ratio(passf, r);
                    byte_guard ratio_base(passf_base, r);
                    J = parity_checked_degree(J, A, [r](int n) { return trial_attenuation(n, r); });
                } else {
                    search_with_ratio_stop_band(rd, Ad);
                    return;
                }
                break;
            case 9: {
                const bool ripple_choice = Main->Equirip2->Visible() && Main->Equirip2->ItemIndex() > 0;
                const long double T = delay_threshold(ripple_choice, Main->Equirip2->ItemIndex(), A);
                int found = 0;
                {
                    byte_guard hold(refresh_hold, std::uint8_t{1});
                    byte_guard trial(norder);
                    for (int n = 1; n <= max_found_order && found == 0; ++n) {
                        norder = n;
                        Main->ResetDesign();
                        update_prototype();
                        if (gsproto.val && gsproto.group_delay_at(r) >= T) found = n;
                    }
                }
                Main->ResetDesign();
                if (found != 0) {
                    send_order(*this, found);
                } else {
                    show_notice("Error", "Required Order Exceeds 20",
                                ripple_choice ? "Reduce Frequency" : "Incease Max Error or Reduce Frequency");
                }
                return;
            }
            default:
                // No closed form and no search for this type: nothing is written.
                show_notice("Notice!", "The Minimum Order Is Not Computed", "For This Filter Type");
                return;
        }
        send_order(*this, order_from_degree(J));
    });
}

void TOptionsPage::FreqChange(TObject* /*Sender*/) {
    Entry->SetVisible(false);
    if (Main == nullptr) return;
    const long double f = parse_value(Freq->Text());
    if (f == 0) return;
    const long double r = stop_ratio_of_entry(current_order_class(), lhz ? f * two_pi : f, cutfr, bw);
    if (r != 0) StopRatio = static_cast<double>(r);
}

void TOptionsPage::AttenChange(TObject* /*Sender*/) { Entry->SetVisible(false); }

void TOptionsPage::ClosePageClick(TObject* /*Sender*/) { Close(); }
