// A label's colour as the screen shows it: a system colour is the theme's own, and the
// sentence's blue stays readable when the theme is switched while the window is open (as
// GNOME's dark style switch does).
#include <QApplication>
#include <QHash>
#include <QPalette>
#include <QStyle>
#include <QtTest>

#include "platform/Graphics.h"
#include "platform/qt/QtWidgets.h"
#include "window/Unit1.h"

using korvella::platform::ContrastRatio;
using korvella::platform::RgbColor;
using korvella::platform::TColor;
using korvella::platform::TForm;
using korvella::platform::TLabel;
using korvella::platform::qt::test::W;
using korvella::window::TForm1;

namespace {

TColor ColorOf(QRgb rgb) { return RgbColor(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// What the window shows where `widget` is: its page (the commonest pixel) and its ink (the
// pixel that stands out from the page most).
struct TInk {
    QRgb Page = 0;
    QRgb Ink = 0;
    [[nodiscard]] double Contrast() const { return ContrastRatio(ColorOf(Ink), ColorOf(Page)); }
};

TInk InkOf(QWidget& window, const QWidget& widget) {
    const QRect place(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    const QImage shown = window.grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) ++counts[shown.pixel(x, y) | 0xFF000000U];
    TInk ink;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ink.Page = it.key();
        }
    double best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double contrast = ContrastRatio(ColorOf(it.key()), ColorOf(ink.Page));
        if (contrast > best) {
            best = contrast;
            ink.Ink = it.key();
        }
    }
    return ink;
}

QPalette Dark() {
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    dark.setColor(QPalette::Text, QColor(238, 238, 236));
    dark.setColor(QPalette::Highlight, QColor(255, 120, 0));
    return dark;
}

// The application's palette for one test, then the one it had.
class TPaletteSwitch {
public:
    TPaletteSwitch() : m_saved(QApplication::palette()) {}
    ~TPaletteSwitch() { QApplication::setPalette(m_saved); }
    TPaletteSwitch(const TPaletteSwitch&) = delete;
    TPaletteSwitch& operator=(const TPaletteSwitch&) = delete;

private:
    QPalette m_saved;
};

}  // namespace

class LabelColorTest : public QObject {
    Q_OBJECT

private slots:
    void sentenceStaysReadableWhenTheThemeChanges();
    void systemColorIsTheThemes();
};

void LabelColorTest::sentenceStaysReadableWhenTheThemeChanges() {
    const TPaletteSwitch restore;
    TForm1 form(96);
    W(form).show();
    QVERIFY(QTest::qWaitForWindowExposed(&W(form)));
    form.SetSentence("512.7.348.");
    const TInk light = InkOf(W(form), *W(form.Label1));
    QVERIFY2(light.Contrast() >= 4.5, qPrintable(QString::number(light.Contrast())));
    QVERIFY(qBlue(light.Ink) > qRed(light.Ink));

    QApplication::setPalette(Dark());
    // The page turns dark as the window repaints; the sentence must then read on it.
    QTRY_VERIFY(qGray(InkOf(W(form), *W(form.Label1)).Page) < 100);
    QTRY_VERIFY2(InkOf(W(form), *W(form.Label1)).Contrast() >= 4.5,
                 qPrintable(QString::number(InkOf(W(form), *W(form.Label1)).Contrast())));
    const TInk dark = InkOf(W(form), *W(form.Label1));
    QVERIFY2(qBlue(dark.Ink) > qRed(dark.Ink) + 40, "still the sentence's blue");

    // And back: the light theme's page gets the blue as it was.
    QApplication::setPalette(QApplication::style()->standardPalette());
    QTRY_COMPARE(InkOf(W(form), *W(form.Label1)).Ink, light.Ink);
}

void LabelColorTest::systemColorIsTheThemes() {
    const TPaletteSwitch restore;
    TForm form("Form", 96);
    form.SetBounds(0, 0, 200, 80);
    form.SetFont("Liberation Sans", 40);
    auto* label = new TLabel(form, "Label");
    label->SetBounds(4, 4, 0, 60);
    label->SetCaption("IIII");
    label->SetFontColor(korvella::platform::clHighlight);
    W(form).show();
    QVERIFY(QTest::qWaitForWindowExposed(&W(form)));
    const QRgb highlight = QApplication::palette().color(QPalette::Highlight).rgb() | 0xFF000000U;
    QCOMPARE(InkOf(W(form), *W(label)).Ink, highlight);

    QApplication::setPalette(Dark());
    QTRY_COMPARE(InkOf(W(form), *W(label)).Ink, QColor(255, 120, 0).rgb());
}

QTEST_MAIN(LabelColorTest)
#include "LabelColorTest.moc"
