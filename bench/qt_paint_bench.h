#pragma once
// What a painter benchmark needs around its loop: an offscreen application with the Qt canvas,
// a drawing form of its own as `graphics`, the result windows' button strip and a window of
// the given client size. Everything is put back when it goes out of scope.
#include <QApplication>
#include <memory>

#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "platform/qt_canvas.h"

class qt_paint_bench {
public:
    qt_paint_bench(int width, int height) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        install_qt_canvas();
        form_ = std::make_unique<Tgraphics>(nullptr);
        form_->FormCreate(nullptr);
        saved_ = graphics;
        graphics = form_.get();
        formula_env().strip_height = 30;
        window = std::make_unique<TForm>(nullptr);
        window->SetClientWidth(width);
        window->SetClientHeight(height);
    }
    ~qt_paint_bench() {
        window.reset();
        graphics->Canvas()->SetHandle(nullptr);
        graphics = saved_;
        form_.reset();
        uninstall_qt_canvas();
    }
    qt_paint_bench(const qt_paint_bench&) = delete;
    qt_paint_bench& operator=(const qt_paint_bench&) = delete;

    std::unique_ptr<TForm> window;

private:
    int argc_ = 1;
    char name_[16] = "bench_painter";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<Tgraphics> form_;
    Tgraphics* saved_ = nullptr;
};
