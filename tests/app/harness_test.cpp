// Checks of the build and test harness itself: the number type all numeric code relies on,
// and a display-less Qt.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

TEST(Harness, LongDoubleIsX87Extended) {
    EXPECT_EQ(std::numeric_limits<long double>::digits, 64);
    EXPECT_EQ(std::numeric_limits<long double>::max_exponent, 16384);
    EXPECT_EQ(std::numeric_limits<long double>::epsilon(), 0x1p-63L);
}

TEST(Harness, NoContractionOfMultiplyAdd) {
    // With a fused multiply-add, a*b - c would keep the low bits of a*b and give a tiny
    // non-zero value; evaluated as two rounded operations it is exactly zero.
    volatile long double a = 1.0L + 0x1p-40L;
    long double p = a * a;
    volatile long double c = p;
    EXPECT_EQ(a * a - c, 0.0L);
}

TEST(Harness, QtRunsWithoutDisplay) {
    ASSERT_NE(QApplication::instance(), nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), QString("offscreen"));
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    QLabel label("calvera");
    label.show();
    EXPECT_TRUE(label.isVisible());
    EXPECT_EQ(label.text(), QString("calvera"));
}
