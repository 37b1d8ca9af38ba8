// Designs taken through the program's own chain for the synthesis tests: the K(s) generator of
// the type, the prototype driver (with the stand-in update of the approximation tests for its
// searches) and G(s) for the class; Z(s) is left to the synthesis's own set-up.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "approx/driver_test_support.h"
#include "design/main_values.h"
#include "ladder_synthesis_support.h"
#include "platform/controls.h"

namespace ladder_test {

struct chain_case {
    const char* name;
    int type;          // 2 Butterworth, 3 Chebyshev I, 4 Chebyshev II, 6 Elliptic
    int n;
    long double ripple_db;
    long double stop_ratio;  // stop-band edge over pass-band edge
    double source;           // ohm; load 1 ohm
    filter_class cls = filter_class::low_pass;
    bool even_mod = false;   // "Even Order Mod" with "Mod Pass" and "Mod Stop"
};

inline void PrintTo(const chain_case& c, std::ostream* os)
{
    *os << c.name;
}

// The design of the case as the program computes it: the K(s) generator of the type, the
// prototype driver (with the stand-in update of the approximation tests for its searches), G(s)
// for the class; Z(s) is left to the synthesis's own set-up.
class ChainDesign : public ::testing::Test {
protected:
    driver_test::driver_guard driver;
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);

    void design(const chain_case& c)
    {
        transfer_test::plain_design(c.type, c.n, 1.0);
        lopas = c.cls == filter_class::low_pass;
        hipas = c.cls == filter_class::high_pass;
        bpass = c.cls == filter_class::band_pass;
        bstop = c.cls == filter_class::band_stop;
        if (bpass || bstop) transfer_test::set_band(1.0, 0.4);
        passf = passf_base = passfhi = c.stop_ratio;
        passf_work = c.stop_ratio;
        ldb = 0;
        stopdb = 40.0;
        stcut = 1;
        dbcut = cut_atten_db = cutoff_atten_setting = static_cast<double>(half_power_db);
        dbrip = -c.ripple_db;
        evenor = c.even_mod ? 1 : 0;
        main_controls.EvenPass = main_controls.EvenStop = nullptr;
        if (c.even_mod) {
            for (TCheckBox** b : {&main_controls.EvenPass, &main_controls.EvenStop}) {
                *b = new TCheckBox(form.get());
                (*b)->SetChecked(true);
            }
        }
        zeross.or = 0;
        driver_links = prototype_driver_links{};
        driver_links.update_prototype = &driver_test::trial_update;
        rlvalue = 1.0;
        rgvalue = c.source;
        ASSERT_NO_FATAL_FAILURE(redesign());
    }

    // The prototype, G(s) and (left to the synthesis) Z(s) of the design values as they stand.
    void redesign()
    {
        ks.clear();
        gprzero.clear();
        gsproto.clear();
        gsproto_cir.clear();
        driver_test::trial_update();
        ASSERT_EQ(gsproto_cir.val, 1);
        gs.param.prg = rgvalue;
        gs.param.prl = rlvalue;
        compute_transfer_gs();
        ASSERT_EQ(gs.val, 1);
        ro.val = 0;
    }
};

}  // namespace ladder_test
