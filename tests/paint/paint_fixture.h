#pragma once
// A drawing form of its own whose canvas points at a recording, for tests of the drawing code.
#include <gtest/gtest.h>

#include <memory>

#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "platform/canvas_recording.h"

class PaintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = graphics;
        form_ = std::make_unique<Tgraphics>(nullptr);
        form_->FormCreate(nullptr);
        graphics = form_.get();
        surface = std::make_shared<RecordingSurface>(800, 600);
        canvas().SetHandle(surface);
        canvas().Font()->SetName("Arial");
        canvas().Font()->SetSize(10);
    }
    void TearDown() override {
        canvas().SetHandle(nullptr);
        graphics = saved_;
        form_.reset();
    }
    TCanvas& canvas() { return *graphics->Canvas(); }
    std::vector<CanvasCall> calls(CanvasOp op) const { return surface->of(op); }

    std::shared_ptr<RecordingSurface> surface;

private:
    Tgraphics* saved_ = nullptr;
    std::unique_ptr<Tgraphics> form_;
};

// A result window of 800 by 600 with its horizontal scroll bar and the button strip of the
// result windows, for the painters' window, page and clipboard tests.
class WindowPaintFixture : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        window = std::make_unique<TForm>(nullptr);
        window->SetClientWidth(800);
        window->SetClientHeight(600);
        bar = new TScrollBar(window.get());
        bar->SetParent(window.get());
        bar->SetBounds(0, 0, 100, 16);
        saved_env = formula_env();
        formula_env() = formula_environment{};
        formula_env().strip_height = 30;
    }
    void TearDown() override {
        formula_env() = saved_env;
        window.reset();
        PaintFixture::TearDown();
    }
    std::shared_ptr<RecordingSurface> window_surface() {
        return std::dynamic_pointer_cast<RecordingSurface>(window->Canvas()->Handle());
    }
    // The first TextOut of text among calls, or null.
    static const CanvasCall* text_call(const std::vector<CanvasCall>& calls, const std::string& text) {
        for (const CanvasCall& k : calls)
            if (k.op == CanvasOp::TextOut && k.text == text) return &k;
        return nullptr;
    }

    std::unique_ptr<TForm> window;
    TScrollBar* bar = nullptr;
    formula_environment saved_env;
};
