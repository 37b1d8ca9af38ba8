// The panel's layout pass at the built-in result-window size (660 × 462, edit height 18).
#include "vanter/panel_layout.h"

#include <gtest/gtest.h>

using namespace calvera::vanter;

namespace {

// The form's design geometry at 96 dpi; label widths as their captions take them.
layout_inputs design_inputs() {
    // Boxes are written as left, top, width, height. Many start at 0, 0 because the pass works out
    // their place; what counts for those is the size.
    layout_inputs in;
    // A reference, so the assignments below fill the inputs that are returned and not a copy.
    auto& d = in.design;
    d["ToolsBasic"] = {0, 0, 423, 30};
    d["HiLoPassPanel"] = {0, 0, 160, 28};
    d["Update"] = {385, 0, 28, 28};
    d["Requirements"] = {18, 90, 236, 98};
    for (const char* l : topology_lists) d[l] = {0, 0, 180, 136};
    d["LowButMinInd"] = {0, 0, 191, 107};
    d["LowPassRequire"] = {0, 0, 200, 62};
    d["HighPassRequire"] = {0, 0, 200, 62};
    d["BandPassRequire"] = {0, 0, 200, 80};
    d["BandStopRequire"] = {0, 0, 200, 80};
    d["ImpPanel"] = {0, -1, 100, 48};
    for (const char* b : implementation_buttons) d[b] = {0, 0, 64, 48};
    d["SetSub"] = {0, -1, 64, 48};
    d["ViewGroup"] = {0, 0, 121, 17};
    d["LinFreq"] = {0, 0, 117, 17};
    d["AutoFreq"] = {0, 0, 130, 17};
    d["OptionsFreq"] = {0, 0, 102, 27};
    d["Minf"] = {0, 0, 50, 21};
    d["Maxf"] = {0, 0, 50, 21};
    d["ApplyFreq"] = {0, 0, 64, 17};
    d["ForceOrder"] = {0, 0, 88, 17};
    d["BasOrd"] = {0, 0, 29, 21};
    d["FIRtaps"] = {0, 0, 41, 21};
    d["VanterLabel"] = {0, 0, 110, 33};
    d["TM"] = {0, 0, 18, 16};
    d["AdvLabel"] = {0, 38, 210, 13};
    d["TopoSelecttxt"] = {0, 0, 60, 16};
    d["ImpPaneltxt"] = {0, 0, 104, 16};
    d["SetSubtxt"] = {0, 0, 34, 16};
    d["SetSubtxt2"] = {0, 0, 50, 16};
    d["BasOrdtxt"] = {0, 0, 104, 13};
    d["Minftxt"] = {0, 0, 44, 13};
    d["Maxftxt"] = {0, 0, 46, 13};
    d["FIRtapstxt"] = {0, 0, 42, 13};
    d["FilTopo"] = {0, 0, 100, 19};
    d["PellarinLogo"] = {0, 0, 249, 33};
    for (const char* v : {"VideoImage", "VideoPlint", "HairSon"}) d[v] = {0, 0, 143, 106};
    d["Tutorial"] = {0, 0, 120, 19};
    for (const char* l : {"PellarinLink", "SonnetLink", "SonnetLink2", "TavikLink", "TavikLink2"}) d[l] = {0, 0, 150, 24};
    return in;
}

}  // namespace

TEST(PanelLayout, GoldenAtTheBuiltInWindowSize) {
    const layout_result r = panel_layout(design_inputs());
    const auto& p = r.places;
    // The width is 660 · 86 / 100 = 567 with the fraction dropped, and the top is 462 · 3 / 5 =
    // 277.2, cut to 277.
    EXPECT_EQ(p.at("CirFrame"), (box{16, 277, 567, 462}));
    // The second frame starts 16 after the first one ends: 16 + 567 + 16 = 599.
    EXPECT_EQ(p.at("FreqFrame"), (box{599, 277, 567, 462}));
    for (const char* f : {"TrnFrame", "ActFrame", "DigFrame"}) EXPECT_EQ(p.at(f), p.at("CirFrame")) << f;
    // A margin of 16 closes both directions: 599 + 567 + 16 = 1182 and 277 + 462 + 16 = 755.
    EXPECT_EQ(r.width, 1182);
    EXPECT_EQ(r.height, 755);
    for (const char* c : {"ViewGroup", "LinFreq", "AutoFreq", "Minf", "Maxf", "ApplyFreq"})
        EXPECT_EQ(p.at(c).top, 255) << c;
    EXPECT_EQ(p.at("Minftxt").top, 240);
    EXPECT_EQ(p.at("Maxftxt").top, 240);
    // The designed height of 21 is replaced by the edit height less one, 18 - 1.
    EXPECT_EQ(p.at("Minf").height, 17);
    EXPECT_EQ(p.at("Maxf").height, 17);
    // Ends at 901 + 265 = 1166, the right edge of the frequency frame, and starts 10 after
    // CirDisplays, which ends at 891.
    EXPECT_EQ(p.at("MemoCirPanel"), (box{901, 90, 265, 148}));
    EXPECT_EQ(p.at("ImpPanel").left, 453);
    // Five buttons of 64 with steps of 66 and a border of 2 on both sides: 2 + 4 · 66 + 64 + 2 =
    // 332.
    EXPECT_EQ(p.at("ImpPanel").width, 332);
    // The caption is centred under the panel: 453 + (332 - 104) / 2 = 567. Its equality with the
    // frame width is chance.
    EXPECT_EQ(p.at("ImpPaneltxt").left, 567);
    EXPECT_EQ(p.at("ImpPaneltxt").top, 49);
    EXPECT_EQ(p.at("SetSub").left, 806);
    EXPECT_EQ(p.at("ETOptimize").left, 371);
    EXPECT_EQ(p.at("ETOptimize").top, 46);
    // The columns are 10 apart: the requirements end at 254, the editors run from 264 to 500, the
    // topology list from 510 to 690, and CirDisplays starts at 700.
    EXPECT_EQ(p.at("TopoCirSelect").left, 510);
    EXPECT_EQ(p.at("TopoCirSelect").top, 90);
    EXPECT_EQ(p.at("FIRtapsTab"), (box{551, 231, 8, 17}));
    EXPECT_EQ(p.at("FIRtapstxt").left, 569);
    EXPECT_EQ(p.at("FIRtapstxt").top, 231);
    EXPECT_EQ(p.at("OptionsFreq").right(), p.at("AutoFreq").right());
    EXPECT_EQ(p.at("OptionsFreq").bottom(), p.at("AutoFreq").bottom());
    // The labels at the top right are chained from the right edge inwards, so a wider TM moves
    // VanterLabel, and AdvLabel with it, to the left.
    EXPECT_EQ(p.at("TM").right(), 1166);
    EXPECT_EQ(p.at("VanterLabel").right(), p.at("TM").left);
    EXPECT_EQ(p.at("AdvLabel").right(), p.at("VanterLabel").right());
    EXPECT_EQ(p.at("CirDisplays"), (box{700, 90, 191, 107}));
    EXPECT_EQ(p.at("ForceOrder").left, 264);
    // 170 is the bottom of the taller class editors, 90 + 80, so the place does not depend on
    // which editor is in use.
    EXPECT_EQ(p.at("ForceOrder").top, 170 + 25);
    EXPECT_EQ(p.at("BasOrdtxt").top, 178);
    EXPECT_EQ(p.at("BasOrd").left, 264 + 104 + 2);
    // The logo's bottom, 706 + 33 = 739, meets the bottom of the result frames, 277 + 462.
    EXPECT_EQ(p.at("PellarinLogo"), (box{599, 706, 249, 33}));
    EXPECT_EQ(p.at("Tutorial").top, 706 - 19 - 10);
    EXPECT_EQ(p.at("HairSonLink").top, p.at("HairSon").top);
    EXPECT_EQ(r.topo_list_height, 136);
    EXPECT_FALSE(r.visible.at("FreqFrame"));
    EXPECT_TRUE(r.visible.at("TopoSelecttxt"));
    EXPECT_TRUE(r.visible.at("PellarinLink"));
    for (const char* c : {"BasOrd", "BasOrdtxt", "BasOrdTab"}) EXPECT_FALSE(r.visible.at(c)) << c;
    // The letters pick the height: names like LowPassRequire and HighPassRequire get 62, the band
    // editors 80. The designed width of 200 grows to the 236 of the requirements list.
    for (const char* e : class_editors) EXPECT_EQ(p.at(e), (box{264, 90, 236, e[1] == 'o' || e[0] == 'H' ? 62 : 80}));
}

TEST(PanelLayout, SecondPassMovesNothing) {
    layout_inputs in = design_inputs();
    const layout_result first = panel_layout(in);
    // Feeds the results back as the design. Names the design lacks, such as CirFrame, are added,
    // and changed sizes, such as Minf's 17 for 21, replace the old ones; an offset applied to the
    // old place would then add up on the second pass.
    for (const auto& [name, b] : first.places) in.design[name] = b;
    const layout_result second = panel_layout(in);
    EXPECT_EQ(second.places, first.places);
    EXPECT_EQ(second.width, first.width);
    EXPECT_EQ(second.height, first.height);
}

TEST(PanelLayout, SettingsDialogAndOptions) {
    layout_inputs in = design_inputs();
    in.in_settings_dialog = true;
    in.dialog_ideal_bottom = 259;
    in.force_order_on = true;
    const layout_result r = panel_layout(in);
    // In the dialog the height is the given ideal bottom and no longer the 755 computed from the
    // frames, while the width stays as before.
    EXPECT_EQ(r.height, 259);
    EXPECT_EQ(r.width, 1182);
    EXPECT_FALSE(r.visible.at("TopoSelecttxt"));
    for (const char* c : {"BasOrd", "BasOrdtxt", "BasOrdTab"}) EXPECT_TRUE(r.visible.at(c)) << c;
    // Hidden implementation buttons close the chain; none visible hides the panel and caption.
    in.implementation_buttons[1] = false;
    const layout_result four = panel_layout(in);
    // A hidden button takes no space, so the next visible one gets the same left edge as the
    // hidden one.
    EXPECT_EQ(four.places.at("BaseActive").left, four.places.at("BaseDistrib").left);
    EXPECT_EQ(four.places.at("ImpPanel").width, 2 + 3 * 66 + 64 + 2);
    // The inputs are changed step by step: the dialog and forced-order settings from above still
    // hold in this pass and the next.
    for (bool& b : in.implementation_buttons) b = false;
    const layout_result none = panel_layout(in);
    EXPECT_FALSE(none.visible.at("ImpPanel"));
    EXPECT_FALSE(none.visible.at("ImpPaneltxt"));
    // A result-window height that is not a multiple of five drops the fraction.
    in.result_window_height = 464;
    in.result_window_width = 661;
    const layout_result odd = panel_layout(in);
    // 464 · 3 / 5 = 278.4 gives 278, and 661 · 86 / 100 = 568.46 gives 568.
    EXPECT_EQ(odd.places.at("CirFrame").top, 278);
    EXPECT_EQ(odd.places.at("CirFrame").width, 568);
}
