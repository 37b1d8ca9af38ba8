#include "numeric/special.h"

#include "numeric/constants.h"
#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

// Reference values: tools/special_reference_values.py (30 significant digits, arbitrary
// precision, for the long double nearest each argument literal).

namespace {

using numeric_test::eps;
using numeric_test::near_abs;
using numeric_test::relatively_near;

// Builds a fragment for a test name, where googletest accepts only letters, digits and
// underscores. The stream prints at most six significant digits, so -0.7 becomes "m0p7" and 1e-05
// becomes "1em05". Two arguments that differ only beyond the sixth digit would give the same name,
// and names within one suite must be unique.
std::string number_name(long double v)
{
    std::ostringstream os;
    os << static_cast<double>(v);
    std::string s = os.str();
    for (char& ch : s) {
        if (ch == '-') ch = 'm';
        if (ch == '.') ch = 'p';
        if (ch == '+') ch = '_';
    }
    return s;
}

// ---------------------------------------------------------------------------------------
// J_n(x), integer order

struct JCase {
    long double x;
    int n;
    long double value;
    // Always positive, also for negative n, since I_-n = I_n. The test reads it only for rows with
    // x up to 35.
    long double positive_sum;  // I_n(|x|): the power series of J_n with every term positive
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of JCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const JCase& c, std::ostream* os) { *os << "x=" << (double)c.x << " n=" << c.n; }

// Empty on purpose: TEST_P and INSTANTIATE_TEST_SUITE_P are matched through the class name, so
// each table needs a fixture type of its own.
class BesselJ : public ::testing::TestWithParam<JCase> {};

// Up to x = 35 J_n comes from its power series, whose rounding error is a few units of eps
// times the sum of the terms' magnitudes, I_n(|x|). Above 35 Hankel's form takes the cosine
// and sine of x - pi/4 (or 3pi/4) in double precision: the angle's rounding, x * DBL_EPSILON,
// scaled by the amplitude sqrt(2/(pi x)), bounds the error.
TEST_P(BesselJ, MatchesReference)
{
    const JCase& c = GetParam();
    const long double got = bessel_j(c.x, c.n);
    if (c.x <= 35) {
        // The tolerance is absolute because the alternating terms cancel. At x = 10, n = 0 they
        // sum to 2815.7 in magnitude but leave only -0.2459, so 4 eps of the sum is roughly 46000
        // eps relative to the result.
        EXPECT_TRUE(near_abs(got, c.value, 4 * eps * c.positive_sum));
    } else {
        // Scaling by the amplitude and not by the value matters near a zero of J_n. At x = 40 the
        // amplitude is about 0.126 while J_2 is only -0.00106; the bound there is 0.126 * 41 *
        // DBL_EPSILON, about 1.1e-15.
        const long double amplitude = sqrtl(2 / (pi * c.x));
        EXPECT_TRUE(near_abs(got, c.value, amplitude * (c.x + 1) * DBL_EPSILON));
    }
}

// Every order is run over the same arguments, which lie on both sides of the switch at 35. All of
// these x are exact in binary, so no argument rounding enters. The order -3 rows hold -J_3,
// because J_-n = (-1)^n J_n. A new row with x up to 35 needs a correct positive_sum, or its
// tolerance is meaningless.
const JCase j_cases[] = {
    {0.5L, 0, 0.9384698072408129042284046736L, 1.06348337074132351926318441545L},
    {1L, 0, 0.765197686557966551449717526103L, 1.26606587775200833559824462521L},
    {2.5L, 0, -0.0483837764681979963272877788512L, 3.28983914405012303570590822991L},
    {5L, 0, -0.177596771314338304347397013075L, 27.2398718236044468945442320759L},
    {10L, 0, -0.245935764451348335197760862485L, 2815.71662846625447146981115343L},
    {20L, 0, 0.167024664340583154727320544701L, 4.35582825595535332721066600892e+7L},
    {35L, 0, -0.126845682756312569806819066283L, 1.07338818494514063573489383846e+14L},
    {40L, 0, 0.00736689058423728955353173569144L, 1.48947747934198999242245915707e+16L},
    {50L, 0, 0.0558123276692518150047504785294L, 2.93255378384933632665467507946e+20L},
    {100L, 0, 0.0199858503042231224242283909508L, 1.0737517071310738235197208576e+42L},
    {0.5L, 1, 0.242268457674873886383954576142L, 0.257894305390896316362479659523L},
    {1L, 1, 0.440050585744933515959682203719L, 0.56515910399248502720769602761L},
    {2.5L, 1, 0.497094102464274038010816276264L, 2.51671624528869844152819174812L},
    {5L, 1, -0.32757913759146522203773432191L, 24.3356421424505271991430504518L},
    {10L, 1, 0.0434727461688614366697487680259L, 2670.98830370125465434103196677L},
    {20L, 1, 0.0668331241758500455789929741936L, 4.24549733851277701814099066586e+7L},
    {35L, 1, 0.0439909421796256399696989706597L, 1.05794126051896266105006371936e+14L},
    {40L, 1, 0.126038318037584999205602721839L, 1.47073961632593527388169580535e+16L},
    {50L, 1, -0.0975118281251751376614589538737L, 2.90307859010355679675143325543e+20L},
    {100L, 1, -0.0771453520141121580326854949272L, 1.06836939033816248120614576322e+42L},
    {0.5L, 2, 0.0306040234586826413074136309664L, 0.0319061491777382538132657773525L},
    {1L, 2, 0.114903484931900480469646881335L, 0.135747669767038281182852569995L},
    {2.5L, 2, 0.446059058439617226735940799863L, 1.27646614781916428248335483141L},
    {5L, 2, 0.0465651162777522155323032843107L, 17.5056149666242360148870118952L},
    {10L, 2, 0.254630313685120622531710616091L, 2281.51896772600354060160476007L},
    {20L, 2, -0.160341351922998150169421247282L, 3.93127852210407562539656694234e+7L},
    {35L, 2, 0.12935945088086260637651615032L, 1.01293439862977134081774734022e+14L},
    {40L, 2, -0.00106497468235803959325159959948L, 1.4159404985256932287283743668e+16L},
    {50L, 2, -0.0597128007942588205112088366844L, 2.81643064024519405478461774924e+20L},
    {100L, 2, -0.0215287573445053655848821008494L, 1.05238431932431057389559794234e+42L},
    {0.5L, 5, 8.05362724135747408597818533031e-6L, 8.22317131310926396161805139098e-6L},
    {1L, 5, 0.000249757730211234431375065540988L, 0.000271463155956971875181073905154L},
    {2.5L, 5, 0.0195016251345032198864719839259L, 0.0328434751720232133891370145997L},
    {5L, 5, 0.261140546120170090054805538513L, 2.15797454732254646690242849971L},
    {10L, 5, -0.234061528186793640443694941646L, 777.188286403259959907293484802L},
    {20L, 5, 0.151169767982394974607100455725L, 2.30183922134136707007045177374e+7L},
    {35L, 5, -0.00150530729539070448416903119584L, 7.47567435522514905087526428589e+13L},
    {40L, 5, 0.122573465977117786988630365265L, 1.08583183376242828379344924637e+16L},
    {50L, 5, -0.0814002476965696396439740379282L, 2.27854830791128189603260334126e+20L},
    {100L, 5, -0.074195736964513920834135049813L, 9.47009387303558124618275555002e+41L},
    {0.5L, -3, -0.00256372999458724407535447158978L, 0.00264511196899028585635344070307L},
    {1L, -3, -0.0195633539826684059189053216218L, 0.0221684249243319024762857476299L},
    {2.5L, -3, -0.216600391039113524766689003516L, 0.474370408778035589554824017869L},
    {5L, -3, -0.364831230613666994463576949359L, 10.3311501691511383872334409356L},
    {10L, -3, -0.0583793793051868123429354784103L, 1758.38071661085323810039006274L},
    {20L, -3, 0.0989013945604496756128772236501L, 3.45924163409196189306167727739e+7L},
    {35L, -3, 0.0292070049360984849552399820517L, 9.42177329246988793528035451911e+13L},
    {40L, -3, 0.126144815505820803164927881799L, 1.32914556647336595100885836867e+16L},
    {50L, -3, -0.092734804061634432020562246939L, 2.67776413888394127236866383549e+20L},
    {100L, -3, -0.0762842017203319434092902108933L, 1.02627401756519005825032184553e+42L},
};

// The generator turns x = 0.5, n = -3 into "x0p5_nm3", so a failing row can be selected by name. A
// repeated (x, n) pair would produce a duplicate name.
INSTANTIATE_TEST_SUITE_P(Special, BesselJ, ::testing::ValuesIn(j_cases),
                         [](const auto& info) {
                             return "x" + number_name(info.param.x) + "_n" +
                                    number_name(info.param.n);
                         });

// Serves both the I_n and the Y_n tables. It has no column for the sum of terms, since those tests
// get their bound from the value itself or from bessel_i at run time.
struct ICase {
    long double x;
    int n;
    long double value;
};

void PrintTo(const ICase& c, std::ostream* os) { *os << "x=" << (double)c.x << " n=" << c.n; }

class BesselI : public ::testing::TestWithParam<ICase> {};

// The modified series has only positive terms: a few units of relative rounding.
TEST_P(BesselI, MatchesReference)
{
    const ICase& c = GetParam();
    // A relative check is enough here: without cancellation the result is as large as the sum of
    // its terms, and no reference value is near zero.
    EXPECT_TRUE(relatively_near(bessel_i(c.x, c.n), c.value, 8));
}

// Where x and the order's magnitude match a row of j_cases, the value equals that row's
// positive_sum, for example 2815.7 at x = 10, n = 0. The two tables have to stay consistent. The
// literal 0.1L is not exact in binary, so its reference belongs to the nearest long double.
const ICase i_cases[] = {
    {0.1L, 0, 1.00250156293409560140027840502L},
    {1L, 0, 1.26606587775200833559824462521L},
    {5L, 0, 27.2398718236044468945442320759L},
    {10L, 0, 2815.71662846625447146981115343L},
    {30L, 0, 7.81672297823977489717389816705e+11L},
    {0.1L, 1, 0.050062526047092692114489233534L},
    {1L, 1, 0.56515910399248502720769602761L},
    {5L, 1, 24.3356421424505271991430504518L},
    {10L, 1, 2670.98830370125465434103196677L},
    {30L, 1, 7.68532038938956999494294710788e+11L},
    {0.1L, 3, 2.08463574223271526390563308455e-5L},
    {1L, 3, 0.0221684249243319024762857476299L},
    {5L, 3, 10.3311501691511383872334409356L},
    {10L, 3, 1758.38071661085323810039006274L},
    {30L, 3, 6.71140461797439618638592021546e+11L},
};

INSTANTIATE_TEST_SUITE_P(Special, BesselI, ::testing::ValuesIn(i_cases),
                         [](const auto& info) {
                             return "x" + number_name(info.param.x) + "_n" +
                                    number_name(info.param.n);
                         });

TEST(BesselJFixed, ZeroArgumentAndNegativeOrders)
{
    // At x = 0 only the order 0 function is nonzero, and both results are exact, so no tolerance
    // is needed.
    EXPECT_EQ(bessel_j(0, 0), 1.0L);
    EXPECT_EQ(bessel_j(0, 3), 0.0L);
    EXPECT_EQ(bessel_i(0, 0), 1.0L);
    EXPECT_EQ(bessel_i(0, 2), 0.0L);
    for (long double x : {0.7L, 4.0L, 40.0L}) {
        EXPECT_EQ(bessel_j(x, -3), -bessel_j(x, 3));
        EXPECT_EQ(bessel_j(x, -2), bessel_j(x, 2));
        EXPECT_EQ(bessel_i(x, -3), bessel_i(x, 3));
    }
}

TEST(BesselJFixed, SeriesUpTo35AndHankelAbove)
{
    // At x = 35 the series holds, with its cancellation error (about 1e-7 there).
    const long double j35 = -0.126845682756312569806819066283L;
    EXPECT_TRUE(near_abs(bessel_j(35, 0), j35, 4 * eps * 1.07338818494514063573489383846e+14L));
    // Just above, the asymptotic form is accurate to double precision.
    const long double x = 35.0001L;
    // The resulting tolerance is about 0.135 * 36 * DBL_EPSILON, or 1.1e-15. That is far below the
    // cancellation error of the series, so this check notices if the switch point moves upward
    // past this x.
    const long double amplitude = sqrtl(2 / (pi * x));
    EXPECT_TRUE(near_abs(bessel_j(x, 0), -0.126850081210010982962637483536L, amplitude * (x + 1) * DBL_EPSILON));
}

TEST(BesselJFixed, UpwardRecurrenceAbove35)
{
    const long double j0 = bessel_j(40, 0);
    const long double j1 = bessel_j(40, 1);
    // This is J_(n+1) = (2n/x) J_n - J_(n-1) with n = 1: 0.05 * 0.1260383 - 0.0073669 =
    // -0.0010650. The expression has to match the library's own operations and long double type
    // for the bits to agree. Climbing in n is stable while n stays below x.
    EXPECT_EQ(bessel_j(40, 2), (2.0L / 40) * j1 - j0);
    // Known values, to half a unit of their last printed digit.
    EXPECT_TRUE(near_abs(bessel_j(40, 2), -0.0010650L, 0.5e-7L));
    // The table value 0.00736689058 lies about 1.6e-11 from this rounded one, inside the half unit
    // of 5e-11.
    EXPECT_TRUE(near_abs(j0, 0.0073668906L, 0.5e-10L));
}

// ---------------------------------------------------------------------------------------
// J_nu(x), real order

struct NuCase {
    // Also carries the conductor ratio rows, where x holds u and nu holds v.
    long double x;
    long double nu;
    long double value;
};

void PrintTo(const NuCase& c, std::ostream* os)
{
    *os << "x=" << (double)c.x << " nu=" << (double)c.nu;
}

// A plain function rather than a lambda because two suites share it. For x = 10, nu = -2.3 it
// gives "x10_num2p3", where the "m" stands for the minus sign.
std::string nu_name(const ::testing::TestParamInfo<NuCase>& info)
{
    return "x" + number_name(info.param.x) + "_nu" + number_name(info.param.nu);
}

class BesselJv : public ::testing::TestWithParam<NuCase> {};

// The real-order series (and the recurrences that start from it) alternates; the sum of its
// terms' magnitudes is I_nu(x) <= I_0(x) for nu >= 0.
TEST_P(BesselJv, MatchesReference)
{
    const NuCase& c = GetParam();
    // The bound is absolute and grows with x: at x = 10, I_0 is 2815.7, which allows about 22500
    // eps.
    EXPECT_TRUE(near_abs(bessel_jv(c.x, c.nu), c.value, 8 * eps * bessel_i(c.x, 0)));
}

// All x stay below 25, because above that the function falls back to the nearest integer order and
// would not match a fractional-order reference.
const NuCase jv_cases[] = {
    {1L, 0.3L, 0.740222479281020450526224776262L},
    {5L, 0.3L, -0.296829110125760760841889903645L},
    {3L, -0.7L, -0.453138600890572782894509111219L},
    {10L, -2.3L, 0.222670728295547161813557032564L},
    {7L, 3.7L, 0.0638974225774801301473461119353L},
    {0.2L, 1.25L, 0.0494125633270567499225391039524L},
};

INSTANTIATE_TEST_SUITE_P(Special, BesselJv, ::testing::ValuesIn(jv_cases), nu_name);

TEST(BesselJvFixed, HalfIntegerOrdersAreClosedForms)
{
    // The closed forms take sin and cos in double precision.
    for (long double x : {0.3L, 1.0L, 2.0L, 7.5L, 30.0L}) {
        // The list reaches x = 30 deliberately beyond 25: half-integer orders must still use their
        // closed form there, although other fractional orders are replaced by the nearest integer.
        // The factor 1 + x in the tolerance covers the rounding of the angle, which grows with x.
        const long double a = sqrtl(2 / (pi * x));
        const long double tol = 4 * DBL_EPSILON * a * (1 + x);
        EXPECT_TRUE(near_abs(bessel_jv(x, 0.5L), a * sinl(x), tol)) << x;
        EXPECT_TRUE(near_abs(bessel_jv(x, -0.5L), a * cosl(x), tol)) << x;
        EXPECT_TRUE(near_abs(bessel_jv(x, 1.5L), a * (sinl(x) / x - cosl(x)), tol)) << x;
    }
    // Order 2.5 climbs from orders 0.5 and 1.5: J_2.5 = (3/x) J_1.5 - J_0.5.
    const long double x = 2;
    // At x = 2 the factor is 1.5, so the value is 1.5 * 0.491294 - 0.513016 = 0.223925. Equality
    // is exact, so the library has to combine the two lower orders in this same way.
    EXPECT_EQ(bessel_jv(x, 2.5L), (2 * 1.5L / x) * bessel_jv(x, 1.5L) - bessel_jv(x, 0.5L));
    EXPECT_TRUE(near_abs(bessel_jv(x, 2.5L), 0.223924531468915765844629063533L,
                         8 * DBL_EPSILON));
}

TEST(BesselJvFixed, BranchRules)
{
    // Integer orders have to be recognised before the other rules. Otherwise order 0 at x = 0
    // would give 0 like order 0.3, and order 1 at x = -3 would be zeroed as a negative argument.
    // For non-integer orders at negative x the power (x/2)^nu is not real, and the result is
    // defined as 0.
    EXPECT_EQ(bessel_jv(0, 0), 1.0L);
    EXPECT_EQ(bessel_jv(0, 0.3L), 0.0L);
    EXPECT_EQ(bessel_jv(-2, 0.3L), 0.0L);              // negative x, non-integer order
    EXPECT_EQ(bessel_jv(30, 0.3L), bessel_j(30, 0));     // above 25: nearest integer order
    EXPECT_EQ(bessel_jv(30, 1.2L), bessel_j(30, 1));
    EXPECT_EQ(bessel_jv(3, 1), bessel_j(3, 1));
    EXPECT_EQ(bessel_jv(-3, 1), bessel_j(-3, 1));       // integer order at negative x
}

// ---------------------------------------------------------------------------------------
// Y_n(x) and Y_nu(x)

class BesselYn : public ::testing::TestWithParam<ICase> {};

// The series of Y_n cancels like that of J_n; its terms carry harmonic numbers, at most about
// 1 + ln(1 + x) times the terms of J_n, whose magnitudes sum to at most I_0(x).
long double y_series_bound(long double x, long double value)
{
    // The two parts matter at opposite ends. At x = 0.1, n = 4 the value, about 3.1e5, dominates
    // while the series part is only about 1.1. At x = 15 the value is about 0.2 but I_0 is about
    // 3.4e5, so cancellation sets the bound. The logarithm requires x > -1.
    return 16 * eps * (fabsl(value) + bessel_i(x, 0) * (1 + logl(1 + x)));
}

TEST_P(BesselYn, MatchesReference)
{
    const ICase& c = GetParam();
    EXPECT_TRUE(near_abs(bessel_yn(c.x, c.n), c.value, y_series_bound(c.x, c.value)));
}

const ICase yn_cases[] = {
    {0.1L, 0, -1.53423865135036684411364544734L},
    {1L, 0, 0.0882569642156769579829267660235L},
    {3L, 0, 0.376850010012790381967110192397L},
    {7L, 0, -0.0259497439672092648842849631357L},
    {15L, 0, 0.205464296038918264791929360921L},
    {0.1L, 1, -6.45895109470202698761659716239L},
    {1L, 1, -0.781212821300288716547150000048L},
    {3L, 1, 0.324674424791799978437012839288L},
    {7L, 1, -0.302667237024184870060768169558L},
    {15L, 1, 0.0210736280368735119404518550661L},
    {0.1L, 2, -127.644783242690172906467595598L},
    {1L, 2, -1.65068260681625439107722676612L},
    {3L, 2, -0.160400393484923729675768299538L},
    {7L, 2, -0.0605266094682721265616487995952L},
    {15L, 2, -0.202654478967335129866535780246L},
    {0.1L, 4, -3.05832297933531603175060453039e+5L},
    {1L, 4, -33.2784230289721186954933156205L},
    {3L, 4, -0.916682838725139506333639511139L},
    {7L, 4, 0.290309983504542198093744553293L},
    {15L, 4, 0.17260854999606997790459122166L},
};

INSTANTIATE_TEST_SUITE_P(Special, BesselYn, ::testing::ValuesIn(yn_cases),
                         [](const auto& info) {
                             return "x" + number_name(info.param.x) + "_n" +
                                    number_name(info.param.n);
                         });

class BesselYv : public ::testing::TestWithParam<NuCase> {};

// (J_nu cos(nu pi) - J_-nu) / sin(nu pi) with the cosine and sine in double precision.
TEST_P(BesselYv, MatchesReference)
{
    const NuCase& c = GetParam();
    // The 1 in the bound keeps it from shrinking with a small reference value.
    EXPECT_TRUE(near_abs(bessel_yv(c.x, c.nu), c.value, 16 * DBL_EPSILON * (1 + fabsl(c.value))));
}

// The orders keep well away from integers, with |sin(nu pi)| at least 0.8. Near an integer the
// division by that sine would magnify the rounding of the numerator beyond this tolerance.
const NuCase yv_cases[] = {
    {2L, 0.3L, 0.363482807826092233755048482597L},
    {5L, 1.7L, 0.356264127687647868503518090141L},
    {3L, 2.6L, -0.405398828121858097855051625525L},
    {4L, -0.4L, -0.253730306667850404773236875568L},
};

INSTANTIATE_TEST_SUITE_P(Special, BesselYv, ::testing::ValuesIn(yv_cases), nu_name);

// Wronskian: J_(n+1)(x) Y_n(x) - J_n(x) Y_(n+1)(x) = 2 / (pi x).
TEST(BesselY, WronskianHolds)
{
    for (long double x : {0.5L, 2.0L, 6.0L, 11.0L}) {
        // Order 3 brings in orders 3 and 4, so values reached by the upward recurrence are checked
        // as well as the starting orders.
        for (int n : {0, 1, 3}) {
            const long double w =
                bessel_j(x, n + 1) * bessel_yn(x, n) - bessel_j(x, n) * bessel_yn(x, n + 1);
            // An error in J is multiplied by the size of Y, which is large at small x, so the
            // bound grows with both Y magnitudes. An error in Y is multiplied by a J no larger
            // than 1, which the leading 1 in 1 + scale covers.
            const long double scale = fabsl(bessel_yn(x, n)) + fabsl(bessel_yn(x, n + 1));
            EXPECT_TRUE(near_abs(w, 2 / (pi * x), y_series_bound(x, 1) * (1 + scale)))
                << "x=" << (double)x << " n=" << n;
        }
    }
}

TEST(BesselY, BranchRules)
{
    // Y_n tends to minus infinity as x falls to 0, yet the function returns 0 there, so callers
    // cannot detect the singularity from the result.
    EXPECT_EQ(bessel_yn(0, 0), 0.0L);
    EXPECT_EQ(bessel_yn(0, 3), 0.0L);
    EXPECT_EQ(bessel_yn(2.5L, -1), -bessel_yn(2.5L, 1));
    EXPECT_EQ(bessel_yn(2.5L, -2), bessel_yn(2.5L, 2));
    EXPECT_TRUE(near_abs(bessel_yn(1, 0), 0.0882569642L, 0.5e-10L));
    // Above 25: the mean of the two real orders n -/+ 0.001.
    EXPECT_EQ(bessel_yn(30, 0), (bessel_yv(30, 0.001L) + bessel_yv(30, -0.001L)) / 2);
    EXPECT_EQ(bessel_yn(30, 1), (bessel_yv(30, 1.001L) + bessel_yv(30, 0.999L)) / 2);
    // Order 3 climbs from orders 1 and 2.
    EXPECT_EQ(bessel_yn(4, 3), (2 * 2.0L / 4) * bessel_yn(4, 2) - bessel_yn(4, 1));
    // Negative x gives 0 through the real-order branch.
    EXPECT_EQ(bessel_yn(-2, 0), 0.0L);
    EXPECT_EQ(bessel_yv(0, 0.5L), 0.0L);
    EXPECT_EQ(bessel_yv(-1, 0.5L), 0.0L);
    // Integer orders of bessel_yv have to agree with bessel_yn, while above 25 bessel_yn is itself
    // defined through bessel_yv. The offset of 0.001 makes those orders non-integer, which keeps
    // the two from calling each other without end.
    EXPECT_EQ(bessel_yv(3, 2), bessel_yn(3, 2));
    // The first argument is x and the last is the order. Both x = 0 and x = 1500 yield 0 instead
    // of a sum, whereas at x = 3 the result is bit for bit that of bessel_yn.
    EXPECT_EQ(bessel_yn_series(0, 1, 0), 0.0L);
    EXPECT_EQ(bessel_yn_series(1500, 0.1L, 0), 0.0L);
    EXPECT_EQ(bessel_yn_series(3, 0.1L, 4), bessel_yn(3, 4));
}

TEST(BesselY, HarmonicNumbers)
{
    // Zero is the empty sum, but a negative argument gives 1, not 0. For 4 the sum is 1 + 1/2 +
    // 1/3 + 1/4 = 25/12, compared with a tolerance because 1/3 is not exact in binary.
    EXPECT_EQ(harmonic_number(0), 0.0L);
    EXPECT_EQ(harmonic_number(1), 1.0L);
    EXPECT_EQ(harmonic_number(-2), 1.0L);
    EXPECT_TRUE(relatively_near(harmonic_number(4), 25.0L / 12, 2));
}

// ---------------------------------------------------------------------------------------
// Conductor ratio

class TubeRatio : public ::testing::TestWithParam<NuCase> {};

TEST_P(TubeRatio, MatchesReference)
{
    const NuCase& c = GetParam();  // x = u, nu = v
    // The larger argument sets the error, since I_0 and the logarithm both grow with it. For u =
    // 1.5, v = 2.5 the scale is 3.29 * 2.25, about 7.4, so the ratio may differ by some 474
    // relative units.
    const long double scale = bessel_i(fmaxl(c.x, c.nu), 0) * (1 + logl(1 + fmaxl(c.x, c.nu)));
    EXPECT_TRUE(relatively_near(tube_bessel_ratio(c.x, c.nu), c.value, 64 * scale));
}

const NuCase tube_cases[] = {
    {1.5L, 2.5L, 0.403074584419497397952823225777L},
    {0.3L, 0.9L, 0.656213742739189393394716446066L},
    {3L, 7L, 0.795970516937199418657873600113L},
};

// Uses its own generator instead of nu_name so that names show u and v, as in "u1p5_v2p5".
INSTANTIATE_TEST_SUITE_P(Special, TubeRatio, ::testing::ValuesIn(tube_cases),
                         [](const auto& info) {
                             return "u" + number_name(info.param.x) + "_v" +
                                    number_name(info.param.nu);
                         });

// With u = v the denominator J1(u) Y1(u) - Y1(u) J1(u) is exactly zero and becomes 1e-100;
// the numerator is then the Wronskian 2/(pi u).
TEST(TubeRatioFixed, ZeroDenominatorBecomesTiny)
{
    const long double u = 1.5L;
    const long double num = bessel_j(u, 1) * bessel_yn(u, 0) - bessel_j(u, 0) * bessel_yn(u, 1);
    // The numerator is about 0.4244, so the ratio is near 4.2e99. Equality needs num to be formed
    // from the same products in the same order as in the library. The next check scales the result
    // back by 1e-100 and compares it with the analytic value.
    EXPECT_EQ(tube_bessel_ratio(u, u), num / 1e-100L);
    EXPECT_TRUE(relatively_near(tube_bessel_ratio(u, u) * 1e-100L, 2 / (pi * u), 256));
}

}  // namespace
