// The main window's start from the user's settings: the built-in defaults without files, the
// option files and "calvera.ini" over them, a preset saved in the settings dialog as the next
// start's design, and lines outside any control changing nothing.
#include <gtest/gtest.h>

#include "design/design_state.h"
#include "design/option_blocks.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/options_file.h"
#include "design/specification.h"
#include "file/line_grammar.h"
#include "file/settings_file.h"
#include "file/settings_keys.h"
#include "file/sonnet_options.h"
#include "platform/controls_grids.h"
#include "platform/controls_reading.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/main_window/refresh_state.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/startup_settings.h"
#include "ui/vanter/vanter_panel.h"
#include "settings_dialog_support.h"

using namespace calvera::file;

namespace {

class StartupSettingsTest : public SettingsDialogTest {
protected:
    // A load sets the main window's graph ranges from the file: later tests start from the
    // ranges the window had before.
    const double ranges_[4] = {minf, maxf, mint, maxt};
    void TearDown() override {
        minf = ranges_[0];
        maxf = ranges_[1];
        mint = ranges_[2];
        maxt = ranges_[3];
        ETunits = 0;
        auto_update = real_time_updates = touchstone_re_im = ripple_as_return_loss = auto_freq_scale = 0;
        stop_zero_format = 0;
        SettingsDialogTest::TearDown();
    }
    void write(const char* name, const std::string& text) { std::ofstream(settings_file(name), std::ios::binary) << text; }
    TMain& main() { return *Main; }
};

TEST_F(StartupSettingsTest, WithoutFilesTheWindowStartsFromTheBuiltInDefaults) {
    TMain& m = main();
    EXPECT_EQ(selected_text(m.HiLoPass), "Low Pass");
    EXPECT_EQ(selected_text(m.FilType), "Butterworth");
    EXPECT_EQ(m.Order->Text(), "5");
    EXPECT_EQ(m.Dcen1->Text(), ".5G");
    EXPECT_EQ(m.F4->Text(), "5");
    EXPECT_EQ(hints_enabled, 1);
    EXPECT_EQ(ETunits, 0);
    EXPECT_EQ(er_table_count, er_nominal_count);
    // A diplexer of another order and type goes back to the defaults at the next load.
    m.HiLoPass->SetItemIndex(index_of_text(m.HiLoPass, "Diplexer 1"));
    m.FilType->SetItemIndex(7);
    m.Order->SetText("9");
    m.ClassesN->SetChecked(true);
    m.load_startup_settings_reset_modes();
    EXPECT_EQ(selected_text(m.HiLoPass), "Low Pass");
    EXPECT_EQ(selected_text(m.FilType), "Butterworth");
    EXPECT_EQ(m.Order->Text(), "5");
    EXPECT_FALSE(m.ClassesN->Checked());
    EXPECT_EQ(lopas, 1);
    EXPECT_EQ(diplex, 0);
    EXPECT_EQ(itype, 2);
    // Every guard byte ends as it was.
    EXPECT_EQ(controls_updating, 0);
    EXPECT_EQ(layout_updating, 0);
    EXPECT_FALSE(m.settings_loading);
}

// A new graph window shows its traces: the load gives the display defaults their built-in
// values before the design state is reset from them (all zero, every trace box of a fresh
// start's "Frequency Resp." window was unticked and its graph empty).
TEST_F(StartupSettingsTest, NewGraphWindowsShowTheirTracesAfterTheLoad) {
    display_defaults = display_defaults_record{};
    main().load_startup_settings_reset_modes();
    EXPECT_EQ(display_defaults.sigdig, 4);
    const design_state& d = design_objects();
    for (int f : {data_init::mag, data_init::phase, data_init::delay, data_init::dB})
        EXPECT_EQ(d.freq_init.flag[f], 1) << f;
    EXPECT_EQ(d.freq_init.flag[data_init::smith], 0);
    for (int f : {data_init::Step, data_init::Ramp, data_init::Impulse}) EXPECT_EQ(d.time_init.flag[f], 1) << f;
    // The frequency axis follows the loaded "Log" box (the graph was linear under a ticked box).
    for (bool ticked : {true, false}) {
        main().Logdef->SetChecked(ticked);
        logdef = !ticked;
        main().load_startup_settings_reset_modes();
        EXPECT_EQ(logdef, main().Logdef->Checked() ? 1 : 0);
    }
}

// Save in the dialog, a new start: the main window shows the preset.
TEST_F(StartupSettingsTest, APresetSavedInTheDialogIsTheNextStartsDesign) {
    write(options_file_name, "unitoption=1\n");
    restart();
    Main->InitializationMClick(nullptr);
    TInitialize& d = dialog();
    d.FilType->SetItemIndex(index_of_text(d.FilType, "Chebyshev I"));
    d.HiLoPass->SetItemIndex(index_of_text(d.HiLoPass, "Band Pass"));
    d.Order->SetText("7");
    d.F1->SetText("2.4G");
    d.Ripple->SetText(".1");
    d.HairTune2->SetChecked(true);
    d.BPtopology = "Hairpin";
    d.Strip_Thick->SetText(length_text(0.0000254, 1));
    d.SaveClick(nullptr);
    restart();
    TMain& m = main();
    EXPECT_EQ(ETunits, 1);
    EXPECT_EQ(selected_text(m.FilType), "Chebyshev I");
    EXPECT_EQ(selected_text(m.HiLoPass), "Band Pass");
    EXPECT_EQ(bpass, 1);
    EXPECT_EQ(m.Order->Text(), "7");
    EXPECT_EQ(m.F1->Text(), "2.4G");
    EXPECT_EQ(m.Ripple->Text(), ".1");
    EXPECT_TRUE(m.HairTune2->Checked());
    EXPECT_EQ(bpass_topology, "Hairpin");
    EXPECT_EQ(m.Strip_Thick->Text(), length_text(0.0000254, 1));
    EXPECT_NE(m.Strip_Thick->Text().find("Ft"), std::string::npos);
}

// The class and stop-band lists have other items for other implementations: the saved texts
// choose the item, not an index into a list of another length.
TEST_F(StartupSettingsTest, AnActiveBandPassAndAnAsymmetricAttenuationLoadAsSaved) {
    Main->InitializationMClick(nullptr);
    TInitialize& d = dialog();
    d.FilImp->SetItemIndex(index_of_text(d.FilImp, "Active"));
    // A type with a stop band: the dialog shows the stop-band definition only for those.
    d.FilType->SetItemIndex(index_of_text(d.FilType, "Chebyshev II"));
    d.HiLoPass->SetItemIndex(index_of_text(d.HiLoPass, "Band Pass"));
    ASSERT_TRUE(d.StopBand->Visible());
    const std::string saved_class = selected_text(d.HiLoPass);
    const int stop = index_of_text(d.StopBand, "Atten (dB)");
    if (stop >= 0) d.StopBand->SetItemIndex(stop);
    const std::string saved_stop = selected_text(d.StopBand);
    d.SaveClick(nullptr);
    restart();
    TMain& m = main();
    EXPECT_EQ(selected_text(m.FilImp), "Active");
    EXPECT_EQ(saved_class, "Band Pass");
    EXPECT_EQ(selected_text(m.HiLoPass), "Band Pass");
    ASSERT_GE(m.StopBand->ItemIndex(), 0);
    EXPECT_EQ(m.StopBand->Items()->Strings(m.StopBand->ItemIndex()), saved_stop);
}

TEST_F(StartupSettingsTest, OptionFilesSetTheModesAndTheirKeptValues) {
    write(options_file_name, "RTSoption=1\nltouchri=1\nlpassloss=1\nunitoption=3\nErManN=3\nErMan[0]=2.2\nErMan[1]=5.0\n"
                             "ErMan[2]=1.5\n");
    write(settings_file_name, "Calvera=13.3\nallrts=0\nTWidMin=0.0000254\nTWidMax=0\nOrder=12");
    main().load_startup_settings_reset_modes();
    TMain& m = main();
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(real_time_updates, 1);
    EXPECT_EQ(touchstone_re_im, 1);
    EXPECT_EQ(ripple_as_return_loss, 1);
    EXPECT_EQ(auto_freq_scale, 0);
    EXPECT_EQ(ETunits, 3);
    EXPECT_EQ(m.WidMin->Text(), length_text(0.0000254, 3));
    EXPECT_EQ(m.WidMax->Text(), "Inf");
    EXPECT_EQ(m.HairExt->Text(), "0 mil");
    EXPECT_EQ(m.Order->Text(), "12");  // a last line without a line end
    // The Er table: 2.2 once, 1.5 first, 5.0 between 4.5 and 6.0.
    ASSERT_EQ(er_table_count, 19);
    EXPECT_EQ(er_table[0], 1.5);
    EXPECT_EQ(std::count(er_table, er_table + er_table_count, 2.2), 1);
    const auto five = std::find(er_table, er_table + er_table_count, 5.0);
    ASSERT_NE(five, er_table + er_table_count);
    EXPECT_EQ(five[-1], 4.5);
    EXPECT_EQ(five[1], 6.0);
}

// A start over the records of an earlier design: every circuit record of the result, variant and
// auxiliary tables is the cleared template again, without files and with option and settings
// files read (real-time updates on while the start's later steps run).
TEST_F(StartupSettingsTest, AStartPutsEveryCircuitRecordBack) {
    for (const bool with_files : {false, true}) {
        SCOPED_TRACE(with_files ? "option and settings files" : "no files");
        if (with_files) {
            write(options_file_name, "RTSoption=1\nunitoption=2\n");
            write(settings_file_name, "Calvera=13.3\nOrder=7\n");
        }
        design_state& d = design_objects();
        d.cir[3].nele = 7;
        d.cir[3].rl = 75;
        d.cir_def2b[8].siz[4] = 1e-9L;
        d.variant_tables[variant_Mres][role_2b][5].Gx[10] = 1.5;
        d.variant_tables[variant_res][role_working][1].val = 1;
        d.cir_raw[1].tl[2] = 2e-9L;
        restart();
        if (with_files) {
            ASSERT_EQ(auto_update, 1);  // the option file was read
            ASSERT_EQ(main().Order->Text(), "7");
        }

        auto cleared = std::make_unique<circuit>(d.cir[0]);
        cleared->clear();
        std::string differing;
        const auto check = [&](const circuit& c, const std::string& name) {
            if (std::memcmp(static_cast<const void*>(&c), static_cast<const void*>(cleared.get()), sizeof(circuit)) != 0)
                differing += name + " ";
        };
        const std::pair<const char*, circuit_table*> tables[] = {{"cir", &d.cir},       {"cir_def", &d.cir_def},
                                                                 {"cir_bas", &d.cir_bas}, {"cirb", &d.cirb},
                                                                 {"cir_defb", &d.cir_defb}, {"cir2b", &d.cir2b},
                                                                 {"cir_def2b", &d.cir_def2b}};
        for (const auto& [name, table] : tables)
            for (int k = 0; k < slot_count; ++k) check((*table)[k], std::string(name) + "[" + std::to_string(k) + "]");
        for (int v = 0; v < variant_count; ++v)
            for (int r = 0; r < role_count; ++r)
                for (int k = 0; k < slot_count; ++k)
                    check(d.variant_tables[v][r][k],
                          "variant " + std::to_string(v) + " role " + std::to_string(r) + "[" + std::to_string(k) + "]");
        for (int k = 0; k < 2; ++k) check(d.cir_raw[k], "cir_raw[" + std::to_string(k) + "]");
        EXPECT_TRUE(differing.empty()) << differing;
    }
}

// The options page never writes the window-mode lines; a file that holds them (an older writer's,
// or one edited by hand) is read and its modes kept for the window-layout step of the start,
// which applies them where the layout file has no line of its own. The loader itself switches
// no mode: switching here would leave an embedded-windows frame under free-standing windows
// whenever the layout file says they float.
TEST_F(StartupSettingsTest, WindowModeLinesOfTheOptionsFileAreKeptForTheLayoutStep) {
    write(options_file_name, "embedoption=1\nembedbasic=0\nlbasicpanel=7\nunitoption=2\n");
    main().load_startup_settings_reset_modes();
    EXPECT_EQ(ETunits, 2);  // the file was read
    EXPECT_EQ(main().options_embedded, 1);
    EXPECT_EQ(main().options_embedded_basic, 0);
    EXPECT_EQ(main().options_basic_panel, 1);
    EXPECT_EQ(embedded_windows, 0);
    EXPECT_EQ(vanter_mode, 0);
    EXPECT_EQ(main().FormStyle(), fsNormal);
    EXPECT_FALSE(main().MainBasic != nullptr && main().MainBasic->Visible());
    // A file without the lines gives no mode.
    write(options_file_name, "unitoption=1\n");
    main().load_startup_settings_reset_modes();
    EXPECT_EQ(main().options_embedded, -1);
    EXPECT_EQ(main().options_embedded_basic, -1);
    EXPECT_EQ(main().options_basic_panel, -1);
}

// A settings file without limit lines shows the limits' start values (no limit), whatever the
// edits showed before the load; a file's own limit lines still win.
TEST_F(StartupSettingsTest, LimitsMissingFromTheFileShowTheirStartValues) {
    TMain& m = main();
    write(settings_file_name, "Calvera=13.3\nallrts=0\nTGapMin=0.0001\nOrder=7\n");
    for (TCustomEdit* e : {m.WidMax, m.WidMin, m.GapMax, m.GapMin}) e->SetText("3 mm");
    m.load_startup_settings(true);
    EXPECT_EQ(m.Order->Text(), "7");
    EXPECT_EQ(m.WidMax->Text(), "Inf");
    EXPECT_EQ(m.WidMin->Text(), "0");
    EXPECT_EQ(m.GapMax->Text(), "Inf");
    EXPECT_EQ(m.GapMin->Text(), length_text(0.0001, 0));
}

TEST_F(StartupSettingsTest, KeepModesKeepsTheOptionsAndReadsNoOptionFile) {
    write(options_file_name, "unitoption=2\nhelpoption=1\nRTSoption=0\nErManN=1\nErMan[0]=7.7\n");
    ETunits = 1;
    hints_enabled = 0;
    real_time_updates = auto_update = 1;
    set_manual_er_entries({3.3});
    main().load_startup_settings(true);
    EXPECT_EQ(ETunits, 1);
    EXPECT_EQ(hints_enabled, 0);
    EXPECT_EQ(real_time_updates, 1);
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(manual_er_entries(), std::vector<double>{3.3});
    EXPECT_NE(main().WidMin->Text().find("Ft"), std::string::npos) << main().WidMin->Text();
}

// The rules of single keys.
TEST_F(StartupSettingsTest, KeysWithTheirOwnRules) {
    write(options_file_name, "unitoption=2\n");
    write(settings_file_name,
          "Calvera=13.3\nETVo=75%\nHairTune=2\nZgrid[200003]=77\nZgrid[100001]=9\nBasic_requiresav2[4]=0.00127\n"
          "Basic_requiresav2[2]=60 Ohms\nIndCompdef=5\nZeroFormat=1\nCursEn=0\nDisprdef=1\nripple=9\n");
    main().load_startup_settings_reset_modes();
    TMain& m = main();
    EXPECT_EQ(m.ETVo->Text(), "1.78 ");  // three digits as format_value writes them
    EXPECT_FALSE(m.HairTune1->Checked());
    EXPECT_TRUE(m.HairTune2->Checked());
    // The grid's first line empties it once; the second line keeps the first's cell.
    EXPECT_EQ(m.Zgrid->Cells(3, 2), "77");
    EXPECT_EQ(m.Zgrid->Cells(1, 1), "9");
    EXPECT_EQ(m.Zgrid->Cells(0, 1), "");
    EXPECT_EQ(m.MainBasic->RequireSav->Cells(1, 4), "0.05 In");
    EXPECT_EQ(m.MainBasic->RequireSav->Cells(1, 2), "60 Ohms");
    EXPECT_EQ(stop_zero_format, 1);
    EXPECT_EQ(hints_enabled, 0);
    EXPECT_EQ(resistance_display_default, 1);
    EXPECT_EQ(m.Ripple->Text(), ".05");  // another letter case is no key
}

// Lines naming rows, items or counts outside their controls and arrays change nothing.
TEST_F(StartupSettingsTest, OutOfRangeLinesChangeNothingOutside) {
    std::string options = "ErManN=1000\nErMan[500]=9.1\nErMan[-3]=9.2\nifreqp=-5\nitimep=999999\nunitoption=7\n"
                          "iwidth=99999999\n";
    for (int i = 0; i < 200; ++i) options += "ErMan[" + std::to_string(i) + "]=" + std::to_string(20 + i) + ".5\n";
    write(options_file_name, options);
    write(settings_file_name, "Calvera=13.3\nMagGrid0[99999]=1\nMagGrid1[-1]=2\nZgrid[99999999]=3\nFilterType=40\n"
                              "Basic_LowPassRequire[900]=4\nBasic_requirements[77]=5\nETVosel=99\nNele=-7\n");
    main().load_startup_settings_reset_modes();
    TMain& m = main();
    EXPECT_EQ(ErManN, er_manual_capacity);
    EXPECT_EQ(er_table_count, er_table_capacity);
    EXPECT_EQ(freq_points, min_graph_points);
    EXPECT_EQ(time_points, max_graph_points);
    EXPECT_EQ(ETunits, 3);
    EXPECT_LE(default_window_width, Screen()->DesktopWidth() > 0 ? Screen()->DesktopWidth() : 99999999);
    EXPECT_EQ(selected_text(m.FilType), "Butterworth");
    EXPECT_GE(m.Nele->ItemIndex(), 0);
}

TEST_F(StartupSettingsTest, SonnetOptionsAreReadAtStart) {
    write(sonnet_options_file_name, "lsonsim=1\nimatchopt=2\nSonXbufsiz=0.0015\nFilterType=4\n");
    main().load_startup_settings_reset_modes();
    EXPECT_EQ(sonnet_settings.simulate, 1);
    EXPECT_EQ(sonnet_settings.matching_export, 2);
    EXPECT_DOUBLE_EQ(sonnet_settings.buffer_x, 0.0015);
    EXPECT_EQ(selected_text(main().FilType), "Chebyshev I");
    sonnet_settings = {};
}

// Every control the dialog and the main window both hold shows, after Save and a load, what the
// dialog showed: no key the dialog writes is skipped by the main window.
TEST_F(StartupSettingsTest, EveryKeyTheDialogWritesReachesTheMainWindow) {
    Main->InitializationMClick(nullptr);
    TInitialize& d = dialog();
    int n = 0;
    for (const settings_key& k : settings_keys()) {
        if (k.order < 2 || k.written == written_when::never) continue;
        if (k.owner != key_owner::dialog && k.owner != key_owner::panel) continue;
        TComponent* owner = k.owner == key_owner::panel ? static_cast<TComponent*>(d.MainBasic) : &d;
        TComponent* c = owner->FindComponent(std::string(k.control));
        ++n;
        if (k.kind == value_kind::index) {
            if (auto* g = dynamic_cast<TRadioGroup*>(c); g && g->Items()->Count() > 1)
                g->SetItemIndex((g->ItemIndex() + 1) % g->Items()->Count());
        } else if (k.kind == value_kind::flag) {
            if (auto* b = dynamic_cast<TCheckBox*>(c)) b->SetChecked(!b->Checked());
        } else if (k.kind == value_kind::text && dynamic_cast<TCustomEdit*>(c)) {
            dynamic_cast<TControl*>(c)->SetText(std::to_string(100 + n));
        }
    }
    d.SaveClick(nullptr);
    const auto lines = file_lines(TInitialize::SettingsPath());
    ASSERT_TRUE(lines.has_value());
    main().load_startup_settings_reset_modes();
    // Values the main window's own rules hold: the high-side order follows the order until it is
    // typed; the raised-cosine boxes untick each other; the dielectric constant follows the
    // material still chosen (the test typed the edit without clearing the list); the dialog
    // offers no distributed complex termination; radial and delta stubs untick each other.
    const std::set<std::string> held = {"OrderHi", "rootraise", "datatrans", "datatrans2", "datatrans3", "ETVo",
                                        "ComplexTrn", "ETrad", "ETdel"};
    std::string differing;
    for (const settings_key& k : settings_keys()) {
        if (k.order < 2 || k.written == written_when::never || k.main == reading::none) continue;
        if (held.count(std::string(k.key))) continue;
        if (k.kind != value_kind::flag && k.kind != value_kind::text && k.kind != value_kind::index) continue;
        const bool panel = k.owner == key_owner::panel;
        TComponent* dc = (panel ? static_cast<TComponent*>(d.MainBasic) : &d)->FindComponent(std::string(k.control));
        TComponent* mc = (panel ? static_cast<TComponent*>(main().MainBasic) : Main)->FindComponent(std::string(k.control));
        if (!dc || !mc) continue;
        if (auto* g = dynamic_cast<TRadioGroup*>(dc)) {
            auto* mg = dynamic_cast<TRadioGroup*>(mc);
            const auto item = [](TRadioGroup* r) {
                const int i = r->ItemIndex();
                return i >= 0 && i < r->Items()->Count() ? r->Items()->Strings(i) : std::to_string(i);
            };
            // The same item: by its text where the lists differ by implementation, by its place
            // where the main window renames an item ("Act Z" is "Gvals" for lumped designs).
            if (item(g) != item(mg) && g->ItemIndex() != mg->ItemIndex()) differing += std::string(k.key) + "(" + item(g) + "|" + item(mg) + ") ";
        } else if (auto* b = dynamic_cast<TCheckBox*>(dc)) {
            if (b->Checked() != dynamic_cast<TCheckBox*>(mc)->Checked()) differing += std::string(k.key) + " ";
        } else if (auto* e = dynamic_cast<TCustomEdit*>(dc)) {
            if (e->Text() != dynamic_cast<TCustomEdit*>(mc)->Text())
                differing += std::string(k.key) + "(" + e->Text() + "|" + dynamic_cast<TCustomEdit*>(mc)->Text() + ") ";
        }
    }
    EXPECT_TRUE(differing.empty()) << differing;
}

}  // namespace
