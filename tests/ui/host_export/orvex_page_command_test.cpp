// "Append to Tavik" and "Overwrite to Tavik" on the control model, through the program's
// exporters into a recording host that answers, gives no project, or fails while it connects:
// the window's records end as they began apart from the part numbers of a successful export,
// the rules refuse with their exact notices, the options reach the exporter (as the host sees
// the window's records when the exporter connects), and the marks follow success.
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
#include "host/connection.h"
#include "host/export_result.h"
#include "host/export_rules.h"
#include "host/host_services.h"
#include "host/recording_host.h"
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

// What the host saw of the window's records at one connection: the exporter works on them in
// place, so this is what it was given.
struct connection_view {
    std::uint8_t host_export_seen = 0;  // the byte that holds the analysis windows' re-display
    bool em_components = false;
    orvex_discretes options_seen{};  // leg 1's export options
    std::vector<std::uint8_t> leg_graphs;
    std::vector<std::uint8_t> open_half_stubs;
    std::int32_t full_load_seen = -1;
};

bool has_model(const calvera::host::recorded_schematic& s, const std::string& model) {
    for (const auto& e : s.elements)
        if (e.model == model) return true;
    return false;
}

// Whether the schematic holds the value equation ("C<n>=", "L<n>=") of element i's part.
bool has_part_equation(const calvera::host::recorded_schematic& s, const circuit& c, int i) {
    const std::string name = std::string(c.typ[i] == circuit::capacitor ? "C" : "L") +
                             std::to_string(c.orvex_part_numbers[i]) + "=";
    for (const auto& e : s.equations)
        if (e.text.rfind(name, 0) == 0) return true;
    return false;
}

class OrvexCommandTest : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        saved_minf_ = minf;
        saved_logdef_ = logdef;
        saved_em_ = calvera::host::host_export.use_em_components;
        minf = 2 * 3.14159265358979 * 1e6;
        logdef = 1;
        calvera::host::set_host_instance_id(id());
    }
    void TearDown() override {
        calvera::host::set_host_instance_id(calvera::guid{});
        minf = saved_minf_;
        logdef = saved_logdef_;
        calvera::host::host_export.use_em_components = saved_em_;
        PermanentFormsTest::TearDown();
    }
    static calvera::guid id() { return *calvera::parse_guid("{0A0B0C0D-1111-2222-3333-444455551153}"); }

    // The host's answer at the next connections.
    enum class answer { project, no_project, failure };
    void answer_with(answer a) {
        answer_ = a;
        host.policies().project_always_refused = a == answer::no_project;
    }
    // The records whose state the host notes at each connection.
    template <class Leg>
    void watch(Leg* a, Leg* b = nullptr, Leg* c = nullptr) {
        if constexpr (std::is_same_v<Leg, circuit>) watched_circuits_ = {a, b, c};
        else if constexpr (std::is_same_v<Leg, transline>) watched_lines_ = {a, b, c};
        else watched_active_ = a;
    }
    int connections() const { return static_cast<int>(seen.size()); }
    std::vector<std::string> schematic_names() const {
        std::vector<std::string> names;
        for (const auto& sch : host.document().schematics) names.push_back(sch.name);
        return names;
    }

    calvera::host::recording_host host;
    std::vector<connection_view> seen;

private:
    calvera::host::application_factory observing_factory() {
        return [this]() -> calvera::host::ref<calvera::host::application> {
            connection_view v;
            v.host_export_seen = host_export_running;
            v.em_components = calvera::host::host_export.use_em_components;
            if (watched_circuits_[0] != nullptr) v.options_seen = watched_circuits_[0]->orvex_discretes;
            if (watched_lines_[0] != nullptr) {
                v.options_seen = watched_lines_[0]->orvex_discretes;
                v.full_load_seen = watched_lines_[0]->son_export_mode;
            }
            if (watched_active_ != nullptr) v.options_seen = watched_active_->discretes;
            for (circuit* c : watched_circuits_)
                if (c != nullptr) v.leg_graphs.push_back(c->orvex_discretes.leg_graphs);
            for (transline* t : watched_lines_)
                if (t != nullptr) {
                    v.leg_graphs.push_back(t->orvex_discretes.leg_graphs);
                    v.open_half_stubs.push_back(t->param.openshuntstubs);
                }
            seen.push_back(v);
            if (answer_ == answer::failure) throw std::runtime_error("the host stopped answering");
            return host.application();
        };
    }
    answer answer_ = answer::project;
    std::array<circuit*, 3> watched_circuits_{};
    std::array<transline*, 3> watched_lines_{};
    Actcir* watched_active_ = nullptr;
    calvera::host::scoped_host_registration registration_{id(), observing_factory()};
    calvera::host::recording_host_services services_;
    double saved_minf_ = 0;
    std::uint8_t saved_logdef_ = 0;
    bool saved_em_ = false;

protected:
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
        // Sized, so that the host is given a layout it can make (1 mm wide, 5 mm long).
        t->stub[1][1].stubWid = 1e-3L;
        t->stub[1][1].stubSo = 5e-3L;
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

    TCirDraw* draw_ = nullptr;
    TCirTline* tline_ = nullptr;
    TCirAct* act_ = nullptr;
};

// ---- lumped ------------------------------------------------------------------------------------

TEST_F(OrvexCommandTest, LumpedOutcomesLeaveTheWindowAsItWas) {
    struct row {
        const char* name;
        answer host_answer;
        void (*mark)(circuit&);  // the design as the exporter finds it
        bool connects, built;
        std::optional<notice> shown;
    };
    const row rows[] = {
        {"built", answer::project, [](circuit&) {}, true, true, std::nullopt},
        {"no host", answer::no_project, [](circuit&) {}, true, false, not_found},
        {"leg in error", answer::project, [](circuit& c) { c.disperr = 1; }, false, false, not_found},
        {"not exportable", answer::project, [](circuit& c) { c.lcross = 1; }, false, false,
         two_lines("Notice!", "Cross-Coupled Ladders do Not Export to Tavik Yet", "Choose Another Topology and Try Again")},
        {"throws", answer::failure, [](circuit&) {}, true, false, std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto one = ladder();
        r.mark(*one);
        const auto before = std::make_unique<circuit>(*one);
        TOrvexpage* page = lumped_page({one.get(), one.get(), one.get()});
        watch(one.get());
        RecordingNoticeSink sink;
        seen.clear();
        host.load(calvera::host::recorded_document{});
        answer_with(r.host_answer);
        press(page);
        ASSERT_EQ(connections(), r.connects ? 1 : 0);
        // The re-display of the analysis windows is held during the export, and only then.
        if (r.connects) { EXPECT_EQ(seen[0].host_export_seen, 1); }
        EXPECT_EQ(host_export_running, 0);
        const calvera::host::recorded_document doc = host.document();
        ASSERT_EQ(doc.schematics.size(), r.built ? 1u : 0u) << doc.text();
        auto expected = std::make_unique<circuit>(*before);
        if (r.built) {
            // The exporter worked on the window's record: leg 1 keeps the numbers its parts
            // bear in the host, each with its value equation there.
            for (int i = 1; i <= 3; ++i) {
                EXPECT_NE(one->orvex_part_numbers[i], 7) << i;
                EXPECT_TRUE(has_part_equation(doc.schematics[0], *one, i)) << i << "\n" << doc.text();
            }
            for (int i = 0; i <= 3; ++i) expected->orvex_part_numbers[i] = one->orvex_part_numbers[i];
        }
        EXPECT_TRUE(same_bytes(*one, *expected));
        EXPECT_EQ(one->orvex_part_numbers[4], 7) << "past the element count the earlier numbers stay";
        EXPECT_EQ(draw_->Exported, r.built ? 1 : 0);
        EXPECT_EQ(page->Taviktuned->Enabled(), r.built);
        if (r.shown) {
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0], *r.shown);
        } else {
            EXPECT_TRUE(sink.notices.empty());
        }
        if (r.host_answer == answer::failure) {
            EXPECT_EQ(sink.reports, std::vector<int>{1 * 100 + 3019});
        } else {
            EXPECT_TRUE(sink.reports.empty());
        }
        EXPECT_TRUE(page->Visible()) << "the page stays open";
        delete draw_;
    }
    answer_with(answer::project);
}

TEST_F(OrvexCommandTest, OptionsReachTheExporterAndTheElementModelsSwitch) {
    auto one = ladder();
    TOrvexpage* page = lumped_page({one.get(), one.get(), one.get()});
    watch(one.get());
    page->TavikName->SetText("Notch 7");
    page->Taviksym->SetChecked(true);
    page->TavikS22->SetChecked(true);
    // "Use EM Based Components" is hidden on a lumped page: ticked, it still counts as clear.
    page->TavikXcomp->SetChecked(true);
    calvera::host::host_export.use_em_components = true;
    RecordingNoticeSink sink;
    press(page);
    ASSERT_EQ(connections(), 1);
    const calvera::host::recorded_document doc = host.document();
    EXPECT_EQ(doc.simulations, 1) << "Simulate After Export";
    ASSERT_EQ(schematic_names(), std::vector<std::string>{"Notch 7"});
    EXPECT_FALSE(seen[0].em_components);
    EXPECT_FALSE(calvera::host::host_export.use_em_components);
    EXPECT_EQ(schematic_name_text(seen[0].options_seen), "Notch 7");
    EXPECT_EQ(seen[0].options_seen.TavikS22, 1);
    EXPECT_EQ(seen[0].options_seen.TavikEManalysis, -1);
    EXPECT_EQ(seen[0].options_seen.new_schematic, 1);
    // Afterwards the window's record holds its own options again; the page keeps the choices.
    EXPECT_EQ(one->orvex_discretes.TavikS22, 0);
    EXPECT_EQ(page->TavikName->Text(), "Notch 7");
    // Pressing again exports again.
    press(page);
    EXPECT_EQ(connections(), 2);
    EXPECT_EQ(host.document().schematics.size(), 2u);
    EXPECT_TRUE(sink.notices.empty());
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
        EXPECT_EQ(connections(), 0);
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0], rule9);
        EXPECT_EQ(one->orvex_discretes.Taviknofreq, 0) << "the box's state is stored before the test";
    }
    page->Taviknofreq->SetChecked(true);
    press(page);
    EXPECT_EQ(connections(), 1);
    page->Taviknofreq->SetChecked(false);
    logdef = 0;
    press(page);
    EXPECT_EQ(connections(), 2);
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
    EXPECT_EQ(connections(), 2) << "neither page reached the host";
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
    EXPECT_EQ(connections(), 0);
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
    EXPECT_EQ(connections(), 0);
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
    watch(one.get(), two.get());
    page->Taviklo->SetChecked(false);
    page->TavikZin->SetChecked(true);
    RecordingNoticeSink sink;
    press(page);
    ASSERT_EQ(connections(), 1);
    EXPECT_TRUE(sink.notices.empty()) << sink.notices[0].line1;
    EXPECT_EQ(seen[0].leg_graphs, (std::vector<std::uint8_t>{0, 1}));
    EXPECT_EQ(page->Taviklo->Caption(), "Band Pass Lower");
    EXPECT_EQ(page->Tavikhi->Caption(), "Band Pass Upper");
    EXPECT_FALSE(page->Tavikmid->Visible());
    // Both legs are in the host's one schematic: leg 2's parts numbered there by the export
    // (their value equations name them), leg 1's drawn with their values. Leg 1 keeps the numbers
    // the export wrote (none of the earlier ones); leg 2 returns exactly.
    const calvera::host::recorded_document doc = host.document();
    ASSERT_EQ(doc.schematics.size(), 1u);
    std::vector<std::string> equations;
    for (const auto& e : doc.schematics[0].equations) equations.push_back(e.text);
    EXPECT_EQ(equations, (std::vector<std::string>{"C1=1e-09", "L2=5e-09", "C3=3e-09"})) << doc.text();
    auto expected1 = std::make_unique<circuit>(*before1);
    for (int i = 1; i <= 3; ++i) EXPECT_NE(one->orvex_part_numbers[i], 7) << i;
    for (int i = 0; i <= 3; ++i) expected1->orvex_part_numbers[i] = one->orvex_part_numbers[i];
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
        answer host_answer;
        bool in_error, connects, built;
    };
    const row rows[] = {
        {"built on microstrip", 2, 0, answer::project, false, true, true},
        {"built without a medium", 0, 0, answer::project, false, true, true},
        {"a single filter of a special topology", 2, 3, answer::project, false, false, false},
        {"no host", 2, 0, answer::no_project, false, true, false},
        {"leg in error", 2, 0, answer::project, true, false, false},
        {"throws", 2, 0, answer::failure, false, true, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto t = line(r.medium);
        t->topology_kind = r.topology;
        t->disperr = r.in_error ? 1 : 0;
        TOrvexpage* page = line_page({t.get(), nullptr, nullptr});
        watch(t.get());
        RecordingNoticeSink sink;
        seen.clear();
        host.load(calvera::host::recorded_document{});
        answer_with(r.host_answer);
        auto expected = std::make_unique<transline>(*t);
        expected->orvex_discretes.spare_flag2 = 0;
        expected->orvex_discretes.cocal_ports = 0;
        expected->orvex_discretes.cocal_ports_b = 0;
        press(page);
        ASSERT_EQ(connections(), r.connects ? 1 : 0);
        if (r.connects) {
            EXPECT_EQ(seen[0].full_load_seen, 1);
            EXPECT_EQ(seen[0].host_export_seen, 1);
        }
        EXPECT_EQ(page->window_lines[1], t.get()) << "a single filter's references are completed";
        const calvera::host::recorded_document doc = host.document();
        ASSERT_EQ(doc.schematics.size(), r.built ? 1u : 0u) << doc.text();
        if (r.built) {
            const bool substrate = has_model(doc.schematics[0], "MSUB");
            EXPECT_EQ(substrate, r.medium == 2) << doc.text();
        }
        if (r.built)
            for (int s = 0; s <= 3; ++s) {
                expected->seg[s].host_element_number = t->seg[s].host_element_number;
                for (int row_ = 1; row_ < transline::stub_rows; ++row_)
                    expected->stub[row_][s].host_element_number = t->stub[row_][s].host_element_number;
            }
        EXPECT_TRUE(same_bytes(*t, *expected));
        EXPECT_EQ(t->orvex_discretes.SonTun, 1) << "the co-calibrated choice itself stays";
        EXPECT_EQ(tline_->Exported, r.built && r.medium != 0 ? 1 : 0);
        EXPECT_EQ(page->Taviktuned->Enabled(), r.built);
        if (r.built) {
            EXPECT_TRUE(sink.notices.empty()) << sink.notices[0].line1;
        } else if (r.topology != 0) {
            const calvera::host::export_notice n = calvera::host::coupled_topology_notice();
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0], two_lines(n.title.c_str(), n.line1.c_str(), n.line2.c_str()));
        } else if (r.host_answer != answer::failure) {
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0], not_found) << "a line in error is not reported as exported";
        } else {
            EXPECT_EQ(sink.reports, std::vector<int>{2 * 100 + 4016});
        }
        delete tline_;
    }
    answer_with(answer::project);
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
        EXPECT_EQ(connections(), 0);
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0], r.shown);
        EXPECT_EQ(t->orvex_discretes.spare_flag2 + t->orvex_discretes.cocal_ports, 0);
        delete tline_;
    }
    // Covered microstrip with straight stubs goes through.
    auto t = line(3);
    TOrvexpage* page = line_page({t.get(), nullptr, nullptr});
    press(page);
    EXPECT_EQ(connections(), 1);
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
    EXPECT_EQ(connections(), 0);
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
    watch(one.get(), two.get(), three.get());
    RecordingNoticeSink sink;
    answer_with(answer::no_project);
    press(page);
    ASSERT_EQ(connections(), 1);
    EXPECT_EQ(seen[0].open_half_stubs, (std::vector<std::uint8_t>{0, 1, 0}));
    // The third leg's box is shown by the export that labels it: the next export reads it.
    EXPECT_EQ(seen[0].leg_graphs, (std::vector<std::uint8_t>{1, 0, 0}));
    EXPECT_TRUE(seen[0].em_components);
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
    ASSERT_EQ(connections(), 2);
    EXPECT_EQ(seen[1].leg_graphs, (std::vector<std::uint8_t>{1, 0, 1}));
    EXPECT_EQ(sink.notices.size(), 2u);
    answer_with(answer::project);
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
    watch(a.get());
    page->Taviktuned->SetEnabled(false);
    {
        // Success marks nothing and leaves the circuit as it was; the element-model switch is
        // always cleared for an active page.
        RecordingNoticeSink sink;
        page->TavikXcomp->SetChecked(true);
        calvera::host::host_export.use_em_components = true;
        press(page);
        ASSERT_EQ(connections(), 1);
        EXPECT_FALSE(seen[0].em_components);
        EXPECT_EQ(schematic_names(), std::vector<std::string>{"Pellarin Filter"});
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
        answer_with(answer::no_project);
        press(page);
        EXPECT_EQ(connections(), 2);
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
        EXPECT_EQ(connections(), 2);
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].line1, "Finite Q and nonzero Series Resistance in the Same Capacitor");
        EXPECT_EQ(sink.notices[0].line2, "WIll not export to Tavik active Schematic due to graphical space constraints");
    }
    {
        // A throwing exporter: the circuit comes back and the active window's report is made.
        a->stages[1].Cpres[4] = 0;
        const auto ok = std::make_unique<Actcir>(*a);
        answer_with(answer::failure);
        RecordingNoticeSink sink;
        press(page);
        EXPECT_TRUE(same_bytes(*a, *ok));
        EXPECT_EQ(sink.reports, std::vector<int>{4 * 100 + 3021});
        EXPECT_EQ(connections(), 3);
    }
    answer_with(answer::project);
    delete act_;
}

// ---- the buttons -------------------------------------------------------------------------------

TEST_F(OrvexCommandTest, OverwriteRemovesTheEarlierExportsOfTheNameFirst) {
    auto one = ladder();
    TOrvexpage* page = lumped_page({one.get(), one.get(), one.get()});
    watch(one.get());
    EXPECT_TRUE(page->TavikOK->Enabled());
    EXPECT_TRUE(page->Tavikover->Enabled());
    RecordingNoticeSink sink;
    page->TavikName->SetText("Band 3");
    press(page);
    press(page);
    EXPECT_EQ(schematic_names(), (std::vector<std::string>{"Band 3", "Band 31"}));
    page->Tavikover->Click();
    EXPECT_EQ(schematic_names(), std::vector<std::string>{"Band 3"});
    EXPECT_EQ(connections(), 4) << "two appends, the clean-up and the export";
    EXPECT_EQ(host.document().graphs.size(), 1u) << "the earlier exports' graphs went with them";
    EXPECT_TRUE(sink.notices.empty());
    delete draw_;
}

}  // namespace
