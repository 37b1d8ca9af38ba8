// A fixture for tests that show forms through the Qt mirror: installs the mirror, owns one
// form, and on teardown destroys it, runs the deferred work and removes the mirror again.
#pragma once

#include "platform/controls.h"
#include "platform/qt_mirror.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

template <class Form, class Base = ::testing::Test>
class WithQtMirror : public Base {
protected:
    void SetUp() override {
        install_qt_mirror();
        form = std::make_unique<Form>(nullptr);
    }
    void TearDown() override {
        form.reset();
        Application()->ProcessMessages();
        uninstall_qt_mirror();
    }
    // Shows the form and waits until its window is on the (offscreen) screen.
    void show() {
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(qt_widget(form.get())));
    }

    std::unique_ptr<Form> form;
};
