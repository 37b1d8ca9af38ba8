// A main window's worth of specification controls built with the control model, a design that
// passes every rule, and a notice sink that marks each notice it shows as the notice box does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "approx/main_window_controls.h"
#include "approx/spec_checks.h"
#include "approx/prototype_test_support.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "platform/controls.h"

namespace spec_test {

// Records every notice and sets `notice_shown`, as the notice box does whenever it is shown.
class box_sink final : public NoticeSink {
public:
    box_sink() : scope_(this) {}
    std::vector<notice> notices;
    void show(const notice& n) override
    {
        notices.push_back(n);
        notice_shown = 1;
    }
    void significant_error() override {}

private:
    ScopedNoticeSink scope_;
};

// Saves the values it is given and puts them back when it goes.
class restorer {
public:
    template <class T>
    void keep(T& value)
    {
        undo_.push_back([&value, saved = value]() { value = saved; });
    }
    template <class T, std::size_t N>
    void keep(T (&values)[N])
    {
        std::vector<T> saved(values, values + N);
        undo_.push_back([&values, saved]() { std::memcpy(values, saved.data(), sizeof values); });
    }
    ~restorer()
    {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
    }

private:
    std::vector<std::function<void()>> undo_;
};

constexpr long double kilohertz = two_pi * 1000;  // 1 kHz in rad/s

// The controls a main window holds, with the main window's start values, owned by one form.
class spec_form {
public:
    spec_form()
    {
        radio("HiLoPass", {"Low Pass", "High Pass", "Diplexer 1", "Band Pass", "Band Stop", "Diplexer 2"}, 0);
        radio("FilType",
              {"Gaussian", "Bessel", "Butterworth", "Legendre", "Chebyshev I", "Chebyshev II", "Hourglass",
               "Elliptic", "Custom", "Raised Cos", "Matched", "Delay"},
              2);
        radio("DipType", {"LO/HI/MID", "BP 1", "BP 2"}, 0)->SetVisible(false);
        radio("FilImp", {"Lumped", "Distrib", "Active", "SwCap", "Digital"}, 0);
        box("Asymmetric");
        box("ZigZag");
        edit("OrderHi", "3", false);
        edit("ETnull", "4G", false);
        edit("Ripple", ".05", false);
        edit("Ndel", "2", false);
        edit("Ndel2", "2", false);
        edit("Nequ", "2", false);
        edit("GenResistor", "50", true);
        edit("LoadResistor", "50", true);
        edit("ETRg", "50", true);
        edit("ETRl", "50", true);
        edit("FIRtaps", "200", false);
    }
    TForm form{nullptr};

    // Points the main window's controls that the checks read at these.
    void install() const
    {
        main_window_controls& c = main_controls;
        c.HiLoPass = find<TRadioGroup>("HiLoPass");
        c.FilType = find<TRadioGroup>("FilType");
        c.DipType = find<TRadioGroup>("DipType");
        c.FilImp = find<TRadioGroup>("FilImp");
        c.Asymmetric = find<TCheckBox>("Asymmetric");
        c.ZigZag = find<TCheckBox>("ZigZag");
        c.OrderHi = find<TEdit>("OrderHi");
        c.ETnull = find<TEdit>("ETnull");
        c.Ripple = find<TEdit>("Ripple");
        c.Ndel = find<TEdit>("Ndel");
        c.Ndel2 = find<TEdit>("Ndel2");
        c.Nequ = find<TEdit>("Nequ");
        c.GenResistor = find<TEdit>("GenResistor");
        c.LoadResistor = find<TEdit>("LoadResistor");
        c.ETRg = find<TEdit>("ETRg");
        c.ETRl = find<TEdit>("ETRl");
        c.FIRtaps = find<TEdit>("FIRtaps");
    }

private:
    template <class T>
    T* find(const char* name) const
    {
        T* control = find_component<T>(&form, name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    TRadioGroup* radio(const char* name, std::initializer_list<const char*> items, int index)
    {
        auto* g = new TRadioGroup(&form);
        g->SetName(name);
        g->SetParent(&form);
        for (const char* item : items) g->Items()->Add(item);
        g->SetItemIndex(index);
        return g;
    }
    void box(const char* name)
    {
        auto* b = new TCheckBox(&form);
        b->SetName(name);
        b->SetParent(&form);
        b->SetVisible(false);
    }
    void edit(const char* name, const char* text, bool shown)
    {
        auto* e = new TEdit(&form);
        e->SetName(name);
        e->SetParent(&form);
        e->SetText(text);
        e->SetVisible(shown);
    }
};

// Sets every value the rules read to a lumped Butterworth low pass of order 3 at 1 kHz shown in
// hertz, which passes every rule.
inline void passing_design()
{
    lopas = 1;
    hipas = bpass = bstop = diplex = diplex2 = diplexN = 0;
    lopasN = hipasN = bpassN = bstopN = 0;
    implementation = implementation_flags{};
    implementation.passive = 1;
    itype = itypes = 2;
    norder = 3;
    norderhi = 0;
    ftype = 0;
    digital_transform = 0;
    fir_mode = 0;
    cutfr = static_cast<double>(kilohertz);
    bw = static_cast<double>(kilohertz) / 5;
    bw1 = static_cast<double>(kilohertz) * 0.9;
    bw2 = bw1 + bw;
    pass_frequency_entered = band_width_entered = lower_band_edge_entered = upper_band_edge_entered = 0;
    outer_band_width = 3 * bw;
    outer_upper_edge = static_cast<double>(kilohertz) * 1.5;
    ntpass = 0;
    for (long double& t : ntcpassN) t = 0;
    sample_interval = 1.0 / 48000;
    dbrip = -0.05L;
    dbcut = -3.0103;
    stcut = 1;
    stop_ratio = 2;
    stopdb = 60;
    ldb = 0;
    lfreq = 0;
    evenor = 0;
    lhz = 1;
    Tnull = 4e9L;
    rgvalue = rlvalue = 50;
    prewarp = 0;
    alpcos = 0.5;
    splane_drag = 0;
    quiet_checks = 0;
    design_busy = 0;
    zeros = polyl();
    zeros.or = 0;
}

// Puts the user zeros (first value, second value) into the zero list.
inline void set_zeros(std::initializer_list<std::pair<long double, long double>> list)
{
    zeros = polyl();
    zeros.or = 0;
    for (const auto& z : list) prototype_test::add_zero(z.first, z.second);
}

// Sets the multi-band frequencies T[1] .. T[2n] and n.
inline void set_bands(std::initializer_list<long double> t)
{
    ntpass = static_cast<int>(t.size()) / 2;
    int i = 1;
    for (long double x : t) ntcpassN[i++] = x;
}

// A test with the controls in place, the design values saved and put back afterwards, a
// passing design and a fresh computation pass.
class spec_fixture : public ::testing::Test {
protected:
    spec_fixture()
    {
        keep.keep(lopas), keep.keep(hipas), keep.keep(bpass), keep.keep(bstop);
        keep.keep(diplex), keep.keep(diplex2), keep.keep(diplexN);
        keep.keep(lopasN), keep.keep(hipasN), keep.keep(bpassN), keep.keep(bstopN);
        keep.keep(implementation), keep.keep(itype), keep.keep(itypes), keep.keep(norder);
        keep.keep(norderhi), keep.keep(ftype), keep.keep(digital_transform), keep.keep(fir_mode);
        keep.keep(cutfr), keep.keep(bw), keep.keep(bw1), keep.keep(bw2);
        keep.keep(pass_frequency_entered), keep.keep(band_width_entered);
        keep.keep(lower_band_edge_entered), keep.keep(upper_band_edge_entered);
        keep.keep(outer_band_width), keep.keep(outer_upper_edge), keep.keep(ntpass), keep.keep(ntcpassN);
        keep.keep(sample_interval), keep.keep(dbrip), keep.keep(dbcut), keep.keep(stcut);
        keep.keep(stop_ratio), keep.keep(stopdb), keep.keep(ldb), keep.keep(lfreq), keep.keep(evenor);
        keep.keep(lhz), keep.keep(Tnull), keep.keep(rgvalue), keep.keep(rlvalue), keep.keep(prewarp);
        keep.keep(alpcos), keep.keep(splane_drag), keep.keep(quiet_checks), keep.keep(design_busy);
        keep.keep(notice_shown), keep.keep(spec_checked), keep.keep(zeros), keep.keep(main_controls);
        passing_design();
        controls.install();
        new_pass();
    }

    // What a command that begins a computation pass does.
    static void new_pass()
    {
        spec_checked = false;
        notice_shown = 0;
    }

    restorer keep;
    spec_form controls;
    box_sink sink;
};

}  // namespace spec_test
