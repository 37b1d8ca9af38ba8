// The EM extraction block and the layer stack-up: the block's settings and switch, the layer
// texts by medium with the air height over a microstrip, the conductivity, the material names
// from the main window's lists (indexes outside the lists included), and the codes among the
// values passing the design's rounding unchanged.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "circuit/lines/line_controls.h"
#include "design/main_values.h"
#include "element_test_support.h"
#include "host/export_state.h"
#include "numeric/constants.h"
#include "platform/controls_std.h"

namespace calvera::host {
namespace {

using testing::element_run;
using testing::expected_schematic;
using testing::first_model;
using testing::make_request;
using testing::run_element;
using testing::same_writes;
using testing::unrounded_design;

using value_list = std::initializer_list<std::pair<int, double>>;

// The fixture replaces two globals, maxf and the line_controls() hooks, with test values and puts
// the saved ones back afterwards. A test may therefore overwrite maxf, clear the hooks or assign a
// new design_ without passing the change on to the next test.
class Extraction : public testing::element_test {
protected:
    void SetUp() override {
        element_test::SetUp();
        // Both globals are saved before anything below changes them. Saving the hooks after the
        // assignments would make TearDown restore pointers into a fixture that is about to be
        // destroyed.
        saved_maxf_ = maxf;
        saved_hooks_ = line_controls();
        // The items have the form "name: number", and the expected texts hold just the part before
        // the colon. Positions count from 0: Alumina is 1 and GaAs 2 in this list, and Gold is 3
        // in the conductor list. The tests pass such positions as design_.Ersel and as value 10.
        for (const char* item : {"Air:                            1.00", "Alumina:                    9.8",
                                 "GaAs:                       12.9", "Germanium:               16.0"})
            dielectrics_.Items()->Add(item);
        for (const char* item : {"Ideal:       0.00", "Silver:      0.95", "Copper:   1.00", "Gold:       1.43"})
            conductors_.Items()->Add(item);
        // The hooks take the addresses of fixture members, so they must not stay in place longer
        // than this fixture object lives.
        line_controls().ETVo_Select = &dielectrics_;
        line_controls().Strip_Resis_Select = &conductors_;
    }
    void TearDown() override {
        // Runs before the fixture and its combo boxes are destroyed, so the hooks stop pointing at
        // them in time. The base class comes last, the reverse of SetUp.
        line_controls() = saved_hooks_;
        maxf = saved_maxf_;
        element_test::TearDown();
    }
    // Sends design_ as it stands at the call, so a test changes design_ first and runs afterwards.
    // Each pair is the number of a value and the value itself; the expectations treat a number
    // that is left out as 0.
    element_run run(int kind, value_list values) { return run_element(make_request(kind, 0, 0, 1, values, design_)); }
    // One parameter's last written text.
    static std::string written(const element_run& r, const std::string& name) {
        // The loop goes on to the end instead of stopping at the first match, because a parameter
        // can be written more than once: Explicit_Ground gets 1 and then 2, and the result is "2".
        // A parameter without a write gives an empty string. With no schematic or element, at(0)
        // throws and the test fails.
        std::string last;
        for (const auto& w : r.document.schematics.at(0).elements.at(0).writes)
            if (w.parameter == name) last = w.value;
        return last;
    }

    // Numbers pass this design unrounded, so the expectations can repeat the literals that were
    // sent. The rounding test assigns another design.
    param design_ = unrounded_design();
    TComboBox dielectrics_{nullptr};
    TComboBox conductors_{nullptr};

private:
    double saved_maxf_ = 0;
    line_window_hooks saved_hooks_;
};

TEST_F(Extraction, ExtractionBlock) {
    // The name already carries its own quotes, and EM_Doc is expected to be exactly this string,
    // with no second pair around it.
    host_export.em_document_name = "\"F Sonnet_Extract_Doc\"";
    // Values 2 and 3 are the cell sizes, 4 the extension, 5 the simulator, 6 and 7 the dimensions.
    // Value 8 is a set of option bits: 27 = 16 + 8 + 2 + 1, and the option writes expected for it
    // are Union_Shapes, PreProcess_Shapes and Explicit_Ground twice.
    const element_run on = run(50, {{2, 1e-5}, {3, 2e-5}, {4, 0.003}, {5, 1}, {6, 0.02}, {7, 0.01}, {8, 27}, {9, 10}});
    EXPECT_EQ(first_model(on), "EXTRACT");
    EXPECT_TRUE(same_writes(expected_schematic()
                                .value("Simulator", 1)
                                .text("STACKUP", "\"SUBSTACK\"")
                                .text("EM_Doc", "\"F Sonnet_Extract_Doc\"")
                                .value("X_Cell_Size", 1e-5)
                                .value("Y_Cell_Size", 2e-5)
                                .value("X_Dimension", 0.02)
                                .value("Y_Dimension", 0.01)
                                .value("Union_Shapes", 1)
                                .value("PreProcess_Shapes", 1)
                                .value("Explicit_Ground", 1)
                                .value("Explicit_Ground", 2)
                                .value("Extension", 0.003),
                            on));
    EXPECT_TRUE(on.document.schematics.at(0).elements.at(0).enabled);
    // Simulator 100 is sent as 0; no simulator switches the block off; bit 2 alone writes no option.
    const element_run off = run(50, {{5, 100}, {8, 4}, {9, -1}});
    // The cell sizes and the extension are written as 0 although no value was given for them,
    // while the dimensions, not given either, are left out altogether.
    EXPECT_TRUE(same_writes(expected_schematic()
                                .value("Simulator", 0)
                                .text("STACKUP", "\"SUBSTACK\"")
                                .text("EM_Doc", "\"F Sonnet_Extract_Doc\"")
                                .value("X_Cell_Size", 0)
                                .value("Y_Cell_Size", 0)
                                .value("Extension", 0),
                            off));
    EXPECT_FALSE(off.document.schematics.at(0).elements.at(0).enabled);
    EXPECT_TRUE(off.released);
    // Unlike 100, the code -1 is sent as it is. The comparison is with a string because written()
    // returns the recorded text.
    EXPECT_EQ(written(run(50, {{5, -1}}), "Simulator"), "-1");
}

TEST_F(Extraction, StackUpLayersByMedium) {
    // The factor turns metres into millimetres inside the layer texts: 0.000635 / 0.001 = 0.635,
    // and the thickness 1.7e-5 becomes 0.017. The array begins at first_unit_kind, so unit kind 6
    // needs the subtraction.
    host_export.orvex_unit_factors[6 - first_unit_kind] = 0.001;
    // maxf is an angular frequency, so 10 GHz has to be multiplied by two_pi.
    const double ten_ghz = static_cast<double>(two_pi) * 1e10;
    // For media 2 and 4 the first thickness is the air height, half a wavelength at maxf: at 10
    // GHz 299792458 / (2 * 1e10) = 0.01499 m, written 14.99. For the microstrip it is held between
    // h and 50 h: 1e13 Hz gives 0.635, while 1e8 Hz or no frequency gives 50 * 0.635 = 31.75. The
    // suspended line's limit uses h + s, so 50 * (0.635 + 0.365) = 50. The stripline splits h into
    // two equal layers, 1.27 / 2 = 0.635.
    const struct {
        const char* name;
        double medium, h, s, h2, top;
        const char* thicknesses;
        // These count the MatName list from 0: 0 is air and 4 the dielectric.
        const char* indexes;
        const char* scale;
        // The first entry is 2 for the media open at the top, 2 and 4, and 5 for the others.
        const char* boundary;
        const char* upper_trace;
    } cases[] = {
        {"stripline", 1, 0.00127, 0, 0, ten_ghz, "{0.635,0.635}", "{4,4}", "{1,1}", "{5,5}", "1"},
        {"microstrip", 2, 0.000635, 0, 0, ten_ghz, "{14.99,0.635}", "{0,4}", "{1,1}", "{2,5}", "2"},
        {"microstrip, low top frequency", 2, 0.000635, 0, 0, static_cast<double>(two_pi) * 1e8, "{31.75,0.635}", "{0,4}",
         "{1,1}", "{2,5}", "2"},
        {"microstrip, no top frequency", 2, 0.000635, 0, 0, 0, "{31.75,0.635}", "{0,4}", "{1,1}", "{2,5}", "2"},
        {"microstrip, high top frequency", 2, 0.000635, 0, 0, static_cast<double>(two_pi) * 1e13, "{0.635,0.635}", "{0,4}",
         "{1,1}", "{2,5}", "2"},
        {"covered microstrip", 3, 0.000635, 0, 0.002, ten_ghz, "{2,0.635}", "{0,4}", "{1,1}", "{5,5}", "1"},
        {"suspended: b = h + s", 4, 0.000635, 0.000365, 0, static_cast<double>(two_pi) * 1e8, "{50,0.635,0.365}",
         "{0,4,0}", "{1,1,1}", "{2,5}", "2"},
        {"covered suspended", 5, 0.000635, 0.000365, 0.002, ten_ghz, "{2,0.635,0.365}", "{0,4,0}", "{1,1,1}", "{5,5}", "1"},
        {"unbalanced stripline", 6, 0.000635, 0, 0.001, ten_ghz, "{1,0.635}", "{4,4}", "{1,1}", "{5,5}", "1"},
        {"no medium", 0, 0.000635, 0, 0, ten_ghz, "", "", "{1,1}", "{5,5}", "1"},
    };
    for (const auto& c : cases) {
        // Must be set before the run, since the air height depends on it.
        maxf = c.top;
        const element_run r = run(51, {{2, c.medium}, {3, c.h}, {4, c.s}, {5, c.h2}, {6, 9.8}, {7, 0.0002}, {8, 1.7e-5}});
        EXPECT_EQ(first_model(r), "STACKUP");
        // An empty column stands for a parameter without text. It is compared bare, because
        // quoted() would add quotes that written() does not return in that case.
        EXPECT_EQ(written(r, "DieT"), std::string(c.thicknesses).empty() ? "" : host::quoted(c.thicknesses)) << c.name;
        EXPECT_EQ(written(r, "DieInd"), std::string(c.indexes).empty() ? "" : host::quoted(c.indexes)) << c.name;
        EXPECT_EQ(written(r, "DScale"), host::quoted(c.scale)) << c.name;
        EXPECT_EQ(written(r, "TScale"), host::quoted(c.scale)) << c.name;
        EXPECT_EQ(written(r, "GndCond"), host::quoted(c.boundary)) << c.name;
        EXPECT_EQ(written(r, "TrcUInd"), host::quoted(c.upper_trace)) << c.name;
        EXPECT_EQ(written(r, "T"), host::quoted("{1,0.017}")) << c.name;
        // One entry per material of MatName, so the dielectric's 9.8 stays in the fifth place
        // whatever the medium is.
        EXPECT_EQ(written(r, "ErY"), host::quoted("{1,1,1,1,9.8,1}")) << c.name;
        EXPECT_EQ(written(r, "TanDX"), host::quoted("{0,0,0,0,0.0002,0}")) << c.name;
    }
}

TEST_F(Extraction, StackUpFullText) {
    maxf = static_cast<double>(two_pi) * 1e10;
    design_.Ersel = 1;
    host_export.orvex_unit_factors[6 - first_unit_kind] = 0.001;
    const std::string defaults = "{\"Default\"}", empty6 = "{\"\",\"\",\"\",\"\",\"\",\"\"}";
    expected_schematic e;
    // TrcInd is listed twice on purpose: it is written first as the list "{1,0}" and later as the
    // single index "1". An expectation built from last values alone would miss the first write.
    e.text("Name", "SUBSTACK")
        .text("DieT", "{0.635,0.635}")
        .text("DieInd", "{4,4}")
        .text("DScale", "{1,1}")
        .text("GndInd", "{0,2}")
        .text("GndCond", "{5,5}")
        .text("MatName", "{\"Air\",\"Perfect Conductor\",\"Approx Open\",\"Inf WG\",\"Alumina\",\"Gold\"}")
        .text("MatType", "{1,3,5,6,1,0}")
        .text("Color", "{16711680,138445184,255,65280,117374976,138445184}")
        .text("TrcName", "{\"Perfect Conductor\",\"Trace1\"}")
        .text("TrcInd", "{1,0}")
        .text("T", "{1,0.005}")
        .text("W", "40")
        .text("MatInd", "{1,5}")
        .text("TScale", "{1,1}")
        .text("EtchAng", "{0,0}")
        .text("Surf", "{0,0}")
        .text("LTName", defaults)
        .text("LayName", defaults)
        .text("LayInd", "1")
        .text("LtGInd", "-1")
        .text("LtUInd", "-1")
        .text("TrcInd", "1")
        .text("TrcUInd", "1")
        .text("TrcGInd", "1")
        .text("ViaCell", defaults)
        .text("VPName", defaults)
        .text("ViaLay", "{0}")
        .text("VProp", "\"\"");
    for (const char* n : {"ErZ", "ErX", "ErY"}) e.text(n, "{1,1,1,1,9.8,1}");
    for (const char* n : {"UrZ", "UrX", "UrY"}) e.text(n, "{1,1,1,1,1,1}");
    // The last entry is the conductor's, 5.8e7 / 1.43 = 4.056e7.
    for (const char* n : {"SigmaZ", "SigmaX", "SigmaY"}) e.text(n, "{0,1.e20,0,0,0,4.056E+07}");
    for (const char* n : {"TanDZ", "TanDX", "TanDY"}) e.text(n, "{0,0,0,0,0.0001,0}");
    for (const char* n : {"TanMZ", "TanMX", "TanMY", "ResF", "React"}) e.text(n, "{0,0,0,0,0,0}");
    for (const char* n : {"ErZEQ", "ErXEQ", "ErYEQ", "UrZEQ", "UrXEQ", "UrYEQ", "TanDZEQ", "TanDXEQ", "TanDYEQ",
                          "TanMZEQ", "TanMXEQ", "TanMYEQ"})
        e.text(n, empty6);
    e.text("ResSq", "{0,0,377,0,0,0}").text("LpfName", defaults).text("emMapName", "{\"PellarinExtract\"}");
    const element_run r =
        run(51, {{2, 1}, {3, 0.00127}, {6, 9.8}, {7, 0.0001}, {8, 0.000005}, {9, 1.43}, {10, 3}});
    EXPECT_TRUE(same_writes(e, r));
    EXPECT_TRUE(r.released);
}

TEST_F(Extraction, ConductivityAndMaterialNames) {
    const std::string head = "{\"Air\",\"Perfect Conductor\",\"Approx Open\",\"Inf WG\"";
    const struct {
        const char* name;
        int ersel;
        // rho is relative to copper: 1 gives 5.8E+07 and 1.43 gives 5.8E+07 / 1.43 = 4.056E+07. A
        // rho of 0 cannot be divided by; it yields 1E+15 and, without a list name, "Lossless
        // Conductor". The conductor position 1e12 does not fit a 32-bit int, so it also covers the
        // conversion to an index.
        double rho, conductor;
        bool lists;
        std::string names;
        const char* sigma;
    } cases[] = {
        {"ideal copper", 0, 0, 0, true, head + ",\"User Material\",\"Lossless Conductor\"}", "{0,1.e20,0,0,0,1E+15}"},
        {"copper", -1, 1, 0, true, head + ",\"User Material\",\"Lossy Conductor\"}", "{0,1.e20,0,0,0,5.8E+07}"},
        {"gold, named", 2, 1.43, 3, true, head + ",\"GaAs\",\"Gold\"}", "{0,1.e20,0,0,0,4.056E+07}"},
        {"dielectric index past the list", 17, 1.43, 3, true, head + ",\"User Material\",\"Gold\"}",
         "{0,1.e20,0,0,0,4.056E+07}"},
        {"dielectric index far past the list", 1000, 0, 0, true, head + ",\"User Material\",\"Lossless Conductor\"}",
         "{0,1.e20,0,0,0,1E+15}"},
        {"conductor index past the list", 1, 1.43, 11, true, head + ",\"Alumina\",\"Lossy Conductor\"}",
         "{0,1.e20,0,0,0,4.056E+07}"},
        {"conductor index far past, ideal", 1, 0, 1e12, true, head + ",\"Alumina\",\"Lossless Conductor\"}",
         "{0,1.e20,0,0,0,1E+15}"},
        {"no lists", 1, 1, 2, false, head + ",\"User Material\",\"Lossy Conductor\"}", "{0,1.e20,0,0,0,5.8E+07}"},
    };
    for (const auto& c : cases) {
        design_.Ersel = c.ersel;
        // Nothing sets the hooks again inside the loop, so the row without lists has to stay the
        // last one; any row after it would run without names too.
        if (!c.lists) line_controls() = line_window_hooks{};
        const element_run r = run(51, {{2, 2}, {3, 0.000635}, {9, c.rho}, {10, c.conductor}});
        EXPECT_EQ(written(r, "MatName"), host::quoted(c.names)) << c.name;
        EXPECT_EQ(written(r, "SigmaZ"), host::quoted(c.sigma)) << c.name;
    }
}

TEST_F(Extraction, CodesPassTheRoundingUnchanged) {
    for (const testing::digital_format& f : testing::digital_formats) {
        SCOPED_TRACE(f.name);
        // Codes share the value array with lengths, and this design rounds. If 27 became 30, bit 0
        // would be lost and bit 2 set.
        design_ = testing::rounding_design(f);
        const element_run block = run(50, {{5, 100}, {8, 27}, {9, 1}});
        EXPECT_EQ(written(block, "Simulator"), "0");
        EXPECT_EQ(written(block, "Union_Shapes"), "1");
        EXPECT_EQ(written(block, "Explicit_Ground"), "2");
        EXPECT_EQ(written(run(50, {{5, 5}, {9, 1}}), "Simulator"), "5");
        EXPECT_EQ(written(run(51, {{2, 4}, {3, 0.5}}), "DieInd"), host::quoted("{0,4,0}"));
    }
}

}  // namespace
}  // namespace calvera::host
