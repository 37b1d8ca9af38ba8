// The program's table of named numeric constants.
//
// Every entry is a compile-time constant (constexpr), so it holds its value before any static
// object of any translation unit is built: the program-wide design objects and the default
// specification block read these while they are constructed, and nothing here depends on the
// order in which translation units are initialised.
//
// The entries are 80-bit extended reals unless marked double. An entry defined by an
// expression is computed in extended precision from earlier entries. The few entries that
// come from transcendental functions (atan2l, sqrtl, logl, log10l, powl) are written as
// hexadecimal literals holding exactly the value the C runtime's extended function returns;
// tests/numeric/constants_test.cpp recomputes each one with the runtime and compares exactly.
#pragma once

// Small integers and simple fractions.
inline constexpr long double c_0 = 0.0L;
// The digits after c_ give the value, and an m before them means minus. This entry and the other
// integers must stay ahead of the fractions, which divide them.
inline constexpr long double c_1 = 1.0L;
inline constexpr long double c_2 = 2.0L;
inline constexpr long double c_3 = 3.0L;
inline constexpr long double c_4 = 4.0L;
inline constexpr long double c_5 = 5.0L;
inline constexpr long double c_6 = 6.0L;
inline constexpr long double c_7 = 7.0L;
inline constexpr long double c_8 = 8.0L;
inline constexpr long double c_9 = 9.0L;
inline constexpr long double c_10 = 10.0L;
inline constexpr long double c_11 = 11.0L;
inline constexpr long double c_12 = 12.0L;
inline constexpr long double c_13 = 13.0L;
inline constexpr long double c_14 = 14.0L;
inline constexpr long double c_15 = 15.0L;
inline constexpr long double c_16 = 16.0L;
inline constexpr long double c_17 = 17.0L;
inline constexpr long double c_18 = 18.0L;
inline constexpr long double c_19 = 19.0L;
inline constexpr long double c_20 = 20.0L;
inline constexpr long double c_21 = 21.0L;
inline constexpr long double c_22 = 22.0L;
inline constexpr long double c_23 = 23.0L;
inline constexpr long double c_24 = 24.0L;
inline constexpr long double c_25 = 25.0L;
inline constexpr long double c_26 = 26.0L;
inline constexpr long double c_27 = 27.0L;
inline constexpr long double c_28 = 28.0L;
inline constexpr long double c_29 = 29.0L;
inline constexpr long double c_30 = 30.0L;
inline constexpr long double c_31 = 31.0L;
inline constexpr long double c_32 = 32.0L;
inline constexpr long double c_33 = 33.0L;
inline constexpr long double c_34 = 34.0L;
inline constexpr long double c_35 = 35.0L;
inline constexpr long double c_36 = 36.0L;
inline constexpr long double c_37 = 37.0L;
inline constexpr long double c_38 = 38.0L;
inline constexpr long double c_39 = 39.0L;
inline constexpr long double c_40 = 40.0L;
inline constexpr long double c_41 = 41.0L;
inline constexpr long double c_42 = 42.0L;
inline constexpr long double c_43 = 43.0L;
inline constexpr long double c_44 = 44.0L;
inline constexpr long double c_45 = 45.0L;
inline constexpr long double c_46 = 46.0L;
inline constexpr long double c_47 = 47.0L;
inline constexpr long double c_48 = 48.0L;
inline constexpr long double c_49 = 49.0L;
// The complexl tanh and coth return exactly 1 or -1 once the real part passes this bound in size.
// The term they drop there is of the order of exp(-100), about 4e-44, far below the last place of
// 1 in extended precision, about 1e-19.
inline constexpr long double c_50 = 50.0L;
// The unbroken run of integers ends at 50. From here only the listed values exist, in steps of 5
// up to 100.
inline constexpr long double c_55 = 55.0L;
inline constexpr long double c_60 = 60.0L;
inline constexpr long double c_65 = 65.0L;
inline constexpr long double c_70 = 70.0L;
inline constexpr long double c_75 = 75.0L;
inline constexpr long double c_80 = 80.0L;
inline constexpr long double c_85 = 85.0L;
inline constexpr long double c_90 = 90.0L;
inline constexpr long double c_95 = 95.0L;
inline constexpr long double c_100 = 100.0L;
// The powers of two are mixed in with the round decimal values, so the list is not strictly
// ascending here.
inline constexpr long double c_64 = 64.0L;
inline constexpr long double c_120 = 120.0L;
inline constexpr long double c_128 = 128.0L;
inline constexpr long double c_140 = 140.0L;
inline constexpr long double c_150 = 150.0L;
inline constexpr long double c_180 = 180.0L;
inline constexpr long double c_200 = 200.0L;
inline constexpr long double c_250 = 250.0L;
inline constexpr long double c_256 = 256.0L;
inline constexpr long double c_270 = 270.0L;
inline constexpr long double c_300 = 300.0L;
inline constexpr long double c_350 = 350.0L;
inline constexpr long double c_360 = 360.0L;
inline constexpr long double c_400 = 400.0L;
inline constexpr long double c_450 = 450.0L;
inline constexpr long double c_500 = 500.0L;
inline constexpr long double c_512 = 512.0L;
inline constexpr long double c_550 = 550.0L;
inline constexpr long double c_600 = 600.0L;
inline constexpr long double c_700 = 700.0L;
inline constexpr long double c_750 = 750.0L;
inline constexpr long double c_800 = 800.0L;
inline constexpr long double c_850 = 850.0L;
inline constexpr long double c_900 = 900.0L;
inline constexpr long double c_950 = 950.0L;
inline constexpr long double c_1000 = 1000.0L;
inline constexpr long double c_1024 = 1024.0L;
inline constexpr long double c_4096 = 4096.0L;
// The complexl csch answers 0 when the real part is larger than this in size. That keeps the
// exponential it takes afterwards within about 1e2171, well inside the extended range.
inline constexpr long double c_5000 = 5000.0L;
inline constexpr long double c_8192 = 8192.0L;
inline constexpr long double c_ten_thousand = 10000.0L;
// The complexl sinh passes this as the sign of the reciprocal term, where cosh passes c_1.
inline constexpr long double c_m1 = -1.0L;
inline constexpr long double c_m2 = -2.0L;
inline constexpr long double c_m3 = -3.0L;
inline constexpr long double c_m4 = -4.0L;
inline constexpr long double c_m5 = -5.0L;
inline constexpr long double c_m6 = -6.0L;
inline constexpr long double c_m7 = -7.0L;
inline constexpr long double c_m8 = -8.0L;
inline constexpr long double c_m9 = -9.0L;
inline constexpr long double c_m10 = -10.0L;
inline constexpr long double c_m100 = -100.0L;

// Fractions, computed in extended precision (the name gives numerator and denominator).
inline constexpr long double c_1_100 = c_1 / c_100;
// One division means one rounding. Multiplying c_1_100 by 5 would round twice and could end in a
// different last bit.
inline constexpr long double c_5_100 = c_5 / c_100;
// Quotients with a power of two below the line, such as 1/16, 3/4 or 15/2, are exact in binary.
// Tenths, fifths, thirds and hundredths are rounded, so sums of them should not be compared for
// equality with a whole number.
inline constexpr long double c_1_16 = c_1 / c_16;
inline constexpr long double c_1_10 = c_1 / c_10;
inline constexpr long double c_1_8 = c_1 / c_8;
inline constexpr long double c_1_5 = c_1 / c_5;
inline constexpr long double c_1_4 = c_1 / c_4;
inline constexpr long double c_3_10 = c_3 / c_10;
inline constexpr long double c_1_3 = c_1 / c_3;
inline constexpr long double c_2_5 = c_2 / c_5;
inline constexpr long double c_1_2 = c_1 / c_2;
inline constexpr long double c_3_5 = c_3 / c_5;
inline constexpr long double c_7_10 = c_7 / c_10;
inline constexpr long double c_3_4 = c_3 / c_4;
inline constexpr long double c_4_5 = c_4 / c_5;
inline constexpr long double c_9_10 = c_9 / c_10;
// Rounding to nearest treats both signs alike, so each negative fraction is the exact negation of
// its positive partner.
inline constexpr long double c_m1_10 = c_m1 / c_10;
inline constexpr long double c_m1_5 = c_m1 / c_5;
inline constexpr long double c_m1_4 = c_m1 / c_4;
inline constexpr long double c_m3_10 = c_m3 / c_10;
inline constexpr long double c_m2_5 = c_m2 / c_5;
inline constexpr long double c_m1_2 = c_m1 / c_2;
inline constexpr long double c_m3_5 = c_m3 / c_5;
inline constexpr long double c_m7_10 = c_m7 / c_10;
inline constexpr long double c_m3_4 = c_m3 / c_4;
inline constexpr long double c_m4_5 = c_m4 / c_5;
inline constexpr long double c_m9_10 = c_m9 / c_10;
inline constexpr long double c_3_2 = c_3 / c_2;
inline constexpr long double c_5_2 = c_5 / c_2;
inline constexpr long double c_15_2 = c_15 / c_2;

// Pi and angles.
inline constexpr long double pi = 0xc.90fdaa22168c235p-2L;  // atan2l(0, -1)
// Doubling only raises the exponent, so two_pi and four_pi are exactly 2 and 4 times the stored pi
// and add no rounding of their own.
inline constexpr long double two_pi = pi + pi;
inline constexpr long double four_pi = two_pi + two_pi;
// The complexl log uses this as the angle of the positive imaginary axis, so log(i) is (0, pi_2).
// Halving is exact, so twice this value is pi again.
inline constexpr long double pi_2 = pi / c_2;
// Dividing by 3 rounds, unlike the divisions by 2, 4, 8 and 16, so three times this value need not
// reproduce pi to the last bit. The same holds for pi_6.
inline constexpr long double pi_3 = pi / c_3;
inline constexpr long double pi_4 = pi / c_4;
inline constexpr long double pi_6 = pi / c_6;
inline constexpr long double pi_8 = pi / c_8;
inline constexpr long double pi_16 = pi / c_16;
// Evaluated from the left: the product with 3 is the one rounded step, and the division by 4 is
// exact. The result is about 2.3562.
inline constexpr long double three_pi_4 = pi * c_3 / c_4;
inline constexpr long double minus_pi = -pi;
inline constexpr long double minus_two_pi = -two_pi;
inline constexpr long double minus_four_pi = -four_pi;
// The complexl log uses this as the angle of the negative imaginary axis, so log(-i) is (0,
// minus_pi_2).
inline constexpr long double minus_pi_2 = -pi_2;
inline constexpr long double minus_pi_4 = -pi_4;
inline constexpr long double minus_pi_8 = -pi_8;
inline constexpr long double minus_pi_16 = -pi_16;
inline constexpr long double inv_pi = c_1 / pi;
// Computed by the same expression as inv_pi and therefore equal to it; a change to one has to be
// repeated in the other to keep them so.
inline constexpr long double inv_pi_b = c_1 / pi;
inline constexpr long double two_over_pi = c_2 / pi;
inline constexpr long double four_over_pi = c_4 / pi;
inline constexpr long double three_pi_2 = c_3 * pi / c_2;
// A factor to multiply by: 90 degrees times this is about 1.5708, which is pi_2 up to rounding. It
// and deg_per_rad are rounded separately, so their product need not be exactly 1.
inline constexpr long double rad_per_deg = pi / c_180;
inline constexpr long double deg_per_rad = c_180 / pi;

// Roots, ratios and logarithms.
inline constexpr long double sqrt2 = 0xb.504f333f9de6484p-3L;  // sqrtl(2)
inline constexpr long double two_sqrt2 = c_2 * sqrt2;
// Mathematically the same number as sqrt2_2, about 0.7071, but reached by a rounded division,
// while sqrt2_2 is an exact halving. The last bits may differ, so the two are not interchangeable
// where results must match exactly.
inline constexpr long double inv_sqrt2 = c_1 / sqrt2;
// The level of an amplitude of 0.7071 is 20 times log10(0.7071), about -3.0103.
inline constexpr long double half_power_db = -0xc.0a8c1263ac3f57dp-2L;  // log10l(inv_sqrt2) * 20
inline constexpr long double sqrt2_2 = sqrt2 / c_2;
inline constexpr long double sqrt2_4 = sqrt2 / c_4;
inline constexpr long double sqrt2_8 = sqrt2 / c_8;
inline constexpr long double minus_sqrt2_2 = -sqrt2_2;
inline constexpr long double minus_sqrt2_4 = -sqrt2_4;
inline constexpr long double minus_sqrt2_8 = -sqrt2_8;
namespace constants_detail {
// A helper kept in its own namespace so that it does not join the table's public names. Its value
// is about 2.23607.
inline constexpr long double sqrt5 = 0x8.f1bbcdcbfa53e0bp-2L;  // sqrtl(5), for the golden ratios
}
// (2.23607 + 1) / 2 is about 1.61803.
inline constexpr long double golden = (constants_detail::sqrt5 + c_1) / c_2;
inline constexpr long double inv_golden = c_1 / golden;
// This and ln2_b hold the same literal. ln4 has the same digits with the exponent one higher,
// because ln 4 is exactly twice ln 2: 0.6931 against 1.3863.
inline constexpr long double ln2 = 0xb.17217f7d1cf79acp-4L;   // logl(2)
inline constexpr long double ln2_b = 0xb.17217f7d1cf79acp-4L;  // logl(2)
inline constexpr long double ln4 = 0xb.17217f7d1cf79acp-3L;   // logl(4)
inline constexpr long double ln10 = 0x9.35d8dddaaa8ac17p-2L;  // logl(10)
// The reciprocal, about 0.61803, comes first here and golden_b is derived by adding 1 to it, the
// reverse of the route through golden. The extra roundings may leave the two pairs apart in the
// last bit.
inline constexpr long double inv_golden_b = c_2 / (constants_detail::sqrt5 + c_1);
inline constexpr long double golden_b = c_1 + inv_golden_b;
// The square of the speed of light (m^2/s^2) as the double literal 89875517873681760, which is
// what the double nearest the exact square 89875517873681764 holds.
inline constexpr long double light_speed_sq = 89875517873681760.0;
inline constexpr long double light_speed_sq_b = 89875517873681760.0;
// Close to, but deliberately not exactly, the reciprocal of light_speed_sq.
inline constexpr long double inv_light_speed_sq = 1.112650055943856e-17;

// Large values: powl(1e308, 16) * 10000 and powl(1e308, 8) * 10000, 1e308 being the double.
inline constexpr long double huge_4932 = 0xd.72cb2a95c7f017p+16380L;
// About 1e2468, far beyond the range of double. Its square would be about 1e4936, which overflows
// even the extended type.
inline constexpr long double huge_2468 = 0xb.75c424e70b7ee01p+8195L;
// The magnitude is about 1e4932 and the largest extended value about 1.19e4932, so multiplying by
// as little as 1.2 gives an infinity.
inline constexpr long double minus_huge_4932 = -huge_4932;
inline constexpr long double minus_huge_2468 = -huge_2468;

// Decimal powers.
inline constexpr long double ten_m1 = c_1 * 1e-1L;
// Multiplying by 1 is exact, so the entries down to ten_m10 equal their literals. The L suffix
// matters: without it each literal would first be rounded to double.
inline constexpr long double ten_m2 = c_1 * 1e-2L;
inline constexpr long double ten_m3 = c_1 * 1e-3L;
inline constexpr long double ten_m4 = c_1 * 1e-4L;
inline constexpr long double ten_m5 = c_1 * 1e-5L;
inline constexpr long double ten_m6 = c_1 * 1e-6L;
inline constexpr long double ten_m7 = c_1 * 1e-7L;
inline constexpr long double ten_m8 = c_1 * 1e-8L;
inline constexpr long double ten_m9 = c_1 * 1e-9L;
inline constexpr long double ten_m10 = c_1 * 1e-10L;
// From here on the negative powers are products of already rounded factors, so they may differ in
// the last place from a literal such as 1e-11L.
inline constexpr long double ten_m11 = ten_m10 * ten_m1;
inline constexpr long double ten_m12 = ten_m10 * ten_m2;
inline constexpr long double ten_m13 = ten_m10 * ten_m3;
inline constexpr long double ten_m14 = ten_m10 * ten_m4;
inline constexpr long double ten_m15 = ten_m10 * ten_m5;
inline constexpr long double ten_m16 = ten_m10 * ten_m6;
inline constexpr long double ten_m17 = ten_m10 * ten_m7;
inline constexpr long double ten_m18 = ten_m10 * ten_m8;
inline constexpr long double ten_m19 = ten_m10 * ten_m9;
inline constexpr long double ten_m20 = ten_m10 * ten_m10;
// The exponents add up from the left: -20 - 20 - 10 = -50.
inline constexpr long double ten_m50 = ten_m20 * ten_m20 * ten_m10;
inline constexpr long double ten_m100 = ten_m50 * ten_m50;
inline constexpr long double ten_1 = 1e1L;
inline constexpr long double ten_2 = 1e2L;
inline constexpr long double ten_3 = 1e3L;
inline constexpr long double ten_4 = 1e4L;
inline constexpr long double ten_5 = 1e5L;
inline constexpr long double ten_6 = 1e6L;
inline constexpr long double ten_7 = 1e7L;
inline constexpr long double ten_8 = 1e8L;
inline constexpr long double ten_9 = 1e9L;
inline constexpr long double ten_10 = 1e10L;
// The positive powers up to ten_20 are exact although they are products, because 5 to the power 20
// needs only 47 of the 64 mantissa bits.
inline constexpr long double ten_11 = ten_10 * ten_1;
inline constexpr long double ten_12 = ten_10 * ten_2;
inline constexpr long double ten_13 = ten_10 * ten_3;
inline constexpr long double ten_14 = ten_10 * ten_4;
inline constexpr long double ten_15 = ten_10 * ten_5;
inline constexpr long double ten_16 = ten_10 * ten_6;
inline constexpr long double ten_17 = ten_10 * ten_7;
inline constexpr long double ten_18 = ten_10 * ten_8;
inline constexpr long double ten_19 = ten_10 * ten_9;
inline constexpr long double ten_20 = ten_10 * ten_10;
// Rounding starts here: the first product, 1e40, would need 93 mantissa bits for its factor of 5
// to the power 40.
inline constexpr long double ten_50 = ten_20 * ten_20 * ten_10;
inline constexpr long double minus_ten_50 = -ten_50;
// The large value the numeric code uses for poles and in place of an infinite value.
inline constexpr long double ten_100 = ten_50 * ten_50;
inline constexpr long double minus_ten_100 = -ten_100;
// Still within the range of double, which ends near 1.8e308. The larger powers below, from ten_500
// up, are not.
inline constexpr long double ten_300 = ten_100 * ten_100 * ten_100;
inline constexpr long double minus_ten_300 = -ten_300;
inline constexpr long double ten_500 = ten_300 * ten_100 * ten_100;
// Nine factors of 1e500 make 1e4500, and 1e300 and 1e100 bring it to 1e4900. Every partial product
// stays below the extended limit.
inline constexpr long double ten_4900 = ten_500 * ten_500 * ten_500 * ten_500 * ten_500 * ten_500 *
                                        ten_500 * ten_500 * ten_500 * ten_300 * ten_100;
inline constexpr long double minus_ten_4900 = -ten_4900;

// Engineering prefixes: copies of the powers.
inline constexpr long double kilo = ten_3;
// Multiplying by a prefix turns a prefixed amount into base units: 2.4 times giga is 2.4e9.
inline constexpr long double mega = ten_6;
inline constexpr long double giga = ten_9;
inline constexpr long double tera = ten_12;
inline constexpr long double peta = ten_15;
inline constexpr long double milli = ten_m3;
inline constexpr long double micro = ten_m6;
inline constexpr long double nano = ten_m9;
// A copy of a product rather than of a literal, so it carries that product's rounding, as femto
// does.
inline constexpr long double pico = ten_m12;
inline constexpr long double femto = ten_m15;

// Smaller than huge_4932 on purpose of range: it can still be multiplied by 1e30 without overflow,
// but not by itself.
inline constexpr long double huge = ten_4900;
inline constexpr long double minus_huge = -huge;
// About 1e-4900, still above the smallest normal extended value of about 3.4e-4932, so it keeps
// full precision. Converted to double it becomes 0.
inline constexpr long double tiny = c_1 / huge;
inline constexpr long double minus_tiny = -tiny;

// Double-precision twins.
inline constexpr double half_power_db_d = -0x1.8151824c7587fp+1;  // db20(sqrt2_2) as a double
// The largest double is about 1.8e308, so doubling this value already overflows in double
// arithmetic.
inline constexpr double dbl_huge = 1e308;
inline constexpr double minus_dbl_huge = -dbl_huge;
// This lies below the smallest normal double, about 2.2e-308, so it is stored as a subnormal with
// reduced precision. Its reciprocal, about 1e308, is still finite.
inline constexpr double dbl_tiny = 1e-308;
inline constexpr double minus_dbl_tiny = -dbl_tiny;
// This is ln2 rounded to double: the extended digits 1.62e42fefa39ef358 lose their last three.
inline constexpr double ln2_d = 0x1.62e42fefa39efp-1;  // log(2.0)
// Being double, this and deg_per_rad_d keep an expression of doubles in double, whereas an
// extended factor would widen the whole product.
inline constexpr double rad_per_deg_d = 0.017453292519943295;
inline constexpr double deg_per_rad_d = 57.29577951308232;
