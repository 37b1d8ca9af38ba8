// Raised-cosine and root-raised-cosine tables and prototypes: every table entry against its
// counts, sign and ordering rules and its fit bounds (measured independently from the roots),
// the entries given in advance, the prototype assembly, the data-transmission tuning and the
// refusal of orders and alpha items without an entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "approx/intersymbol.h"
#include "approx/main_window_controls.h"
#include "approx/raised_cosine.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/roots.h"
#include "platform/controls.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace raised_cosine_test_file {

namespace {

using cld = std::complex<long double>;
// The unit of the rounding tolerances below. It is taken from long double on the platform the test
// is built for, so limits such as 64 * eps tighten or relax with the width of that type.
constexpr long double eps = std::numeric_limits<long double>::epsilon();
const long double pi_l = std::acos(-1.0L);

// Selects the table, the function that reads it and the limits that apply: lookup, target,
// twelve_digits and the fit bounds all branch on it.
enum class kind { root, plain };

// Alpha in per cent by alpha_index, which is also the item index in the CosAlpha radio group. The
// values interleave two rising runs, so index 1 is 40 and index 2 is 20. The count tables above
// run in ascending order instead and must not be indexed with alpha_index directly.
constexpr int percent_of[10] = {15, 40, 20, 45, 25, 50, 30, 75, 35, 100};

// Real + complex pole-root counts by order (rows 1..20) and alpha in ascending order
// (15, 20, 25, 30, 35, 40, 45, 50, 75, 100 per cent).
const char* const root_counts[20] = {
    "1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0", "0+1 0+1 0+1 0+1 0+1 0+1 0+1 0+1 0+1 0+1",
    "1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1", "2+1 2+1 2+1 2+1 2+1 2+1 2+1 2+1 0+2 0+2",
    "1+2 1+2 1+2 3+1 1+2 1+2 1+2 1+2 1+2 1+2", "2+2 2+2 2+2 2+2 2+2 2+2 2+2 2+2 0+3 0+3",
    "3+2 3+2 3+2 3+2 3+2 3+2 3+2 3+2 1+3 1+3", "2+3 2+3 2+3 2+3 2+3 2+3 2+3 2+3 2+3 0+4",
    "3+3 3+3 3+3 3+3 3+3 3+3 3+3 1+4 1+4 1+4", "4+3 4+3 2+4 2+4 4+3 4+3 4+3 2+4 2+4 0+5",
    "5+3 3+4 3+4 5+3 5+3 3+4 3+4 1+5 1+5 1+5", "6+3 6+3 6+3 4+4 4+4 4+4 2+5 2+5 2+5 0+6",
    "5+4 5+4 5+4 5+4 5+4 3+5 3+5 3+5 1+6 1+6", "6+4 6+4 4+5 4+5 4+5 2+6 2+6 2+6 2+6 0+7",
    "5+5 5+5 3+6 5+5 5+5 3+6 3+6 1+7 1+7 1+7", "6+5 4+6 2+7 4+6 4+6 4+6 2+7 4+6 2+7 0+8",
    "7+5 5+6 3+7 3+7 3+7 3+7 1+8 1+8 1+8 1+8", "4+7 4+7 2+8 4+7 4+7 4+7 4+7 4+7 4+7 0+9",
    "5+7 5+7 1+9 5+7 3+8 3+8 3+8 1+9 1+9 1+9", "4+8 4+8 2+9 4+8 4+8 4+8 2+9 2+9 4+8 0+10",
};
// The raised-cosine "50" % order-11 cell holds the order-12 split (twelve poles).
const char* const plain_counts[20] = {
    "1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0 1+0", "0+1 2+0 2+0 0+1 0+1 0+1 0+1 2+0 0+1 0+1",
    "1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1 1+1", "2+1 2+1 2+1 2+1 2+1 2+1 2+1 0+2 0+2 0+2",
    "3+1 1+2 3+1 3+1 1+2 1+2 1+2 1+2 1+2 1+2", "2+2 2+2 2+2 0+3 2+2 2+2 2+2 2+2 0+3 0+3",
    "3+2 3+2 3+2 1+3 3+2 3+2 3+2 3+2 1+3 1+3", "2+3 2+3 2+3 0+4 2+3 2+3 2+3 2+3 2+3 0+4",
    "3+3 3+3 3+3 1+4 3+3 3+3 3+3 3+3 1+4 1+4", "4+3 4+3 2+4 2+4 2+4 2+4 2+4 4+3 2+4 0+5",
    "5+3 5+3 3+4 3+4 3+4 3+4 3+4 2+5 3+4 1+5", "4+4 4+4 4+4 4+4 2+5 2+5 2+5 2+5 2+5 0+6",
    "5+4 5+4 3+5 3+5 1+6 3+5 1+6 3+5 3+5 1+6", "6+4 6+4 2+6 0+7 2+6 2+6 2+6 2+6 2+6 0+7",
    "3+6 3+6 1+7 1+7 1+7 5+5 5+5 3+6 3+6 1+7", "8+4 4+6 2+7 0+8 0+8 2+7 2+7 2+7 2+7 0+8",
    "7+5 3+7 1+8 1+8 1+8 3+7 3+7 3+7 3+7 1+8", "2+8 2+8 2+8 0+9 0+9 2+8 2+8 2+8 2+8 0+9",
    "5+7 5+7 1+9 1+9 1+9 1+9 1+9 3+8 1+9 1+9", "4+8 4+8 2+9 0+10 0+10 2+9 2+9 2+9 0+10 0+10",
};

// Counts of stored roots. A complex root stands for itself and its conjugate, so a split covers
// real + 2 * complex roots: {2, 1} is four.
struct split {
    int real;
    int complex;
};

// Finds the table cell by converting alpha_index to its ascending column. For the root table,
// alpha_index 7 is 75 per cent, which is column 8; the order 4 row holds "0+2" there, giving {0,
// 2}, four poles in two pairs. The order must lie in 1..20, as it indexes the row without a check.
split expected_split(kind k, int alpha_index, int order)
{
    constexpr int ascending[10] = {15, 20, 25, 30, 35, 40, 45, 50, 75, 100};
    // Each value of percent_of also occurs in ascending, so the search never ends at the end
    // pointer.
    const int column = static_cast<int>(
        std::find(ascending, ascending + 10, percent_of[alpha_index]) - ascending);
    std::istringstream row((k == kind::root ? root_counts : plain_counts)[order - 1]);
    std::string cell;
    // Reads column + 1 cells and keeps the last one. The cells are parted by blanks, so the stream
    // does the splitting.
    for (int c = 0; c <= column; ++c) row >> cell;
    const auto plus = cell.find('+');
    return {std::stoi(cell.substr(0, plus)), std::stoi(cell.substr(plus + 1))};
}

// (complex, real) zero roots by order: the same in both tables.
split expected_zero_split(int order)
{
    // The braces fill real first, then complex. Orders 2 to 9 have as many zeros as poles: order 7
    // gives {1, 3}, one real zero and three pairs, seven in all. From order 10 on the number stays
    // at five pairs, ten zeros, however many poles there are.
    if (order == 1) return {0, 0};
    if (order >= 10) return {0, 5};
    return {order % 2, order / 2};
}

// The one way the tests here reach either table by kind. The result says whether the entry exists,
// and the sets may be read only when it is true.
bool lookup(kind k, int alpha_index, int order, rootl& poles, rootl& zeros)
{
    return k == kind::root ? root_raised_cosine_table_entry(alpha_index, order, poles, zeros)
                           : raised_cosine_table_entry(alpha_index, order, poles, zeros);
}

// The full set of a half set: conjugates added.
std::vector<cld> full_set(const rootl& half)
{
    std::vector<cld> out;
    // A rootl counts from 1 and holds its roots at 1..or, whereas the vector built here counts
    // from 0.
    for (int i = 1; i <= half.or; ++i) {
        out.emplace_back(half.root[i].re, half.root[i].im);
        // A real root is recognised by an imaginary part of exactly 0 and goes in once; adding its
        // conjugate too would make it a double root. A half set of one complex and one real root
        // thus becomes three roots.
        if (half.root[i].im != 0) out.emplace_back(half.root[i].re, -half.root[i].im);
    }
    return out;
}

// |H(jw)| = prod |p| / |jw - p| over the poles.
long double magnitude(const std::vector<cld>& poles, long double w)
{
    // Needs the full set, since a half set would leave out the conjugates' factors. Each factor is
    // 1 at w = 0, so the gain there is 1 without any further scaling. The zeros are not passed in:
    // a zero and its mirrored pole have the same distance to any point of the axis and cancel.
    long double m = 1;
    for (const cld& p : poles) m *= std::abs(p) / std::abs(cld(0, w) - p);
    return m;
}

// Group delay of the whole prototype: the poles and, for every zero z, the all-pass pair of z
// and its mirror image -conj(z).
long double group_delay(const std::vector<cld>& poles, const std::vector<cld>& zeros,
                        long double w)
{
    long double t = 0;
    for (const cld& p : poles) {
        // For a pole in the left half plane s is positive, so its delay term is positive at all
        // frequencies and largest, 1 / s, at w = Im p.
        const long double s = -p.real();
        t += s / (s * s + (w - p.imag()) * (w - p.imag()));
    }
    for (const cld& z : zeros) {
        const long double a = z.real();
        // The zero and its mirrored pole add the same term, hence the factor 2. At w = Im z the
        // term is 2 / a, so a zero with real part 0.001 would give a delay of 2000 there.
        t += 2 * a / (a * a + (w - z.imag()) * (w - z.imag()));
    }
    return t;
}

// The ideal magnitude for w >= 0; negative frequencies are not folded back. The root form is the
// square root of the plain one, because cos(x / 2)^2 = (1 + cos x) / 2. At w = 1 the angle x is pi
// / 2 whatever alpha is, giving 0.5 or 0.7071, which is why tight_bounds can use one h1 per table.
long double target(kind k, long double alpha, long double w)
{
    if (w <= 1 - alpha) return 1;
    if (w >= 1 + alpha) return 0;
    const long double x = pi_l * (w - 1 + alpha) / (2 * alpha);
    return k == kind::plain ? (1 + std::cos(x)) / 2 : std::cos(x / 2);
}

// The largest magnitude deviation allowed at orders 1..14.
constexpr double loose_plain[14] = {0.51, 0.49, 0.40, 0.36, 0.24, 0.19, 0.11,
                                    0.08, 0.07, 0.06, 0.06, 0.06, 0.04, 0.04};
// Indexed by order - 1, like loose_plain. The fit test adds 0.005 to the figure, so a root entry
// of order 1 must stay below 0.685.
constexpr double loose_root[14] = {0.68, 0.58, 0.43, 0.34, 0.24, 0.19, 0.16,
                                   0.14, 0.12, 0.12, 0.10, 0.10, 0.09, 0.09};

struct tight_bounds {
    double deviation;
    double h1;
    double h1_tolerance;
    double delay_variation;
};
// With these figures a raised-cosine entry must have a magnitude between 0.485 and 0.515 at w = 1;
// the root limits below ask for 0.689 to 0.725.
constexpr tight_bounds tight_plain{0.05, 0.5, 0.015, 0.10};
constexpr tight_bounds tight_root{0.08, 0.707, 0.018, 0.08};

struct entry_case {
    kind k;
    int alpha_index;
    int order;
};

// Found by GoogleTest through argument-dependent lookup for failure messages, and used by
// case_name for the test names. {root, 0, 1} prints as root_a15_n1. The percentages in percent_of
// are all different, so the names are unique, as the parameterised suite requires.
void PrintTo(const entry_case& c, std::ostream* os)
{
    *os << (c.k == kind::root ? "root" : "plain") << "_a" << percent_of[c.alpha_index] << "_n"
        << c.order;
}

// Two kinds times ten alphas times twenty orders, 400 cases. The same list feeds the table_entry
// suite and the loop over assembled prototypes further down, so a new alpha or order has to be
// added here for both.
std::vector<entry_case> every_entry()
{
    std::vector<entry_case> v;
    for (kind k : {kind::root, kind::plain})
        for (int a = 0; a < 10; ++a)
            for (int n = 1; n <= 20; ++n) v.push_back({k, a, n});
    return v;
}

struct case_name {
    std::string operator()(const ::testing::TestParamInfo<entry_case>& info) const
    {
        std::ostringstream s;
        PrintTo(info.param, &s);
        return s.str();
    }
};

// A stored value of at most 12 significant digits reads back from its 12-digit text: exactly as
// the extended constant (root table) or as the nearest double widened (raised-cosine table).
bool twelve_digits(kind k, long double v)
{
    // The buffer has ample room for a sign, 12 digits, a point and an exponent. A value with a
    // thirteenth digit, such as 0.1234567890123, prints as 0.123456789012, reads back as another
    // number and fails the comparison.
    char text[64];
    std::snprintf(text, sizeof text, "%.12Lg", v);
    if (k == kind::root) return std::strtold(text, nullptr) == v;
    return static_cast<long double>(std::strtod(text, nullptr)) == v;
}

class table_entry : public ::testing::TestWithParam<entry_case> {};

TEST_P(table_entry, keeps_counts_signs_and_order)
{
    const entry_case c = GetParam();
    auto poles = std::make_unique<rootl>();
    auto zeros = std::make_unique<rootl>();
    // A refused lookup leaves both sets as they were, so going on after a failure would count
    // roots that no table supplied. The assertion therefore ends the test instead of just
    // recording the failure.
    ASSERT_TRUE(lookup(c.k, c.alpha_index, c.order, *poles, *zeros));

    const split want = expected_split(c.k, c.alpha_index, c.order);
    int real = 0;
    int cplx = 0;
    // Turns true at the first real pole and stays so; a complex pole found later then breaks the
    // order. The check is limited to the root table, as raised-cosine entries may start with a
    // real pole: the 25 per cent entry of order 4 lists -3 first. For the zeros the same rule
    // holds in both tables.
    bool real_seen = false;
    for (int i = 1; i <= poles->or; ++i) {
        const complexl r = poles->root[i];
        EXPECT_LT(r.re, 0) << "pole " << i;
        // A half set stores the root in the upper half plane. Were its conjugate stored as well,
        // full_set would produce the pair twice.
        EXPECT_GE(r.im, 0) << "pole " << i;
        EXPECT_TRUE(twelve_digits(c.k, r.re) && twelve_digits(c.k, r.im)) << "pole " << i;
        if (r.im == 0) {
            ++real;
            real_seen = true;
        } else {
            ++cplx;
            // The root table lists its complex roots before its real ones.
            if (c.k == kind::root) {
                EXPECT_FALSE(real_seen) << "pole " << i;
            }
        }
    }
    EXPECT_EQ(real, want.real);
    EXPECT_EQ(cplx, want.complex);
    const bool twelve_pole_entry = c.k == kind::plain && percent_of[c.alpha_index] == 50 &&
                                   c.order == 11;
    // The two counts must also add up to the order, which checks the expected strings themselves.
    // At 50 per cent and order 11 the cell is "2+5", and 2 + 2 * 5 = 12, hence the exception.
    EXPECT_EQ(real + 2 * cplx, twelve_pole_entry ? 12 : c.order);

    const split zwant = expected_zero_split(c.order);
    int zreal = 0;
    int zcplx = 0;
    bool zreal_seen = false;
    for (int i = 1; i <= zeros->or; ++i) {
        const complexl z = zeros->root[i];
        EXPECT_GT(z.re, 0) << "zero " << i;
        EXPECT_GE(z.im, 0) << "zero " << i;
        EXPECT_TRUE(twelve_digits(c.k, z.re) && twelve_digits(c.k, z.im)) << "zero " << i;
        if (z.im == 0) {
            ++zreal;
            zreal_seen = true;
        } else {
            ++zcplx;
            EXPECT_FALSE(zreal_seen) << "zero " << i;
        }
    }
    EXPECT_EQ(zreal, zwant.real);
    EXPECT_EQ(zcplx, zwant.complex);
}

// No zero sits on (or within rounding of) the imaginary axis: its mirrored pole would make an
// all-pass section of quality factor |z| / 2 Re z beyond any circuit, and its delay a spike of
// 2 / Re z. No root lies far out either: a prototype normalised to 1 rad/s whose roots span ten
// decades has no realisation, and the roots of its expanded polynomials cannot be found again.
// The fitter keeps zero real parts within 1e-3 .. 10.001 and every other part within 10.
TEST_P(table_entry, keeps_its_roots_off_the_axis_and_near_the_band)
{
    const entry_case c = GetParam();
    auto poles = std::make_unique<rootl>();
    auto zeros = std::make_unique<rootl>();
    ASSERT_TRUE(lookup(c.k, c.alpha_index, c.order, *poles, *zeros));
    // The relative slack of 1e-9 lets a stored value equal to the limit pass although its rounding
    // to double may put it just above 10.001.
    const long double top = 10.001L * (1 + 1e-9L);
    for (int i = 1; i <= zeros->or; ++i) {
        EXPECT_GE(zeros->root[i].re, 1e-3L) << "zero " << i;
        EXPECT_LE(zeros->root[i].re, top) << "zero " << i;
        EXPECT_LE(zeros->root[i].im, top) << "zero " << i;
    }
    for (int i = 1; i <= poles->or; ++i) {
        EXPECT_LE(-poles->root[i].re, top) << "pole " << i;
        EXPECT_LE(poles->root[i].im, top) << "pole " << i;
    }
}

// Rebuilds magnitude and delay from the stored roots alone, without the program's polynomials, so
// a failure here points to the table data and not to the assembly of the prototype.
TEST_P(table_entry, meets_its_fit_bounds)
{
    const entry_case c = GetParam();
    auto poles = std::make_unique<rootl>();
    auto zeros = std::make_unique<rootl>();
    ASSERT_TRUE(lookup(c.k, c.alpha_index, c.order, *poles, *zeros));
    const std::vector<cld> p = full_set(*poles);
    const std::vector<cld> z = full_set(*zeros);
    const long double alpha = percent_of[c.alpha_index] / 100.0L;

    long double deviation = 0;
    // 4001 points from 0 to 2 in steps of 0.0005. The upper end is 1 + alpha at 100 per cent, so
    // the widest transition band is covered to its edge.
    for (int i = 0; i <= 4000; ++i) {
        const long double w = i / 2000.0L;
        deviation = std::max(deviation, std::abs(magnitude(p, w) - target(c.k, alpha, w)));
    }
    const long double h1 = magnitude(p, 1);

    if (c.order <= 14) {
        // The listed figures are rounded to two decimals: a deviation that rounds to the figure
        // meets it (two entries given in advance lie 0.0035 and 0.0033 above it at order 1).
        const double bound = (c.k == kind::plain ? loose_plain : loose_root)[c.order - 1];
        EXPECT_LT(deviation, bound + 0.005);
    } else {
        const tight_bounds b = c.k == kind::plain ? tight_plain : tight_root;
        EXPECT_LE(deviation, b.deviation);
        EXPECT_LE(std::abs(h1 - b.h1), b.h1_tolerance);
        // hi can start from 0 because each delay term is positive for poles left and zeros right
        // of the axis, which keeps_counts_signs_and_order checks.
        long double lo = std::numeric_limits<long double>::max();
        long double hi = 0;
        long double sum = 0;
        constexpr int steps = 2000;
        for (int i = 0; i <= steps; ++i) {
            const long double t = group_delay(p, z, i / static_cast<long double>(steps));
            lo = std::min(lo, t);
            hi = std::max(hi, t);
            // The mean is taken over the even grid alone. The extra peak frequencies below widen
            // lo and hi but stay out of the sum, where they would weight the mean towards the
            // spikes.
            sum += t;
        }
        // Each pole's and zero's own delay term peaks at w = its imaginary part: a narrow
        // spike there can lie between grid points, so the peaks inside the band count too.
        std::vector<long double> peaks;
        for (const cld& r : p) peaks.push_back(r.imag());
        for (const cld& r : z) peaks.push_back(r.imag());
        for (long double w : peaks) {
            // Drops the conjugates' negative frequencies, the real roots at 0 and peaks outside
            // the band. The ends 0 and 1 are already grid points.
            if (w <= 0 || w >= 1) continue;
            const long double t = group_delay(p, z, w);
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        // A delay between 9.5 and 10.4 about a mean of 10 gives 0.09, which passes the
        // raised-cosine limit of 0.10 and fails the root limit of 0.08.
        EXPECT_LT((hi - lo) / (sum / (steps + 1)), b.delay_variation);
    }
    // With a single real pole p the magnitude at w = 1 is |p| / sqrt(1 + p^2). The pole
    // -0.50206677452 gives about 0.449, inside 0.40..0.49. The two ranges are checked separately
    // and neither follows exactly from the other.
    if (c.order == 1) {
        const long double pole = poles->root[1].re;
        if (c.k == kind::plain) {
            EXPECT_TRUE(pole >= -0.56L && pole <= -0.43L) << pole;
            EXPECT_TRUE(h1 >= 0.40L && h1 <= 0.49L) << h1;
        } else {
            EXPECT_TRUE(pole >= -1.077L && pole <= -1.010L) << pole;
            EXPECT_TRUE(h1 >= 0.71L && h1 <= 0.74L) << h1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(all, table_entry, ::testing::ValuesIn(every_entry()), case_name{});

// ---- entries given in advance -------------------------------------------------------------------

struct given_entry {
    kind k;
    int alpha_index;
    int order;
    // Pairs of real and imaginary part, as a half set in the table's own order. The comparison
    // goes index by index, so the same roots in another order would fail.
    std::vector<std::pair<long double, long double>> poles;
    std::vector<std::pair<long double, long double>> zeros;
};

void PrintTo(const given_entry& g, std::ostream* os)
{
    PrintTo(entry_case{g.k, g.alpha_index, g.order}, os);
}

// Raised-cosine values are held as the nearest double.
long double dbl(double v)
{
    // The parameter type does the work: the literal is rounded to double at the call and only then
    // widened. The same digits written with an L suffix would keep more bits and differ from the
    // stored value.
    return v;
}

const std::vector<given_entry>& given_entries()
{
    // is_stored_exactly compares with ==, so the notation must follow each table: L constants for
    // the root entries, dbl for the raised-cosine ones. The plain -3 needs neither, as double
    // holds it exactly.
    static const std::vector<given_entry> v = {
        {kind::root, 0, 1, {{-1.07618324066L, 0}}, {}},
        {kind::root, 0, 2, {{-0.792841235896L, 0.428307184896L}}, {{0.950121654501L, 2.20068376068L}}},
        {kind::root, 0, 3, {{-0.560491659049L, 0.673625991737L}, {-1.4529370295L, 0}},
         {{0.649710131867L, 1.84457036334L}, {1.72980935788L, 0}}},
        {kind::root, 0, 4,
         {{-0.229330133548L, 0.855926025576L}, {-0.610885251408L, 0}, {-1.09366979769L, 0}},
         {{0.345795985318L, 1.45065646045L}, {0.863353839349L, 0.112293875013L}}},
        {kind::root, 9, 1, {{-1.01094890511L, 0}}, {}},
        {kind::root, 9, 2, {{-1.00890498496L, 0.525945236086L}}, {{1.21803190051L, 2.78283290149L}}},
        {kind::root, 9, 3, {{-0.723138252859L, 0.8366434893L}, {-1.59168321029L, 0}},
         {{0.775479859421L, 2.24081694864L}, {2.01225055821L, 0}}},
        {kind::root, 9, 4,
         {{-0.531145283389L, 1.24135327874L}, {-0.928974971307L, 0.341076406735L}},
         {{0.568148771162L, 2.02892418914L}, {1.35534350848L, 0.354582164342L}}},
        {kind::plain, 0, 1, {{dbl(-0.50206677452), 0}}, {}},
        {kind::plain, 2, 1, {{dbl(-0.449622688439), 0}}, {}},
        {kind::plain, 4, 1, {{dbl(-0.50886333443), 0}}, {}},
        {kind::plain, 6, 1, {{dbl(-0.438230166715), 0}}, {}},
        {kind::plain, 8, 1, {{dbl(-0.51134879849), 0}}, {}},
        {kind::plain, 1, 1, {{dbl(-0.512570964786), 0}}, {}},
        {kind::plain, 3, 1, {{dbl(-0.514010359562), 0}}, {}},
        {kind::plain, 5, 1, {{dbl(-0.513712737217), 0}}, {}},
        {kind::plain, 7, 1, {{dbl(-0.526691289865), 0}}, {}},
        {kind::plain, 9, 1, {{dbl(-0.553293662922), 0}}, {}},
        {kind::plain, 8, 2, {{dbl(-0.824376947572), dbl(0.31248287003)}},
         {{dbl(0.930792105975), dbl(2.11703703704)}}},
        {kind::plain, 8, 3, {{dbl(-0.583677495514), dbl(0.591403406909)}, {dbl(-1.98158900853), 0}},
         {{dbl(0.685410471299), dbl(1.83442861665)}, {dbl(1.86212489862), 0}}},
        {kind::plain, 8, 4,
         {{dbl(-0.207413700611), dbl(0.768783252961)}, {dbl(-2.04934017226), 0},
          {dbl(-0.445140337919), 0}},
         {{dbl(0.305112770997), dbl(1.30919137561)}, {dbl(0.71042914316), dbl(0.139159368295)}}},
        {kind::plain, 4, 4,
         {{-3, 0}, {dbl(-0.460276164438), 0}, {dbl(-0.2324735412), dbl(0.792827400217)}},
         {{dbl(0.333239881316), dbl(1.3794024172)}, {dbl(0.839416058394), dbl(0.111111111111)}}},
    };
    return v;
}

class given : public ::testing::TestWithParam<given_entry> {};

TEST_P(given, is_stored_exactly)
{
    const given_entry& g = GetParam();
    auto poles = std::make_unique<rootl>();
    auto zeros = std::make_unique<rootl>();
    ASSERT_TRUE(lookup(g.k, g.alpha_index, g.order, *poles, *zeros));
    // The sizes are asserted before the loops because these index g.poles and g.zeros up to the
    // stored count; a longer stored set would read past the vectors.
    ASSERT_EQ(poles->or, static_cast<int>(g.poles.size()));
    ASSERT_EQ(zeros->or, static_cast<int>(g.zeros.size()));
    for (int i = 1; i <= poles->or; ++i) {
        EXPECT_EQ(poles->root[i].re, g.poles[i - 1].first) << i;
        EXPECT_EQ(poles->root[i].im, g.poles[i - 1].second) << i;
    }
    for (int i = 1; i <= zeros->or; ++i) {
        EXPECT_EQ(zeros->root[i].re, g.zeros[i - 1].first) << i;
        EXPECT_EQ(zeros->root[i].im, g.zeros[i - 1].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(entries, given, ::testing::ValuesIn(given_entries()),
                         [](const ::testing::TestParamInfo<given_entry>& info) {
                             std::ostringstream s;
                             PrintTo(info.param, &s);
                             return s.str();
                         });

TEST(raised_cosine_table, keeps_an_exact_real_pole_of_minus_three_at_25_percent_orders_4_to_6)
{
    for (int n : {4, 5, 6}) {
        auto poles = std::make_unique<rootl>();
        auto zeros = std::make_unique<rootl>();
        // Item 4 is 25 per cent. The test on -3.0L can be exact since the number has no rounding
        // in double or long double, and exactly one such pole must be present, wherever it stands
        // in the set.
        ASSERT_TRUE(raised_cosine_table_entry(4, n, *poles, *zeros));
        int found = 0;
        for (int i = 1; i <= poles->or; ++i)
            if (poles->root[i].re == -3.0L && poles->root[i].im == 0) ++found;
        EXPECT_EQ(found, 1) << "order " << n;
    }
}

TEST(raised_cosine_table, gives_the_50_percent_order_11_entry_the_order_12_roots)
{
    auto p11 = std::make_unique<rootl>();
    auto z11 = std::make_unique<rootl>();
    auto p12 = std::make_unique<rootl>();
    auto z12 = std::make_unique<rootl>();
    // Item 5 is 50 per cent. The seven stored poles are two real and five complex ones, which make
    // up the twelve poles of order 12.
    ASSERT_TRUE(raised_cosine_table_entry(5, 11, *p11, *z11));
    ASSERT_TRUE(raised_cosine_table_entry(5, 12, *p12, *z12));
    ASSERT_EQ(p11->or, 7);
    ASSERT_EQ(p12->or, 7);
    ASSERT_EQ(z11->or, 5);
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(p11->root[i] == p12->root[i]) << i;
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(z11->root[i] == z12->root[i]) << i;
}

struct out_of_range_case {
    kind k;
    int alpha_index;
    int order;
};

void PrintTo(const out_of_range_case& c, std::ostream* os)
{
    *os << (c.k == kind::root ? "root" : "plain") << "_index" << (c.alpha_index < 0 ? "m1" : "")
        << std::abs(c.alpha_index) << "_order" << c.order;
}

class no_entry : public ::testing::TestWithParam<out_of_range_case> {};

// Both sets are first filled with marks: a count of 13 and a first root of (7, 7) or (5, 5). The
// marks differ between the sets, so a write to either, or a copy from one to the other, shows up.
// A table function must therefore check its range before it touches its outputs.
TEST_P(no_entry, writes_neither_set)
{
    const out_of_range_case c = GetParam();
    auto poles = std::make_unique<rootl>();
    auto zeros = std::make_unique<rootl>();
    poles->clear(13);
    zeros->clear(13);
    poles->root[1] = complexl(7, 7);
    zeros->root[1] = complexl(5, 5);
    EXPECT_FALSE(lookup(c.k, c.alpha_index, c.order, *poles, *zeros));
    EXPECT_EQ(poles->or, 13);
    EXPECT_EQ(zeros->or, 13);
    EXPECT_TRUE(poles->root[1] == complexl(7, 7));
    EXPECT_TRUE(zeros->root[1] == complexl(5, 5));
}

// For each table, one value just below and one just above each range: -1 and 10 for the alpha
// index, 0 and 21 for the order. The other argument stays valid, so a refusal can come from one
// cause alone.
INSTANTIATE_TEST_SUITE_P(bounds, no_entry,
                         ::testing::Values(out_of_range_case{kind::root, -1, 3},
                                           out_of_range_case{kind::root, 10, 3},
                                           out_of_range_case{kind::root, 2, 0},
                                           out_of_range_case{kind::root, 2, 21},
                                           out_of_range_case{kind::plain, -1, 3},
                                           out_of_range_case{kind::plain, 10, 3},
                                           out_of_range_case{kind::plain, 2, 0},
                                           out_of_range_case{kind::plain, 2, 21}),
                         [](const ::testing::TestParamInfo<out_of_range_case>& info) {
                             std::ostringstream s;
                             PrintTo(info.param, &s);
                             return s.str();
                         });

// ---- the prototype ----------------------------------------------------------------------------

// The controls the prototype reads, on a form of their own, and the design values it reads and
// writes, put back afterwards.
class prototype : public ::testing::Test {
protected:
    // Takes copies of the program's global design state before anything is changed, then points
    // main_controls at controls created on a form of the fixture's own. The copies are made first
    // so that TearDown puts back the state from before the test.
    void SetUp() override
    {
        saved_controls_ = main_controls;
        saved_order_ = norder;
        saved_gsproto_ = std::make_unique<poly2l>(gsproto);
        saved_cir_ = std::make_unique<poly2l>(gsproto_cir);
        saved_allzero_ = std::make_unique<rootl>(allzero);
        form_ = std::make_unique<TForm>(nullptr);
        auto box = [&](const char* caption) {
            auto* b = new TCheckBox(form_.get());
            b->SetParent(form_.get());
            b->SetCaption(caption);
            return b;
        };
        c_.RootRaise = box("Root Raised Cosine");
        c_.DataTrans = box("Data Transmission Filter 1");
        c_.DataTrans2 = box("Data Transmission Filter");
        c_.DataTrans3 = box("Data Transmission Filter 3");
        c_.CosAlpha = new TRadioGroup(form_.get());
        c_.CosAlpha->SetParent(form_.get());
        // The items are added in percent_of order, so SetItemIndex(alpha_index) in run selects the
        // same alpha that lookup and every_entry mean by that index.
        for (int p : percent_of) c_.CosAlpha->Items()->Add(std::to_string(p));
        // Copies the pointers held in c_. Later changes made through them, such as ticking a box,
        // reach the program without another assignment.
        main_controls = c_;
    }
    void TearDown() override
    {
        // Put back while form_ still exists: the member is destroyed after TearDown, so the global
        // is not left pointing at the fixture's controls once their form has gone.
        main_controls = saved_controls_;
        norder = saved_order_;
        gsproto = *saved_gsproto_;
        gsproto_cir = *saved_cir_;
        allzero = *saved_allzero_;
    }

    // Sets the inputs first and builds last, as the prototype is made from the controls and norder
    // at the moment of the call. The data-transmission boxes are left as the test set them, so a
    // box ticked for one run stays ticked for the next.
    void run(kind k, int alpha_index, int order)
    {
        c_.RootRaise->SetChecked(k == kind::root);
        c_.CosAlpha->SetItemIndex(alpha_index);
        norder = order;
        raised_cosine_prototype();
    }

    main_window_controls c_{};
    RecordingNoticeSink notices_;

private:
    main_window_controls saved_controls_{};
    int saved_order_ = 0;
    std::unique_ptr<poly2l> saved_gsproto_, saved_cir_;
    std::unique_ptr<rootl> saved_allzero_;
    std::unique_ptr<TForm> form_;
};

cld value(const polyl& p, cld s)
{
    cld v = 0;
    // Horner's rule from the highest coefficient down; co[i] belongs to s^i. For s^2 + 3 s + 2 the
    // steps are 1, s + 3 and (s + 3) s + 2.
    for (int i = p.or; i >= 0; --i) v = v * s + p.co[i];
    return v;
}

cld value(const poly2l& f, cld s)
{
    // Reads the coefficients alone and ignores val, so a test that cares about the validity flag
    // has to check it separately.
    return value(f.num, s) / value(f.den, s);
}

// Condition of a polynomial's value at jw: sum |c_i| w^i over |p(jw)|.
long double condition(const polyl& p, long double w)
{
    // Tells by what factor rounding errors in the coefficients can grow in the value. For s + 1 at
    // w = 1 it is (1 + 1) / sqrt(2), about 1.41; it becomes large where big terms nearly cancel.
    // It expects w >= 0, because the powers of w are summed without taking their magnitude.
    long double sum = 0;
    long double power = 1;
    for (int i = 0; i <= p.or; ++i) {
        sum += std::abs(p.co[i]) * power;
        power *= w;
    }
    return sum / std::abs(value(p, cld(0, w)));
}

// The rounding bound of a ratio of polynomials expanded from their roots and evaluated by
// Horner's rule: each coefficient and each step carries at most a few roundings per order.
long double rebuilt_tolerance(const poly2l& f, long double w, long double m)
{
    // The longer of the two polynomials sets the number of steps. An order 20 entry has 20 poles
    // and 10 mirrored ones, so n = 31 and the factor is 248 eps before the two conditions. The
    // closing m turns the relative bound into an absolute one.
    const int n = std::max(f.num.or, f.den.or) + 1;
    return 8 * n * eps * (condition(f.num, w) + condition(f.den, w)) * m;
}

TEST_F(prototype, builds_the_given_root_raised_cosine_order_2_example)
{
    run(kind::root, 0, 2);
    const long double tol = 64 * eps;
    ASSERT_EQ(gsproto.den.or, 4);
    ASSERT_EQ(gsproto.num.or, 2);
    // (s^2 + 1.585682471792 s + 0.812044269971)(s^2 + 1.900243309002 s + 5.745740172872)
    const long double a1 = 2 * 0.792841235896L;
    const long double a0 = 0.792841235896L * 0.792841235896L + 0.428307184896L * 0.428307184896L;
    const long double b1 = 2 * 0.950121654501L;
    const long double b0 = 0.950121654501L * 0.950121654501L + 2.20068376068L * 2.20068376068L;
    // The product of the pole pair's and the mirrored pair's quadratics, in rising powers of s:
    // the constant a0 * b0 first, the leading 1 last.
    const long double den[5] = {a0 * b0, a1 * b0 + a0 * b1, a0 + b0 + a1 * b1, a1 + b1, 1};
    for (int i = 0; i <= 4; ++i) EXPECT_NEAR(gsproto.den.co[i], den[i], tol * den[i]) << i;
    // a0 (s^2 - b1 s + b0): the zeros are the mirrored poles reflected to the right, which flips
    // the sign of the middle term. The factor a0 makes the constant equal to that of the
    // denominator, so the gain at s = 0 is 1. The tolerance below takes the magnitude because of
    // that negative term.
    const long double num[3] = {a0 * b0, -a0 * b1, a0};
    for (int i = 0; i <= 2; ++i)
        EXPECT_NEAR(gsproto.num.co[i], num[i], tol * std::abs(num[i])) << i;
    EXPECT_NEAR(a0, 0.812044269971L, 1e-12L);  // the example's rounded coefficient
    // gsproto_cir holds the pole part without the all-pass, hence order 2 against 4 in gsproto.
    // The zeros are handed on in allzero as a half set, unchanged from the table.
    ASSERT_EQ(gsproto_cir.den.or, 2);
    ASSERT_EQ(gsproto_cir.num.or, 0);
    EXPECT_NEAR(gsproto_cir.den.co[1], a1, tol);
    EXPECT_NEAR(gsproto_cir.den.co[0], a0, tol);
    EXPECT_EQ(gsproto_cir.num.co[0], gsproto_cir.den.co[0]);
    EXPECT_EQ(gsproto_cir.val, 1);
    ASSERT_EQ(allzero.or, 1);
    EXPECT_EQ(allzero.root[1].re, 0.950121654501L);
    EXPECT_EQ(allzero.root[1].im, 2.20068376068L);
    EXPECT_TRUE(notices_.notices.empty());
}

TEST_F(prototype, order_1_is_a_single_real_pole_with_or_without_data_transmission)
{
    for (bool dt : {false, true}) {
        c_.DataTrans2->SetChecked(dt);
        run(kind::plain, 3, 1);
        // Rounded to double because the raised-cosine table holds it that way.
        const long double p = static_cast<double>(-0.514010359562);
        ASSERT_EQ(gsproto.den.or, 1);
        ASSERT_EQ(gsproto.num.or, 0);
        // Dividing by the leading coefficient removes a common scale, so the test does not depend
        // on whether the denominator is monic. Both runs must give the same pole: ticking the box
        // changes nothing at order 1.
        EXPECT_NEAR(gsproto.den.co[0] / gsproto.den.co[1], -p, 4 * eps);
        EXPECT_NEAR(gsproto.num.co[0] / gsproto.den.co[1], -p, 4 * eps);
        EXPECT_NEAR(gsproto_cir.den.co[0] / gsproto_cir.den.co[1], -p, 4 * eps);
        EXPECT_EQ(allzero.or, 0);
    }
}

// The assembled prototype of every entry: unit gain at s = 0, the magnitude of the poles alone
// (the zeros and their mirror images cancel in magnitude), and the stored zero half set.
TEST_F(prototype, assembles_every_entry_into_an_all_pass_levelled_transfer_function)
{
    for (const entry_case& c : every_entry()) {
        // All 400 entries run inside one test, so the trace is what names the entry in a failure
        // message.
        SCOPED_TRACE(::testing::PrintToString(c));
        run(c.k, c.alpha_index, c.order);
        auto poles = std::make_unique<rootl>();
        auto zeros = std::make_unique<rootl>();
        ASSERT_TRUE(lookup(c.k, c.alpha_index, c.order, *poles, *zeros));
        const std::vector<cld> p = full_set(*poles);
        const std::vector<cld> z = full_set(*zeros);
        // Each zero brings a mirrored pole, so the denominator has as many roots as p and z
        // together: 2 + 2 = 4 at order 2, and 20 + 10 = 30 at order 20.
        ASSERT_EQ(gsproto.den.or, static_cast<int>(p.size() + z.size()));
        ASSERT_EQ(gsproto.num.or, static_cast<int>(z.size()));
        EXPECT_NEAR(std::abs(value(gsproto, 0)), 1, 64 * eps);
        EXPECT_NEAR(std::abs(value(gsproto_cir, 0)), 1, 64 * eps);
        for (long double w : {0.25L, 0.8L, 1.0L, 1.3L}) {
            const long double m = magnitude(p, w);
            EXPECT_LE(std::abs(std::abs(value(gsproto, cld(0, w))) - m),
                      rebuilt_tolerance(gsproto, w, m))
                << w;
            EXPECT_LE(std::abs(std::abs(value(gsproto_cir, cld(0, w))) - m),
                      rebuilt_tolerance(gsproto_cir, w, m))
                << w;
        }
        ASSERT_EQ(allzero.or, zeros->or);
        for (int i = 1; i <= zeros->or; ++i) EXPECT_TRUE(allzero.root[i] == zeros->root[i]);
        // Runs over the whole array, not just the first allzero.or places, so an old number left
        // anywhere by an earlier run fails.
        for (int q : allzero.iseq) EXPECT_EQ(q, 0);
    }
    EXPECT_TRUE(notices_.notices.empty());
}

struct refusal_case {
    int alpha_index;
    int order;
};

TEST_F(prototype, refuses_an_order_or_alpha_item_without_an_entry_with_a_notice)
{
    for (refusal_case c : {refusal_case{-1, 5}, refusal_case{3, 0}, refusal_case{3, 21}}) {
        for (kind k : {kind::root, kind::plain}) {
            // The results are set to look valid before each run, so the zeros expected below must
            // come from the refusal itself and not from the state left by the run before. Clearing
            // the notices likewise ties the count of 1 to this run.
            gsproto.val = gsproto_cir.val = 1;
            allzero.or = 3;
            notices_.notices.clear();
            run(k, c.alpha_index, c.order);
            // Asserted rather than expected, as the next line reads the first notice.
            ASSERT_EQ(notices_.notices.size(), 1u);
            EXPECT_EQ(notices_.notices[0].title, "ERROR!");
            EXPECT_EQ(gsproto.val, 0);
            EXPECT_EQ(gsproto_cir.val, 0);
            EXPECT_EQ(allzero.or, 0);
        }
    }
}

// ---- data transmission --------------------------------------------------------------------------

long double isi_of(const poly2l& g, int mode)
{
    // One object serves all calls and is refilled from g each time. The untuned and the tuned
    // prototype are measured along this same path, so their two figures can be compared.
    static polyml sections;
    sections.from_rational(g);
    return intersymbol_interference(sections, mode);
}

struct dt_case {
    int box;  // 1, 2 or 3
    int alpha_index;
    int order;
};

void PrintTo(const dt_case& c, std::ostream* os)
{
    *os << "box" << c.box << "_a" << percent_of[c.alpha_index] << "_n" << c.order;
}

// The prototype fixture already derives from testing::Test. WithParamInterface adds GetParam
// alone, where TestWithParam would bring in a second Test base.
class data_transmission : public prototype, public ::testing::WithParamInterface<dt_case> {};

TEST_P(data_transmission, tunes_an_all_pole_prototype_and_copies_it)
{
    const dt_case c = GetParam();
    (c.box == 1 ? c_.DataTrans : c.box == 2 ? c_.DataTrans2 : c_.DataTrans3)->SetChecked(true);

    // The untuned all-pole prototype (scaled in frequency for the first option).
    auto poles = std::make_unique<rootl>();
    auto zeros = std::make_unique<rootl>();
    ASSERT_TRUE(raised_cosine_table_entry(c.alpha_index, c.order, *poles, *zeros));
    auto start = std::make_unique<poly2l>();
    {
        const std::vector<cld> p = full_set(*poles);
        auto set = std::make_unique<rootl>();
        set->clear(0);
        for (const cld& r : p) {
            // The count goes up before the root is stored because index 0 is not used.
            set->or += 1;
            set->root[set->or] = complexl(r.real(), r.imag());
        }
        start->den = polyl(*set);
        // A constant equal to the denominator's constant term gives a gain of 1 at s = 0.
        start->num = constant_poly(start->den.co[0]);
        if (c.box == 1) start->scale_variable(0.5L);
    }
    const int mode = c.box == 1 ? 1 : 2;
    // The reference that the tuning has to beat. It includes the frequency scaling by 0.5 for box
    // 1, so the final comparison shows the effect of the tuning and not of the scaling.
    const long double before = isi_of(*start, mode);

    run(kind::plain, c.alpha_index, c.order);
    EXPECT_EQ(allzero.or, 0);
    EXPECT_EQ(gsproto.num.or, 0);
    // The order stays that of the table entry, since the zeros and their mirrored poles are left
    // out here; an ordinary order 4 prototype would have 8 poles.
    EXPECT_EQ(gsproto.den.or, c.order);
    EXPECT_NEAR(std::abs(value(gsproto, 0)), 1, 64 * eps);
    EXPECT_EQ(gsproto_cir.val, gsproto.val);
    ASSERT_EQ(gsproto_cir.den.or, gsproto.den.or);
    for (int i = 0; i <= gsproto.den.or; ++i) EXPECT_EQ(gsproto_cir.den.co[i], gsproto.den.co[i]);
    EXPECT_EQ(gsproto_cir.num.co[0], gsproto.num.co[0]);
    // Strictly less, so a tuning that returned its starting point unchanged would fail.
    EXPECT_LT(isi_of(gsproto, mode), before);
}

INSTANTIATE_TEST_SUITE_P(boxes, data_transmission,
                         ::testing::Values(dt_case{1, 8, 4}, dt_case{2, 8, 4}, dt_case{3, 8, 4},
                                           dt_case{2, 9, 6}),
                         [](const ::testing::TestParamInfo<dt_case>& info) {
                             std::ostringstream s;
                             PrintTo(info.param, &s);
                             return s.str();
                         });

TEST_F(prototype, the_third_data_transmission_box_overrides_the_first)
{
    c_.DataTrans3->SetChecked(true);
    run(kind::plain, 8, 4);
    // A copy is needed because the second run overwrites gsproto. With both boxes ticked the same
    // steps must be taken as with the third alone, which is why the coefficients are compared
    // exactly and without a tolerance.
    auto alone = std::make_unique<poly2l>(gsproto);
    c_.DataTrans->SetChecked(true);
    run(kind::plain, 8, 4);
    ASSERT_EQ(gsproto.den.or, alone->den.or);
    for (int i = 0; i <= gsproto.den.or; ++i) EXPECT_EQ(gsproto.den.co[i], alone->den.co[i]) << i;
    EXPECT_EQ(gsproto.num.co[0], alone->num.co[0]);
}

}  // namespace

}  // namespace raised_cosine_test_file
