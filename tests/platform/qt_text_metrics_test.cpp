// The text-metric model without Qt (glyph tables generated from the font files) against Qt's
// own measurements of the same fonts: widths agree within one pixel and line heights exactly,
// over a table of the program's texts, in every face and size the program draws with.
#include "platform/controls_font.h"
#include "platform/controls_text_metrics.h"
#include "platform/controls_view.h"
#include "platform/qt_mirror.h"
#include "platform/qt_mirror_views.h"

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QFontMetrics>

#include <cstdlib>
#include <string>

namespace {

const char* const texts[] = {
    "iiiiii",
    "WWWWWW",
    "Chebyshev II",
    "Standard Pass Band Atten",
    "Pass Band Width",
    "Multiple Bands",
    "Filter Class",
    "Freq Scale",
    "Rad/Sec",
    "Atten (dB)",
    "-5.55E-05",
    "1.23456789E+012",
    "Sallen && Key",
    "Sallen & Key",
    "Lumped Implementation NOT Availble With This Option",
    "Gain (dB)",
    "Zsrc (Mag)",
    "Frq (R/S)",
    "  two  spaces  ",
    "{[(<>)]}|\\/@#$%^*~`'\"",
    "0123456789",
    "AVATAR To Wa Ty",
    "Fréquence",
    "µs ±5 °C ×÷ ½ ©®",
    "ÄÖÜ äöü ß",
    "The quick brown fox jumps over the lazy dog",
    "Blackman-Harris",
    "Root Raised Cos",
    "Matched Filter",
    "Diplxer Type",
    "BP/BS",
    "Triplexer 1",
    "Triplexer 2",
};

struct FontCase {
    const char* name;
    int height;
    TFontStyles style;
};

const FontCase fonts[] = {
    {"MS Sans Serif", -11, 0},
    {"MS Sans Serif", -11, fsBold},
    {"MS Sans Serif", -16, 0},
    {"MS Sans Serif", -20, 0},
    {"MS Sans Sarif", -11, 0},
    {"Tahoma", -11, 0},
    {"Tahoma", -27, fsBold | fsItalic},
    {"Arial", -8, 0},
    {"Arial", -11, 0},
    {"Arial", -12, fsBold},
    {"Arial", -13, fsItalic},
    {"Arial", -20, 0},
    {"Arial", -150, 0},
    {"Courier", -13, 0},
    {"Courier New", -11, fsBold},
    {"Times New Roman", -16, 0},
    {"MS Sans Serif", 13, 0},
    {"Unknown Face", -11, 0},
    {"Liberation Sans Narrow", -11, 0},
};

void set_font(TFont& font, const FontCase& fc) {
    font.SetName(fc.name);
    font.SetHeight(fc.height);
    font.SetStyle(fc.style);
}

TEST(TextMetrics, TheGlyphTablesAgreeWithQtWithinOnePixel) {
    install_font_substitutions();
    for (const FontCase& fc : fonts) {
        TFont font;
        set_font(font, fc);
        const QFontMetrics fm(to_qfont(font));
        SCOPED_TRACE(std::string(fc.name) + " " + std::to_string(fc.height) + " style " + std::to_string(fc.style) +
                     " as " + QFontInfo(to_qfont(font)).family().toStdString());
        for (const char* text : texts) {
            const TSize table = table_text_size(font, text);
            EXPECT_LE(std::abs(table.cx - fm.horizontalAdvance(qstr(text))), 1) << text;
            EXPECT_EQ(table.cy, fm.height()) << text;
        }
    }
}

// With the Qt mirror installed, the layout's measure of a text is Qt's own for its face, size
// and style. Each font and text is measured once and kept: every one of them is told apart
// from the others however they follow one another, also when asked again.
TEST(TextMetrics, TheMirrorsMeasureIsQtsForEachFaceSizeAndStyle) {
    install_qt_mirror();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass is answered from the store
        for (const char* text : texts) {
            for (const FontCase& fc : fonts) {
                TFont font;
                set_font(font, fc);
                const QFontMetrics fm(to_qfont(font));
                const TSize measured = measure_text(font, text);
                SCOPED_TRACE(std::string(fc.name) + " " + std::to_string(fc.height) + " style " +
                             std::to_string(fc.style) + " '" + text + "' pass " + std::to_string(pass));
                EXPECT_EQ(measured.cx, fm.horizontalAdvance(qstr(text)));
                EXPECT_EQ(measured.cy, fm.height());
            }
        }
    }
    uninstall_qt_mirror();
}

TEST(TextMetrics, NamesResolveToTheFacesQtUses) {
    install_font_substitutions();
    for (const FontCase& fc : fonts) {
        TFont font;
        font.SetName(fc.name);
        EXPECT_EQ(resolved_font_family(fc.name), QFontInfo(to_qfont(font)).family().toStdString()) << fc.name;
    }
}

// The dialog font the forms were laid out for measures 6 pixels per average letter and 13 per
// line (the 8-point font at 96 pixels per inch); the chosen face comes within a tenth of that.
TEST(TextMetrics, TheDialogFontMeasuresLikeTheEightPointFontTheFormsWereMadeFor) {
    TFont font;  // "MS Sans Serif", 8 points
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const QFontMetricsF fm(to_qfont(font));
    EXPECT_NEAR(fm.horizontalAdvance(qstr(letters)) / 52.0, 6.0, 0.2);
    EXPECT_EQ(QFontMetrics(to_qfont(font)).height(), 13);
    EXPECT_EQ(table_text_size(font, letters).cy, 13);
}

}  // namespace
