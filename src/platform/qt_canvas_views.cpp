// What the Qt mirror shows of drawings: a form's retained image under its controls, and an
// image control's picture.
#include "platform/images.h"
#include "platform/qt_canvas.h"
#include "platform/qt_canvas_internal.h"
#include "platform/qt_mirror_views.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// The client area of a form's window: shows the form's retained image.
class FormClientWidget final : public QWidget {
public:
    FormClientWidget(TCustomForm& form, QWidget* parent) : QWidget(parent), form_(&form) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        TCustomForm* form = form_.get();
        if (form == nullptr || form->Destroying()) return;
        auto* canvas = static_cast<TRetainedCanvas*>(form->Canvas());
        if (const QImage* image = qt_surface_image(canvas->Backing().get())) {
            QPainter p(this);
            p.drawImage(event->rect(), *image, event->rect());
        }
    }

private:
    TRef<TCustomForm> form_;
};

class ImagePictureWidget final : public QWidget {
public:
    ImagePictureWidget(TImage& image, QWidget* parent) : QWidget(parent), image_(&image) {}

protected:
    void paintEvent(QPaintEvent*) override {
        TImage* image = image_.get();
        if (image == nullptr || image->Destroying()) return;
        QPainter p(this);
        qt_paint_image_control(p, *image);
    }

private:
    TRef<TImage> image_;
};

class ImageView final : public QtView {
public:
    explicit ImageView(TImage& image) : QtView(image, new ImagePictureWidget(image, parent_container(image))), image_(image) {
        click_on_release_ = true;
        apply_transparency();
    }

protected:
    bool waits_while_hidden() const override { return true; }
    void update_kind(ViewProp what) override {
        if (what != ViewProp::Picture) return;
        apply_transparency();
        widget()->update();
    }

private:
    // A transparent image shows its parent where its picture is left out.
    void apply_transparency() { widget()->setAutoFillBackground(!image_.Transparent()); }

    TImage& image_;
};

}  // namespace

QWidget* make_form_client_widget(TCustomForm& form, QWidget* parent) { return new FormClientWidget(form, parent); }

std::unique_ptr<ControlView> make_image_view(TImage& image) {
    auto view = std::make_unique<ImageView>(image);
    view->sync_or_wait();
    return view;
}
