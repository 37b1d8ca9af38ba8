// "Append to Tavik" and "Overwrite to Tavik" on the control model, with exporter doubles that
// return each result kind, throw, or scribble on every record they are given: the window's
// records end as they began apart from the part numbers of a successful export, the rules
// refuse with their exact notices, the options reach the exporter, and the marks follow success.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "active/records.h"
#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "host/export_hooks.h"
#include "host/export_state.h"
#include "numeric/notice.h"
#include "ui/host_export/host_export_link.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/host_export/orvex_page.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace {

using calvera::host::export_result;
using calvera::host::export_result_kind;

template <class T>
bool same_bytes(const T& a, const T& b) {
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(T)) == 0;
}

const notice not_found{"ERROR!", "Tavik Not Found", "Install Tavik and Try Again", true};

notice two_lines(const char* title, const char* line1, const char* line2) { return {title, line1, line2, true}; }
notice one_line(const char* title, const char* line1) { return {title, line1, "", false}; }

// What an exporter double does when called.
struct exporter_double {
    std::optional<export_result> result = export_result::built();  // empty: throws
    bool scribble = true;
    int calls = 0;
    bool simulate = false;
    int medium = -1;
    std::vector<const void*> legs;
    // Seen during the call.
    std::vector<std::uint8_t> open_half_stubs;
    std::vector<std::uint8_t> leg_graphs;
    bool em_components = false;
    orvex_discretes options_seen;
    std::int32_t full_load_seen = -1;
    std::uint8_t host_export_seen = 0;  // the byte that holds the analysis windows' re-display

    export_result finish() {
        if (!result) throw std::runtime_error("exporter failed");
        return *result;
    }
    // A lumped or distributed export of three legs.
    template <class Leg>
    export_result run(Leg& a, Leg& b, Leg& c, bool sim);
};

void scribble_on(circuit& c, int base) {
    for (int i = 0; i < circuit::positions; ++i) c.orvex_part_numbers[i] = base + i;
    c.siz[1] *= 3;
    c.orvex_discretes.TavikS12 ^= 1;
    c.orvex_discretes.graph_kind = 1;
}

void scribble_on(transline& t, int base) {
    for (int s = 0; s < transline::positions; ++s) {
        t.seg[s].host_element_number = base + s;
        for (int r = 0; r < transline::stub_rows; ++r) t.stub[r][s].host_element_number = base + 100 * r + s;
    }
    t.rg += 1;
    t.orvex_discretes.graph_kind = 2;
    t.tsub.tsubh *= 2;
}

template <class Leg>
export_result exporter_double::run(Leg& a, Leg& b, Leg& c, bool sim) {
    calls++;
    simulate = sim;
    host_export_seen = host_export_running;
    legs = {&a, &b, &c};
    em_components = calvera::host::host_export.use_em_components;
    options_seen = a.orvex_discretes;
    leg_graphs = {a.orvex_discretes.leg_graphs, b.orvex_discretes.leg_graphs, c.orvex_discretes.leg_graphs};
    if (scribble) {
        scribble_on(a, 1000);
        if (&b != &a) scribble_on(b, 2000);
        if (&c != &a && &c != &b) scribble_on(c, 3000);
    }
    return finish();
}

class OrvexCommandTest : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        saved_hooks_ = calvera::host::orvex_exporters;
        saved_minf_ = minf;
        saved_logdef_ = logdef;
        saved_em_ = calvera::host::host_export.use_em_components;
        minf = 2 * 3.14159265358979 * 1e6;
        logdef = 1;
        hooks().export_lumped = [this](circuit& a, circuit& b, circuit& c, bool sim) {
            return lumped.run(a, b, c, sim);
        };
        hooks().export_distributed = [this](transline& a, transline& b, transline& c, int medium, bool sim) {
            lines.medium = medium;
            lines.full_load_seen = a.son_export_mode;
            lines.open_half_stubs = {a.param.openshuntstubs, b.param.openshuntstubs, c.param.openshuntstubs};
            return lines.run(a, b, c, sim);
        };
        hooks().export_active = [this](Actcir& a, bool sim) {
            active.calls++;
            active.simulate = sim;
            active.legs = {&a};
            active.em_components = calvera::host::host_export.use_em_components;
            if (active.scribble) {
                a.stages[1].R[0] *= 2;
                a.discretes.TavikZin ^= 1;
                a.nbiq += 1;
            }
            return active.finish();
        };
    }
    void TearDown() override {
        calvera::host::orvex_exporters = saved_hooks_;
        minf = saved_minf_;
        logdef = saved_logdef_;
        calvera::host::host_export.use_em_components = saved_em_;
        PermanentFormsTest::TearDown();
    }
    static calvera::host::export_hooks& hooks() { return calvera::host::orvex_exporters; }

    // A small lumped ladder with numbers from an earlier export.
    static std::unique_ptr<circuit> ladder() {
        auto c = std::make_unique<circuit>();
        c->nele = 3;
        for (int i = 1; i <= 3; ++i) {
            c->typ[i] = i % 2 ? circuit::capacitor : circuit::inductor;
            c->ori[i] = i % 2 ? circuit::shunt : circuit::series;
            c->siz[i] = 1e-9L * i;
        }
        c->rg = c->rl = 50;
        for (int i = 0; i < circuit::positions; ++i) c->orvex_part_numbers[i] = 7;
        c->orvex_discretes.spare_flag2 = 1;
        return c;
    }
    static std::unique_ptr<transline> line(int medium) {
        auto t = std::make_unique<transline>();
        t->Ns = 3;
        t->rg = t->rl = 50;
        t->tsub.tsubtype = medium;
        t->tsub.tsubh = 0.000635L;
        t->param.partximp = medium;
        for (int s = 0; s < transline::positions; ++s) t->seg[s].host_element_number = 5;
        t->stub[1][1].stubval = 1;
        t->param.openshuntstubs = 1;
        t->orvex_discretes.spare_flag2 = 1;
        t->orvex_discretes.cocal_ports = 1;
        t->orvex_discretes.cocal_ports_b = 1;
        t->orvex_discretes.SonTun = 1;
        return t;
    }

    // The page of a window of the kind, set up as the window sets it up.
    template <class Window>
    TOrvexpage* page_of(Window*& window, calvera::ui::host_export_request request) {
        window = new Window(Application());
        return calvera::ui::open_export_page(*window, window->OrvexPage, window->PagePlacement, request);
    }
    // A lumped (mode 1, window 1) or distributed (mode 2, window 2) page for the legs.
    template <class Leg, class Window>
    TOrvexpage* legs_page(int mode, std::array<Leg*, 3> legs, Window*& window) {
        calvera::ui::host_export_request request;
        request.mode = mode;
        request.window_number = mode;
        if constexpr (std::is_same_v<Leg, circuit>) request.circuits = legs;
        else request.lines = legs;
        request.options = &legs[0]->orvex_discretes;
        TOrvexpage* page = page_of(window, request);
        if constexpr (std::is_same_v<Leg, circuit>) page->lumped_window = window;
        else page->line_window = window;
        return page;
    }
    TOrvexpage* lumped_page(std::array<circuit*, 3> legs) { return legs_page(1, legs, draw_); }
    TOrvexpage* line_page(std::array<transline*, 3> legs) { return legs_page(2, legs, tline_); }
    TOrvexpage* active_page(Actcir& a) {
        calvera::ui::host_export_request request;
        request.mode = 3;
        request.window_number = 4;
        request.options = &a.discretes;
        request.active = &a;
        request.no_sparams = true;
        return page_of(act_, request);
    }
    void press(TOrvexpage* page) { page->TavikOK->Click(); }

    exporter_double lumped, lines, active;
    TCirDraw* draw_ = nullptr;
    TCirTline* tline_ = nullptr;
    TCirAct* act_ = nullptr;

private:
    calvera::host::export_hooks saved_hooks_;
    double saved_minf_ = 0;
    std::uint8_t saved_logdef_ = 0;
    bool saved_em_ = false;
};

// ---- lumped ------------------------------------------------------------------------------------

TEST_F(OrvexCommandTest, LumpedOutcomesLeaveTheWindowAsItWas) {
    struct row {
        const char* name;
        std::optional<export_result> result;
        std::optional<notice> shown;
    };
    const row rows[] = {
        {"built", export_result::built(), std::nullopt},
        {"no host", export_result::no_host(), not_found},
        {"leg in error", export_result::leg_in_error(), not_found},
        {"not exportable", export_result::not_exportable("Notice!", "Line A", "Line B"),
         two_lines("Notice!", "Line A", "Line B")},
        {"throws", std::nullopt, std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto one = ladder();
        const auto before = std::make_unique<circuit>(*one);
        TOrvexpage* page = lumped_page({one.get(), one.get(), one.get()});
        RecordingNoticeSink sink;
        lumped = exporter_double{};
        lumped.result = r.result;
        press(page);
        ASSERT_EQ(lumped.calls, 1);
        // The exporter works on the window's record, three times leg 1.
        EXPECT_EQ(lumped.legs, (std::vector<const void*>{one.get(), one.get(), one.get()}));
        // The re-display of the analysis windows is held during the export, and only then.
        EXPECT_EQ(lumped.host_export_seen, 1);
        EXPECT_EQ(host_export_running, 0);
        const bool built = r.result && r.result->kind == export_result_kind::built;
        auto expected = std::make_unique<circuit>(*before);
        if (built)
            for (int i = 0; i <= 3; ++i) expected->orvex_part_numbers[i] = 1000 + i;
        EXPECT_TRUE(same_bytes(*one, *expected));
        EXPECT_EQ(one->orvex_part_numbers[4], 7) << "past the element count the earlier numbers stay";
        EXPECT_EQ(draw_->Exported, built ? 1 : 0);
        EXPECT_EQ(page->Taviktuned->Enabled(), built);
        if (r.shown) {
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0], *r.shown);
        } else {
            EXPECT_TRUE(sink.notices.empty());
        }
        if (!r.result) {
            EXPECT_EQ(sink.reports, std::vector<int>{1 * 100 + 3019});
        } else {
            EXPECT_TRUE(sink.reports.empty());
        }
        EXPECT_TRUE(page->Visible()) << "the page stays open";
        delete draw_;
    }
}

TEST_F(OrvexCommandTest, OptionsReachTheExporterAndTheElementModelsSwitch) {
    auto one = ladder();
    TOrvexpage* page = lumped_page({one.get(), one.get(), one.get()});
    page->TavikName->SetText("Notch 7");
    page->Taviksym->SetChecked(true);
    page->TavikS22->SetChecked(true);
    // "Use EM Based Components" is hidden on a lumped page: ticked, it still counts as clear.
    page->TavikXcomp->SetChecked(true);
    calvera::host::host_export.use_em_components = true;
    RecordingNoticeSink sink;
    press(page);
    ASSERT_EQ(lumped.calls, 1);
    EXPECT_TRUE(lumped.simulate);
    EXPECT_FALSE(lumped.em_components);
    EXPECT_FALSE(calvera::host::host_export.use_em_components);
    EXPECT_EQ(schematic_name_text(lumped.options_seen), "Notch 7");
    EXPECT_EQ(lumped.options_seen.TavikS22, 1);
    EXPECT_EQ(lumped.options_seen.TavikEManalysis, -1);
    EXPECT_EQ(lumped.options_seen.new_schematic, 1);
    // Afterwards the window's record holds its own options again; the page keeps the choices.
    EXPECT_EQ(one->orvex_discretes.TavikS22, 0);
    EXPECT_EQ(page->TavikName->Text(), "Notch 7");
    // Pressing again exports again.
    press(page);
    EXPECT_EQ(lumped.calls, 2);
    delete draw_;
}

TEST_F(OrvexCommandTest, FrequencyRuleInEveryMode) {
    // Limits already read (a maximum is set), so the page keeps the minimum of 0 it is given.
    minf = 0;
    maxf = 5e9;
    logdef = 1;
    const notice rule9 = two_lines("Error", "Minumim Logarithmic Frequency is 0",
                                   "Minimum Frequency Must be >0 When Log Scale is Selected.");
    auto one = ladder();
    one->orvex_discretes.Taviknofreq = 1;
    TOrvexpage* page = lumped_page({one.get(), one.get(), one.get()});
    {
        RecordingNoticeSink sink;
        press(page);
        EXPECT_EQ(lumped.calls, 0);
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0], rule9);
        EXPECT_EQ(one->orvex_discretes.Taviknofreq, 0) << "the box's state is stored before the test";
    }
    page->Taviknofreq->SetChecked(true);
    press(page);
    EXPECT_EQ(lumped.calls, 1);
    page->Taviknofreq->SetChecked(false);
    logdef = 0;
    press(page);
    EXPECT_EQ(lumped.calls, 2);
    delete draw_;

    logdef = 1;
    auto t = line(2);
    TOrvexpage* lp = line_page({t.get(), t.get(), t.get()});
    auto a = std::make_unique<Actcir>();
    a->nbiq = 1;
    TOrvexpage* ap = active_page(*a);
    RecordingNoticeSink sink;
    press(lp);
    press(ap);
    EXPECT_EQ(lines.calls + active.calls, 0);
    ASSERT_EQ(sink.notices.size(), 2u);
    EXPECT_EQ(sink.notices[0], rule9);
    EXPECT_EQ(sink.notices[1], rule9);
    delete tline_;
    delete act_;
}

TEST_F(OrvexCommandTest, MultiLegWithoutPartnersRefusesBeforeAnyCopy) {
    auto one = ladder();
    one->param.diplex = 1;
    const auto before = std::make_unique<circuit>(*one);
    TOrvexpage* page = lumped_page({one.get(), nullptr, nullptr});
    RecordingNoticeSink sink;
    press(page);
    EXPECT_EQ(lumped.calls, 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0], two_lines("Notice!", "Partner Channels of this Multiplexer are Not Available",
                                         "Synthesize the Filter Again and Try Again"));
    EXPECT_TRUE(same_bytes(*one, *before));
    EXPECT_FALSE(page->circuit_legs[0]) << "nothing copied";
    // Partners that name leg 1 itself are no partners either.
    auto t = line(2);
    t->param.diplex2 = 1;
    const auto line_before = std::make_unique<transline>(*t);
    TOrvexpage* lp = line_page({t.get(), t.get(), t.get()});
    press(lp);
    EXPECT_EQ(lines.calls, 0);
    EXPECT_EQ(sink.notices.size(), 2u);
    EXPECT_TRUE(same_bytes(*t, *line_before)) << "even the Sonnet port flags stay";
    EXPECT_EQ(draw_->Exported, 0);
    delete draw_;
    delete tline_;
}

TEST_F(OrvexCommandTest, TwoLegLumpedHandsOverAndWritesEveryLegBack) {
    auto one = ladder(), two = ladder();
    one->param.diplex = 1;
    one->param.diptype = 1;
    two->siz[2] = 5e-9L;
    const auto before1 = std::make_unique<circuit>(*one), before2 = std::make_unique<circuit>(*two);
    TOrvexpage* page = lumped_page({one.get(), two.get(), nullptr});
    page->Taviklo->SetChecked(false);
    page->TavikZin->SetChecked(true);
    RecordingNoticeSink sink;
    press(page);
    ASSERT_EQ(lumped.calls, 1);
    EXPECT_EQ(lumped.legs[0], one.get());
    EXPECT_EQ(lumped.legs[1], two.get());
    EXPECT_NE(lumped.legs[2], one.get()) << "an empty third record";
    EXPECT_EQ(lumped.leg_graphs[0], 0);
    EXPECT_EQ(lumped.leg_graphs[1], 1);
    EXPECT_EQ(page->Taviklo->Caption(), "Band Pass Lower");
    EXPECT_EQ(page->Tavikhi->Caption(), "Band Pass Upper");
    EXPECT_FALSE(page->Tavikmid->Visible());
    // Leg 1 keeps its numbers; leg 2 returns exactly.
    auto expected1 = std::make_unique<circuit>(*before1);
    for (int i = 0; i <= 3; ++i) expected1->orvex_part_numbers[i] = 1000 + i;
    EXPECT_TRUE(same_bytes(*one, *expected1));
    EXPECT_TRUE(same_bytes(*two, *before2));
    EXPECT_EQ(page->window_circuits[1], two.get()) << "partner references stay as the window gave them";
    delete draw_;
}

// ---- distributed ---------------------------------------------------------------------------------

TEST_F(OrvexCommandTest, DistributedOutcomesAndMarks) {
    struct row {
        const char* name;
        int medium;
        int topology;
        std::optional<export_result> result;
    };
    const row rows[] = {
        {"built on microstrip", 2, 0, export_result::built()},
        {"built without a medium", 0, 0, export_result::built()},
        {"built as a special topology", 2, 3, export_result::built()},
        {"no host", 2, 0, export_result::no_host()},
        {"leg in error", 2, 0, export_result::leg_in_error()},
        {"throws", 2, 0, std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto t = line(r.medium);
        t->topology_kind = r.topology;
        TOrvexpage* page = line_page({t.get(), nullptr, nullptr});
        RecordingNoticeSink sink;
        lines = exporter_double{};
        lines.result = r.result;
        auto expected = std::make_unique<transline>(*t);
        expected->orvex_discretes.spare_flag2 = 0;
        expected->orvex_discretes.cocal_ports = 0;
        expected->orvex_discretes.cocal_ports_b = 0;
        press(page);
        ASSERT_EQ(lines.calls, 1);
        EXPECT_EQ(lines.medium, r.medium);
        EXPECT_EQ(lines.full_load_seen, 1);
        EXPECT_EQ(lines.legs, (std::vector<const void*>{t.get(), t.get(), t.get()}));
        EXPECT_EQ(page->window_lines[1], t.get()) << "a single filter's references are completed";
        const bool built = r.result && r.result->kind == export_result_kind::built;
        if (built && r.topology == 0)
            for (int s = 0; s <= 3; ++s) {
                expected->seg[s].host_element_number = 1000 + s;
                for (int row_ = 1; row_ < transline::stub_rows; ++row_)
                    expected->stub[row_][s].host_element_number = 1000 + 100 * row_ + s;
            }
        EXPECT_TRUE(same_bytes(*t, *expected));
        EXPECT_EQ(t->orvex_discretes.SonTun, 1) << "the co-calibrated choice itself stays";
        EXPECT_EQ(tline_->Exported, built && r.medium != 0 ? 1 : 0);
        EXPECT_EQ(page->Taviktuned->Enabled(), built);
        if (built) {
            EXPECT_TRUE(sink.notices.empty());
        } else if (r.result) {
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0], not_found) << "a line in error is not reported as exported";
        } else {
            EXPECT_EQ(sink.reports, std::vector<int>{2 * 100 + 4016});
        }
        delete tline_;
    }
}

TEST_F(OrvexCommandTest, DistributedRulesRefuseBeforeTheExporter) {
    struct row {
        int medium, shape, topology;
        notice shown;
    };
    const row rows[] = {
        {6, 0, 2, two_lines("Error", "Unbalanced Striplines are not Supported in Tavik Schematics",
                            "Use Balanced Striplines, If Possible")},
        {3, 2, 0, one_line("Error", "Covered Microstrip Radial Stubs are not Supported in Tavik Schematics")},
        {3, 1, 0, one_line("Error", "Covered Microstrip Delta Stubs are not Supported in Tavik Schematics")},
        {5, 2, 0, one_line("Error", "Suspended Substrate Radial Stubs are not Supported in Tavik Schematics")},
    };
    for (const row& r : rows) {
        auto t = line(r.medium);
        t->param.Tshape = r.shape;
        t->topology_kind = r.topology;
        TOrvexpage* page = line_page({t.get(), nullptr, nullptr});
        RecordingNoticeSink sink;
        press(page);
        EXPECT_EQ(lines.calls, 0);
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0], r.shown);
        EXPECT_EQ(t->orvex_discretes.spare_flag2 + t->orvex_discretes.cocal_ports, 0);
        delete tline_;
    }
    // Covered microstrip with straight stubs goes through.
    auto t = line(3);
    TOrvexpage* page = line_page({t.get(), nullptr, nullptr});
    press(page);
    EXPECT_EQ(lines.calls, 1);
    delete tline_;
}

TEST_F(OrvexCommandTest, DelayRuleRefusesAtDispatchAndWritesBack) {
    auto t = line(0);
    t->param.itype = 9;
    tstub& s = t->stub[2][3];
    s.stubval = s.stublump = 1;
    s.stubsizXr = 1e-10L;
    auto expected = std::make_unique<transline>(*t);
    expected->orvex_discretes.spare_flag2 = expected->orvex_discretes.cocal_ports = expected->orvex_discretes.cocal_ports_b = 0;
    TOrvexpage* page = line_page({t.get(), nullptr, nullptr});
    page->TavikZin->SetChecked(true);
    RecordingNoticeSink sink;
    press(page);
    EXPECT_EQ(lines.calls, 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0], two_lines("Notice!", "RLGC Delay Filters with Reactive Lumped Parasitics do Not Export to Tavik",
                                         "Use Lumped Delay Filters and Try Again"));
    EXPECT_TRUE(same_bytes(*t, *expected));
    delete tline_;
}

TEST_F(OrvexCommandTest, TriplexerLinesDuringAndAfterTheExport) {
    auto one = line(2), two = line(2), three = line(2);
    one->param.diplex2 = 1;
    one->param.diptype = 1;
    two->tsub.tsubh = 0.001L;
    const auto b1 = std::make_unique<transline>(*one), b2 = std::make_unique<transline>(*two),
               b3 = std::make_unique<transline>(*three);
    TOrvexpage* page = line_page({one.get(), two.get(), three.get()});
    page->Tavikhi->SetChecked(false);
    page->TavikXcomp->SetChecked(true);  // shown on a distributed page
    RecordingNoticeSink sink;
    lines.result = export_result::no_host();
    press(page);
    ASSERT_EQ(lines.calls, 1);
    EXPECT_EQ(lines.open_half_stubs, (std::vector<std::uint8_t>{0, 1, 0}));
    // The third leg's box is shown by the export that labels it: the next export reads it.
    EXPECT_EQ(lines.leg_graphs, (std::vector<std::uint8_t>{1, 0, 0}));
    EXPECT_TRUE(lines.em_components);
    EXPECT_TRUE(calvera::host::host_export.use_em_components) << "kept until the next Append";
    EXPECT_EQ(page->Taviklo->Caption(), "Low Pass ");
    EXPECT_EQ(page->Tavikhi->Caption(), "High Pass");
    EXPECT_TRUE(page->Tavikmid->Visible());
    for (auto [now, before] : {std::pair{one.get(), b1.get()}, {two.get(), b2.get()}, {three.get(), b3.get()}}) {
        auto expected = std::make_unique<transline>(*before);
        if (now == one.get())
            expected->orvex_discretes.spare_flag2 = expected->orvex_discretes.cocal_ports =
                expected->orvex_discretes.cocal_ports_b = 0;
        EXPECT_TRUE(same_bytes(*now, *expected));
    }
    press(page);
    EXPECT_EQ(lines.leg_graphs, (std::vector<std::uint8_t>{1, 0, 1}));
    EXPECT_EQ(sink.notices.size(), 2u);
    delete tline_;
}

// ---- active --------------------------------------------------------------------------------------

TEST_F(OrvexCommandTest, ActiveRulesAndOutcomes) {
    auto a = std::make_unique<Actcir>();
    a->nbiq = 2;
    a->casc = 1;
    a->stages[1].R[0] = 1000;
    const auto before = std::make_unique<Actcir>(*a);
    TOrvexpage* page = active_page(*a);
    page->Taviktuned->SetEnabled(false);
    {
        // Success marks nothing and leaves the circuit as it was; the element-model switch is
        // always cleared for an active page.
        RecordingNoticeSink sink;
        page->TavikXcomp->SetChecked(true);
        calvera::host::host_export.use_em_components = true;
        press(page);
        EXPECT_EQ(active.calls, 1);
        EXPECT_FALSE(active.em_components);
        EXPECT_EQ(active.legs[0], a.get());
        EXPECT_TRUE(same_bytes(*a, *before));
        EXPECT_FALSE(page->Taviktuned->Enabled());
        EXPECT_TRUE(sink.notices.empty());
    }
    {
        // Rule 8 warns and the export goes on.
        a->stages[2].lCip = 1;
        a->stages[2].Cip = 3e-12L;
        const auto warned = std::make_unique<Actcir>(*a);
        RecordingNoticeSink sink;
        active.result = export_result::no_host();
        press(page);
        EXPECT_EQ(active.calls, 2);
        ASSERT_EQ(sink.notices.size(), 2u);
        EXPECT_EQ(sink.notices[0], two_lines("Notice", "Parasitic Opamp Input Capacitance",
                                             "WIll not be exported to Tavik Schematic"));
        EXPECT_EQ(sink.notices[1], not_found);
        EXPECT_TRUE(same_bytes(*a, *warned));
    }
    {
        // Rule 7 refuses before the copy.
        a->stages[1].Cpres[4] = 1;
        a->stages[1].Qc[4] = 80;
        a->stages[1].Rs[4] = 0.2L;
        RecordingNoticeSink sink;
        press(page);
        EXPECT_EQ(active.calls, 2);
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].line1, "Finite Q and nonzero Series Resistance in the Same Capacitor");
        EXPECT_EQ(sink.notices[0].line2, "WIll not export to Tavik active Schematic due to graphical space constraints");
    }
    {
        // A throwing exporter: the circuit comes back and the active window's report is made.
        a->stages[1].Cpres[4] = 0;
        const auto ok = std::make_unique<Actcir>(*a);
        active.result.reset();
        RecordingNoticeSink sink;
        press(page);
        EXPECT_TRUE(same_bytes(*a, *ok));
        EXPECT_EQ(sink.reports, std::vector<int>{4 * 100 + 3021});
    }
    delete act_;
}

// ---- the buttons -------------------------------------------------------------------------------

TEST_F(OrvexCommandTest, ButtonsFollowTheInstalledExporters) {
    auto one = ladder();
    hooks().export_lumped = nullptr;
    hooks().remove_previous_export = nullptr;
    TOrvexpage* page = lumped_page({one.get(), one.get(), one.get()});
    EXPECT_FALSE(page->TavikOK->Enabled());
    EXPECT_FALSE(page->Tavikover->Enabled());
    std::vector<std::string> removed;
    hooks().export_lumped = [this](circuit&, circuit&, circuit&, bool) {
        lumped.calls++;
        return export_result::built();
    };
    page->refresh_export_buttons();
    EXPECT_TRUE(page->TavikOK->Enabled());
    EXPECT_FALSE(page->Tavikover->Enabled()) << "no clean-up of an earlier export yet";
    hooks().remove_previous_export = [&](const std::string& name) {
        removed.push_back(name + " removed at export " + std::to_string(lumped.calls));
        return true;
    };
    page->refresh_export_buttons();
    EXPECT_TRUE(page->Tavikover->Enabled());
    page->TavikName->SetText("Band 3");
    page->Tavikover->Click();
    EXPECT_EQ(removed, std::vector<std::string>{"Band 3 removed at export 0"});
    EXPECT_EQ(lumped.calls, 1);
    delete draw_;
}

}  // namespace
