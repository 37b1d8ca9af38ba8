// Checks of the build and test harness itself: the number type all numeric code relies on,
// and a display-less Qt.
#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdio>
#include <limits>

#include "support/comma_locale.h"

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

// Qt applies the user's locale to the C library when the application object is made; the
// program (and this harness, the same way) puts the number format back to "C" right after, so
// printf-style number text keeps "." under a comma-decimal locale.
TEST(Harness, NumbersKeepTheDecimalPointAfterTheApplicationStarts) {
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    EXPECT_STREQ(text, "0.5");
}

// The check above, in this test program started afresh under a German locale.
TEST(Harness, NumbersKeepTheDecimalPointUnderAGermanLocale) {
    const auto locpath = calvera_test::german_locale_path();
    if (!locpath) GTEST_SKIP() << "no German locale can be made on this machine";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", calvera_test::german_locale);
    if (!locpath->empty()) env.insert("LOCPATH", QString::fromStdString(*locpath));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=Harness.NumbersKeepTheDecimalPointAfterTheApplicationStarts"});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
