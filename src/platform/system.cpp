/*
 * Carries out the real pause, sound and busy cursor, and routes the global Sleep and Beep through
 * the current services, so that a test double can take their place.
 */
#include "platform/system.h"

#include "platform/services.h"

#include <QApplication>
#include <QCursor>

#include <chrono>
#include <thread>

namespace calvera::platform {

void RealSystemActions::pause(unsigned long milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void RealSystemActions::beep() {
    if (QApplication::instance() != nullptr) QApplication::beep();
}

void RealSystemActions::show_busy_cursor() {
    // Qt stacks override cursors, so busy_ lets repeated calls push just one, which a single
    // show_default_cursor takes off again.
    if (busy_ || QGuiApplication::instance() == nullptr) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    busy_ = true;
}

void RealSystemActions::show_default_cursor() {
    if (!busy_ || QGuiApplication::instance() == nullptr) return;
    QGuiApplication::restoreOverrideCursor();
    busy_ = false;
}

}  // namespace calvera::platform

void Sleep(unsigned long milliseconds) { calvera::platform::services().system->pause(milliseconds); }

void Beep() { calvera::platform::services().system->beep(); }
