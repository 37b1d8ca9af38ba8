// "Synthesize Filter" on the "Distrib" page for a design no topology of the page builds: a
// Chebyshev I band pass (0.5 dB, order 5, 1 GHz, 500 MHz wide) of shunt stub resonators on a
// suspended substrate (er 2.2, 3.2 mm, 17 um copper, 1.27 mm beneath), widths free, "1/4 Len
// Freq" 4 GHz. The whole click as a user makes it: the refused run, the changes tried for its
// refusal (the page's other topologies, orders 7 and 9) and the run that gives the refused design
// back. One click a run: the stores of line solutions it fills would serve a second one.
// Goal: a few minutes at most (it took some 20 minutes when every trial tuned its knobs in full
// and the stores were emptied whole at their bounds).
#include "main_window_bench.h"

#include <string>

#include "numeric/notice.h"
#include "ui/main_window/main_state.h"

namespace {

void BM_SuspendedStubBandPassRefusal(benchmark::State& state) {
    with_main_window(state, "bench_line_refusal", [&](TMain& m) {
        RecordingNoticeSink notices;
        const bool picked = pick(m.FilImp, "Distrib") && pick(m.FilType, "Chebyshev I") && pick(m.HiLoPass, "Band Pass");
        m.RefreshControls();
        m.Order->SetText("5");
        m.Ripple->SetText("0.5");
        m.F1->SetText("1G");
        m.F2->SetText("500M");
        m.PhysType->SetItemIndex(3);
        m.RefreshControls();
        m.ETVo->SetText("2.2");
        m.Diel_Height->SetText("3.2 mm");
        m.Strip_Thick->SetText("17 um");
        m.Suspend_Height->SetText("1.27 mm");
        m.ETlimits->SetChecked(false);
        m.ETfixwid->SetChecked(false);
        m.ETfixres->SetChecked(false);
        m.RefreshControls();
        const int topology = m.ETDistribTop->Items()->IndexOf("Shunt Stub Resonators");
        if (!picked || topology < 0) {
            state.SkipWithError("the design is not set up");
            return;
        }
        m.ETDistribTop->SetItemIndex(topology);
        m.ETDistribTop->SetText("Shunt Stub Resonators");
        m.ETSetAlias->SetChecked(true);
        m.RefreshControls();
        m.ETnull->SetText("4G");
        m.RefreshControls();
        try_refusal_changes = 1;
        for (auto _ : state) {
            notices.notices.clear();
            m.DrawTrans->Click();
            Application()->ProcessMessages();
        }
        // The refusal as it reads (the bench measures the click it gives, not another).
        const std::string expected =
            "; none of the page's topologies on this substrate meets it, nor order 7, nor order 9, nor another "
            "topology at order 7 or 9";
        const bool refused = notices.notices.size() == 1 && notices.notices[0].title == "No Distributed Filters Found";
        const std::string why = refused ? notices.notices[0].line2 : std::string();
        if (!refused || why.size() < expected.size() || why.compare(why.size() - expected.size(), expected.size(), expected) != 0)
            state.SkipWithError(("the refusal reads otherwise: " + why).c_str());
    });
}
BENCHMARK(BM_SuspendedStubBandPassRefusal)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
