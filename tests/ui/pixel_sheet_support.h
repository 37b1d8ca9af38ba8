#pragma once
// The painters on real pixels: a fixture that draws through the Qt canvas on a fresh graphics
// form with the formula environment of a plain window, and the probe of an inked pixel.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <string>

#include <cstdint>
#include <memory>

#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "platform/images.h"
#include "platform/qt_canvas.h"

class PaintOnPixels : public ::testing::Test {
protected:
    void SetUp() override {
        install_qt_canvas();
        saved_ = graphics;
        form_ = std::make_unique<Tgraphics>(nullptr);
        form_->FormCreate(nullptr);
        graphics = form_.get();
        saved_env_ = formula_env();
        formula_env() = formula_environment{};
        formula_env().strip_height = 30;
    }
    void TearDown() override {
        graphics->Canvas()->SetHandle(nullptr);
        graphics = saved_;
        form_.reset();
        formula_env() = saved_env_;
        uninstall_qt_canvas();
    }

private:
    Tgraphics* saved_ = nullptr;
    std::unique_ptr<Tgraphics> form_;
    formula_environment saved_env_;
};

// A pixel darker than light grey: something was drawn there.
inline bool inked(const RasterImage& image, int x, int y) {
    if (!image.contains(x, y)) return false;
    const std::uint32_t p = argb_of(image.pixel(x, y));
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 160;
}

// The standard output of a tool run to its end (a failure is a test failure and gives "").
inline std::string run_tool(const QString& program, const QStringList& args) {
    QProcess proc;
    proc.start(program, args);
    if (!proc.waitForFinished(30000) || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << proc.readAllStandardError().toStdString();
        return {};
    }
    return proc.readAllStandardOutput().toStdString();
}
