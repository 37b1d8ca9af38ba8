// The canvas of a form: a retained image of the client area that Repaint fills.
#include "platform/canvas.h"
#include "platform/forms.h"

TCanvas* TCustomForm::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_shared<TRetainedCanvas>([this] { return TSize{ClientWidth(), ClientHeight()}; });
        canvas_->Font()->Assign(*Font());
        canvas_->Brush()->SetColor(Color());
        canvas_->Backing()->clear(Color());
        // Drawing outside a paint shows at once.
        canvas_->OnChange = [this] { update_view(ViewProp::Repaint); };
    }
    return canvas_.get();
}

void TCustomForm::begin_paint() {
    Canvas();
    const std::shared_ptr<ImageSurface> backing = canvas_->Backing();
    canvas_->SetHandle(backing);
    backing->clear(Color());
}

void TCustomForm::end_paint() { canvas_->SetHandle(nullptr); }
