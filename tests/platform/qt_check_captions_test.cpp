// Where the screen draws the captions of check boxes, radio buttons and radio-group items: from
// check_caption_left (the figure the layout audit reckons with) to the control's right edge.
// Qt's own contents rectangle of the mirror's style is compared with that figure, and the
// rendered widget with the caption painted freely at that place, so a caption the audit passes
// is neither moved nor clipped on screen.
#include "platform/controls.h"
#include "platform/controls_text_metrics.h"
#include "platform/qt_mirror_views.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <ostream>
#include <string>

namespace {

class CaptionForm : public TForm {
public:
    explicit CaptionForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsSingle);
        SetBounds(100, 100, 400, 200);
        Check = new TCheckBox(this);
        Check->SetParent(this);
        Check->SetBounds(8, 8, 100, 17);
        Radio = new TRadioButton(this);
        Radio->SetParent(this);
        Radio->SetBounds(8, 32, 100, 17);
        Group = new TRadioGroup(this);
        Group->SetParent(this);
        Group->SetBounds(8, 56, 110, 40);
        Group->Items()->Add("item");
    }
    TCheckBox* Check;
    TRadioButton* Radio;
    TRadioGroup* Group;
};

struct caption_case {
    const char* text;
    const char* font;  // empty: the controls' default dialog font
    int height;        // pixels; 0 keeps the default size
    bool bold;
    friend std::ostream& operator<<(std::ostream& os, const caption_case& c) {
        return os << '"' << c.text << "\" in " << (*c.font ? c.font : "the dialog font") << ' ' << c.height
                  << (c.bold ? " bold" : "");
    }
};

enum class kind { check_box, radio_button, group_item };

class CheckCaptions : public WithQtMirror<CaptionForm, ::testing::TestWithParam<caption_case>> {
protected:
    // Gives the control the case's font and caption, exactly as wide (or its item's cell) as
    // the audit says the caption needs, and returns the widget that draws the caption.
    QAbstractButton* prepare(kind k) {
        const caption_case& c = GetParam();
        TControl* control = k == kind::check_box      ? static_cast<TControl*>(form->Check)
                            : k == kind::radio_button ? static_cast<TControl*>(form->Radio)
                                                      : static_cast<TControl*>(form->Group);
        if (*c.font) control->Font()->SetName(c.font);
        if (c.height) control->Font()->SetHeight(-c.height);
        if (c.bold) control->Font()->SetStyle(fsBold);
        needed_ = check_caption_left(*control->Font()) + measure_text(*control->Font(), c.text).cx;
        left_ = check_caption_left(*control->Font());
        if (k == kind::group_item) {
            form->Group->Items()->SetText(std::string(c.text) + "\n");
            form->Group->SetWidth(needed_ + 10);  // one column: the cell is Width - 10 wide
            EXPECT_EQ(form->Group->ItemRect(0).Width(), needed_);
            return qobject_cast<QAbstractButton*>(qt_radio_item(form->Group, 0));
        }
        control->SetCaption(c.text);
        control->SetWidth(needed_);
        return qobject_cast<QAbstractButton*>(qt_widget(control));
    }

    // The widget as the screen shows it.
    static QImage shot(QAbstractButton* w) {
        QImage image(w->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        w->render(&image);
        return image;
    }
    // The same caption painted freely from x = left, with the widget's font and text colour on
    // the colour the widget shows around its caption.
    QImage painted(QAbstractButton* w, const QImage& shown) const {
        QImage image(w->size(), QImage::Format_RGB32);
        image.fill(shown.pixel(w->width() - 1, 0));
        QPainter p(&image);
        p.setFont(w->font());
        p.setPen(w->palette().color(QPalette::WindowText));
        p.drawText(QRect(left_, 0, 1000, w->height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, w->text());
        return image;
    }
    // Both masks side by side, row by row, for a failure message.
    static std::string picture(const QImage& a, const QImage& b) {
        std::string out = "\n";
        for (int y = 0; y < a.height(); ++y) {
            for (const QImage* m : {&a, &b}) {
                for (int x = 0; x < m->width(); ++x) out += m->pixelIndex(x, y) ? '#' : '.';
                out += "   ";
            }
            out += "\n";
        }
        return out;
    }
    // The dark pixels of an image from column `from` on (none, for a null image of that size).
    static QImage ink(const QImage& image, int from, QSize size = {}) {
        QImage mask(image.isNull() ? size : image.size(), QImage::Format_Mono);
        mask.fill(0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = from; x < image.width(); ++x) mask.setPixel(x, y, qGray(image.pixel(x, y)) < 128 ? 1 : 0);
        }
        return mask;
    }

    static QRect contents(QAbstractButton* w, kind k) {
        QStyleOptionButton option;
        option.initFrom(w);
        option.text = w->text();
        return w->style()->subElementRect(
            k == kind::check_box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, w);
    }

    int needed_ = 0;
    int left_ = 0;
};

TEST_P(CheckCaptions, StartWhereTheAuditReckonsAndKeepTheRestOfTheWidth) {
    show();
    for (kind k : {kind::check_box, kind::radio_button, kind::group_item}) {
        SCOPED_TRACE(k == kind::check_box      ? "check box"
                     : k == kind::radio_button ? "radio button"
                                               : "radio-group item");
        QAbstractButton* w = prepare(k);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->width(), needed_);
        // The style's contents rectangle is the audit's room for the caption.
        EXPECT_EQ(contents(w, k), QRect(left_, 0, needed_ - left_, w->height()));
        // On screen the caption lies where the audit reckons, whole.
        const QImage screen = shot(w);
        const QImage on_screen = ink(screen, check_indicator_size + 1);
        const QImage expected = ink(painted(w, screen), check_indicator_size + 1);
        EXPECT_FALSE(expected == ink(QImage(), check_indicator_size + 1, w->size())) << "nothing painted";
        EXPECT_TRUE(on_screen == expected)
            << "the caption is moved or clipped (shown, then painted):" << picture(on_screen, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckCaptions,
                         ::testing::Values(
                             // Captions the audit passes with no pixel to spare; the last glyph of several fills its
                             // advance to the last column.
                             caption_case{"Unsign Fix Bin", "", 0, false}, caption_case{"Broadband", "", 0, false},
                             caption_case{"Root Raised Cos", "", 0, false}, caption_case{"100", "", 0, false},
                             caption_case{"Er Selection Losses", "Tahoma", 11, false},
                             // Other fonts: the caption starts after half their own "0".
                             caption_case{"Microstrip", "Arial", 13, false},
                             caption_case{"Multiple Bands", "Arial", 16, true},
                             caption_case{"Unbalanced", "", 20, false}));

}  // namespace
