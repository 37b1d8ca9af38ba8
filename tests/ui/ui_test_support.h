// Shared by the window tests: test services whose settings folder is a fresh temporary folder,
// and the destruction of the permanent forms after each test.
#pragma once

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stdlib.h>

#include "platform/qt_mirror.h"
#include "platform/services.h"
#include "ui/host_export/host_link.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/program.h"

// A control of the main window by its name, as the class asked for; a test fails, naming it,
// when there is none.
template <class T>
T* main_window_control(const char* name) {
    auto* c = dynamic_cast<T*>(Main->FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class PermanentFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "calvera-ui-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "settings");
        services_.folders.settings = (dir_ / "settings").string() + "/";
        services_.folders.program = (dir_ / "program").string() + "/";
        services_.folders.documents = (dir_ / "documents").string();
        services_.folders.appdata = (dir_ / "appdata").string();
        set_startup_command_line({});
    }
    void TearDown() override {
        destroy_forms();
        std::filesystem::remove_all(dir_);
    }
    static void destroy_forms() { destroy_permanent_forms(); }
    std::string settings_file(const char* name) const { return (dir_ / "settings" / name).string(); }

    std::filesystem::path dir_;
    calvera::platform::TestServices services_;
};

// The main window on screen (offscreen platform) after the start-up, as a user first sees it.
class ShownMainWindowTest : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        // The program starts with the stop band given as a ratio. The mode flags outlive the
        // forms of an earlier test in this process; left in the frequency mode, the fresh
        // window's start-up would write the stop-band frequency into the ratio edit (a band
        // stop's stop band then read as a ratio of 1.2e9).
        ldb = lfreq = lpass = 0;
        install_qt_mirror();
        create_permanent_forms();
        finish_startup();
        Main->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(qt_widget(Main)->window()));
        Application()->ProcessMessages();
    }
    void TearDown() override {
        destroy_forms();
        uninstall_qt_mirror();
        PermanentFormsTest::TearDown();
    }
};
