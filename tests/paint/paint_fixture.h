#pragma once
// A drawing form of its own whose canvas points at a recording, for tests of the drawing code.
#include <gtest/gtest.h>

#include <memory>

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
