// The x axis of the graph pages: decades and their subdivisions on a logarithmic axis, the
// linear axis mapped exactly onto the curves' x range, and the square grid of the planes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "design/axis_scaling.h"
#include "graph/x_axis.h"
#include "numeric/number_text.h"

namespace {

constexpr double two_pi = 6.283185307179586;

std::unique_ptr<data> log_record(double xmin, double xmax, bool hertz)
{
    auto d = std::make_unique<data>();
    d->type = data::frequency;
    d->llogx = 1;
    d->param.lhz = hertz;
    d->xmin = xmin;
    d->xmax = xmax;
    d->lxmin = std::log(xmin);
    d->lxmax = std::log(xmax);
    return d;
}

const page_frame frame{100, 50, 800, 400};

std::vector<std::string> labels(const x_axis_plan& p)
{
    std::vector<std::string> out;
    for (const x_tick& t : p.ticks)
        if (!t.label.empty()) out.push_back(t.label);
    return out;
}

const x_tick* find_label(const x_axis_plan& p, const std::string& label)
{
    for (const x_tick& t : p.ticks)
        if (t.label == label) return &t;
    return nullptr;
}

}  // namespace

TEST(XAxis, LogAxisWithinOneDecadeLabelsDigitsAndFifthsAndWritesTheCaption)
{
    auto d = log_record(two_pi * 2000, two_pi * 5000, true);
    const x_axis_plan p = plan_x_axis(*d, frame, page_scale{});
    EXPECT_EQ(labels(p), (std::vector<std::string>{"2", "2.2", "2.4", "2.6", "2.8", "3", "3.2", "3.4", "3.6",
                                                   "3.8", "4", "5"}));
    // Offsets by hand: h = trunc(800 / log10(2.5)) = 2010 pixels a decade.
    const std::pair<const char*, int> offsets[] = {{"2", 0}, {"2.2", 83}, {"2.8", 293}, {"3", 353},
                                                   {"3.8", 560}, {"4", 605}, {"5", 799}};
    for (const auto& [label, x] : offsets) {
        const x_tick* t = find_label(p, label);
        ASSERT_NE(t, nullptr) << label;
        EXPECT_EQ(t->x, x) << label;
        EXPECT_EQ(t->below, 6) << label;
        EXPECT_EQ(t->font, 8) << label;
    }
    EXPECT_EQ(p.caption, "X " + format_value(1000.0, 3, false, ""));
    EXPECT_EQ(p.caption_below, 20);
    EXPECT_EQ(p.caption_font, 10);
}

TEST(XAxis, LogAxisOverSeveralDecadesLabelsDecadesLowerAndSwitchesTheFont)
{
    auto d = log_record(20, 2e5, false);
    const x_axis_plan p = plan_x_axis(*d, frame, page_scale{});
    ASSERT_GE(p.ticks.size(), 3u);
    // "2" of the first decade comes before any decade line: font 8.
    EXPECT_EQ(p.ticks[0], (x_tick{0, true, "2", 6, 8}));
    const x_tick* decade = find_label(p, format_value(100.0, 3, false, ""));
    ASSERT_NE(decade, nullptr);
    EXPECT_EQ(decade->x, 139);
    EXPECT_EQ(decade->below, 20);
    EXPECT_EQ(decade->font, 10);
    // Every later label keeps the larger font; the last one sits at the right edge.
    EXPECT_EQ(p.ticks.back(), (x_tick{800, true, "2", 6, 10}));
    EXPECT_TRUE(p.caption.empty());
}

TEST(XAxis, LinearAxisPlacesEveryValueWhereTheCurvesPutIt)
{
    auto d = std::make_unique<data>();
    d->type = data::time;
    d->xmin = 0;
    d->xmax = 2.5e-3;
    const x_axis_plan p = plan_x_axis(*d, frame, page_scale{});
    ASSERT_GE(p.ticks.size(), 3u);
    const double step = (d->ymaxscale[12] - d->yminscale[12]) / d->ndiv[12];
    for (const x_tick& t : p.ticks) {
        // Some grid value i * step + bottom carries this label and lies where the curves put
        // that x, within the pixel the integer arithmetic loses.
        bool found = false;
        for (int i = 0; i <= d->ndiv[12] && !found; ++i) {
            const double v = d->yminscale[12] + i * step;
            const double mapped = (v - d->xmin) / (d->xmax - d->xmin) * 800;
            found = t.label == format_value(v, 3, false, "") && std::fabs(mapped - t.x) <= 1.5;
        }
        EXPECT_TRUE(found) << t.label << " at " << t.x;
        EXPECT_GE(t.x, -5);
        EXPECT_LE(t.x, 820);
    }
    EXPECT_NE(find_label(p, format_value(0.0, 3, false, "")), nullptr);
    // The kind is put back after the axis was scaled as a plain graph.
    EXPECT_EQ(d->type, data::time);
}

// The grid value at the axis origin is 0 whatever the span: rounding residue of the step's
// multiples once wrote it "4.24e-07 f". Every label is written with an engineering prefix.
TEST(XAxis, LinearTimeAxisLabelsItsOriginZeroAndNoRawExponents)
{
    for (double span : {10e-9, 1e-6, 3.3e-9, 2.5e-3, 7e-12, 0.7, 45.0}) {
        auto d = std::make_unique<data>();
        d->type = data::time;
        d->xmin = 0;
        d->xmax = span;
        const x_axis_plan p = plan_x_axis(*d, frame, page_scale{});
        const x_tick* zero = find_label(p, "0");
        ASSERT_NE(zero, nullptr) << span;
        EXPECT_NEAR(zero->x, 0, 1.5) << span;
        for (const std::string& l : labels(p)) {
            EXPECT_EQ(l.find('e'), std::string::npos) << span << " " << l;
            EXPECT_EQ(l.find(" f"), std::string::npos) << span << " " << l;
        }
    }
}

TEST(XAxis, SquarePlaneLowerThanItsDivisionCountStillEnds)
{
    auto d = std::make_unique<data>();
    d->type = data::s_plane;
    d->points = 1;
    d->lsquare = 1;
    d->yminscale[0] = -2;
    d->ymaxscale[0] = 2;
    d->ndiv[0] = 8;
    d->xmin = -3;
    d->xmax = 0;
    d->ymin[12] = -3;
    d->ymax[12] = 0;
    // Four pixels high for eight divisions: the step would be 0 pixels.
    const page_frame low{10, 10, 300, 4};
    const x_axis_plan p = plan_x_axis(*d, low, page_scale{});
    ASSERT_FALSE(p.ticks.empty());
    EXPECT_LE(p.ticks.size(), 700u);
    EXPECT_EQ(p.ticks.back().label, "0");
    EXPECT_FALSE(p.dashed_on_paper);
    EXPECT_TRUE(p.imaginary_axis);
}

TEST(XAxis, SquarePlaneGridIsSymmetricAboutZero)
{
    auto d = std::make_unique<data>();
    d->type = data::s_plane;
    d->points = 1;
    d->lsquare = 1;
    d->xmin = -1;
    d->xmax = 1;
    d->ymin[0] = -1;
    d->ymax[0] = 1;
    d->ymin[12] = -1;
    d->ymax[12] = 1;
    // The vertical axis first, as the plane page does.
    scale_graph_axis(*d, 0, d->ymaxscale, d->yminscale, d->ndiv, true);
    const page_frame square{0, 0, 400, 400};
    const x_axis_plan p = plan_x_axis(*d, square, page_scale{});
    const x_tick zero = p.ticks.back();
    EXPECT_EQ(zero.label, "0");
    EXPECT_FALSE(zero.line);
    const double a = (d->ymaxscale[0] - d->yminscale[0]) / d->ndiv[0];
    const int pitch = static_cast<int>(400 * a / (d->ymaxscale[0] - d->yminscale[0]));
    ASSERT_GE(p.ticks.size(), 3u);
    EXPECT_EQ(p.ticks[0].x, zero.x + pitch);
    EXPECT_EQ(p.ticks[1].x, zero.x - pitch);
    EXPECT_EQ(p.ticks[0].label.substr(0, 1) == "-", false);
    EXPECT_EQ(p.ticks[1].label, "-" + p.ticks[0].label);
}

TEST(XAxis, NothingOnAPlotWithoutWidth)
{
    auto d = log_record(10, 1000, false);
    EXPECT_TRUE(plan_x_axis(*d, page_frame{10, 10, 0, 100}, page_scale{}).ticks.empty());
}

TEST(XAxis, PaperScalesTheLabelDistances)
{
    auto d = log_record(two_pi * 2000, two_pi * 5000, true);
    page_scale paper{true, 7016, 4961};
    const x_axis_plan p = plan_x_axis(*d, page_frame{100, 100, 6000, 4000}, paper);
    ASSERT_FALSE(p.ticks.empty());
    EXPECT_EQ(p.ticks[0].below, 4961 * 6 / 721);
    EXPECT_EQ(p.caption_below, 4961 * 20 / 721);
}

TEST(XAxis, VeryNarrowLogAxisStaysBounded)
{
    // A millionth of a decade across the plot: the finest level labels it, within the cap.
    auto d = log_record(1000, 1000.001, false);
    const x_axis_plan p = plan_x_axis(*d, frame, page_scale{});
    EXPECT_LE(p.ticks.size(), 5000u);
    for (const x_tick& t : p.ticks) {
        EXPECT_GE(t.x, -1);
        EXPECT_LE(t.x, 801);
    }
}
