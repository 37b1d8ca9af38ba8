// Test entry for suites that need Qt: one QApplication per test binary, on the offscreen
// platform unless the caller chose another, so no test needs a display. The offscreen
// platform gets one 1920 x 1080 screen at 96 dpi (tests/support/offscreen.json), so sizes
// and font metrics are the same on every machine.
#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == 0 || std::string(platform) == "offscreen") {
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" CALVERA_OFFSCREEN_CONFIG, 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // as the program does once its application object exists
    return RUN_ALL_TESTS();
}
