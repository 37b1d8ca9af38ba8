// The design panel's lumped sketches against the synthesis: each sketch of a topology the
// synthesis builds shows the element sequence that one of the synthesised variants has, source
// to load (series or shunt, inductor or capacitor), with the terminations the design has.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "ladder_synthesis_support.h"
#include "paint/panel_art/ladder_sketch.h"
#include "synth/variant_synthesis.h"

namespace {

using namespace ladder_test;

// A variant as the sketches write it: "C| L- C|" and so on. The band forms keep a resonator's two
// elements at neighbouring positions of one orientation: in the line they are a series
// resonator ("LC-"), to ground a parallel tank ("T|").
std::string arms_of(const circuit& c) {
    std::string out;
    for (int i = 1; i <= c.nele;) {
        int j = i;
        while (j + 1 <= c.nele && c.ori[j + 1] == c.ori[i]) ++j;
        const bool series = c.ori[i] == circuit::series;
        std::string arm;
        if (j == i + 1 && c.typ[i] != c.typ[j] &&
            (c.typ[i] == circuit::inductor || c.typ[i] == circuit::capacitor) &&
            (c.typ[j] == circuit::inductor || c.typ[j] == circuit::capacitor)) {
            arm = series ? "LC-" : "T|";
        } else {
            for (int k = i; k <= j; ++k) {
                if (!arm.empty()) arm += ' ';
                arm += c.typ[k] == circuit::capacitor ? "C" : c.typ[k] == circuit::inductor ? "L" : "?";
                arm += series ? '-' : '|';
            }
        }
        if (!out.empty()) out += ' ';
        out += arm;
        i = j + 1;
    }
    return out;
}

// The sketch's arms without its terminations, and which terminations it shows.
struct sketch_ladder {
    std::string arms;
    bool source_resistance = false, load = false;
};
sketch_ladder sketch_of(const std::string& name) {
    sketch_ladder s;
    for (const std::string& a : calvera::panel_art::ladder_arms(calvera::panel_art::lumped_description(name))) {
        if (a == "rs") s.source_resistance = true;
        else if (a == "rl") s.load = true;
        else if (a != "vs") s.arms += (s.arms.empty() ? "" : " ") + a;
    }
    return s;
}

struct sketch_case {
    const char* sketch;
    filter_class cls;
    int order;
    double load_ohm, source_ohm;
};

void PrintTo(const sketch_case& c, std::ostream* os) { *os << c.sketch; }

using PanelSketchLadders = SynthesisRunTest<sketch_case>;

TEST_P(PanelSketchLadders, TheSketchShowsTheSequenceOfASynthesisedVariant) {
    const sketch_case& s = GetParam();
    const sketch_ladder sketch = sketch_of(s.sketch);
    ASSERT_FALSE(sketch.arms.empty());
    EXPECT_EQ(sketch.source_resistance, s.source_ohm > 0);
    EXPECT_EQ(sketch.load, s.load_ohm > 0);
    ASSERT_NO_FATAL_FAILURE(design_between(design_case{s.sketch, 2, s.order, 0, 1}, s.load_ohm, s.source_ohm, s.cls));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    std::set<std::string> variants;
    for (int k = 1; k <= 8; ++k)
        if (cir[k].val) variants.insert(arms_of(cir[k]));
    std::ostringstream found;
    for (const std::string& v : variants) found << "\n  " << v;
    EXPECT_EQ(variants.count(sketch.arms), 1u) << "sketch: " << sketch.arms << "\nsynthesised:" << found.str();
}

const sketch_case cases[] = {
    {"LowButMinInd", filter_class::low_pass, 5, 1.0, 1.0},
    {"LowButMinCap", filter_class::low_pass, 5, 1.0, 1.0},
    {"HighButMinInd", filter_class::high_pass, 5, 1.0, 1.0},
    {"HighButMinCap", filter_class::high_pass, 5, 1.0, 1.0},
    {"SingleLoad", filter_class::low_pass, 5, 1.0, 0.0},
    {"PassButClass", filter_class::band_pass, 3, 1.0, 1.0},
};

INSTANTIATE_TEST_SUITE_P(Sketches, PanelSketchLadders, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<sketch_case>& i) { return std::string(i.param.sketch); });

}  // namespace
