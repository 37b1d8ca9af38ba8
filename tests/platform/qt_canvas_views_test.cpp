// What the screen shows of drawings: a shown form's window shows its retained image (drawn
// in OnPaint or at any other time), and an image control shows its picture, transparent
// where the picture has its bottom-left colour.
#include "platform/images.h"
#include "qt_test_support.h"

#include <QEvent>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class DrawnForm : public TForm {
public:
    explicit DrawnForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsSingle);
        SetColor(clWhite);
        SetClientWidth(120);
        SetClientHeight(90);
        Picture = new TImage(this);
        Picture->SetParent(this);
        Picture->SetBounds(80, 50, 20, 20);
        OnPaint = bind_event(this, &DrawnForm::FormPaint);
    }
    void FormPaint(TObject*) {
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect({10, 10, 40, 30});
    }
    TImage* Picture;
};

using ShownDrawing = WithQtMirror<DrawnForm>;

QColor shown_at(TControl* control, int x, int y) {
    QWidget* w = qt_widget(control);
    const QImage shot = w->grab().toImage();
    return shot.pixelColor(x, y);
}

TEST_F(ShownDrawing, WindowShowsWhatItsPaintDrew) {
    show();
    form->Repaint();
    EXPECT_EQ(shown_at(form.get(), 20, 20), QColor(Qt::red));
    EXPECT_EQ(shown_at(form.get(), 50, 20), QColor(Qt::white));
}

TEST_F(ShownDrawing, DrawingOutsideAPaintShowsToo) {
    show();
    form->Repaint();
    TCanvas* c = form->Canvas();
    c->Brush()->SetColor(clBlue);
    c->FillRect({50, 10, 70, 30});  // as a rubber band draws while the mouse moves
    EXPECT_EQ(shown_at(form.get(), 60, 20), QColor(Qt::blue));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A repaint asked for after the window is on the screen (a marker added by a mouse click)
// must reach the widget that shows the retained image, not only the window around it: grab()
// above renders afresh, so it cannot see a stale screen.
TEST_F(ShownDrawing, RepaintOfAShownWindowRepaintsItsClientArea) {
    show();
    form->Repaint();
    QTest::qWait(50);
    QWidget* client = qt_widget(form.get())->childAt(20, 20);
    ASSERT_NE(client, nullptr);
    PaintCounter counter;
    client->installEventFilter(&counter);
    form->Repaint();
    QTest::qWait(50);
    EXPECT_GT(counter.paints, 0);
    client->removeEventFilter(&counter);
}

TEST_F(ShownDrawing, ImageControlShowsItsPictureAndIsTransparentWhereItsKeyIs) {
    form->SetColor(clYellow);
    TCanvas* c = form->Picture->Canvas();
    c->Brush()->SetColor(clLime);
    c->FillRect({0, 0, 20, 20});
    c->Brush()->SetColor(clNavy);
    c->FillRect({5, 5, 15, 15});
    show();
    form->Repaint();
    EXPECT_EQ(shown_at(form->Picture, 10, 10), QColor(0, 0, 128));
    EXPECT_EQ(shown_at(form->Picture, 1, 1), QColor(Qt::green));
    form->Picture->SetTransparent(true);
    // The form's own window shows the image over the form's retained image (yellow).
    EXPECT_EQ(shown_at(form.get(), 81, 51), QColor(Qt::yellow));
    EXPECT_EQ(shown_at(form.get(), 90, 60), QColor(0, 0, 128));
}

}  // namespace
